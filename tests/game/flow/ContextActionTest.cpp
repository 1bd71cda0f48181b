// The context actions on held elements built in code from the test models: a turn into the
// borders undone with the pick point kept, a free turn storing it, nothing while running or
// with nothing held, the goal cycle and the gravity tube's switch put back when undone; the
// flip mirroring an element and its values and undone by a second flip; the goal cycle.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>

#include "engine/graphics/ParticleSystem.h"
#include "game/flow/ElementBits.h"
#include "game/flow/ElementEffects.h"
#include "game/flow/ElementTypes.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DObject.h"
#include "tests/game/flow/ElementActionFixture.h"
#include "tests/support/TestElements.h"

namespace context_action_test {

namespace {

using namespace element_type;
using namespace element_bits;
using namespace test_elements;

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kSixteenth = kPi / 16.0f;
constexpr float kNear = 1e-4f;
constexpr int kForward = 1;

class ContextActionTest : public ElementActionTest {
protected:
    // A plank held at the origin, lying along x.
    M3DOMObject* HeldPlank() {
        M3DOMObject* plank = Build(kPlank, kStaticPartA, kTurn | kGoal | kOnOff, 1, 0, kPlankModel);
        Hold(plank);
        return plank;
    }
    // The borders get a ball just above the plank's right end: a forward turn lifts the end
    // into it.
    void BorderAboveTheRightEnd() {
        M3DOMObject* borders = Controller().m_pMODummyBorders;
        ASSERT_NE(borders, nullptr);
        ASSERT_NE(borders->AddO(kBallModel, CVector3(0.9f, 0.45f, 0.0f)), nullptr);
        Tree()->PlaceSubtree(borders);
    }
    // An element of the type with two objects and a part, every value a flip may change set:
    // turned 0.5, its part turned -0.25 relatively and spinning at 2, its objects' own turns
    // 0.125 and 0.375. The switch's part is its lever, the gas flask's its acid.
    M3DOMObject* FlipSubject(const char* name, int32_t type) {
        M3DOMObject* e = Build(name, type, kFlip, 2, 1);
        M3DOMObject* child = e->GetChild(0);
        if (type == kPowerSwitch)
            child->SetName(kSwitchLeverName);
        if (type == kGasFlask)
            child->SetName(kFlaskAcidName);
        e->m_vRot.z = 0.5f;
        child->m_bRotRel = 1;
        child->m_vRotRel.z = -0.25f;
        child->m_vAngularVelocity.z = 2.0f;
        e->GetO(0)->m_vOwnRot.z = 0.125f;
        e->GetO(1)->m_vOwnRot.z = 0.375f;
        return e;
    }
};

TEST_F(ContextActionTest, ATurnIntoTheBordersIsTurnedBackAndThePickPointKept) {
    M3DOMObject* plank = HeldPlank();
    BorderAboveTheRightEnd();
    ASSERT_FALSE(Controller().HeldGroupBlocked()) << "free before the turn";
    const CVector3 pick(3.0f, -1.0f, 0.0f);
    Controller().m_vPickPoint = pick;
    Level().bChanged = 0;

    Controller().ApplyContextAction(RODAGame::kActionTurn, kForward);

    EXPECT_NEAR(plank->m_vRot.z, 0.0f, kNear);
    EXPECT_EQ(Controller().m_vPickPoint.x, pick.x);
    EXPECT_EQ(Controller().m_vPickPoint.y, pick.y);
    EXPECT_EQ(Level().bChanged, 1u);

    // Turned the other way it moves away from the ball and stays.
    Controller().ApplyContextAction(RODAGame::kActionTurn, 0);
    EXPECT_NEAR(plank->m_vRot.z, -kSixteenth, kNear);
}

TEST_F(ContextActionTest, AFreeTurnStoresThePickPoint) {
    M3DOMObject* plank = HeldPlank();
    Controller().m_vPickPoint = CVector3(3.0f, -1.0f, 0.0f);
    Controller().ApplyContextAction(RODAGame::kActionTurn, kForward);
    EXPECT_NEAR(plank->m_vRot.z, kSixteenth, kNear);
    const CVector3& hand = Controller().m_pMOSelection->m_vPos;
    EXPECT_EQ(Controller().m_vPickPoint.x, hand.x);
    EXPECT_EQ(Controller().m_vPickPoint.y, hand.y);
}

TEST_F(ContextActionTest, NothingWhileRunningWithNothingHeldOrForFixedElements) {
    Controller().ApplyContextAction(RODAGame::kActionTurn, kForward);
    EXPECT_EQ(Level().bChanged, 0u) << "nothing held";

    M3DOMObject* plank = HeldPlank();
    Level().m_bRunning = 1;
    Controller().ApplyContextAction(RODAGame::kActionTurn, kForward);
    EXPECT_EQ(plank->m_vRot.z, 0.0f);
    EXPECT_EQ(Level().bChanged, 0u);
    Level().m_bRunning = 0;

    plank->m_nFixed = 1;
    Controller().ApplyContextAction(RODAGame::kActionTurn, kForward);
    EXPECT_EQ(plank->m_vRot.z, 0.0f);
    plank->m_nFixed = 0;
    Controller().m_pMOSelection->m_nBKS = kUnselectableClass;
    Controller().ApplyContextAction(RODAGame::kActionTurn, kForward);
    EXPECT_EQ(plank->m_vRot.z, 0.0f);
    Controller().m_pMOSelection->m_nBKS = 0;
}

// Undone, the three-state actions are put back instead of stepped on.
TEST_F(ContextActionTest, TheGoalCycleAndTheGravityTubeAreUndoneToWhereTheyWere) {
    M3DOMObject* plank = HeldPlank();
    plank->m_nGoal = 1;
    M3DOMObject* tube = Build("tmo_gravity_tube_test", kGravityTube, kOnOff, 2);
    tube->m_vPos = CVector3(0.0f, 2.0f, 0.0f);
    tube->m_fValF = 1.0f;
    Tree()->PlaceSubtree(tube);
    // Picked up with the cursor where the plank was taken, so that the group stays put.
    Controller().PickUpElement(tube);
    Level().RefreshElement(Controller().m_pMOSelection);
    ASSERT_EQ(tube->GetO(1)->m_pShader, Shader("power_gravity_moon"));
    // The held group shows that it may not be put down.
    Controller().m_pShaderSelection = Controller().m_pShaderSelectionInvalid;
    ASSERT_NE(Controller().m_pShaderSelection, nullptr);

    Controller().ApplyContextAction(RODAGame::kActionGoal, kForward);
    EXPECT_EQ(plank->m_nGoal, 1);
    Controller().ApplyContextAction(RODAGame::kActionSwitch, kForward);
    EXPECT_EQ(tube->m_fValF, 1.0f);
    EXPECT_EQ(tube->GetO(1)->m_pShader, Shader("power_gravity_moon"));
    EXPECT_EQ(plank->m_nGoal, 1);

    // Free, both step on.
    Controller().m_pShaderSelection = Controller().m_pShaderSelectionValid;
    ASSERT_FALSE(Controller().HeldGroupBlocked());
    Controller().ApplyContextAction(RODAGame::kActionGoal, kForward);
    EXPECT_EQ(plank->m_nGoal, 2);
    Controller().ApplyContextAction(RODAGame::kActionSwitch, kForward);
    EXPECT_EQ(tube->m_fValF, 2.0f);
}

// --- The flip --------------------------------------------------------------------------------

TEST_F(ContextActionTest, AFlipMirrorsTheElementsPointsThroughItsVerticalAxis) {
    M3DOMObject* element = Build("tmo_flip_test", kStaticPartA, kFlip, 1, 0, kPostModel);
    element->m_vPos = CVector3(1.0f, 0.5f, 0.0f);
    Tree()->PlaceSubtree(element);
    const C3DObject* o = element->GetO(0);
    ASSERT_GE(o->m_nPoints, 2);
    std::vector<CVector3> before;
    for (int i = 0; i < o->m_nPoints; ++i)
        before.push_back(o->m_pPoints[i].m_vWorldPos);
    // The post's points lie on its vertical axis: one moved off it shows the mirror.
    Controller().FlipElement(element);
    EXPECT_EQ(element->m_vScale.x, -1.0f);
    EXPECT_EQ(o->m_vScale.x, -1.0f);
    for (int i = 0; i < o->m_nPoints; ++i) {
        SCOPED_TRACE(o->m_pPoints[i].m_szName);
        EXPECT_NEAR(o->m_pPoints[i].m_vWorldPos.x - 1.0f, -(before[i].x - 1.0f), kNear);
        EXPECT_NEAR(o->m_pPoints[i].m_vWorldPos.y, before[i].y, kNear);
    }
    M3DOMObject* pointer = Build("tmo_flip_test", kStaticPartA, kFlip, 1, 0, kPointerModel);
    const ConnectionPoint* direction = pointer->FindTag("Direction");
    ASSERT_NE(direction, nullptr);
    EXPECT_NEAR(direction->m_vWorldPos.x, 0.3f, kNear);
    Controller().FlipElement(pointer);
    EXPECT_NEAR(direction->m_vWorldPos.x, -0.3f, kNear);
    EXPECT_LT(direction->m_vWorldDir.x, 0.0f);

    M3DOMObject* unflippable = Build("tmo_flip_test", kStaticPartA, 0);
    Controller().FlipElement(unflippable);
    EXPECT_EQ(unflippable->m_vScale.x, 1.0f);
    Controller().FlipElement(nullptr);
}

struct FlipCase {
    const char* name;
    int32_t type;
    bool scaled;  // the whole element mirrored by its scale
};

// Every kind's values, read before, after one flip and after a second.
struct FlipValues {
    float scale, turn, childTurn, childSpin, secondOwnTurn, firstOwnTurn;
};

FlipValues ValuesOf(const M3DOMObject* e) {
    const M3DOMObject* child = e->GetChild(0);
    return {e->m_vScale.x,          e->m_vRot.z,
            child->m_bRotRel ? child->m_vRotRel.z : child->m_vRot.z,
            child->m_vAngularVelocity.z, e->GetO(1)->m_vOwnRot.z, e->GetO(0)->m_vOwnRot.z};
}

void ExpectSame(const FlipValues& a, const FlipValues& b) {
    EXPECT_FLOAT_EQ(a.scale, b.scale);
    EXPECT_NEAR(a.turn, b.turn, kNear);
    EXPECT_FLOAT_EQ(a.childTurn, b.childTurn);
    EXPECT_FLOAT_EQ(a.childSpin, b.childSpin);
    EXPECT_FLOAT_EQ(a.secondOwnTurn, b.secondOwnTurn);
    EXPECT_FLOAT_EQ(a.firstOwnTurn, b.firstOwnTurn);
}

TEST_F(ContextActionTest, FlippingTwiceRestoresEveryField) {
    const FlipCase cases[] = {
        {"PushButton", kPushButton, true}, {"Bellows", kBellows, true},       {"Airship", element_type::kAirship, true},
        {"Hammer", kHammer, true},         {"Crossbow", kCrossbow, true},     {"PocketLamp", kPocketLamp, true},
        {"Switch", kPowerSwitch, false},   {"MotorFlap", kMotorFlap, true},   {"GasFlask", kGasFlask, false},
        {"Magnet", kMagnet, true},         {"HeatCannon", kStaticPartA, true},
    };
    for (const FlipCase& c : cases) {
        SCOPED_TRACE(c.name);
        const bool cannon = std::strcmp(c.name, "HeatCannon") == 0;
        M3DOMObject* e = FlipSubject(cannon ? kHeatCannonName : "tmo_flip_test", c.type);
        const FlipValues before = ValuesOf(e);

        Controller().FlipElement(e);
        const FlipValues once = ValuesOf(e);
        EXPECT_EQ(once.scale, c.scaled ? -1.0f : 1.0f);
        EXPECT_EQ(e->GetO(0)->m_vScale.x, once.scale) << "the parts mirrored with it";

        Controller().FlipElement(e);
        ExpectSame(ValuesOf(e), before);
    }
}

struct MirroredValue {
    const char* name;
    int32_t type;
    float FlipValues::*field;
    float before;
    float after;
};

// What each kind mirrors beside its shape.
TEST_F(ContextActionTest, AFlipMirrorsTheValuesThatTurnWithTheElement) {
    const MirroredValue cases[] = {
        {"PushButtonFacesMirrored", kPushButton, &FlipValues::childTurn, -0.25f, 0.25f},
        {"AirshipRudderNegated", element_type::kAirship, &FlipValues::childTurn, -0.25f, 0.25f},
        {"PocketLampBeamNegated", kPocketLamp, &FlipValues::secondOwnTurn, 0.375f, -0.375f},
        {"SwitchBodyNegated", kPowerSwitch, &FlipValues::firstOwnTurn, 0.125f, -0.125f},
        {"SwitchLeverNegated", kPowerSwitch, &FlipValues::childTurn, -0.25f, 0.25f},
        {"MotorFlapSpeedNegated", kMotorFlap, &FlipValues::childSpin, 2.0f, -2.0f},
        {"GasFlaskTiltNegated", kGasFlask, &FlipValues::turn, 0.5f, -0.5f},
        {"GasFlaskAcidNegated", kGasFlask, &FlipValues::childTurn, -0.25f, 0.25f},
        {"MagnetTurnMirrored", kMagnet, &FlipValues::turn, 0.5f, 2.0f * kPi - 0.5f},
        {"CrossbowKeepsItsTurn", kCrossbow, &FlipValues::childTurn, -0.25f, -0.25f},
    };
    for (const MirroredValue& c : cases) {
        SCOPED_TRACE(c.name);
        M3DOMObject* e = FlipSubject("tmo_flip_test", c.type);
        EXPECT_FLOAT_EQ(ValuesOf(e).*c.field, c.before);
        Controller().FlipElement(e);
        EXPECT_NEAR(ValuesOf(e).*c.field, c.after, kNear);
    }
}

// Kinds without the parts their rows mirror are mirrored by their scale alone.
TEST_F(ContextActionTest, AFlipWithoutThePartsItMirrorsMirrorsTheScaleAlone) {
    for (const int32_t type : {kPushButton, kBellows, element_type::kAirship, kHammer, kBlowtorch, kPocketLamp,
                               kPowerSwitch, kMotorFlap, kGasFlask, kMagnet}) {
        SCOPED_TRACE(type);
        M3DOMObject* bare = Build("tmo_flip_bare", type, kFlip, 0, 0);
        Controller().FlipElement(bare);
        EXPECT_EQ(bare->m_vScale.x, type == kPowerSwitch || type == kGasFlask ? 1.0f : -1.0f);
        Controller().FlipElement(bare);
        EXPECT_EQ(bare->m_vScale.x, 1.0f);
    }
}

// The blowtorch's flame points along its holder, which the flip turns round.
TEST_F(ContextActionTest, AFlippedBlowtorchsFlameRepoints) {
    M3DOMObject* torch = Build("tmo_blowtorch_test", kBlowtorch, kFlip, 1, 0, kPointerModel);
    Level().RefreshElement(Level().m_pElements);
    CParticleSystem* flame = FlameAtHolder(torch);
    ASSERT_NE(flame, nullptr);
    const ConnectionPoint* holder = torch->GetConnection(kFlameHolderKind, 0);
    flame->SetDirection(holder->m_vWorldDir);
    const CQuaternion facingRight = flame->m_qOrientation;

    Controller().FlipElement(torch);

    EXPECT_LT(holder->m_vWorldDir.x, 0.0f);
    const CQuaternion flipped = flame->m_qOrientation;
    EXPECT_FALSE(flipped.x == facingRight.x && flipped.y == facingRight.y && flipped.z == facingRight.z &&
                 flipped.w == facingRight.w);
    flame->SetDirection(holder->m_vWorldDir);
    EXPECT_EQ(flame->m_qOrientation.z, flipped.z);
    EXPECT_EQ(flame->m_qOrientation.w, flipped.w);
}

// --- The goal cycle ----------------------------------------------------------------------------

TEST_F(ContextActionTest, TheGoalCycleStepsThroughTheKinds) {
    M3DOMObject* zone = Build(kZoneName, element_type::kGoalZone, kGoal);
    M3DOMObject* other = Build("tmo_goal_test", kStaticPartA, kGoal);
    const uint8_t zoneKinds[] = {1, 2, 1, 2};
    const uint8_t otherKinds[] = {1, 2, 0, 1};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        Controller().CycleZone(zone);
        Controller().CycleZone(other);
        EXPECT_EQ(zone->m_nGoal, zoneKinds[i]);
        EXPECT_EQ(other->m_nGoal, otherKinds[i]);
    }
}

TEST_F(ContextActionTest, TheGoalCycleIsBlocked) {
    M3DOMObject* element = Build("tmo_goal_test", kStaticPartA, kGoal);
    const auto expectKept = [&](const char* why) {
        element->m_nGoal = 0;
        Controller().CycleZone(element);
        EXPECT_EQ(element->m_nGoal, 0) << why;
    };
    Level().m_bRunning = 1;
    expectKept("while running");
    Level().m_bRunning = 0;
    Controller().nMode = 1;
    expectKept("in another screen mode");
    Controller().nMode = 0;
    element->m_nBKS = kUnselectableClass;
    expectKept("under an unselectable node");
    element->m_nBKS = 1;
    element->m_nBits = 0;
    expectKept("without the goal bit");
    Controller().CycleZone(nullptr);
}

}  // namespace

}  // namespace context_action_test
