// The LZW codec on what it stores in experiment records: an object-model text of 200 KB,
// compressed and expanded, in bytes of text per second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "bench/ObjectModelText.h"
#include "game/files/LZWCodec.h"

namespace lzw_bench {

namespace {

constexpr size_t kTextBytes = 200 * 1024;

// Built once on first use and shared by both benchmarks; each calls it before its timed loop, so
// making the text is never timed.
const std::vector<uint8_t>& Text() {
    static const std::vector<uint8_t> text = MakeObjectModelText(kTextBytes);
    return text;
}

void BM_LzwCompressObjectModelText(benchmark::State& state) {
    const std::vector<uint8_t>& text = Text();
    int size = 0;
    for (auto _ : state) {
        // Made per call, as the level does.
        CLZWCodec codec;
        uint8_t* out = nullptr;
        // Compress allocates the output buffer itself and returns its size, so each iteration
        // frees it; `size` keeps the last call's result for the checks after the loop.
        size = codec.Compress(&out, text.data(), static_cast<int>(text.size()));
        benchmark::DoNotOptimize(out);
        free(out);
    }
    if (size <= 0) {
        state.SkipWithError("compress failed");
        return;
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
    // Input bytes over compressed bytes, e.g. 204800 bytes compressed to 51200 give a ratio of
    // 4.0.
    state.counters["ratio"] = static_cast<double>(text.size()) / size;
}
BENCHMARK(BM_LzwCompressObjectModelText)->Unit(benchmark::kMicrosecond);

void BM_LzwExpandObjectModelText(benchmark::State& state) {
    const std::vector<uint8_t>& text = Text();
    uint8_t* compressed = nullptr;
    // Compressed once, outside the timing, so the loop measures expansion alone.
    const int compressedSize = CLZWCodec().Compress(&compressed, text.data(), static_cast<int>(text.size()));
    int size = 0;
    for (auto _ : state) {
        CLZWCodec codec;
        uint8_t* out = nullptr;
        size = codec.Expand(&out, compressed, compressedSize);
        benchmark::DoNotOptimize(out);
        free(out);
    }
    // Freed before the length check, so the buffer is released whether or not the benchmark is
    // skipped.
    free(compressed);
    if (size != static_cast<int>(text.size()))
        state.SkipWithError("expand did not give the text back");
    // Counted in bytes of expanded text, not compressed input, so this rate compares directly with
    // compression's.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_LzwExpandObjectModelText)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace lzw_bench
