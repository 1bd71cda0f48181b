/*
 * Draws the GUI's quads and text through the render device, scaling reference coordinates by the
 * factors read at construction. Calls prefixed with Screen take screen coordinates as they are.
 * The state helpers set blending, texture addressing and the stage-alpha source for every later
 * draw, and each texture set stays bound until NoTexture.
 */
#include "game/ui/GuiPainter.h"

#include <cstring>

#include "engine/core/Vector3.h"
#include "engine/core/frame/BaseGame.h"
#include "engine/graphics/RenderCodes.h"
#include "engine/graphics/RenderDevice.h"
#include "engine/graphics/Texture2D.h"

namespace {

// The texture-stage arguments a stage's alpha is taken from.
constexpr uint32_t kArgumentDiffuse = 0;
constexpr uint32_t kArgumentTexture = 2;

}  // namespace

// Without a game the scale factors keep their defaults; otherwise elements 2 and 3 of the GUI
// metrics become the x and y scale.
CGuiPainter::CGuiPainter(CRenderDevice* device, const CBaseGame* game) : m_pDevice(device) {
    if (!game)
        return;
    float metrics[4];
    game->GetGuiMetrics(metrics);
    m_fScaleX = metrics[2];
    m_fScaleY = metrics[3];
}

void CGuiPainter::TexturedQuad(CTexture2D* texture, float x, float y, float width, float height, float leftU,
                               float topV, float rightU, float bottomV, uint32_t colour) const {
    // Position and size are both scaled: at a scale of 1.5, x 100 and width 40 become 150 and 60.
    ScreenTexturedQuad(texture, x * m_fScaleX, y * m_fScaleY, width * m_fScaleX, height * m_fScaleY, leftU, topV, rightU,
                       bottomV, colour);
}

void CGuiPainter::Quad(float x, float y, float width, float height, uint32_t colour) const {
    ScreenQuad(x * m_fScaleX, y * m_fScaleY, width * m_fScaleX, height * m_fScaleY, colour);
}

void CGuiPainter::ScreenQuad(float x, float y, float width, float height, uint32_t colour) const {
    m_pDevice->DrawQuad2D(x, y, kDepth, width, height, colour, 0.0f, 0.0f, 1.0f, 1.0f);
}

// The position is scaled here and the glyph scale in ScreenText, so text grows with the screen as
// quads do.
void CGuiPainter::Text(const char* text, float x, float y, float scale, uint32_t colour, CFont* font,
                       CTexture2D* glyphs) const {
    ScreenText(text, x * m_fScaleX, y * m_fScaleY, scale, colour, font, glyphs);
}

// Only the position is taken as screen coordinates; the glyph scale is still multiplied by the
// factors.
void CGuiPainter::ScreenText(const char* text, float x, float y, float scale, uint32_t colour, CFont* font,
                             CTexture2D* glyphs) const {
    DrawScreenText(text, x, y, scale * m_fScaleX, scale * m_fScaleY, colour, font, glyphs);
}

void CGuiPainter::TextStretched(const char* text, float x, float y, float scaleX, float scaleY, uint32_t colour,
                                CFont* font, CTexture2D* glyphs) const {
    DrawScreenText(text, x * m_fScaleX, y * m_fScaleY, scaleX * m_fScaleX, scaleY * m_fScaleY, colour, font, glyphs);
}

// Neither the position nor the glyph scale is multiplied by the factors.
void CGuiPainter::ScreenTextSpaced(const char* text, float x, float y, float scaleX, float scaleY, float spacing,
                                   uint32_t colour, CFont* font, CTexture2D* glyphs) const {
    DrawScreenText(text, x, y, scaleX, scaleY, colour, font, glyphs, spacing);
}

void CGuiPainter::DrawScreenText(const char* text, float x, float y, float scaleX, float scaleY, uint32_t colour,
                                 CFont* font, CTexture2D* glyphs, float spacing) const {
    // Nothing is drawn and no state changes without the text, a font and a glyph texture.
    if (!text || !font || !glyphs)
        return;
    m_pDevice->SetTexture(0, glyphs);
    const CVector3 at(x, y, kDepth);
    // The glyph texture's size goes to the device along with the text's length.
    m_pDevice->DrawText2D(&at, text, static_cast<int>(strlen(text)), font, static_cast<int>(glyphs->GetWidth()),
                          static_cast<int>(glyphs->GetHeight()), colour, scaleX, scaleY, spacing);
}

void CGuiPainter::ScreenTexturedQuad(CTexture2D* texture, float x, float y, float width, float height, float leftU,
                                     float topV, float rightU, float bottomV, uint32_t colour) const {
    // A missing texture draws nothing and leaves the previous texture bound.
    if (!texture)
        return;
    m_pDevice->SetTexture(0, texture);
    m_pDevice->DrawQuad2D(x, y, kDepth, width, height, colour, leftU, topV, rightU, bottomV);
}

// Measured at the given scale with no spacing and without the screen factors; 0 without text or
// font.
float CGuiPainter::TextWidth(const char* text, float scale, CFont* font) const {
    if (!text || !font)
        return 0.0f;
    return m_pDevice->GetTextWidth(text, static_cast<int>(strlen(text)), font, scale, 0.0f);
}

// Turns blending on before setting the factors; BlendFactors alone leaves it as it was.
void CGuiPainter::Blend(uint32_t source, uint32_t destination) const {
    m_pDevice->SetRenderState(kRenderAlphaBlendEnable, 1);
    BlendFactors(source, destination);
}

void CGuiPainter::BlendFactors(uint32_t source, uint32_t destination) const {
    m_pDevice->SetRenderState(kRenderSourceBlend, source);
    m_pDevice->SetRenderState(kRenderDestinationBlend, destination);
}

void CGuiPainter::BlendOff() const {
    m_pDevice->SetRenderState(kRenderAlphaBlendEnable, 0);
}

void CGuiPainter::Address(uint32_t u, uint32_t v) const {
    m_pDevice->SetTextureStageState(0, kStageAddressU, u);
    m_pDevice->SetTextureStageState(0, kStageAddressV, v);
}

// Chooses whether stage 0 takes its alpha from the vertex colour or from the texture.
void CGuiPainter::AlphaFromVertexColour(bool on) const {
    m_pDevice->SetTextureStageState(0, kStageAlphaArgument1, on ? kArgumentDiffuse : kArgumentTexture);
}

void CGuiPainter::NoTexture() const {
    m_pDevice->SetTexture(0, nullptr);
}
