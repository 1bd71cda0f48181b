// Draws the interface graphics of a game root (the pristine set's, made by the texture tool
// at build time) through the Direct3D 9 render device, laid out as the loading screen and the
// wooden dialogs lay them out, and writes the frame as a PNG for a person to look at: the
// loading screen at half size, a dialog with its frame and caption drawn by the wooden dialog
// itself, buttons, fields, a slider and a memo in the level list's box, the pointer, and the
// effect sprites.
// interface_sheet_png <out.png> <game root>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/graphics/Gfx.h"
#include "engine/graphics/GfxHandler.h"
#include "engine/graphics/RenderCodes.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/Texture2D.h"
#include "game/app/GameFiles.h"
#include "game/app/GraphicsNames.h"
#include "game/ui/DlgSkinWood.h"
#include "game/ui/ListBoxLevelChoose.h"
#include "tests/support/PictureDevice.h"
#include "tests/support/WidgetDrawing.h"

namespace {

// Renders one 1024 x 640 frame of interface graphics and saves it as a PNG. main loads the loading
// screen's graphics script and the application's graphics from the game root, then CSheet::Draw
// clears the target and draws three regions in turn: the loading screen at the top left, the
// dialog at the right and the sprite row below it. Each helper sets the render states it needs
// before drawing its quads. A texture that cannot be found is reported on stderr and remembered in
// m_bMissing, so the frame is still drawn but not written.
constexpr int kWidth = 1024;
constexpr int kHeight = 640;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kGlowColour = 0xFF606060;
constexpr uint32_t kFieldText = 0xFFD1ECE2;

class CSheet {
public:
    // The interface and game graphics are the application's, which the dialog draws for.
    CSheet(CRenderDeviceDX9* device, CGfxHandler* loading, CGame* application)
        : m_pDevice(device),
          m_pLoading(loading),
          m_pGui(application->m_pGuiGfx),
          m_pGame(application->m_pGameGfx),
          m_pApplication(application) {}

    // False when a name the drawing needs is missing.
    bool Draw() {
        // Find runs a second time only when the first call found the font's graphic. Without the
        // font or its texture nothing is drawn, and every later Text call relies on that texture
        // having been found here.
        m_pFont = m_pGui->Find(kMenuFontName) ? m_pGui->Find(kMenuFontName)->GetFont() : nullptr;
        if (!m_pFont || !Texture(m_pGui, kMenuFontTextureName))
            return false;
        m_pDevice->Clear(kClearTarget | kClearDepth, 0xFF303840, 1.0f, 0);
        m_pDevice->BeginScene();
        m_pDevice->SetRenderState(kRenderDepthTest, kDepthOff);
        // The regions are chained with &&, so a dialog that fails to draw leaves out the sprites.
        // LoadingScreen and Sprites always answer true.
        const bool drawn = LoadingScreen(0.5f) && Dialog(512.0f, 24.0f, 1000.0f, 420.0f) && Sprites(24.0f, 470.0f);
        m_pDevice->EndScene();
        // A missing texture does not stop the drawing, but through m_bMissing it still makes the
        // result false.
        return drawn && !m_bMissing;
    }

private:
    // Answers the underlying texture, or null with a message on stderr when the graphic, its
    // texture or the underlying texture is absent.
    CTexture2D* Texture(CGfxHandler* handler, const char* name) {
        CGfx* gfx = handler->Find(name);
        CTexture* texture = gfx ? gfx->GetTexture() : nullptr;
        if (!texture || !texture->m_pTexture) {
            fprintf(stderr, "interface_sheet_png: no texture %s\n", name);
            m_bMissing = true;
            return nullptr;
        }
        return texture->m_pTexture;
    }

    // Binds the named texture to stage 0 and draws a screen-space quad at depth 0.5. A texture
    // that is not found is bound as null and the quad is still drawn.
    void Quad(CGfxHandler* handler, const char* name, float x, float y, float w, float h, float u0, float v0,
              float u1, float v1, uint32_t colour = kWhite) {
        m_pDevice->SetTexture(0, Texture(handler, name));
        m_pDevice->DrawQuad2D(x, y, 0.5f, w, h, colour, u0, v0, u1, v1);
    }

