// The controller's set-up on a copy of the default data set, after the steps of the
// application's start-up before it: every scene object in its field and none reported missing,
// the nodes that rest where the script put them, the element symbol left to the drawing, the
// context menu's ring, what is hidden, the element bars lowered, and the loading screen told of
// every entry of the string table, and the hammer's reach.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Matrix.h"
#include "engine/graphics/Model.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DOMWorld.h"
#include "game/scene/3DObject.h"
#include "game/scene/3DObjectList.h"
#include "tests/support/GameFlowFixture.h"
#include "tests/support/TempDir.h"

namespace roda_game_scene_test {

namespace {

// The default data set names its log after the program.
constexpr const char* kDefaultLog = "brenlow.log";

struct NodeField {
    const char* name;
    M3DOMObject* RODAGame::*field;
};

// Every node the set-up keeps, by the name the element script gives it.
const NodeField kNodeFields[] = {
    {"mo_game", &RODAGame::m_pMOGame},
    {"mo_menu", &RODAGame::m_pMOMenu},
    {"element_bars", &RODAGame::m_pMOElementBars},
    {"tmo_pult_buttonboard", &RODAGame::m_pMOButtonBoard},
    {"tmo_element_bars_oscillator", &RODAGame::m_pMOBarsOscillator},
    {"tmo_element_bars_pult", &RODAGame::m_pMOBarsPult},
    {"tmo_element_bars_signal", &RODAGame::m_pMOSignalLamp},
    {"mo_element_bars_plank_bottom", &RODAGame::m_pMOBarsPlankBottom},
    {"mo_level_bar_plank", &RODAGame::m_pMOLevelBarPlank},
    {"element_bars_tabs", &RODAGame::m_pMOElementBarsTabs},
    {"mo_gui_menu_context", &RODAGame::m_pMOContextMenu},
    {"mo_dummy_borders", &RODAGame::m_pMODummyBorders},
    {"tmo_power_plug", &RODAGame::m_pMOPowerPlug},
    {"tmo_bonus_bird", &RODAGame::m_pMOBonusBird},
    {"tmo_belt_flag", &RODAGame::m_pMOBeltFlag},
    {"mo_switch_editor_game", &RODAGame::m_pMOSwitchEditorGame},
    {"mo_button_scroll_up", &RODAGame::m_pMOScrollUp},
    {"mo_button_scroll_down", &RODAGame::m_pMOScrollDown},
    {"mo_highscore", &RODAGame::m_pMOHighScore},
    {"mo_score_level", &RODAGame::m_pMOScoreLevel},
    {"mo_score_level_bonus", &RODAGame::m_pMOScoreLevelBonus},
    {"mo_score", &RODAGame::m_pMOScore},
    {"mo_element_count", &RODAGame::m_pMOElementCount},
    {"mo_prof", &RODAGame::m_pMOProf},
    {"mo_certificate", &RODAGame::m_pMOCertificate},
    {"cursor", &RODAGame::m_pMOCursor},
    {"selection", &RODAGame::m_pMOSelection},
    {"camera_look_at", &RODAGame::m_pMOCameraTarget},
};

// The experiment's nodes, kept by the level.
struct LevelField {
    const char* name;
    M3DOMObject* RODALevel::*field;
};
const LevelField kLevelFields[] = {
    {"level", &RODALevel::m_pLevelMO},
    {"level_elements", &RODALevel::m_pElements},
    {"level_bar", &RODALevel::m_pLevelBar},
};

// The nodes that stay where the script put them until the game sends them elsewhere.
const char* const kResting[] = {"element_bars", "mo_prof", "mo_button_scroll_up", "mo_button_scroll_down"};
// Hidden until the game shows them.
const char* const kHidden[] = {"mo_gui_menu_context", "mo_switch_editor_game", "mo_certificate"};

constexpr float kLoweredBar = -2.0f;
constexpr float kOtherTab = -0.05f;

class RODAGameDefaultSceneTest : public GameFlowTest {
protected:
    RODAGameDefaultSceneTest() : GameFlowTest(ERoot::kPristine) {}

