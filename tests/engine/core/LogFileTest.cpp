/*
 * Tests a log file that empties its file when opened, flushes every Write and Printf to disk
 * straight away, and tracks whether the next write starts a new line. Each check reads the file
 * back while the log is still open, so any buffering would show up as a mismatch. A log whose path
 * cannot be opened accepts every write and neither creates the file nor its folder.
 */
#include "engine/core/LogFile.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/TempDir.h"

namespace log_file_test {

namespace {

// gtest builds a new fixture for each test, so every test gets its own empty temporary directory
// and file names such as app.log never clash between tests.
class LogFileTest : public ::testing::Test {
protected:
    TempDir m_dir;
};

TEST_F(LogFileTest, WritesAreJoinedAsGivenAndOnDiskAtOnce) {
    const std::string path = m_dir.File("app.log");
    CLogFile log(path.c_str());
    ASSERT_TRUE(log.IsOpen());
    // A newly opened log gives an empty file and counts as being at the start of a line.
    EXPECT_EQ(ReadText(path), "");
    EXPECT_TRUE(log.AtLineStart());

    // Read while the log is still open: every write must already be flushed.
    log.Write("a");
    EXPECT_EQ(ReadText(path), "a");
    EXPECT_FALSE(log.AtLineStart());
    log.Write("b\n");
    EXPECT_EQ(ReadText(path), "ab\n");
    EXPECT_TRUE(log.AtLineStart());
    // An empty write changes neither the contents nor the line-start state, so AtLineStart follows
    // the last character written rather than the last call.
    log.Write("");
    EXPECT_EQ(ReadText(path), "ab\n");
    EXPECT_TRUE(log.AtLineStart());
    // Write takes its text literally: the percent sign is not read as a format.
    log.Write("device: 100%\n");
    EXPECT_EQ(ReadText(path), "ab\ndevice: 100%\n");
}

TEST_F(LogFileTest, PrintfFormatsAndFlushes) {
    const std::string path = m_dir.File("app.log");
    CLogFile log(path.c_str());
    log.Printf("mode %dx%d, %s", 640, 480, "16 bit");
    EXPECT_EQ(ReadText(path), "mode 640x480, 16 bit");
    EXPECT_FALSE(log.AtLineStart());
    // Worked: %5.2f of 3.14159 gives " 3.14" (width 5), and the leading literal space makes two
    // spaces; %-3s pads "x" to "x  "; %03u zero-pads 7 to "007".
    log.Printf(" %5.2f%%|%-3s|%03u\n", 3.14159, "x", 7u);
    EXPECT_EQ(ReadText(path), "mode 640x480, 16 bit  3.14%|x  |007\n");
    EXPECT_TRUE(log.AtLineStart());
    log.Write("after");
    EXPECT_EQ(ReadText(path), "mode 640x480, 16 bit  3.14%|x  |007\nafter");
}

TEST_F(LogFileTest, OpeningEmptiesAnExistingFile) {
    const std::string path = m_dir.File("app.log");
    WriteText(path, "a previous run's long log\nwith two lines\n");
    {
        CLogFile log(path.c_str());
        ASSERT_TRUE(log.IsOpen());
        EXPECT_EQ(ReadText(path), "");
        log.Write("new");
    }
    EXPECT_EQ(ReadText(path), "new");
}

TEST_F(LogFileTest, LogThatCannotBeOpenedTakesWritesSilently) {
    // The folder "missing" is never created, so opening this path fails.
    const std::string path = m_dir.File("missing/app.log");
    {
        CLogFile log(path.c_str());
        EXPECT_FALSE(log.IsOpen());
        log.Write("lost\n");
        log.Printf("%d %s\n", 1, "lost");
    }
    // Neither the file nor the folder may appear, so a failed open must not create parent folders
    // as a side effect.
    EXPECT_FALSE(FileExists(path));
    EXPECT_FALSE(FileExists(m_dir.File("missing")));
}

}  // namespace

}  // namespace log_file_test
