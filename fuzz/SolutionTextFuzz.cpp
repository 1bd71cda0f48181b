// Reference solution texts from anywhere: refused with a line inside the text and a reason, or
// a solution that names its experiment, ends with its start and keeps every step's shape.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tools/lab/SolutionText.h"

namespace {

void Check(bool holds) {
    if (!holds)
        abort();
}

size_t PointsWanted(ESolutionVerb verb) {
    switch (verb) {
    case ESolutionVerb::Link:
        return 2;
    case ESolutionVerb::Start:
        return 0;
    default:
        return 1;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    // The text is split at each newline, so "a\nb" has 2 lines and an empty text has 1, which
    // leaves a refusal of an empty text a line to point at.
    const int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    CSolution solution;
    int line = 0;
    std::string error;
    if (!ParseSolutionText(text, &solution, &line, &error)) {
        // A refusal must carry a nonempty reason and a line between 1 and the count just made.
        Check(!error.empty() && line >= 1 && line <= lines);
        return 0;
    }
    Check(!solution.experiment.empty() && solution.experiment.size() <= static_cast<size_t>(kSolutionNameLength));
    Check(solution.solvedWithin >= 0.0 && solution.solvedWithin <= kSolutionSecondsLimit);
    Check(!solution.steps.empty() && solution.steps.back().verb == ESolutionVerb::Start);
    // Starting at 0 makes the first step's line at least 1.
    int last = 0;
    for (const CSolutionStep& step : solution.steps) {
        Check(step.line > last && step.line <= lines);
        last = step.line;
        // Fuze steps take two points or more, so they are checked apart from the fixed counts of
        // PointsWanted.
        if (step.verb == ESolutionVerb::Fuze)
            Check(step.points.size() >= 2);
        else
            Check(step.points.size() == PointsWanted(step.verb));
        if (step.verb == ESolutionVerb::Turn)
            Check(step.steps != 0 && std::abs(step.steps) <= kSolutionTurnLimit);
        // Take steps, and only they, must carry an item name.
        Check((step.verb == ESolutionVerb::Take) == !step.item.empty());
        for (const CSolutionPoint& p : step.points)
            Check(std::fabs(p.x) <= kSolutionCoordinateLimit && std::fabs(p.y) <= kSolutionCoordinateLimit);
    }
    return 0;
}
