// What a restore works out beyond the body's own fields: the countdown (only for a level not
// solved since it was loaded), the bonus from the level bar, the element total without the
// arrows, the bonus bird by its COUNT, the airships' gondolas upright, the pick source forgotten.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/scene/3DOMObject.h"
#include "tests/game/flow/ExperimentFixture.h"
#include "tests/support/TestElements.h"

namespace experiment_restore_test {

namespace {

using namespace test_elements;

// The record's allowance, and the countdown a solved level had before it was restored again.
constexpr uint32_t kRecordTime = 60;
constexpr double kTimeLeftBefore = 12.5;
constexpr uint32_t kTimeLimitBefore = 40;

struct RestoreCase {
    const char* name;
    std::string elements;
    std::string bar;
    uint32_t completedTries;
    double timeLeft;
    uint32_t timeLimit;
    uint32_t bonus;
    int32_t elementTotal;
    uint32_t bonusBird;

    friend void PrintTo(const RestoreCase& c, std::ostream* out) { *out << c.name; }
};

std::string Counted(const char* name, int count) {
    return ElementText(name, {"COUNT " + std::to_string(count)});
}

const std::string kOneBall = ElementText(kBall);

const RestoreCase kCases[] = {
    {"FirstLoad", kOneBall, "", 0, kRecordTime, kRecordTime, 0, 1, 0},
    {"SolvedSinceLoaded", kOneBall, "", 1, kTimeLeftBefore, kTimeLimitBefore, 0, 1, 0},
    {"BarCounts", kOneBall, Counted(kBall, 3) + Counted(kPlank, 2), 0, kRecordTime, kRecordTime, 250, 6, 0},
    {"Arrows", kOneBall + ElementText(kArrow), Counted(kArrow, 2) + Counted(kBall, 1), 0, kRecordTime, kRecordTime,
     150, 2, 0},
    {"BonusBirdNoneLeft", kOneBall, Counted(kBonusBird, 0), 0, kRecordTime, kRecordTime, 0, 1, 0},
    {"BonusBirdInTheBar", kOneBall, Counted(kBonusBird, 1), 0, kRecordTime, kRecordTime, 50, 2, 1},
    {"BonusBirdPlaced", kOneBall + ElementText(kBonusBird), "", 0, kRecordTime, kRecordTime, 0, 2, 1},
};

class ExperimentRestoreTest : public ExperimentTest, public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(ExperimentRestoreTest, WorksOutTheCountdownBonusElementTotalAndBonusBird) {
    const RestoreCase& c = GetParam();
    RODALevel& level = Level();
    level.m_nLevelCompletedTries = c.completedTries;
    level.m_dTimeLeft = kTimeLeftBefore;
    level.m_nTimeLimit = kTimeLimitBefore;
    level.m_bBonusBirdPresent = 1 - c.bonusBird;
    Controller().m_nElementsPlaced = -1;
    Controller().m_pMOPickSource = level.m_pElements;
    ExperimentText experiment;
    experiment.name = c.name;
    experiment.elements = c.elements;
    experiment.bar = c.bar;
    experiment.time = kRecordTime;

    Load(experiment);

    EXPECT_EQ(level.m_nTime, kRecordTime);
    EXPECT_EQ(level.m_dTimeLeft, c.timeLeft);
    EXPECT_EQ(level.m_nTimeLimit, c.timeLimit);
    EXPECT_EQ(level.m_nBonus, c.bonus);
    EXPECT_EQ(Controller().m_nElementsPlaced, c.elementTotal);
    EXPECT_EQ(level.m_bBonusBirdPresent, c.bonusBird);
    EXPECT_EQ(Controller().m_pMOPickSource, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Levels, ExperimentRestoreTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<RestoreCase>& info) { return info.param.name; });

// The gondola turns about x while the airship runs; a stored turn does not come back. Other
// elements' parts keep theirs.
TEST_F(ExperimentTest, SetsTheAirshipsGondolaUpright) {
    ExperimentText experiment;
    experiment.name = "Airship";
    experiment.elements = std::string("\t\t") + kAirship + "\n\t\t{\n\t\t\tPOSREL -1, 1, 0\n\t\t\t" + kAirshipGondola +
                          "\n\t\t\t{\n\t\t\t\tROT xyz 1.5, 0.25, 0\n\t\t\t}\n\t\t}\n" + "\t\t" + kCandle +
                          "\n\t\t{\n\t\t\tPOSREL 1, 1, 0\n\t\t\t" + kCandleFlameHolder +
                          "\n\t\t\t{\n\t\t\t\tROT xyz 1.5, 0, 0\n\t\t\t}\n\t\t}\n";

    Load(experiment);

    const M3DOMObject* airship = ElementAt(Level(), 0);
    ASSERT_EQ(airship->m_nTypeID, kAirshipType);
    const M3DOMObject* gondola = airship->GetChild(0);
    ASSERT_NE(gondola, nullptr);
    EXPECT_STREQ(gondola->m_szName, kAirshipGondola);
    EXPECT_EQ(gondola->m_vRot.x, 0.0f);
    EXPECT_FLOAT_EQ(gondola->m_vRot.y, 0.25f);
    const M3DOMObject* flame = ElementAt(Level(), 1)->GetChild(0);
    ASSERT_NE(flame, nullptr);
    EXPECT_FLOAT_EQ(flame->m_vRot.x, 1.5f);
}

}  // namespace

}  // namespace experiment_restore_test
