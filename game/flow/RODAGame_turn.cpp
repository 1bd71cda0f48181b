// Turning an element a step: each kind turns its own part within its own limits, by the first
// row of its name or type that matches; then the element is placed and refreshed.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "game/flow/ElementBits.h"
#include "game/flow/ElementTypes.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/flow/SceneNames.h"
#include "game/flow/elements/ElementAngles.h"
#include "game/flow/elements/ElementHelpers.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DOMWorld.h"
#include "game/scene/3DObject.h"

namespace {

constexpr float kSixteenth = element_angles::kPi / 16.0f;
constexpr float kEighth = element_angles::kPi / 8.0f;
constexpr float kQuarter = element_angles::kPi / 2.0f;
// Limits are compared with this slack, so that turns added up in float still reach them.
constexpr float kLimitSlack = 1e-5f;
// The heat cannon's barrel: its range facing right, mirrored when facing left.
constexpr float kCannonLow = -0.2f * element_angles::kPi;
constexpr float kCannonHigh = 0.4f * element_angles::kPi;
constexpr float kRocketLimit = element_angles::kPi / 4.0f;
// A straight pipe's two ends lie this share of its length from its middle.
constexpr float kPipeEndOffset = 0.333f;
// A straight pipe counts as upright this close to a quarter turn.
constexpr float kUprightTolerance = 0.1f;
// The wall's segments lie this far apart.
constexpr float kWallSegment = 0.2f;
// The dimmer's knob: its steps, and how far each turns it.
constexpr int32_t kDimmerTop = 9;
constexpr float kDimmerStepTurn = -0.175f * element_angles::kPi;
// The goal bodies and the field bodies whose second object circles their middle, and how far.
struct CirclingPart {
    int32_t type;
    float radius;
};
constexpr CirclingPart kCirclingParts[] = {
    {element_type::kGoalBodyCatch, 0.05f},
    {element_type::kFreeBodyFieldB, 0.1f},
    {element_type::kGoalBodyTest, 0.1f},
    {element_type::kFreeBodyFieldA, 0.15f},
};

bool Within(float angle, float low, float high) {
    return angle >= low - kLimitSlack && angle <= high + kLimitSlack;
}

// The angle turned by the step when that stays within the limits.
void TurnWithin(float& angle, float step, float low, float high) {
    if (Within(angle + step, low, high))
        angle += step;
}

// A straight pipe's ends across it or along it, by its angle in 0 .. pi.
void LayStraightPipe(M3DOMObject* pipe) {
    C3DObject* body = pipe->GetO(0);
    C3DObject* start = pipe->GetO(1);
    C3DObject* end = pipe->GetO(2);
    float& angle = element_angles::TurnAboutZ(pipe);
    angle = std::fmod(std::fabs(angle), element_angles::kPi);
    const float offset = kPipeEndOffset * body->m_vOwnScale.x;
    if (std::fabs(angle - kQuarter) < kUprightTolerance) {
        start->m_vPosRel = CVector3(0.0f, -offset, start->m_vPosRel.z);
        end->m_vPosRel = CVector3(0.0f, offset, end->m_vPosRel.z);
    } else {
        start->m_vPosRel = CVector3(-offset, 0.0f, start->m_vPosRel.z);
        end->m_vPosRel = CVector3(offset, 0.0f, end->m_vPosRel.z);
    }
}

// Whether the row of a pipe finds the parts it moves.
bool HasPipeParts(const M3DOMObject* pipe) {
    using namespace element_type;
    if (NameBeginsWith(pipe->m_szName, kValvePrefix))
        return pipe->GetChild(0) != nullptr;
    if (NameHolds(pipe->m_szName, kPipeCornerNamePart) || NameHolds(pipe->m_szName, kPipeDistributorNamePart))
        return true;
    return pipe->GetO(0) && pipe->GetO(1) && pipe->GetO(2);
}

void TurnPipe(M3DOMObject* pipe, float d) {
    using namespace element_angles;
    using namespace element_type;
    TurnAboutZ(pipe) += d * kQuarter;
    if (NameBeginsWith(pipe->m_szName, kValvePrefix))
        pipe->GetChild(0)->m_bRotRel = 1;
    else if (NameHolds(pipe->m_szName, kPipeCornerNamePart) || NameHolds(pipe->m_szName, kPipeDistributorNamePart))
        TurnAboutZ(pipe) = WrapFullTurn(TurnAboutZ(pipe));
    else
        LayStraightPipe(pipe);
}

// The barrel turns within the range of the way its "Direction" tag faces; not at all when the
// tag points neither way.
void AimHeatCannon(M3DOMObject* cannon, float d) {
    const ConnectionPoint* direction = cannon->FindTag("Direction");
    M3DOMObject* barrel = cannon->GetChild(0);
    if (!direction || !barrel || direction->m_vWorldDir.x == 0.0f)
        return;
    if (direction->m_vWorldDir.x > 0.0f)
        TurnWithin(element_angles::TurnAboutZ(barrel), d * kSixteenth, kCannonLow, kCannonHigh);
    else
        TurnWithin(element_angles::TurnAboutZ(barrel), d * kSixteenth, -kCannonHigh, -kCannonLow);
}

// The board's two children stand at its first object's first two points.
void SeatBoardChildren(M3DOMObject* board) {
    const C3DObject* o = board->GetO(0);
    const ConnectionPoint* points[2] = {o ? o->GetConnectionPoint(0) : nullptr, o ? o->GetConnectionPoint(1) : nullptr};
    for (int i = 0; i < 2; ++i) {
        M3DOMObject* child = board->GetChild(i);
        if (!child || !points[i])
            continue;
        child->m_vPosRel.x = points[i]->m_vWorldPos.x - o->m_vPos.x;
        child->m_vPosRel.y = points[i]->m_vWorldPos.y - o->m_vPos.y;
        child->ResetMoveTarget();
    }
}

void TurnDimmer(M3DOMObject* dimmer, int d) {
    M3DOMObject* knob = dimmer->GetChild(0);
    C3DObject* dial = knob ? knob->GetO(0) : nullptr;
    if (!dial)
        return;
    knob->m_nValN = static_cast<int32_t>(std::clamp<int64_t>(int64_t{knob->m_nValN} - d, 0, kDimmerTop));
    dial->m_vOwnRot.z = static_cast<float>(knob->m_nValN) * kDimmerStepTurn;
}

// The nose of the airship's first child within a half turn below its facing.
void SteerAirship(M3DOMObject* airship, float d) {
    using namespace element_angles;
    M3DOMObject* rudder = airship->GetChild(0);
    if (!rudder)
        return;
    float& angle = TurnAboutZ(rudder);
    angle += d * kEighth;
    if (airship->m_vScale.x == 1.0f)
        angle = std::clamp(angle, -kPi, 0.0f);
    else
        angle = std::clamp(angle, 0.0f, kPi);
}

// The wall's segments stood up in a column about its middle, or laid down in a row; the wall
// stays where it stood in the hand.
void FoldWall(M3DOMObject* wall, M3DOMObject* hand, M3DOMTree* tree) {
    const int segments = wall->m_pList->m_nCount;
    const M3DOMObject* first = wall->GetChild(0);
    const M3DOMObject* last = wall->GetChild(segments - 1);
    if (!first || !hand)
        return;
    if (tree)
        tree->PlaceSubtree(wall);
    const CVector3 a = first->m_vPos;
    const CVector3 b = last->m_vPos;
    wall->m_vPosRel = CVector3((a.x + b.x) * 0.5f - hand->m_vPos.x, (a.y + b.y) * 0.5f - hand->m_vPos.y, 0.0f);
    wall->ResetMoveTarget();
    if (tree)
        tree->PlaceSubtree(hand);
    const float length = std::hypot(b.x - a.x, b.y - a.y, b.z - a.z);
    wall->m_nValN = wall->m_nValN == 0 ? 1 : 0;
    for (int i = 0; i < segments; ++i) {
        M3DOMObject* segment = wall->GetChild(i);
        const float along = -length * 0.5f + kWallSegment * static_cast<float>(i);
        if (wall->m_nValN == 1)
            segment->m_vPosRel = CVector3(0.0f, along, segment->m_vPosRel.z);
        else
            segment->m_vPosRel = CVector3(along, 0.0f, segment->m_vPosRel.z);
        segment->ResetMoveTarget();
    }
}

// A fuze taken up again by its loose end: in game mode the player gets a fuze back on the level
// bar first, what aimed at the held elements lets go of them, and a new loose end is held at
// the hand, dragged from the node fuzes come from.
void TakeUpFuze(RODAGame& game, M3DOMWorld* world) {
    RODALevel* level = game.m_pLevel;
    if (!level)
        return;
    const M3DOMObject* dummy = world && world->m_pTemplateTree ? world->m_pTemplateTree->FindByName(kFuzeDummyTemplate)
                                                              : nullptr;
    if (game.m_bModeGame && dummy)
        level->PutInLevelBar(dummy);
    level->RemoveElementLinks(game.m_pMOSelection);
    M3DOMObject* node = game.FuzeNode();
    M3DOMObject* nodeDummy = node ? node->FindByName(kFuzeDummyTemplate, 0) : nullptr;
    if (M3DOMObject* end = game.StartConnection(nodeDummy, node))
        end->m_vPosRel = CVector3(0.0f, 0.0f, 0.0f);
}

void TurnFreely(M3DOMObject* element, float d) {
    float& angle = element_angles::TurnAboutZ(element);
    angle = std::fmod(angle + d * kSixteenth, element_angles::kFullTurn);
    C3DObject* part = element->GetO(1);
    for (const CirclingPart& circling : kCirclingParts) {
        if (circling.type == element->m_nTypeID && part)
            part->m_vPosRel = CVector3(-circling.radius * std::sin(angle), circling.radius * std::cos(angle), 0.0f);
    }
}

}  // namespace

