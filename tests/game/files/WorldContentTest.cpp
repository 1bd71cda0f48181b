/*
 * Tests the lab container's file forms and list operations. The round trip of title, best score,
 * header, extra value and records is checked in narrow and wide names. The file bytes are compared
 * with the fixture's own field-by-field encoding, and single records are exported and imported.
 * Moving, replacing, deleting and clearing records, the lookup of the record before the first open
 * one, sound-device steps per record, finding a lab file in another case, and the text dump are
 * also covered. Each lab writes into a temporary directory with the ".zql" suffix, set by the
 * fixture before any Save or Load.
 */
#include "game/files/WorldContent.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "game/files/ScriptKey.h"
#include "game/files/WorldContentRecord.h"

#include "tests/game/files/LabFixture.h"
#include "tests/support/RandomBytes.h"
#include "tests/support/TempDir.h"

namespace world_content_test {

namespace {

// Every field in the file also takes kKey bytes, so a lab's five fields add 5 * kKey and a
// record's four fields add 4 * kKey.
constexpr size_t kKey = kScriptKeyLength;
// Only a wide file starts with these two bytes, 0xFE then 0xFF; they are not counted in the size
// Save or ExportRecord returns.
constexpr size_t kMarkBytes = 2;
constexpr size_t kU32 = 4;
constexpr size_t kTypeBytes = 1;
// Count, title, best score, header and extra value, each with its key.
constexpr size_t kLabFieldsBytes =
    kU32 + CWorldContent::kTitleSize + kU32 + sizeof(CLabHeader) + kU32 + 5 * kKey;

// Each file test loops over both cases, so narrow and wide names go through the same checks.
struct WidthCase {
    const char* name;
    bool wide;
};
const WidthCase kWidths[] = {{"narrow", false}, {"wide", true}};

// Records of 0, 1 and 100,000 bytes; names of the longest length and with bytes above 127.
LabContent ThreeRecords(bool wide) {
    LabContent content;
    content.wide = wide;
    content.title = "Labor f\xFCr Kugeln";
    content.bestScore = 48213;
    content.extraValue = 0xFEEDF00Du;
    content.header = FilledHeader();
    content.records = {{1, "Leer", {}},
                       {0, "Gr\xFC\xDF"
                           "e",
                        {0x5A}},
                       {1, std::string(CWorldContentRecord::kNameSize - 1, 'N'), RandomBytes(100000, 7)}};
    return content;
}

// The name field has a fixed size whatever the name's length: kNameSize bytes narrow,
// kWideNameBytes wide. A narrow record with 3 data bytes takes 1 + 4 + kNameSize + 3 + 4 * kKey.
size_t RecordFileBytes(const LabRecord& record, bool wide) {
    const size_t nameBytes = wide ? CWorldContentRecord::kWideNameBytes : CWorldContentRecord::kNameSize;
    return kTypeBytes + kU32 + nameBytes + record.data.size() + 4 * kKey;
}

// One letter a record, as the names of the records in list order.
void AddNamed(CWorldContent* lab, const std::string& letters) {
    // Single-letter names let Order spell the list as one string, so an expected order like "BAC"
    // reads directly.
    for (char letter : letters)
        lab->AddRecord(std::string(1, letter).c_str());
}

// Only meaningful when every name is one character; longer names would run together in the joined
// string.
std::string Order(const CWorldContent& lab) {
    std::string order;
    for (const std::string& name : NamesOf(lab))
        order += name;
    return order;
}

// The size is asserted first so the loop never indexes past the shorter vector; comparing data
// sizes before the bytes gives a readable failure for a 100,000-byte record.
void ExpectRecordsEqual(const std::vector<LabRecord>& actual, const std::vector<LabRecord>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE("record " + std::to_string(i));
        EXPECT_EQ(actual[i].type, expected[i].type);
        EXPECT_EQ(actual[i].name, expected[i].name);
        EXPECT_EQ(actual[i].data.size(), expected[i].data.size());
        EXPECT_TRUE(actual[i].data == expected[i].data);
    }
}

// Every test gets a fresh lab and a header filled by FilledHeader; Save and Load always pass this
// header and the script key.
class LabTest : public ::testing::Test {
protected:
    LabTest() { Configure(&lab); }

