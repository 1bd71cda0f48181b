// The calls a skinned widget is expected to make on the recording render device, built from its
// drawing steps in reference pixels at a GUI scale, in the lines the device writes (textures
// named as NamedCalls names them, texts placed as the text-placing device says).
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/graphics/RenderCodes.h"
#include "engine/gui/Wnd.h"
#include "game/app/GraphicsNames.h"

class ExpectedWidgetCalls {
public:
    static constexpr uint32_t kWhite = 0xFFFFFFFF;
    static constexpr uint32_t kShade = 0x80000000;
    // The stage-0 alpha arguments: the vertex colour, the texture.
    static constexpr uint32_t kAlphaFromDiffuse = 0;
    static constexpr uint32_t kAlphaFromTexture = 2;

    ExpectedWidgetCalls(float scaleX, float scaleY) : m_fScaleX(scaleX), m_fScaleY(scaleY) {}

    void Texture(const char* name) { calls.push_back(std::string("SetTexture 0 ") + name); }
    // A quad in reference pixels, with its texture set first unless it is null.
    void Quad(const char* texture, float x, float y, float w, float h, float u0, float v0, float u1, float v1,
              uint32_t colour = kWhite) {
        ScreenQuad(texture, x * m_fScaleX, y * m_fScaleY, w * m_fScaleX, h * m_fScaleY, u0, v0, u1, v1, colour);
    }
    void ScreenQuad(const char* texture, float x, float y, float w, float h, float u0, float v0, float u1, float v1,
                    uint32_t colour = kWhite) {
        if (texture)
            Texture(texture);
        char line[256];
        snprintf(line, sizeof line, "DrawQuad2D %g %g %g %g %g 0x%08x %g %g %g %g", static_cast<double>(x),
                 static_cast<double>(y), 0.5, static_cast<double>(w), static_cast<double>(h), colour,
                 static_cast<double>(u0), static_cast<double>(v0), static_cast<double>(u1), static_cast<double>(v1));
        calls.push_back(line);
    }
    void State(uint32_t state, uint32_t value) {
        calls.push_back("SetRenderState " + std::to_string(state) + " " + std::to_string(value));
    }
    void StageState(uint32_t state, uint32_t value) {
        calls.push_back("SetTextureStageState 0 " + std::to_string(state) + " " + std::to_string(value));
    }
    void Blend(uint32_t source, uint32_t destination) {
        State(kRenderAlphaBlendEnable, 1);
        BlendFactors(source, destination);
    }
    void AlphaBlend() { Blend(kBlendSourceAlpha, kBlendInverseSourceAlpha); }
    void BlendFactors(uint32_t source, uint32_t destination) {
        State(kRenderSourceBlend, source);
        State(kRenderDestinationBlend, destination);
    }
    void BlendOff() { State(kRenderAlphaBlendEnable, 0); }
    // A text in reference pixels with the glyph texture set first, scaled by its own scales
    // times the GUI scale.
    void Text(const char* glyphs, const char* text, uint32_t colour, float x, float y, float scaleX, float scaleY) {
        Texture(glyphs);
        char line[512];
        snprintf(line, sizeof line, "DrawText2D %s 0x%08x at %g %g scale %g %g", text, colour,
                 static_cast<double>(x * m_fScaleX), static_cast<double>(y * m_fScaleY),
                 static_cast<double>(scaleX * m_fScaleX), static_cast<double>(scaleY * m_fScaleY));
        calls.push_back(line);
    }

    // The same placed and scaled in screen pixels.
    void ScreenText(const char* glyphs, const char* text, uint32_t colour, float x, float y, float scaleX,
                    float scaleY) {
        Texture(glyphs);
        char line[512];
        snprintf(line, sizeof line, "DrawText2D %s 0x%08x at %g %g scale %g %g", text, colour,
                 static_cast<double>(x), static_cast<double>(y), static_cast<double>(scaleX),
                 static_cast<double>(scaleY));
        calls.push_back(line);
    }

    // The dark box with the rounded frame that lists and memos sit in, for a window whose
    // screen rectangle is its base rectangle times the scale: the shade 2 reference pixels
    // beyond the screen rectangle, then the corners and edges around the base rectangle.
    void BoxFrame(const CWndRect& base) {
        const float sx = m_fScaleX;
        const float sy = m_fScaleY;
        AlphaBlend();
        StageState(kStageAlphaArgument1, kAlphaFromDiffuse);
        Texture("none");
        ScreenQuad(nullptr, base.left * sx - 2 * sx, base.top * sy - 2 * sy, (base.right - base.left) * sx + 4 * sx,
                   (base.bottom - base.top) * sy + 4 * sy, 0, 0, 1, 1, kShade);
        StageState(kStageAlphaArgument1, kAlphaFromTexture);
        const float w = base.right - base.left;
        const float h = base.bottom - base.top;
        const float l = base.left - 3;
        const float t = base.top - 23;
        const float r = base.right + 3;
        const float b = base.bottom + 23;
        Quad(kBoxCornersName, l, t, 16, 16, 0, 0, 0.5f, 0.5f);
        Quad(kBoxCornersName, r - 16, t, 16, 16, 0.5f, 0, 1, 0.5f);
        Quad(kBoxCornersName, l, b - 16, 16, 16, 0, 0.5f, 0.5f, 1);
        Quad(kBoxCornersName, r - 16, b - 16, 16, 16, 0.5f, 0.5f, 1, 1);
        Quad(kBoxEdgeHName, l + 16, t, w - 26, 16, 0, 0, (w - 32) / 32, 0.5f);
        Quad(kBoxEdgeHName, l + 16, b - 16, w - 26, 16, 0, 0.5f, (w - 32) / 32, 1);
        Quad(kBoxEdgeVName, l, t + 16, 16, h + 14, 0, 0, 0.5f, (h - 32) / 32);
        Quad(kBoxEdgeVName, r - 16, t + 16, 16, h + 14, 0.5f, 0, 1, (h - 32) / 32);
    }

    // The calls drawing with that texture left out, each with the SetTexture before it, as a
    // widget leaves out what needs a missing texture.
    void LeaveOut(const char* texture) {
        const std::string set = std::string("SetTexture 0 ") + texture;
        for (size_t i = 0; i < calls.size();) {
            if (calls[i] == set)
                calls.erase(calls.begin() + static_cast<long>(i),
                            calls.begin() + static_cast<long>(std::min(i + 2, calls.size())));
            else
                ++i;
        }
    }

    std::vector<std::string> calls;

private:
    float m_fScaleX;
    float m_fScaleY;
};
