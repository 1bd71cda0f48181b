// Whole files read into memory: every byte of files of any size, the reason of a failure kept
// in errno, and files whose size is not known beforehand.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <vector>

#include "engine/core/FileBytes.h"
#include "tests/support/TempDir.h"

namespace file_bytes_test {

namespace {

std::vector<uint8_t> Pattern(size_t size) {
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(i * 7 + i / 251);
    return bytes;
}

TEST(ReadFileBytesTest, ReadsEveryByteOfFilesOfAnySize) {
    TempDir dir;
    // Empty, one byte, around the read's piece size, and several pieces long.
    for (const size_t size : {size_t{0}, size_t{1}, size_t{65535}, size_t{65536}, size_t{65537}, size_t{300001}}) {
        SCOPED_TRACE(size);
        const std::vector<uint8_t> written = Pattern(size);
        const std::string path = dir.File("file.bin");
        WriteBytes(path, written.data(), written.size());
        std::vector<uint8_t> read = {1, 2, 3};  // replaced, not added to
        ASSERT_TRUE(ReadFileBytes(path.c_str(), &read));
        EXPECT_EQ(read, written);
    }
}

TEST(ReadFileBytesTest, FailsWithTheReasonForNoNameAMissingFileAndAFolder) {
    TempDir dir;
    std::vector<uint8_t> read = {1};
    EXPECT_FALSE(ReadFileBytes(nullptr, &read));
    EXPECT_TRUE(read.empty());

    errno = 0;
    EXPECT_FALSE(ReadFileBytes(dir.File("missing").c_str(), &read));
    EXPECT_EQ(errno, ENOENT);

    errno = 0;
    EXPECT_FALSE(ReadFileBytes(dir.Path().c_str(), &read));
    EXPECT_EQ(errno, EISDIR);
    EXPECT_EQ(ReadErrorText(ENOENT), "no such file");
}

// A file of the system that tells no size reads whole all the same.
TEST(ReadFileBytesTest, ReadsAFileThatTellsNoSize) {
    std::vector<uint8_t> read;
    ASSERT_TRUE(ReadFileBytes("/proc/self/status", &read));
    const std::string text(read.begin(), read.end());
    EXPECT_EQ(text.rfind("Name:", 0), 0u) << text.substr(0, 40);
    EXPECT_NE(text.find("\nPid:"), std::string::npos);
}

}  // namespace

}  // namespace file_bytes_test
