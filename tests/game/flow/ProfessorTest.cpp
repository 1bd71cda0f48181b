// The professor figure through the input update's frames on OpenAL Soft's null output: sent in
// with a clip, shown, the clip started once it stands in view, its mouth moving while it talks,
// sent back and hidden when the clip ends or speech goes off; and the music theme the set-up
// opens on the default data set.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>

#include "engine/sound/SoundDevice.h"
#include "engine/sound/SoundOgg.h"
#include "game/app/Game.h"
#include "game/flow/ProfessorState.h"
#include "game/flow/RODAGame.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DObject.h"
#include "tests/game/flow/FixedSteps.h"
#include "tests/game/flow/VoiceFixture.h"
#include "tests/support/GameFlowFixture.h"
#include "tests/support/TestElements.h"

namespace professor_test {

namespace {

constexpr float kInViewX = -3.0f;
constexpr double kFrame = 0.02;
// Frames enough for the figure to cross the board at its test speed.
constexpr int kMostFrames = 500;

class ProfessorTest : public VoiceTest {
protected:
    void SetUp() override {
        VoiceTest::SetUp();
        if (HasFatalFailure())
            return;
        Controller().m_bStartScreen = 0;
        m_prof = Controller().m_pMOProf;
        ASSERT_NE(m_prof, nullptr);
        // The figure of the game's scripts: a head with the eyes and a mouth, sliding in and
        // out at its speed.
        M3DOMTree* tree = m_prof->m_pTree;
        m_head = new M3DOMObject(tree);
        M3DOMTree::Reparent(m_prof, m_head);
        auto* eyes = new M3DOMObject(tree);
        M3DOMTree::Reparent(m_head, eyes);
        m_mouth = m_head->AddO(test_elements::kPlankModel, CVector3(0.0f, 0.0f, 0.0f));
        ASSERT_NE(m_mouth, nullptr);
        snprintf(m_mouth->m_szName, sizeof m_mouth->m_szName, "%s", "o_prof_mouth");
        m_prof->m_bRelative = 1;
        m_prof->m_fVelocity = 20.0f;
        m_prof->m_vPosRel.x = Controller().m_Professor.fRestX;
        m_prof->SetVisible(0);
        WriteClips(kLevelStartClips, 12);
    }

    // One frame: the fixed steps that move the figure, then the input update.
    void RunFrame(double dt = kFrame) {
        RunSubSteps(m_game.get(), static_cast<int>(dt / kFixedSubStep + 0.5));
        Controller().Update(dt);
    }
    // Frames until the figure has arrived where it was sent: false when it never does.
    bool RunUntilArrived() {
        for (int i = 0; i < kMostFrames; ++i) {
            RunFrame();
            if (m_prof->m_bArrived)
                return true;
        }
        return false;
    }
    bool Talking() const { return m_game->m_pSoundDevice->IsSoundPlaying(Controller().m_pVoiceStream) != 0; }

