// The professor's voice clips: chosen by the occasion, opened on the voice stream one at a
// time, and played once the figure stands in view; and the music theme on its own stream.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Random.h"
#include "engine/sound/SoundDevice.h"
#include "engine/sound/SoundDeviceNull.h"
#include "engine/sound/SoundOgg.h"
#include "game/app/Game.h"
#include "game/app/SoundNames.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/scene/3DOMObject.h"
#include "winapi/base/WinFile.h"

namespace {

// Where the figure stands in view, as its relative x.
constexpr float kProfessorInViewX = -3.0f;
// The clips a start and a stop of the simulation choose among.
constexpr int kRunStartClips = 8;
constexpr int kRunStopClips = 6;
// The highest rating PlayResultSound accepts; each rating from 0 to 4 names its own folder through
// kResultClipsFormat.
constexpr int kHighestRating = 4;
// The start comment's clips: one of the first three, or the one of the mix.
constexpr int kPlainStartClips = 3;
// PlayLevelStartComment adds a draw of 0 or 1 to kManyElementsClip, so a level of many elements
// gets clip 3 or 4.
constexpr int kManyElementsClip = 3;
constexpr int kExplosivesClip = 5;
constexpr int kMechanicsClip = 6;
constexpr int kPowerClip = 7;
constexpr int kBallsClip = 8;
// The start screen's clips: a draw of 10 picks clip 0 to 5, or none.
constexpr int kMenuDraws = 10;
constexpr int kMenuClipCount = 6;
// Seconds between two draws of UpdateMenuClips; the jitter can bring the next draw up to 2 s
// sooner.
constexpr double kMenuClipPause = 20.0;
constexpr int kMenuClipJitter = 3;
// The idle comments: after this long without a press, unless comments always come.
constexpr double kIdlePause = 32.0;
// The setting is an int, so 100 or more is not below this, and UpdateIdleClips then opens no idle
// clip.
constexpr double kAlwaysComment = 99.9;
constexpr int kIdleClipCount = 10;

// The whole part of a value, kept within 64 bits; NaN gives 0.
int64_t ClampedWholePart(double value) {
    // NaN is the only value unequal to itself.
    if (!(value == value))
        return 0;
    // 9.2e18 lies just under INT64_MAX (about 9.22e18), so the cast below stays within range.
    if (value >= 9.2e18)
        return INT64_MAX;
    if (value <= -9.2e18)
        return INT64_MIN;
    return static_cast<int64_t>(value);
}

}  // namespace

int CountFiles(const char* dir, const char* ext) {
    char pattern[MAX_PATH];
    const int length = snprintf(pattern, sizeof pattern, "%s/*.%s", dir, ext);
    if (length < 0 || length >= static_cast<int>(sizeof pattern))
        return 0;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(pattern, &found);
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    int count = 0;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            ++count;
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return count;
}

// The game's total step time, 0 without a game: the clock that the menu, idle and result clips
// time and draw by.
double RODAGame::MainTime() const {
    return m_pGame ? m_pGame->m_fTotalStepTime : 0.0;
}

bool RODAGame::HasSoundDevice() const {
    CSoundDevice* device = m_pGame ? m_pGame->m_pSoundDevice : nullptr;
    // A null device counts as no device, so no clip is opened or played on it.
    return device && !dynamic_cast<CSoundDeviceNull*>(device);
}

bool RODAGame::CommentChance() const {
    // With a draw of 0 to 99, a frequency of 30 passes for the 31 values from 0 to 30.
    return m_pGame && NextRandomNumber() % 100 <= m_pGame->m_nCommentFrequency;
}

