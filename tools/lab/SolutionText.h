// A reference solution of an experiment as a readable text: the experiment's name, then what a
// player does on the board (elements taken from the level bar and dropped, turned, flipped,
// linked, fuzes laid, elements clicked) and the start, with the time the run may take. Read
// from outside text: anything malformed is refused with its line and a reason.
#pragma once

#include <string>
#include <vector>

// Board coordinates and counts beyond these are refused: the board is a few units wide.
inline constexpr float kSolutionCoordinateLimit = 100.0f;
inline constexpr int kSolutionTurnLimit = 64;
inline constexpr double kSolutionSecondsLimit = 3600.0;
inline constexpr int kSolutionNameLength = 79;

enum class ESolutionVerb { Take, Turn, Flip, Link, Fuze, Click, Start };

struct CSolutionPoint {
    float x = 0.0f;
    float y = 0.0f;
};

// One action, with the line it came from.
struct CSolutionStep {
    ESolutionVerb verb = ESolutionVerb::Start;
    int line = 0;
    // The level bar's item, for take.
    std::string item;
    // take, turn, flip, click: one point; link: two; fuze: two or more.
    std::vector<CSolutionPoint> points;
    // turn: steps of the element's own turn, negative the other way.
    int steps = 0;
};

struct CSolution {
    std::string experiment;
    std::vector<CSolutionStep> steps;
    // The test clock's seconds the run may take until solved; 0 when the experiment's own time.
    double solvedWithin = 0.0;
};

// The verb's word in the text.
const char* SolutionVerbName(ESolutionVerb verb);

// Parses a whole text; false with the 1-based line and the reason when it refuses it (out is
// then unspecified).
bool ParseSolutionText(const std::string& text, CSolution* out, int* line, std::string* error);
// The same for a file; a file that cannot be read is refused at line 0.
bool ReadSolutionFile(const std::string& path, CSolution* out, int* line, std::string* error);