M3DOMObject* RODAGame::FuzeNode() const {
    return m_bModeGame ? (m_pLevel ? m_pLevel->m_pLevelBar : nullptr) : m_pMOElementBars;
}

void RODAGame::TurnElement(M3DOMObject* element, int bForward) {
    using namespace element_angles;
    using namespace element_type;
    if (!element || !(element->m_nBits & element_bits::kTurn))
        return;
    const int step = bForward ? 1 : -1;
    const float d = static_cast<float>(step);
    M3DOMWorld* world = World();
    M3DOMTree* tree = world ? world->m_pInstanceTree : nullptr;
    const char* name = element->m_szName;
    const bool inBar = element->FindByBKS(element_bits::kLevelBarClass) != nullptr;
    const bool pipe = IsPipeName(name);

    if (inBar && !pipe) {
        // Only refreshed below.
    } else if (NameBeginsWith(name, kWhistlePrefix)) {
        element->SetScale(-element->m_vScale.x, 1.0f, 1.0f, 1);
    } else if (pipe) {
        if (!HasPipeParts(element))
            return;
        TurnPipe(element, d);
        // The turned ends snap anew among the placed elements.
        if (tree)
            tree->PlaceSubtree(element);
        if (m_pLevel && m_pLevel->m_pElements) {
            m_pLevel->m_nConnections -= m_pLevel->m_pElements->DisconnectAll();
            m_pLevel->m_nConnections += m_pLevel->m_pElements->SnapConnectSubtrees(m_pLevel->m_pElements);
        }
    } else if (NameBeginsWith(name, kWallPrefix)) {
        FoldWall(element, m_pMOSelection, tree);
    } else if (NameIs(name, kDisrupterName)) {
        if (M3DOMObject* rotor = element->GetChild(0))
            TurnAboutZ(rotor) = std::fmod(TurnAboutZ(rotor) + d * kQuarter, kPi);
    } else if (NameIs(name, kHeatCannonName)) {
        AimHeatCannon(element, d);
    } else if (NameIs(name, kBoardName)) {
        TurnAboutZ(element) = std::fmod(TurnAboutZ(element) + d * kSixteenth, kPi);
        if (tree)
            tree->PlaceSubtree(element);
        SeatBoardChildren(element);
    } else if (NameIs(name, kHeatRocketName)) {
        TurnWithin(TurnAboutZ(element), d * kSixteenth, -kRocketLimit, kRocketLimit);
    } else if (NameIs(name, kRopeSeesawName)) {
        if (M3DOMObject* beam = element->GetChild(0))
            TurnAboutZ(beam) = std::fmod(TurnAboutZ(beam) + d * kSixteenth, kFullTurn);
    } else if (element->m_nTypeID == kGoalZone) {
        // Zones keep their place.
    } else if (element->m_nTypeID == kIndicator || element->m_nTypeID == kToaster) {
        if (C3DObject* dial = element->GetO(1))
            dial->m_vOwnRot.z = std::fmod(dial->m_vRot.z + d * kSixteenth + kFullTurn, kFullTurn);
    } else if (element->m_nTypeID == kDimmer) {
        TurnDimmer(element, step);
    } else if (element->m_nTypeID == kMotorFlap) {
        float& angle = TurnAboutZ(element);
        angle = WrapFullTurn(angle + d * kQuarter);
        if (M3DOMObject* flap = element->GetChild(0))
            flap->m_vRot.z = angle;
    } else if (element->m_nTypeID == kAirship) {
        SteerAirship(element, d);
    } else if (NameBeginsWith(name, kFuzeName)) {
        TakeUpFuze(*this, world);
    } else {
        TurnFreely(element, d);
    }

    if (tree)
        tree->PlaceSubtree(element);
    MarkObjectsChanged(element);
    if (m_pLevel)
        m_pLevel->RefreshElement(element->GetParent());
}