    void Blend(uint32_t source, uint32_t destination) {
        m_pDevice->SetRenderState(kRenderAlphaBlendEnable, 1);
        m_pDevice->SetRenderState(kRenderSourceBlend, source);
        m_pDevice->SetRenderState(kRenderDestinationBlend, destination);
    }

    void Address(uint32_t u, uint32_t v) {
        m_pDevice->SetTextureStageState(0, kStageAddressU, u);
        m_pDevice->SetTextureStageState(0, kStageAddressV, v);
    }

    void Text(const char* text, float x, float y, float scale, uint32_t colour) {
        CTexture2D* texture = Texture(m_pGui, kMenuFontTextureName);
        m_pDevice->SetTexture(0, texture);
        const CVector3 at(x, y, 0.5f);
        // Both axes get the same scale, and the last argument is 0, the same spacing TextWidth
        // measures with, so the centring matches the drawn text.
        m_pDevice->DrawText2D(&at, text, static_cast<int>(strlen(text)), m_pFont, static_cast<int>(texture->GetWidth()),
                              static_cast<int>(texture->GetHeight()), colour, scale, scale, 0.0f);
    }

    float TextWidth(const char* text, float scale) {
        return m_pDevice->GetTextWidth(text, static_cast<int>(strlen(text)), m_pFont, scale, 0.0f);
    }

    // The picture without blending, the big gear opaque, the small ones adding their light.
    bool LoadingScreen(float scale) {
        // With scale 0.5 the 512-square picture lands at (128, 32) and is 256 pixels across.
        // Blending is off, so its alpha has no effect.
        m_pDevice->SetRenderState(kRenderAlphaBlendEnable, 0);
        Quad(m_pLoading, kLoadingPictureName, 256 * scale, 64 * scale, 512 * scale, 512 * scale, 0, 0, 1, 1);
        m_pDevice->SetTexture(0, Texture(m_pLoading, kBigGearName));
        const CVector3 big(512 * scale, 660 * scale, 0.5f);
        m_pDevice->DrawRotatedQuad2D(&big, 128 * scale, 128 * scale, kWhite, 0.2f);
        // One and one blending adds the small gears' colour to what is under them instead of
        // covering it.
        Blend(kBlendOne, kBlendOne);
        m_pDevice->SetTexture(0, Texture(m_pLoading, kSmallGearName));
        // The small gears sit on either side of the big one, centred at 210.5 and 301.5 across for
        // scale 0.5.
        for (const float x : {421.0f, 603.0f}) {
            const CVector3 small(x * scale, 660 * scale, 0.5f);
            m_pDevice->DrawRotatedQuad2D(&small, 64 * scale, 64 * scale, kWhite, -0.3f);
        }
        m_pDevice->SetRenderState(kRenderAlphaBlendEnable, 0);
        return true;
    }

    void Button(float left, float top, float width, const char* label, bool pressed, bool focused) {
        const char* ends = pressed ? "TEXTURE_GUI_BUTTON_PRESSED" : "TEXTURE_GUI_BUTTON";
        const char* middle = pressed ? "TEXTURE_GUI_BUTTON_PRESSED_MIDDLE" : "TEXTURE_GUI_BUTTON_MIDDLE";
        // The middle piece spans the width less the two 16-pixel ends. Its right u, (width - 20) /
        // 32, is 3.125 for a 120-wide button, and it repeats only because Dialog set wrap
        // addressing first.
        Quad(m_pGui, middle, left + 16, top, width - 32, 32, pressed ? -0.09375f : 0.0f, 0, (width - 20) / 32, 1);
        // The two end caps use the two halves of one texture: the left half at the left edge, the
        // right half at the right edge.
        Quad(m_pGui, ends, left, top, 16, 32, 0, 0, 0.5f, 1);
        Quad(m_pGui, ends, left + width - 16, top, 16, 32, 0.5f, 0, 1, 1);
        // An unpressed label sits 2 pixels left of and 2 pixels higher than a pressed one, so
        // pressing seems to push it down and to the right.
        const float x = left + (width - TextWidth(label, 0.6f)) / 2 + (pressed ? 0 : -2);
        Text(label, x, top + (pressed ? 3 : 1), 0.6f, kWhite);
        // The glow reaches 16 pixels past every side, making it 152 by 64 for a 120 by 32 button.
        if (focused)
            Glow(m_pGame, left - 16, top - 16, width + 32, 64);
    }

