#include "tests/support/ExperimentRecords.h"

#include "tests/support/TestElements.h"
#include "tools/lab/LabText.h"
#include "tools/lab/LabWorld.h"
#include "tools/lab/LabWriter.h"

std::string ExperimentLabText(const std::string& name, const std::string& elements, bool passed) {
    std::string text = "creator TOLP\n\nexperiment " + name + "\npassed " + (passed ? "yes" : "no") +
                       "\ntime 100\nlevel\n| level\n| {\n| \tPOSREL 0, 0, 0\n| \tlevel_elements\n| \t{\n";
    size_t start = 0;
    while (start < elements.size()) {
        size_t end = elements.find('\n', start);
        if (end == std::string::npos)
            end = elements.size();
        text += "| " + elements.substr(start, end - start) + "\n";
        start = end + 1;
    }
    return text + "| \t}\n| \tlevel_bar\n| \t{\n| \t\tPOSREL 4, 2.2, -0.1\n| \t\tBKS 2\n| \t}\n| }\n";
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
