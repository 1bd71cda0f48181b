/*
 * Draws the frame of a box window. It first lays an untextured shade over the screen rectangle,
 * widened by a margin scaled by the painter, with alpha taken from the vertex colour. It then
 * draws four corner pieces and four repeating edge strips around the base rectangle, unscaled.
 * BoxFrameTextures picks the corner, horizontal-edge and vertical-edge textures as the resources'
 * textures 0, 1 and 2.
 */
#include "game/ui/BoxFrame.h"

#include "engine/graphics/RenderCodes.h"
#include "engine/gui/Wnd.h"
#include "game/ui/GuiPainter.h"

namespace {

constexpr uint32_t kShade = 0x80000000;
// How far the shade reaches beyond the screen rectangle, in reference pixels.
constexpr float kShadeMargin = 2.0f;
// The frame's outer edges beside and above and below the base rectangle, its pieces' size and
// the edges' repeat length along the strip.
constexpr float kFrameSide = 3.0f;
constexpr float kFrameEnd = 23.0f;
constexpr float kPiece = 16.0f;
constexpr float kRepeat = 32.0f;

}  // namespace

CBoxFrameTextures BoxFrameTextures(const CWidgetResources& resources) {
    return {resources.Texture(0), resources.Texture(1), resources.Texture(2)};
}

void DrawBoxFrame(const CGuiPainter& painter, const CWnd& window, const CBoxFrameTextures& textures) {
    painter.Blend(kBlendSourceAlpha, kBlendInverseSourceAlpha);
    painter.AlphaFromVertexColour(true);
    painter.NoTexture();
    const CWndRect& screen = window.m_rcScreen;
    const float marginX = kShadeMargin * painter.ScaleX();
    const float marginY = kShadeMargin * painter.ScaleY();
    painter.ScreenQuad(screen.left - marginX, screen.top - marginY, screen.right - screen.left + 2 * marginX,
                       screen.bottom - screen.top + 2 * marginY, kShade);
    // Vertex-colour alpha is switched off again before the frame, so the textured pieces take
    // their alpha from the textures.
    painter.AlphaFromVertexColour(false);

    const CWndRect& base = window.m_rcBase;
    const float w = base.right - base.left;
    const float h = base.bottom - base.top;
    const float l = base.left - kFrameSide;
    const float t = base.top - kFrameEnd;
    const float r = base.right + kFrameSide;
    const float b = base.bottom + kFrameEnd;
    // The edge texture repeats once every 32 units: a base 200 wide gives (200 - 32) / 32 = 5.25
    // repeats.
    const float repeatsH = (w - 2 * kPiece) / kRepeat;
    const float repeatsV = (h - 2 * kPiece) / kRepeat;
    // Each corner takes one quarter of the corners texture, top left in the top-left quarter and
    // so on.
    painter.TexturedQuad(textures.corners, l, t, kPiece, kPiece, 0.0f, 0.0f, 0.5f, 0.5f);
    painter.TexturedQuad(textures.corners, r - kPiece, t, kPiece, kPiece, 0.5f, 0.0f, 1.0f, 0.5f);
    painter.TexturedQuad(textures.corners, l, b - kPiece, kPiece, kPiece, 0.0f, 0.5f, 0.5f, 1.0f);
    painter.TexturedQuad(textures.corners, r - kPiece, b - kPiece, kPiece, kPiece, 0.5f, 0.5f, 1.0f, 1.0f);
    // The strips run from corner to corner.
    const float stripW = r - l - 2 * kPiece;
    const float stripH = b - t - 2 * kPiece;
    // The top strip uses the upper half of the horizontal edge texture and the bottom strip its
    // lower half; the left and right strips split the vertical texture the same way.
    painter.TexturedQuad(textures.edgeH, l + kPiece, t, stripW, kPiece, 0.0f, 0.0f, repeatsH, 0.5f);
    painter.TexturedQuad(textures.edgeH, l + kPiece, b - kPiece, stripW, kPiece, 0.0f, 0.5f, repeatsH, 1.0f);
    painter.TexturedQuad(textures.edgeV, l, t + kPiece, kPiece, stripH, 0.0f, 0.0f, 0.5f, repeatsV);
    painter.TexturedQuad(textures.edgeV, r - kPiece, t + kPiece, kPiece, stripH, 0.5f, 0.0f, 1.0f, repeatsV);
}
