// The options dialog's music choice applied: off stops the music stream and the CD, a theme
// stops the CD and opens and plays the theme when another one was open, the audio CD stops
// the stream, starts the CD from its first track unless it plays and stores the choice as
// off; the CD is the platform layer's stand-in with its test disc.
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/game/ui/DlgOptionMenuTestFixture.h"

namespace dlg_option_menu_music_test {

namespace {

constexpr int kDiscTracks = 5;
constexpr int kNoTrack = 0;

class DlgOptionMenuMusicTest : public DlgOptionMenuTest {
protected:
    // The theme opened on the music stream as start-up opens it, playing or not.
    void OpenTheme(int theme, bool playing) {
        CSoundDevice& device = *m_game->m_pSoundDevice;
        device.StopSound(Music(), 1);
        Music()->Close();
        m_game->m_pController->OpenMusicTheme(theme);
        // On the voice that held it before, as the game plays it: one voice holds the stream.
        const int voice = device.FindVoice(Music());
        if (playing)
            device.Play(voice >= 0 ? voice : CSoundDevice::kAnyVoice, Music(), 1, 1);
    }
    void PlayCd(int track) {
        if (track == kNoTrack)
            m_game->m_CDAudio.Stop();
        else
            m_game->m_CDAudio.Play(track, 0);
    }
};

TEST_F(DlgOptionMenuMusicTest, TheChoicePlaysTheStreamTheThemeOrTheCd) {
    ASSERT_TRUE(StartGame());
    winapi::SetCdTracks(kDiscTracks);
    struct Row {
        uint32_t choice;
        bool streamPlays;
        int cdTrack;  // the track the CD plays, none for kNoTrack
        bool streamPlaysAfter;
        int32_t themeAfter;
        int cdTrackAfter;
        uint32_t storedChoice;
    };
    const Row rows[] = {
        {0, true, 2, false, 1, kNoTrack, 0},
        // The open theme is not opened again: a stopped stream stays stopped.
        {1, false, 2, false, 1, kNoTrack, 1},
        {1, true, kNoTrack, true, 1, kNoTrack, 1},
        {2, true, kNoTrack, true, 2, kNoTrack, 2},
        {3, false, 2, true, 3, kNoTrack, 3},
        {5, true, kNoTrack, false, -1, 1, 0},
        // A CD that plays is not started again.
        {5, false, 3, false, -1, 3, 0},
    };
    m_game->m_nMusicGameVol = -2500;
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "choice " << row.choice << ", stream " << row.streamPlays << ", CD track "
                                        << row.cdTrack);
        OpenTheme(1, row.streamPlays);
        PlayCd(row.cdTrack);
        m_game->m_nMusic = row.choice;
        OptionMenu().Apply();
        EXPECT_EQ(MusicPlays(), row.streamPlaysAfter);
        EXPECT_EQ(m_game->m_pController->m_nMusicTheme, row.themeAfter);
        EXPECT_EQ(m_game->m_CDAudio.IsPlaying(), row.cdTrackAfter != kNoTrack ? 1 : 0);
        if (row.cdTrackAfter != kNoTrack) {
            EXPECT_EQ(m_game->m_CDAudio.m_nTrack, row.cdTrackAfter);
        }
        EXPECT_EQ(m_game->m_nMusic, row.storedChoice);
        if (row.streamPlaysAfter) {
            EXPECT_NEAR(Gain(m_game->m_pSoundDevice->FindVoice(Music())), GainOf(-2500), 1e-4f);
        }
    }
}

}  // namespace

}  // namespace dlg_option_menu_music_test
