/*
 * ParseSolutionText walks the text line by line and splits each line into words. The first line
 * with words names the experiment. A solved-within line may appear once, anywhere after that.
 * Every other line goes through ReadStep, which finds its verb in kVerbs, checks how many words
 * follow it, and has ReadPoints read the coordinate pairs. The line number is written as each line
 * is read, so any refusal names the line reached; a start line ends the actions. ReadSolutionFile
 * reads a whole file and hands its text to ParseSolutionText, and SolutionVerbName maps verbs back
 * through the same kVerbs table.
 */
#include "tools/lab/SolutionText.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Only space and tab separate words; a carriage return or any other control byte stays inside a
// word.
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// The line's words up to a word that begins a comment.
std::vector<std::string> WordsOf(const std::string& line) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsBlank(line[i]))
            ++i;
        // A '#' ends the line only where a word would start; inside a word, as in a#b, it stays
        // part of that word.
        if (i >= line.size() || line[i] == '#')
            break;
        const size_t start = i;
        while (i < line.size() && !IsBlank(line[i]))
            ++i;
        words.push_back(line.substr(start, i - start));
    }
    return words;
}

std::string Trimmed(const std::string& text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

bool ReadCoordinate(const std::string& word, float* value) {
    if (word.empty())
        return false;
    char* end = nullptr;
    // errno is cleared first so that an ERANGE seen after strtof comes from this call alone.
    errno = 0;
    const float v = strtof(word.c_str(), &end);
    // The whole word must be the number: 1.5x leaves end on 'x' and is refused, 1e2 reads as 100
    // and passes the limit of 100 exactly, and 100.5 does not pass.
    if (*end != '\0' || errno == ERANGE || !std::isfinite(v) || std::fabs(v) > kSolutionCoordinateLimit)
        return false;
    *value = v;
    return true;
}

bool ReadInteger(const std::string& word, long limit, long* value) {
    if (word.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    // Base 10 only, so 0x10 stops at 'x' and is refused; with a limit of 64, both -64 and 64 pass
    // and 65 does not.
    const long v = strtol(word.c_str(), &end, 10);
    if (*end != '\0' || errno == ERANGE || v < -limit || v > limit)
        return false;
    *value = v;
    return true;
}

bool IsItemName(const std::string& word) {
    // A name has 1 to kSolutionNameLength characters, each an ASCII letter, a digit or an
    // underscore; a hyphen or a dot refuses it.
    if (word.empty() || word.size() > static_cast<size_t>(kSolutionNameLength))
        return false;
    for (const char c : word) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok)
            return false;
    }
    return true;
}

// Pairs each verb with its word; the one table serves reading (word to verb) and SolutionVerbName
// (verb to word).
struct VerbShape {
    ESolutionVerb verb;
    const char* word;
};

constexpr VerbShape kVerbs[] = {
    {ESolutionVerb::Take, "take"},   {ESolutionVerb::Turn, "turn"},   {ESolutionVerb::Flip, "flip"},
    {ESolutionVerb::Link, "link"},   {ESolutionVerb::Fuze, "fuze"},   {ESolutionVerb::Click, "click"},
    {ESolutionVerb::Start, "start"},
};

// The points from words[first] on, in pairs; false with the reason.
bool ReadPoints(const std::vector<std::string>& words, size_t first, std::vector<CSolutionPoint>* points,
                std::string* error) {
    // Every caller passes words.size() of at least first, so the difference counts the coordinate
    // words; an odd count, as in fuze 1 2 3 4 5, leaves a point without its y.
    if ((words.size() - first) % 2 != 0) {
        *error = "a point lacks its y";
        return false;
    }
    for (size_t i = first; i < words.size(); i += 2) {
        CSolutionPoint p;
        // Points are appended in text order; on a refusal the points already read stay, but the
        // caller then drops the whole step.
        if (!ReadCoordinate(words[i], &p.x) || !ReadCoordinate(words[i + 1], &p.y)) {
            *error = "a coordinate is not a number within the board's reach: " + words[i] + " " + words[i + 1];
            return false;
        }
        points->push_back(p);
    }
    return true;
}

