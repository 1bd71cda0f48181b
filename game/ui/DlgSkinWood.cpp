/*
 * Draws the wooden frame that the game's dialogs share, using textures from one static resource
 * set that is prepared on every draw. Draw paints in a fixed order: background, horizontal and
 * vertical strips, corners, caption plate, caption text. It switches the blend and texture
 * addressing between steps so each step wraps only along its long side, then hands over to
 * CWnd::Draw for the children. All sizes are in reference pixels; CGuiPainter scales them to the
 * screen.
 */
#include "game/ui/DlgSkinWood.h"

#include "engine/graphics/RenderCodes.h"
#include "game/app/GraphicsNames.h"
#include "game/ui/Captions.h"
#include "game/ui/GuiPainter.h"
#include "game/ui/WidgetResources.h"

namespace {

// Indices into kSkinTextures, so the two must stay in the same order.
enum ESkinTexture {
    kBackground,
    kBorderTop,
    kBorderBottom,
    kBorderLeft,
    kBorderRight,
    kTopLeft,
    kTopRight,
    kCaption,
    kCaptionMiddle,
};
constexpr CWidgetTexture kSkinTextures[] = {
    {EGfxScript::kInterface, kSkinBackgroundName},   {EGfxScript::kInterface, kSkinBorderTopName},
    {EGfxScript::kInterface, kSkinBorderBottomName}, {EGfxScript::kInterface, kSkinBorderLeftName},
    {EGfxScript::kInterface, kSkinBorderRightName},  {EGfxScript::kInterface, kSkinTopLeftName},
    {EGfxScript::kInterface, kSkinTopRightName},     {EGfxScript::kInterface, kSkinCaptionName},
    {EGfxScript::kInterface, kSkinCaptionMiddleName},
};
// Static, so every wooden dialog shares one set of textures.
CWidgetResources s_skinResources(kSkinTextures);

// In reference pixels: the background's inset and tile, the strips' width and repeat length,
// the top-left corner (larger than the other three, so the top and left strips start further
// in) and the others.
constexpr float kBackgroundInset = 8.0f;
// The background repeats every 256 reference pixels: a 400-wide dialog has an inner width of 384,
// so its u runs from 0 to 1.5.
constexpr float kBackgroundTile = 256.0f;
constexpr float kStrip = 32.0f;
// Strips wrap every 64 reference pixels along their length: with w 400 the top strip is 400 - 44 -
// 40 = 316 wide (u to 4.9375) and the bottom one 320 wide (u to 5).
constexpr float kSkinStripRepeat = 64.0f;
constexpr float kTopLeftCorner = 44.0f;
constexpr float kCorner = 40.0f;
// The caption plate: its ends, the text's scale and colour (darkening the wood), and the
// middle's fixed repeat count.
constexpr float kPlateMargin = 32.0f;
constexpr float kPlateLeftEnd = 4.0f;
constexpr float kPlateRightEnd = 12.0f;
constexpr float kPlateShift = 4.0f;
constexpr float kCaptionIndent = 12.0f;
constexpr float kSkinCaptionScale = 0.6f;
constexpr uint32_t kCaptionColour = 0xFF808080;
// Fixed, so the middle texture repeats 3.125 times and is stretched or squeezed to any plate
// width.
constexpr float kMiddleRepeats = 3.125f;

}  // namespace

CDlgSkinWood::CDlgSkinWood() {
    m_pGame = nullptr;
}

