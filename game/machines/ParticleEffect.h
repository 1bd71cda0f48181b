// A cloth flag: a grid of points held to their neighbours by springs of three kinds (the
// straight neighbours, the diagonal ones and the ones two away), its first column pinned to
// the pole, pulled by gravity and pushed by the wind on its faces. Flag elements carry one;
// the controller writes the wind and moves the grid with its element.
#pragma once

#include <cstdint>

#include "engine/core/Vector3.h"

class CRenderDevice;

// One point of the grid. Its position comes first: the device reads the grid with the point's
// size as stride.
struct CClothPoint {
    CVector3 vPosition;
    CVector3 vNewPosition;
    CVector3 vVelocity;
    CVector3 vForce;
    uint32_t bPinned;
    float fMass;
    float fInvMass;
    // How many of each neighbour list are set, then the lists (indices into the grid).
    uint32_t nStructural;
    uint32_t nShear;
    uint32_t nBend;
    uint32_t nStructuralIndex[4];  // left, previous row, right, next row
    uint32_t nShearIndex[4];       // previous row left, next row left, previous row right, next row right
    uint32_t nBendIndex[4];        // two columns left, two rows back, two columns right, two rows on
};
static_assert(sizeof(CClothPoint) == 120, "the grid is handed to the device with this stride");

class CParticleEffect {
public:
    // Gravity is read through the pointer at every step (none counts as no gravity).
    explicit CParticleEffect(float* gravity);
    CParticleEffect(const CParticleEffect&) = delete;
    CParticleEffect& operator=(const CParticleEffect&) = delete;
    virtual ~CParticleEffect();

    // Lays out width x height points `spacing` apart, the top row at the position's y and
    // column 0 at its x (pinned), each point 0.01 further back in z than the one before. A
    // width or height below 1, a spacing that is not a positive number, a position that is not
    // finite or a grid too large to hold leaves the effect without points, and returns 0.
    int Init(const CVector3& position, int width, int height, float spacing);
    // One step of dt seconds: gravity and damping, the wind on the faces, the integration,
    // the springs held between their rest length and 1.2 times it, then the velocities.
    // Nothing without points.
    void Update(double dt);
    // The grid as a smooth mesh, its front and then its back; nothing without points.
    int Draw(CRenderDevice* device);
    // Moves every point (and where it is heading) by the change of position, then keeps the
    // new position; without points, or with a position that is not finite, nothing changes.
    void MoveTo(const CVector3* position);

    CVector3 m_vPosition{0.0f, 0.0f, 0.0f};  // where the grid was laid out
    int m_nWidth = 0;
    int m_nHeight = 0;
    float m_fSpacing = 0.0f;
    float m_fStructRest = 0.0f;
    float m_fShearRest = 0.0f;
    float m_fBendRest = 0.0f;
    int m_nCount = 0;
    CClothPoint* m_pPoints = nullptr;
    CVector3 m_vWind{0.0f, 0.0f, 0.0f};  // written by the controller
    float* m_pGravity;                    // not owned

private:
    void FreePoints();
    void AddWind(CClothPoint* point, const CClothPoint& a, const CClothPoint& b) const;
    void HoldSpring(CClothPoint* point, CClothPoint* other, float rest, float stiffness);
};
