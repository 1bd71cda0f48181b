// make_lab run as a user runs it, on a small game root of test templates with tool-made
// models: a lab of several experiments with links and targets goes into a lab file the game's
// container reads, and comes back as the same text; its link entries stand at both ends; what a
// text cannot hold is not dumped; the shipped labs carry their headers.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "game/files/ExperimentBody.h"
#include "game/files/ScriptKey.h"
#include "game/files/WorldContent.h"
#include "game/files/WorldContentRecord.h"
#include "tests/support/ExperimentBodyBuilder.h"
#include "tests/support/LabFiles.h"
#include "tests/support/TempDir.h"
#include "tests/support/ToolRun.h"
#include "tests/tools/lab/LabFixtureRoot.h"
#include "tests/tools/lab/LabTexts.h"

namespace make_lab_test {

namespace {

// A header field up to its zero.
template <size_t N>
std::string Field(const char (&field)[N]) {
    // strnlen stops at N, so a field filled to its last byte with no zero still gives at most N
    // characters, and nothing past the array is read. A char[8] holding "V1.00" and three zeros
    // gives "V1.00".
    return std::string(field, strnlen(field, N));
}

// Each test gets three folders. m_root holds the game root written in SetUp, and m_dir holds the
// lab text, the dump and the messages. m_out holds only lab files, so a test can check that a
// refused run left m_out empty.
class MakeLabTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // ASSERT in SetUp ends the test before its body when the root cannot be written, with the
        // writer's error as the message.
        ASSERT_TRUE(WriteLabFixtureRoot(m_root.Path(), &error)) << error;
    }

    // Each call overwrites lab.txt in m_dir with the text and runs the tool with the root, the
    // text and the output path, in that order. The exit status is returned, and the messages land
    // in m_dir, replacing those of the previous run.
    int Make(const std::string& text, const std::string& out) {
        WriteText(m_dir.File("lab.txt"), text);
        return RunProgram(MAKE_LAB, Quoted(m_root.Path()) + " " + Quoted(m_dir.File("lab.txt")) + " " + Quoted(out),
                          m_dir.File("messages"));
    }

    // The program's text of a lab file, or the messages when it fails.
    std::string Dump(const std::string& lab, int* status) {
        // The dump goes to m_dir, not m_out, so m_out keeps only lab files. The shell redirections
        // send stdout and stderr to separate files.
        const std::string out = m_dir.File("dump");
        *status = ExitStatusOf(Quoted(MAKE_LAB) + " dump " + Quoted(m_root.Path()) + " " + Quoted(lab) + " >" +
                               Quoted(out) + " 2>" + Quoted(m_dir.File("messages")));
        // On status 0 the result is the printed text, otherwise the messages; the dump file is
        // removed afterwards either way.
        const std::string text = *status == 0 ? ReadText(out) : ReadText(m_dir.File("messages"));
        std::remove(out.c_str());
        return text;
    }

    // Loads a lab file with the game's container under the key given: its byte count.
    int Load(const std::string& name, const char* key, CWorldContent* lab, CLabHeader* header) {
        // The container is pointed at m_out, so the name is a lab file's name there without its
        // .zql, as "test" for test.zql. The result is above zero when the lab loads and zero when
        // it does not, as under a wrong key.
        SetLabPlace(lab, m_out.Path());
        return lab->Load(name.c_str(), header, sizeof *header, key);
    }

    TempDir m_root;
    TempDir m_dir;
    TempDir m_out;
};

// The lab is built, loaded with the game's container, dumped and built again. The header fields,
// the title and the records must be as the text says, the dump must be the text, and the second
// build must give the same bytes.
TEST_F(MakeLabTest, ALabComesBackAsItsText) {
    const std::string lab = m_out.File("test.zql");
    ASSERT_EQ(Make(kLabText, lab), 0) << ReadText(m_dir.File("messages"));

    CWorldContent content;
    CLabHeader header;
    ASSERT_GT(Load("test", kScriptKey, &content, &header), 0);
    EXPECT_EQ(Field(header.szCreator), "TOLP");
    EXPECT_EQ(Field(header.szProgramVersion), "V1.00");
    EXPECT_EQ(Field(header.szFormatVersion), "0.03");
    EXPECT_EQ(header.nReserved, 0u);
    EXPECT_EQ(Field(content.m_szTitle), "The test lab");
    ASSERT_EQ(content.GetCount(), 3);
    // These are the records in the text's order with their types; only the first is of type 1.
    const std::vector<std::pair<std::string, uint32_t>> records = {
        {"Gears", 1}, {"Sockets and levers", 0}, {"Nothing yet", 0}};
    for (int i = 0; i < content.GetCount(); ++i) {
        EXPECT_EQ(content.GetRecord(i)->m_szName, records[static_cast<size_t>(i)].first);
        EXPECT_EQ(content.GetRecord(i)->m_nType, records[static_cast<size_t>(i)].second);
    }

    int status = 0;
    // Dumping the lab just made must give the text exactly, line ends included.
    EXPECT_EQ(Dump(lab, &status), kLabText);
    EXPECT_EQ(status, 0);

    // The same text gives the same bytes.
    const std::string again = m_out.File("again.zql");
    ASSERT_EQ(Make(kLabText, again), 0);
    EXPECT_EQ(ReadBytes(again), ReadBytes(lab));
}

