/*
 * Runs its own window and render device under the bench's game camera, to draw a scene and grab
 * its pixels. Start opens the viewport, inits the device and applies the camera, and Stop undoes
 * both. Project and PixelRay map between world points and window pixels through view times
 * projection, in opposite directions.
 */
#include "tests/support/SceneWindow.h"

#include <cstddef>

#include "bench/GameCamera.h"
#include "engine/core/Matrix.h"
#include "tests/support/GameFrames.h"

bool CSceneWindow::Start(int width, int height) {
    Stop();
    m_nWidth = width;
    m_nHeight = height;
    if (!m_Viewport.Create(nullptr, width, height, 0))
        return false;
    // Set before the device's init, so that a failed init still has its viewport closed by Stop.
    m_bStarted = true;
    if (!m_Device.Init(&m_Viewport, width, height, 32, 0, 0, 0, 4096, 4096, 256, nullptr, 0))
        return false;
    SetUpGameCamera(&m_Camera);
    // Also fails unless the device got the 24-bit depth, 8-bit stencil format.
    return m_Camera.Apply(&m_Device) == 1 && m_Device.m_nDepthFormat == kFormatD24S8;
}

void CSceneWindow::Stop() {
    if (!m_bStarted)
        return;
    m_Device.Shutdown();
    m_Viewport.Close();
    m_bStarted = false;
}

PixelFrame CSceneWindow::Grab() {
    return GrabBackBuffer(m_Device.m_pDevice, m_nWidth, m_nHeight);
}

void CSceneWindow::Project(const CVector3& world, float* x, float* y) const {
    CMatrix viewProjection;
    CMatrix::Multiply(&viewProjection, m_Camera.m_View, m_Camera.m_Projection);
    CVector3 clip;
    viewProjection.TransformPoint(&clip, world);
    *x = (clip.x + 1.0f) * 0.5f * static_cast<float>(m_nWidth);
    *y = (1.0f - clip.y) * 0.5f * static_cast<float>(m_nHeight);
}

void CSceneWindow::PixelRay(float x, float y, CVector3* origin, CVector3* direction) const {
    CMatrix viewProjection, inverse;
    CMatrix::Multiply(&viewProjection, m_Camera.m_View, m_Camera.m_Projection);
    viewProjection.Inverse(&inverse);
    // Pixel to clip space: x 0 gives -1 and x width gives +1, while y is flipped so that the top
    // row gives +1.
    const float clipX = x / static_cast<float>(m_nWidth) * 2.0f - 1.0f;
    const float clipY = 1.0f - y / static_cast<float>(m_nHeight) * 2.0f;
    CVector3 nearPoint, farPoint;
    // Clip depths 0 and 1 unproject to the near and far planes, and their difference is the ray's
    // unnormalised direction.
    inverse.TransformPoint(&nearPoint, CVector3(clipX, clipY, 0.0f));
    inverse.TransformPoint(&farPoint, CVector3(clipX, clipY, 1.0f));
    *origin = nearPoint;
    farPoint.Subtract(direction, nearPoint);
}
