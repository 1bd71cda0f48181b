// The atomic writer on a real folder: what a commit leaves, what a failure leaves, the modes
// and owners of new and replaced files, files that may not be written, long names, leftovers
// and saves of one file from two processes.
#include "engine/core/AtomicFile.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/AtomicFileTestHooks.h"
#include "tests/support/TempDir.h"

namespace atomic_file_test {

namespace {

mode_t ModeOf(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// Every test below writes through the whole-file writer, so its cases hold for it too.
int WriteWhole(const std::string& path, const std::string& text) {
    return WriteWholeFileAtomically(path.c_str(), text.data(), text.size());
}

// Runs body in a child process and gives its exit status; for limits and users that must not
// touch the test process.
template <typename Body>
int InChild(Body body) {
    const pid_t child = fork();
    if (child == 0)
        _exit(body());
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

TEST(AtomicFileTest, TheWholeFileWriterRefusesNoPathAndNoBytes) {
    TempDir dir;
    const std::string path = dir.File("whole.txt");
    EXPECT_EQ(WriteWholeFileAtomically(nullptr, "x", 1), 0);
    EXPECT_EQ(WriteWholeFileAtomically(path.c_str(), nullptr, 1), 0);
    EXPECT_TRUE(dir.Names().empty());
    EXPECT_EQ(WriteWholeFileAtomically(path.c_str(), nullptr, 0), 1) << "an empty file";
    EXPECT_EQ(ReadText(path), "");
}

// Who a file belongs to or who saves it: this process, or another user, which a child of a
// root test process becomes.
enum class Who { kSelf, kOther };
constexpr uid_t kOtherUser = 65534;
constexpr gid_t kOtherGroup = 65534;

uid_t UserOf(Who who) {
    return who == Who::kSelf ? geteuid() : kOtherUser;
}
gid_t GroupOf(Who who) {
    return who == Who::kSelf ? getegid() : kOtherGroup;
}

// In a child only: takes the other user's identity, its groups only; false when it cannot.
bool BecomeOtherUser() {
    return setgroups(0, nullptr) == 0 && setgid(kOtherGroup) == 0 && setuid(kOtherUser) == 0;
}

// Saves text as name in dir, as saver, from a child working in dir, so that a long name is a
// path within the platform layer's limit: the save's result, or 2 when the child cannot
// become the saver.
int SaveInFolder(const TempDir& dir, const std::string& name, const std::string& text, Who saver) {
    return InChild([&] {
        if (chdir(dir.Path().c_str()) != 0 || (saver == Who::kOther && !BecomeOtherUser()))
            return 2;
        return WriteWhole(name, text);
    });
}

// The mode a plain fopen gives a new file here.
mode_t PlainMode() {
    TempDir dir;
    const std::string path = dir.File("plain");
    FILE* file = fopen(path.c_str(), "wb");
    if (!file)
        return 0;
    fclose(file);
    return ModeOf(path);
}

std::string Octal(mode_t mode) {
    char text[16];
    snprintf(text, sizeof text, "0%o", static_cast<unsigned>(mode));
    return text;
}

struct FileState {
    mode_t mode;
    Who owner;  // of user and group
};

// Every save of one file of a folder anyone may write, by this process or by another user:
// the result, and the destination's bytes, mode and owner afterwards (the old file's when
// refused), with nothing else left in the folder.
TEST(AtomicFileTest, SavesKeepWhatTheyReplaceOrAreRefused) {
    const mode_t plain = PlainMode();
    ASSERT_NE(plain, 0u);
    // The longest name a file of the folder may have, and the shortest one that the whole name
    // and a temporary suffix would take past that.
    const std::string longest(NAME_MAX, 'n');
    const std::string pastTheSuffix(NAME_MAX - std::strlen(".tmp-XXXXXX") + 1, 'n');
    const struct {
        const char* name;
        std::string fileName;
        std::optional<FileState> before;  // none: the save makes a new file
        Who saver;
        int result;
        FileState after;
    } cases[] = {
        {"a new file gets a plain fopen's mode", "new.txt", std::nullopt, Who::kSelf, 1, {plain, Who::kSelf}},
        {"a replaced file keeps its mode", "settings.vsc", FileState{0640, Who::kSelf}, Who::kSelf, 1,
         {0640, Who::kSelf}},
        {"setuid and setgid survive the owner's save", "tool", FileState{06755, Who::kSelf}, Who::kSelf, 1,
         {06755, Who::kSelf}},
        {"setuid and setgid survive a user's save", "tool", FileState{06755, Who::kOther}, Who::kOther, 1,
         {06755, Who::kOther}},
        {"root keeps the owner and group", "settings.vsc", FileState{0640, Who::kOther}, Who::kSelf, 1,
         {0640, Who::kOther}},
        {"root keeps the owner, the group, setuid and setgid", "tool", FileState{06755, Who::kOther}, Who::kSelf,
         1, {06755, Who::kOther}},
        {"no write bit for anyone refuses this process", "readonly.vsc", FileState{0444, Who::kSelf}, Who::kSelf,
         0, {0444, Who::kSelf}},
        {"no write bit for anyone refuses the owner", "readonly.vsc", FileState{0444, Who::kOther}, Who::kOther, 0,
         {0444, Who::kOther}},
        {"another user's file that user may not write", "settings.vsc", FileState{0644, Who::kSelf}, Who::kOther,
         0, {0644, Who::kSelf}},
        {"a new name of the longest length", longest, std::nullopt, Who::kSelf, 1, {plain, Who::kSelf}},
        {"a replaced name past the suffix's room", pastTheSuffix, FileState{0640, Who::kSelf}, Who::kSelf, 1,
         {0640, Who::kSelf}},
    };
    const bool root = geteuid() == 0;
    int needRoot = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!root && (c.saver == Who::kOther || (c.before && c.before->owner == Who::kOther))) {
            ++needRoot;
            continue;
        }
        TempDir dir;
        ASSERT_EQ(chmod(dir.Path().c_str(), 0777), 0);
        const std::string path = dir.File(c.fileName);
        if (c.before) {
            WriteText(path, "old");
            ASSERT_EQ(chown(path.c_str(), UserOf(c.before->owner), GroupOf(c.before->owner)), 0);
            ASSERT_EQ(chmod(path.c_str(), c.before->mode), 0);
        }
        EXPECT_EQ(SaveInFolder(dir, c.fileName, "new", c.saver), c.result);
        EXPECT_EQ(ReadText(path), c.result ? "new" : "old");
        struct stat info {};
        EXPECT_EQ(stat(path.c_str(), &info), 0);
        EXPECT_EQ(Octal(info.st_mode & 07777), Octal(c.after.mode));
        EXPECT_EQ(info.st_uid, UserOf(c.after.owner));
        EXPECT_EQ(info.st_gid, GroupOf(c.after.owner));
        EXPECT_EQ(dir.Names(), std::vector<std::string>{c.fileName});
    }
    if (needRoot)
        GTEST_SKIP() << needRoot << " rows act as another user, which takes root";
}

// What killed saves left, of this file (removed) and of others or merely alike (kept); for a
// long name the temporary names begin with as much of it as leaves room for their suffix.
TEST(AtomicFileTest, LeftoversOfKilledSavesGo) {
    const std::string longName(NAME_MAX, 'n');
    const std::string longStem(NAME_MAX - std::strlen(".tmp-XXXXXX"), 'n');
    const struct {
        std::string fileName;
        std::vector<std::string> leftovers;
        std::vector<std::string> others;
    } cases[] = {
        {"settings.vsc",
         {"settings.vsc.tmp-Zq9xY0", "settings.vsc.tmp-000000"},
         {"other.vsc.tmp-a1b2c3", "settings.vsc.tmp-toolong", "settings.vsc.tmp"}},
        {longName, {longStem + ".tmp-Zq9xY0"}, {longStem + ".tmp-Zq9xY"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fileName.size());
        TempDir dir;
        const std::string path = dir.File(c.fileName);
        WriteText(path, "old");
        for (const std::string& name : c.leftovers)
            WriteText(dir.File(name), "half");
        for (const std::string& name : c.others)
            WriteText(dir.File(name), "keep");

        ASSERT_EQ(SaveInFolder(dir, c.fileName, "new", Who::kSelf), 1);
        EXPECT_EQ(ReadText(path), "new");
        std::vector<std::string> expected = c.others;
        expected.push_back(c.fileName);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(dir.Names(), expected);
    }
}

// Two processes save the same file in turn, the second while the first is still writing: the
// second's sweep of leftovers leaves the first's temporary file, and neither save is lost.
TEST(AtomicFileTest, ASaveStillWritingKeepsItsFileWhileAnotherProcessSaves) {
    TempDir dir;
    const std::string path = dir.File("lab.zql");
    WriteText(path, "old");
    int ready[2];
    int go[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(go), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        CAtomicFile file;
        const bool written = file.Open(path.c_str()) && file.Write("first", 5);
        char byte = 'r';
        if (write(ready[1], &byte, 1) != 1 || read(go[0], &byte, 1) != 1)
            _exit(2);
        _exit(written && file.Commit() ? 1 : 0);
    }
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    EXPECT_EQ(WriteWhole(path, "second"), 1);
    EXPECT_EQ(ReadText(path), "second");
    EXPECT_EQ(dir.Names().size(), 2u) << "the first save's temporary file stays";
    ASSERT_EQ(write(go[1], &byte, 1), 1);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    for (const int end : {ready[0], ready[1], go[0], go[1]})
        close(end);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1) << "the first save commits";
    EXPECT_EQ(ReadText(path), "first");
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"lab.zql"});
}

