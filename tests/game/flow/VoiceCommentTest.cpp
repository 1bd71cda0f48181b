// The professor's comments on OpenAL Soft's null output, with clips made at test time: clips
// refused with speech off, while one plays and without a sound device; the chance; the start
// comment by the element mix; the result comment by the main time; the comments of a run; the
// menu and idle clips; and the music theme.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Random.h"
#include "engine/sound/SoundDevice.h"
#include "engine/sound/SoundDeviceNull.h"
#include "engine/sound/SoundOgg.h"
#include "game/app/Game.h"
#include "game/files/WorldContent.h"
#include "game/flow/ProfessorState.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/scene/3DOMObject.h"
#include "tests/game/flow/VoiceFixture.h"
#include "tests/support/TestElements.h"
#include "tests/support/TempDir.h"

namespace voice_comment_test {

namespace {

using namespace test_elements;

// The x of the professor's relative target that the tests expect once a comment brings him into
// view; tests that expect no comment compare against the value read before the call.
constexpr float kInViewX = -3.0f;

// The silent device in place of the game's for the test's scope: no sound device.
class SilentDevice {
public:
    // The game's device pointer is saved before it is pointed at the null device, so the
    // destructor can put back exactly what was there.
    explicit SilentDevice(CGame* game) : m_game(game), m_saved(game->m_pSoundDevice) {
        game->m_pSoundDevice = &m_silent;
    }
    // This runs before m_silent is destroyed, so the game never keeps a pointer to the dead null
    // device once the scope ends.
    ~SilentDevice() { m_game->m_pSoundDevice = m_saved; }
    // Copying is deleted: the game points at this object's own m_silent, and a copy would restore
    // the saved pointer a second time.
    SilentDevice(const SilentDevice&) = delete;
    SilentDevice& operator=(const SilentDevice&) = delete;

private:
    CGame* m_game;
    CSoundDevice* m_saved;
    CSoundDeviceNull m_silent;
};

// Asks whichever device the game holds now, so inside a SilentDevice scope it asks the null
// device.
bool Playing(CGame* game, RODAGame& controller) {
    return game->m_pSoundDevice->IsSoundPlaying(controller.m_pVoiceStream) != 0;
}

// --- refusals ------------------------------------------------------------------------------------

TEST_F(VoiceTest, SpeechOffRefusesEveryCommentAndNothingPlays) {
    WriteClips(kLevelStartClips, 9);
    WriteClips(kSimulationStartClips, 8);
    LoadPlaced(PlacedAt(kPlank, 0.0f, 0.0f, {"COUNT 5"}));
    // Clips and a placed element are ready first, so each refusal below can only come from speech
    // being off.
    m_game->m_nSpeech = 0;
    // Read before any call; every refused path must leave the professor's target at this value.
    const float rest = Controller().m_pMOProf->m_vTargetRel.x;

    // All the entry points are tried. Opening by number and the start comment answer -1; the run
    // comment returns nothing, so only the checks after it show it was refused too.
    EXPECT_EQ(Controller().OpenOggFromDirByID(kLevelStartClips, 0), -1);
    EXPECT_EQ(Controller().PlayLevelStartComment(), -1);
    Controller().PlayRunComment(true);
    EXPECT_EQ(Controller().PlayVoiceClip(), -1);

    EXPECT_EQ(Controller().m_nVoiceOpened, 0);
    EXPECT_FALSE(Playing(m_game.get(), Controller()));
    EXPECT_EQ(Controller().m_pMOProf->m_vTargetRel.x, rest);
}

TEST_F(VoiceTest, WithoutASoundDeviceNothingOpens) {
    WriteClips(kLevelStartClips, 1);
    // The guard lasts to the test's end, so every call below meets the null device. Opening
    // answers 0 here, not the -1 of speech off, and the play then refuses because nothing was
    // opened.
    SilentDevice silent(m_game.get());

    EXPECT_EQ(Controller().OpenOggFromDirByID(kLevelStartClips, 0), 0);
    EXPECT_EQ(Controller().PlayVoiceClip(), -1);
    EXPECT_EQ(Controller().m_nVoiceOpened, 0);
}

TEST_F(VoiceTest, AClipIsOpenedByItsNumberAndPlayedOnceAtTheSpeechVolume) {
    // Clips 00.ogg to 11.ogg; opening 11 reads back as 11 because ReadyClip matches the stream's
    // data size to the clip's.
    WriteClips(kLevelStartClips, 12);
    EXPECT_EQ(Controller().OpenOggFromDirByID(kLevelStartClips, 11), 1);
    EXPECT_EQ(ReadyClip(), 11);
    // A clip the folder lacks opens nothing.
    EXPECT_EQ(Controller().OpenOggFromDirByID(kLevelStartClips, 40), 0);
    // A failed open also clears what was ready: 11 was ready before it and no longer reads as
    // ready.
    EXPECT_EQ(ReadyClip(), -1);

    ASSERT_EQ(Controller().OpenOggFromDirByID(kLevelStartClips, 11), 1);
    // A volume other than the fixture's 0 is set first; the checks cover the play starting at it,
    // not the level heard.
    m_game->m_nSpeechVol = -1500;
    const int voice = Controller().PlayVoiceClip();
    ASSERT_GE(voice, 0);
    ASSERT_TRUE(Playing(m_game.get(), Controller()));
    // One clip at a time, and each plays once.
    EXPECT_EQ(Controller().OpenOggFromDirByID(kLevelStartClips, 3), -1);
    // A second play of the same clip is refused while it plays, and the clip stays the ready one.
    EXPECT_EQ(Controller().PlayVoiceClip(), -1);
    EXPECT_EQ(ReadyClip(), 11);
    // Only once the stream is stopped does clip 3 open, which shows the earlier -1 came from the
    // clip still playing.
    EndClip();
    EXPECT_EQ(Controller().OpenOggFromDirByID(kLevelStartClips, 3), 1);
    EXPECT_EQ(ReadyClip(), 3);
}

// The chance lets a comment through when rand() % 100 is at most the setting, so 0 still lets
// through the draws of 0.
TEST_F(VoiceTest, AFrequencyOfZeroLetsThroughOnlyADrawOfZero) {
    WriteClips(kSimulationStartClips, 8);
    // Career mode, since the free lab gets no run comment at all in the run comment cases.
    Controller().GameMode = 1;
    m_game->m_nCommentFrequency = 0;
    int through = 0;
    int held = 0;
    // Seeds are tried until both outcomes have been seen twice; the cap of 3000 ends the loop even
    // if that never happens, and the EXPECT_GE checks then fail.
    for (unsigned seed = 1; seed <= 3000 && (through < 2 || held < 2); ++seed) {
        // The controller is expected to draw the chance first and the clip second; the test draws
        // both itself, then reseeds so the controller gets the same two numbers.
        SeedRandomNumbers(seed);
        const int chance = NextRandomNumber() % 100;
        const int clip = NextRandomNumber() % 8;
        SeedRandomNumbers(seed);
        Controller().SendProfessorBack();

        Controller().PlayRunComment(true);

        // With the setting at 0 only a chance of 0 passes: a first draw of 300 gives 300 % 100 =
        // 0, and the clip is then the second draw % 8.
        if (chance == 0) {
            ++through;
            EXPECT_EQ(ReadyClip(), clip) << "seed " << seed;
        } else {
            ++held;
            EXPECT_EQ(ReadyClip(), -1) << "seed " << seed;
        }
    }
    EXPECT_GE(through, 2);
    EXPECT_GE(held, 2);
}

// --- the start comment ---------------------------------------------------------------------------

// Which clip a mix gets: one of the first three, one of 3 and 4 for many elements, or its own.
enum class EStartClip { kNone, kPlain, kMany, kOwn };

// One start-comment case: the names and COUNTs given to placed planks, and the clip expected. clip
// is read only for kOwn; the plain and many kinds take theirs from the seeded draws.
struct MixCase {
    const char* name;
    // Placed elements: a name and its COUNT.
    std::vector<std::pair<const char*, int>> mix;
    EStartClip kind;
    int clip;

