// What the controller's fixture gives the tests that build on it: the test elements read after
// the game's own, with their type ids and connection points, on the fixture game root and on a
// copy of the default data set; and experiment records made from lab texts by the lab tool,
// which the game's body reader takes back into the running game, its pipes snapping end to end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/files/WorldContent.h"
#include "game/files/WorldContentRecord.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DOMWorld.h"
#include "game/scene/3DObject.h"
#include "game/scene/LevelRecord.h"
#include "game/scene/NamedEntryList.h"
#include "tests/support/ExperimentRecords.h"
#include "tests/support/GameFlowFixture.h"
#include "tests/support/TestElements.h"

namespace game_flow_fixture_test {

namespace {

using namespace test_elements;

// The connector kinds of the points the tests use.
constexpr int kPipeKind = 1;
constexpr int kHeatKind = 3;
constexpr int kGearKind = 5;
constexpr int kFlameHolderType = 3;

struct Template {
    const char* name;
    int type;
};
const Template kTemplates[] = {
    {kBall, kBallType},         {kPlank, kPlankType}, {kPipe, kPipeType}, {kGear, kGearType},
    {kGoalZone, kGoalZoneType}, {kArrow, kArrowType}, {kAirship, kAirshipType},
};

// Two pipes end to end at x = 0, a gear and a candle.
const char kElements[] =
    "\t\ttmo_test_pipe\n\t\t{\n\t\t\tPOSREL -0.5, 0, 0\n\t\t}\n"
    "\t\ttmo_test_pipe\n\t\t{\n\t\t\tPOSREL 0.5, 0, 0\n\t\t}\n"
    "\t\ttmo_test_gear\n\t\t{\n\t\t\tPOSREL -2, 1, 0\n\t\t}\n"
    "\t\ttmo_candle_test\n\t\t{\n\t\t\tPOSREL 2, 1, 0\n\t\t}\n";

// The kinds of the element's points, in the order of its first object's points.
std::vector<int> PointKinds(const M3DOMObject* element) {
    std::vector<int> kinds;
    const C3DObject* o = element->GetO(0);
    for (int i = 0; o && i < o->m_nPoints; ++i)
        kinds.push_back(o->m_pPoints[i].m_pKind ? o->m_pPoints[i].m_pKind->m_nID : -1);
    return kinds;
}

class GameFlowFixtureTest : public GameFlowTest, public ::testing::WithParamInterface<GameTest::ERoot> {
protected:
    GameFlowFixtureTest() : GameFlowTest(GetParam()) {}
};

TEST_P(GameFlowFixtureTest, ReadsTheTestElementsAfterTheGamesOwn) {
    ASSERT_TRUE(StartWithController());
    const M3DOMTree* templates = m_game->m_pWorld->m_pTemplateTree;
    for (const Template& expected : kTemplates) {
        SCOPED_TRACE(expected.name);
        const M3DOMObject* element = templates->FindByName(expected.name);
        ASSERT_NE(element, nullptr);
        EXPECT_EQ(element->m_nTypeID, expected.type);
        EXPECT_EQ(element->m_nBKS, 1);
        ASSERT_NE(element->GetO(0), nullptr);
        EXPECT_NE(element->GetO(0)->GetModel(), nullptr);
    }
    EXPECT_NE(templates->FindByName(kPipe)->m_nTagSnap, 0);
    EXPECT_EQ(templates->FindByName(kGear)->m_nValN, kGearTeeth);
    const M3DOMObject* flame = templates->FindByName(kCandleFlameHolder);
    ASSERT_NE(flame, nullptr);
    EXPECT_EQ(flame->m_nTypeID, kFlameHolderType);
    EXPECT_STREQ(flame->GetParent()->m_szName, kCandle);
}

// Made by the lab tool, read back by the game's reader into the running game.
TEST_P(GameFlowFixtureTest, MakesExperimentRecordsTheGameReadsBack) {
    ASSERT_TRUE(StartWithController());
    CWorldContent lab;
    std::string error;
    ASSERT_TRUE(AddExperimentRecords(ExperimentLabText("Pipes", kElements, true), &lab, &error)) << error;
    ASSERT_EQ(lab.GetCount(), 1);
    const CWorldContentRecord* record = lab.GetRecord(0);
    EXPECT_STREQ(record->m_szName, "Pipes");
    EXPECT_EQ(record->m_nType, 1u);

    RODALevel* level = Controller().m_pLevel;
    CLevelNodes nodes;
    nodes.m_pLevelMO = level->m_pLevelMO;
    CLevelValues values;
    int links = 0;
    ASSERT_GT(RestoreLevelRecord(record, m_game->m_pWorld, &nodes, &values, &links), 0);
    level->m_pLevelMO = nodes.m_pLevelMO;
    level->m_pElements = nodes.m_pElements;
    level->m_pLevelBar = nodes.m_pLevelBar;
    EXPECT_EQ(values.m_nTime, 100u);

    const std::vector<M3DOMObject*> elements = ChildrenOf(level->m_pElements);
    ASSERT_EQ(elements.size(), 4u);
    EXPECT_STREQ(elements[0]->m_szName, kPipe);
    EXPECT_EQ(PointKinds(elements[0]), (std::vector<int>{kPipeKind, kPipeKind}));
    EXPECT_EQ(PointKinds(elements[2]), (std::vector<int>{kGearKind}));
    EXPECT_EQ(PointKinds(elements[3]), (std::vector<int>{kHeatKind}));
    // The pipes' inner ends meet at x = 0, facing each other.
    m_game->m_pWorld->m_pInstanceTree->PlaceSubtree(level->m_pLevelMO);
    EXPECT_EQ(elements[0]->SnapConnect(elements[1]), 2);
    EXPECT_STREQ(elements[0]->GetO(0)->m_pPoints[1].m_pPartner->m_szName, kPipeStartTag);
}

INSTANTIATE_TEST_SUITE_P(Roots, GameFlowFixtureTest,
                         ::testing::Values(GameTest::ERoot::kFixture, GameTest::ERoot::kPristine),
                         [](const ::testing::TestParamInfo<GameTest::ERoot>& info) {
                             return info.param == GameTest::ERoot::kFixture ? "Fixture" : "DefaultData";
                         });

}  // namespace

}  // namespace game_flow_fixture_test
