// Labs and exported experiments that are cut, lie about their sizes or fail the key: each is
// refused without allocating beyond the file, keeping the records before the failing one; and
// a save whose commit fails leaves the old file as it was.
#include "game/files/WorldContent.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/AtomicFileTestHooks.h"
#include "game/files/ScriptKey.h"
#include "game/files/WorldContentRecord.h"

#include "tests/game/files/LabFixture.h"
#include "tests/support/RandomBytes.h"
#include "tests/support/TempDir.h"

namespace world_content_hostile_test {

namespace {

// A key of the same length that is not the game's.
constexpr char kOtherKey[] = "5k2$&r/8QXVTRZ=?w!t&";
// Equal lengths mean a field under the other key keeps the same size as under the game's key, so
// only the key bytes differ.
static_assert(sizeof kOtherKey == sizeof kScriptKey);
// Fields of a narrow lab and of a narrow export.
constexpr size_t kCountField = 0;
constexpr size_t kTitleField = 1;
constexpr size_t kExportHeaderField = 0;
// Room for what reading allocates besides the file's fields: paths, single small fields.
constexpr size_t kAllocationSlack = 4096;
// Data sizes announced past the end of the file, up to the largest a field can state.
const uint32_t kSizesPastTheFile[] = {1u << 20, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu - kScriptKeyLength + 1,
                                      0xFFFFFFFFu};

// Three records, the middle one empty; the lab the hostile files are made from.
LabContent BaseLab(bool wide) {
    LabContent content;
    content.wide = wide;
    content.title = "Feindlich";
    content.bestScore = 3;
    content.extraValue = 4;
    content.header = FilledHeader();
    // The middle record has flag 0 and no data, so reading must take an empty data field between
    // two full ones.
    content.records = {{1, "Erste", RandomBytes(5, 1)}, {0, "Leer", {}}, {1, "Dritte", RandomBytes(7, 2)}};
    return content;
}

// recordsKept is how many of the source lab's records, counted from the first, must remain after
// the refused load.
struct HostileCase {
    std::string name;
    Bytes file;
    size_t recordsKept;
};

// The file is taken by value and the changed copy returned, so every case starts from the
// unchanged base file.
FieldFile WithPlain(FieldFile file, size_t field, const Bytes& plain) {
    file.fields[field].plain = plain;
    return file;
}

// The field keeps its plain bytes under a different key, so it is the only field that differs from
// the base file.
FieldFile WithKey(FieldFile file, size_t field, const char* key) {
    file.fields[field].key = key;
    return file;
}

FieldFile WithEveryKey(FieldFile file, const char* key) {
    for (FileField& field : file.fields)
        field.key = key;
    return file;
}

// The data size of the field at `sizeField` set to one past what the file holds after the
// size field and the name, then to the sizes past the file.
std::vector<std::pair<std::string, Bytes>> SizesPastTheFile(const FieldFile& file, size_t sizeField) {
    // `left` counts the bytes after the field that follows the size field, that is, after the
    // record's name.
    const size_t left = file.Joined().size() - file.FieldEnds()[sizeField + 1];
    std::vector<std::pair<std::string, Bytes>> files;
    // A stated size is taken to need kScriptKeyLength more bytes than it states, so left -
    // kScriptKeyLength + 1 is the smallest size that no longer fits in `left`.
    const uint32_t onePast = static_cast<uint32_t>(left - kScriptKeyLength + 1);
    files.emplace_back("one past the file", WithPlain(file, sizeField, U32Bytes(onePast)).Joined());
    // The fixed sizes reach up to 0xFFFFFFFF; one of them is 0xFFFFFFFF - kScriptKeyLength + 1,
    // where adding kScriptKeyLength gives exactly 2^32 and wraps to 0 in 32 bits.
    for (uint32_t size : kSizesPastTheFile)
        files.emplace_back(std::to_string(size), WithPlain(file, sizeField, U32Bytes(size)).Joined());
    return files;
}

std::vector<HostileCase> HostileLabs() {
    const LabContent narrow = BaseLab(false);
    const LabContent wide = BaseLab(true);
    const FieldFile narrowFile = LabFileOf(narrow);
    const FieldFile wideFile = LabFileOf(wide);
    // The wide file's first field is removed, leaving its wide fields without the two-byte 0xFE
    // 0xFF field that the narrow copy below gets in front.
    FieldFile unmarked = wideFile;
    unmarked.fields.erase(unmarked.fields.begin());
    FieldFile marked = narrowFile;
    marked.fields.insert(marked.fields.begin(), FileField{{0xFE, 0xFF}, kScriptKey, true});

    // A failure inside record i keeps the i records before it, so a bad second name keeps 1 and a
    // bad third data keeps 2; a count of 4 or 0xFFFFFFFF still keeps all three, because reading
    // fails only at the missing fourth record.
    std::vector<HostileCase> cases = {
        {"empty", {}, 0},
        {"one byte", {0xFE}, 0},
        {"the mark alone", {0xFE, 0xFF}, 0},
        {"a wrong key", WithEveryKey(narrowFile, kOtherKey).Joined(), 0},
        {"the title under another key", WithKey(narrowFile, kTitleField, kOtherKey).Joined(), 0},
        {"the count one past the records", WithPlain(narrowFile, kCountField, U32Bytes(4)).Joined(), 3},
        {"the count 0xFFFFFFFF", WithPlain(narrowFile, kCountField, U32Bytes(0xFFFFFFFFu)).Joined(), 3},
        {"the second name under another key",
         WithKey(narrowFile, LabFieldIndex(narrow, 1, RecordPart::kName), kOtherKey).Joined(), 1},
        {"the third data under another key",
         WithKey(narrowFile, LabFieldIndex(narrow, 2, RecordPart::kData), kOtherKey).Joined(), 2},
        {"the third size one short of its data",
         WithPlain(narrowFile, LabFieldIndex(narrow, 2, RecordPart::kSize), U32Bytes(6)).Joined(), 2},
        {"a wide lab without its mark", unmarked.Joined(), 0},
        {"a narrow lab behind a mark", marked.Joined(), 0},
    };
    // A size past the file on the second record keeps only the first record, in narrow and wide
    // labs alike.
    for (const auto& [name, file] : SizesPastTheFile(narrowFile, LabFieldIndex(narrow, 1, RecordPart::kSize)))
        cases.push_back({"the second size " + name, file, 1});
    for (const auto& [name, file] : SizesPastTheFile(wideFile, LabFieldIndex(wide, 1, RecordPart::kSize)))
        cases.push_back({"the second wide size " + name, file, 1});
    return cases;
}

std::vector<HostileCase> HostileExports() {
    const LabRecord record = {1, "Kiste", RandomBytes(9, 4)};
    const CLabHeader header = FilledHeader();
    const FieldFile narrow = ExportFileOf(header, record, false);
    const FieldFile wide = ExportFileOf(header, record, true);
    // An export holds one record, so every case, including a wide name in a narrow field, must
    // leave nothing imported.
    std::vector<HostileCase> cases = {
        {"empty", {}, 0},
        {"one byte", {0xFE}, 0},
        {"the mark alone", {0xFE, 0xFF}, 0},
        {"a wrong key", WithEveryKey(wide, kOtherKey).Joined(), 0},
        {"the header under another key", WithKey(narrow, kExportHeaderField, kOtherKey).Joined(), 0},
        {"the name under another key", WithKey(wide, ExportFieldIndex(true, RecordPart::kName), kOtherKey).Joined(),
         0},
        {"the data under another key", WithKey(narrow, ExportFieldIndex(false, RecordPart::kData), kOtherKey).Joined(),
         0},
        {"the size one short of its data",
         WithPlain(narrow, ExportFieldIndex(false, RecordPart::kSize), U32Bytes(8)).Joined(), 0},
        {"a wide name", WithPlain(wide, ExportFieldIndex(true, RecordPart::kName), NameBytes("Kiste", true)).Joined(),
         0},
    };
    for (const auto& [name, file] : SizesPastTheFile(wide, ExportFieldIndex(true, RecordPart::kSize)))
        cases.push_back({"the size " + name, file, 0});
    return cases;
}

// Every cut short of the whole file, keeping the records whose data field it holds.
std::vector<HostileCase> CutLabs() {
    std::vector<HostileCase> cases;
    for (bool wide : {false, true}) {
        const LabContent content = BaseLab(wide);
        const FieldFile file = LabFileOf(content);
        const Bytes bytes = file.Joined();
        const std::vector<size_t> ends = file.FieldEnds();
        // Each length from 0 to one byte short of the whole file gives a case.
        for (size_t length = 0; length < bytes.size(); ++length) {
            size_t kept = 0;
            // A record is kept when its data field ends at or before the cut; if the first data
            // field ended at byte 100, a cut at 100 would keep it and a cut at 99 would not.
            while (kept < content.records.size() && ends[LabFieldIndex(content, kept, RecordPart::kData)] <= length)
                ++kept;
            cases.push_back({(wide ? "wide cut at " : "cut at ") + std::to_string(length),
                             Bytes(bytes.begin(), bytes.begin() + static_cast<long>(length)), kept});
        }
    }
    return cases;
}

std::vector<HostileCase> CutExports() {
    std::vector<HostileCase> cases;
    for (bool wide : {false, true}) {
        // Unlike HostileExports this record has flag 0; every cut must still import nothing.
        const Bytes bytes = ExportFileOf(FilledHeader(), {0, "Kiste", RandomBytes(9, 4)}, wide).Joined();
        for (size_t length = 0; length < bytes.size(); ++length)
            cases.push_back({(wide ? "wide cut at " : "cut at ") + std::to_string(length),
                             Bytes(bytes.begin(), bytes.begin() + static_cast<long>(length)), 0});
    }
    return cases;
}

class LabHostileTest : public ::testing::Test {
protected:
    LabHostileTest() {
        // With the trailing slash and the suffix, Load("Hostile") reads the Hostile.zql written in
        // the temporary directory.
        lab.SetDirectory((dir.Path() + "/").c_str());
        lab.SetSuffix(".zql");
    }

