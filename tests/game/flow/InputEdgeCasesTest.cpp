// The input update's edge cases on the game driven by injected input in a career: a key held
// for many frames runs its command once and a second key takes the latch; with a dialog open
// no key command, click or context menu runs while picking and the pointer's rest go on; both
// buttons pressed make one press, which letting go of one does not end; the wheel turns the held
// element once per full step of 120; a lab chosen in the lab-choice dialog taken without another
// click; the cheat keys on the start screen; the game's pause key, which the editor entered from
// the start menu ignores.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/InputEvent.h"
#include "engine/gui/Wnd.h"
#include "engine/platform/InputDevice.h"
#include "engine/sound/SoundHandler.h"
#include "game/app/Game.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/flow/elements/ElementAngles.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DOMWorld.h"
#include "game/ui/ChildLookup.h"
#include "game/files/WorldContent.h"
#include "game/files/WorldContentRecord.h"
#include "game/ui/DlgLabChoose.h"
#include "game/ui/DlgMemoBox.h"
#include "game/ui/MessageListView.h"
#include "game/ui/WndDesktop.h"
#include "tests/game/flow/PlayFixture.h"
#include "tests/support/MessageTexts.h"
#include "tests/support/ScanCodes.h"
#include "winapi/window/WindowTestHooks.h"

namespace input_edge_cases_test {

constexpr int kShadows = RODAGame::kShadowsKey;
constexpr int kZoom = RODAGame::kZoomHoldKey;
// The memo box's close button.
constexpr int kMemoCloseID = 1;
// The sound handler's volume while paused, and one that no rule of the game sets.
constexpr int kSilent = -10000;
constexpr int kUntouched = -1234;
// What the window layer's wheel reports for one notch.
constexpr int kNotch = RODAGame::kWheelStep;

class InputEdgeCasesTest : public PlayTest {
protected:
    void TearDown() override {
        HoldKeys({});
        PlayTest::TearDown();
    }
    // Exactly these keys down through one frame: the others let go of first.
    void HoldKeys(const std::vector<int>& keys) {
        if (!m_driver.Game())
            return;
        for (const int key : m_down) {
            if (std::find(keys.begin(), keys.end(), key) == keys.end())
                winapi::InjectKey(SdlScancodeOf(key), false);
        }
        for (const int key : keys) {
            if (std::find(m_down.begin(), m_down.end(), key) == m_down.end())
                winapi::InjectKey(SdlScancodeOf(key), true);
        }
        m_down = keys;
        m_driver.RunFrame();
    }
    // The held element's turn about z.
    static float Angle(M3DOMObject* element) { return element_angles::TurnAboutZ(element); }