// Returns 0 and draws nothing when Prepare fails; otherwise the children's result.
int CDlgSkinWood::Draw(CBaseGame* game) {
    if (!s_skinResources.Prepare(game))
        return 0;
    const CWidgetResources& r = s_skinResources;
    const CGuiPainter painter(r.Device(), game);
    const float left = m_rcBase.left;
    const float top = m_rcBase.top;
    const float right = m_rcBase.right;
    const float bottom = m_rcBase.bottom;
    const float w = right - left;
    const float h = bottom - top;

    // The background with whatever blending and addressing came before.
    const float inner = 2 * kBackgroundInset;
    painter.TexturedQuad(r.Texture(kBackground), left + kBackgroundInset, top + kBackgroundInset, w - inner,
                         h - inner, 0.0f, 0.0f, (w - inner) / kBackgroundTile, (h - inner) / kBackgroundTile);
    painter.Blend(kBlendSourceAlpha, kBlendInverseSourceAlpha);

    // Horizontal strips wrap along u and clamp across v, which keeps the strip's edge from
    // bleeding in from the opposite side.
    painter.Address(kAddressWrap, kAddressClamp);
    const float acrossTop = w - kTopLeftCorner - kCorner;
    const float acrossBottom = w - 2 * kCorner;
    painter.TexturedQuad(r.Texture(kBorderTop), left + kTopLeftCorner, top, acrossTop, kStrip, 0.0f, 0.0f,
                         acrossTop / kSkinStripRepeat, 1.0f);
    painter.TexturedQuad(r.Texture(kBorderBottom), left + kCorner, bottom - kStrip, acrossBottom, kStrip, 0.0f, 0.0f,
                         acrossBottom / kSkinStripRepeat, 1.0f);
    // Vertical strips swap the modes, wrapping along v instead.
    painter.Address(kAddressClamp, kAddressWrap);
    const float downLeft = h - kTopLeftCorner - kCorner;
    const float downRight = h - 2 * kCorner;
    painter.TexturedQuad(r.Texture(kBorderLeft), left, top + kTopLeftCorner, kStrip, downLeft, 0.0f, 0.0f, 1.0f,
                         downLeft / kSkinStripRepeat);
    painter.TexturedQuad(r.Texture(kBorderRight), right - kStrip, top + kCorner, kStrip, downRight, 0.0f, 0.0f, 1.0f,
                         downRight / kSkinStripRepeat);

    // Each corner sheet holds two corners.
    painter.Address(kAddressClamp, kAddressClamp);
    // The top-left sheet's lower-right part, 0.375 to 1, serves as the bottom-right corner; the
    // top-right sheet likewise gives the bottom-left corner.
    painter.TexturedQuad(r.Texture(kTopLeft), left, top, kTopLeftCorner, kTopLeftCorner, 0.0f, 0.0f, 0.6875f, 0.6875f);
    painter.TexturedQuad(r.Texture(kTopLeft), right - kCorner, bottom - kCorner, kCorner, kCorner, 0.375f, 0.375f, 1.0f,
                         1.0f);
    painter.TexturedQuad(r.Texture(kTopRight), right - kCorner, top, kCorner, kCorner, 0.375f, 0.0f, 1.0f, 0.625f);
    painter.TexturedQuad(r.Texture(kTopRight), left, bottom - kCorner, kCorner, kCorner, 0.0f, 0.375f, 0.625f, 1.0f);

    // The plate is centred on the dialog, then shifted right; a wide caption spills over.
    const char* caption = CaptionOf(game, m_sName.GetText());
    // The plate is the caption's measured width plus 32; a width of 100 in a 400-wide dialog gives
    // a 132 plate at left + 134 + 4 = left + 138.
    const float plate = painter.TextWidth(caption, kSkinCaptionScale, r.MenuFont()) + kPlateMargin;
    const float plateLeft = left + (w - plate) / 2 + kPlateShift;
    painter.TexturedQuad(r.Texture(kCaption), plateLeft, top, kPlateLeftEnd, kStrip, 0.0f, 0.0f, 0.125f, 1.0f);
    painter.TexturedQuad(r.Texture(kCaption), plateLeft + plate - kPlateRightEnd, top, kPlateRightEnd, kStrip, 0.625f,
                         0.0f, 1.0f, 1.0f);
    painter.Address(kAddressWrap, kAddressClamp);
    painter.TexturedQuad(r.Texture(kCaptionMiddle), plateLeft + kPlateLeftEnd, top,
                         plate - kPlateLeftEnd - kPlateRightEnd, kStrip, 0.0f, 0.0f, kMiddleRepeats, 1.0f);

    // With these factors the wood beneath is multiplied by one minus the text's colour, so the
    // grey text darkens it rather than covering it.
    painter.BlendFactors(kBlendZero, kBlendInverseSourceColor);
    painter.Text(caption, plateLeft + kCaptionIndent, top, kSkinCaptionScale, kCaptionColour, r.MenuFont(),
                 r.MenuFontTexture());

    // Blending and the texture are reset for later drawing, while the blend factors stay as the
    // caption left them.
    painter.BlendOff();
    painter.Address(kAddressWrap, kAddressWrap);
    painter.NoTexture();
    // The children are drawn over the frame.
    return CWnd::Draw(game);
}
