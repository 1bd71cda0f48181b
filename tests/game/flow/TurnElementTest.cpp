// Turning elements built in code from the test models: a straight pipe's ends laid and snapped
// anew, a corner wrapped, the limits of the cannon, the rocket and the dimmer, the wall folded,
// the board's children seated, the level bar's elements only refreshed, and a fuze taken up by
// its loose end in both modes.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "game/flow/ElementBits.h"
#include "game/flow/ElementTypes.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/flow/SceneNames.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DOMWorld.h"
#include "game/scene/3DObject.h"
#include "game/app/Game.h"
#include "tests/game/flow/ElementActionFixture.h"
#include "tests/support/TestElements.h"

namespace turn_element_test {

namespace {

using namespace element_type;
using element_bits::kTurn;
using namespace test_elements;

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kSixteenth = kPi / 16.0f;
constexpr float kNear = 1e-4f;
constexpr int kForward = 1;
constexpr int kBack = 0;

class TurnElementTest : public ElementActionTest {
protected:
    // A test pipe placed at x, its "Pipe01" at x - 0.5 facing -x and "Pipe02" at x + 0.5.
    M3DOMObject* PlacedPipe(float x) {
        M3DOMObject* pipe = M3DOMTree::CloneMO(m_game->m_pWorld->m_pTemplateTree->FindByName(kPipe), Tree());
        pipe->m_vPos = CVector3(x, 0.0f, 0.0f);
        pipe->ResetMoveTarget();
        M3DOMTree::Reparent(Level().m_pElements, pipe);
        Tree()->PlaceSubtree(pipe);
        return pipe;
    }
    // A straight pipe of parts at the origin: its body, and its two ends laid along x, each with
    // its point 0.5 from the middle, facing outwards.
    M3DOMObject* StraightPipe() {
        M3DOMObject* pipe = Build("tmo_pipe_straight_test", kSteamPipe, kTurn, 1);
        for (float side : {-1.0f, 1.0f}) {
            C3DObject* end = pipe->AddO(kPipeEndModel, CVector3(side * 0.333f, 0.0f, 0.0f));
            EXPECT_NE(end, nullptr);
            if (end && side < 0.0f)
                end->m_vOwnRot.z = kPi;
        }
        Tree()->PlaceSubtree(pipe);
        return pipe;
    }
    void Turn(M3DOMObject* element, int forward, int times = 1) {
        for (int i = 0; i < times; ++i)
            Controller().TurnElement(element, forward);
    }
};

TEST_F(TurnElementTest, AStraightPipeTurnedFourTimesIsBackAndSnappedAgain) {
    M3DOMObject* left = PlacedPipe(-1.0f);
    M3DOMObject* right = PlacedPipe(1.0f);
    M3DOMObject* pipe = StraightPipe();
    RODALevel& level = Level();
    level.m_nConnections += level.m_pElements->SnapConnectSubtrees(level.m_pElements);
    const int32_t links = level.m_nConnections;
    ASSERT_EQ(links, 4) << "both ends snapped";
    const CVector3 start = pipe->GetO(1)->m_vPosRel;
    const CVector3 end = pipe->GetO(2)->m_vPosRel;

    Turn(pipe, kForward);
    EXPECT_NEAR(pipe->m_vRot.z, kPi / 2.0f, kNear);
    EXPECT_NEAR(pipe->GetO(1)->m_vPosRel.y, -0.333f, kNear);
    EXPECT_NEAR(pipe->GetO(2)->m_vPosRel.y, 0.333f, kNear);
    EXPECT_EQ(level.m_nConnections, 0) << "upright, it touches neither neighbour";
    EXPECT_EQ(PointOf(left, kPipeEndTag)->m_pPartner, nullptr);

    Turn(pipe, kForward, 3);
    EXPECT_NEAR(pipe->m_vRot.z, 0.0f, kNear);
    EXPECT_EQ(pipe->GetO(1)->m_vPosRel.x, start.x);
    EXPECT_EQ(pipe->GetO(1)->m_vPosRel.y, start.y);
    EXPECT_EQ(pipe->GetO(2)->m_vPosRel.x, end.x);
    EXPECT_EQ(pipe->GetO(2)->m_vPosRel.y, end.y);
    EXPECT_EQ(level.m_nConnections, links);
    EXPECT_NE(PointOf(left, kPipeEndTag)->m_pPartner, nullptr);
    EXPECT_NE(PointOf(right, kPipeStartTag)->m_pPartner, nullptr);
}

TEST_F(TurnElementTest, ACornerWrapsIntoAFullTurn) {
    M3DOMObject* corner = Build("tmo_pipe_corner_test", kSteamPipe, kTurn);
    Turn(corner, kBack);
    EXPECT_NEAR(corner->m_vRot.z, 1.5f * kPi, kNear);
    Turn(corner, kForward, 4);
    EXPECT_NEAR(corner->m_vRot.z, 1.5f * kPi, kNear);
    EXPECT_GE(corner->m_vRot.z, 0.0f);
    EXPECT_LT(corner->m_vRot.z, 2.0f * kPi);
}

struct LimitCase {
    const char* name;
    float facing;  // the element's x scale
    float high;    // where turning forward stops, in sixteenths of a half turn
    float low;     // where turning back stops
};

// The heat cannon's barrel aims by its "Direction" point's facing; the rocket within an eighth
// turn either way.
TEST_F(TurnElementTest, TheCannonAndTheRocketStopAtTheirLimits) {
    const LimitCase cases[] = {
        {"CannonFacingRight", 1.0f, 6.0f, -3.0f},
        {"CannonFacingLeft", -1.0f, 3.0f, -6.0f},
        {"Rocket", 1.0f, 4.0f, -4.0f},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.name);
        const bool rocket = std::string(c.name) == "Rocket";
        M3DOMObject* element = rocket ? Build(kHeatRocketName, kRocket, kTurn)
                                      : Build(kHeatCannonName, kCannon, kTurn, 1, 1, kPointerModel);
        element->SetScale(c.facing, 1.0f, 1.0f, 1);
        Tree()->PlaceSubtree(element);
        M3DOMObject* turned = rocket ? element : element->GetChild(0);
        Turn(element, kForward, 10);
        EXPECT_NEAR(turned->m_vRot.z, c.high * kSixteenth, kNear);
        Turn(element, kBack, 20);
        EXPECT_NEAR(turned->m_vRot.z, c.low * kSixteenth, kNear);
    }
    // A cannon whose point faces neither way does not turn.
    M3DOMObject* upright = Build(kHeatCannonName, kCannon, kTurn, 1, 1);
    Turn(upright, kForward);
    EXPECT_EQ(upright->GetChild(0)->m_vRot.z, 0.0f);
}

TEST_F(TurnElementTest, TheDimmerStaysWithinItsSteps) {
    M3DOMObject* dimmer = Build("tmo_dimmer_test", kDimmer, kTurn, 1, 1);
    M3DOMObject* knob = dimmer->GetChild(0);
    Turn(dimmer, kBack, 12);
    EXPECT_EQ(knob->m_nValN, 9);
    EXPECT_FLOAT_EQ(knob->GetO(0)->m_vOwnRot.z, 9.0f * -0.175f * kPi);
    Turn(dimmer, kForward, 3);
    EXPECT_EQ(knob->m_nValN, 6);
    Turn(dimmer, kForward, 10);
    EXPECT_EQ(knob->m_nValN, 0);
    EXPECT_EQ(knob->GetO(0)->m_vOwnRot.z, 0.0f);
    // A value from a file far outside the steps comes back into them without overflowing.
    knob->m_nValN = INT32_MIN;
    Turn(dimmer, kForward);
    EXPECT_EQ(knob->m_nValN, 0);
    knob->m_nValN = INT32_MAX;
    Turn(dimmer, kBack);
    EXPECT_EQ(knob->m_nValN, 9);
}

// Held, the wall of four segments 0.2 apart stands up about its middle and lies down again.
TEST_F(TurnElementTest, TheWallFoldsAndUnfolds) {
    M3DOMObject* wall = Build("tmo_wall_test", 0, kTurn, 0, 4);
    wall->m_vPos = CVector3(0.5f, 0.5f, 0.0f);
    for (int i = 0; i < 4; ++i)
        wall->GetChild(i)->m_vPosRel = CVector3(-0.3f + 0.2f * static_cast<float>(i), 0.0f, 0.0f);
    Tree()->PlaceSubtree(wall);
    Hold(wall);
    const CVector3 place = wall->m_vPos;

    Turn(wall, kForward);
    EXPECT_EQ(wall->m_nValN, 1);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(wall->GetChild(i)->m_vPosRel.x, 0.0f, kNear);
        EXPECT_NEAR(wall->GetChild(i)->m_vPosRel.y, -0.3f + 0.2f * static_cast<float>(i), kNear);
    }
    EXPECT_NEAR(wall->m_vPos.x, place.x, kNear);
    EXPECT_NEAR(wall->m_vPos.y, place.y, kNear);

