// The game played as the program runs it on a copy of the default data set, driven by injected
// input: both labs hold one experiment, "Play", on the bricks board with a plank placed and
// balls and a plank to take from the level bar. The pointer is aimed at the scene's nodes and
// board points through the game's own camera.
#pragma once

#include <string>

#include "engine/core/Vector3.h"
#include "tests/support/DrivenGameTest.h"
#include "winapi/base/WinTypes.h"

class CWnd;
class M3DOMObject;
class RODAGame;
class RODALevel;

// Frames of 0.02 s: a rest of the pointer longer than the context menu waits for.
inline constexpr int kRestFrames = 10;
// Board points: two free places, a rubber band's corners around them and the placed plank, one
// over the level bar and one below the board.
inline const CVector3 kFirstPlace(-1.0f, 0.5f, 0.0f);
inline const CVector3 kSecondPlace(0.5f, 1.0f, 0.0f);
inline const CVector3 kBandFrom(-3.0f, 2.0f, 0.0f);
inline const CVector3 kBandTo(1.5f, -2.0f, 0.0f);
inline const CVector3 kOverBar(3.8f, 0.5f, 0.0f);
inline const CVector3 kBelowBoard(-1.0f, -2.8f, 0.0f);
// The level bar's kinds.
inline constexpr char kBallItem[] = "tmo_ball_tennis";
inline constexpr char kPlankItem[] = "tmo_plank";
inline constexpr int kBallsInBar = 3;

class PlayTest : public DrivenGameTest {
protected:
    void BeforeStart() override;

    RODAGame& Controller() const;
    RODALevel& Level() const;
    static bool Shown(const CWnd* window);
    int Placed() const;
    int Held() const;
    // The element placed last.
    M3DOMObject* LastPlaced() const;
    // The level bar's item of that kind; none.
    M3DOMObject* BarItem(const char* name) const;

    // The pixel the board point is drawn at.
    POINT PixelOf(const CVector3& point) const;
    // A pixel whose pick ray hits an object of the node's subtree first, searched outwards from
    // the middle of its first object's world box.
    POINT PixelOn(const M3DOMObject* node) const;
    // The node whose object the game's pick ray through the pixel hits first.
    const M3DOMObject* PickedAt(POINT pixel) const;

    void MoveTo(POINT pixel) { m_driver.MovePointer(pixel.x, pixel.y); }
    void ClickAt(POINT pixel) { m_driver.Click(pixel.x, pixel.y); }
    // The pointer moved to the board point in a few frames.
    void DragTo(const CVector3& point);
    // The same, and resting there longer than the context menu waits.
    void RestAt(const CVector3& point);

    // The start screen's "new game" sheet clicked, and the experiment's description closed.
    void StartCareer();
    // The start screen's editor sheet clicked, the editor's lab chosen, and the experiment
    // loaded from the experiment list.
    void EnterEditor();
    // An item of the level bar put on the board at the point, and the hand emptied.
    void PlaceFromBar(const char* name, const CVector3& point);
    // A rubber band drawn from one board corner to the other.
    void DrawRubberBand(const CVector3& from, const CVector3& to);
    // The held group taken by the element and let go of at the board point.
    void CarryTo(M3DOMObject* element, const CVector3& point);
};
