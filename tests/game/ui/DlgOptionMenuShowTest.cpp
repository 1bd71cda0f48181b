// The options dialog shown and its controls: every chooser filled with its items and the
// current setting, the sliders placed within their track; each control's notification
// changing its setting, with or without the sound settings applied; Cancel taking back the
// sound settings and the music, the take-over button making the current ones the new copy.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/graphics/RenderDevice.h"
#include "engine/sound/SoundHandler.h"
#include "game/ui/Captions.h"
#include "tests/game/ui/DlgOptionMenuTestFixture.h"
#include "winapi/d3d9/D3D9.h"

namespace dlg_option_menu_show_test {

namespace {

using Texts = std::vector<std::string>;
using Menu = CDlgOptionMenu;

// Builds the text the display chooser shows for a size, for example 1024 and 768 give "1024 x
// 768".
std::string ModeText(uint32_t width, uint32_t height) {
    return std::to_string(width) + " x " + std::to_string(height);
}

TEST_F(DlgOptionMenuTest, ShowFillsEveryChooserWithItsItemsAndTheCurrentSetting) {
    // Each resolution once, in the adapter's order, whatever its refresh rates.
    winapi::d3d::SetAdapterModes({{640, 480, 60, D3DFMT_X8R8G8B8},
                                  {800, 600, 60, D3DFMT_X8R8G8B8},
                                  {1024, 768, 60, D3DFMT_X8R8G8B8},
                                  {800, 600, 75, D3DFMT_X8R8G8B8}});
    ASSERT_TRUE(StartGame());
    // These settings are written after start and before Show, so Show has to read them into the
    // choosers.
    m_game->m_nTextureQuality = 1;
    m_game->m_nTextureFilter = 2;
    m_game->m_nShadows = 1;
    m_game->m_nSoftwareCursor = 0;
    m_game->m_nSoundFX = 1;
    m_game->m_nSpeech = 0;
    m_game->m_nMusic = 3;
    m_game->m_nToolTips = 1;
    const CRenderDevice& device = *m_game->m_pRenderDevice;
    const Texts onOff = {"off", "on"};
    // The music list is "off" followed by four theme captions, so setting 3 expects music[3], the
    // caption "Game_music_3".
    const Texts music = {"off", CaptionOf(m_game.get(), "Game_music_1"), CaptionOf(m_game.get(), "Game_music_2"),
                         CaptionOf(m_game.get(), "Game_music_3"), CaptionOf(m_game.get(), "Game_music_4")};
    // Indexed by the device's fullscreen and vsync flags, so those flags must be 0 or 1.
    const std::string onOrOff[] = {"off", "on"};
    struct Row {
        int id;
        Texts items;
        std::string current;
    };
    // Anti-aliasing with zero samples expects "off"; otherwise it expects the sample count
    // followed by "x", for example 4 gives "4x".
    const Row rows[] = {
        {Menu::kDisplayMode, {"640 x 480", "800 x 600", "1024 x 768"}, ModeText(device.m_nWidth, device.m_nHeight)},
        {Menu::kColourDepth, {"16 bit", "32 bit"}, std::to_string(device.m_nBitsPerPixel) + " bit"},
        {Menu::kFullscreen, onOff, onOrOff[device.m_bFullscreen]},
        {Menu::kVSync, onOff, onOrOff[device.m_bVSync]},
        {Menu::kAntiAliasing, {"off", "2x", "4x", "6x", "8x", "10x", "12x"},
         device.m_nMultiSample ? std::to_string(device.m_nMultiSample) + "x" : "off"},
        {Menu::kTextureQuality, {"low", "high"}, "high"},
        {Menu::kTextureFilter, {"bilinear", "trilinear", "anisotropic"}, "anisotropic"},
        {Menu::kShadows, onOff, "on"},
        {Menu::kSoftwareCursor, {"hardware", "software"}, "hardware"},
        {Menu::kSoundFX, onOff, "on"},
        {Menu::kSpeech, onOff, "off"},
        {Menu::kMusic, music, music[3]},
        {Menu::kToolTips, onOff, "on"},
    };
    // A second Show fills each chooser anew, not twice.
    for (int shown = 0; shown < 2; ++shown) {
        OptionMenu().Show();
        for (const Row& row : rows) {
            SCOPED_TRACE(row.id);
            EXPECT_EQ(Items(row.id), row.items);
            EXPECT_EQ(Current(row.id), row.current);
        }
        EXPECT_TRUE(Shown());
        // The dialog is hidden between passes so that the second Show starts from a closed dialog.
        OptionMenu().Hide();
    }
}

// Each volume is written to all three volume settings, and Show must place every slider between 0
// and 100. kSilent gives 0, kFull gives 100 and -2500 gives 75. Values beyond either end clamp:
// 500 gives 100 and -20000 gives 0.
TEST_F(DlgOptionMenuTest, ShowPlacesTheVolumeSlidersWithinTheirTrack) {
    ASSERT_TRUE(StartGame());
    struct Row {
        int32_t volume;
        int position;
    };
    // A volume above full, as a hand-edited settings file may hold, stays at the end.
    for (const Row& row : {Row{kSilent, 0}, Row{-2500, 75}, Row{kFull, 100}, Row{500, 100}, Row{-20000, 0}}) {
        SCOPED_TRACE(row.volume);
        m_game->m_nSoundFXVol = row.volume;
        m_game->m_nSpeechVol = row.volume;
        m_game->m_nMusicGameVol = row.volume;
        // Comment frequency is not a volume, so the slider shows 40 exactly as stored.
        m_game->m_nCommentFrequency = 40;
        OptionMenu().Show();
        EXPECT_EQ(Slider(Menu::kSoundFXVol).m_nPos, row.position);
        EXPECT_EQ(Slider(Menu::kSpeechVol).m_nPos, row.position);
        EXPECT_EQ(Slider(Menu::kMusicGameVol).m_nPos, row.position);
        EXPECT_EQ(Slider(Menu::kCommentFrequency).m_nPos, 40);
        // The stored setting changes only when the player moves the slider.
        EXPECT_EQ(m_game->m_nSoundFXVol, row.volume);
        OptionMenu().Hide();
    }
}

// Each row moves a slider or selects a chooser value, then sends that control's notification. It
// checks the stored setting and whether the sound handler's master volume followed: rows marked
// applied must end with the handler holding the effects volume. Sliders map 50 to -5000 and 75 to
// -2500.
TEST_F(DlgOptionMenuTest, EachControlChangesItsSettingAndAppliesTheSoundOnesAtOnce) {
    ASSERT_TRUE(StartGame());
    struct Row {
        int id;
        int change;  // a slider's position, or a chooser's value
        int32_t (*setting)(const CGame&);
        int32_t expected;
        bool applied;
    };
    const auto soundFXVol = [](const CGame& g) { return g.m_nSoundFXVol; };
    const auto speechVol = [](const CGame& g) { return g.m_nSpeechVol; };
    const auto musicVol = [](const CGame& g) { return g.m_nMusicGameVol; };
    const auto soundFX = [](const CGame& g) { return g.m_nSoundFX; };
    const auto speech = [](const CGame& g) { return g.m_nSpeech; };
    const auto comments = [](const CGame& g) { return g.m_nCommentFrequency; };
    const Row rows[] = {
        {Menu::kSoundFXVol, 0, soundFXVol, kSilent, true},  {Menu::kSoundFXVol, 100, soundFXVol, kFull, true},
        {Menu::kSoundFXVol, 75, soundFXVol, -2500, true},   {Menu::kMusicGameVol, 0, musicVol, kSilent, true},
        {Menu::kMusicGameVol, 100, musicVol, kFull, true},  {Menu::kSpeechVol, 50, speechVol, -5000, false},
        {Menu::kSoundFX, 0, soundFX, 0, true},              {Menu::kSoundFX, 1, soundFX, 1, true},
        {Menu::kSpeech, 1, speech, 1, false},               {Menu::kSpeech, 0, speech, 0, false},
        {Menu::kCommentFrequency, 37, comments, 37, false},
    };
    m_game->m_nMusic = 0;
    OptionMenu().Show();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        SCOPED_TRACE(row.change);
        // Apply would hand the effects volume to the handler: the handler holds another first.
        m_game->m_nSoundFXVol = -1234;
        // The handler is given -4321 while the setting holds -1234, so a master volume equal to
        // the setting afterwards proves the sound settings were applied. Rows that do not apply
        // them leave -4321 in place.
        m_game->m_pSoundHandler->SetVolume(-4321);
        // ChildOf yields null when the id is not a slider, and those rows select the chooser's
        // value instead.
        if (CSlider* slider = ChildOf<CSlider>(&OptionMenu(), row.id))
            slider->m_nPos = row.change;
        else
            Chooser(row.id).SelectByValue(row.change);
        OptionMenu().OnNotify(row.id, 0);
        EXPECT_EQ(row.setting(*m_game), row.expected);
        EXPECT_EQ(m_game->m_pSoundHandler->m_nMasterVolume, row.applied ? m_game->m_nSoundFXVol : -4321);
    }
}

// Cancel after changing the music choice, a volume and the effects switch: all seven back,
// and the theme that played plays again.
TEST_F(DlgOptionMenuTest, CancelTakesBackTheSoundSettingsAndTheMusic) {
    ASSERT_TRUE(StartGame());
    m_game->m_nSoundFX = 1;
    m_game->m_nSoundFXVol = -2500;
    m_game->m_nSpeech = 1;
    m_game->m_nSpeechVol = -3000;
    m_game->m_nMusic = 1;
    m_game->m_nMusicGameVol = -1000;
    m_game->m_nMusicCDVol = -4000;
    // Apply opens and plays theme 1 first, so the assertions below check the state that Cancel
    // must bring back.
    OptionMenu().Apply();
    ASSERT_EQ(m_game->m_pController->m_nMusicTheme, 1);
    ASSERT_TRUE(MusicPlays());
    OptionMenu().Show();
    // Choosing theme 2 and notifying switches the theme at once, before Cancel is pressed.
    Chooser(Menu::kMusic).SelectByValue(2);
    OptionMenu().OnNotify(Menu::kMusic, 0);
    EXPECT_EQ(m_game->m_pController->m_nMusicTheme, 2);
    Slider(Menu::kSoundFXVol).m_nPos = 10;
    OptionMenu().OnNotify(Menu::kSoundFXVol, 0);
    Chooser(Menu::kSoundFX).SelectByValue(0);
    OptionMenu().OnNotify(Menu::kSoundFX, 0);
    // The CD volume is changed directly with no notification, and Cancel still restores it to
    // -4000.
    m_game->m_nMusicCDVol = kFull;
    OptionMenu().OnNotify(Menu::kCancel, 0);
    EXPECT_EQ(m_game->m_nSoundFX, 1);
    EXPECT_EQ(m_game->m_nSoundFXVol, -2500);
    EXPECT_EQ(m_game->m_nSpeech, 1);
    EXPECT_EQ(m_game->m_nSpeechVol, -3000);
    EXPECT_EQ(m_game->m_nMusic, 1u);
    EXPECT_EQ(m_game->m_nMusicGameVol, -1000);
    EXPECT_EQ(m_game->m_nMusicCDVol, -4000);
    // The handler's master volume returns to the restored effects volume of -2500.
    EXPECT_EQ(m_game->m_pSoundHandler->m_nMasterVolume, -2500);
    EXPECT_EQ(m_game->m_pController->m_nMusicTheme, 1);
    EXPECT_TRUE(MusicPlays());
    EXPECT_FALSE(Shown());
}

// After the slider moves to 50 (-5000), take-over copies the current settings into m_SavedSound
// and leaves the dialog open. Cancel after a later move to 0 then returns to -5000, not to the
// -2500 set before Show.
TEST_F(DlgOptionMenuTest, TakeOverMakesTheCurrentSoundSettingsTheCopyCancelGoesBackTo) {
    ASSERT_TRUE(StartGame());
    m_game->m_nMusic = 0;
    m_game->m_nSoundFXVol = -2500;
    OptionMenu().Show();
    Slider(Menu::kSoundFXVol).m_nPos = 50;
    OptionMenu().OnNotify(Menu::kSoundFXVol, 0);
    OptionMenu().OnNotify(Menu::kTakeOver, 0);
    EXPECT_EQ(OptionMenu().m_SavedSound.nSoundFXVol, -5000);
    EXPECT_TRUE(Shown());
    Slider(Menu::kSoundFXVol).m_nPos = 0;
    OptionMenu().OnNotify(Menu::kSoundFXVol, 0);
    OptionMenu().OnNotify(Menu::kCancel, 0);
    EXPECT_EQ(m_game->m_nSoundFXVol, -5000);
}

}  // namespace

}  // namespace dlg_option_menu_show_test