    Turn(wall, kBack);
    EXPECT_EQ(wall->m_nValN, 0);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(wall->GetChild(i)->m_vPosRel.x, -0.3f + 0.2f * static_cast<float>(i), kNear);
        EXPECT_NEAR(wall->GetChild(i)->m_vPosRel.y, 0.0f, kNear);
    }
    EXPECT_NEAR(wall->m_vPos.x, place.x, kNear);
    EXPECT_NEAR(wall->m_vPos.y, place.y, kNear);
}

// The board turns within a half turn, its two children on its first object's first two points.
TEST_F(TurnElementTest, TheBoardsChildrenStandOnItsPoints) {
    M3DOMObject* board = Build(kBoardName, 0, kTurn, 1, 2, kPostModel);
    Turn(board, kForward);
    EXPECT_NEAR(board->m_vRot.z, kSixteenth, kNear);
    const C3DObject* o = board->GetO(0);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const ConnectionPoint* point = o->GetConnectionPoint(i);
        ASSERT_NE(point, nullptr);
        EXPECT_NEAR(board->GetChild(i)->m_vPos.x, point->m_vWorldPos.x, kNear);
        EXPECT_NEAR(board->GetChild(i)->m_vPos.y, point->m_vWorldPos.y, kNear);
    }
    Turn(board, kBack, 2);
    EXPECT_NEAR(board->m_vRot.z, -kSixteenth, kNear) << "fmod keeps the sign";
}

