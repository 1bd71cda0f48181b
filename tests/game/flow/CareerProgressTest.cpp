// One experiment after another in a career lab of 20: the certificates after every fifth with
// their stages and keys, none when the next one had been passed before or for a lab whose
// creator merely contains the career's; after the last one the start screen with the game's
// lab read again.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

#include "game/app/Game.h"
#include "game/files/WorldContent.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/scene/3DOMObject.h"
#include "tests/game/flow/CareerFixture.h"

namespace career_progress_test {

namespace {

constexpr char kNoCertificate[] = "none yet";

class ProgressTest : public CareerTest {
protected:
    // The level-done dialog continued from experiment id, the next one never passed (or, with
    // nextOpen, passed before).
    void ContinueFrom(int id, int32_t nextOpen = 0) {
        RODAGame& c = Controller();
        c.m_nLevelID = id;
        c.m_bNextAlreadyOpen = nextOpen;
        c.nMode = 0;
        c.m_pMOCertificate->SetVisible(0);
        strcpy(c.m_szCertificate, kNoCertificate);
        c.GameLevelDoneContinue();
    }
    bool CertificateShown() const {
        return Controller().m_pMOCertificate->m_bVisible != 0 && Controller().nMode == 3;
    }
};

TEST_F(ProgressTest, ACertificateFollowsEveryFifthExperimentWithItsStage) {
    UseGameLab(kCareerCount);
    const std::string stages[] = {"certificate_status_trainee", "certificate_status_assistant",
                                  "certificate_status_doctor", "certificate_status_professor"};
    for (int id = 0; id < kCareerCount; ++id) {
        SCOPED_TRACE("experiment index " + std::to_string(id));
        ContinueFrom(id);
        const bool due = (id + 1) % 5 == 0;
        EXPECT_EQ(CertificateShown(), due);
        EXPECT_EQ(Controller().m_szCertificate, due ? stages[id / 5] : std::string(kNoCertificate));
        // The certificate stays until it is left; otherwise the next experiment is played.
        EXPECT_EQ(Controller().m_nLevelID, due ? id : id + 1);
        if (!due) {
            EXPECT_STREQ(Level().m_szName, ("Experiment " + std::to_string(id + 2)).c_str());
        }
    }
}

struct NoCertificateCase {
    const char* name;
    const char* creator;
    int32_t nextOpen;

    friend void PrintTo(const NoCertificateCase& c, std::ostream* out) { *out << c.name; }
};

class NoCertificateTest : public ProgressTest, public ::testing::WithParamInterface<NoCertificateCase> {};

TEST_P(NoCertificateTest, GoesOnToTheNextExperiment) {
    const NoCertificateCase& p = GetParam();
    UseGameLab(kCareerCount, p.creator);
    ContinueFrom(4, p.nextOpen);
    EXPECT_FALSE(CertificateShown());
    EXPECT_STREQ(Controller().m_szCertificate, kNoCertificate);
    EXPECT_EQ(Controller().m_nLevelID, 5);
    EXPECT_STREQ(Level().m_szName, "Experiment 6");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NoCertificateTest,
    ::testing::Values(NoCertificateCase{"NextPassedBefore", kCareerCreator, 1},
                      NoCertificateCase{"CreatorContainsTheTag", "TOLPX", 0},
                      NoCertificateCase{"CreatorEndsWithTheTag", "My TOLP", 0},
                      NoCertificateCase{"CreatorInOtherCase", "tolp", 0}),
    [](const ::testing::TestParamInfo<NoCertificateCase>& info) { return info.param.name; });

// A creator that fills its whole field, unterminated, is no career lab either.
TEST_F(ProgressTest, ACreatorFillingItsFieldIsNoCareerLab) {
    UseGameLab(kCareerCount, std::string("TOLP") + std::string(RODAGame::kPlayerNameSize - 4, ' '));
    ContinueFrom(4);
    EXPECT_FALSE(CertificateShown());
}

TEST_F(ProgressTest, AfterTheLastExperimentTheStartScreenReadsTheGamesLabAgain) {
    UseGameLab(kCareerCount);
    Controller().StartNewGame(kCareerCount - 1);
    Controller().m_pLab->DeleteRecord(Controller().m_pLab->GetRecord(0));
    Controller().m_pLevel->m_nLevelCompletedTries = 2;
    Controller().m_bReplay = 1;
    ContinueFrom(kCareerCount - 1, 1);
    EXPECT_EQ(Controller().m_bStartScreen, 1);
    EXPECT_EQ(Controller().m_pMOMenu->m_bVisible, 1);
    EXPECT_EQ(Controller().m_pLab->GetCount(), kCareerCount);
    EXPECT_EQ(Controller().m_nLevelID, kCareerCount);
    EXPECT_EQ(Controller().m_bReplay, 0);
    EXPECT_EQ(Level().m_nLevelCompletedTries, 0u);
}

// Leaving the certificate plays the next experiment and takes the certificate down.
TEST_F(ProgressTest, TheNextExperimentTakesTheCertificateDown) {
    UseGameLab(kCareerCount);
    ContinueFrom(9);
    ASSERT_TRUE(CertificateShown());
    Controller().InitNextLevel();
    EXPECT_EQ(Controller().m_pMOCertificate->m_bVisible, 0);
    EXPECT_EQ(Controller().m_nLevelID, 10);
    EXPECT_STREQ(Level().m_szName, "Experiment 11");
}

}  // namespace

}  // namespace career_progress_test
