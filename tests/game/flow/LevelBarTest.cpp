// The level bar tidied (fuzes as their dummy, equal entries merged, entries rebuilt, sorted and
// stacked on their boards), elements removed, the player's elements given back, and elements
// selected by a box, on experiments made from lab texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "game/app/Game.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/flow/SceneNames.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DOMWorld.h"
#include "game/scene/3DObject.h"
#include "game/scene/LevelRecord.h"
#include "tests/game/flow/ExperimentFixture.h"
#include "tests/support/TestElements.h"

namespace level_bar_test {

namespace {

using namespace test_elements;

constexpr float kNear = 1e-4f;

// Walks the entry's object list and counts objects named as the bar board; a tidy should leave
// exactly one on each entry.
int CountBoards(const M3DOMObject* entry) {
    int boards = 0;
    for (const CPointerList::Node* node = entry->m_pOList->m_pHead; node; node = node->m_pNext)
        boards += std::string(static_cast<const C3DObject*>(node->m_data)->m_szName) == kLevelBarBoard ? 1 : 0;
    return boards;
}

class LevelBarTest : public ExperimentTest {
protected:
    M3DOMWorld* World() const { return m_game->m_pWorld; }
    M3DOMObject* TemplateOf(const char* name) const { return World()->m_pTemplateTree->FindByName(name); }
    // A clone of the template renamed and appended to the bar with that COUNT.
    M3DOMObject* AddToBar(const char* templateName, const char* name, int count) {
        // The clone is put into the bar directly, with its parent set and appended by hand, so it
        // sits there untidied until a test calls TidyLevelBar.
        M3DOMObject* entry = M3DOMTree::CloneMO(TemplateOf(templateName), World()->m_pInstanceTree);
        entry->SetName(name);
        entry->m_nCount = count;
        entry->m_pParent = Level().m_pLevelBar;
        Level().m_pLevelBar->m_pList->Append(entry);
        return entry;
    }
};

struct TidyCase {
    const char* name;
    std::string bar;
    // The expected entries as (name, COUNT) pairs in bar order, so the order is checked too.
    std::vector<std::pair<std::string, int>> expected;