    // Makes gtest print a failing case by its name rather than its bytes.
    friend void PrintTo(const MixCase& c, std::ostream* out) { *out << c.name; }
};

class StartCommentTest : public VoiceTest, public ::testing::WithParamInterface<MixCase> {};

// One plank is placed per mix entry and then renamed and given its COUNT, so the element's kind
// comes from the name alone while the model stays the plank's.
TEST_P(StartCommentTest, ChoosesTheClipByTheElementMix) {
    const MixCase& c = GetParam();
    WriteClips(kLevelStartClips, 9);
    std::string elements;
    for (size_t i = 0; i < c.mix.size(); ++i)
        elements += PlacedAt(kPlank, static_cast<float>(i), 0.0f);
    LoadPlaced(elements);
    for (size_t i = 0; i < c.mix.size(); ++i) {
        // Elements are taken by placing order; a null here means fewer elements were placed than
        // the mix lists.
        M3DOMObject* element = ElementAt(Level(), static_cast<int>(i));
        ASSERT_NE(element, nullptr);
        element->SetName(c.mix[i].first);
        element->m_nCount = c.mix[i].second;
    }
    // The first draw is skipped as the chance. plain comes from the second draw and many from the
    // third: a second draw of 7 gives 7 % 3 = 1, a third draw of 4 gives 3 + 4 % 2 = 3.
    SeedRandomNumbers(11);
    NextRandomNumber();
    const int plain = NextRandomNumber() % 3;
    const int many = 3 + NextRandomNumber() % 2;
    SeedRandomNumbers(11);

    const int opened = Controller().PlayLevelStartComment();

    // kNone maps to -1, the same value ReadyClip returns when nothing is open.
    const int expected = c.kind == EStartClip::kPlain ? plain
                         : c.kind == EStartClip::kMany ? many
                         : c.kind == EStartClip::kOwn  ? c.clip
                                                       : -1;
    // The start comment answers 1 when it opened a clip and 0 when the mix earns none.
    EXPECT_EQ(opened, c.kind == EStartClip::kNone ? 0 : 1);
    EXPECT_EQ(ReadyClip(), expected);
    // The figure comes with a clip and only then.
    EXPECT_EQ(Controller().m_pMOProf->m_vTargetRel.x == kInViewX, c.kind != EStartClip::kNone);
}

// The cases pin the rules. A total COUNT of 3 earns nothing and 4 earns a plain clip, while 11 or
// more earns the many pair unless an own clip outranks it. Mechanics need more than half (3 of 4,
// not 2 of 4) and lose to many elements. Five power switches or five balls earn 7 and 8 where four
// do not, five explosives earn 5, and explosives outrank balls, which outrank power.
INSTANTIATE_TEST_SUITE_P(
    Mixes, StartCommentTest,
    ::testing::Values(
        MixCase{"ThreeElements", {{"tmo_test_plank", 2}, {"tmo_test_plank", 1}}, EStartClip::kNone, 0},
        MixCase{"APlainMix", {{"tmo_test_plank", 4}}, EStartClip::kPlain, 0},
        MixCase{"MostlyMechanics", {{"tmo_belt_a", 2}, {"tmo_hammer", 1}, {"tmo_test_plank", 1}}, EStartClip::kOwn, 6},
        MixCase{"HalfMechanics", {{"tmo_belt_a", 2}, {"tmo_test_plank", 2}}, EStartClip::kPlain, 0},
        MixCase{"ManyElements", {{"tmo_test_plank", 11}}, EStartClip::kMany, 0},
        MixCase{"ManyMechanics", {{"tmo_steam_machine", 9}, {"tmo_test_plank", 2}}, EStartClip::kMany, 0},
        MixCase{"Power", {{"tmo_power_switch", 5}}, EStartClip::kOwn, 7},
        MixCase{"FourPower", {{"tmo_power_switch", 4}, {"tmo_test_plank", 1}}, EStartClip::kPlain, 0},
        MixCase{"PowerAmongMany", {{"tmo_power_switch", 5}, {"tmo_test_plank", 7}}, EStartClip::kOwn, 7},
        MixCase{"MostlyBalls", {{"tmo_ball_a", 5}, {"tmo_test_plank", 1}}, EStartClip::kOwn, 8},
        MixCase{"TooFewBalls", {{"tmo_ball_a", 4}}, EStartClip::kPlain, 0},
        MixCase{"BallsOverPower", {{"tmo_ball_a", 15}, {"tmo_power_switch", 5}}, EStartClip::kOwn, 8},
        MixCase{"TwelveWithFiveExplosives",
                {{"tmo_dynamite", 2}, {"tmo_c4", 1}, {"tmo_nitro", 1}, {"tmo_bomb", 1}, {"tmo_test_plank", 7}},
                EStartClip::kOwn, 5},
        MixCase{"ExplosivesOverBalls", {{"tmo_ball_a", 10}, {"tmo_dynamite", 5}}, EStartClip::kOwn, 5}),
    [](const ::testing::TestParamInfo<MixCase>& info) { return info.param.name; });

// --- the result comment --------------------------------------------------------------------------

struct ResultCase {
    const char* name;
    // Seconds of main time, written to m_fTotalStepTime before the call.
    double mainTime;
    int clip;

