/*
 * Keeps the burn state of one fuze. Its burning fronts sit in the base list, and each one holds a
 * spark emitter and points at one of twenty interval slots that records the stretch it has burnt.
 * AddFront makes a front with a zero-width interval at its start. Update moves each front, widens
 * its interval, stops it on burnt fuze or at either path end, and frees it once its sparks have
 * died, then merges finished intervals that meet. The slot searches serve both Update and the
 * drawing.
 */
#include "game/flow/FuzePath.h"

#include <algorithm>
#include <cmath>

#include "engine/graphics/ParticleSystem.h"
#include "game/app/Game.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMWorld.h"
#include "game/scene/EmitterList.h"

namespace {

constexpr int kFrontNodes = 20;
// What a front makes its neighbours catch.
constexpr float kIgniteFactor = 1.0f;

// Any missing link among level, controller, game and world yields null, and FreeFront then leaves
// the sparks alone.
CEmitterList* WorldEmitters(const RODALevel* level) {
    const RODAGame* controller = level ? level->m_pGame : nullptr;
    const CGame* game = controller ? controller->m_pGame : nullptr;
    return game && game->m_pWorld ? game->m_pWorld->m_pEmitters : nullptr;
}

CFuzePath::Front* FrontOf(const CPointerList::Node* node) {
    return static_cast<CFuzePath::Front*>(node->m_data);
}

// An interval's ends may come in either order; these give its span regardless.
float LowerEnd(const CFuzePath::Interval& i) {
    return std::min(i.fFrom, i.fTo);
}

float UpperEnd(const CFuzePath::Interval& i) {
    return std::max(i.fFrom, i.fTo);
}

// Its address goes into a static pointer, so scene code can delete a path without seeing this
// class.
void DeleteFuzePath(CFuzePath* path) {
    delete path;
}

}  // namespace

// m_Intervals{} zero-fills all twenty slots, leaving each one inactive and without a front.
CFuzePath::CFuzePath(RODALevel* level, M3DOMObject* element, CShader* shader)
    : CObjectList(kFrontNodes),
      m_pEmitters(WorldEmitters(level)),
      m_pLevel(level),
      m_pElement(element),
      m_pShader(shader),
      m_Intervals{} {
    // The scene cannot see this class: the node that owns a path deletes it through this.
    M3DOMObject::s_pfnDeleteFuzePath = &DeleteFuzePath;
}

CFuzePath::~CFuzePath() {
    for (CPointerList::Node* node = m_pList->m_pHead; node; node = node->m_pNext)
        FreeFront(FrontOf(node));
    m_pList->Empty();
}

void CFuzePath::FreeFront(Front* front) {
    if (m_pEmitters && front->pSparks)
        m_pEmitters->Remove(front->pSparks);
    delete front;
}

// Slots are taken in index order, so a slot a merge has freed is reused before later ones.
CFuzePath::Interval* CFuzePath::AddInterval(float from, float to, Front* front) {
    for (Interval& i : m_Intervals) {
        if (!i.bActive) {
            i = Interval{from, to, front, 1};
            return &i;
        }
    }
    return nullptr;
}

// The end is excluded: with [0.2, 0.5) active, 0.5 finds nothing here, while FindIncluding(0.5)
// finds it.
CFuzePath::Interval* CFuzePath::FindAt(float pos) const {
    const int index = FindContaining(pos, nullptr);
    return index >= 0 ? const_cast<Interval*>(&m_Intervals[index]) : nullptr;
}

CFuzePath::Interval* CFuzePath::FindIncluding(float pos) const {
    for (const Interval& i : m_Intervals) {
        if (i.bActive && i.fFrom <= pos && pos <= i.fTo)
            return const_cast<Interval*>(&i);
    }
    return nullptr;
}

// A zero-width interval, as AddFront makes, contains no position.
int CFuzePath::FindContaining(float pos, const Interval* exclude) const {
    for (int index = 0; index < kIntervalCount; ++index) {
        const Interval& i = m_Intervals[index];
        if (i.bActive && &i != exclude && i.fFrom <= pos && pos < i.fTo)
            return index;
    }
    return -1;
}

// Only j's fFrom is tested. With i = [0.2, 0.5], j = [0.5, 0.7] touches, but j = [0.1, 0.3] does
// not, although the test made from j would find i.
CFuzePath::Interval* CFuzePath::FindTouching(const Interval* i) const {
    const float lo = LowerEnd(*i);
    const float hi = UpperEnd(*i);
    for (const Interval& j : m_Intervals) {
        if (j.bActive && &j != i && lo <= j.fFrom && j.fFrom <= hi)
            return const_cast<Interval*>(&j);
    }
    return nullptr;
}