    std::vector<int> m_down;
};

struct LatchCase {
    const char* name;
    std::vector<std::vector<int>> frames;  // the keys down in each frame
    int shadowToggles;
    int zoomToggles;
};

const LatchCase kLatchCases[] = {
    {"held for many frames", {{kShadows}, {kShadows}, {kShadows}, {kShadows}, {}}, 1, 0},
    {"pressed twice", {{kShadows}, {}, {kShadows}, {}}, 2, 0},
    {"a second key while the first is held", {{kShadows}, {kShadows, kZoom}, {kShadows, kZoom}, {kShadows}, {}}, 1, 1},
    {"the first key again while the second is held", {{kShadows}, {kShadows, kZoom}, {kZoom}, {kZoom, kShadows}, {}},
     2, 1},
};

TEST_F(InputEdgeCasesTest, AKeyCommandRunsOncePerPressAndASecondKeyTakesTheLatch) {
    ASSERT_NO_FATAL_FAILURE(StartCareer());
    for (const LatchCase& c : kLatchCases) {
        SCOPED_TRACE(c.name);
        int shadowToggles = 0;
        int zoomToggles = 0;
        for (const std::vector<int>& keys : c.frames) {
            const int32_t shadows = Game().m_nShadows;
            const int32_t zoom = Controller().m_bZoomHold;
            HoldKeys(keys);
            shadowToggles += Game().m_nShadows != shadows ? 1 : 0;
            zoomToggles += Controller().m_bZoomHold != zoom ? 1 : 0;
        }
        EXPECT_EQ(shadowToggles, c.shadowToggles);
        EXPECT_EQ(zoomToggles, c.zoomToggles);
        EXPECT_EQ(Controller().m_nKeyLatch, 0) << "cleared once its key is up";
    }
}

TEST_F(InputEdgeCasesTest, WithADialogOpenNoCommandClickOrMenuRunsWhilePickingGoesOn) {
    ASSERT_NO_FATAL_FAILURE(StartCareer());
    ASSERT_NO_FATAL_FAILURE(PlaceFromBar(kBallItem, kFirstPlace));
    M3DOMObject* ball = LastPlaced();
    const M3DOMObject* menu = Controller().m_pMOContextMenu;
    ASSERT_NE(menu, nullptr);
    RestAt(kSecondPlace);
    // The instructions open in the memo box, which takes the keyboard.
    const M3DOMObject* instructions = Game().m_pWorld->m_pInstanceTree->FindByName("mo_button_instructions");
    ASSERT_NE(instructions, nullptr);
    ClickAt(PixelOn(instructions));
    CDlgMemoBox* memo = Game().m_pMemoBox;
    ASSERT_TRUE(Shown(memo));
    ASSERT_NE(g_pFocusWindow, Game().m_pDesktop);

    const int32_t shadows = Game().m_nShadows;
    HoldKeys({kShadows});
    HoldKeys({});
    EXPECT_EQ(Game().m_nShadows, shadows) << "no key command";

    MoveTo(PixelOn(ball));
    const double moved = Controller().m_dLastMouseMove;
    m_driver.RunFrames(kRestFrames);
    EXPECT_EQ(Controller().HitMO, ball) << "picking goes on";
    EXPECT_GT(moved, 0.0) << "the pointer's rest is followed";
    EXPECT_FALSE(menu->m_bVisible) << "no context menu";
    m_driver.Press();
    EXPECT_EQ(Held(), 0) << "no click";
    m_driver.Release();

    m_driver.ClickWindow(ChildOf<CWnd>(memo, kMemoCloseID));
    ASSERT_EQ(g_pFocusWindow, Game().m_pDesktop);
    MoveTo(PixelOn(ball));
    m_driver.RunFrames(kRestFrames);
    EXPECT_TRUE(menu->m_bVisible) << "the menu once the dialog is gone";
}

TEST_F(InputEdgeCasesTest, BothButtonsMakeOnePressThatLettingGoOfOneDoesNotEnd) {
    ASSERT_NO_FATAL_FAILURE(StartCareer());
    // A new ball held: a press of the right button alone cancels it.
    ClickAt(PixelOn(BarItem(kBallItem)));
    DragTo(kFirstPlace);
    m_driver.RunFrames(kRestFrames * 2);
    const int placed = Placed();
    m_driver.Press(GameDriver::kLeftButton);
    EXPECT_EQ(Placed(), placed + 1) << "the left press puts one down";
    m_driver.Press(GameDriver::kRightButton);
    EXPECT_EQ(Held(), 1) << "the second press is no cancel";
    m_driver.Release(GameDriver::kRightButton);
    m_driver.Release(GameDriver::kLeftButton);
    m_driver.Press(GameDriver::kRightButton);
    EXPECT_EQ(Held(), 0) << "alone, the right press cancels";
    m_driver.Release(GameDriver::kRightButton);

    // A placed ball grabbed: it stays grabbed until both buttons are up.
    M3DOMObject* ball = LastPlaced();
    MoveTo(PixelOn(ball));
    m_driver.Press(GameDriver::kLeftButton);
    ASSERT_EQ(Controller().m_pMOGrabbed, ball);
    m_driver.Press(GameDriver::kRightButton);
    m_driver.Release(GameDriver::kRightButton);
    EXPECT_EQ(Controller().m_pMOGrabbed, ball) << "the press goes on";
    m_driver.Release(GameDriver::kLeftButton);
    EXPECT_EQ(Controller().m_pMOGrabbed, nullptr) << "the press ended";
}

// Esc cancels what is held or dragged; with nothing, it picks nothing up either.
TEST_F(InputEdgeCasesTest, EscWithNothingHeldLeavesTheElementUnderThePointer) {
    ASSERT_NO_FATAL_FAILURE(StartCareer());
    ASSERT_NO_FATAL_FAILURE(PlaceFromBar(kBallItem, kFirstPlace));
    MoveTo(PixelOn(LastPlaced()));
    for (int frame = 0; frame < kRestFrames; ++frame)
        HoldKeys({RODAGame::kEscapeKey});
    HoldKeys({});
    EXPECT_EQ(Held(), 0);
}

struct WheelCase {
    const char* name;
    int delta;  // what the input device reports
    int turns;  // counter-clockwise steps, negative clockwise
};

const WheelCase kWheelCases[] = {
    {"two notches up", 2 * kNotch, 2},
    {"one notch down", -kNotch, -1},
    {"less than a notch", kNotch / 2, 0},
    {"a notch and a half down", -(kNotch * 3) / 2, -1},
};

TEST_F(InputEdgeCasesTest, TheWheelTurnsTheHeldElementOncePerFullStep) {
    ASSERT_NO_FATAL_FAILURE(StartCareer());
    ASSERT_NO_FATAL_FAILURE(PlaceFromBar(kPlankItem, kFirstPlace));
    M3DOMObject* plank = LastPlaced();
    ClickAt(PixelOn(plank));
    ASSERT_EQ(plank->GetParent(), Controller().m_pMOSelection) << "held";
    // One turn by its key is the step.
    const float start = Angle(plank);
    m_driver.TypeKey(RODAGame::kTurnLeftKey);
    const float step = Angle(plank) - start;
    ASSERT_NE(step, 0.0f);

    CInputDevice* input = Game().m_pInputDevice;
    for (const WheelCase& c : kWheelCases) {
        SCOPED_TRACE(c.name);
        const float before = Angle(plank);
        // The device's own wheel event, as a finer wheel than the window layer's reports it.
        input->m_Events.Empty();
        CInputEvent wheel{};
        wheel.m_nType = CInputDevice::kWheel;
        wheel.m_nParam = c.delta;
        input->m_Events.Append(wheel);
        Controller().Update(GameDriver::kFrameStep);
        EXPECT_NEAR(Angle(plank) - before, static_cast<float>(c.turns) * step, 1e-4f);
    }
    // Two notches through the window layer.
    const float before = Angle(plank);
    winapi::InjectWheel(2);
    m_driver.RunFrame();
    EXPECT_NEAR(Angle(plank) - before, 2.0f * step, 1e-4f);
}

// Frames of 0.02 s in which the clipboard's sheets slide in.
constexpr int kSheetFrames = 60;

TEST_F(InputEdgeCasesTest, ALabChosenInTheDialogTakesEffectWithoutAnotherClick) {
    m_driver.RunFrames(kSheetFrames);
    const M3DOMObject* select = Game().m_pWorld->m_pInstanceTree->FindByName("clipboard_paper_select");
    ASSERT_NE(select, nullptr);
    ClickAt(PixelOn(select));
    CWnd* labs = Game().m_pLabChoose;
    ASSERT_TRUE(Shown(labs));
    ASSERT_EQ(Controller().nMode, CDlgLabChoose::kCareerLabMode);
    m_driver.ClickWindow(ChildOf<CWnd>(labs, CDlgLabChoose::kChooseID));
    EXPECT_FALSE(Shown(labs));
    EXPECT_EQ(Controller().nMode, 0) << "the choice ends with the click that made it";

    // The next click on a sheet is the sheet's, not the end of the choice.
    const M3DOMObject* newGame = Game().m_pWorld->m_pInstanceTree->FindByName("clipboard_paper_new_game");
    ASSERT_NE(newGame, nullptr);
    ClickAt(PixelOn(newGame));
    EXPECT_EQ(Controller().m_bStartScreen, 0);
}

TEST_F(InputEdgeCasesTest, TheCheatOnTheStartScreenPassesEveryExperimentOnce) {
    m_driver.RunFrames(kSheetFrames);
    CWorldContent* lab = Controller().m_pLab;
    ASSERT_NE(lab, nullptr);
    ASSERT_GT(lab->GetCount(), 0);
    for (const CWorldContentRecord* record : lab->GetRecords())
        ASSERT_EQ(record->m_nType, 0u) << "open before";
    const std::string cheat = "Cheat: All experiments set to 'already passed'.";

    HoldKeys({RODAGame::kCheatKeyZ, RODAGame::kCheatKeyI});
    EXPECT_EQ(lab->GetRecords().front()->m_nType, 0u) << "not without the third key";
    for (int frame = 0; frame < 3; ++frame)
        HoldKeys({RODAGame::kCheatKeyZ, RODAGame::kCheatKeyI, RODAGame::kCheatKeyM});
    HoldKeys({});
    for (const CWorldContentRecord* record : lab->GetRecords())
        EXPECT_EQ(record->m_nType, 1u);
    const std::vector<std::string> messages = MessageTexts(Controller().m_pMessageList);
    EXPECT_EQ(std::count(messages.begin(), messages.end(), cheat), 1) << "once while the keys are held";
}

// The physics reports its touches to the game through the global, as the program's entry sets it:
// a driven game must be that one, or no target, button or candle would react to a touch.
TEST_F(InputEdgeCasesTest, TheDrivenGameIsTheOneTouchesAreReportedTo) {
    ASSERT_NE(m_driver.Game(), nullptr);
    EXPECT_EQ(g_pGame, m_driver.Game());
}

// The game's own pause key pauses and silences the game, and then the input update does nothing
// else; not in the editor entered from the start menu.
class PauseKeyTest : public PlayTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PauseKeyTest, TogglesThePauseAndTheVolumeButNotInTheEditorEnteredFromTheMenu) {
    const bool editor = GetParam();
    if (editor)
        ASSERT_NO_FATAL_FAILURE(EnterEditor());
    else
        ASSERT_NO_FATAL_FAILURE(StartCareer());
    CGame& game = Game();
    ASSERT_NE(game.m_pSoundHandler, nullptr);
    game.m_pSoundHandler->m_nMasterVolume = kUntouched;

    m_driver.TypeKey(RODAGame::kGamePauseKey);
    EXPECT_EQ(game.m_bPaused, editor ? 0 : 1);
    EXPECT_EQ(game.m_pSoundHandler->m_nMasterVolume, editor ? kUntouched : kSilent);
    const int32_t shadows = game.m_nShadows;
    m_driver.TypeKey(kShadows);
    EXPECT_EQ(game.m_nShadows != shadows, editor) << "no key command while paused";

    m_driver.TypeKey(RODAGame::kGamePauseKey);
    EXPECT_EQ(game.m_bPaused, 0);
    EXPECT_EQ(game.m_pSoundHandler->m_nMasterVolume, editor ? kUntouched : game.m_nSoundFXVol);
}

INSTANTIATE_TEST_SUITE_P(Where, PauseKeyTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "EditorFromTheStartMenu" : "Career";
                         });

}  // namespace input_edge_cases_test
