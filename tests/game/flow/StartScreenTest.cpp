// The start screen on a copy of the default data set: entered from the game's board, once and
// twice, with what it sets; the desk's props and the clipboard turned within their ranges and
// the half turn on the second draw's rule; the clipboard sliding up with the sheets on it; the
// hovered sheet lit while the game has the focus; the best score rolled in.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

#include "engine/core/Random.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/ShaderHandler.h"
#include "engine/gui/Wnd.h"
#include "game/app/Game.h"
#include "game/files/WorldContent.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/flow/SceneNames.h"
#include "game/machines/PhysicsWorld.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DObject.h"
#include "game/scene/FlipCounter.h"
#include "game/ui/DlgOptionMenu.h"
#include "game/ui/WndDesktop.h"
#include "tests/game/flow/FixedSteps.h"
#include "tests/support/GameFlowFixture.h"

namespace start_screen_test {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

class StartScreenTest : public GameFlowTest {
protected:
    StartScreenTest() : GameFlowTest(ERoot::kPristine) {}
    void SetUp() override {
        GameFlowTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(StartToControllerSetUp());
        Controller().InitGame();
        ASSERT_EQ(g_bStartUpFailed, 0);
    }
    void TearDown() override {
        g_pFocusWindow = nullptr;
        GameFlowTest::TearDown();
    }