TEST_F(TurnElementTest, ElementsWithoutTheBitOrInTheLevelBarAreOnlyRefreshed) {
    M3DOMObject* plain = Build("tmo_block_test", kStaticPartA, kTurn);
    Turn(plain, kForward);
    EXPECT_NEAR(plain->m_vRot.z, kSixteenth, kNear);
    M3DOMObject* unturnable = Build("tmo_block_test", kStaticPartA, 0);
    Turn(unturnable, kForward);
    EXPECT_EQ(unturnable->m_vRot.z, 0.0f);

    Level().m_pLevelBar->m_nBKS = element_bits::kLevelBarClass;
    M3DOMObject* inBar = Build("tmo_block_test", kStaticPartA, kTurn);
    M3DOMTree::Reparent(Level().m_pLevelBar, inBar);
    inBar->GetO(0)->m_bMatrixChanged = 0;
    Turn(inBar, kForward);
    EXPECT_EQ(inBar->m_vRot.z, 0.0f);
    EXPECT_EQ(inBar->GetO(0)->m_bMatrixChanged, 1) << "refreshed";
    Controller().TurnElement(nullptr, kForward);
}

// A held fuze is taken up by its loose end: in game mode the level bar gets a fuze back; what
// aimed at the held elements lets go; the drag of a new loose end, held at the hand, starts from
// the palette or the level bar.
TEST_F(TurnElementTest, AFuzeIsTakenUpFromTheRightNodeInBothModes) {
    M3DOMObject* palette = Controller().m_pMOElementBars;
    ASSERT_NE(palette, nullptr);
    // The palette's loose-end dummy, where the game's scene keeps it.
    M3DOMObject* paletteDummy =
        M3DOMTree::CloneMO(m_game->m_pWorld->m_pTemplateTree->FindByName(kFuzeDummyTemplate), Tree());
    ASSERT_NE(paletteDummy, nullptr);
    M3DOMTree::Reparent(palette, paletteDummy);
    for (const int32_t game : {0, 1}) {
        SCOPED_TRACE(game);
        Controller().m_bModeGame = game;
        M3DOMObject* node = game ? Level().m_pLevelBar : palette;
        EXPECT_EQ(Controller().FuzeNode(), node);

        M3DOMObject* fuze = Build(element_type::kFuzeName, 0, kTurn, 0, 1);
        M3DOMObject* aiming = Build(kBall, kBallFirst, 0);
        Hold(fuze);
        aiming->m_pTarget = fuze;
        aiming->m_nConnectedTo = 0;
        const int dummies = static_cast<int>(Level().CountElements(Level().m_pLevelBar, kFuzeDummyTemplate, 0));

        Turn(fuze, kForward);

        EXPECT_EQ(aiming->m_pTarget, nullptr);
        EXPECT_EQ(static_cast<int>(Level().CountElements(Level().m_pLevelBar, kFuzeDummyTemplate, 0)),
                  dummies + game);
        // The fuze is let go of, and its new loose end is held right at the hand.
        EXPECT_EQ(fuze->GetParent(), Level().m_pElements);
        M3DOMObject* hand = Controller().m_pMOSelection;
        ASSERT_EQ(hand->m_pList->m_nCount, 1);
        const M3DOMObject* looseEnd = hand->GetChild(0);
        EXPECT_STREQ(looseEnd->m_szName, kFuzeDummyTemplate);
        EXPECT_EQ(looseEnd->m_vPosRel.x, 0.0f);
        EXPECT_EQ(looseEnd->m_vPosRel.y, 0.0f);
        EXPECT_EQ(looseEnd->m_vPosRel.z, 0.0f);
        EXPECT_EQ(looseEnd->m_nCount, 1);
        EXPECT_EQ(Controller().m_pMOPickSource, node);
        const M3DOMObject* dummy = Controller().FuzeNode()->FindByName(kFuzeDummyTemplate, 0);
        if (game) {
            ASSERT_NE(dummy, nullptr);
            EXPECT_EQ(dummy->GetParent(), Level().m_pLevelBar);
        } else {
            EXPECT_EQ(dummy, paletteDummy);
        }
        Controller().DropHeldElements();
    }
}

