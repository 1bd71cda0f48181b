// The options dialog: display, sound and music settings. Sound settings act at once and are
// taken back by Cancel; the graphics settings are applied on OK.
#pragma once

#include <cstdint>

#include "game/ui/DlgSkinWood.h"

class CBtnChoose;
class CGame;

class CDlgOptionMenu : public CDlgSkinWood {
    DECLARE_RUNTIME_CLASS(CDlgOptionMenu)

public:
    // The children's IDs in "optionmenu".
    enum EChild {
        kOK = 1,
        kCancel = 2,
        kTakeOver = 3,
        kDisplayMode = 4,
        kColourDepth = 5,
        kFullscreen = 6,
        kVSync = 7,
        kAntiAliasing = 8,
        kTextureQuality = 9,
        kTextureFilter = 10,
        kShadows = 11,
        kSoftwareCursor = 12,
        kSoundFX = 40,
        kSoundFXVol = 41,
        kSpeech = 42,
        kSpeechVol = 43,
        kMusic = 44,
        kMusicGameVol = 45,
        kToolTips = 71,
        kCommentFrequency = 75,
    };
    // The music choices: off, the themes, the audio CD.
    static constexpr uint32_t kMusicOff = 0;
    static constexpr uint32_t kLastMusicTheme = 4;
    static constexpr uint32_t kMusicFromCD = 5;

    // The seven sound settings that Cancel takes back.
    struct CSoundSettings {
        int32_t nSoundFX = 0;
        int32_t nSoundFXVol = 0;
        int32_t nSpeech = 0;
        int32_t nSpeechVol = 0;
        uint32_t nMusic = 0;
        int32_t nMusicGameVol = 0;
        int32_t nMusicCDVol = 0;
    };

    CDlgOptionMenu() { MakeGameDialog(); }

    // Not virtual in the window: these run when called through the dialog's own type.
    // Saves the sound settings, fills every chooser and slider from the settings, shows the
    // dialog and focuses its first child.
    void Show();
    void Hide();

    // Hands the application's sound settings to the sound handler, the music and voice streams,
    // the CD line of the mixers and the music choice; nothing without a game application or
    // its sound device.
    void Apply();
    // The graphics choosers onto the display mode and the render device, the cursor and tool
    // tips; a chooser without a current item leaves its setting as it is.
    void ReadControls();
    // OK, Cancel and take-over; the sound controls act at once. Nothing without the game.
    void OnNotify(int childId, int code) override;

    CSoundSettings m_SavedSound;

private:
    void SaveSoundSettings(const CGame& game);
    void RestoreSoundSettings(CGame& game) const;
    void FillChoosers(const CGame& game);
    void PlaceSliders(const CGame& game);
    // Step 4 of Apply: the music stream, the controller's theme and the CD by the choice.
    void ApplyMusicChoice(CGame& game);
    // The music stream played looping on its own voice, or on any free one, at the music
    // volume; stopped when it plays.
    static void PlayMusic(CGame& game);
    static void StopMusic(CGame& game);
    // The current item's value of a chooser; false, and `value` as it was, without one.
    bool ReadChooser(int id, intptr_t& value) const;
    template <class T>
    void ReadChooserInto(int id, T& setting) const {
        intptr_t value = 0;
        if (ReadChooser(id, value))
            setting = static_cast<T>(value);
    }
};
