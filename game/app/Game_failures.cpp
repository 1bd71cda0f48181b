// Why a step of the game's start-up failed, said once on stderr and in the log as
// "<file>: <reason>": the file the step could not use, found again from what the step left.
#include <strings.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/FileBytes.h"
#include "engine/core/PointerList.h"
#include "engine/core/ValueScript.h"
#include "engine/graphics/Gfx.h"
#include "engine/graphics/GfxHandler.h"
#include "engine/sound/SoundHandler.h"
#include "game/app/Game.h"
#include "game/scene/3DOMScripter.h"
#include "winapi/base/WinPath.h"

namespace {

// The blocks of a value script, deleted with this object.
class CScriptBlocks {
public:
    explicit CScriptBlocks(const char* path) : m_blocks(1, 1) { CValueScript::LoadAll(path, &m_blocks); }
    ~CScriptBlocks() {
        for (auto* node = m_blocks.m_pHead; node; node = node->m_pNext)
            delete static_cast<CValueScript*>(node->m_data);
    }
    CScriptBlocks(const CScriptBlocks&) = delete;
    CScriptBlocks& operator=(const CScriptBlocks&) = delete;

    // The block at index, or none.
    CValueScript* At(uint32_t index) const {
        auto* node = m_blocks.m_pHead;
        for (; node && index > 0; --index)
            node = node->m_pNext;
        return node ? static_cast<CValueScript*>(node->m_data) : nullptr;
    }

private:
    CPointerList m_blocks;
};

// The text of a key of the block, or null when the block has none.
const char* Value(const CValueScript& block, const char* key) {
    const CValueScriptEntry* entry = block.FindEntry(key);
    return entry ? entry->m_sValue.GetText() : nullptr;
}

// Why a value script that is there gave nothing to read; empty when it was read.
std::string ValueScriptProblem(const char* path) {
    const std::string problem = FileReadProblem(path);
    if (!problem.empty())
        return problem;
    CValueScript probe;
    probe.Load(path, "");
    return probe.GetReadProblem();
}

std::string BlockPlace(const char* script, const CValueScript& block) {
    return std::string("block [") + block.m_sName.GetText() + "] of " + script;
}

bool EndsWith(const char* text, const char* end) {
    const size_t length = strlen(text);
    const size_t endLength = strlen(end);
    return length >= endLength && strcasecmp(text + length - endLength, end) == 0;
}

// What the block of a handler's script names, and why the handler could not load it: "<file>:
// <reason> (block [NAME] of <script>)", or "<script>: block [NAME] <what it lacks>".
std::string ResourceFailure(const char* script, const CValueScript* block, const char* kind) {
    if (!block)
        return std::string(script) + ": a block does not load";
    const char* file = Value(*block, "File");
    if (!Value(*block, "Type"))
        return std::string(script) + ": block [" + block->m_sName.GetText() + "] has no Type";
    if (!file)
        return std::string(script) + ": block [" + block->m_sName.GetText() + "] names no File";
    std::string reason = FileReadProblem(file);
    if (reason.empty())
        reason = std::string("cannot be loaded as ") + kind;
    return std::string(file) + ": " + reason + " (" + BlockPlace(script, *block) + ")";
}

const char* GraphicsKind(const CValueScript* block) {
    const char* type = block ? Value(*block, "Type") : nullptr;
    if (type && strcasecmp(type, CGfx::kTypeModel) == 0)
        return "a model";
    if (type && strcasecmp(type, CGfx::kTypeFont) == 0)
        return "a font";
    return "a texture";
}

// Why a block script could not be loaded: it is found without regard to case, as the
// scripter opens it, and read whole before it is deciphered.
std::string BlockScriptProblem(const char* path) {
    FILE* file = winapi::FileOpen(path, "rb");
    if (!file)
        return ReadErrorText(errno);
    char byte;
    const size_t got = fread(&byte, 1, 1, file);
    const int reason = errno;
    const bool failed = got == 0 && ferror(file);
    fclose(file);
    if (failed)
        return ReadErrorText(reason);
    return got == 0 ? "is empty" : "does not decipher with the script key";
}

uint32_t CountOf(const CPointerList* list) {
    return list ? list->m_nCount : 0;
}

}  // namespace

uint32_t CGame::GraphicsLoaded(const CGfxHandler* handler) {
    return handler ? CountOf(handler->m_pResources) : 0;
}

uint32_t CGame::SoundsLoaded() const {
    return m_pSoundHandler ? CountOf(m_pSoundHandler->m_pSounds) : 0;
}

void CGame::SayStartUpFailure(const std::string& line) {
    SayStartUpLine(line.c_str());
}

void CGame::SayGraphicsScriptFailure(const char* script, const CGfxHandler* handler, uint32_t loadedBefore) {
    // The handler keeps what loaded, in the script's order, and stops at the first failure.
    const std::string problem = ValueScriptProblem(script);
    if (!problem.empty()) {
        SayFileProblem(script, problem.c_str());
        return;
    }
    CScriptBlocks blocks(script);
    const CValueScript* block = blocks.At(GraphicsLoaded(handler) - loadedBefore);
    SayStartUpFailure(ResourceFailure(script, block, GraphicsKind(block)));
}

void CGame::SaySoundScriptFailure(const char* script, uint32_t loadedBefore) {
    const std::string problem = ValueScriptProblem(script);
    if (!problem.empty()) {
        SayFileProblem(script, problem.c_str());
        return;
    }
    CScriptBlocks blocks(script);
    const CValueScript* block = blocks.At(SoundsLoaded() - loadedBefore);
    const char* file = block ? Value(*block, "File") : nullptr;
    if (file && !EndsWith(file, ".wav") && !EndsWith(file, ".ogg")) {
        SayStartUpFailure(std::string(file) + ": neither a .wav nor an .ogg file (" + BlockPlace(script, *block) +
                          ")");
        return;
    }
    SayStartUpFailure(ResourceFailure(script, block, "a sound"));
}

void CGame::SayDialogScriptFailure(const char* script) {
    const std::string problem = ValueScriptProblem(script);
    SayFileProblem(script, problem.empty() ? "holds no block: its first block is the dialog" : problem.c_str());
}

void CGame::SayScriptFailure(const char* script, const M3DOMScripter& scripter, int loaded) {
    if (!loaded) {
        SayFileProblem(script, BlockScriptProblem(script).c_str());
        return;
    }
    std::string reason = scripter.GetFirstError();
    if (scripter.GetFirstErrorLine() > 0)
        reason += " at line " + std::to_string(scripter.GetFirstErrorLine());
    SayFileProblem(script, reason.c_str());
}
