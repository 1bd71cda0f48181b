#include "game/flow/elements/MechanismHelpers.h"

#include <cmath>
#include <vector>

#include "game/flow/ElementBits.h"
#include "game/flow/ElementPoints.h"
#include "game/flow/ElementTypes.h"
#include "game/flow/elements/ElementLookup.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DObject.h"

namespace {

// A valve is shut while its handle stands this near to in line with the pipe.
constexpr float kValveShut = 0.3f;

// The connector's reach: this far in front, this far above or below.
constexpr float kReachAhead = 0.4f;
constexpr float kReachAside = 0.07f;

// The crank pin's radius on the wheel, where the slide rests when the pin is at 0, and the
// rod's slope per unit of pin height: one over its length of 0.47.
constexpr float kCrankRadius = 0.13f;
constexpr float kSlideRest = 0.46f;
constexpr float kRodSlope = 2.1276596f;

// The element's own open ends; the elements its pipe points lead to that were not reached yet
// are marked and handed to reached.
int OwnOpenEnds(M3DOMObject* element, std::vector<M3DOMObject*>* reached) {
    switch (element->m_nTypeID) {
    case element_type::kBoiler:
        return 0;
    case element_type::kSteamEngine:
        return 1;
    case element_type::kSteamValve:
        if (IsShutValve(element))
            return 0;
        break;
    default:
        break;
    }
    int open = 0;
    const int points = element->CountConnectionsOfKind(kPipeKind);
    for (int i = 0; i < points; ++i) {
        const ConnectionPoint* point = element->GetConnection(kPipeKind, i);
        if (!point->m_pPartner) {
            ++open;
            continue;
        }
        M3DOMObject* next = ElementOfPoint(point->m_pPartner);
        if (next && next->m_nPowerMark == 0) {
            next->m_nPowerMark = 1;
            reached->push_back(next);
        }
    }
    return open;
}

}  // namespace

bool IsShutValve(const M3DOMObject* valve) {
    const M3DOMObject* handle = valve ? valve->GetChild(0) : nullptr;
    // A valve without its handle cannot be shut.
    return handle && std::fabs(std::sin(handle->m_vRot.z) - std::sin(valve->m_vRot.z)) < kValveShut;
}

int CountOpenPipeEnds(M3DOMObject* element) {
    if (!element)
        return 0;
    // A network of any size is walked without recursion; what it counts is the same, since
    // every element is marked where it is reached and counted once.
    std::vector<M3DOMObject*> reached;
    int open = OwnOpenEnds(element, &reached);
    while (!reached.empty()) {
        M3DOMObject* next = reached.back();
        reached.pop_back();
        open += OwnOpenEnds(next, &reached);
    }
    return open;
}

int IsWithinConnectorReach(const ConnectionPoint* p, const ConnectionPoint* q) {
    if (!p || !q)
        return 0;
    const CVector3& from = p->m_vWorldPos;
    const CVector3& at = q->m_vWorldPos;
    if (!(from.y - kReachAside <= at.y && at.y < from.y + kReachAside))
        return 0;
    if (p->m_vWorldDir.x > 0.0f)
        return from.x <= at.x && at.x < from.x + kReachAhead ? 1 : 0;
    return from.x - kReachAhead <= at.x && at.x < from.x ? 1 : 0;
}

void UpdateSteamEngineLinkage(M3DOMObject* engine) {
    if (!engine)
        return;
    const M3DOMObject* wheel = engine->FindByName(kSteamWheelPart, 0);
    M3DOMObject* piston = engine->FindByName(kSteamPistonPart, 0);
    M3DOMObject* rod = engine->FindByName(kSteamRodPart, 0);
    if (!wheel || !piston || !rod)
        return;
    const float angle = wheel->m_vRot.z;
    const float slide = kCrankRadius * std::cos(angle) + wheel->m_vPosRel.x - kSlideRest;
    piston->m_vPosRel.x = slide;
    rod->m_vPosRel.x = slide;
    rod->m_vRot.z = std::asin(kCrankRadius * std::sin(angle) * kRodSlope);
    rod->ResetMoveTarget();
}
