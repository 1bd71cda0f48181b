// The frame of the one-line controls (the value chooser, the slider): a half-transparent
// shadow, a middle strip and two caps 25 reference pixels high along the window's base
// rectangle; the blue face of the scroll arrows; and the glow a focused button or control lays
// over itself. Each control calls
// them in its own order between its own steps.
#pragma once

class CFont;
class CGuiPainter;
class CTexture2D;
struct CWndRect;

// The frame's pieces: the middle strip, repeating along x, and the sheet of the two caps.
struct CControlFrameTextures {
    CTexture2D* middle;
    CTexture2D* caps;
};

// Half-transparent black inset 3 pixels, 20 high, with no texture and the alpha taken from the
// colour; the alpha comes from the texture again afterwards. Blending is the caller's.
void DrawControlShadow(const CGuiPainter& painter, const CWndRect& base);
// The strip between the caps, then the caps; a missing piece is left out.
void DrawControlBorder(const CGuiPainter& painter, const CWndRect& base, const CControlFrameTextures& textures);
// Alpha blending on, then the shadow and the border.
void DrawControlFrame(const CGuiPainter& painter, const CWndRect& base, const CControlFrameTextures& textures);
// The glow added over the area grown by 16 pixels on every side, then the blend factors back
// to alpha blending (blending stays on); nothing drawn without the texture.
void DrawFocusGlow(const CGuiPainter& painter, CTexture2D* glow, float left, float top, float width, float height);

// A caption in the menu font and the interface's text colour.
struct CFaceCaption {
    const char* text;
    float scale;
    CFont* font;
    CTexture2D* glyphs;
};

// An arrow's blue face over whatever blending came before, reading the texture to (rightU,
// bottomV), then its caption with alpha blending, centred across the base rectangle and a
// pixel above it; ends with no texture and blending off. A missing piece is left out.
void DrawBlueFace(const CGuiPainter& painter, CTexture2D* blue, const CWndRect& face, float rightU, float bottomV,
                  const CWndRect& base, const CFaceCaption& caption);