    void SetUpController() {
        ASSERT_TRUE(StartToControllerSetUp());
        Controller().InitGame();
        ASSERT_EQ(g_bStartUpFailed, 0);
    }
};

TEST_F(RODAGameDefaultSceneTest, KeepsEverySceneObjectInItsFieldAndLogsNoneMissing) {
    SetUpController();
    for (const NodeField& expected : kNodeFields) {
        SCOPED_TRACE(expected.name);
        ASSERT_NE(Node(expected.name), nullptr);
        EXPECT_EQ(Controller().*expected.field, Node(expected.name));
    }
    for (const LevelField& expected : kLevelFields) {
        SCOPED_TRACE(expected.name);
        ASSERT_NE(Node(expected.name), nullptr);
        EXPECT_EQ(Controller().m_pLevel->*expected.field, Node(expected.name));
    }
    const C3DObject* board = m_game->m_pWorld->m_pInstanceTree->m_pOList->FindByName("to_level_bar_board");
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(Controller().m_pOLevelBarBoard, board);
    ASSERT_NE(Node("mo_element_symbol")->GetO(0), nullptr);
    EXPECT_EQ(Controller().m_pOElementSymbol, Node("mo_element_symbol")->GetO(0));
    const std::string log = ReadText(m_root.File(kDefaultLog));
    ASSERT_NE(log.find("CBaseGame::Init"), std::string::npos);
    EXPECT_EQ(log.find("RODAGame::"), std::string::npos) << log;
}

TEST_F(RODAGameDefaultSceneTest, LeavesTheSceneAsPlayFindsIt) {
    SetUpController();
    for (const char* name : kResting) {
        SCOPED_TRACE(name);
        const M3DOMObject* mo = Node(name);
        EXPECT_EQ(mo->m_vTargetRel.x, mo->m_vPosRel.x);
        EXPECT_EQ(mo->m_vTargetRel.y, mo->m_vPosRel.y);
        EXPECT_EQ(mo->m_vTargetRel.z, mo->m_vPosRel.z);
    }
    // The drawing places and draws the symbol itself: never drawn or picked by the scene.
    const C3DObject* symbol = Node("mo_element_symbol")->GetO(0);
    EXPECT_EQ(symbol->m_bVisible, 0);
    EXPECT_EQ(symbol->m_bHit, 0);
    for (const char* name : kHidden)
        EXPECT_EQ(Node(name)->m_bVisible, 0) << name;

    // The context buttons on the ring of the menu's VALF, the first straight up, clockwise.
    const std::vector<M3DOMObject*> buttons = ChildrenOf(Node("mo_gui_menu_context"));
    ASSERT_FALSE(buttons.empty());
    const double radius = Node("mo_gui_menu_context")->m_fValF;
    ASSERT_GT(radius, 0.0);
    for (size_t i = 0; i < buttons.size(); ++i) {
        SCOPED_TRACE(buttons[i]->m_szName);
        const double angle = static_cast<double>(i) * 2.0 * M_PI / static_cast<double>(buttons.size());
        EXPECT_NEAR(buttons[i]->m_vPosRel.x, std::sin(angle) * radius, 1e-6);
        EXPECT_NEAR(buttons[i]->m_vPosRel.y, std::cos(angle) * radius, 1e-6);
    }

    // Every element bar on its way down, every tab back.
    const std::vector<M3DOMObject*> bars = ChildrenOf(Node("element_bars"));
    const std::vector<M3DOMObject*> tabs = ChildrenOf(Node("element_bars_tabs"));
    ASSERT_FALSE(bars.empty());
    ASSERT_EQ(tabs.size(), bars.size());
    for (size_t i = 0; i < bars.size(); ++i) {
        EXPECT_EQ(bars[i]->m_vTargetRel.y, kLoweredBar) << bars[i]->m_szName;
        EXPECT_EQ(tabs[i]->m_vTargetRel.y, kOtherTab) << tabs[i]->m_szName;
    }
}

// The glyphs are fetched before the scripts load, each entry followed by a progress report
// to the loading screen, which draws at most sixty frames a second: with the clock standing
// still, the first entry's frame alone. Nothing else the set-up does draws one.
TEST_F(RODAGameDefaultSceneTest, TellsTheLoadingScreenOfEachStringEntry) {
    const int frames = SetUpCountingFrames(1000000000);
    EXPECT_GT(Controller().m_StringTable.GetEntries().m_nCount, 100);
    EXPECT_EQ(frames, 1);
}

// The hammer's reach is measured once at set-up from its template: the distance between the
// head model's bearing and nail tags, as the model places them.
TEST_F(RODAGameDefaultSceneTest, MeasuresTheHammersReachFromItsTemplate) {
    SetUpController();
    M3DOMObject* hammer = m_game->m_pWorld->m_pTemplateTree->FindByName("tmo_hammer");
    ASSERT_NE(hammer, nullptr);
    const M3DOMObject* head = hammer->FindByName("tmo_hammer_hammer", 0);
    ASSERT_NE(head, nullptr);
    const CModel* model = head->GetO(0) ? head->GetO(0)->GetModel() : nullptr;
    ASSERT_NE(model, nullptr);
    CVector3 tags[2] = {};
    int found = 0;
    for (uint32_t i = 0; i < model->GetTagCount(); ++i) {
        const std::string name = model->GetTagName(i);
        const int which = name == "Mechanic02" ? 0 : name == "Nail" ? 1 : -1;
        if (which < 0)
            continue;
        const CMatrix* matrix = model->GetTagMatrix(0, i);
        ASSERT_NE(matrix, nullptr);
        tags[which] = CVector3(matrix->At(3, 0), matrix->At(3, 1), matrix->At(3, 2));
        ++found;
    }
    ASSERT_EQ(found, 2);
    const double dx = tags[0].x - tags[1].x;
    const double dy = tags[0].y - tags[1].y;
    const double dz = tags[0].z - tags[1].z;
    const double reach = std::sqrt(dx * dx + dy * dy + dz * dz);
    EXPECT_GT(reach, 0.5);
    EXPECT_NEAR(Controller().m_fHammerReach, reach, 1e-5);

    // Without the template the reach is 0.
    hammer->SetName("tmo_hammer_elsewhere");
    Controller().InitHammerReach();
    EXPECT_EQ(Controller().m_fHammerReach, 0.0f);
}

}  // namespace

}  // namespace roda_game_scene_test