    void Configure(CWorldContent* content) const {
        // The trailing slash lets the lab put the file name straight after the directory, giving
        // dir.File(name + ".zql").
        content->SetDirectory((dir.Path() + "/").c_str());
        content->SetSuffix(".zql");
    }
    int Save(CWorldContent* content, const char* name) {
        return content->Save(name, &header, sizeof header, kScriptKey);
    }
    int Load(CWorldContent* content, const char* name) {
        return content->Load(name, &header, sizeof header, kScriptKey);
    }

    TempDir dir;
    CLabHeader header = FilledHeader();
    CWorldContent lab;
};

TEST_F(LabTest, SavedLabLoadsWithEveryFieldKept) {
    for (const WidthCase& width : kWidths) {
        SCOPED_TRACE(width.name);
        const LabContent content = ThreeRecords(width.wide);
        CWorldContent saved;
        Configure(&saved);
        FillLab(&saved, content);
        const int written = saved.Save("Round Trip", &content.header, sizeof content.header, kScriptKey);

        // The expected count is the lab's fixed fields plus each record's bytes, taken from the
        // record's data size and the name width.
        size_t fieldBytes = kLabFieldsBytes;
        for (const LabRecord& record : content.records)
            fieldBytes += RecordFileBytes(record, width.wide);
        const Bytes file = ReadBytes(dir.File("Round Trip.zql"));
        EXPECT_EQ(written, static_cast<int>(fieldBytes));
        // Wide files are two bytes longer than the written count because of the mark, which the
        // next line checks at offsets 0 and 1.
        ASSERT_EQ(file.size(), (width.wide ? kMarkBytes : 0) + fieldBytes);
        EXPECT_EQ(file[0] == 0xFE && file[1] == 0xFF, width.wide);

        CWorldContent loaded;
        Configure(&loaded);
        // Starting the loaded lab at the opposite width shows the flag comes from the file, not
        // from what the lab held before.
        loaded.m_bWide = width.wide ? 0 : 1;
        CLabHeader headerRead;
        // Filling with 0x55 makes the memcmp below fail if Load leaves any header byte unwritten.
        memset(&headerRead, 0x55, sizeof headerRead);
        EXPECT_EQ(loaded.Load("Round Trip", &headerRead, sizeof headerRead, kScriptKey), written);
        EXPECT_EQ(loaded.m_bWide, width.wide ? 1 : 0);
        EXPECT_EQ(std::string(loaded.m_szTitle), content.title);
        EXPECT_EQ(loaded.m_nBestScore, content.bestScore);
        EXPECT_EQ(loaded.m_nExtraValue, content.extraValue);
        EXPECT_EQ(memcmp(&headerRead, &content.header, sizeof headerRead), 0);
        ExpectRecordsEqual(RecordsOf(loaded), content.records);
        for (int i = 0; i < loaded.GetCount(); ++i)
            EXPECT_EQ(loaded.GetRecord(i)->m_bWide, width.wide ? 1 : 0);
        EXPECT_EQ(loaded.m_pCurrent, nullptr);
    }
}

// Laid out by the fixture with the cipher's Transform, field by field; the wide name's units
// are its bytes zero-extended.
TEST_F(LabTest, LabFileHoldsEachFieldEncipheredOnItsOwn) {
    for (const WidthCase& width : kWidths) {
        SCOPED_TRACE(width.name);
        LabContent content;
        content.wide = width.wide;
        content.title = "Golden";
        content.bestScore = 7;
        content.extraValue = 9;
        content.header = header;
        content.records = {{1, "Gr\xFC\xDF"
                               "e Kiste",
                            {1, 2, 3}}};
        CWorldContent saved;
        Configure(&saved);
        FillLab(&saved, content);
        ASSERT_GT(Save(&saved, "Golden"), 0);
        // Comparing every byte with the fixture's layout catches a field enciphered together with
        // its neighbour even when the round trip above still passes.
        EXPECT_EQ(ReadBytes(dir.File("Golden.zql")), LabFileOf(content).Joined());
    }
}

TEST_F(LabTest, ExportHoldsTheShortNameAndImportMarksTheExportingWidth) {
    for (const WidthCase& width : kWidths) {
        SCOPED_TRACE(width.name);
        // kNameSize - 2 letters plus one byte above 127 make a name of kNameSize - 1 bytes with a
        // high byte at its end.
        const LabRecord source = {1, std::string(CWorldContentRecord::kNameSize - 2, 'E') + "\xE9",
                                  RandomBytes(1000, 3)};
        CWorldContent exporter;
        FillLab(&exporter, {width.wide, "", 0, 0, header, {source}});
        CWorldContentRecord* record = exporter.GetRecord(0);
        const std::string path = dir.File(std::string(width.name) + ".zqe");
        const int written = exporter.ExportRecord(path.c_str(), record, &header, sizeof header, kScriptKey);

        EXPECT_EQ(record->m_bWide, width.wide ? 1 : 0);
        const Bytes file = ReadBytes(path);
        EXPECT_EQ(file, ExportFileOf(header, source, width.wide).Joined());
        // The return value counts the enciphered fields only, so the wide file's two mark bytes
        // are subtracted.
        EXPECT_EQ(written, static_cast<int>(file.size() - (width.wide ? kMarkBytes : 0)));

        // Imported into a lab of the other width: the mark, not the lab, sets the flag.
        CWorldContent importer;
        // The importer starts at the other width, so imported->m_bWide can only match the
        // exporter's width through the file's mark.
        importer.m_bWide = width.wide ? 0 : 1;
        CWorldContentRecord* imported = nullptr;
        CLabHeader headerRead;
        // With a final argument of 0 nothing is replaced, and the empty importer takes the record
        // at index 0.
        EXPECT_EQ(importer.ImportRecord(path.c_str(), &imported, &headerRead, sizeof headerRead, kScriptKey, 0),
                  written);
        ASSERT_NE(imported, nullptr);
        EXPECT_EQ(importer.IndexOf(imported), 0);
        EXPECT_EQ(imported->m_bWide, width.wide ? 1 : 0);
        EXPECT_EQ(memcmp(&headerRead, &header, sizeof header), 0);
        ExpectRecordsEqual(RecordsOf(importer), {source});
    }
}

// Each case starts from A, B, C; down 1 swaps the record with the next and 0 with the one before,
// while an end record moved outward or a record of no list leaves the order as it was.
TEST_F(LabTest, MoveRecordSwapsWithItsNeighbour) {
    struct MoveCase {
        const char* name;
        int index;  // -1: a record of no list
        int down;
        int result;
        const char* order;
    };
    const MoveCase cases[] = {
        {"last down stays", 2, 1, 1, "ABC"}, {"first up stays", 0, 0, 0, "ABC"}, {"first down", 0, 1, 1, "BAC"},
        {"last up", 2, 0, 1, "ACB"},         {"middle up", 1, 0, 1, "BAC"},      {"not listed", -1, 1, 0, "ABC"},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        CWorldContent content;
        AddNamed(&content, "ABC");
        // The stranger shares the lab's cipher but is never added, so MoveRecord must find it
        // absent from the list.
        CWorldContentRecord stranger(&content.m_Cipher);
        CWorldContentRecord* record = c.index < 0 ? &stranger : content.GetRecord(c.index);
        EXPECT_EQ(content.MoveRecord(record, c.down), c.result);
        EXPECT_EQ(Order(content), c.order);
    }
}

TEST_F(LabTest, ReplaceRecordPutsTheReplacementInTheOldPlace) {
    struct ReplaceCase {
        const char* name;
        int old;          // index, or -1 for a record of no list
        int replacement;  // index, or -1 for a new record named X
        int result;
        const char* order;
        bool oldDeleted;
    };
    const ReplaceCase cases[] = {
        {"a listed replacement leaves its own place", 1, 3, 1, "ADC", true},
        {"a new replacement", 1, -1, 1, "AXCD", true},
        {"itself changes nothing", 1, 1, 1, "ABCD", false},
        {"an old record of no list", -1, -1, 0, "ABCD", false},
    };
    for (const ReplaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        CWorldContent content;
        AddNamed(&content, "ABCD");
        // The current record is B at index 1, so only cases that delete B must clear m_pCurrent.
        CWorldContentRecord* current = content.GetRecord(1);
        content.m_pCurrent = current;
        CWorldContentRecord* old = c.old < 0 ? new CWorldContentRecord(&content.m_Cipher) : content.GetRecord(c.old);
        // For -1 the lookup gives no record and is replaced below by a new record named X. A
        // listed replacement such as D leaves index 3 when it takes B's place, giving "ADC".
        CWorldContentRecord* replacement = content.GetRecord(c.replacement);
        if (c.replacement < 0) {
            replacement = new CWorldContentRecord(&content.m_Cipher);
            replacement->SetName("X");
        }
        EXPECT_EQ(content.ReplaceRecord(old, replacement), c.result);
        EXPECT_EQ(Order(content), c.order);
        EXPECT_EQ(content.m_pCurrent, c.oldDeleted ? nullptr : current);
        // On a result of 0 the lab took neither record, so the test frees both itself.
        if (c.result == 0) {
            delete old;
            delete replacement;
        }
    }
}

// The record is listed twice; the sanitizer sees a second delete.
TEST_F(LabTest, DeleteRecordDeletesOnceAndClearsTheCurrentRecord) {
    AddNamed(&lab, "ABC");
    CWorldContentRecord* held = lab.GetRecord(1);
    // The same pointer is now listed twice; DeleteRecord must drop both entries but free the
    // record once, leaving "AC".
    lab.m_Records.Append(held);
    lab.m_pCurrent = held;
    lab.DeleteRecord(held);
    EXPECT_EQ(Order(lab), "AC");
    EXPECT_EQ(lab.m_pCurrent, nullptr);

    CWorldContentRecord* last = lab.GetRecord(1);
    lab.m_pCurrent = last;
    // Deleting a record that is not current leaves m_pCurrent pointing at C, and deleting the
    // unlisted stranger changes nothing.
    lab.DeleteRecord(lab.GetRecord(0));
    CWorldContentRecord stranger(&lab.m_Cipher);
    lab.DeleteRecord(&stranger);
    EXPECT_EQ(Order(lab), "C");
    EXPECT_EQ(lab.m_pCurrent, last);

    // Held twice again when the lab is cleared.
    lab.m_Records.Append(last);
    // Clear, too, must free the twice-listed record only once.
    lab.Clear();
    EXPECT_EQ(lab.GetCount(), 0);
}

// A type of 0 marks an open record. For {1, 1, 0, 1, 0} the first open is index 2, so the answer
// is index 1; an open first record has none before it, and GetRecord(-1) gives the expected
// nothing.
TEST_F(LabTest, RecordBeforeFirstOpenOne) {
    struct OpenCase {
        const char* name;
        std::vector<uint32_t> types;
        int expected;  // index, -1 for none
    };
    const OpenCase cases[] = {
        {"no records", {}, -1},
        {"none open", {1, 1}, -1},
        {"the first open", {0, 1, 0}, -1},
        {"open after two passed", {1, 1, 0, 1, 0}, 1},
        {"the last open", {1, 0}, 0},
    };
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.name);
        CWorldContent content;
        for (uint32_t type : c.types)
            content.AddRecord("R")->SetType(type);
        EXPECT_EQ(content.GetRecordBeforeFirstOpen(), content.GetRecord(c.expected));
    }
}

