// The game as the program runs it, driven by injected input: started in the working directory
// (a game root, usually a copy of the default data set) on the real window and devices, with
// its window active, the display's own pointer ignored and the test clock moved on by every
// frame; the pointer moved, buttons pressed and keys typed through the window layer, each
// followed by a frame; the back buffer read and written as a picture.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "tests/support/PixelFrame.h"
#include "winapi/base/WinTypes.h"

class CGame;
class CListBox;
class CWnd;
class GameRoot;

class GameDriver {
public:
    // The clock's step from one frame to the next, in seconds.
    static constexpr double kFrameStep = 0.02;
    static constexpr int kLeftButton = 0;
    static constexpr int kRightButton = 1;

    GameDriver();
    GameDriver(const GameDriver&) = delete;
    GameDriver& operator=(const GameDriver&) = delete;
    // Ends the game as the program does (settings written into the root) and gives the window
    // layer, the clock and the interface's globals back.
    ~GameDriver();

    // A copy of the data set in the root with the window size of its display script set;
    // false with the reason.
    static bool PrepareRoot(const GameRoot& root, const std::string& dataSet, int width, int height,
                            std::string* error);
    // The window size in the display script of the working directory's root.
    static bool SetWindowSize(int width, int height, std::string* error);

    // Starts the game in the working directory as the program does and runs one frame; false
    // when its start-up failed (FailureLines says why).
    bool Start();
    // The log of the game root in the working directory, named after its system script's
    // application name.
    static std::string LogFile();
    // The failure lines of the start-up's log, one per line.
    std::string FailureLines() const;
    CGame* Game() const { return m_game.get(); }

    // One frame of the program's loop: the messages handed on, the clock moved, the update,
    // the drawing and the present. The update's and drawing's verdict: 0 when the game asked
    // to quit.
    int RunFrame();
    // That many frames, of which only the last is drawn: the updates are the loop's own, and
    // drawing is most of a frame's time.
    void RunFrames(int count);
    // The same with a longer time step: the game runs as many fixed steps in it, drawing once.
    // Undrawn, the frame is the update alone: the game steps the same, and drawing is most of
    // a frame's time.
    int RunFrameOf(double seconds, bool drawn = true);

    // The pointer moved to a point of the window (relative movement from where it stood).
    void MovePointer(int x, int y);
    void Press(int button = kLeftButton);
    void Release(int button = kLeftButton);
    // Press and release at a point, and twice within the input device's double-click time.
    void Click(int x, int y, int button = kLeftButton);
    void DoubleClick(int x, int y);
    // The same at the centre of a window's screen rectangle.
    static POINT Centre(const CWnd* window);
    // The centre of a list's row (0 the top one) as the list counts its rows now.
    static POINT RowCentre(const CListBox& list, int row);
    void ClickWindow(const CWnd* window);
    void DoubleClickWindow(const CWnd* window);
    // Keys by the input device's scan codes.
    void PressKey(int scanCode);
    void ReleaseKey(int scanCode);
    void TypeKey(int scanCode);
    // Windows-1252 text, one key press carrying each character.
    void TypeText(const char* text);

    // What the game draws now: a drawing read back from the back buffer before it is presented.
    PixelFrame Grab();
    // Grab written as a PNG; false when it cannot be written.
    bool WritePng(const std::string& path);
    // The same with `overlay` drawn over the game's frame, in a scene of its own, before it is
    // read: what the game's own later drawing will show there.
    PixelFrame GrabWith(const std::function<void(CGame&)>& overlay);
    bool WritePngWith(const std::string& path, const std::function<void(CGame&)>& overlay);

private:
    void AdvanceClock(double seconds);

    std::unique_ptr<CGame> m_game;
    // The game the start made the global one; the global is cleared again only while it is this.
    CGame* m_pStarted = nullptr;
    int64_t m_nClockNanoseconds = 0;
    POINT m_Pointer = {0, 0};
};