// -1 when speech is off or a clip still plays; 0 without a real device or voice stream; otherwise
// Open's result for dir/NN.ogg, where n = 7 gives 07.ogg.
int RODAGame::OpenOggFromDirByID(const char* dir, int n) {
    if (!m_pGame || !m_pGame->m_nSpeech)
        return -1;
    if (!HasSoundDevice() || !m_pVoiceStream)
        return 0;
    if (m_pGame->m_pSoundDevice->IsSoundPlaying(m_pVoiceStream))
        return -1;
    char path[MAX_PATH];
    const int length = snprintf(path, sizeof path, "%s/%02d.ogg", dir, n);
    m_nVoiceOpened = length > 0 && length < static_cast<int>(sizeof path) ? m_pVoiceStream->Open(path, 1) : 0;
    // A newly opened clip counts as not yet started, so PlayVoiceClip may start it.
    m_Professor.bClipStarted = 0;
    return m_nVoiceOpened;
}

// Only an opened, unstarted clip on a silent voice stream calls the figure in; clearing m_bArrived
// lets its arrival be noticed anew.
void RODAGame::SendProfessorIn() {
    if (!m_pMOProf || !m_pGame || !m_pGame->m_nSpeech || !m_nVoiceOpened || m_Professor.bClipStarted)
        return;
    if (!HasSoundDevice() || m_pGame->m_pSoundDevice->IsSoundPlaying(m_pVoiceStream))
        return;
    m_pMOProf->m_vTargetRel.x = kProfessorInViewX;
    m_pMOProf->m_bArrived = 0;
}

void RODAGame::SendProfessorBack() {
    if (m_pMOProf) {
        m_pMOProf->m_vTargetRel.x = m_Professor.fRestX;
        m_pMOProf->m_bArrived = 0;
    }
    // With no clip opened, SendProfessorIn and PlayVoiceClip do nothing until the next clip opens.
    m_nVoiceOpened = 0;
    m_Professor.bClipStarted = 0;
}

int RODAGame::PlayVoiceClip() {
    if (!m_pGame || !m_pGame->m_nSpeech || !m_nVoiceOpened || m_Professor.bClipStarted || !HasSoundDevice())
        return -1;
    CSoundDevice* device = m_pGame->m_pSoundDevice;
    if (device->IsSoundPlaying(m_pVoiceStream))
        return -1;
    const int voice = device->Play(CSoundDevice::kAnyVoice, m_pVoiceStream, 0, 0);
    if (voice < 0)
        return -1;
    device->SetVolume(voice, m_pGame->m_nSpeechVol);
    // Marks the clip as started, so a later call does not play it a second time.
    m_Professor.bClipStarted = 1;
    return voice;
}

int RODAGame::PlayLevelStartComment() {
    if (!m_pLevel || !CommentChance())
        return 0;
    const RODALevel& level = *m_pLevel;
    const uint32_t n = level.CountElements(level.m_pLevelBar, nullptr, 0) + level.CountElements(level.m_pElements, nullptr, 0);
    // Levels of three or fewer elements get no start comment, and this also keeps n above 0 for
    // percent.
    if (n <= 3)
        return 0;
    const uint32_t explosives = level.CountElementsNamed("dynamite", 1) + level.CountElementsNamed("c4", 1) +
                                level.CountElementsNamed("nitro", 1) + level.CountElementsNamed("bomb", 1);
    const uint32_t power = level.CountElementsNamed("power", 1);
    const uint32_t balls = level.CountElementsNamed("ball_", 1);
    const uint32_t mechanics = level.CountElementsNamed("belt", 1) + level.CountElementsNamed("steam_machine", 1) +
                               level.CountElementsNamed("hammer", 1);
    // Shares in percent, in 64 bits: the counts are COUNT sums from files.
    const auto percent = [n](uint32_t part) { return static_cast<uint64_t>(part) * 100 / n; };
    int clip = NextRandomNumber() % kPlainStartClips;
    // Each later test overrides the earlier ones. For example, 12 elements with 5 bombs first get
    // clip 3 or 4, then clip 5.
    if (percent(mechanics) >= 75 && mechanics >= 3)
        clip = kMechanicsClip;
    if (n > 10)
        clip = kManyElementsClip + NextRandomNumber() % 2;
    if (power > 4)
        clip = kPowerClip;
    if (percent(balls) >= 75 && balls >= 5)
        clip = kBallsClip;
    if (explosives >= 5)
        clip = kExplosivesClip;
    const int opened = OpenOggFromDirByID(kLevelStartClips, clip);
    if (opened != 0)
        SendProfessorIn();
    return opened;
}