    friend void PrintTo(const ResultCase& c, std::ostream* out) { *out << c.name; }
};

class ResultCommentTest : public VoiceTest, public ::testing::WithParamInterface<ResultCase> {};

// Rating 2's folder holds three clips. The cases expect the main time in whole milliseconds modulo
// 3: 3.0 s is 3000 % 3 = 0, and 12.5 s is 12500 % 3 = 2.
TEST_P(ResultCommentTest, ChoosesAmongTheFoldersClipsByTheMainTime) {
    WriteClips("data/sounds/result_02", 3);
    m_game->m_fTotalStepTime = GetParam().mainTime;

    Controller().PlayResultSound(2);

    EXPECT_EQ(ReadyClip(), GetParam().clip);
    // In every case here the result comment also brings the professor in.
    EXPECT_EQ(Controller().m_pMOProf->m_vTargetRel.x, kInViewX);
}

INSTANTIATE_TEST_SUITE_P(Times, ResultCommentTest,
                         ::testing::Values(ResultCase{"ThreeSeconds", 3.0, 0}, ResultCase{"TwelveAndAHalf", 12.5, 2},
                                           // The milliseconds' low 32 bits: 705032954 % 3.
                                           ResultCase{"PastThirtyTwoBits", 5000000.25, 2}),
                         [](const ::testing::TestParamInfo<ResultCase>& info) { return info.param.name; });

// A result call expected to play nothing: the rating passed and, for rating 1 only, a file written
// into its folder that is not a clip.
struct NoResultCase {
    const char* name;
    int rating;
    // The folder of rating 1 holds only this file; none without.
    const char* file;