TEST_F(MakeLabTest, LinkEntriesStandAtBothEnds) {
    ASSERT_EQ(Make(kLabText, m_out.File("test.zql")), 0) << ReadText(m_dir.File("messages"));
    CWorldContent content;
    CLabHeader header;
    ASSERT_GT(Load("test", kScriptKey, &content, &header), 0);
    // Links of the text per experiment.
    const uint32_t links[] = {2, 3, 0};
    ASSERT_EQ(content.GetCount(), 3);
    for (int i = 0; i < content.GetCount(); ++i) {
        SCOPED_TRACE(content.GetRecord(i)->m_szName);
        CExperimentBody body;
        ASSERT_TRUE(body.Read(content.GetRecord(i)->GetData(), content.GetRecord(i)->GetSize(), false));
        EXPECT_EQ(body.GetLinkCount(), 2 * links[i]);
        // Entries are kept as (object, point, partner, partner point). A set the size of the link
        // count shows that no entry repeats, and the loop below then needs each entry's mirror:
        // (1, 2, 3, 4) needs (3, 4, 1, 2).
        std::set<std::tuple<uint32_t, uint32_t, uint32_t, uint32_t>> entries;
        for (uint32_t e = 0; e < body.GetLinkCount(); ++e) {
            CExperimentLink link;
            ASSERT_TRUE(body.GetLink(e, &link));
            // Every link entry carries a value of 0.
            EXPECT_EQ(link.m_fValue, 0.0f);
            entries.emplace(link.m_nObjectID, link.m_nPoint, link.m_nPartnerObjectID, link.m_nPartnerPoint);
        }
        EXPECT_EQ(entries.size(), body.GetLinkCount()) << "no entry twice";
        for (const auto& [object, point, partner, partnerPoint] : entries)
            EXPECT_EQ(entries.count({partner, partnerPoint, object, point}), 1u);
    }
}

TEST_F(MakeLabTest, ALabOfAnotherKeyDoesNotLoad) {
    ASSERT_EQ(Make(kLabText, m_out.File("test.zql")), 0) << ReadText(m_dir.File("messages"));
    CWorldContent content;
    CLabHeader header;
    EXPECT_EQ(Load("test", "another key", &content, &header), 0);

    // Nor does the program read one.
    ASSERT_TRUE(WriteLabFile(m_out.Path(), "other", LabHeader("USER", "0.03"), {{"an experiment", {}}}, "another key"));
    int status = 0;
    const std::string messages = Dump(m_out.File("other.zql"), &status);
    EXPECT_EQ(status, 1);
    EXPECT_NE(messages.find(m_out.File("other.zql") + ": does not load with the script key"), std::string::npos)
        << messages;
}

TEST_F(MakeLabTest, BadLabTextsAreRefusedAtTheirLine) {
    const std::string text = m_dir.File("lab.txt");
    const std::string out = m_out.File("bad.zql");
    // Each bad text must be refused with a message that starts with the text's path and its bad
    // line, as "make_lab: .../lab.txt:7: ". m_out must stay empty even though an output path was
    // named.
    for (const CBadRecipe& bad : kBadLabTexts) {
        SCOPED_TRACE(bad.name);
        const int status = Make(bad.recipe, out);
        ExpectRefusal(status, m_dir.File("messages"), "make_lab: " + text + ":" + std::to_string(bad.line) + ": ",
                      bad.message);
        EXPECT_EQ(m_out.Names(), std::vector<std::string>{}) << "nothing written";
    }
}

