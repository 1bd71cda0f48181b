// The start every game picture program shares: <game root> <output folder> [<width> <height>]
// read, the folder made (absolute, taken before the game moves into its root), the root
// entered, the window size set and the game started on it. Header-only, like GameFrames.h.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "tests/support/GameDriver.h"
#include "tests/support/GameFrames.h"

// 0 with the game started and the output folder set; else the exit status, the reason said on
// stderr under the program's name: 2 for a bad command line, 1 for a root that cannot be
// entered, a size that cannot be set or a failed start-up (its log's failing lines).
inline int StartPictureProgram(const char* program, int argc, char** argv, GameDriver& driver,
                               std::filesystem::path* folder) {
    if (argc != 3 && argc != 5) {
        fprintf(stderr, "usage: %s <game root> <output folder> [<width> <height>]\n", program);
        return 2;
    }
    *folder = std::filesystem::absolute(argv[2]);
    std::error_code failure;
    std::filesystem::create_directories(*folder, failure);
    std::filesystem::current_path(argv[1], failure);
    if (failure) {
        fprintf(stderr, "%s: cannot enter %s: %s\n", program, argv[1], failure.message().c_str());
        return 1;
    }
    if (argc == 5) {
        std::string error;
        if (!GameDriver::SetWindowSize(atoi(argv[3]), atoi(argv[4]), &error)) {
            fprintf(stderr, "%s: %s\n", program, error.c_str());
            return 1;
        }
    }
    if (!driver.Start()) {
        PrintStartFailures(program, GameDriver::LogFile().c_str());
        return 1;
    }
    return 0;
}
