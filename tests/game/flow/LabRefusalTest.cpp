// What the lab operations refuse: an export that cannot be read, is of another version or
// holds a body without its fields; a texts file that is missing, empty, short of blocks or
// with a block without its brace, or a lab whose body does not walk; a lab file that cannot be
// deleted; a text the texts file cannot hold. Each refusal is said with the message of its
// operation, returns 0 and changes neither the lab in memory nor any file. A save that fails
// after an import or a replacement is said too.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "game/files/ScriptKey.h"
#include "tests/game/flow/LabFixture.h"

namespace lab_refusal_test {

namespace {

constexpr char kExportName[] = "exports/in";
constexpr char kExportFile[] = "exports/in.zqe";
constexpr char kTextsFile[] = "texts.txt";
// The lab the deletion rows delete, which is also the game's lab.
constexpr char kDeletedLab[] = "alpha";
constexpr char kReplaceError[] = "error while replacing";
const std::string kImportRefused = std::string("'") + kExportName + "' " + lab_texts::kImportFailed;

// One experiment exported with the header's version, its body as given, from a lab of the
// width given.
void WriteExport(const GameRoot& root, const char* version, const std::vector<uint8_t>& body, bool wide = false,
                 const char* name = "Seesaw") {
    CWorldContent source;
    source.m_bWide = wide ? 1 : 0;
    ASSERT_TRUE(AddLabRecords(&source, {{name, body}}));
    const CLabHeader header = LabHeader("USER", version);
    ASSERT_GT(source.ExportRecord(root.File(kExportFile).c_str(), source.GetRecord(0), &header, sizeof header,
                                  kScriptKey),
              0);
}

const std::vector<uint8_t> kCutBody = {1, 0, 0};

enum class ELabOperation { kImport, kReplaceTexts, kDeleteLab, kExportTexts };

struct LabRefusalCase {
    const char* name;
    ELabOperation operation;
    // Writes what the operation reads: files under the root, records of the lab in memory.
    void (*arrange)(const GameRoot& root, CWorldContent* lab);
    std::vector<std::string> messages;
};

void PrintTo(const LabRefusalCase& c, std::ostream* out) {
    *out << c.name;
}

class LabRefusalTest : public LabTest {
protected:
    void SetUp() override {
        LabTest::SetUp();
        std::filesystem::create_directories(m_root.File("exports"));
        FillLab({{"Lever", BodyParts(u"Lift it")}, {"Seesaw", BodyParts(u"Tip it", 45)}});
        ASSERT_GT(Controller().SaveLab(), 0);
        strcpy(m_game->m_szLabNameGame, kDeletedLab);
        WriteText(LabPath(kDeletedLab), "lab");
    }

