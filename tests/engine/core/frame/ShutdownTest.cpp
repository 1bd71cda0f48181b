// Shut-down: every device released and deleted exactly once, also across the destructor's
// second shut-down, the log deleted last, and a display script that cannot be saved.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/engine/core/frame/FrameTest.h"

namespace shutdown_test {

namespace {

using ShutdownTest = FrameTest;

// What the devices write into the frame's log as they are deleted, in the frame's order.
constexpr const char* kDeviceDeletionLines = "render device deleted\nsound device deleted\ninput device deleted\n";

// The size check comes first, so compare is never given a start position past the end of the text.
bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The "OnExit never ran" message shows that viewportClosesAtExit is below 0 until OnExit records
// it; the shut-down then adds exactly one Close, and the four devices are deleted in this order.
void ExpectReleasedOnceAfterExit(const FrameRecord& record) {
    EXPECT_EQ(record.renderShutdowns, 1);
    EXPECT_EQ(record.soundReleases, 1);
    EXPECT_EQ(record.inputReleases, 1);
    ASSERT_GE(record.viewportClosesAtExit, 0) << "OnExit never ran";
    EXPECT_EQ(record.viewportCloses, record.viewportClosesAtExit + 1) << "one Close from the shut-down";
    EXPECT_EQ(record.deletions, (std::vector<std::string>{"render", "sound", "input", "viewport"}));
}

// After a shut-down every device pointer, the timer, the log and the root window are cleared.
void ExpectNothingLeft(const CTestGame& game) {
    EXPECT_EQ(game.m_pRenderDevice, nullptr);
    EXPECT_EQ(game.m_pSoundDevice, nullptr);
    EXPECT_EQ(game.m_pInputDevice, nullptr);
    EXPECT_EQ(game.m_pViewport, nullptr);
    EXPECT_EQ(game.m_pTimer, nullptr);
    EXPECT_EQ(game.m_pLog, nullptr);
    EXPECT_EQ(game.m_pRootWindow, nullptr);
}

TEST_F(ShutdownTest, RunReleasesEachDeviceOnceAndDeletesTheLogLast) {
    TestGameOptions options;
    options.quitInFrame = 1;
    {
        CTestGame game(m_record, options);
        EXPECT_EQ(game.Run(nullptr, "", ""), 1);
        ExpectReleasedOnceAfterExit(m_record);
        ExpectNothingLeft(game);
        // The device deletion lines are the last text in the log, so the log was deleted only
        // after them.
        EXPECT_TRUE(EndsWith(LogText(), kDeviceDeletionLines)) << LogText();
    }
    ExpectReleasedOnceAfterExit(m_record);
}

TEST_F(ShutdownTest, RootWithoutConfigFolderStartsOnDefaultsAndReportsTheFailedSave) {
    // Without the scripts folder nothing can be read or saved, so the game starts on defaults.
    std::filesystem::remove_all("scripts");
    TestGameOptions options;
    options.quitInFrame = 2;
    {
        CTestGame game(m_record, options);
        // Both frames still run; only the failed save makes Run return 0.
        EXPECT_EQ(game.Run(nullptr, "", ""), 0) << "the display script could not be saved";
        EXPECT_EQ(game.framesRun, 2);
        ASSERT_EQ(m_record.renderInits.size(), 1u);
        // The render device starts at the default 640 by 480 with 32 bits per pixel.
        EXPECT_EQ(m_record.renderInits[0].width, 640u);
        EXPECT_EQ(m_record.renderInits[0].height, 480u);
        EXPECT_EQ(m_record.renderInits[0].bitsPerPixel, 32u);
        ExpectReleasedOnceAfterExit(m_record);
        ExpectNothingLeft(game);
        const std::string log = LogText();
        EXPECT_EQ(log.substr(0, std::string(kStartLog).size()), kStartLog);
        // The failed save is logged just before the device deletions.
        EXPECT_TRUE(EndsWith(log, std::string("CBaseGame::Shutdown - could not save scripts/config/3dinit.vsc\n") +
                                      kDeviceDeletionLines))
            << log;
    }
    ExpectReleasedOnceAfterExit(m_record);
    // The failed save does not create the missing folder.
    EXPECT_FALSE(FileExists("scripts"));
}

}  // namespace

}  // namespace shutdown_test
