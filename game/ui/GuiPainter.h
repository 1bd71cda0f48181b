// How the skinned widgets draw: quads and texts placed in reference pixels and multiplied by
// the application's GUI scale on their way to the render device, at depth 0.5, and the few
// states they switch. A piece whose texture or font is missing is left out.
#pragma once

#include <cstdint>

class CBaseGame;
class CFont;
class CRenderDevice;
class CTexture2D;
struct RECT;

class CGuiPainter {
public:
    static constexpr uint32_t kWhite = 0xFFFFFFFF;
    // The depth every interface quad and text is drawn at.
    static constexpr float kDepth = 0.5f;
    // The colour of the interface's texts in the menu font.
    static constexpr uint32_t kMenuTextColour = 0xFFD1ECE2;

    // The scale is the application's at this moment.
    CGuiPainter(CRenderDevice* device, const CBaseGame* game);

    float ScaleX() const { return m_fScaleX; }
    float ScaleY() const { return m_fScaleY; }

    // The texture on stage 0, then the quad; nothing without the texture.
    void TexturedQuad(CTexture2D* texture, float x, float y, float width, float height, float leftU, float topV,
                      float rightU, float bottomV, uint32_t colour = kWhite) const;
    // A quad with whatever stage 0 holds, in reference pixels or in screen pixels.
    void Quad(float x, float y, float width, float height, uint32_t colour) const;
    void ScreenQuad(float x, float y, float width, float height, uint32_t colour) const;
    // The glyph texture on stage 0, then the text at a scale of its own times the GUI scale;
    // nothing without the font or its texture.
    void Text(const char* text, float x, float y, float scale, uint32_t colour, CFont* font,
              CTexture2D* glyphs) const;
    // The same placed in screen pixels.
    void ScreenText(const char* text, float x, float y, float scale, uint32_t colour, CFont* font,
                    CTexture2D* glyphs) const;
    // A text scaled apart along x and y, placed in reference pixels.
    void TextStretched(const char* text, float x, float y, float scaleX, float scaleY, uint32_t colour, CFont* font,
                       CTexture2D* glyphs) const;
    // A text placed in screen pixels at scales already in screen units, with a character
    // spacing in font units.
    void ScreenTextSpaced(const char* text, float x, float y, float scaleX, float scaleY, float spacing,
                          uint32_t colour, CFont* font, CTexture2D* glyphs) const;
    // A textured quad placed in screen pixels; nothing without the texture.
    void ScreenTexturedQuad(CTexture2D* texture, float x, float y, float width, float height, float leftU, float topV,
                            float rightU, float bottomV, uint32_t colour = kWhite) const;
    // The text's width at that scale in reference pixels (no GUI scale); 0 without a font.
    float TextWidth(const char* text, float scale, CFont* font) const;

    // Blending on with the factors given, or off; the factors alone, blending as it is.
    void Blend(uint32_t source, uint32_t destination) const;
    void BlendOff() const;
    void BlendFactors(uint32_t source, uint32_t destination) const;
    // Stage 0's addressing of u and v.
    void Address(uint32_t u, uint32_t v) const;
    // Stage 0's alpha from the vertex colour (on) or from the texture again (off).
    void AlphaFromVertexColour(bool on) const;
    void NoTexture() const;

private:
    // The text at its final place and scales in screen pixels.
    void DrawScreenText(const char* text, float x, float y, float scaleX, float scaleY, uint32_t colour, CFont* font,
                        CTexture2D* glyphs, float spacing = 0.0f) const;

    CRenderDevice* m_pDevice;
    float m_fScaleX = 1.0f;
    float m_fScaleY = 1.0f;
};
