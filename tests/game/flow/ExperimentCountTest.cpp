// Counting the experiment's elements by name, exactly or by a part of the name, over the placed
// elements, the level bar's COUNTs and the held group, which counts only when it was taken from
// the placed elements and not from the element bars.
#include <gtest/gtest.h>

#include <ostream>

#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"
#include "tests/game/flow/ExperimentFixture.h"
#include "tests/support/TestElements.h"

namespace experiment_count_test {

namespace {

using namespace test_elements;

enum class ESource { kNothingHeld, kPlaced, kElementBars };

struct CountCase {
    const char* name;
    const char* element;
    int substring;
    ESource source;
    uint32_t expected;
    uint32_t playable;

    friend void PrintTo(const CountCase& c, std::ostream* out) { *out << c.name; }
};

// Placed: two balls, a plank and an arrow; on the level bar: 3 balls, 2 pipes and an arrow.
// Held, unless nothing is: the second ball, taken from the placed. Arrows are not playable.
const CountCase kCases[] = {
    {"ExactName", kBall, 0, ESource::kNothingHeld, 5, 8},
    {"PartOfANameExactly", "tmo_ball", 0, ESource::kNothingHeld, 0, 8},
    {"PartOfAName", "tmo_ball", 1, ESource::kNothingHeld, 5, 8},
    {"EveryElement", nullptr, 0, ESource::kNothingHeld, 10, 8},
    {"EveryElementByPart", nullptr, 1, ESource::kNothingHeld, 10, 8},
    {"Arrows", "tmo_arrow", 1, ESource::kNothingHeld, 2, 8},
    {"HeldFromThePlaced", kBall, 0, ESource::kPlaced, 5, 8},
    {"HeldFromTheElementBars", kBall, 0, ESource::kElementBars, 4, 7},
    {"AnyHeldFromThePlaced", nullptr, 0, ESource::kPlaced, 10, 8},
    {"AnyHeldFromTheElementBars", nullptr, 0, ESource::kElementBars, 9, 7},
};

class ExperimentCountTest : public ExperimentTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(ExperimentCountTest, CountsThePlacedTheLevelBarAndTheHeld) {
    const CountCase& c = GetParam();
    ExperimentText experiment;
    experiment.name = "Counted";
    experiment.elements = ElementText(kBall) + ElementText(kBall) + ElementText(kPlank) + ElementText(kArrow);
    experiment.bar = ElementText(kBall, {"COUNT 3"}) + ElementText(kPipe, {"COUNT 2"}) + ElementText(kArrow);
    Load(experiment);
    RODALevel& level = Level();
    RODAGame& controller = Controller();
    if (c.source != ESource::kNothingHeld) {
        ASSERT_EQ(M3DOMTree::Reparent(controller.m_pMOSelection, ElementAt(level, 1)), 1);
        controller.m_pMOPickSource = c.source == ESource::kPlaced ? level.m_pElements : controller.m_pMOElementBars;
    }

    EXPECT_EQ(level.CountElementsNamed(c.element, c.substring), c.expected);
    EXPECT_EQ(level.CountPlayableElements(), c.playable);
}

INSTANTIATE_TEST_SUITE_P(Names, ExperimentCountTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<CountCase>& info) { return info.param.name; });

// One list: its children's COUNTs; no list counts nothing.
TEST_F(ExperimentTest, CountsOneListOrNone) {
    ExperimentText experiment;
    experiment.name = "Bar";
    experiment.bar = ElementText(kBall, {"COUNT 3"}) + ElementText(kPipe, {"COUNT 2"});
    Load(experiment);
    const RODALevel& level = Level();
    EXPECT_EQ(level.CountElements(level.m_pLevelBar, nullptr, 0), 5u);
    EXPECT_EQ(level.CountElements(level.m_pLevelBar, kPipe, 0), 2u);
    EXPECT_EQ(level.CountElements(level.m_pElements, nullptr, 0), 0u);
    EXPECT_EQ(level.CountElements(nullptr, nullptr, 0), 0u);
}

}  // namespace

}  // namespace experiment_count_test
