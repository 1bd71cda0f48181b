/*
 * Frees a link's owned objects, decides from its kind entry what its untyped simulation pointer
 * holds, and offers helpers for ends, shaders and cable plugs.
 */
#include "game/flow/Connection.h"

#include "engine/graphics/Polyline.h"
#include "game/machines/PhysicsChain.h"
#include "game/machines/RopeSim.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DObject.h"
#include "game/scene/NamedEntryList.h"

CConnection::~CConnection() {
    // At most one of these getters is non-null, chosen by GetKind, so m_pLink is deleted once and
    // as the right type. This is why m_pKind must still be valid when a link is destroyed.
    delete GetRopeSim();
    delete GetChain();
    delete m_pPath;
}

uint8_t CConnection::GetKind() const {
    // A link without a kind entry reads as kind 0, so it matches no simulation type.
    return m_pKind ? m_pKind->m_nID : 0;
}

CRopeSim* CConnection::GetRopeSim() const {
    return GetKind() == kConnectionCable ? static_cast<CRopeSim*>(m_pLink) : nullptr;
}

CPhysicsChain* CConnection::GetChain() const {
    return GetKind() == kConnectionRope ? static_cast<CPhysicsChain*>(m_pLink) : nullptr;
}

bool IsEditableLink(const CConnection* link) {
    // A fixed end holds another value here.
    constexpr float kFreeEnd = 0.0f;
    // A missing end counts as free, so a link with a loose end B is editable if end A is free.
    return link && (!link->m_pEndA || link->m_pEndA->m_fValue2 == kFreeEnd) &&
           (!link->m_pEndB || link->m_pEndB->m_fValue2 == kFreeEnd);
}

const char* LinkShaderName(int kind) {
    switch (kind) {
    case kConnectionRope:
        return "rope";
    case kConnectionCable:
        return "power_cable";
    case kConnectionBelt:
        return "drive_belt";
    default:
        return nullptr;
    }
}

void DeleteLinkPlug(ConnectionPoint* point) {
    auto* plug = point ? static_cast<M3DOMObject*>(point->m_pPlug) : nullptr;
    if (!plug)
        return;
    // The point is cleared before the plug is removed, so the point does not keep a pointer to the
    // removed plug.
    point->m_pPlug = nullptr;
    if (M3DOMObject* parent = plug->GetParent())
        parent->RemoveChild(plug, 1);
}