    friend void PrintTo(const TidyCase& c, std::ostream* out) { *out << c.name; }
};

// MergedCountsAddUp traces 3 + 2 = 5. In OtherKindsStayApart the plank is written first but the
// ball is expected first, so the tidy's order is what is checked.
const TidyCase kTidyCases[] = {
    {"SameKindAndValueMerge", ElementText(kBall) + ElementText(kBall), {{kBall, 2}}},
    {"MergedCountsAddUp", ElementText(kBall, {"COUNT 3"}) + ElementText(kBall, {"COUNT 2"}), {{kBall, 5}}},
    {"OtherValuesStayApart", ElementText(kBall, {"VALF 1.0"}) + ElementText(kBall), {{kBall, 1}, {kBall, 1}}},
    {"OtherKindsStayApart", ElementText(kPlank) + ElementText(kBall), {{kBall, 1}, {kPlank, 1}}},
};

class LevelBarTidyTest : public LevelBarTest, public ::testing::WithParamInterface<TidyCase> {};

// A restore tidies the bar.
TEST_P(LevelBarTidyTest, ARestoredBarIsTidy) {
    const TidyCase& c = GetParam();
    ExperimentText experiment;
    experiment.name = "Tidy";
    experiment.bar = c.bar;
    Load(experiment);
    EXPECT_EQ(EntriesOf(Level().m_pLevelBar), c.expected);
    // Each entry left after the restore carries exactly one board.
    for (const CPointerList::Node* node = Level().m_pLevelBar->m_pList->m_pHead; node; node = node->m_pNext)
        EXPECT_EQ(CountBoards(static_cast<const M3DOMObject*>(node->m_data)), 1);
}

INSTANTIATE_TEST_SUITE_P(Bars, LevelBarTidyTest, ::testing::ValuesIn(kTidyCases),
                         [](const ::testing::TestParamInfo<TidyCase>& info) { return info.param.name; });

TEST_F(LevelBarTest, AFuzeShowsAsTheFuzeDummyWithItsCount) {
    ExperimentText experiment;
    experiment.name = "Fuze";
    Load(experiment);
    // Cloned from the ball template but named tmo_fuze: the tidy replaces it with the fuze dummy
    // and keeps its count of 3.
    AddToBar(kBall, "tmo_fuze", 3);
    Level().TidyLevelBar();
    EXPECT_EQ(EntriesOf(Level().m_pLevelBar), (std::vector<std::pair<std::string, int>>{{kFuzeDummyTemplate, 3}}));
}

// Sort key first (from the template's nearest class-2 node), then the name without regard to
// case; 0.9 apart down the bar; one board each, turned back by the entry's rotation; an entry
// without a template stays as it is, logged.
TEST_F(LevelBarTest, ATidyOrdersStacksAndBoardsTheEntries) {
    M3DOMObject* pipe = TemplateOf(kPipe);
    // Making the pipe template a class-2 node gives it the sort key -5 from its VALN, so the pipe
    // sorts before every other entry.
    pipe->m_nBKS = 2;
    pipe->m_nValN = -5;
    // A template rotation that the plank entry takes on and its board has to cancel.
    TemplateOf(kPlank)->m_vRot.z = 0.5f;
    ExperimentText experiment;
    experiment.name = "Mixed";
    experiment.bar = ElementText(kPlank, {"COUNT 2"}) + ElementText(kBall) + ElementText(kPipe) +
                     ElementText(kBall, {"COUNT 3"});
    Load(experiment);
    // The log's length before the tidies, so only what the tidies log is searched.
    const size_t logStart = LogTextFrom(0).size();
    // No template of this name exists: the entry stays as it is, gets sort key 0 and is logged.
    AddToBar(kBall, "TMO_Zebra", 1);
    Level().TidyLevelBar();
    // A second tidy must not add a second board or reorder anything; CountBoards below checks the
    // boards.
    Level().TidyLevelBar();

    const M3DOMObject* bar = Level().m_pLevelBar;
    // The pipe comes first by its key of -5; the balls merge 1 + 3 = 4; the plank keeps 2; the
    // entry without a template ends the bar.
    EXPECT_EQ(EntriesOf(bar), (std::vector<std::pair<std::string, int>>{
                                  {kPipe, 1}, {kBall, 4}, {kPlank, 2}, {"TMO_Zebra", 1}}));
    EXPECT_EQ(bar->GetChild(0)->m_nSortKey, -5);
    EXPECT_EQ(bar->GetChild(3)->m_nSortKey, 0);
    for (int i = 0; i < 4; ++i) {
        const M3DOMObject* entry = bar->GetChild(i);
        SCOPED_TRACE(entry->m_szName);
        const CVector3 centre = entry->GetCenter();
        EXPECT_NEAR(centre.x, bar->m_vPos.x, kNear);
        // Entries are stacked 0.9 apart downwards: the fourth (i = 3) is centred 2.7 below the
        // bar's position.
        EXPECT_NEAR(centre.y, bar->m_vPos.y - 0.9f * static_cast<float>(i), kNear);
        ASSERT_EQ(CountBoards(entry), 1);
        // The board is read as the last object in the entry's list.
        const auto* board = static_cast<const C3DObject*>(entry->m_pOList->m_pTail->m_data);
        // Worked: the plank entry is turned by 0.5, so its board is turned by -0.5 and stands
        // square.
        EXPECT_NEAR(board->m_vOwnRot.z, -entry->m_vRot.z, kNear);
        EXPECT_NEAR(board->m_vPos.x, bar->m_vPos.x, kNear);
        EXPECT_NEAR(board->m_vPos.y, bar->m_vPos.y - 0.9f * static_cast<float>(i), kNear);
    }
    EXPECT_NEAR(bar->GetChild(2)->m_vRot.z, 0.5f, kNear);
    const std::string log = LogTextFrom(logStart);
    EXPECT_NE(log.find("TMO_Zebra"), std::string::npos) << log;
}

TEST_F(LevelBarTest, SortingByTypeIdKeepsEqualIdsInOrder) {
    ExperimentText experiment;
    experiment.name = "Types";
    experiment.bar = ElementText(kPipe) + ElementText(kBall) + ElementText(kPlank);
    Load(experiment);
    AddToBar(kBall, "second_ball", 1);
    // Unlike the tidy's order, this puts the plank before the ball; second_ball has the same type
    // as the ball and stays after it, so equal ids keep their order.
    Level().SortLevelBar();
    EXPECT_EQ(EntriesOf(Level().m_pLevelBar), (std::vector<std::pair<std::string, int>>{
                                                  {kPlank, 1}, {kBall, 1}, {"second_ball", 1}, {kPipe, 1}}));
}

TEST_F(LevelBarTest, RemovingATargetedElementLeavesItsAimerWithoutATarget) {
    Load(LinkedExperiment());
    RODALevel& level = Level();
    M3DOMObject* ball = ElementAt(level, kAimingBall);
    ASSERT_EQ(ball->m_pTarget, ElementAt(level, kZone));
    // A successful removal returns 1 and clears the aimer's target, setting its connection index
    // to -1.
    EXPECT_EQ(level.RemoveElement(level.m_pElements, ElementAt(level, kZone)), 1u);
    EXPECT_EQ(ball->m_pTarget, nullptr);
    EXPECT_EQ(ball->m_nConnectedTo, -1);
    EXPECT_EQ(level.m_pElements->m_pList->m_nCount, kLinkedElementCount - 1);
    // Not a child of that parent: nothing.
    EXPECT_EQ(level.RemoveElement(level.m_pLevelBar, ball), 0u);
}

TEST_F(LevelBarTest, RemovingALinkedPostUnlinksItsPartnerAndCountsTheLinksOff) {
    Load(LinkedExperiment());
    RODALevel& level = Level();
    // The count stands at twice the link count, so removing one end must bring it to 0.
    ASSERT_EQ(level.m_nConnections, 2 * kLinkedLinks);
    const M3DOMObject* other = ElementAt(level, kPostB);
    level.RemoveElement(level.m_pElements, ElementAt(level, kPostA));
    for (const char* tag : kDrawnTags)
        EXPECT_EQ(PointOf(other, tag)->m_pPartner, nullptr) << tag;
    EXPECT_EQ(level.m_nConnections, 0);
}

// The unlocked post and pipe go to the bar, the links they held come back as dummies, the
// snapped pipe that stays is free again, and no link is counted that is not left.
TEST_F(LevelBarTest, ReturningThePlayersElements) {
    ExperimentText experiment;
    experiment.name = "Return";
    // Elements 0 and 2 stay locked; the UNLOCKED post (1) and pipe (3) go back to the bar, and the
    // links join posts 0 and 1 on every drawn tag.
    experiment.elements = ElementText(kPost, {"POSREL -2, 0, 0"}) +
                          ElementText(kPost, {"POSREL -1, 0, 0", "UNLOCKED 1"}) +
                          ElementText(kPipe, {"POSREL -0.5, -1, 0"}) +
                          ElementText(kPipe, {"POSREL 0.5, -1, 0", "UNLOCKED 1"});
    experiment.bar = ElementText(kBall, {"COUNT 2"});
    for (const char* tag : kDrawnTags)
        experiment.links.push_back(std::string("0 ") + tag + " 1 " + tag);
    Load(experiment);
    RODALevel& level = Level();
    level.ReturnPlayerElements();

    // Only the locked post and pipe remain, in that order.
    ASSERT_EQ(level.m_pElements->m_pList->m_nCount, 2);
    const M3DOMObject* post = ElementAt(level, 0);
    const M3DOMObject* pipe = ElementAt(level, 1);
    EXPECT_STREQ(post->m_szName, kPost);
    EXPECT_STREQ(pipe->m_szName, kPipe);
    for (const char* tag : kDrawnTags)
        EXPECT_EQ(PointOf(post, tag)->m_pPartner, nullptr) << tag;
    EXPECT_EQ(PointOf(pipe, kPipeEndTag)->m_pPartner, nullptr);
    EXPECT_EQ(level.m_nConnections, 0);
    std::vector<std::pair<std::string, int>> bar = EntriesOf(level.m_pLevelBar);
    // Both lists are sorted because only the bar's contents are checked here, not its order.
    std::sort(bar.begin(), bar.end());
    std::vector<std::pair<std::string, int>> expected = {
        {kBall, 2}, {kPipe, 1}, {kPost, 1}, {kBeltDummyTemplate, 1}, {kPowerPlugDummyTemplate, 1},
        {kRopeDummyTemplate, 1}};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(bar, expected);
}

// A dummy already in the bar grows by the number; a new one counts as one of them.
TEST_F(LevelBarTest, LooseEndDummiesGrowOrAreAdded) {
    ExperimentText experiment;
    experiment.name = "Dummies";
    Load(experiment);
    RODALevel& level = Level();
    // Traced: the first call adds belt 2 and rope 3 and no power plug entry for 0; the second adds
    // 1 to the belt (3) and a new power plug entry of 4.
    level.AddLooseEndDummies(2, 0, 3);
    level.AddLooseEndDummies(1, 4, 0);
    EXPECT_EQ(EntriesOf(level.m_pLevelBar), (std::vector<std::pair<std::string, int>>{
                                                {kBeltDummyTemplate, 3}, {kRopeDummyTemplate, 3},
                                                {kPowerPlugDummyTemplate, 4}}));
}

TEST_F(LevelBarTest, PuttingAnElementInTheBarAddsOneOfItsKind) {
    ExperimentText experiment;
    experiment.name = "Put";
    experiment.elements = ElementText(kBall, {"COUNT 5"});
    experiment.bar = ElementText(kBall, {"COUNT 2"});
    Load(experiment);
    RODALevel& level = Level();
    // Putting the element in adds one to the ball entry's 2, whatever COUNT the element itself
    // carries.
    EXPECT_NE(level.PutInLevelBar(ElementAt(level, 0)), 0u);
    EXPECT_EQ(EntriesOf(level.m_pLevelBar), (std::vector<std::pair<std::string, int>>{{kBall, 3}}));
    level.AddTemplatesToLevelBar(level.m_pElements);
    // Adding the element's template gives a second bar entry rather than merging into the first.
    EXPECT_EQ(level.m_pLevelBar->m_pList->m_nCount, 2);
}

}  // namespace

}  // namespace level_bar_test
