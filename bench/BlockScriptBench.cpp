// Block scripts of a large experiment's size: every token of a 1 MB text, the items of its
// top-level block, and loading the same text from a file enciphered with the script key.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/ObjectModelText.h"
#include "engine/core/ScriptCipher.h"
#include "game/files/ScriptFile.h"
#include "game/files/ScriptKey.h"

namespace block_script_bench {

namespace {

// 1 << 20 is 1,048,576 bytes asked of MakeObjectModelText; the text kept is one byte shorter,
// because the last byte is dropped below.
constexpr size_t kScriptBytes = 1 << 20;

// The object-model text without the zero that its lab record keeps behind it.
const std::string& BlockScriptText() {
    // The lambda runs only on the first call, so every benchmark here shares one text and its
    // making is never timed.
    static const std::string text = [] {
        const std::vector<uint8_t> bytes = MakeObjectModelText(kScriptBytes);
        // end() - 1 needs a non-empty vector; the size later handed to SetText then leaves the
        // dropped byte out.
        return std::string(bytes.begin(), bytes.end() - 1);
    }();
    return text;
}

void BM_BlockScriptTokens(benchmark::State& state) {
    const std::string& text = BlockScriptText();
    CScriptFile script;
    script.SetText(text.data(), static_cast<int>(text.size()));
    // Counts over all iterations; with kIsRate the benchmark library divides it by the elapsed
    // time, so the counter reads as tokens per second.
    int64_t tokens = 0;
    for (auto _ : state) {
        char token[CScriptFile::kTokenSize];
        // Each iteration starts again at the text's start, and GetNextToken moves pos forward
        // until it returns false at GetTextEnd.
        const char* pos = script.GetText();
        while (CScriptFile::GetNextToken(token, sizeof token, &pos, script.GetTextEnd()))
            ++tokens;
        benchmark::DoNotOptimize(token);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
    state.counters["tokens"] = benchmark::Counter(static_cast<double>(tokens), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BlockScriptTokens)->Unit(benchmark::kMillisecond);

// Each element of the level block as one item, its range walked again for its tokens.
void BM_BlockScriptItems(benchmark::State& state) {
    const std::string& text = BlockScriptText();
    CScriptFile script;
    script.SetText(text.data(), static_cast<int>(text.size()));
    for (auto _ : state) {
        const char* pos = script.GetText();
        char token[CScriptFile::kTokenSize];
        // Consumes the one token that comes before the top-level block, so that GetNextBlock then
        // returns that block's range.
        CScriptFile::GetNextToken(token, sizeof token, &pos, script.GetTextEnd());
        CScriptRange level{};
        script.GetNextBlock(&level, &pos, script.GetTextEnd());
        // inner walks from the block's start to level.pEnd, and each GetNextBlock that succeeds
        // there counts one item.
        const char* inner = level.pStart;
        CScriptRange item{};
        int items = 0;
        while (script.GetNextBlock(&item, &inner, level.pEnd))
            ++items;
        benchmark::DoNotOptimize(items);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_BlockScriptItems)->Unit(benchmark::kMillisecond);

void BM_BlockScriptLoadEnciphered(benchmark::State& state) {
    const std::string& text = BlockScriptText();
    // mkstemp rewrites the six X's in place and creates the file, so the name must sit in a
    // writable array rather than a string literal.
    char path[] = "/tmp/brenlow-block-script-XXXXXX";
    const int descriptor = mkstemp(path);
    if (descriptor < 0) {
        state.SkipWithError("no temporary file");
        return;
    }
    // When fdopen succeeds, fclose also closes the descriptor; only when it fails is the
    // descriptor closed on its own, so it is never closed twice.
    FILE* file = fdopen(descriptor, "wb");
    CScriptCipher cipher;
    // EncipherAndWrite runs only with an open stream, and only a positive return counts as
    // written.
    const bool written = file && cipher.EncipherAndWrite(reinterpret_cast<const uint8_t*>(text.data()),
                                                         static_cast<int>(text.size()), kScriptKey,
                                                         kScriptKeyLength, file) > 0;
    if (file)
        fclose(file);
    else
        close(descriptor);
    if (!written) {
        unlink(path);
        state.SkipWithError("the enciphered script could not be written");
        return;
    }
    CScriptFile script;
    for (auto _ : state) {
        // Every iteration reads and deciphers the whole file; a load counts as good only when it
        // returns exactly the plain text's length.
        if (script.LoadScript(path, kScriptKey, kScriptKeyLength) != static_cast<int>(text.size())) {
            state.SkipWithError("the enciphered script did not load");
            break;
        }
    }
    // Also reached after the break above, so the file is removed on either path.
    unlink(path);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_BlockScriptLoadEnciphered)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace block_script_bench