// One action line into a step; false with the reason.
bool ReadStep(const std::vector<std::string>& words, CSolutionStep* step, std::string* error) {
    // words is never empty here, because ParseSolutionText skips lines with no words.
    const VerbShape* shape = nullptr;
    for (const VerbShape& v : kVerbs) {
        if (words[0] == v.word)
            shape = &v;
    }
    if (!shape) {
        *error = "unknown verb: " + words[0];
        return false;
    }
    step->verb = shape->verb;
    // count is the number of words after the verb; for example, link 0 0 1 1 has count 4, which is
    // two points.
    const size_t count = words.size() - 1;
    size_t first = 1;
    switch (shape->verb) {
    case ESolutionVerb::Take:
        if (count != 3) {
            *error = "take wants a level bar item and a point";
            return false;
        }
        if (!IsItemName(words[1])) {
            *error = "not an element's name: " + words[1];
            return false;
        }
        step->item = words[1];
        // For take the item is words[1] and the point is words[2] and words[3].
        first = 2;
        break;
    case ESolutionVerb::Turn: {
        if (count != 3) {
            *error = "turn wants a point and a number of steps";
            return false;
        }
        long steps = 0;
        if (!ReadInteger(words[3], kSolutionTurnLimit, &steps) || steps == 0) {
            *error = "the steps are not a whole number from 1 to 64, or -1 to -64: " + words[3];
            return false;
        }
        step->steps = static_cast<int>(steps);
        // The point is words[1] and words[2]; the steps word is cut off so ReadPoints sees one
        // pair only. For example, turn 1 2 -3 turns the element at (1, 2) three steps the other
        // way.
        std::vector<std::string> point(words.begin(), words.begin() + 3);
        return ReadPoints(point, 1, &step->points, error);
    }
    case ESolutionVerb::Flip:
    case ESolutionVerb::Click:
        if (count != 2) {
            *error = std::string(shape->word) + " wants one point";
            return false;
        }
        break;
    case ESolutionVerb::Link:
        if (count != 4) {
            *error = "link wants two points";
            return false;
        }
        break;
    case ESolutionVerb::Fuze:
        // Four or more words are needed; an odd count passes this test and is refused in
        // ReadPoints.
        if (count < 4) {
            *error = "fuze wants at least two points";
            return false;
        }
        break;
    case ESolutionVerb::Start:
        if (count != 0) {
            *error = "start takes nothing";
            return false;
        }
        // start has no points, so ReadPoints is not called for it.
        return true;
    }
    return ReadPoints(words, first, &step->points, error);
}

}  // namespace

// A verb outside the table gives "?".
const char* SolutionVerbName(ESolutionVerb verb) {
    for (const VerbShape& v : kVerbs) {
        if (v.verb == verb)
            return v.word;
    }
    return "?";
}

bool ParseSolutionText(const std::string& text, CSolution* out, int* line, std::string* error) {
    *out = CSolution();
    // named, started and timed carry what earlier lines gave, so the order rules are checked
    // across lines.
    bool named = false;
    bool started = false;
    bool timed = false;
    int number = 0;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        std::string row = text.substr(at, end - at);
        // Stepping past the '\n' means a text ending in a newline ends the loop without counting
        // an empty extra line: both "a\nb" and "a\nb\n" count 2 lines.
        at = end + 1;
        // The line number is written before any check, so every refusal below names this line.
        ++number;
        *line = number;
        // Only a final '\r' is dropped, so CRLF text reads the same as LF text.
        if (!row.empty() && row.back() == '\r')
            row.pop_back();
        if (row.find('\0') != std::string::npos) {
            *error = "a NUL byte";
            return false;
        }
        const std::vector<std::string> words = WordsOf(row);
        if (words.empty())
            continue;
        if (!named) {
            if (words[0] != "experiment") {
                *error = "the first line must name the experiment";
                return false;
            }
            // The name comes from the row itself after the word experiment, not from the words, so
            // blanks inside it stay: experiment Lever and cog gives "Lever and cog".
            out->experiment = Trimmed(Trimmed(row).substr(words[0].size()));
            if (out->experiment.empty() || out->experiment.size() > static_cast<size_t>(kSolutionNameLength)) {
                *error = "the experiment's name is empty or longer than 79 characters";
                return false;
            }
            named = true;
            continue;
        }
        if (words[0] == "experiment") {
            *error = "a second experiment line";
            return false;
        }
        // solved-within is handled before the started test, so it may stand anywhere after the
        // experiment line, even after start.
        if (words[0] == "solved-within") {
            if (timed) {
                *error = "a second solved-within";
                return false;
            }
            char* tail = nullptr;
            // tail stays null when the word count is wrong, but the count is tested first in the
            // condition below, so *tail is only read after strtod ran.
            const double seconds = words.size() == 2 ? strtod(words[1].c_str(), &tail) : 0.0;
            if (words.size() != 2 || *tail != '\0' || !std::isfinite(seconds) || seconds <= 0.0 ||
                seconds > kSolutionSecondsLimit) {
                *error = "solved-within wants seconds above 0 and at most 3600";
                return false;
            }
            out->solvedWithin = seconds;
            timed = true;
            continue;
        }
        // After start, only solved-within lines, blank lines and comments may follow.
        if (started) {
            *error = "an action after start";
            return false;
        }
        CSolutionStep step;
        step.line = number;
        if (!ReadStep(words, &step, error))
            return false;
        // A start step ends the actions; ReadStep has already accepted it with no points.
        started = step.verb == ESolutionVerb::Start;
        out->steps.push_back(step);
    }
    *line = number > 0 ? number : 1;
    if (!named) {
        *error = "no experiment line";
        return false;
    }
    if (!started) {
        *error = "no start line";
        return false;
    }
    return true;
}

bool ReadSolutionFile(const std::string& path, CSolution* out, int* line, std::string* error) {
    *line = 0;
    // Binary mode keeps '\r' bytes as they are, for ParseSolutionText to strip.
    FILE* file = fopen(path.c_str(), "rb");
    if (!file) {
        *error = "cannot read the file";
        return false;
    }
    std::string text;
    char buffer[4096];
    size_t got = 0;
    // Reads 4096-byte pieces until fread returns 0; ferror then tells a read failure from the end
    // of the file.
    while ((got = fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, got);
    const bool failed = ferror(file) != 0;
    fclose(file);
    if (failed) {
        *error = "cannot read the file";
        return false;
    }
    return ParseSolutionText(text, out, line, error);
}
