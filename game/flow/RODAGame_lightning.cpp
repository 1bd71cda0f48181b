// The arc of a powered lightning element: a line of seven points that rises from flat to a
// full arc with the element's strength and flickers along the arc.
#include <cmath>

#include "game/app/Game.h"
#include "game/flow/RODAGame.h"

namespace {

constexpr int kLightningPoints = 7;

// Relative to the element: the line at no strength, and the arc at full strength.
const CVector3 kFlatLine[kLightningPoints] = {
    {-0.1f, 0.15f, 0.05f}, {-0.05f, 0.15f, 0.05f}, {-0.01f, 0.15f, 0.05f}, {0.0f, 0.15f, 0.05f},
    {0.01f, 0.15f, 0.05f}, {0.05f, 0.15f, 0.05f},  {0.1f, 0.15f, 0.05f},
};
const CVector3 kFullArc[kLightningPoints] = {
    {-0.3f, 0.7f, 0.0f}, {-0.2f, 0.8f, 0.0f}, {-0.1f, 0.85f, 0.0f}, {0.0f, 0.86f, 0.0f},
    {0.1f, 0.85f, 0.0f}, {0.2f, 0.8f, 0.0f},  {0.3f, 0.7f, 0.0f},
};

// How far along the arc the inner points stand out this instant: a jumpy value from the
// clock, from -0.1981 to 0.1979.
float Flicker(double clock) {
    double wave = std::sin(clock) * std::cos(clock) * 8123.0;
    // A clock that is not a number gives no flicker value that an int can hold.
    if (!std::isfinite(wave))
        wave = 0.0;
    return static_cast<float>((static_cast<int>(wave) % 100) * 0.002 - 0.0001);
}

// a + b * s
CVector3 PlusScaled(const CVector3& a, const CVector3& b, float s) {
    return CVector3(a.x + b.x * s, a.y + b.y * s, a.z + b.z * s);
}

}  // namespace

void RODAGame::BuildLightning(float strength, const CVector3* origin, CPolyline* line) {
    if (!line || !origin || !(strength >= 0.0f))
        return;
    // Seven points again: an arc built every frame keeps its memory.
    line->m_Points.SetCapacity(kLightningPoints);
    CVector3* points = &line->m_Points.m_pPoints[line->m_Points.AddPoints(kLightningPoints)];
    const float flicker = Flicker(m_pGame ? m_pGame->m_fSceneClock : 0.0);
    for (int i = 0; i < kLightningPoints; ++i) {
        CVector3 rise;
        kFullArc[i].Subtract(&rise, kFlatLine[i]);
        CVector3 point = PlusScaled(PlusScaled(kFlatLine[i], rise, strength), *origin, 1.0f);
        // The ends stay where they are.
        if (i > 0 && i < kLightningPoints - 1)
            point = PlusScaled(point, rise, flicker);
        points[i] = point;
    }
}
