// The options dialog's controls: OK reads the graphics choosers, Cancel takes the sound
// settings back, the sound controls act at once.
#include "engine/core/EventList.h"
#include "engine/graphics/RenderDevice.h"
#include "game/app/Game.h"
#include "game/app/TextureFilters.h"
#include "game/ui/BtnChoose.h"
#include "game/ui/ChildLookup.h"
#include "game/ui/DlgOptionMenu.h"
#include "game/ui/DlgOptionMenu_local.h"
#include "game/ui/Slider.h"

namespace {

// The slider position that VolumeAt maps to a volume of 0.
constexpr int kFullPosition = 100;

// Each step below 100 lowers the volume by kVolumePerPosition, so position 90 gives -10 times that
// value. Without the slider the current volume comes back unchanged.
int VolumeAt(const CWnd* dialog, int id, int32_t volume) {
    const CSlider* slider = ChildOf<CSlider>(dialog, id);
    return slider ? (slider->m_nPos - kFullPosition) * kVolumePerPosition : volume;
}

// The chosen display mode, when it is still a node of the list.
const CInputEvent* ListedMode(const CGame& game, intptr_t chosen) {
    // Compares node addresses, the values FillChoosers stored, so a null list or an address no
    // longer listed yields nullptr.
    for (auto* node = game.m_pDisplayModes ? game.m_pDisplayModes->m_pHead : nullptr; node; node = node->m_pNext) {
        if (reinterpret_cast<intptr_t>(node) == chosen)
            return &node->m_data;
    }
    return nullptr;
}

}  // namespace

// Returns false and leaves value untouched when the chooser is missing or has no current item, so
// callers keep their previous value.
bool CDlgOptionMenu::ReadChooser(int id, intptr_t& value) const {
    const CBtnChoose* chooser = ChildOf<CBtnChoose>(this, id);
    if (!chooser || !chooser->m_pCurrentItem)
        return false;
    value = chooser->m_pCurrentItem->m_nValue;
    return true;
}

// The notify code is ignored, and nothing happens without a CGame.
void CDlgOptionMenu::OnNotify(int childId, int /*code*/) {
    auto* game = dynamic_cast<CGame*>(m_pGame);
    if (!game)
        return;
    switch (childId) {
    case kOK:
        ReadControls();
        Hide();
        break;
    // The sound snapshot taken in Show is restored and applied to the live sound; graphics choices
    // are not read, so they stay as they were.
    case kCancel:
        RestoreSoundSettings(*game);
        Apply();
        Hide();
        break;
    // The current sound becomes the new snapshot that a later Cancel returns to; the dialog stays
    // open.
    case kTakeOver:
        SaveSoundSettings(*game);
        ReadControls();
        break;
    // Sound effects and music are applied at once, while speech and its volume are only stored.
    case kSoundFX:
        ReadChooserInto(kSoundFX, game->m_nSoundFX);
        Apply();
        break;
    case kMusic:
        ReadChooserInto(kMusic, game->m_nMusic);
        Apply();
        break;
    case kSpeech:
        ReadChooserInto(kSpeech, game->m_nSpeech);
        break;
    case kSoundFXVol:
        game->m_nSoundFXVol = VolumeAt(this, kSoundFXVol, game->m_nSoundFXVol);
        Apply();
        break;
    case kMusicGameVol:
        game->m_nMusicGameVol = VolumeAt(this, kMusicGameVol, game->m_nMusicGameVol);
        Apply();
        break;
    case kSpeechVol:
        game->m_nSpeechVol = VolumeAt(this, kSpeechVol, game->m_nSpeechVol);
        break;
    case kCommentFrequency:
        if (const CSlider* slider = ChildOf<CSlider>(this, kCommentFrequency))
            game->m_nCommentFrequency = slider->m_nPos;
        break;
    default:
        break;
    }
}

void CDlgOptionMenu::ReadControls() {
    auto* game = dynamic_cast<CGame*>(m_pGame);
    if (!game)
        return;
    // Music is stopped first and restarted at the end only when the setting names a theme.
    StopMusic(*game);
    CRenderDevice* device = game->m_pRenderDevice;
    intptr_t chosenMode = 0;
    const CInputEvent* mode = ReadChooser(kDisplayMode, chosenMode) ? ListedMode(*game, chosenMode) : nullptr;
    // No mode change without a chosen mode; a chooser without a choice keeps the device's value.
    if (device && mode) {
        uint32_t depth = device->m_nBitsPerPixel;
        uint32_t fullscreen = device->m_bFullscreen;
        uint32_t samples = device->m_nMultiSample;
        uint32_t vsync = device->m_bVSync;
        ReadChooserInto(kColourDepth, depth);
        ReadChooserInto(kFullscreen, fullscreen);
        ReadChooserInto(kAntiAliasing, samples);
        ReadChooserInto(kVSync, vsync);
        // The node's m_nParam and m_nType are passed in the order the item text shows them.
        game->SetDisplayMode(mode->m_nParam, mode->m_nType, static_cast<int>(depth), static_cast<int>(fullscreen),
                             static_cast<int>(samples), static_cast<int>(vsync));
    }
    ReadChooserInto(kTextureQuality, game->m_nTextureQuality);
    ReadChooserInto(kTextureFilter, game->m_nTextureFilter);
    // The texture settings are pushed to the device right after being read, so values kept from a
    // missing chooser are sent again.
    if (device) {
        device->SetTextureLOD(game->m_nTextureQuality);
        SetTextureFilters(device, game->m_nTextureFilter);
    }
    ReadChooserInto(kShadows, game->m_nShadows);
    ReadChooserInto(kSoftwareCursor, game->m_nSoftwareCursor);
    game->UpdateCursor();
    if (game->m_nMusic != kMusicOff && game->m_nMusic <= kLastMusicTheme)
        PlayMusic(*game);
    ReadChooserInto(kToolTips, game->m_nToolTips);
}
