// The window pixel where the game draws a point of its world: the point through the render
// device's view and projection transforms onto its viewport, the way back of the pick ray that
// the game casts through a pixel. For tests that point at a node of the scene with the pointer.
#pragma once

#include <cmath>

#include "engine/core/Matrix.h"
#include "engine/core/Vector3.h"
#include "engine/graphics/RenderCodes.h"
#include "engine/graphics/RenderDevice.h"
#include "winapi/base/WinTypes.h"

// False when the device has no transforms or the point lies behind the eye.
inline bool ScreenPixelOf(CRenderDevice* device, const CVector3& world, POINT* pixel) {
    CMatrix view;
    CMatrix projection;
    if (!device || !device->GetTransform(kTransformView, &view) ||
        !device->GetTransform(kTransformProjection, &projection))
        return false;
    CMatrix combined;
    CMatrix::Multiply(&combined, view, projection);
    float w = 0.0f;
    CVector3 clip;
    combined.TransformPointW(&clip, world, &w);
    if (!(w > 0.0f))
        return false;
    const CRenderViewport& viewport = device->m_Viewport;
    const float halfWidth = static_cast<float>(viewport.Width - viewport.X) * 0.5f;
    const float halfHeight = static_cast<float>(viewport.Height - viewport.Y) * 0.5f;
    pixel->x = std::lround((clip.x / w + 1.0f) * halfWidth);
    pixel->y = std::lround(static_cast<float>(viewport.Height) - (clip.y / w + 1.0f) * halfHeight);
    return true;
}