void RODAGame::PlayResultSound(int rating) {
    if (rating < 0 || rating > kHighestRating || !CommentChance())
        return;
    char folder[64];
    snprintf(folder, sizeof folder, kResultClipsFormat, rating);
    const int count = CountFiles(folder, "ogg");
    // A folder without clips has nothing to choose from.
    if (count <= 0)
        return;
    // The clip comes from the game clock in milliseconds modulo the folder's count: at 12.345 s
    // with 4 clips, 12345 % 4 gives clip 1.
    const auto millis = static_cast<uint32_t>(static_cast<uint64_t>(ClampedWholePart(MainTime() * 1000.0)));
    const int clip = static_cast<int>(millis % static_cast<uint32_t>(count));
    if (OpenOggFromDirByID(folder, clip) != 0)
        SendProfessorIn();
}

void RODAGame::PlayRunComment(bool started) {
    // Comments come only in GameMode 1, and a stop after the experiment was solved gets none.
    if (GameMode != 1 || (!started && m_pLevel && m_pLevel->bCompleted))
        return;
    if (CommentChance()) {
        const int opened = started ? OpenOggFromDirByID(kSimulationStartClips, NextRandomNumber() % kRunStartClips)
                                   : OpenOggFromDirByID(kSimulationStopClips, NextRandomNumber() % kRunStopClips);
        if (opened != 0)
            SendProfessorIn();
    }
}

// Remembers n as the theme whatever Open returns; without a music stream it does nothing.
void RODAGame::OpenMusicTheme(int n) {
    if (!m_pMusicStream)
        return;
    char path[64];
    snprintf(path, sizeof path, kMusicThemeFormat, n);
    m_pMusicStream->Open(path, 1);
    m_nMusicTheme = n;
}

void RODAGame::UpdateMenuClips() {
    if (!m_bStartScreen)
        return;
    const double now = MainTime();
    if (now - m_dLastMenuClip <= kMenuClipPause)
        return;
    const int draw = NextRandomNumber() % kMenuDraws;
    // A draw of 0 to 5 opens that clip and plays it at once; a draw of 6 to 9 stays silent.
    if (draw < kMenuClipCount && OpenOggFromDirByID(kMenuClips, draw) != 0) {
        SendProfessorIn();
        PlayVoiceClip();
    }
    // Setting the time back by 0 to 2 s keeps the draws off a fixed beat. It is set whether or not
    // a clip opened, so the pause always restarts.
    m_dLastMenuClip = now - NextRandomNumber() % kMenuClipJitter;
}

void RODAGame::UpdateIdleClips() {
    // Idle comments come only in game mode 1, off the start screen and while no run is going.
    if (GameMode != 1 || !m_bModeGame || m_bStartScreen || !m_pGame || (m_pLevel && m_pLevel->m_bRunning))
        return;
    const double now = MainTime();
    if (now - m_dLastInput <= kIdlePause)
        return;
    const int32_t setting = m_pGame->m_nCommentFrequency;
    // Both whole parts in 64 bits: in 32 they overflow after some hours.
    if (setting < kAlwaysComment && ClampedWholePart((100.0 - setting) * now * 1000.0) % 2 == 0) {
        const int clip = static_cast<int>(std::llabs(ClampedWholePart(now * 1000.0) % kIdleClipCount));
        if (OpenOggFromDirByID(kIdleClips, clip) != 0)
            SendProfessorIn();
    }
    // Resetting the last input restarts the 32 s wait, whether or not a clip opened.
    m_dLastInput = now;
}