    // Loads the file as a lab that held records X and Y.
    void ExpectLabRefused(const HostileCase& c, const LabContent& source) {
        SCOPED_TRACE(c.name);
        lab.Clear();
        // X and Y are present before loading, so the kept records compared below show the load
        // replaced them rather than adding to them.
        lab.AddRecord("X");
        lab.AddRecord("Y");
        WriteBytes(dir.File("Hostile.zql"), c.file.data(), c.file.size());
        CLabHeader header;
        // Starting at -1 keeps a lambda that never ran from passing as a refusal.
        int result = -1;
        // The largest single allocation must stay within the file size plus slack, so a stated
        // size past the file has to be rejected before memory is reserved for it.
        const size_t largest =
            LargestAllocationDuring([&] { result = lab.Load("Hostile", &header, sizeof header, kScriptKey); });
        EXPECT_EQ(result, 0);
        EXPECT_LE(largest, c.file.size() + kAllocationSlack);
        EXPECT_EQ(lab.m_pCurrent, nullptr);
        const std::vector<LabRecord> records = RecordsOf(lab);
        // Stopping here on a wrong count keeps the loop from indexing past the shorter list.
        ASSERT_EQ(records.size(), c.recordsKept);
        for (size_t i = 0; i < records.size(); ++i) {
            EXPECT_EQ(records[i].name, source.records[i].name);
            EXPECT_TRUE(records[i].data == source.records[i].data);
        }
    }

