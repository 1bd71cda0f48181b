// The main of the program of benchmarks in the started game.
#include <cstdlib>

#include "bench/RunBenchmarks.h"

int main(int argc, char** argv) {
    // Before OpenAL starts: no sound hardware needed, nothing heard.
    setenv("ALSOFT_DRIVERS", "null", 0);
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    // The test windows' rule: the benchmark's window does not take the display's focus.
    setenv("SDL_WINDOW_NO_ACTIVATION_WHEN_SHOWN", "1", 0);
    return RunBenchmarks(argc, argv);
}
