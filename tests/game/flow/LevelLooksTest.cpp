// The level's refresh of what elements show by their values and the selection by a box, on
// experiments made from lab texts.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/graphics/ShaderHandler.h"
#include "game/app/Game.h"
#include "game/flow/Connection.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DOMWorld.h"
#include "game/scene/3DObject.h"
#include "game/scene/3DObjectList.h"
#include "tests/game/flow/ExperimentFixture.h"
#include "tests/support/TestElements.h"

namespace level_looks_test {

namespace {

using namespace test_elements;

class LevelLooksTest : public ExperimentTest {
protected:
    M3DOMWorld* World() const { return m_game->m_pWorld; }
    M3DOMTree* Tree() const { return World()->m_pInstanceTree; }
    M3DOMObject* TemplateOf(const char* name) const { return World()->m_pTemplateTree->FindByName(name); }
    // A ball placed at (x, y), its objects placed too.
    M3DOMObject* PlaceBall(float x, float y) {
        M3DOMObject* ball = M3DOMTree::CloneMO(TemplateOf(kBall), Tree());
        ball->m_vPos = CVector3(x, y, 0.0f);
        ball->ResetMoveTarget();
        M3DOMTree::Reparent(Level().m_pElements, ball);
        Tree()->UpdateTransforms(nullptr);
        return ball;
    }
};

// The case gives the type id and values to set, the index of the object whose shader is checked
// and the name of the shader expected on it.
struct LookCase {
    const char* name;
    int32_t type;
    float valF;
    int32_t valN;
    int object;
    const char* shader;

    friend void PrintTo(const LookCase& c, std::ostream* out) { *out << c.name; }
};

// The gravity tube picks its shader by VALF (0, 1.7 and 2.0 give earth, moon and none); the
// indicator and the power element pick theirs by VALN, the robot by VALF.
const LookCase kLookCases[] = {
    {"GravityTubeEarth", 0x2c, 0.0f, 0, 1, "power_gravity_earth"},
    {"GravityTubeMoon", 0x2c, 1.7f, 0, 1, "power_gravity_moon"},
    {"GravityTubeNone", 0x2c, 2.0f, 0, 1, "power_gravity_non"},
    {"IndicatorRunningDown", 0x56, 0.0f, 0, 2, "red"},
    {"IndicatorRunDown", 0x56, 0.0f, 1, 2, "green"},
    {"PowerElementOff", 0x59, 0.0f, 0, 5, "red"},
    {"PowerElementOn", 0x59, 0.0f, 3, 5, "green"},
    {"RobotOff", 0x0c, 0.0f, 0, 0, "robot_red"},
    {"RobotOn", 0x0c, 1.0f, 0, 0, "robot_green"},
};

class LevelRefreshTest : public LevelLooksTest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(LevelRefreshTest, AnElementShowsItsValue) {
    const LookCase& c = GetParam();
    ExperimentText experiment;
    experiment.name = "Looks";
    Load(experiment);
    M3DOMObject* element = PlaceBall(0.0f, 0.0f);
    // Five more objects are added after the ball's own, so that GetO(5), the highest index the
    // cases read, exists.
    for (int i = 1; i < 6; ++i)
        ASSERT_NE(element->AddO(kBallModel, CVector3(0.0f, 0.0f, 0.0f)), nullptr);
    element->m_nTypeID = c.type;
    element->m_fValF = c.valF;
    element->m_nValN = c.valN;
    // With one element under the node, the refresh returns 1.
    EXPECT_EQ(Level().RefreshElement(Level().m_pElements), 1u);
    const CShader* shader = Tree()->m_pOList->m_pShaderHandler->GetShader(c.shader);
    ASSERT_NE(shader, nullptr);
    EXPECT_EQ(element->GetO(c.object)->m_pShader, shader);
}

INSTANTIATE_TEST_SUITE_P(Looks, LevelRefreshTest, ::testing::ValuesIn(kLookCases),
                         [](const ::testing::TestParamInfo<LookCase>& info) { return info.param.name; });

// The gondola turns only at a VALF of exactly 1.
TEST_F(LevelLooksTest, TheAirshipsGondolaTurnsWhileItRuns) {
    ExperimentText experiment;
    experiment.name = "Airship";
    experiment.elements = ElementText(kAirship, {"VALF 1.0"}) + ElementText(kAirship, {"VALF 0.999"});
    Load(experiment);
    // Exactly 1.0 spins the gondola (child 0) at 30 about x; 0.999 leaves it still.
    EXPECT_EQ(ElementAt(Level(), 0)->GetChild(0)->m_vAngularVelocity.x, 30.0f);
    EXPECT_EQ(ElementAt(Level(), 1)->GetChild(0)->m_vAngularVelocity.x, 0.0f);
    // A null node refreshes nothing and returns 0.
    EXPECT_EQ(Level().RefreshElement(nullptr), 0u);
}

TEST_F(LevelLooksTest, EveryDrawnLinksPointValueIsCleared) {
    Load(LinkedExperiment());
    const M3DOMObject* post = ElementAt(Level(), kPostA);
    for (const char* tag : kDrawnTags)
        PointOf(post, tag)->m_fValue = 7.0f;
    Level().RefreshElement(Level().m_pElements);
    for (const char* tag : kDrawnTags)
        EXPECT_EQ(PointOf(post, tag)->m_fValue, 0.0f) << tag;
}

enum class EBall { kInside, kOutside, kFixed, kInUnselectable, kHeld };

struct BoxCase {
    const char* name;
    EBall ball;
    bool selected;

