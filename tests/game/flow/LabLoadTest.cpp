// Loading and saving the editor's and the game's lab: the versions accepted, the editor's lab
// written anew for any other, the game's lab only emptied, the creator tag's warning, the
// headers each save writes, and a missing text key shown as itself.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "game/files/ScriptKey.h"
#include "game/flow/RODALevel.h"
#include "game/ui/MessageListView.h"
#include "tests/game/flow/LabFixture.h"
#include "tests/game/flow/PlayerHeader.h"

namespace lab_load_test {

namespace {

using LabLoadTest = LabTest;

// Two narrow experiments with different descriptions; the tests check that a load brings back the
// names Lever and Seesaw in this order, or a count of two.
const std::vector<TestExperiment> kTwoExperiments = {{"Lever", BodyParts(u"Lift it")},
                                                     {"Seesaw", BodyParts(u"Tip it")}};

// The header a lab file holds, read with a fresh container.
PlayerHeader HeaderInFile(const std::string& name, int* records) {
    // The file is read into a container of its own, so the controller's lab is left untouched;
    // SetLabPlace gives it the lab's place, so the bare name finds the file the controller wrote.
    CWorldContent lab;
    SetLabPlace(&lab);
    PlayerHeader header{};
    // The buffer is the player header's full size. A load above 0 counts as a success, and the
    // number of records read is passed back for the caller to check.
    EXPECT_GT(lab.Load(name.c_str(), header.data(), static_cast<int>(header.size()), kScriptKey), 0) << name;
    *records = lab.GetCount();
    return header;
}

// A version written into the editor lab's header, and whether LoadLab keeps the lab's experiments.
struct VersionCase {
    const char* version;
    bool accepted;
};

void PrintTo(const VersionCase& c, std::ostream* out) {
    *out << '"' << c.version << '"';
}

class EditorLabVersion : public LabLoadTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(EditorLabVersion, LoadsTheAcceptedOnesAndWritesANewLabForAnyOther) {
    const VersionCase& param = GetParam();
    WriteLab("sandbox", LabHeader("USER", param.version), kTwoExperiments);
    // LoadLab answers 1 in both branches, because a rejected version still ends with an empty lab
    // written under the same name.
    EXPECT_EQ(Controller().LoadLab(), 1);
    if (param.accepted) {
        EXPECT_EQ(NamesOf(Lab()), (std::vector<std::string>{"Lever", "Seesaw"}));
        EXPECT_TRUE(Messages().empty());
        return;
    }
    // The version as read, a full field of ten characters included.
    const std::string shown(param.version, strnlen(param.version, 10));
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Laboratory \"sandbox\" has wrong format: \"" + shown + "\" !!!",
                                                    lab_texts::kNewLab}));
    EXPECT_EQ(Lab().GetCount(), 0);
    int records = -1;
    // The file now carries the player's header rather than the one that was written, and it holds
    // no records.
    EXPECT_EQ(HeaderInFile("sandbox", &records), HeaderOf(Controller()));
    EXPECT_EQ(records, 0);
}

// Only the two exact strings pass. An older version, a trailing space, an over-long field and an
// empty one are all rejected.
INSTANTIATE_TEST_SUITE_P(Versions, EditorLabVersion,
                         ::testing::Values(VersionCase{"0.03", true}, VersionCase{"0.02sp", true},
                                           VersionCase{"0.02", false}, VersionCase{"0.03 ", false},
                                           VersionCase{"0.03456789AB", false}, VersionCase{"", false}));

TEST_F(LabLoadTest, AMissingLabIsReportedByItsNameWithSpaces) {
    strcpy(m_game->m_szLabNameEditor, "Mein Labor");
    // No lab file has been written yet, so both loads fail. The editor's name is quoted whole,
    // space included, and the game's lab is the fixture's "tolp".
    EXPECT_EQ(Controller().LoadLab(), 0);
    EXPECT_EQ(Messages(), (std::vector<std::string>{std::string("'Mein Labor' ") + lab_texts::kCouldNotBeLoaded}));
    EXPECT_EQ(Controller().LoadGameLab(), 0);
    EXPECT_EQ(LastMessage(), std::string("'tolp' ") + lab_texts::kCouldNotBeLoaded);

    WriteLab("Mein Labor", LabHeader("USER", "0.03"), kTwoExperiments);
    EXPECT_EQ(Controller().LoadLab(), 1);
    EXPECT_EQ(Lab().GetCount(), 2);
}

struct CreatorCase {
    std::string creator;
    std::string player;
    bool warned;
};

void PrintTo(const CreatorCase& c, std::ostream* out) {
    *out << "creator " << c.creator << ", player " << c.player;
}

class CreatorTag : public LabLoadTest, public ::testing::WithParamInterface<CreatorCase> {};

TEST_P(CreatorTag, WarnsWhenTheLabCarriesTheTagAndThePlayerDoesNot) {
    const CreatorCase& param = GetParam();
    // The whole name field is zeroed first, so a short player name ends in a terminator and no
    // earlier bytes remain.
    memset(Controller().m_szPlayerHeader, 0, RODAGame::kPlayerNameSize);
    memcpy(Controller().m_szPlayerHeader, param.player.data(), param.player.size());
    WriteLab("sandbox", LabHeader(param.creator, "0.03"), kTwoExperiments);
    EXPECT_EQ(Controller().LoadLab(), 1);
    // The warning is the only effect: the lab loads with both records either way.
    EXPECT_EQ(Messages(), param.warned ? std::vector<std::string>{lab_texts::kForbidden} : std::vector<std::string>{});
    EXPECT_EQ(Lab().GetCount(), 2);
}