// With replace set, an import whose name matches a listed record takes that record's index;
// otherwise it is appended. In every case it becomes the current record.
TEST_F(LabTest, ImportWithReplaceTakesThePlaceOfTheSameName) {
    struct ImportCase {
        const char* name;
        const char* exported;
        int replace;
        const char* order;
        int index;
    };
    const ImportCase cases[] = {
        {"the same name replaced in place", "B", 1, "ABC", 1},
        {"no same name appended", "D", 1, "ABCD", 3},
        {"without replace appended", "B", 0, "ABCB", 3},
    };
    for (const ImportCase& c : cases) {
        SCOPED_TRACE(c.name);
        const LabRecord source = {1, c.exported, RandomBytes(40, 5)};
        CWorldContent exporter;
        FillLab(&exporter, {false, "", 0, 0, header, {source}});
        const std::string path = dir.File("import.zqe");
        ASSERT_GT(exporter.ExportRecord(path.c_str(), exporter.GetRecord(0), &header, sizeof header, kScriptKey), 0);

        CWorldContent content;
        AddNamed(&content, "ABC");
        // B is made current so the replace case shows the current record moving to the imported
        // one.
        content.m_pCurrent = content.GetRecord(1);
        CWorldContentRecord* imported = nullptr;
        CLabHeader headerRead;
        EXPECT_GT(content.ImportRecord(path.c_str(), &imported, &headerRead, sizeof headerRead, kScriptKey, c.replace),
                  0);
        EXPECT_EQ(Order(content), c.order);
        ASSERT_NE(imported, nullptr);
        EXPECT_EQ(content.IndexOf(imported), c.index);
        EXPECT_TRUE(RecordsOf(content)[c.index].data == source.data);
        EXPECT_EQ(content.m_pCurrent, imported);
    }
}

