// The options dialog shown: the sound settings saved for Cancel, every chooser filled with its
// items and the current setting, the sliders placed.
#include <algorithm>
#include <cstdio>
#include <span>

#include "engine/graphics/RenderDevice.h"
#include "game/app/Game.h"
#include "game/ui/BtnChoose.h"
#include "game/ui/Captions.h"
#include "game/ui/ChildLookup.h"
#include "game/ui/DlgOptionMenu.h"
#include "game/ui/DlgOptionMenu_local.h"
#include "game/ui/Slider.h"

namespace {

// The text shown for an item and the value stored with it; SelectByValue matches on the value.
struct CChoice {
    const char* text;
    int value;
};

constexpr CChoice kOffOn[] = {{"off", 0}, {"on", 1}};
constexpr CChoice kColourDepths[] = {{"16 bit", 16}, {"32 bit", 32}};
constexpr CChoice kSampleCounts[] = {{"off", 0}, {"2x", 2}, {"4x", 4}, {"6x", 6}, {"8x", 8}, {"10x", 10}, {"12x", 12}};
constexpr CChoice kTextureQualities[] = {{"low", 0}, {"high", 1}};
constexpr CChoice kTextureFilterNames[] = {{"bilinear", 0}, {"trilinear", 1}, {"anisotropic", 2}};
constexpr CChoice kCursors[] = {{"hardware", 0}, {"software", 1}};
// The themes' texts come from the string table.
constexpr const char* kMusicThemeKeys[] = {"Game_music_1", "Game_music_2", "Game_music_3", "Game_music_4"};

constexpr int kSliderLow = 0;
constexpr int kSliderHigh = 100;
// The volume that VolumePosition maps to slider position 0.
constexpr double kSilentVolume = -10000.0;

// A volume read from the settings file may lie anywhere: the slider stays on its track.
int SliderPositionOf(double value) {
    // Clamps to 0..100 and then truncates: 150 gives 100, -5 gives 0, 42.7 gives 42.
    return static_cast<int>(std::clamp(value, static_cast<double>(kSliderLow), static_cast<double>(kSliderHigh)));
}

// The volume's distance above kSilentVolume in steps of kVolumePerPosition, kept on the track.
int VolumePosition(int32_t volume) {
    return SliderPositionOf((static_cast<double>(volume) - kSilentVolume) / kVolumePerPosition);
}

// The items are cleared first, so showing the dialog again does not duplicate them; a missing
// chooser gives nullptr.
CBtnChoose* Refilled(const CWnd* dialog, int id, std::span<const CChoice> choices) {
    CBtnChoose* chooser = ChildOf<CBtnChoose>(dialog, id);
    if (!chooser)
        return nullptr;
    chooser->ClearItems();
    for (const CChoice& choice : choices)
        chooser->AddItem(choice.text, 0, choice.value);
    return chooser;
}

// The -1 that FillChoosers passes without a device matches none of the table values.
void FillSelected(const CWnd* dialog, int id, std::span<const CChoice> choices, intptr_t current) {
    if (CBtnChoose* chooser = Refilled(dialog, id, choices))
        chooser->SelectByValue(current);
}

void PlaceSlider(const CWnd* dialog, int id, int position) {
    CSlider* slider = ChildOf<CSlider>(dialog, id);
    if (!slider)
        return;
    slider->m_nPos = position;
    // The thumb is placed by the position's offset from the slider's minimum.
    slider->UpdateThumb(static_cast<float>(position - slider->m_nMin));
}

}  // namespace

// The sound is saved before the controls are filled, so Cancel returns to the values from when the
// dialog opened. Without a CGame the dialog is shown with its controls unfilled.
void CDlgOptionMenu::Show() {
    if (const auto* game = dynamic_cast<const CGame*>(m_pGame)) {
        SaveSoundSettings(*game);
        FillChoosers(*game);
        PlaceSliders(*game);
    }
    CWnd::Show();
    FocusFirst();
}

void CDlgOptionMenu::Hide() {
    CWnd::Hide();
}

