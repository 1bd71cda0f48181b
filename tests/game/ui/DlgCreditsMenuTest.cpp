// The credits page: on the recording device with the default data set's menu font and string
// table it draws every heading's and every line's text of the table, in order, centred inside
// its frame above its buttons, and the same in two frames at different times; in the game
// started on a copy of the set, Show focuses the script's first button (close), close hides
// the page and the game runs on, and the confirm button hides it and ends the main loop of
// the game's Run after that frame.
#include "game/ui/DlgCreditsMenu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Timer.h"
#include "engine/gui/NotifyCodes.h"
#include "game/app/Game.h"
#include "game/app/GameClasses.h"
#include "game/app/WinMain.h"
#include "game/flow/RODAGame.h"
#include "game/flow/StringKeys.h"
#include "game/ui/Captions.h"
#include "game/ui/WidgetResources.h"
#include "tests/support/DrivenGameTest.h"
#include "tests/support/FrameReset.h"
#include "tests/support/GameRoot.h"
#include "tests/support/WidgetDrawing.h"
#include "winapi/base/TimerTestHooks.h"
#include "winapi/window/WinWindow.h"
#include "winapi/window/WindowTestHooks.h"

namespace dlg_credits_menu_test {

namespace {

// The page's texts top to bottom, by their keys.
const std::vector<std::string> kShownKeys = {
    "participants",       "credits_participants",
    "idea",               "credits_idea",
    "concept_and_game_design", "credits_concept_and_game_design",
    "producer",           "credits_producer",
    "programming",        "credits_programming",
    "credits_programming_libraries",
    "graphics",           "credits_graphics",
    "Music",              "credits_music",
    "sound",              "credits_sound",
    "speech_samples",     "credits_speech_samples",
    "level_design",       "credits_level_design",
    "quality_assurance",  "credits_quality_assurance",
    "product_uses_ogg_vorbis_technology",
    "credits_font",       "credits_thanks",
    "forum",              "credits_forum",
};
// The default script's page and the top of its buttons, in reference pixels.
constexpr RECT kPage = {192, 24, 832, 744};
constexpr float kButtonsTop = 24 + 640;

class DlgCreditsMenuDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(m_drawing.Start(BRENLOW_DATA_DIR, &error)) << error;
        const std::string table = std::string(BRENLOW_DATA_DIR) + "/scripts/strings/main.txt";
        ASSERT_TRUE(Game()->m_pController->m_StringTable.Load(table.c_str())) << table;
        m_page.m_rcBase = {static_cast<float>(kPage.left), static_cast<float>(kPage.top),
                           static_cast<float>(kPage.right), static_cast<float>(kPage.bottom)};
        m_page.m_nFlags |= CWnd::kVisible;
    }
    void TearDown() override {
        winapi::UseRealClock();
        ForgetWidgetResources();
    }

    CDrawingGame* Game() const { return m_drawing.game.get(); }
    bool HasEntry(const std::string& key) const {
        for (auto* node = Game()->m_pController->m_StringTable.GetEntries().m_pHead; node; node = node->m_pNext) {
            if (key == static_cast<const CStringEntry*>(node->m_data)->m_szKey)
                return true;
        }
        return false;
    }

    CRecordedDrawing m_drawing;
    CDlgCreditsMenu m_page;
};

TEST_F(DlgCreditsMenuDrawTest, DrawsEveryHeadingAndLineOfTheTableInOrderInsideItsFrame) {
    for (const auto& [width, height] : {std::pair{1024, 768}, std::pair{800, 600}}) {
        SCOPED_TRACE(width);
        Game()->SetScreenSize(width, height);
        m_drawing.device.m_Texts.clear();
        m_page.Draw(Game());
        std::vector<std::string> expected = {""};  // the caption plate's, of a page without a name
        for (const std::string& key : kShownKeys) {
            const char* text = CaptionOf(Game(), key.c_str());
            EXPECT_TRUE(HasEntry(key)) << key;
            expected.emplace_back(text);
        }
        std::vector<std::string> drawn;
        for (const CDrawnText& text : m_drawing.device.m_Texts)
            drawn.push_back(text.text);
        ASSERT_EQ(drawn, expected);

        const float sx = Game()->m_fGuiScaleX;
        const float sy = Game()->m_fGuiScaleY;
        for (size_t i = 1; i < m_drawing.device.m_Texts.size(); ++i) {
            const CDrawnText& text = m_drawing.device.m_Texts[i];
            SCOPED_TRACE(text.text);
            // Centred on the page: a line that starts inside its left edge ends inside its right.
            EXPECT_GE(text.position.x, kPage.left * sx + 16 * sx);
            EXPECT_GT(text.position.y, kPage.top * sy);
            EXPECT_LT(text.position.y, (kButtonsTop - 16) * sy);
            EXPECT_GE(text.scaleX, 0.4f * sx - 1e-6f);
            EXPECT_LE(text.scaleX, 0.8f * sx + 1e-6f);
        }
    }
}

