/*
 * Copies a shaped physics body's place and z angle back onto its object-model part. All three
 * public calls go through one read: the first two differ only in whether z is copied, and the
 * third copies the angle alone.
 */
#include "game/flow/elements/BodyReadBack.h"

#include "game/machines/PhysicsBody.h"
#include "game/scene/3DOMObject.h"

namespace {

// Null for no part, no body, or a body without shapes, so each read-back then leaves the part
// untouched.
const CPhysicsBody* ShapedBody(const M3DOMObject* part) {
    const CPhysicsBody* body = part ? part->m_pBody : nullptr;
    return body && body->HasShapes() ? body : nullptr;
}

void ReadBack(M3DOMObject* part, bool whole) {
    const CPhysicsBody* body = ShapedBody(part);
    if (!body)
        return;
    CVector3 position = part->m_vPos;
    body->GetPosition(&position);
    part->m_vPos.x = position.x;
    part->m_vPos.y = position.y;
    if (whole)
        part->m_vPos.z = position.z;
    // Counter-clockwise positive, as the object model turns.
    part->m_vRot.z = body->GetAngleZ();
}

}  // namespace

void ReadBackWhole(M3DOMObject* part) {
    ReadBack(part, true);
}

void ReadBackKeepingZ(M3DOMObject* part) {
    ReadBack(part, false);
}

void ReadBackAngle(M3DOMObject* part) {
    if (const CPhysicsBody* body = ShapedBody(part))
        part->m_vRot.z = body->GetAngleZ();
}