    M3DOMObject* m_prof = nullptr;
    M3DOMObject* m_head = nullptr;
    C3DObject* m_mouth = nullptr;
};

TEST_F(ProfessorTest, ComesInTalksAndGoesBackWhenTheClipEnds) {
    ASSERT_EQ(Controller().OpenOggFromDirByID(kLevelStartClips, 11), 1);
    Controller().SendProfessorIn();
    EXPECT_EQ(m_prof->m_vTargetRel.x, kInViewX);

    RunFrame();
    EXPECT_TRUE(m_prof->m_bVisible);
    EXPECT_FALSE(Talking());

    ASSERT_TRUE(RunUntilArrived());
    EXPECT_FLOAT_EQ(m_prof->m_vPosRel.x, kInViewX);
    // The arrival is seen by the frame that follows the step.
    if (!Talking())
        RunFrame(0.0);
    ASSERT_TRUE(Talking());
    EXPECT_EQ(m_mouth->m_nFrameA, 0u);
    EXPECT_EQ(m_mouth->m_nFrameB, 1u);
    const uint32_t second = m_mouth->m_nFrameB;

    // 17.5 changes a second: one within 0.06 s.
    Controller().Update(0.06);
    ASSERT_TRUE(Talking());
    EXPECT_EQ(m_mouth->m_nFrameA, second);
    EXPECT_LT(m_mouth->m_nFrameB, 10u);
    EXPECT_FLOAT_EQ(m_mouth->m_fFrameBlend, 0.0f);
    Controller().Update(0.02);
    EXPECT_FLOAT_EQ(m_mouth->m_fFrameBlend, 0.35f);

    EndClip();
    RunFrame();
    EXPECT_EQ(m_prof->m_vTargetRel.x, Controller().m_Professor.fRestX);
    EXPECT_EQ(Controller().m_nVoiceOpened, 0);
    ASSERT_TRUE(RunUntilArrived());
    RunFrame();
    EXPECT_FALSE(m_prof->m_bVisible);
    // Nothing is played again.
    EXPECT_FALSE(Talking());
}

TEST_F(ProfessorTest, GoesBackAtOnceWhenSpeechIsSwitchedOff) {
    ASSERT_EQ(Controller().OpenOggFromDirByID(kLevelStartClips, 11), 1);
    Controller().SendProfessorIn();
    ASSERT_TRUE(RunUntilArrived());
    RunFrame(0.0);
    ASSERT_TRUE(Talking());

    m_game->m_nSpeech = 0;
    Controller().Update(0.0);

    EXPECT_EQ(m_prof->m_vTargetRel.x, Controller().m_Professor.fRestX);
    EXPECT_EQ(m_prof->m_bArrived, 0);
    EXPECT_EQ(Controller().m_nVoiceOpened, 0);
}

TEST_F(ProfessorTest, StaysBackWithoutAClip) {
    Controller().SendProfessorIn();
    RunFrame();

    EXPECT_EQ(m_prof->m_vTargetRel.x, Controller().m_Professor.fRestX);
    EXPECT_FALSE(m_prof->m_bVisible);
}

TEST_F(ProfessorTest, TheHeadTurnsTowardsItsLookTargetsWhileInView) {
    ASSERT_EQ(Controller().OpenOggFromDirByID(kLevelStartClips, 11), 1);
    Controller().SendProfessorIn();
    ASSERT_TRUE(RunUntilArrived());
    RunFrame(0.0);
    ASSERT_TRUE(Talking());
    const ProfessorState& state = Controller().m_Professor;
    EXPECT_GE(state.fLookTarget[0], -0.3927f);
    EXPECT_LE(state.fLookTarget[0], -0.1963f);
    EXPECT_GE(state.fLookTarget[1], -0.3534f);
    EXPECT_LE(state.fLookTarget[1], -0.1570f);

    const CVector3 angle = m_head->m_vRot;
    const CVector3 rate = m_head->m_vAngularVelocity;

    Controller().Update(0.01);

    EXPECT_FLOAT_EQ(m_head->m_vAngularVelocity.x, rate.x + (state.fLookTarget[0] - angle.x - rate.x) * 5.0f * 0.01f);
    EXPECT_FLOAT_EQ(m_head->m_vAngularVelocity.y, rate.y + (state.fLookTarget[1] - angle.y - rate.y) * 3.0f * 0.01f);
}

// --- the music theme at set-up -------------------------------------------------------------------

struct MusicCase {
    const char* name;
    uint32_t music;
    int theme;

    friend void PrintTo(const MusicCase& c, std::ostream* out) { *out << c.name; }
};

class MusicSetUpTest : public GameFlowTest, public ::testing::WithParamInterface<MusicCase> {
protected:
    MusicSetUpTest() : GameFlowTest(ERoot::kPristine) {}
};

TEST_P(MusicSetUpTest, OpensTheThemeBelowTheSetting) {
    const MusicCase& c = GetParam();
    ASSERT_TRUE(StartToControllerSetUp());
    m_game->m_nMusic = c.music;

    Controller().InitGame();

    EXPECT_EQ(Controller().m_nMusicTheme, c.theme);
    CSoundOgg* stream = Controller().m_pMusicStream;
    if (c.theme < 0) {
        EXPECT_EQ(stream->m_pDecoder, nullptr);
        return;
    }
    char path[64];
    snprintf(path, sizeof path, "data/music/theme%02d.ogg", c.theme);
    CSoundOgg expected;
    ASSERT_TRUE(expected.Open(path, 1));
    EXPECT_NE(stream->m_pDecoder, nullptr);
    EXPECT_EQ(stream->m_nDataSize, expected.m_nDataSize);
    EXPECT_EQ(stream->m_nFileSize, expected.m_nFileSize);
}

INSTANTIATE_TEST_SUITE_P(Settings, MusicSetUpTest,
                         ::testing::Values(MusicCase{"Off", 0, -1}, MusicCase{"FirstTheme", 1, 0},
                                           MusicCase{"SecondTheme", 2, 1}, MusicCase{"Three", 3, -1},
                                           MusicCase{"Five", 5, -1}),
                         [](const ::testing::TestParamInfo<MusicCase>& info) { return info.param.name; });

}  // namespace

}  // namespace professor_test