TEST_F(LabTest, MissingLabLeavesTheRecords) {
    AddNamed(&lab, "AB");
    CWorldContentRecord* current = lab.GetRecord(0);
    lab.m_pCurrent = current;
    // A missing file returns 0 before anything is freed, so the records and the current one
    // survive.
    EXPECT_EQ(Load(&lab, "Nirgends"), 0);
    EXPECT_EQ(Order(lab), "AB");
    EXPECT_EQ(lab.m_pCurrent, current);
}

// The owner's sound device counts one update per record handled; loading over two records counts
// 5, the two freed plus the three loaded.
TEST_F(LabTest, SoundDeviceSteppedOncePerRecord) {
    struct StepCase {
        const char* name;
        const char* records;  // the lab's before the operation
        std::function<void(CWorldContent*)> operation;
        int steps;
    };
    {
        // The source lab has no owner, so saving the file the load cases read adds no steps to any
        // counted device.
        CWorldContent source;
        Configure(&source);
        AddNamed(&source, "XYZ");
        ASSERT_GT(Save(&source, "Steps"), 0);
    }
    const StepCase cases[] = {
        {"save", "ABC", [this](CWorldContent* c) { Save(c, "Saved"); }, 3},
        {"load into an empty lab", "", [this](CWorldContent* c) { Load(c, "Steps"); }, 3},
        {"load over two records, freed first", "AB", [this](CWorldContent* c) { Load(c, "Steps"); }, 5},
        {"export", "ABC",
         [this](CWorldContent* c) {
             c->ExportRecord(dir.File("e.zqe").c_str(), c->GetRecord(1), &header, sizeof header, kScriptKey);
         },
         1},
        {"delete", "ABC", [](CWorldContent* c) { c->DeleteRecord(c->GetRecord(0)); }, 1},
        {"clear", "ABC", [](CWorldContent* c) { c->Clear(); }, 3},
        {"dump", "ABC", [this](CWorldContent* c) { c->DumpContents(dir.File("dump.txt").c_str()); }, 3},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        LabOwner owner;
        CWorldContent content(&owner);
        Configure(&content);
        AddNamed(&content, c.records);
        const int before = owner.sound->updates;
        c.operation(&content);
        EXPECT_EQ(owner.sound->updates - before, c.steps);
        content.Clear();
    }
}

