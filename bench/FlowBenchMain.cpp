// The main of the program of physics, controller and lab-file benchmarks.
#include <benchmark/benchmark.h>

#include "bench/PhysicsBench.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The physics heaps go before the program's static objects do.
    ReleaseSettledHeaps();
    return 0;
}