    // The glow is added in dark grey, then blending returns to source alpha so later widgets draw
    // normally.
    void Glow(CGfxHandler* handler, float x, float y, float w, float h) {
        Blend(kBlendOne, kBlendOne);
        Quad(handler, kFocusGlowName, x, y, w, h, 0, 0, 1, 1, kGlowColour);
        Blend(kBlendSourceAlpha, kBlendInverseSourceAlpha);
    }

    // An edit field or a chooser: the shadow, the text, and the hollow frame over both.
    void Field(float left, float top, float width, const char* text, bool centred) {
        // With no texture, the half-transparent black shadow is a plain colour, inset 3 pixels and
        // 20 high.
        m_pDevice->SetTexture(0, nullptr);
        m_pDevice->DrawQuad2D(left + 3, top + 3, 0.5f, width - 6, 20, 0x80000000, 0, 0, 1, 1);
        // Centring measures the text at 0.5, the same scale it is drawn at. Uncentred text starts
        // 4 pixels in.
        const float x = centred ? left + (width - TextWidth(text, 0.5f)) / 2 : left + 4;
        Text(text, x, top + 1, 0.5f, kFieldText);
        // The frame comes last so its border covers the edges of the shadow and the text. Its
        // middle repeats 180 / 32 = 5.625 times in a 200-wide field.
        Quad(m_pGui, "TEXTURE_GUI_CONTROL_BORDER_MIDDLE_H", left + 16, top, width - 32, 25, 0, 0, (width - 20) / 32,
             0.796875f);
        Quad(m_pGui, "TEXTURE_GUI_CONTROL_BORDER", left, top, 16, 25, 0, 0, 0.5f, 0.796875f);
        Quad(m_pGui, "TEXTURE_GUI_CONTROL_BORDER", left + width - 16, top, 16, 25, 0.5f, 0, 1, 0.796875f);
    }

    void Slider(float left, float top, float width, float thumb) {
        Field(left, top, width, "", false);
        // thumb is an absolute x, not an offset. Dialog passes left + 200, which puts the thumb
        // 152 pixels into the track that starts at left + 48.
        Quad(m_pGui, "TEXTURE_GUI_CONTROL_BLUE", thumb + 3, top + 3, 10, 19, 0, 0, 0.3125f, 0.609375f);
        Quad(m_pGui, "TEXTURE_GUI_CONTROL_BLUE", left + width + 8, top, 40, 20, 0, 0, 40.0f / 32, 0.609375f);
        Text("+", left + width + 22, top - 1, 0.5f, kWhite);
    }

    // A memo's text in the box and rounded frame the level list draws around its rows.
    void Memo(float left, float top, float right, float bottom) {
        // A new list with no items draws only its box. As ListBoxLevelChooseTest shows, that ends
        // with blending off, which is why blending is set again before the text.
        CListBoxLevelChoose box;
        box.m_rcBase = box.m_rcScreen = {left, top, right, bottom};
        box.Draw(m_pApplication);
        Blend(kBlendSourceAlpha, kBlendInverseSourceAlpha);
        Text("Build a machine that rings the bell.", left + 4, top, 0.5f, kWhite);
        Text("Drag parts from the bar onto the board.", left + 4, top + 20, 0.5f, kWhite);
    }

