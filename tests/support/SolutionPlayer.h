// A reference solution played on the driven game as a player plays it: the career lab made
// from its text into the game root with the experiments up to the one played marked passed,
// the experiment opened through the start screen's sheets and the start-level dialog, every
// step given as pointer moves, presses, releases and keys at the board points' pixels, the
// start pressed, and the test clock run until the experiment is solved or its time is up.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Vector3.h"
#include "tools/lab/SolutionText.h"
#include "winapi/base/WinTypes.h"

class GameDriver;
class GameRoot;
class M3DOMObject;
class RODAGame;
class RODALevel;

// A solution file beside its lab text: <folder>/solutions/<lab>-<nn>.txt for <folder>/<lab>.txt,
// nn the experiment's place in the lab from 1.
struct SolutionFile {
    // "<lab>_<nn>", a test's name.
    std::string name;
    std::string labText;
    std::string solution;
    int experiment = 0;
};

inline void PrintTo(const SolutionFile& file, std::ostream* out) {
    *out << file.solution;
}

// The solution files of every lab text in the folder, by name.
std::vector<SolutionFile> SolutionFilesIn(const std::string& labFolder);

struct SolutionRun {
    bool solved = false;
    // The game's fixed steps (0.01 s) from the start's press to the frame that showed the
    // solve, or run in all.
    int steps = 0;
    double seconds = 0.0;
};

class SolutionPlayer {
public:
    explicit SolutionPlayer(GameDriver& driver) : m_driver(driver) {}

    // The lab text made by the lab tool into the root's career lab, as a career that reached
    // `experiment` (1-based) saves it: that one and those before it passed (none for the first,
    // a new career), the others open; false with the reason.
    static bool WriteCareerLab(const GameRoot& root, const std::string& labTool, const std::string& labText,
                               int experiment, std::string* error);

    // The experiment (1-based) opened from the start screen: the first by a new career, a later
    // one through the start-level dialog's row of its name; its description closed.
    bool OpenExperiment(int experiment, const std::string& name, std::string* error);
    // The experiment's description closed, if it shows, and the scene given time to settle.
    void CloseDescription();
    // Every step but the start, through the game's input; false naming the line and the reason.
    bool Perform(const CSolution& solution, std::string* error);
    // The start pressed, then frames of `frame` seconds until the experiment is solved or
    // `seconds` have passed, every `drawnEvery`-th of them drawn. The game steps the same in
    // longer frames and in frames not drawn, only drawing less often.
    SolutionRun StartAndRun(double seconds, double frame, int drawnEvery = 1);
    // The stop pressed, and the bars given the frames to turn back in.
    void Stop();
    // The time allowance of the open experiment, in seconds (0: none).
    double Allowance() const;
    // The goal elements not reached, as "<name> at (x, y)", then the elements that have not yet
    // touched their targets, as "<name> at (x, y) to touch the <target> at (x, y)"; comma-separated.
    std::string MissingGoals() const;

    RODAGame& Controller() const;
    RODALevel& Level() const;

private:
    bool Take(const CSolutionStep& step, std::string* why);
    bool TurnOrFlip(const CSolutionStep& step, std::string* why);
    bool Click(const CSolutionStep& step, std::string* why);
    bool Link(const CSolutionStep& step, std::string* why);
    bool Fuze(const CSolutionStep& step, std::string* why);
    // The level bar's item of that template taken into the hand.
    bool TakeFromBar(const std::string& name, std::string* why);
    M3DOMObject* BarItem(const std::string& name) const;

    POINT PixelOf(const CVector3& point) const;
    // A pixel near `from` whose pick ray hits the node's subtree first; false when none.
    bool PixelOnNode(const M3DOMObject* node, POINT from, POINT* pixel) const;
    // The placed element shown nearest the board point's pixel, with a pixel that hits it.
    M3DOMObject* ElementAt(const CVector3& point, POINT* pixel) const;
    const M3DOMObject* PickedAt(POINT pixel) const;
    // A pixel near `from` that shows the board and no element nor the level bar.
    bool BarePixelNear(POINT from, POINT* pixel) const;
    void MoveTo(POINT pixel);
    int Held() const;
    int Placed() const;

    GameDriver& m_driver;
};