// Seven sound fields, which RestoreSoundSettings writes back on Cancel.
void CDlgOptionMenu::SaveSoundSettings(const CGame& game) {
    m_SavedSound = {game.m_nSoundFX,      game.m_nSoundFXVol,   game.m_nSpeech, game.m_nSpeechVol,
                    game.m_nMusic,        game.m_nMusicGameVol, game.m_nMusicCDVol};
}

void CDlgOptionMenu::RestoreSoundSettings(CGame& game) const {
    game.m_nSoundFX = m_SavedSound.nSoundFX;
    game.m_nSoundFXVol = m_SavedSound.nSoundFXVol;
    game.m_nSpeech = m_SavedSound.nSpeech;
    game.m_nSpeechVol = m_SavedSound.nSpeechVol;
    game.m_nMusic = m_SavedSound.nMusic;
    game.m_nMusicGameVol = m_SavedSound.nMusicGameVol;
    game.m_nMusicCDVol = m_SavedSound.nMusicCDVol;
}

void CDlgOptionMenu::FillChoosers(const CGame& game) {
    const CRenderDevice* device = game.m_pRenderDevice;
    if (CBtnChoose* modes = ChildOf<CBtnChoose>(this, kDisplayMode)) {
        modes->ClearItems();
        // The list's nodes hold (height, width); items read width x height.
        for (auto* node = game.m_pDisplayModes ? game.m_pDisplayModes->m_pHead : nullptr; node; node = node->m_pNext) {
            char text[32];
            snprintf(text, sizeof text, "%i x %i", node->m_data.m_nParam, node->m_data.m_nType);
            // The item's value is the node's address, which ReadControls checks against the list
            // before using it.
            modes->AddItem(text, 0, reinterpret_cast<intptr_t>(node));
        }
        if (device) {
            char current[32];
            snprintf(current, sizeof current, "%i x %i", static_cast<int>(device->m_nWidth),
                     static_cast<int>(device->m_nHeight));
            // The selection is made by text, so the device's size has to be formatted exactly like
            // the items to match.
            modes->SelectByText(current);
        }
    }
    // Without a render device its choosers are filled and nothing is chosen.
    const intptr_t none = -1;
    FillSelected(this, kColourDepth, kColourDepths, device ? device->m_nBitsPerPixel : none);
    FillSelected(this, kFullscreen, kOffOn, device ? device->m_bFullscreen : none);
    FillSelected(this, kVSync, kOffOn, device ? device->m_bVSync : none);
    FillSelected(this, kAntiAliasing, kSampleCounts, device ? device->m_nMultiSample : none);
    FillSelected(this, kTextureQuality, kTextureQualities, game.m_nTextureQuality);
    FillSelected(this, kTextureFilter, kTextureFilterNames, game.m_nTextureFilter);
    FillSelected(this, kShadows, kOffOn, game.m_nShadows);
    FillSelected(this, kSoftwareCursor, kCursors, game.m_nSoftwareCursor);
    FillSelected(this, kSoundFX, kOffOn, game.m_nSoundFX);
    FillSelected(this, kSpeech, kOffOn, game.m_nSpeech);
    FillSelected(this, kToolTips, kOffOn, game.m_nToolTips);
    // Only the first entry of kOffOn, off with value 0, is used; the themes follow as values 1 to
    // 4, captioned through the string table.
    if (CBtnChoose* music = Refilled(this, kMusic, std::span(kOffOn, 1))) {
        int theme = 1;
        for (const char* key : kMusicThemeKeys)
            music->AddItem(CaptionOf(&game, key), 0, theme++);
        music->SelectByValue(game.m_nMusic);
    }
}

void CDlgOptionMenu::PlaceSliders(const CGame& game) {
    PlaceSlider(this, kSoundFXVol, VolumePosition(game.m_nSoundFXVol));
    PlaceSlider(this, kSpeechVol, VolumePosition(game.m_nSpeechVol));
    PlaceSlider(this, kMusicGameVol, VolumePosition(game.m_nMusicGameVol));
    // The comment frequency is used as a position directly, without volume conversion.
    PlaceSlider(this, kCommentFrequency, SliderPositionOf(game.m_nCommentFrequency));
}
