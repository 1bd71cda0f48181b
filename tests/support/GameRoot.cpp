/*
 * Makes a fresh game root the working directory for the life of a GameRoot and returns to the
 * previous one afterwards. The helpers copy data in, snapshot every file, pick failure lines out
 * of a log, and write plain or enciphered scripts at relative paths such as kSystemScript.
 */
#include "tests/support/GameRoot.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/core/ScriptCipher.h"
#include "engine/core/ValueScript.h"

GameRoot::GameRoot() {
    // Taken before the chdir below, so the destructor can return to it.
    m_previous = std::filesystem::current_path().string();
    std::filesystem::create_directories(m_dir.File("scripts/config"));
    // Every relative path a test uses would land outside the root, so the process stops instead.
    if (chdir(m_dir.Path().c_str()) != 0) {
        perror("chdir");
        abort();
    }
}

GameRoot::~GameRoot() {
    if (chdir(m_previous.c_str()) != 0)
        perror("chdir");
}

bool GameRoot::CopyFrom(const std::string& folder, std::string* error) const {
    std::error_code failure;
    std::filesystem::copy(folder, File("."),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing,
                          failure);
    if (failure && error)
        *error = "cannot copy " + folder + ": " + failure.message();
    return !failure;
}

std::map<std::string, std::vector<unsigned char>> RootContents(const GameRoot& root) {
    std::map<std::string, std::vector<unsigned char>> files;
    const std::filesystem::path base = root.File(".");
    // Only regular files are kept, so an empty folder made by an operation does not show; keys are
    // relative, as in scripts/config/sysinit.vsc.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(base)) {
        if (entry.is_regular_file())
            files[std::filesystem::relative(entry.path(), base).string()] = ReadBytes(entry.path().string());
    }
    return files;
}

std::vector<std::string> LogFailureLines(const std::string& logText) {
    static const char* const kMarkers[] = {"failed", "FAILED", "NOT successful", "ERROR"};
    std::vector<std::string> failures;
    for (size_t start = 0; start < logText.size();) {
        // find gives npos on a last line without a newline, and min clamps it: for the text a,
        // newline, b the lines are "a" and "b", and a newline at the very end adds no empty line.
        const size_t end = std::min(logText.find('\n', start), logText.size());
        const std::string line = logText.substr(start, end - start);
        start = end + 1;
        // Matching is case-sensitive; the break keeps a line with two markers from being listed
        // twice.
        for (const char* marker : kMarkers) {
            if (line.find(marker) != std::string::npos) {
                failures.push_back(line);
                break;
            }
        }
    }
    return failures;
}

std::string ScriptText(const char* block, const std::vector<const char*>& lines) {
    // For block Display and the line "Width = 640" this gives the new-file text, then "[Display]",
    // "Width = 640" and an empty line, each ended by CR LF.
    std::string text = NewScriptText() + "[" + block + "]\r\n";
    for (const char* line : lines)
        text += std::string(line) + "\r\n";
    return text + "\r\n";
}

std::string NewScriptText() {
    return CValueScript::kNewFileText;
}

void WriteUnreadableScript(const std::string& path, const char* key) {
    WriteEncipheredScript(path, "", key);
}

void WriteEncipheredScript(const std::string& path, const std::string& plain, const char* key) {
    const int keyLength = static_cast<int>(strlen(key));
    std::vector<uint8_t> bytes(plain.size() + static_cast<size_t>(keyLength));
    CScriptCipher cipher;
    const int written = cipher.Transform(CScriptCipher::kEncipher, reinterpret_cast<const uint8_t*>(plain.data()),
                                         static_cast<int>(plain.size()), bytes.data(), key, keyLength);
    bytes.resize(static_cast<size_t>(written));
    WriteBytes(path, bytes.data(), bytes.size());
}
