// The options dialog's music choice: off, one of the game's themes on the music stream, or
// the audio CD.
#include "engine/sound/SoundDevice.h"
#include "engine/sound/SoundOgg.h"
#include "game/app/Game.h"
#include "game/flow/RODAGame.h"
#include "game/ui/DlgOptionMenu.h"

namespace {

constexpr int kCDTrackOne = 1;
// The CD player's in-use mark for a track the dialog started.
constexpr int kCDInUse = 1;

CSoundOgg* MusicStream(const CGame& game) {
    return game.m_pController ? game.m_pController->m_pMusicStream : nullptr;
}

}  // namespace

void CDlgOptionMenu::PlayMusic(CGame& game) {
    CSoundDevice* device = game.m_pSoundDevice;
    CSoundOgg* music = MusicStream(game);
    if (!device || !music)
        return;
    int voice = device->FindVoice(music);
    if (voice < 0)
        voice = CSoundDevice::kAnyVoice;
    voice = device->Play(voice, music, 1, 1);
    if (voice >= 0)
        device->SetVolume(voice, game.m_nMusicGameVol);
}

void CDlgOptionMenu::StopMusic(CGame& game) {
    CSoundDevice* device = game.m_pSoundDevice;
    CSoundOgg* music = MusicStream(game);
    if (device && music && device->IsSoundPlaying(music))
        device->StopSound(music, 0);
}

void CDlgOptionMenu::ApplyMusicChoice(CGame& game) {
    CCDAudio& cd = game.m_CDAudio;
    const uint32_t choice = game.m_nMusic;
    RODAGame* controller = game.m_pController;
    if (choice == kMusicOff) {
        StopMusic(game);
        if (cd.IsPlaying())
            cd.Stop();
    } else if (choice <= kLastMusicTheme) {
        if (cd.IsPlaying())
            cd.Stop();
        // A chooser tells of its step and again of its release: the open theme plays on.
        if (!controller || controller->m_nMusicTheme == static_cast<int32_t>(choice))
            return;
        if (CSoundOgg* music = MusicStream(game)) {
            game.m_pSoundDevice->StopSound(music, 1);
            music->Close();
        }
        controller->OpenMusicTheme(static_cast<int>(choice));
        PlayMusic(game);
    } else if (choice == kMusicFromCD) {
        StopMusic(game);
        if (controller)
            controller->m_nMusicTheme = -1;
        // The next start does not start the CD by itself.
        game.m_nMusic = kMusicOff;
        if (!cd.IsPlaying())
            cd.Play(kCDTrackOne, kCDInUse);
    }
}
