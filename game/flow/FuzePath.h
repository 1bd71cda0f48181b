// A fuze element's burn path: its course as a spline, the burnt stretches as intervals of the
// path's length fraction (0 at the first key, 1 at the last), up to 16 burning fronts that
// move along it with their sparks and light what they pass, and the drawing of what is still
// unburnt. The fuze element owns its path; the base list holds the fronts, owned.
#pragma once

#include <cstdint>

#include "engine/core/ObjectList.h"
#include "engine/core/Spline.h"
#include "engine/graphics/Polyline.h"

class CEmitterList;
class CShader;
class CVector3;
class M3DOMObject;
class RODALevel;
struct CEmitterEntry;

class CFuzePath : public CObjectList {
public:
    static constexpr int kIntervalCount = 20;
    static constexpr int kMaxFronts = 16;

    struct Front;
    // A burnt stretch [fFrom, fTo) of fractions; a slot is in use while bActive is 1.
    struct Interval {
        float fFrom;
        float fTo;
        Front* pFront;  // the front extending it, or none
        uint32_t bActive;
    };
    // A burning front: its fraction, its speed in fractions a second (positive towards 1,
    // negative towards 0, 0 once stopped), its sparks in the world's emitter list and the
    // interval it burns.
    struct Front {
        float fPos;
        float fSpeed;
        CEmitterEntry* pSparks;
        Interval* pInterval;
    };

    // The world's emitter list is taken through the level's controller now: the destructor
    // may run after the level and the controller have gone.
    CFuzePath(RODALevel* level, M3DOMObject* element, CShader* shader);
    CFuzePath(const CFuzePath&) = delete;
    CFuzePath& operator=(const CFuzePath&) = delete;
    // Every front's sparks leave the emitter list with the front.
    ~CFuzePath() override;

    // The first free slot filled and returned; none when all 20 are in use.
    Interval* AddInterval(float from, float to, Front* front);
    // The first active interval with fFrom <= pos < fTo; none.
    Interval* FindAt(float pos) const;
    // The first active interval with fFrom <= pos <= fTo, both ends included; none.
    Interval* FindIncluding(float pos) const;
    // The slot index of the first active interval other than exclude that holds pos as FindAt
    // does; -1 for none.
    int FindContaining(float pos, const Interval* exclude) const;
    // The first active interval other than i whose fFrom lies between i's two ends, ends
    // included; none.
    Interval* FindTouching(const Interval* i) const;
    // The smallest lower end among the active intervals other than exclude whose upper end
    // lies beyond pos; 1.0 when there is none.
    float NextStart(float pos, const Interval* exclude) const;
    // A front at pos moving speed length units a second, its sparks at sparkPos, burning an
    // interval of its own. None, and nothing left behind, with 16 fronts, without a free
    // interval or sparks, or on a path of no (or no finite) length.
    Front* AddFront(float pos, float speed, const CVector3* sparkPos);
    // Moves every front by dt seconds: each extends its interval, stops on burnt fuze or off
    // the path, and lights what lies near it; a stopped front goes once its last spark has
    // died, and finished intervals merge.
    void Update(double dt);
    // The unburnt pieces as ribbons, through every pass of the shader (once, plainly, without
    // one); their number into m_nPiecesDrawn.
    void Draw();
    // The spline's arc length, measured again when the spline has changed.
    float GetLength();

    CEmitterList* m_pEmitters;  // not owned
    RODALevel* m_pLevel;
    CSpline m_Spline;
    M3DOMObject* m_pElement;  // never lit by its own fronts
    CPolyline m_Path;         // scratch points of the piece being drawn
    CShader* m_pShader;       // not owned
    Interval m_Intervals[kIntervalCount];
    uint32_t m_nPiecesDrawn = 0;

private:
    // The piece from start to the next burnt stretch but exclude, sampled and drawn.
    void DrawPiece(float start, const Interval* exclude);
    // Every finished interval that touches another finished one takes it in.
    void MergeFinishedIntervals();
    // Takes the front's sparks out of the world's list and frees it; its list node stays.
    void FreeFront(Front* front);
};
