#include "tests/support/ExperimentRecords.h"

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
    CLabWorld world;
    if (!world.Load(error))
        return false;
    if (!LoadTestElements(world.World())) {
        *error = std::string(test_elements::kScript) + ": cannot be read";
        return false;
    }
    if (!WriteLabRecords(&world, source, lab, &line, &reason)) {
        *error = "lab text line " + std::to_string(line) + ": " + reason;
        return false;
    }
    return true;
}