    // Imports the file into a lab holding records A and B.
    void ExpectExportRefused(const HostileCase& c) {
        SCOPED_TRACE(c.name);
        lab.Clear();
        lab.AddRecord("A");
        lab.AddRecord("B");
        const std::string path = dir.File("hostile.zqe");
        WriteBytes(path, c.file.data(), c.file.size());
        // Pointing at a record that is not in the lab lets the test see ImportRecord reset the
        // pointer to null instead of leaving it untouched.
        CWorldContentRecord* imported = &stranger;
        CLabHeader header;
        int result = -1;
        const size_t largest = LargestAllocationDuring(
            [&] { result = lab.ImportRecord(path.c_str(), &imported, &header, sizeof header, kScriptKey, 1); });
        EXPECT_EQ(result, 0);
        EXPECT_LE(largest, c.file.size() + kAllocationSlack);
        EXPECT_EQ(imported, nullptr);
        // The lab must still hold exactly A and B, in that order.
        EXPECT_EQ(NamesOf(lab), (std::vector<std::string>{"A", "B"}));
        EXPECT_EQ(lab.m_pCurrent, nullptr);
    }

    TempDir dir;
    CWorldContent lab;
    // Never added to the lab; only its address is used, as the starting value of the import
    // pointer.
    CWorldContentRecord stranger{nullptr};
};

TEST_F(LabHostileTest, LabRefusedWithTheRecordsBeforeTheFailingOneKept) {
    const LabContent source = BaseLab(false);
    for (const HostileCase& c : HostileLabs())
        ExpectLabRefused(c, source);
}

TEST_F(LabHostileTest, LabCutAnywhereRefusedWithTheWholeRecordsKept) {
    const LabContent source = BaseLab(false);
    for (const HostileCase& c : CutLabs())
        ExpectLabRefused(c, source);
}

TEST_F(LabHostileTest, ExportRefusedWithNothingAdded) {
    for (const HostileCase& c : HostileExports())
        ExpectExportRefused(c);
    for (const HostileCase& c : CutExports())
        ExpectExportRefused(c);
}

// Sets the atomic writer's failure switch for one scope.
class FailingCommits {
public:
    // The switch is global, so the destructor turns it off on scope exit and later writes commit
    // normally; copying is deleted so only one object toggles it.
    FailingCommits() { SetAtomicFileCommitFailure(true); }
    ~FailingCommits() { SetAtomicFileCommitFailure(false); }
    FailingCommits(const FailingCommits&) = delete;
    FailingCommits& operator=(const FailingCommits&) = delete;
};

TEST_F(LabHostileTest, FailingCommitLeavesTheOldFileByteForByte) {
    struct CommitCase {
        const char* name;
        const char* file;
        std::function<int(CWorldContent*, const CLabHeader&)> write;
    };
    const std::string exportPath = dir.File("Kiste.zqe");
    const CommitCase cases[] = {
        {"lab", "Labor.zql",
         [](CWorldContent* content, const CLabHeader& header) {
             return content->Save("Labor", &header, sizeof header, kScriptKey);
         }},
        {"export", "Kiste.zqe",
         [&exportPath](CWorldContent* content, const CLabHeader& header) {
             // Save takes a name resolved against the lab's directory and suffix, while
             // ExportRecord takes the full path and writes record 0.
             return content->ExportRecord(exportPath.c_str(), content->GetRecord(0), &header, sizeof header,
                                          kScriptKey);
         }},
    };
    for (const CommitCase& c : cases) {
        SCOPED_TRACE(c.name);
        lab.Clear();
        lab.AddRecord("Alt")->Append("old", 3);
        CLabHeader header = FilledHeader();
        // The first write must succeed so that an old file exists to compare against.
        ASSERT_GT(c.write(&lab, header), 0);
        const Bytes old = ReadBytes(dir.File(c.file));

        // The record, the best score and the header's creator all change, so a committed second
        // write would differ from the old bytes.
        lab.GetRecord(0)->Append(" and new", 8);
        lab.m_nBestScore = 99;
        memset(header.szCreator, 'N', sizeof header.szCreator);
        {
            FailingCommits failing;
            EXPECT_EQ(c.write(&lab, header), 0);
        }
        EXPECT_EQ(ReadBytes(dir.File(c.file)), old);
        // Only the target file is in the directory, so the failed write leaves no other file
        // behind.
        EXPECT_EQ(dir.Names(), std::vector<std::string>{c.file});
        // Removing the file lets the next case start from an empty directory, which its names
        // check needs.
        std::remove(dir.File(c.file).c_str());
    }
}

}  // namespace

}  // namespace world_content_hostile_test