    M3DOMObject* Clipboard() const { return Node(kClipboardNode); }
    std::vector<M3DOMObject*> Sheets() const { return ChildrenOf(Node(kStartMenuNode)); }
    void SubSteps(int count) { RunSubSteps(m_game.get(), count); }
    // The board of a game under way, with everything the start screen resets set otherwise.
    void PlayOnTheBoard() {
        RODAGame& c = Controller();
        c.m_bStartScreen = 0;
        c.m_pMOMenu->SetVisible(0);
        c.m_pMOMenu->m_bHold = 1;
        c.m_pMOGame->SetVisible(1);
        c.m_pMOGame->m_bHold = 0;
        c.GameMode = 1;
        c.m_bEditorFromMenu = 1;
        c.m_pLevel->m_bRunning = 1;
        c.m_pMOCertificate->SetVisible(1);
        c.m_nQuestionCode = 9;
        c.m_nQuestionMode = 2;
        for (int32_t& down : c.m_bButtonDown)
            down = 1;
        c.m_pPhysicsWorld->SetGravity(-1.7f);
        c.m_pCounters[RODAGame::kHighScore]->SetVisible(0);
        m_game->m_pCamera->SetEye(CVector3(1.0f, 2.0f, -12.8f));
        m_game->m_bUseElapsedTime = 1;
        m_game->m_fTotalStepTime = 77.0;
        c.m_pLab->m_nBestScore = 654321;
    }
};

TEST_F(StartScreenTest, EnteredFromTheBoardShowsTheDeskAndResetsThePlay) {
    for (int entry = 1; entry <= 2; ++entry) {
        SCOPED_TRACE("entry " + std::to_string(entry));
        PlayOnTheBoard();
        Controller().StartScreen();
        const RODAGame& c = Controller();
        EXPECT_EQ(c.m_bStartScreen, 1);
        EXPECT_EQ(c.GameMode, 0);
        EXPECT_EQ(c.m_bEditorFromMenu, 0);
        EXPECT_EQ(c.m_pLevel->m_bRunning, 0u);
        EXPECT_EQ(c.m_pMOMenu->m_bVisible, 1);
        EXPECT_EQ(c.m_pMOMenu->m_bHold, 0);
        EXPECT_EQ(c.m_pMOGame->m_bVisible, 0);
        EXPECT_EQ(c.m_pMOGame->m_bHold, 1);
        EXPECT_EQ(c.m_pMOCertificate->m_bVisible, 0);
        EXPECT_EQ(c.m_pMOHighScore->m_bVisible, 1);
        EXPECT_EQ(c.m_nQuestionCode, 0);
        EXPECT_EQ(c.m_nQuestionMode, 0);
        EXPECT_EQ(c.m_bButtonDown[0], 0);
        EXPECT_EQ(c.m_bButtonDown[1], 0);
        EXPECT_EQ(c.m_bButtonDown[2], 1) << "only the left and right buttons are forgotten";
        EXPECT_EQ(c.m_pPhysicsWorld->m_fGravityY, -9.81f);
        EXPECT_EQ(c.m_dLastMenuClip, 77.0);
        EXPECT_EQ(m_game->m_bUseElapsedTime, 0);
        const CCamera* camera = m_game->m_pCamera;
        EXPECT_EQ(camera->m_vPosition.x, 0.0f);
        EXPECT_EQ(camera->m_vPosition.y, 0.0f);
        EXPECT_EQ(camera->m_vPosition.z, -6.8f);
        EXPECT_EQ(camera->m_vTarget.z, 0.0f);
        EXPECT_EQ(ShownOn(c.m_pCounters[RODAGame::kHighScore]), 0u) << "the best score rolls in from 0";
        EXPECT_NE(c.m_pLab->GetCount(), 0) << "the game's lab read again";
        EXPECT_NE(c.m_pLab->m_nBestScore, 654321u) << "the best score as the lab file holds it";
    }
}

struct PropRange {
    const char* name;
    float from;
    float range;
    bool mayTurnOver;
};

// Each prop's turn lies in its range, or half a turn on; the clipboard leans at most 0.1 either
// way, and every sheet's face with it.
TEST_F(StartScreenTest, ThePropsAndTheClipboardTurnWithinTheirRanges) {
    const PropRange props[] = {
        {"tmo_screwdriver", 0.0f, 0.16f, true},       {"tmo_screwdriver_2", 2.13f, 1.0f, false},
        {"tmo_startscreen_lineal", 0.07f, 0.13f, true}, {"tmo_startscreen_pen", 0.0f, 0.5f, true},
        {"tmo_startscreen_eraser", 0.0f, 2.0f * kPi, false},
    };
    int turnedOver = 0;
    for (unsigned seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        SeedRandomNumbers(seed);
        Controller().StartScreen();
        for (const PropRange& prop : props) {
            float turn = Node(prop.name)->m_vRot.z;
            if (prop.mayTurnOver && turn > prop.from + prop.range + 0.001f) {
                turn -= kPi;
                ++turnedOver;
            }
            EXPECT_GE(turn, prop.from - 0.001f) << prop.name;
            EXPECT_LE(turn, prop.from + prop.range + 0.001f) << prop.name;
        }
        const float lean = Clipboard()->m_vRotRel.z;
        EXPECT_GE(lean, -0.1f);
        EXPECT_LE(lean, 0.1f);
        for (const M3DOMObject* sheet : Sheets())
            EXPECT_EQ(sheet->GetO(0)->m_vOwnRot.z, lean) << sheet->m_szName;
    }
    EXPECT_GT(turnedOver, 0);
}

// The second draw turns a prop over when twice it, divided by the largest draw in whole
// numbers, is 1: from the middle up to one below the largest.
TEST_F(StartScreenTest, APropTurnsOverOnTheSecondDrawsRule) {
    const struct {
        int draw;
        bool over;
    } cases[] = {{16383, false}, {16384, true}, {32766, true}, {32767, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE("second draw " + std::to_string(c.draw));
        // A seed whose second number is the draw.
        unsigned seed = 0;
        int first = 0;
        for (;; ++seed) {
            SeedRandomNumbers(seed);
            first = NextRandomNumber();
            if (NextRandomNumber() == c.draw)
                break;
            ASSERT_LT(seed, 10000000u);
        }
        SeedRandomNumbers(seed);
        Controller().StartScreen();
        const float expected =
            static_cast<float>(first) / static_cast<float>(kRandomMax) * 0.16f + (c.over ? kPi : 0.0f);
        EXPECT_FLOAT_EQ(Node("tmo_screwdriver")->m_vRot.z, expected);
    }
}

// The clipboard comes up from below the desk to where the script put it, at its speed; the
// sheets lie on it all the way.
TEST_F(StartScreenTest, TheClipboardSlidesUpWithTheSheetsOnIt) {
    M3DOMObject* clipboard = Clipboard();
    const float rest = clipboard->m_vTarget.y;
    EXPECT_LT(clipboard->m_vPos.y, -3.0f);
    float last = clipboard->m_vPos.y;
    for (int i = 0; i < 100 && !clipboard->m_bArrived; ++i) {
        SubSteps(1);
        EXPECT_GT(clipboard->m_vPos.y, last);
        last = clipboard->m_vPos.y;
        for (const M3DOMObject* sheet : Sheets()) {
            EXPECT_EQ(sheet->m_vPos.y, clipboard->m_vPos.y) << sheet->m_szName;
            EXPECT_EQ(sheet->m_bRelative, 0);
        }
    }
    EXPECT_EQ(clipboard->m_bArrived, 1);
    EXPECT_EQ(clipboard->m_vPos.y, rest);
    for (const M3DOMObject* sheet : Sheets()) {
        EXPECT_EQ(sheet->m_vPos.x, clipboard->m_vPos.x) << "on the clipboard: " << sheet->m_szName;
        EXPECT_EQ(sheet->GetO(0)->m_vOwnRot.z, clipboard->m_vRotRel.z);
    }
}

// Each sheet shows its own look; the one under the pointer its "_over" look, but only while
// the game, not a dialog, has the focus.
TEST_F(StartScreenTest, TheHoveredSheetLightsUpWhileTheGameHasTheFocus) {
    const std::vector<M3DOMObject*> sheets = Sheets();
    ASSERT_EQ(sheets.size(), std::size(kMenuSheets));
    const CShaderHandler* shaders = m_game->m_pShaderHandler;
    const struct {
        CWnd* focus;
        bool lit;
    } cases[] = {{m_game->m_pDesktop, true}, {nullptr, false}, {m_game->m_pOptionMenu, false}};
    for (const auto& c : cases) {
        Controller().HitSubMO = sheets[2];
        g_pFocusWindow = c.focus;
        SubSteps(1);
        for (const M3DOMObject* sheet : sheets) {
            SCOPED_TRACE(sheet->m_szName);
            const bool over = c.lit && sheet == sheets[2];
            const std::string look = std::string(sheet->m_szName) + (over ? "_over" : "");
            ASSERT_NE(shaders->GetShader(look.c_str()), nullptr);
            EXPECT_EQ(sheet->GetO(0)->m_pShader, shaders->GetShader(look.c_str()));
        }
    }
}

TEST_F(StartScreenTest, TheBestScoreRollsIn) {
    Controller().m_pLab->m_nBestScore = 21;
    SubSteps(300);
    EXPECT_EQ(ShownOn(Controller().m_pCounters[RODAGame::kHighScore]), 21u);
}

// Paused, the step does nothing: the clipboard stays where the transform pass put it and the
// sheets where they were.
TEST_F(StartScreenTest, PausedNothingMoves) {
    SubSteps(3);
    const float sheetY = Sheets()[0]->m_vPos.y;
    m_game->m_bPaused = 1;
    Controller().m_pLab->m_nBestScore = 21;
    SubSteps(50);
    EXPECT_EQ(Sheets()[0]->m_vPos.y, sheetY);
    EXPECT_EQ(ShownOn(Controller().m_pCounters[RODAGame::kHighScore]), 0u);
    m_game->m_bPaused = 0;
}

}  // namespace

}  // namespace start_screen_test