TEST_F(LabTest, OwnerWithoutSoundDeviceStepsNothing) {
    LabOwner owner;
    // With the device deleted and the pointer nulled, save, load and delete must still work and
    // step nothing.
    delete owner.m_pSoundDevice;
    owner.m_pSoundDevice = nullptr;
    CWorldContent withoutDevice(&owner);
    Configure(&withoutDevice);
    AddNamed(&withoutDevice, "AB");
    EXPECT_GT(Save(&withoutDevice, "Silent"), 0);
    EXPECT_GT(Load(&withoutDevice, "Silent"), 0);
    withoutDevice.DeleteRecord(withoutDevice.GetRecord(0));
    EXPECT_EQ(Order(withoutDevice), "B");
}

// Append returns the bytes added; ReadBytes returns 1 for a whole read and 0 past the end, leaving
// the buffer as it was. The three fields add up to 4 + 10 + 4 = 18 bytes.
TEST_F(LabTest, RecordReadToItsLastFieldIsSavedWhole) {
    CWorldContentRecord* record = lab.AddRecord("Cursor");
    const Bytes fields[] = {U32Bytes(10), RandomBytes(10, 9), U32Bytes(100)};
    Bytes whole;
    for (const Bytes& field : fields) {
        EXPECT_EQ(record->Append(field.data(), static_cast<uint32_t>(field.size())), field.size());
        whole.insert(whole.end(), field.begin(), field.end());
    }
    record->SetPosition(0);
    for (const Bytes& field : fields) {
        Bytes read(field.size());
        EXPECT_EQ(record->ReadBytes(read.data(), static_cast<uint32_t>(read.size())), 1);
        EXPECT_EQ(read, field);
    }
    uint8_t beyond = 0x77;
    EXPECT_EQ(record->ReadBytes(&beyond, 1), 0);
    EXPECT_EQ(beyond, 0x77);
    EXPECT_EQ(record->GetPosition(), whole.size());

    // Stopped before the last field, as a reader of the text alone does.
    record->SetPosition(static_cast<uint32_t>(whole.size() - kU32));
    ASSERT_GT(Save(&lab, "Cursor"), 0);
    CWorldContent loaded;
    Configure(&loaded);
    ASSERT_GT(Load(&loaded, "Cursor"), 0);
    ASSERT_EQ(loaded.GetCount(), 1);
    EXPECT_EQ(loaded.GetRecord(0)->GetSize(), whole.size());
    EXPECT_EQ(RecordsOf(loaded)[0].data, whole);
}

