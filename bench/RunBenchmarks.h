// The benchmark run of a program with its own main, after what the main sets up first.
#pragma once

#include <benchmark/benchmark.h>

// Runs the benchmarks the command line picks; 1, running none, for a flag it does not know.
inline int RunBenchmarks(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