    int Run(ELabOperation operation) const {
        switch (operation) {
        case ELabOperation::kImport:
            return Controller().ImportExperiment(kExportName, kScriptKey);
        case ELabOperation::kReplaceTexts:
            return Controller().ReplaceExperimentTexts(kTextsFile);
        case ELabOperation::kDeleteLab:
            // The answer returns nothing: what it did shows in the files and the messages.
            strcpy(Controller().m_szLabToDelete, kDeletedLab);
            Controller().m_nQuestionCode = RODAGame::kDeleteLabQuestion;
            Controller().OnQuestionAnswer(1);
            return 0;
        case ELabOperation::kExportTexts:
            return Controller().ExportExperimentTexts(kTextsFile);
        }
        return -1;
    }
};

// Each record's name and body.
std::vector<std::pair<std::string, std::vector<uint8_t>>> RecordsOf(const CWorldContent& lab) {
    std::vector<std::pair<std::string, std::vector<uint8_t>>> records;
    for (const CWorldContentRecord* record : lab.GetRecords())
        records.emplace_back(record->m_szName, DataOf(record));
    return records;
}

class LabRefusal : public LabRefusalTest, public ::testing::WithParamInterface<LabRefusalCase> {};

TEST_P(LabRefusal, IsSaidAndChangesNeitherTheLabNorAnyFile) {
    const LabRefusalCase& param = GetParam();
    param.arrange(m_root, &Lab());
    Lab().m_pCurrent = nullptr;
    const auto records = RecordsOf(Lab());
    const int wide = Lab().m_bWide;
    const auto files = RootContents(m_root);
    ClearMessages();

    EXPECT_EQ(Run(param.operation), 0);
    EXPECT_EQ(Messages(), param.messages);
    EXPECT_EQ(RecordsOf(Lab()), records);
    EXPECT_EQ(Lab().m_bWide, wide);
    EXPECT_EQ(Lab().m_pCurrent, nullptr);
    EXPECT_EQ(RootContents(m_root), files);
    EXPECT_STREQ(m_game->m_szLabNameGame, kDeletedLab);
}

void Nothing(const GameRoot&, CWorldContent*) {}

const LabRefusalCase kLabRefusals[] = {
    {"ImportOfAMissingFile", ELabOperation::kImport, Nothing, {kImportRefused}},
    {"ImportOfNoExperiment", ELabOperation::kImport,
     [](const GameRoot& root, CWorldContent*) { WriteText(root.File(kExportFile), "no experiment"); },
     {kImportRefused}},
    {"ImportOfTheOlderVersion", ELabOperation::kImport,
     [](const GameRoot& root, CWorldContent*) {
         WriteExport(root, "0.02sp", BuildExperimentBody(BodyParts(u"Older text")).bytes);
     },
     {"Laboratory 'Seesaw' has wrong format: \"0.02sp\" !!!", kImportRefused}},
    // Of the lab's width, which needs no rewriting, and of the other.
    {"ImportOfABodyCutShort", ELabOperation::kImport,
     [](const GameRoot& root, CWorldContent*) { WriteExport(root, kLabFormatVersion, kCutBody); },
     {kImportRefused}},
    {"ImportOfAnEmptyBody", ELabOperation::kImport,
     [](const GameRoot& root, CWorldContent*) { WriteExport(root, kLabFormatVersion, {}); }, {kImportRefused}},
    {"ImportOfAWideBodyCutShort", ELabOperation::kImport,
     [](const GameRoot& root, CWorldContent*) { WriteExport(root, kLabFormatVersion, kCutBody, true); },
     {kImportRefused}},

    {"ReplacementFromAMissingFile", ELabOperation::kReplaceTexts, Nothing, {kReplaceError}},
    {"ReplacementFromAnEmptyFile", ELabOperation::kReplaceTexts,
     [](const GameRoot& root, CWorldContent*) { WriteText(root.File(kTextsFile), ""); }, {kReplaceError}},
    {"ReplacementFromABlockWithoutItsBrace", ELabOperation::kReplaceTexts,
     [](const GameRoot& root, CWorldContent*) {
         WriteText(root.File(kTextsFile), "001: NAME Hebel\r\nHeb es\r\n}\r\n002: NAME Wippe\r\n{\r\nKipp es\r\n}\r\n");
     },
     {kReplaceError}},
    {"ReplacementFromOneBlockOfTwo", ELabOperation::kReplaceTexts,
     [](const GameRoot& root, CWorldContent*) { WriteText(root.File(kTextsFile), "001: NAME Hebel\r\n{\r\nHeb es\r\n}\r\n"); },
     {kReplaceError}},
    {"ReplacementFromABlockWithoutItsName", ELabOperation::kReplaceTexts,
     [](const GameRoot& root, CWorldContent*) {
         WriteText(root.File(kTextsFile), "001: NAME Hebel\r\n{\r\nHeb es\r\n}\r\n002: NAME");
     },
     {kReplaceError}},
    {"ReplacementFromABlockWithoutItsEnd", ELabOperation::kReplaceTexts,
     [](const GameRoot& root, CWorldContent*) {
         WriteText(root.File(kTextsFile), "001: NAME Hebel\r\n{\r\nHeb es\r\n}\r\n002: NAME Wippe\r\n{\r\nKipp es\r\n");
     },
     {kReplaceError}},
    // Checked before anything changes: a lab half replaced could mix bodies of both widths.
    {"ReplacementOfABodyThatDoesNotWalk", ELabOperation::kReplaceTexts,
     [](const GameRoot& root, CWorldContent* lab) {
         ASSERT_TRUE(AddLabRecords(lab, {{"Broken", kCutBody}}));
         WriteText(root.File(kTextsFile), "1 NAME A\r\n{\r\nx\r\n}\r\n2 NAME B\r\n{\r\ny\r\n}\r\n3 NAME C\r\n{\r\nz\r\n}\r\n");
     },
     {kReplaceError}},

    {"DeletionOfAMissingLab", ELabOperation::kDeleteLab,
     [](const GameRoot& root, CWorldContent*) { std::filesystem::remove(root.File("data/labs/alpha.zql")); },
     {std::string("'alpha' ") + lab_texts::kLabNotDeleted}},
    {"DeletionOfAFolder", ELabOperation::kDeleteLab,
     [](const GameRoot& root, CWorldContent*) {
         std::filesystem::remove(root.File("data/labs/alpha.zql"));
         std::filesystem::create_directories(root.File("data/labs/alpha.zql"));
     },
     {std::string("'alpha' ") + lab_texts::kLabNotDeleted}},

    {"ExportOfATextWithALineOfABrace", ELabOperation::kExportTexts,
     [](const GameRoot&, CWorldContent* lab) { AddExperiments(lab, {{"Brace", BodyParts(u"Lift it\r\n}\r\nslowly")}}); },
     {"'Brace' cannot be written to a texts file"}},
};

INSTANTIATE_TEST_SUITE_P(Operations, LabRefusal, ::testing::ValuesIn(kLabRefusals),
                         [](const ::testing::TestParamInfo<LabRefusalCase>& info) { return info.param.name; });

// The change in memory stays; the lab file is a folder, which no save replaces.
TEST_F(LabRefusalTest, ASaveThatFailsAfterAnImportOrAReplacementIsSaid) {
    std::filesystem::remove(LabPath("sandbox"));
    std::filesystem::create_directories(LabPath("sandbox"));
    const std::string notSaved = std::string("'sandbox' ") + lab_texts::kLabNotSaved;
    ClearMessages();

    WriteExport(m_root, kLabFormatVersion, BuildExperimentBody(BodyParts(u"Pull it")).bytes, false, "Pulley");
    EXPECT_EQ(Controller().ImportExperiment(kExportName, kScriptKey), 0);
    EXPECT_EQ(Messages(), (std::vector<std::string>{std::string("'Pulley' ") + lab_texts::kImported, notSaved}));
    EXPECT_EQ(NamesOf(Lab()), (std::vector<std::string>{"Lever", "Seesaw", "Pulley"}));

    ClearMessages();
    WriteText(m_root.File(kTextsFile), "1 NAME A\r\n{\r\nx\r\n}\r\n2 NAME B\r\n{\r\ny\r\n}\r\n3 NAME C\r\n{\r\nz\r\n}\r\n");
    EXPECT_EQ(Controller().ReplaceExperimentTexts(kTextsFile), 0);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"successfully replaced", notSaved}));
    EXPECT_EQ(NamesOf(Lab()), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_TRUE(std::filesystem::is_directory(LabPath("sandbox")));
}

}  // namespace

}  // namespace lab_refusal_test