    friend void PrintTo(const NoResultCase& c, std::ostream* out) { *out << c.name; }
};

class NoResultCommentTest : public VoiceTest, public ::testing::WithParamInterface<NoResultCase> {};

TEST_P(NoResultCommentTest, PlaysNothing) {
    const NoResultCase& c = GetParam();
    // Folders 0, 2, 3 and 4 each get one clip and folder 1 none, so only the case's rating lacks a
    // clip.
    for (int rating = 0; rating <= 4; ++rating) {
        if (rating == 1)
            continue;
        // The 32 bytes hold the path with room to spare; result_%02d gives two digits for ratings
        // 0 to 4.
        char folder[32];
        snprintf(folder, sizeof folder, "data/sounds/result_%02d", rating);
        WriteClips(folder, 1);
    }
    if (c.file) {
        // The folder exists, but its only file is not an ogg, so it counts as holding no clips.
        std::filesystem::create_directories(m_root.File("data/sounds/result_01"));
        WriteBytes(m_root.File(std::string("data/sounds/result_01/") + c.file), "x", 1);
    }
    // Read before the call; a result that plays nothing must leave the professor where he is.
    const float rest = Controller().m_pMOProf->m_vTargetRel.x;

    Controller().PlayResultSound(c.rating);

    EXPECT_EQ(Controller().m_nVoiceOpened, 0);
    EXPECT_EQ(Controller().m_pMOProf->m_vTargetRel.x, rest);
}

INSTANTIATE_TEST_SUITE_P(Ratings, NoResultCommentTest,
                         ::testing::Values(NoResultCase{"AnEmptyFolder", 1, "readme.txt"},
                                           NoResultCase{"NoFolder", 1, nullptr},
                                           // 4 - 5 in unsigned arithmetic, as an int.
                                           NoResultCase{"TheWrappedRating", -1, nullptr},
                                           NoResultCase{"PastTheBest", 5, nullptr}),
                         [](const ::testing::TestParamInfo<NoResultCase>& info) { return info.param.name; });

// A text file is counted only under its own extension, a directory named folder.ogg is not
// counted, and a missing folder counts 0 rather than failing.
TEST_F(VoiceTest, CountFilesCountsTheFilesOfTheExtension) {
    WriteClips("data/sounds/counted", 3);
    WriteBytes(m_root.File("data/sounds/counted/notes.txt"), "x", 1);
    std::filesystem::create_directories(m_root.File("data/sounds/counted/folder.ogg"));

    EXPECT_EQ(CountFiles("data/sounds/counted", "ogg"), 3);
    EXPECT_EQ(CountFiles("data/sounds/counted", "txt"), 1);
    EXPECT_EQ(CountFiles("data/sounds/missing", "ogg"), 0);
}

// --- the comments of a run -----------------------------------------------------------------------

struct RunCommentCase {
    const char* name;
    // 1 in the career cases, 0 in the free lab ones.
    int32_t gameMode;
    // true for a run's start, false for its stop.
    bool started;
    // Written to the level's bCompleted; 1 marks the level solved.
    uint32_t completed;
    // The folder's clips are numbered by their length: the start's 0 to 7, the stop's 6 on.
    int firstClip;
    // 0 when no comment is expected.
    int clips;