    friend void PrintTo(const BoxCase& c, std::ostream* out) { *out << c.name; }
};

const BoxCase kBoxCases[] = {
    {"Inside", EBall::kInside, true},
    {"Outside", EBall::kOutside, false},
    {"Fixed", EBall::kFixed, false},
    {"InAClassSixNode", EBall::kInUnselectable, false},
    {"AlreadyHeld", EBall::kHeld, true},
};

class LevelBoxTest : public LevelLooksTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(LevelBoxTest, TheBoxSelectsWhatItOverlaps) {
    const BoxCase& c = GetParam();
    ExperimentText experiment;
    experiment.name = "Box";
    Load(experiment);
    M3DOMObject* group = Controller().m_pMOSelection;
    // At x = 3 the ball lies outside the plank used as the box, which reaches 1 either side of the
    // origin.
    M3DOMObject* ball = PlaceBall(c.ball == EBall::kOutside ? 3.0f : 0.0f, 0.0f);
    if (c.ball == EBall::kFixed)
        ball->m_nFixed = 1;
    if (c.ball == EBall::kInUnselectable) {
        M3DOMObject* holder = Tree()->CreateMO("holder");
        // A class-6 holder: a ball inside it is not selected, even though it lies within the box.
        holder->m_nBKS = 6;
        M3DOMTree::Reparent(Level().m_pElements, holder);
        M3DOMTree::Reparent(holder, ball);
    }
    if (c.ball == EBall::kHeld)
        M3DOMTree::Reparent(group, ball);
    M3DOMObject* box = M3DOMTree::CloneMO(TemplateOf(kPlank), Tree());
    M3DOMTree::Reparent(Controller().m_pMOGame, box);
    Tree()->UpdateTransforms(nullptr);
    // A plank 2 long about the origin: a ball 3 away lies outside it.
    box->m_vPos = CVector3(0.0f, 0.0f, 0.0f);
    // The box's objects are placed and its first object's matrix updated after the move, so the
    // overlap uses the new position.
    box->PlaceOs();
    box->GetO(0)->UpdateMatrix();

    const int before = group->m_pList->m_nCount;
    Level().SelectElementsInBox(group, Level().m_pElements, box);
    // A second call with the group as both source and target checks that a ball already held stays
    // in the group.
    Level().SelectElementsInBox(group, group, box);
    EXPECT_EQ(ball->GetParent() == group, c.selected);
    // The group grows by one only when a ball is newly taken in; an already held ball adds
    // nothing.
    EXPECT_EQ(group->m_pList->m_nCount, before + (c.selected && c.ball != EBall::kHeld ? 1 : 0));
}

INSTANTIATE_TEST_SUITE_P(Boxes, LevelBoxTest, ::testing::ValuesIn(kBoxCases),
                         [](const ::testing::TestParamInfo<BoxCase>& info) { return info.param.name; });

}  // namespace

}  // namespace level_looks_test
