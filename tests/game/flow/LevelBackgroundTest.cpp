// The background walls of the scene's level: set by index, stepped through in the editor's
// order, drawn first, and marking the editor's experiment changed.
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "game/app/Game.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/flow/SceneNames.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DOMWorld.h"
#include "game/scene/3DObjectList.h"
#include "tests/game/flow/ExperimentFixture.h"
#include "tests/support/TestElements.h"

namespace level_background_test {

namespace {

using namespace test_elements;

// The walls of the fixture have an object each, so that drawing order can be seen.
class LevelBackgroundTest : public ExperimentTest {
protected:
    void SetUp() override {
        ExperimentTest::SetUp();
        // Setup stops here if the base setup failed fatally, since the templates used below would
        // then be missing.
        if (HasFatalFailure())
            return;
        for (const char* name : kBackgroundTemplates)
            ASSERT_NE(TemplateOf(name)->AddO(kPlankModel, CVector3(0.0f, 0.0f, 0.0f)), nullptr);
        ASSERT_NE(Level().BackgroundNode(), nullptr);
    }

    M3DOMTree* Tree() const { return m_game->m_pWorld->m_pInstanceTree; }
    M3DOMObject* TemplateOf(const char* name) const { return m_game->m_pWorld->m_pTemplateTree->FindByName(name); }
};

TEST_F(LevelBackgroundTest, FourteenStepsFromEveryWallComeBackToIt) {
    for (int start = 0; start < static_cast<int>(std::size(kBackgroundTemplates)); ++start) {
        Level().SetBackground(start);
        ASSERT_EQ(Level().CurrentBackground(), start);
        std::string seen;
        // Fourteen steps from every start lead back to it, so the editor's order is a single
        // cycle.
        for (int step = 0; step < 14; ++step) {
            Level().NextBackground();
            seen += std::to_string(Level().CurrentBackground()) + " ";
        }
        EXPECT_EQ(Level().CurrentBackground(), start) << seen;
    }
    Level().SetBackground(1);
    std::string order;
    for (int step = 0; step < 14; ++step) {
        order += std::to_string(Level().CurrentBackground()) + " ";
        Level().NextBackground();
    }
    // Against the plain index order, the editor's order swaps 0 with 1 and 3 with 4, and after 13
    // it comes back to 1.
    EXPECT_EQ(order, "1 0 2 4 3 5 6 7 8 9 10 11 12 13 ");
}

TEST_F(LevelBackgroundTest, SettingTheShownWallRebuildsItAndMarksOnlyTheEditorsExperiment) {
    RODALevel& level = Level();
    for (const int game : {0, 1}) {
        // The loop runs once in the editor (0) and once in the game (1).
        Controller().m_bModeGame = game;
        level.SetBackground(1);
        // A mark the rebuilt wall does not carry.
        level.BackgroundNode()->GetChild(0)->m_nValN = 99;
        level.bChanged = 0;
        // Setting the wall that is already shown still replaces it: the mark of 99 is gone and
        // only one child remains. Only the editor's run sets bChanged.
        level.SetBackground(1);
        const M3DOMObject* wall = level.BackgroundNode()->GetChild(0);
        ASSERT_NE(wall, nullptr);
        EXPECT_EQ(wall->m_nValN, 0);
        EXPECT_EQ(level.BackgroundNode()->m_pList->m_nCount, 1);
        EXPECT_STREQ(wall->m_szName, kBackgroundTemplates[1]);
        EXPECT_EQ(level.bChanged, game == 0 ? 1u : 0u);
        // The wall's object heads the instance tree's object list, so it comes before every other
        // object there.
        EXPECT_EQ(Tree()->m_pOList->m_pList->m_pHead->m_data, wall->GetO(0));
    }
}

TEST_F(LevelBackgroundTest, AnUnknownWallOrIndexChangesNothing) {
    RODALevel& level = Level();
    level.SetBackground(4);
    const M3DOMObject* wall = level.BackgroundNode()->GetChild(0);
    level.bChanged = 0;
    // 14 is one past the last wall and -1 lies below the first; neither one replaces the wall set
    // for index 4.
    level.SetBackground(14);
    level.SetBackground(-1);
    EXPECT_EQ(level.BackgroundNode()->GetChild(0), wall);
    // A node cloned from a non-wall template under an unknown name matches no listed wall. The
    // level therefore reports -1, and NextBackground leaves the node in place.
    M3DOMObject* unknown = M3DOMTree::CloneMO(TemplateOf(kBall), Tree());
    unknown->SetName("tmo_background_unknown");
    level.BackgroundNode()->DeleteChildren();
    M3DOMTree::Reparent(level.BackgroundNode(), unknown);
    EXPECT_EQ(level.CurrentBackground(), -1);
    level.NextBackground();
    EXPECT_EQ(level.BackgroundNode()->GetChild(0), unknown);
    // None of these calls marked the experiment as changed.
    EXPECT_EQ(level.bChanged, 0u);
}

}  // namespace

}  // namespace level_background_test
