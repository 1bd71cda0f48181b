// The belt-driven wheels' case of the per-element pass: a wheel turned on its hinge drives the
// belt on its "Wheel" point.
#include <cmath>

#include "game/flow/Connection.h"
#include "game/flow/ElementBits.h"
#include "game/flow/ElementTypes.h"
#include "game/flow/RODALevel.h"
#include "game/flow/RODALevel_pass_local.h"
#include "game/machines/PhysicsWorld.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DObject.h"

namespace {

// A hinge turned less than this stands.
constexpr float kStandingAngle = 0.001f;
// A wheel of the first kind at the belt's other end takes a little of the speed back.
constexpr float kBeltSlip = 0.99f;

bool IsFirstKindWheel(const M3DOMObject* part) {
    return part && part->m_nTypeID == element_type::kBeltWheelA;
}

// The part at the other end of the point, or that part's element, is a wheel of the first kind.
bool DrivesFirstKindWheel(const ConnectionPoint* point) {
    const ConnectionPoint* partner = point ? point->m_pPartner : nullptr;
    M3DOMObject* part = partner && partner->m_pO ? partner->m_pO->m_pOwner : nullptr;
    return part && (IsFirstKindWheel(part) || IsFirstKindWheel(part->FindByBKS(element_bits::kElementClass)));
}

}  // namespace

void element_pass::UpdateBeltWheel(RODALevel& level, M3DOMObject* element) {
    if (element->m_nPowerMark == RODALevel::kWalkedMark || !element->m_pHinge)
        return;
    const float angle = CPhysicsWorld::GetHingeAngle(element->m_pHinge);
    if (!(std::fabs(angle) > kStandingAngle))
        return;
    ConnectionPoint* wheel = element->GetConnection(kConnectionBelt, 0);
    element->m_vAngularVelocity.z = DrivesFirstKindWheel(wheel) ? angle * kBeltSlip : angle;
    if (wheel)
        level.UpdateBeltDrive(wheel);
}
