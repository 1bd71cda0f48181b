#include "tests/support/ExperimentRecords.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>

#include "game/app/GameFiles.h"
#include "game/flow/ControllerFiles.h"
#include "tests/support/EffectTestElements.h"
#include "tests/support/TestElements.h"
#include "tools/lab/LabText.h"
#include "tools/lab/LabWorld.h"
#include "tools/lab/LabWriter.h"

namespace {

// The text's lines, each behind the "|" of a multi-line statement.
std::string Quoted(const std::string& text) {
    std::string quoted;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        quoted += "| " + text.substr(start, end - start) + "\n";
        start = end + 1;
    }
    return quoted;
}

// Appends the file's length and bytes to the text, read straight into the text's room; false,
// with the text as it was, when the file cannot be read. The length keeps apart texts whose
// files split elsewhere.
bool AppendFile(const char* path, std::string* text) {
    const int descriptor = open(path, O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    const size_t before = text->size();
    const size_t start = before + sizeof(uint64_t);
    struct stat info;
    // One byte past the size seen, so that a file that grew is read to its end.
    text->resize(start + (fstat(descriptor, &info) == 0 ? static_cast<size_t>(info.st_size) : 0) + 1);
    size_t at = start;
    ssize_t got;
    while ((got = read(descriptor, text->data() + at, text->size() - at)) > 0) {
        at += static_cast<size_t>(got);
        if (at == text->size())
            text->resize(2 * at);
    }
    close(descriptor);
    if (got < 0) {
        text->resize(before);
        return false;
    }
    text->resize(at);
    const uint64_t length = at - start;
    memcpy(text->data() + before, &length, sizeof length);
    return true;
}

// What a lab world is read from in the working directory: the scripts it loads and the models
// they name, by path and bytes. Textures and sounds change no record. The text is made anew
// for every record, in the room of the last: under AddressSanitizer a fresh buffer of its size
// (2 MB for the default data set) is fresh memory, whose page faults cost more than the reading.
const std::string& WorldSources() {
    static std::string sources;
    sources.clear();
    std::vector<std::filesystem::path> files{kGameGfxScriptPath, kShaderScriptPath, kElementScriptPath,
                                             test_elements::kScript, effect_elements::kScript};
    std::error_code failure;
    std::vector<std::filesystem::path> models;
    for (auto it = std::filesystem::recursive_directory_iterator("data/models", failure);
         !failure && it != std::filesystem::recursive_directory_iterator(); it.increment(failure)) {
        if (it->is_regular_file())
            models.push_back(it->path());
    }
    std::sort(models.begin(), models.end());
    files.insert(files.end(), models.begin(), models.end());
    for (const std::filesystem::path& file : files) {
        sources += file.generic_string();
        sources += '\0';
        const size_t mark = sources.size();
        sources += '+';
        if (!AppendFile(file.c_str(), &sources))
            sources[mark] = '-';
    }
    return sources;
}

// Loading the world was most of a record's making, and a test program's roots hold one of a
// few sets of scripts and models: the worlds of the sources read last serve the next records
// made from the same ones, as the lab tool's world serves every experiment of a lab.
struct SLoadedWorld {
    std::string sources;
    std::unique_ptr<CLabWorld> world;
};

// The worlds kept, the one used last at the end. A process takes its tests in turns from
// every suite, and each suite's root may hold its own models.
constexpr size_t kWorldsKept = 16;

std::vector<SLoadedWorld>& LoadedWorlds() {
    static std::vector<SLoadedWorld> worlds;
    return worlds;
}

CLabWorld* WorldFor(const std::string& sources, std::string* error) {
    std::vector<SLoadedWorld>& worlds = LoadedWorlds();
    const auto found = std::find_if(worlds.begin(), worlds.end(),
                                    [&sources](const SLoadedWorld& loaded) { return loaded.sources == sources; });
    if (found != worlds.end()) {
        std::rotate(found, found + 1, worlds.end());
        return worlds.back().world.get();
    }
    auto world = std::make_unique<CLabWorld>();
    if (!world->Load(error))
        return nullptr;
    if (!LoadTestElements(world->World())) {
        *error = std::string(test_elements::kScript) + ": cannot be read";
        return nullptr;
    }
    if (worlds.size() == kWorldsKept)
        worlds.erase(worlds.begin());
    worlds.push_back({sources, std::move(world)});
    return worlds.back().world.get();
}

// A world that failed to take an experiment may hold part of it: the next records from its
// sources start anew.
void ForgetLastWorld() {
    LoadedWorlds().pop_back();
}

}  // namespace

std::string ExperimentLabText(const ExperimentText& experiment) {
    std::string text = "creator TOLP\n\nexperiment " + experiment.name + "\npassed " +
                       (experiment.passed ? "yes" : "no") + "\ntime " + std::to_string(experiment.time) +
                       "\ngravity " + experiment.gravity + "\n";
    if (!experiment.description.empty()) {
        text += "description\n";
        for (const std::string& line : experiment.description)
            text += "| " + line + "\n";
    }
    text += "level\n| level\n| {\n| \tPOSREL 0, 0, 0\n| \tlevel_elements\n| \t{\n" + Quoted(experiment.elements) +
            "| \t}\n| \tlevel_bar\n| \t{\n| \t\tPOSREL 4, 2.2, -0.1\n| \t\tBKS 2\n" + Quoted(experiment.bar) +
            "| \t}\n| }\n";
    for (const std::string& link : experiment.links)
        text += "link " + link + "\n";
    return text;
}

std::string ExperimentLabText(const std::string& name, const std::string& elements, bool passed) {
    ExperimentText experiment;
    experiment.name = name;
    experiment.elements = elements;
    experiment.passed = passed;
    return ExperimentLabText(experiment);
}

bool AddExperimentRecords(const std::string& labText, CWorldContent* lab, std::string* error) {
    CLabSource source;
    int line = 0;
    std::string reason;
    if (!ParseLabText(labText, &source, &line, &reason)) {
        *error = "lab text line " + std::to_string(line) + ": " + reason;
        return false;
    }
    CLabWorld* world = WorldFor(WorldSources(), error);
    if (!world)
        return false;
    if (!WriteLabRecords(world, source, lab, &line, &reason)) {
        ForgetLastWorld();
        *error = "lab text line " + std::to_string(line) + ": " + reason;
        return false;
    }
    return true;
}