// Lookup ignores case, and saving under another case overwrites the existing file instead of
// adding a second one, so the directory keeps one name.
TEST_F(LabTest, LabNameInAnotherCaseIsFound) {
    AddNamed(&lab, "AB");
    ASSERT_GT(Save(&lab, "Mein Labor"), 0);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"Mein Labor.zql"});

    CWorldContent loaded;
    Configure(&loaded);
    EXPECT_GT(Load(&loaded, "mein labor"), 0);
    EXPECT_EQ(Order(loaded), "AB");
    // Saved under another case, the same file is replaced.
    loaded.AddRecord("C");
    EXPECT_GT(Save(&loaded, "MEIN LABOR"), 0);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"Mein Labor.zql"});
    EXPECT_GT(Load(&lab, "Mein Labor"), 0);
    EXPECT_EQ(Order(lab), "ABC");
}

TEST_F(LabTest, DumpListsTheRecordsNumberedFromOne) {
    const std::string path = dir.File("dump.txt");
    // An empty lab still dumps the heading and a blank line and returns 1. Each record adds a
    // newline and then its 1-based number in three digits, with no newline at the end.
    EXPECT_EQ(lab.DumpContents(path.c_str()), 1);
    EXPECT_EQ(ReadText(path), "*** World Content File\n\n");
    lab.AddRecord("Erste Kiste");
    lab.AddRecord("Zweite");
    EXPECT_EQ(lab.DumpContents(path.c_str()), 1);
    EXPECT_EQ(ReadText(path), "*** World Content File\n\n\n001: Erste Kiste\n002: Zweite");
}

}  // namespace

}  // namespace world_content_test