// With [0.3, 0.4] and [0.6, 0.8] active, pos 0.45 gives 0.6, and pos 0.35 gives 0.3, a value not
// beyond pos, because pos lies inside a burnt stretch.
float CFuzePath::NextStart(float pos, const Interval* exclude) const {
    float next = 1.0f;
    bool found = false;
    for (const Interval& j : m_Intervals) {
        if (!j.bActive || &j == exclude || !(UpperEnd(j) > pos))
            continue;
        next = found ? std::min(next, LowerEnd(j)) : LowerEnd(j);
        found = true;
    }
    return next;
}

float CFuzePath::GetLength() {
    if (m_Spline.m_bDirty)
        m_Spline.ComputeLength();
    return m_Spline.m_fLength;
}

CFuzePath::Front* CFuzePath::AddFront(float pos, float speed, const CVector3* sparkPos) {
    // Every refusal comes before any allocation, so a refused front creates no sparks.
    if (m_pList->m_nCount >= kMaxFronts || !sparkPos || !std::isfinite(pos) || !std::isfinite(speed))
        return nullptr;
    // The speed is given in length units: a path of no length never burns.
    const float length = GetLength();
    if (!(length > 0.0f) || !std::isfinite(length))
        return nullptr;
    RODAGame* controller = m_pLevel ? m_pLevel->m_pGame : nullptr;
    CEmitterEntry* sparks = controller ? controller->CreateFuzeSparks(*sparkPos) : nullptr;
    if (!sparks)
        return nullptr;
    // The speed becomes fractions a second. For example, speed 2 on a path 4 units long gives 0.5,
    // so a front starting at 0 reaches 1 in two seconds.
    auto* front = new Front{pos, speed / length, sparks, nullptr};
    Interval* interval = AddInterval(pos, pos, front);
    if (!interval) {
        // FreeFront also takes the new sparks back out of the emitter list.
        FreeFront(front);
        return nullptr;
    }
    front->pInterval = interval;
    m_pList->Append(front);
    return front;
}

void CFuzePath::Update(double dt) {
    CPointerList::Node* next = nullptr;
    for (CPointerList::Node* node = m_pList->m_pHead; node; node = next) {
        // The next node is taken first because this node may be removed below.
        next = node->m_pNext;
        Front* front = FrontOf(node);
        CParticleSystem* sparks = SystemOf(front->pSparks);
        Interval* interval = front->pInterval;
        // A stopped front stays until its sparks have no live particle left. Its interval's link
        // is cleared first, so the interval counts as finished when merging.
        if (front->fSpeed == 0.0f) {
            if (!sparks || sparks->m_nLive == 0) {
                interval->pFront = nullptr;
                FreeFront(front);
                m_pList->RemoveAt(CPointerList::Position{m_pList, node});
            }
        } else {
            front->fPos += static_cast<float>(front->fSpeed * dt);
            const float pos = front->fPos;
            bool stop = true;
            // Inside the open range only the moving end follows the front: fTo for a front heading
            // towards 1, fFrom for one heading towards 0.
            if (pos > 0.0f && pos < 1.0f) {
                CVector3 point;
                m_Spline.GetPoint(&point, pos);
                (front->fSpeed > 0.0f ? interval->fTo : interval->fFrom) = pos;
                // Running into burnt fuze ends the front.
                if (FindContaining(pos, interval) < 0) {
                    stop = false;
                    if (sparks)
                        sparks->m_vPosition = point;
                    if (m_pLevel)
                        m_pLevel->IgniteNear(m_pElement, &point, kIgniteFactor);
                }
            } else if (pos < 0.0f) {
                // Past either end the interval is clamped to 0 or 1 and the front stops, without
                // moving its sparks or lighting anything.
                interval->fFrom = 0.0f;
            } else if (pos > 1.0f) {
                interval->fTo = 1.0f;
            }
            // This only turns off new sparks; the front is removed by the first branch on a later
            // Update.
            if (stop) {
                if (sparks)
                    sparks->m_bEmitting = 0;
                front->fSpeed = 0.0f;
            }
        }
        // This runs once for each front visited, so an interval whose front was just freed can
        // merge in the same Update.
        MergeFinishedIntervals();
    }
}

// For example, finished i = [0.2, 0.5] and j = [0.4, 0.7] become i = [0.2, 0.7], and j's slot is
// freed. Each i takes in at most one neighbour per call.
void CFuzePath::MergeFinishedIntervals() {
    for (Interval& i : m_Intervals) {
        if (!i.bActive || i.pFront)
            continue;
        Interval* j = FindTouching(&i);
        if (!j || j->pFront)
            continue;
        // j begins inside i: the two make one stretch from the lower of their lower ends to the
        // higher of their upper ends, whatever way either runs.
        const float lo = std::min(LowerEnd(i), LowerEnd(*j));
        const float hi = std::max(UpperEnd(i), UpperEnd(*j));
        if (i.fFrom <= i.fTo) {
            i.fFrom = lo;
            i.fTo = hi;
        } else {
            i.fFrom = hi;
            i.fTo = lo;
        }
        j->bActive = 0;
    }
}
