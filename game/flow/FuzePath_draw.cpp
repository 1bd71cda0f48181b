// The fuze drawn as ribbons over the stretches that have not burnt yet.
#include <algorithm>

#include "engine/graphics/Camera.h"
#include "engine/graphics/Shader.h"
#include "game/app/Game.h"
#include "game/flow/FuzePath.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/flow/VectorMeasures.h"

namespace {

// Each unburnt piece is sampled at this many points, whatever its length.
constexpr uint32_t kPointsPerPiece = 32;
constexpr float kFuzeRibbonWidth = 0.03f;
constexpr uint32_t kFuzeRibbonColor = 0xFFFFFFFF;

const CGame* GameOf(const RODALevel* level) {
    return level && level->m_pGame ? level->m_pGame->m_pGame : nullptr;
}

}  // namespace

// Draws the stretch from 0 up to the first burnt one, then, after each interval that no other
// begins inside, the stretch from its upper end to the next. A path with fewer than two keys, or
// with two keys at one place, draws nothing and leaves the count at 0.
void CFuzePath::Draw() {
    m_nPiecesDrawn = 0;
    const uint32_t keys = m_Spline.m_nKeys;
    if (keys < 2 || (keys == 2 && SamePlace(m_Spline.m_pKeys[0].m_vPosition, m_Spline.m_pKeys[1].m_vPosition)))
        return;
    DrawPiece(0.0f, nullptr);
    for (const Interval& i : m_Intervals) {
        if (i.bActive && !FindTouching(&i))
            DrawPiece(std::max(i.fFrom, i.fTo), &i);
    }
}

void CFuzePath::DrawPiece(float start, const Interval* exclude) {
    // If start lies inside another burnt stretch, end is not beyond it and nothing is drawn.
    const float end = NextStart(start, exclude);
    const CGame* game = GameOf(m_pLevel);
    CRenderDevice* device = game ? game->m_pRenderDevice : nullptr;
    if (!(end > start) || !device)
        return;
    m_Path.m_Points.m_nCount = 0;
    m_Spline.SampleRange(&m_Path.m_Points, kPointsPerPiece, start, end);
    const CVector3* eye = game->m_pCamera ? &game->m_pCamera->m_vPosition : nullptr;
    if (!m_pShader) {
        m_Path.Draw(device, eye, kFuzeRibbonWidth, kFuzeRibbonColor);
    } else {
        const double time = game->m_fTotalStepTime;
        // Each pass is set up with the game's total step time, draws the ribbon, and has its
        // states reset.
        for (uint32_t index = 0; index < m_pShader->GetPassCount(); ++index) {
            const CShaderPass* pass = m_pShader->GetPass(index);
            m_pShader->Apply(pass, &time);
            m_Path.Draw(device, eye, kFuzeRibbonWidth, kFuzeRibbonColor);
            m_pShader->ResetShaderStates(pass);
        }
    }
    ++m_nPiecesDrawn;
}
