// make_voice <clip list> <folder> <number> <out.ogg>: one clip of the professor's list,
// spoken by eSpeak NG and written as Ogg Vorbis. The whole list is read and checked on every
// run; refusals name the list's file and line, exit status 1 then with nothing written, and 2
// for a bad command line.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/ToolFiles.h"
#include "tools/sound/SoundMaker.h"
#include "tools/voice/VoiceClipMaker.h"

namespace {

constexpr char kTool[] = "make_voice";

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5 || !*argv[1] || !*argv[2] || !*argv[3] || !*argv[4]) {
        fprintf(stderr, "usage: %s <clip list> <folder> <number> <out.ogg>\n", kTool);
        return 2;
    }
    const std::string outPath = argv[4];
    if (SoundContainerOf(outPath.substr(outPath.find_last_of('/') + 1)) != ESoundContainer::kOgg) {
        fprintf(stderr, "%s: %s: a clip's name ends in \".ogg\", the first of them in it, as the game opens it\n", kTool,
                argv[4]);
        return 1;
    }
    std::string list;
    if (!ReadToolInput(kTool, argv[1], &list))
        return 1;
    std::vector<uint8_t> bytes;
    int line = 0;
    std::string error;
    if (!MakeVoiceClip(list, argv[2], argv[3], &bytes, &line, &error)) {
        if (line > 0)
            fprintf(stderr, "%s: %s:%d: %s\n", kTool, argv[1], line, error.c_str());
        else
            fprintf(stderr, "%s: %s: %s\n", kTool, argv[1], error.c_str());
        return 1;
    }
    return WriteToolOutput(kTool, argv[4], bytes.data(), bytes.size()) ? 0 : 1;
}