    friend void PrintTo(const RunCommentCase& c, std::ostream* out) { *out << c.name; }
};

class RunCommentTest : public VoiceTest, public ::testing::WithParamInterface<RunCommentCase> {};

TEST_P(RunCommentTest, CommentsOnACareersStartAndUnsolvedStop) {
    const RunCommentCase& c = GetParam();
    WriteClips(kSimulationStartClips, 8);
    // Stop clips 00 to 05 get the lengths of clips 6 to 11, so ReadyClip reads stop clip k as 6 +
    // k and can tell it from any start clip.
    for (int number = 0; number < 6; ++number)
        WriteClip(kSimulationStopClips, number, number + 6);
    LoadPlaced(PlacedAt(kPlank, 0.0f, 0.0f));
    Controller().GameMode = c.gameMode;
    Level().bCompleted = c.completed;
    // The second draw picks the clip: a draw of 13 gives start clip 13 % 8 = 5, or stop clip 13 %
    // 6 = 1, which reads as 7.
    SeedRandomNumbers(5);
    NextRandomNumber();
    const int draw = NextRandomNumber();
    SeedRandomNumbers(5);

    Controller().PlayRunComment(c.started);

    EXPECT_EQ(ReadyClip(), c.clips ? c.firstClip + draw % c.clips : -1);
}

// A solved level still gets a start comment but no stop comment; the free lab gets neither.
INSTANTIATE_TEST_SUITE_P(Runs, RunCommentTest,
                         ::testing::Values(RunCommentCase{"CareerStart", 1, true, 0, 0, 8},
                                           RunCommentCase{"CareerStartOfASolvedOne", 1, true, 1, 0, 8},
                                           RunCommentCase{"CareerStop", 1, false, 0, 6, 6},
                                           RunCommentCase{"CareerStopOfASolvedOne", 1, false, 1, 0, 0},
                                           RunCommentCase{"FreeLabStart", 0, true, 0, 0, 0},
                                           RunCommentCase{"FreeLabStop", 0, false, 0, 0, 0}),
                         [](const ::testing::TestParamInfo<RunCommentCase>& info) { return info.param.name; });

// The controller's own start of a career run brings the comment.
TEST_F(VoiceTest, ACareerRunStartedByTheControllerComments) {
    WriteClips(kSimulationStartClips, 8);
    LoadPlaced(PlacedAt(kPlank, 0.0f, 0.0f));
    Controller().GameMode = 1;
    // At 100 every draw of rand() % 100 passes, so the comment cannot be held back by the seed,
    // which this test leaves unset.
    m_game->m_nCommentFrequency = 100;

    Controller().StartStopSimulation();

    // Without a running level the clip checks below would prove nothing.
    ASSERT_EQ(Level().m_bRunning, 1);
    // Any of the eight start clips will do, since the draw is not pinned here.
    EXPECT_GE(ReadyClip(), 0);
    EXPECT_LT(ReadyClip(), 8);
}

// --- the menu and idle clips ---------------------------------------------------------------------

TEST_F(VoiceTest, MenuClipsAreOnlyTheFirstSixAndComeEveryTwentySeconds) {
    // Ten clips, so draws 6 to 9 land on clips that exist and still must not play.
    WriteClips(kMenuClips, 10);
    Controller().m_bStartScreen = 1;
    int played = 0;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        // Each seed starts with the stream stopped and nothing marked open, so a clip from the
        // previous seed cannot read as ready.
        EndClip();
        Controller().m_nVoiceOpened = 0;
        Controller().m_dLastMenuClip = 100.0;
        m_game->m_fTotalStepTime = 120.0;
        // Not yet after exactly 20 s.
        Controller().UpdateMenuClips();
        ASSERT_EQ(ReadyClip(), -1);
        // Half a second later the 20 s have passed.
        m_game->m_fTotalStepTime = 120.5;
        // The first draw picks the clip and the second the jitter; the reseed gives the controller
        // the same pair.
        SeedRandomNumbers(seed);
        const int draw = NextRandomNumber() % 10;
        const int jitter = NextRandomNumber() % 3;
        SeedRandomNumbers(seed);

        Controller().UpdateMenuClips();

        // Draws 6 to 9 play nothing, yet the timer below is still expected to restart.
        EXPECT_EQ(ReadyClip(), draw < 6 ? draw : -1) << "seed " << seed;
        EXPECT_EQ(Playing(m_game.get(), Controller()), draw < 6) << "seed " << seed;
        played += draw < 6 ? 1 : 0;
        // The next wait starts up to 2 s early: a jitter of 2 sets the last clip time to 118.5, so
        // the next clip may come after 138.5 s.
        EXPECT_EQ(Controller().m_dLastMenuClip, 120.5 - jitter) << "seed " << seed;
    }
    // Over 40 seeds both outcomes are expected, so these checks fail if every seed played or none
    // did.
    EXPECT_GT(played, 0);
    EXPECT_LT(played, 40);
}

// One idle case: the comment frequency, the main time in seconds, the clip expected (-1 for none),
// and whether the last input time is expected to be reset to the main time.
struct IdleCase {
    const char* name;
    int32_t setting;
    double mainTime;
    int clip;
    bool restarted;

