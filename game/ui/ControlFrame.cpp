/*
 * Draws the pieces that the one-line controls and the arrows share, each as painter calls in a
 * fixed order. DrawControlFrame chains the shadow and the border. The glow and the blue face
 * change the blending and texture state, and the caller's next step inherits it.
 */
#include "game/ui/ControlFrame.h"

#include "engine/graphics/RenderCodes.h"
#include "engine/gui/Wnd.h"
#include "game/ui/GuiPainter.h"

namespace {

constexpr uint32_t kShadowColour = 0x80000000;
constexpr float kShadowInset = 3.0f;
constexpr float kShadowHeight = 20.0f;
// The frame's height, its caps' width, the strip's repeat length along x and how far down
// the textures it reads.
constexpr float kControlFrameHeight = 25.0f;
constexpr float kCap = 16.0f;
constexpr float kControlStripRepeat = 32.0f;
constexpr float kStripStartInset = 20.0f;
constexpr float kFrameBottomV = 0.796875f;
constexpr float kGlowMargin = 16.0f;
constexpr uint32_t kGlowColour = 0xFF606060;
constexpr float kCaptionRaise = 1.0f;

}  // namespace

void DrawControlShadow(const CGuiPainter& painter, const CWndRect& base) {
    // The shadow has no texture, so its alpha must come from the colour. The setting is switched
    // back afterwards so later textured quads use their texture's alpha.
    painter.AlphaFromVertexColour(true);
    painter.NoTexture();
    // Example: a base from 10 to 110 gets a shadow at x 13, 94 wide and 20 high.
    painter.Quad(base.left + kShadowInset, base.top + kShadowInset, base.right - base.left - 2 * kShadowInset,
                 kShadowHeight, kShadowColour);
    painter.AlphaFromVertexColour(false);
}

void DrawControlBorder(const CGuiPainter& painter, const CWndRect& base, const CControlFrameTextures& textures) {
    const float w = base.right - base.left;
    // Example: a base 100 wide draws a 68-pixel strip with u from 0 to 2.5, then a half of the
    // caps sheet over 16 pixels at each end.
    painter.TexturedQuad(textures.middle, base.left + kCap, base.top, w - 2 * kCap, kControlFrameHeight, 0.0f, 0.0f,
                         (w - kStripStartInset) / kControlStripRepeat, kFrameBottomV);
    painter.TexturedQuad(textures.caps, base.left, base.top, kCap, kControlFrameHeight, 0.0f, 0.0f, 0.5f,
                         kFrameBottomV);
    painter.TexturedQuad(textures.caps, base.right - kCap, base.top, kCap, kControlFrameHeight, 0.5f, 0.0f, 1.0f,
                         kFrameBottomV);
}

void DrawControlFrame(const CGuiPainter& painter, const CWndRect& base, const CControlFrameTextures& textures) {
    painter.Blend(kBlendSourceAlpha, kBlendInverseSourceAlpha);
    DrawControlShadow(painter, base);
    DrawControlBorder(painter, base, textures);
}

void DrawFocusGlow(const CGuiPainter& painter, CTexture2D* glow, float left, float top, float width, float height) {
    // Additive blending: the grey colour lightens what lies beneath instead of covering it.
    painter.Blend(kBlendOne, kBlendOne);
    painter.TexturedQuad(glow, left - kGlowMargin, top - kGlowMargin, width + 2 * kGlowMargin,
                         height + 2 * kGlowMargin, 0.0f, 0.0f, 1.0f, 1.0f, kGlowColour);
    painter.BlendFactors(kBlendSourceAlpha, kBlendInverseSourceAlpha);
}

void DrawBlueFace(const CGuiPainter& painter, CTexture2D* blue, const CWndRect& face, float rightU, float bottomV,
                  const CWndRect& base, const CFaceCaption& caption) {
    painter.TexturedQuad(blue, face.left, face.top, face.right - face.left, face.bottom - face.top, 0.0f, 0.0f,
                         rightU, bottomV);
    painter.Blend(kBlendSourceAlpha, kBlendInverseSourceAlpha);
    const float w = base.right - base.left;
    const float textWidth = painter.TextWidth(caption.text, caption.scale, caption.font);
    // The text is placed from base, not face, so an inset face still gets its caption centred on
    // the whole control.
    painter.Text(caption.text, base.left + (w - textWidth) / 2, base.top - kCaptionRaise, caption.scale, CGuiPainter::kMenuTextColour,
                 caption.font, caption.glyphs);
    painter.NoTexture();
    painter.BlendOff();
}