TEST(DlgCreditsMenuKeysTest, TheDataCheckAsksEveryKeyThePageShows) {
    const std::vector<std::string> asked(std::begin(kAskedStringKeys), std::end(kAskedStringKeys));
    for (const std::string& key : kShownKeys)
        EXPECT_NE(std::find(asked.begin(), asked.end(), key), asked.end()) << key;
}

TEST_F(DlgCreditsMenuDrawTest, NothingMovesWithTime) {
    Game()->m_pTimer = new CTimer;  // the game deletes it
    winapi::SetTestClockNanoseconds(0);
    Game()->m_pTimer->Reset();
    m_drawing.device.m_Calls.clear();
    m_page.Draw(Game());
    const std::vector<std::string> first = m_drawing.Calls();
    winapi::SetTestClockNanoseconds(5'300'000'000);
    Game()->m_pTimer->Update();
    m_drawing.device.m_Calls.clear();
    m_page.Draw(Game());
    EXPECT_EQ(m_drawing.Calls(), first);
    EXPECT_GT(first.size(), kShownKeys.size());
}

class DlgCreditsMenuTest : public DrivenGameTest {};

TEST_F(DlgCreditsMenuTest, ShowFocusesCloseAndCloseHidesThePageWhileTheGameRunsOn) {
    CDlgCreditsMenu* page = Game().m_pCreditsMenu;
    page->Show();
    m_driver.RunFrame();
    EXPECT_TRUE(page->m_nFlags & CWnd::kVisible);
    EXPECT_EQ(g_pFocusWindow, page->GetChildByID(CDlgCreditsMenu::kCloseID));

    // Answers of message boxes are not for it.
    page->OnNotify(CDlgCreditsMenu::kQuitID, -1);
    EXPECT_TRUE(page->m_nFlags & CWnd::kVisible);

    m_driver.ClickWindow(page->GetChildByID(CDlgCreditsMenu::kCloseID));
    EXPECT_FALSE(page->m_nFlags & CWnd::kVisible);
    EXPECT_EQ(m_driver.RunFrame(), 1);
    EXPECT_EQ(m_driver.RunFrame(), 1) << "the game runs on";
}

// Shows the credits in its first frame and presses their confirm button; closes its window
// itself in a later frame should the page not end the loop.
class ConfirmingGame : public CGame {
public:
    static constexpr int kCloseAt = 30;

    int Update(double dt) override {
        ++frames;
        if (frames == 1 && m_pCreditsMenu) {
            m_pCreditsMenu->Show();
            shown = (m_pCreditsMenu->m_nFlags & CWnd::kVisible) != 0;
            m_pCreditsMenu->OnNotify(CDlgCreditsMenu::kQuitID, kNotifyClick);
            hiddenAfter = (m_pCreditsMenu->m_nFlags & CWnd::kVisible) == 0;
        }
        if (frames == kCloseAt)
            winapi::InjectClose();
        return CGame::Update(dt);
    }

    int frames = 0;
    bool shown = false;
    bool hiddenAfter = false;
};

TEST(DlgCreditsMenuRunTest, ConfirmHidesThePageAndEndsTheGamesRunAfterThatFrame) {
    GameRoot root;
    ASSERT_TRUE(root.CopyFrom(BRENLOW_DATA_DIR));
    ResetFrameState();
    RegisterGameClasses();
    g_bStartUpFailed = 0;
    ConfirmingGame game;
    EXPECT_EQ(game.Run(nullptr, kValueScriptKey, ""), 1);
    EXPECT_EQ(g_bStartUpFailed, 0);
    EXPECT_TRUE(game.shown);
    EXPECT_TRUE(game.hiddenAfter);
    EXPECT_EQ(game.frames, 1) << "no frame after the one that confirmed";
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
}

}  // namespace

}  // namespace dlg_credits_menu_test