struct BareCase {
    const char* name;
    int32_t type;
};

// Elements without the parts their rows turn (data files name them) turn nothing of them and
// break nothing; a pipe's row does nothing at all.
TEST_F(TurnElementTest, RowsWithoutTheirPartsDoNothingOfThem) {
    const BareCase cases[] = {
        {"tmo_pipe_ventil_bare", kSteamValve}, {"tmo_pipe_bare", kSteamPipe},     {"tmo_wall_bare", 0},
        {kDisrupterName, 0},                   {kHeatCannonName, kCannon},        {kBoardName, 0},
        {kRopeSeesawName, 0},                  {"tmo_indicator_bare", kIndicator}, {"tmo_dimmer_bare", kDimmer},
        {"tmo_flap_bare", kMotorFlap},         {"tmo_airship_bare", element_type::kAirship},    {"tmo_goal_body_bare", kGoalBodyCatch},
    };
    for (const BareCase& c : cases) {
        SCOPED_TRACE(c.name);
        M3DOMObject* element = Build(c.name, c.type, kTurn, 0, 0);
        Hold(element);
        Turn(element, kForward);
        Turn(element, kBack);
        EXPECT_EQ(element->m_vRot.z, 0.0f);
        Controller().DropHeldElements();
    }
    M3DOMObject* pipe = Build("tmo_pipe_bare", kSteamPipe, kTurn, 1);
    Turn(pipe, kForward);
    EXPECT_EQ(pipe->m_vRot.z, 0.0f) << "a straight pipe without its ends stays as it is";
}

}  // namespace

}  // namespace turn_element_test