    // The wooden dialog draws its frame and caption; what it leaves, the widgets set again.
    bool Dialog(float left, float top, float right, float bottom) {
        CDlgSkinWood dialog;
        dialog.m_rcBase = dialog.m_rcScreen = {left, top, right, bottom};
        dialog.SetName(CDynString("Options", 0));
        // If the dialog cannot draw its frame, the sheet fails before any widget is drawn.
        if (!dialog.Draw(m_pApplication))
            return false;
        Blend(kBlendSourceAlpha, kBlendInverseSourceAlpha);
        // Wrap addressing lets the middle pieces of fields and buttons repeat once u goes past 1.
        Address(kAddressWrap, kAddressWrap);
        Field(left + 48, top + 56, 200, "Player", false);
        Field(left + 270, top + 56, 160, "1024 x 768", true);
        Slider(left + 48, top + 100, 320, left + 200);
        Memo(left + 56, top + 176, right - 56, top + 236);
        // The buttons sit 72 above the bottom and 132 apart. With Draw's rectangle their tops are
        // at 348 and their lefts at 560, 692 and 824.
        Button(left + 48, bottom - 72, 120, "OK", false, true);
        Button(left + 180, bottom - 72, 120, "Cancel", true, false);
        Button(left + 312, bottom - 72, 120, "Help", false, false);
        // The 48-pixel pointer at (608, 356) lies over the focused OK button.
        Quad(m_pGui, kPointerTextureName, left + 100 - 4, bottom - 60 - 4, 48, 48, 0, 0, 1, 1);
        m_pDevice->SetRenderState(kRenderAlphaBlendEnable, 0);
        m_pDevice->SetTexture(0, nullptr);
        return true;
    }

    // The effect sprites side by side, blended by their alpha, with the glow added after them.
    bool Sprites(float left, float top) {
        static const char* const kSprites[] = {
            "TEXTURE_SPARKLE", "TEXTURE_FLAME2", "TEXTURE_FUZE", "TEXTURE_ROCKET_EFFECT",
            "TEXTURE_STEAM_EFFECT", "TEXTURE_EXPLOSION_EFFECT", "TEXTURE_BALLOON_EXPLODE_EFFECT", "TEXTURE_WIND_EFFECT",
            "TEXTURE_BRICK_EXPL_EFFECT", "TEXTURE_CONTACT",
        };
        Blend(kBlendSourceAlpha, kBlendInverseSourceAlpha);
        // Sprites are 80 wide and 88 apart. After all ten, x is 24 + 10 × 88 = 904, so the glow
        // ends at 984, inside the 1024 width.
        float x = left;
        for (const char* name : kSprites) {
            Quad(m_pGame, name, x, top, 80, 80, 0, 0, 1, 1);
            x += 88;
        }
        Glow(m_pGame, x, top, 80, 80);
        m_pDevice->SetRenderState(kRenderAlphaBlendEnable, 0);
        m_pDevice->SetTexture(0, nullptr);
        return true;
    }

    CRenderDeviceDX9* m_pDevice;
    CGfxHandler* m_pLoading;
    CGfxHandler* m_pGui;
    CGfxHandler* m_pGame;
    CGame* m_pApplication;
    CFont* m_pFont = nullptr;
    bool m_bMissing = false;
};

}  // namespace

int main(int argc, char** argv) {
    // The program exits with 2 on wrong usage and with 1 when it cannot open the device, load,
    // draw or write.
    if (argc != 3) {
        fprintf(stderr, "usage: interface_sheet_png <out.png> <game root>\n");
        return 2;
    }
    const char* out = argv[1];
    const std::string prefix = std::string(argv[2]) + "/";
    CPictureDevice picture;
    if (!picture.Open("interface_sheet_png", kWidth, kHeight, 64, 1024, 1024))
        return 1;
    bool written = false;
    int width = 0;
    int height = 0;
    {
        CGfxHandler loading;
        loading.Init(&picture.device);
        bool loaded = loading.LoadScript((prefix + kLoadingGfxScriptPath).c_str(), prefix.c_str());
        // A failed loading script is only reported, and the application's graphics are still
        // tried, so both messages can appear.
        if (!loaded)
            fprintf(stderr, "interface_sheet_png: %s%s does not load\n", prefix.c_str(), kLoadingGfxScriptPath);
        CDrawingGame application(&picture.device);
        std::string error;
        if (!application.LoadGraphics(argv[2], &error)) {
            fprintf(stderr, "interface_sheet_png: %s\n", error.c_str());
            loaded = false;
        }
        CSheet sheet(&picture.device, &loading, &application);
        // Nothing is drawn if loading failed, and the back buffer is written only after a complete
        // draw; the write fills in width and height.
        written = loaded && sheet.Draw() && picture.WriteBackBuffer(out, &width, &height);
    }
    if (!written) {
        fprintf(stderr, "interface_sheet_png: cannot render or write %s\n", out);
        return 1;
    }
    printf("interface_sheet_png: wrote %s (%dx%d)\n", out, width, height);
    return 0;
}