// What a lab text cannot say as the lab holds it: dump refuses the lab, naming what, rather
// than print a text the tool would refuse or read back otherwise.
TEST_F(MakeLabTest, WhatATextCannotHoldIsNotDumped) {
    const char kLevel[] = "level\r\n{\r\n\tlevel_elements\r\n\t{\r\n\t}\r\n\tlevel_bar\r\n\t{\r\n\t}\r\n}\r\n";
    struct Case {
        const char* name;
        std::string creator;
        std::string experiment;
        std::u16string description;
        uint32_t time;
        std::string message;
    };
    // Each case holds a value the lab file can carry but a text cannot. The second case counts
    // each line end as two characters: 2498 + 2 × 2 + 2498 = 5000, one past 4999. 2147483648 is
    // one past the largest time, 2147483647, and a creator of 40 characters is one past 39.
    const Case kCases[] = {
        {"a description of 5000 characters", "USER", "One", std::u16string(5000, u'x'), 10,
         "experiment \"One\": its description holds 5000 characters; a lab text holds at most 4999"},
        {"a description that grows past 4999 with its line ends", "USER", "One",
         std::u16string(2498, u'x') + u"\n\n" + std::u16string(2498, u'x'), 10,
         "experiment \"One\": its description holds 5000 characters"},
        {"a time past the largest", "USER", "One", u"", 2147483648u,
         "experiment \"One\": its time 2147483648 is more than a lab text holds (0 to 2147483647)"},
        {"a name beginning with a blank", "USER", " One", u"", 10,
         "experiment \" One\": its name begins or ends with a blank"},
        {"a creator filling its field", std::string(40, 'c'), "One", u"", 10,
         "the lab: its creator has 40 characters; a lab text holds at most 39"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        ExperimentBodyParts parts;
        parts.script = kLevel;
        parts.description = c.description;
        parts.time = c.time;
        // The lab is written with the test writer rather than the tool, because the tool would
        // refuse such a text; each case overwrites odd.zql.
        ASSERT_TRUE(WriteLabFile(m_out.Path(), "odd", LabHeader(c.creator, "0.03"),
                                 {{c.experiment, BuildExperimentBody(parts).bytes}}, kScriptKey));
        int status = 0;
        const std::string messages = Dump(m_out.File("odd.zql"), &status);
        EXPECT_EQ(status, 1);
        EXPECT_NE(messages.find("make_lab: " + m_out.File("odd.zql") + ": " + c.message), std::string::npos)
            << messages;
    }
}

TEST_F(MakeLabTest, AnUnreadableGameRootIsRefusedNamingTheFile) {
    const std::string messages = m_dir.File("messages");
    // Removing one file the root needs must make the tool refuse and name that file.
    std::remove((m_root.Path() + "/" + labfixture::kGraphicsScript).c_str());
    ExpectRefusal(Make(kLabText, m_out.File("test.zql")), messages,
                  m_root.Path() + "/" + labfixture::kGraphicsScript + ": cannot be read", "");
    // The tool must not put the removed file back.
    EXPECT_FALSE(FileExists(m_root.Path() + "/" + labfixture::kGraphicsScript)) << "the root is not written";

    // A root folder that does not exist gives status 1 and a message naming it.
    const std::string missing = m_dir.File("no-root");
    WriteText(m_dir.File("lab.txt"), kLabText);
    EXPECT_EQ(RunProgram(MAKE_LAB, Quoted(missing) + " " + Quoted(m_dir.File("lab.txt")) + " " +
                                        Quoted(m_out.File("test.zql")),
                         messages),
              1);
    EXPECT_NE(ReadText(messages).find("cannot enter the game root " + missing), std::string::npos);
    // An output path inside folders that do not exist also gives 1, and no folder or file appears
    // in m_out.
    EXPECT_EQ(Make(kLabText, m_out.File("no/such/folder/test.zql")), 1);
    EXPECT_EQ(m_out.Names(), std::vector<std::string>{});
}

TEST_F(MakeLabTest, ABadCommandLineGivesTwo) {
    WriteText(m_dir.File("lab.txt"), kLabText);
    const std::string root = Quoted(m_root.Path());
    const std::string text = Quoted(m_dir.File("lab.txt"));
    const std::string out = Quoted(m_out.File("test.zql"));
    // There are nine command lines. Each lacks an argument, has one too many, has an empty
    // argument in place of the root, the text or the output, or is a dump without its lab file or
    // with an empty one. Each must give status 2 and write nothing.
    for (const std::string& arguments :
         {std::string(""), root, root + " " + text, root + " " + text + " " + out + " extra", "'' " + text + " " + out,
          root + " '' " + out, root + " " + text + " ''", std::string("dump ") + root, "dump " + root + " ''"})
        EXPECT_EQ(RunProgram(MAKE_LAB, arguments), 2) << arguments;
    EXPECT_EQ(m_out.Names(), std::vector<std::string>{});
}

// The data set's labs: the career lab of the game's creator with its experiments, the editor's
// lab of the player's with its open experiments.
TEST(ShippedLabs, CarryTheirCreatorsAndVersions) {
    // This is the expected creator and experiment count of each shipped lab, read from the data
    // folder the build names.
    const struct {
        const char* name;
        const char* creator;
        int experiments;
    } labs[] = {{"tolp", "TOLP", 20}, {"sandbox", "USER", 3}};
    for (const auto& expected : labs) {
        SCOPED_TRACE(expected.name);
        CWorldContent lab;
        SetLabPlace(&lab, std::string(BRENLOW_DATA_DIR "/") + kGameLabFolder);
        CLabHeader header;
        ASSERT_GT(lab.Load(expected.name, &header, sizeof header, kScriptKey), 0);
        // This is a zero-filled array the size of the creator field. Comparing it with the bytes
        // after the creator's name checks the padding: after "TOLP", every byte from the fifth to
        // the field's end must be zero.
        const char creator[sizeof header.szCreator] = {};
        EXPECT_EQ(Field(header.szCreator), expected.creator);
        EXPECT_EQ(memcmp(header.szCreator + strlen(expected.creator), creator,
                         sizeof header.szCreator - strlen(expected.creator)),
                  0)
            << "zero-padded";
        EXPECT_EQ(Field(header.szProgramVersion), "V1.00");
        EXPECT_EQ(Field(header.szFormatVersion), "0.03");
        EXPECT_EQ(lab.GetCount(), expected.experiments);
    }
}

}  // namespace

}  // namespace make_lab_test