TEST(AtomicFileTest, ACaseVariantIsReplacedAndANewFileKeepsTheAskedCase) {
    TempDir dir;
    ASSERT_EQ(mkdir(dir.File("Labs").c_str(), 0755), 0);
    WriteText(dir.File("Labs/Mein Labor.zql"), "old");

    ASSERT_EQ(WriteWhole(dir.File("LABS/mein labor.zql"), "new"), 1);
    ASSERT_EQ(WriteWhole(dir.File("labs/Neues Labor.zql"), "fresh"), 1);
    EXPECT_EQ(ReadText(dir.File("Labs/Mein Labor.zql")), "new");
    EXPECT_EQ(ReadText(dir.File("Labs/Neues Labor.zql")), "fresh");
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"Labs"});
    std::vector<std::string> labs;
    for (const auto& entry : std::filesystem::directory_iterator(dir.File("Labs")))
        labs.push_back(entry.path().filename().string());
    std::sort(labs.begin(), labs.end());
    EXPECT_EQ(labs, (std::vector<std::string>{"Mein Labor.zql", "Neues Labor.zql"}));
}

TEST(AtomicFileTest, FailedCommitsLeaveTheOldFileAndNothingElse) {
    struct Case {
        const char* name;
        int (*write)(const std::string& path, const std::string& text);
    };
    const Case cases[] = {
        {"the switch",
         [](const std::string& path, const std::string& text) {
             SetAtomicFileCommitFailure(true);
             const int result = WriteWhole(path, text);
             SetAtomicFileCommitFailure(false);
             return result;
         }},
        {"a real short write",
         [](const std::string& path, const std::string& text) {
             // The file-size limit cuts the write short; ignoring SIGXFSZ turns it into an error.
             return InChild([&] {
                 signal(SIGXFSZ, SIG_IGN);
                 const rlimit limit{4096, 4096};
                 setrlimit(RLIMIT_FSIZE, &limit);
                 return WriteWhole(path, text) ? 1 : 0;
             });
         }},
        {"abandoned",
         [](const std::string& path, const std::string& text) {
             CAtomicFile file;
             return file.Open(path.c_str()) && file.Write(text.data(), text.size()) ? 0 : 1;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.File("lab.zql");
        const std::string old(1000, 'o');
        WriteText(path, old);
        EXPECT_EQ(c.write(path, std::string(100000, 'n')), 0);
        EXPECT_EQ(ReadText(path), old);
        EXPECT_EQ(dir.Names(), std::vector<std::string>{"lab.zql"});
    }
}

TEST(AtomicFileTest, PlacesThatCannotHoldTheFileAreRefused) {
    TempDir dir;
    ASSERT_EQ(mkdir(dir.File("folder").c_str(), 0755), 0);
    const std::string paths[] = {"", dir.File("missing/x.txt"), dir.File("folder")};
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        CAtomicFile file;
        EXPECT_EQ(file.Open(path.c_str()), 0);
        EXPECT_EQ(file.Commit(), 0);
    }
    CAtomicFile none;
    EXPECT_EQ(none.Open(nullptr), 0);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"folder"});
}

}  // namespace

}  // namespace atomic_file_test
