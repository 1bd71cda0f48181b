// The main of the program of physics, controller and lab-file benchmarks.
#include "bench/PhysicsBench.h"
#include "bench/RunBenchmarks.h"

int main(int argc, char** argv) {
    const int result = RunBenchmarks(argc, argv);
    // The physics heaps go before the program's static objects do.
    ReleaseSettledHeaps();
    return result;
}
