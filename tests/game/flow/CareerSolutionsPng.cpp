// Every reference solution beside the shipped labs and the tests' own lab played on the driven
// game, with a picture of its experiment as the solution leaves it before the start and one at
// the moment it is solved (or when its time is up): <folder>/<lab>_<nn>-before.png and
// -solved.png (-unsolved.png), for a person to look at.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "tests/support/GameDriver.h"
#include "tests/support/GameRoot.h"
#include "tests/support/SolutionPlayer.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

// 0 when both pictures were written, else 1 with the reason on stderr.
int Picture(const SolutionFile& file, const std::filesystem::path& folder) {
    CSolution solution;
    int line = 0;
    std::string error;
    if (!ReadSolutionFile(file.solution, &solution, &line, &error)) {
        fprintf(stderr, "%s:%d: %s\n", file.solution.c_str(), line, error.c_str());
        return 1;
    }
    GameRoot root;
    if (!GameDriver::PrepareRoot(root, BRENLOW_DATA_DIR, kWidth, kHeight, &error) ||
        !SolutionPlayer::WriteCareerLab(root, BRENLOW_LAB_TOOL, file.labText, file.experiment, &error)) {
        fprintf(stderr, "%s: %s\n", file.name.c_str(), error.c_str());
        return 1;
    }
    GameDriver driver;
    if (!driver.Start()) {
        fprintf(stderr, "%s: the game did not start:\n%s", file.name.c_str(), driver.FailureLines().c_str());
        return 1;
    }
    SolutionPlayer player(driver);
    if (!player.OpenExperiment(file.experiment, solution.experiment, &error) || !player.Perform(solution, &error)) {
        fprintf(stderr, "%s: %s\n", file.name.c_str(), error.c_str());
        return 1;
    }
    const std::string base = (folder / file.name).string();
    if (!driver.WritePng(base + "-before.png"))
        return 1;
    const SolutionRun run =
        player.StartAndRun(solution.solvedWithin > 0.0 ? solution.solvedWithin : player.Allowance(),
                           GameDriver::kFrameStep);
    printf("%s: %s at step %d\n", file.name.c_str(), run.solved ? "solved" : "not solved", run.steps);
    return driver.WritePng(base + (run.solved ? "-solved.png" : "-unsolved.png")) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = std::filesystem::absolute(argv[1]);
    std::error_code failure;
    std::filesystem::create_directories(folder, failure);
    std::vector<SolutionFile> files = SolutionFilesIn(SOLUTION_TEST_LAB_DIR);
    for (const SolutionFile& file : SolutionFilesIn(SHIPPED_LABS_DIR))
        files.push_back(file);
    int status = 0;
    for (const SolutionFile& file : files)
        status |= Picture(file, folder);
    return status;
}