// The match is case-sensitive, so "tolp" brings no warning, and a player whose own name holds the
// tag is not warned. In the long rows, 36 + 4 bytes fill the field exactly; with 38 leading bytes
// the tag runs past the field and is no longer found.
INSTANTIATE_TEST_SUITE_P(
    Creators, CreatorTag,
    ::testing::Values(CreatorCase{"TOLP", "USER", true}, CreatorCase{"the TOLP team", "Anna", true},
                      CreatorCase{"TOLP", "TOLP tester", false}, CreatorCase{"tolp", "USER", false},
                      CreatorCase{"USER", "USER", false},
                      // A full creator field, unterminated, with the tag in its last bytes.
                      CreatorCase{std::string(36, 'x') + "TOLP", "USER", true},
                      CreatorCase{std::string(38, 'x') + "TOLP", "USER", false}));

TEST_F(LabLoadTest, TheGameLabOfAnotherVersionIsOnlyEmptied) {
    WriteLab("tolp", LabHeader("TOLP", "0.01"), kTwoExperiments);
    const std::vector<unsigned char> before = LabBytes("tolp");
    FillLab(kTwoExperiments);
    // Unlike the editor's lab, a rejected game lab returns 0. It drops the experiments FillLab put
    // in memory, leaves its own file unchanged byte for byte and writes no sandbox file. It also
    // quotes the name in single quotes, where the editor's message uses double quotes.
    EXPECT_EQ(Controller().LoadGameLab(), 0);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Laboratory 'tolp' has wrong format: \"0.01\" !!!"}));
    EXPECT_EQ(Lab().GetCount(), 0);
    EXPECT_EQ(LabBytes("tolp"), before);
    EXPECT_FALSE(FileExists(LabPath("sandbox")));
}

TEST_F(LabLoadTest, TheGameLabLoadsEitherAcceptedVersionWithoutTheTagWarning) {
    // Each pass overwrites the same file. The TOLP creator tag brings no warning here, unlike in
    // the editor's load.
    for (const char* version : {"0.03", "0.02sp"}) {
        WriteLab("tolp", LabHeader("TOLP", version), kTwoExperiments);
        EXPECT_EQ(Controller().LoadGameLab(), 1) << version;
        EXPECT_EQ(Lab().GetCount(), 2) << version;
    }
    EXPECT_TRUE(Messages().empty());
}

TEST_F(LabLoadTest, TheEditorLabIsSavedWithThePlayersHeaderAndTheGameLabWithTheOneRead) {
    const CLabHeader professors = LabHeader("TOLP", "0.02sp");
    WriteLab("tolp", professors, kTwoExperiments);
    ASSERT_EQ(Controller().LoadGameLab(), 1);
    // After the game lab is loaded, the editor's save writes those same two records under sandbox.
    EXPECT_GT(Controller().SaveLab(), 0);
    EXPECT_GT(Controller().SaveGameLab(), 0);
    int records = 0;
    EXPECT_EQ(HeaderInFile("sandbox", &records), HeaderOf(Controller()));
    EXPECT_EQ(records, 2);
    PlayerHeader expected{};
    // The expected header is the lab header copied into a zeroed buffer of the player header's
    // size, since the game lab's save writes back the header it read.
    memcpy(expected.data(), &professors, sizeof professors);
    EXPECT_EQ(HeaderInFile("tolp", &records), expected);
    EXPECT_EQ(records, 2);
}

// The experiment is stored in the text form of the lab loaded last, which writes every record
// in its own width.
TEST_F(LabLoadTest, TheExperimentTakesTheWidthOfTheLabLoaded) {
    // The sequence true, false, true flips the width in both directions. Each round writes the two
    // files in opposite widths, so the flag shows which load set it last.
    for (const bool wide : {true, false, true}) {
        WriteLab("sandbox", LabHeader("USER", "0.03"), kTwoExperiments, wide);
        WriteLab("tolp", LabHeader("TOLP", "0.03"), kTwoExperiments, !wide);
        ASSERT_EQ(Controller().LoadLab(), 1);
        EXPECT_EQ(Controller().m_pLevel->m_bWideText, wide ? 1u : 0u);
        ASSERT_EQ(Controller().LoadGameLab(), 1);
        EXPECT_EQ(Controller().m_pLevel->m_bWideText, wide ? 0u : 1u);
    }
}

TEST_F(LabLoadTest, AKeyMissingFromTheStringTableIsShownAsItself) {
    // A controller built on the same game but without the fixture's string table. No sandbox file
    // exists, so the load fails.
    RODAGame bare(m_game.get());
    SetLabPlace(bare.m_pLab);
    bare.CreateMessageList();
    EXPECT_EQ(bare.LoadLab(), 0);
    // Messages are appended at the tail, so the tail holds the one the failed load added.
    const CPointerList::Node* newest = bare.m_pMessageList->m_Messages.m_pTail;
    ASSERT_NE(newest, nullptr);
    EXPECT_STREQ(static_cast<const CMessage*>(newest->m_data)->m_sText.GetText(), "'sandbox' could_not_be_load");
}

}  // namespace

}  // namespace lab_load_test