    friend void PrintTo(const IdleCase& c, std::ostream* out) { *out << c.name; }
};

class IdleClipTest : public VoiceTest, public ::testing::WithParamInterface<IdleCase> {};

// The last input is at 8 s, so 40.125 s leaves 32.125 s without a press, and 40.0 s leaves exactly
// 32 s, which NotYet expects to be too soon.
TEST_P(IdleClipTest, ComeAfterThirtyTwoSecondsWithoutAPress) {
    const IdleCase& c = GetParam();
    WriteClips(kIdleClips, 10);
    LoadPlaced(PlacedAt(kPlank, 0.0f, 0.0f));
    Controller().GameMode = 1;
    Controller().m_bModeGame = 1;
    Controller().m_bStartScreen = 0;
    m_game->m_nCommentFrequency = c.setting;
    Controller().m_dLastInput = 8.0;
    m_game->m_fTotalStepTime = c.mainTime;

    Controller().UpdateIdleClips();

    EXPECT_EQ(ReadyClip(), c.clip);
    // Once the wait has passed, the timer restarts at the main time whether or not a clip plays.
    EXPECT_EQ(Controller().m_dLastInput, c.restarted ? c.mainTime : 8.0);
    EXPECT_EQ(Controller().m_pMOProf->m_vTargetRel.x == kInViewX, c.clip >= 0);
}

// Every clip that plays is 5 of the ten, and both of those main times are whole milliseconds
// ending in 5 (40125 and 30008125). Settings 0 and 50 let the clip through at 40.125 s; 99 and 100
// hold it.
INSTANTIATE_TEST_SUITE_P(
    Settings, IdleClipTest,
    ::testing::Values(IdleCase{"EvenDraw", 0, 40.125, 5, true}, IdleCase{"OddDraw", 99, 40.125, -1, true},
                      IdleCase{"HalfTheTime", 50, 40.125, 5, true},
                      IdleCase{"CommentsAtAHundred", 100, 40.125, -1, true},
                      IdleCase{"NotYet", 0, 40.0, -1, false},
                      // Past 32 bits: 100 times 30008125 milliseconds.
                      IdleCase{"AfterEightHours", 0, 30008.125, 5, true}),
    [](const ::testing::TestParamInfo<IdleCase>& info) { return info.param.name; });

// Each of the first four calls turns off one condition that the last call keeps: the free lab, not
// the game mode, the start screen, or a running level. Each of these keeps the idle clip away.
TEST_F(VoiceTest, IdleClipsOnlyInACareerGameStopped) {
    WriteClips(kIdleClips, 10);
    LoadPlaced(PlacedAt(kPlank, 0.0f, 0.0f));
    m_game->m_nCommentFrequency = 0;
    // The open flag and the timers are reset on each call so that earlier calls don't leak in; the
    // running flag is cleared afterwards so the next call starts stopped.
    const auto idle = [&](int32_t gameMode, int32_t modeGame, int32_t startScreen, uint32_t running) {
        Controller().m_nVoiceOpened = 0;
        Controller().GameMode = gameMode;
        Controller().m_bModeGame = modeGame;
        Controller().m_bStartScreen = startScreen;
        Level().m_bRunning = running;
        Controller().m_dLastInput = 8.0;
        m_game->m_fTotalStepTime = 40.125;
        Controller().UpdateIdleClips();
        Level().m_bRunning = 0;
        return ReadyClip();
    };
    EXPECT_EQ(idle(0, 1, 0, 0), -1);
    EXPECT_EQ(idle(1, 0, 0, 0), -1);
    EXPECT_EQ(idle(1, 1, 1, 0), -1);
    EXPECT_EQ(idle(1, 1, 0, 1), -1);
    EXPECT_EQ(idle(1, 1, 0, 0), 5);
}

// --- the music theme -----------------------------------------------------------------------------

TEST_F(VoiceTest, AMissingThemeLeavesTheMusicStreamUnopened) {
    // Closed first, so the checks see only what OpenMusicTheme left, not an earlier theme.
    Controller().m_pMusicStream->Close();

    // Nothing is written for theme 9, so there is no file to open.
    Controller().OpenMusicTheme(9);

    // The theme number is kept even though nothing opened.
    EXPECT_EQ(Controller().m_nMusicTheme, 9);
    EXPECT_EQ(Controller().m_pMusicStream->m_pDecoder, nullptr);
    EXPECT_EQ(Controller().m_pMusicStream->m_nDataSize, 0);
}

// The career lab's certificate brings the professor in with the clip of its stage.
TEST_F(VoiceTest, ACertificateBringsTheProfessorInWithItsStagesClip) {
    WriteClips(RODAGame::kAdvancementClips, 4);
    RODAGame& c = Controller();
    // Twenty records in the lab; with this lab state the test expects the assistant certificate
    // and advancement clip 1.
    for (int i = 0; i < 20; ++i)
        c.m_pLab->AddRecord(("Experiment " + std::to_string(i + 1)).c_str());
    snprintf(c.m_szLabHeader, sizeof c.m_szLabHeader, "%s", "TOLP");
    c.m_nLevelID = 9;
    c.m_bNextAlreadyOpen = 0;
    c.GameLevelDoneContinue();
    EXPECT_EQ(ReadyClip(), 1);
    EXPECT_EQ(c.m_pMOProf->m_vTargetRel.x, kInViewX);
    EXPECT_STREQ(c.m_szCertificate, "certificate_status_assistant");
}

}  // namespace

}  // namespace voice_comment_test
