// The drawn shape of a power cable: a chain of points between the two plugs, moved by damped
// Verlet steps under a strong downward pull and held together by repeated distance relaxation,
// then smoothed through a spline into the cable's polyline. It takes no part in the physics
// world; it moves only while the machine is stopped.
#pragma once

#include <cstdint>

#include "engine/core/Spline.h"
#include "engine/core/Vector3.h"

class CPolyline;

class CRopeSim {
public:
    // The most segments a cable takes: the straightening's work area holds this many plus one
    // points. The game's cables have 16 and 20.
    static constexpr uint32_t kMaxSegments = 64;

    // A cable of length 1 in 20 segments, laid out at depth -0.25.
    CRopeSim();
    ~CRopeSim();
    CRopeSim(const CRopeSim&) = delete;
    CRopeSim& operator=(const CRopeSim&) = delete;

    // New arrays of segments + 1 points, laid out at rest along x at the depth, both anchors
    // at (0, 0, depth). 0, with the cable as it was, for a length that is not positive and
    // finite or a segment count of 0 or above kMaxSegments.
    int Init(float length, uint32_t segments);
    // A new length for the cable as it lies: its reciprocal and the segments' length with it.
    // Nothing for a length that is not above 0 and finite.
    void SetLength(float length);
    // One step; nothing for a dt of 0 or one that is not finite.
    void Step(double dt);
    // Move an anchor, at most the cable length away from the other one; a point that is not
    // finite is ignored.
    void SetStart(const CVector3& p);
    void SetEnd(const CVector3& p);
    void SetStartXYZ(float x, float y, float z);
    void SetEndXYZ(float x, float y, float z);
    // The spline through the draw points, sampled with 2 points a segment into out's points
    // (emptied first, capacity kept).
    void BuildSpline(CPolyline* out);
    // The spline's point at a fraction (0 to 1) of its length.
    CVector3 GetPoint(float fraction);

    CVector3 m_vStart{0.0f, 0.0f, 0.0f};
    CVector3 m_vEnd{0.0f, 0.0f, 0.0f};
    uint32_t m_nSegments = 0;
    float m_fLength = 0.0f;
    float m_fInvLength = 0.0f;
    CVector3* m_pDrawPoints = nullptr;  // what the spline goes through
    CVector3* m_pPoints = nullptr;      // simulated now
    CVector3* m_pPrevPoints = nullptr;  // simulated one step ago
    CVector3 m_vGravity{0.0f, 0.0f, 0.0f};
    float m_fSegLength = 0.0f;
    float m_fSegLengthSq = 0.0f;
    float m_fDepth = 0.0f;  // z of a freshly laid-out cable
    CSpline m_Spline;

private:
    void FreePoints();
    // p moved to at most the cable length from the other anchor.
    CVector3 WithinReach(const CVector3& p, const CVector3& other) const;
};
