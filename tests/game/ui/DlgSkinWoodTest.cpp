// The wooden dialog skin on the recording device with the default data set's interface
// graphics: its whole call list, step by step, at GUI scale 1 and at 800 x 600, the small and
// the wide cases, captions through the string table, what it draws without a texture, an
// application or a device, the blend state it takes and leaves, and its hit test.
#include "game/ui/DlgSkinWood.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/Gfx.h"
#include "engine/graphics/GfxHandler.h"
#include "engine/graphics/RenderCodes.h"
#include "engine/graphics/Texture2D.h"
#include "game/app/GameFiles.h"
#include "game/app/GraphicsNames.h"
#include "game/ui/WidgetResources.h"
#include "tests/support/TempDir.h"
#include "tests/support/WidgetDrawing.h"

namespace dlg_skin_wood_test {

namespace {

// The last line of every expected list. SkinCalls::Dialog ends with it, so a list that matches
// shows the child drawn after every step of the skin.
constexpr const char* kMarker = "children drawn";
// The caption's colour in the expected DrawText2D line: mid grey, fully opaque.
constexpr uint32_t kCaptionColour = 0xFF808080;
// The caption's glyph scale, used twice: in the expected text line, where it is multiplied by the
// GUI scale, and in CaptionWidth, where it is not.
constexpr float kCaptionScale = 0.6f;

// A child that leaves a line in the device's calls when it is drawn.
class MarkingChild : public CWnd {
public:
    // The flags are set to kVisible alone so the child counts as shown without a script.
    explicit MarkingChild(CRecordingRenderDevice* device) : m_pDevice(device) { m_nFlags = kVisible; }
    // The game is ignored. Each call appends exactly one marker line and reports success.
    int Draw(CBaseGame* /*game*/) override {
        m_pDevice->m_Calls.emplace_back(kMarker);
        return 1;
    }

private:
    // This pointer does not own the device, so the device must outlive the child; the fixture's
    // m_drawing holds both.
    CRecordingRenderDevice* m_pDevice;
};

// The lines the recording device writes, for the expected lists.
std::string Format(const char* format, double a, double b, double c, double d, double e, uint32_t colour, double u0,
                   double v0, double u1, double v1) {
    // Lines longer than 255 characters are cut short by snprintf. The format must take five
    // doubles, one unsigned colour and four doubles, in that order.
    char line[256];
    snprintf(line, sizeof line, format, a, b, c, d, e, colour, u0, v0, u1, v1);
    return line;
}

// The expected calls, built from the skin's drawing steps in reference pixels.
class SkinCalls {
public:
    // The factors turn reference pixels into screen pixels. At 800 x 600 both are 0.78125
    // (800/1024 and 600/768).
    SkinCalls(float scaleX, float scaleY) : m_fScaleX(scaleX), m_fScaleY(scaleY) {}

    void Texture(const char* name) { calls.push_back(std::string("SetTexture 0 ") + name); }
    // Every quad is a SetTexture line followed by its DrawQuad2D line, and Without depends on that
    // pairing. Place and size are scaled, while the depth 0.5, the opaque white colour and the UVs
    // are not. For example, x = 108 at 800 x 600 becomes 84.375.
    void Quad(const char* texture, float x, float y, float w, float h, float u0, float v0, float u1, float v1) {
        Texture(texture);
        calls.push_back(Format("DrawQuad2D %g %g %g %g %g 0x%08x %g %g %g %g", x * m_fScaleX, y * m_fScaleY, 0.5,
                               w * m_fScaleX, h * m_fScaleY, 0xFFFFFFFF, u0, v0, u1, v1));
    }
    // Both numbers are written in decimal, which is how the recording device prints them.
    void State(uint32_t state, uint32_t value) {
        calls.push_back("SetRenderState " + std::to_string(state) + " " + std::to_string(value));
    }
    // Stage 0's U mode is set before its V mode.
    void Address(uint32_t u, uint32_t v) {
        calls.push_back("SetTextureStageState 0 " + std::to_string(kStageAddressU) + " " + std::to_string(u));
        calls.push_back("SetTextureStageState 0 " + std::to_string(kStageAddressV) + " " + std::to_string(v));
    }
    // The position and the glyph scale are both multiplied by the GUI scale. At 800 x 600 the x
    // scale is 0.6 * 0.78125 = 0.46875.
    void Text(const char* text, float x, float y) {
        Texture(kMenuFontTextureName);
        char line[256];
        snprintf(line, sizeof line, "DrawText2D %s 0x%08x at %g %g scale %g %g", text, kCaptionColour,
                 static_cast<double>(x * m_fScaleX), static_cast<double>(y * m_fScaleY),
                 static_cast<double>(kCaptionScale * m_fScaleX), static_cast<double>(kCaptionScale * m_fScaleY));
        calls.push_back(line);
    }

    // Every step for a dialog of that base rectangle whose caption, of that width at the
    // caption's scale, is `caption`; without a glyph texture there is no text.
    void Dialog(float left, float top, float right, float bottom, const char* caption, float textWidth) {
        const float w = right - left;
        const float h = bottom - top;
        // The background sits 8 px inside each edge and tiles every 256 px. A 300 x 200 dialog
        // gives a 284 x 184 quad with UVs up to 1.109375 and 0.71875.
        Quad(kSkinBackgroundName, left + 8, top + 8, w - 16, h - 16, 0, 0, (w - 16) / 256, (h - 16) / 256);
        // Blending is switched on only after the background, so the background draws with whatever
        // blend state the device already had.
        State(kRenderAlphaBlendEnable, 1);
        State(kRenderSourceBlend, kBlendSourceAlpha);
        State(kRenderDestinationBlend, kBlendInverseSourceAlpha);
        // The horizontal strips repeat along U and are clamped along V.
        Address(kAddressWrap, kAddressClamp);
        // The top strip starts 44 px in, past the larger top-left corner, so its width is w - 84.
        // At w = 300 that is 216 px and U = 216/64 = 3.375.
        Quad(kSkinBorderTopName, left + 44, top, w - 84, 32, 0, 0, (w - 84) / 64, 1);
        // The bottom strip sits between two 40 px corners, so its width is w - 80.
        Quad(kSkinBorderBottomName, left + 40, bottom - 32, w - 80, 32, 0, 0, (w - 80) / 64, 1);
        Address(kAddressClamp, kAddressWrap);
        // The left strip starts 44 px down, below the top-left corner. When h = 84 its height, and
        // so its V, is 0.
        Quad(kSkinBorderLeftName, left, top + 44, 32, h - 84, 0, 0, 1, (h - 84) / 64);
        Quad(kSkinBorderRightName, right - 32, top + 40, 32, h - 80, 0, 0, 1, (h - 80) / 64);
        Address(kAddressClamp, kAddressClamp);
        // The top-left corner uses 0.6875 of its texture in both directions.
        Quad(kSkinTopLeftName, left, top, 44, 44, 0, 0, 0.6875f, 0.6875f);
        // The bottom-right corner is taken from the same texture as the top-left corner: its
        // lower-right part, from 0.375 to 1.
        Quad(kSkinTopLeftName, right - 40, bottom - 40, 40, 40, 0.375f, 0.375f, 1, 1);
        // The top-right texture also supplies the bottom-left corner, from its lower-left part.
        Quad(kSkinTopRightName, right - 40, top, 40, 40, 0.375f, 0, 1, 0.625f);
        Quad(kSkinTopRightName, left, bottom - 40, 40, 40, 0, 0.375f, 0.625f, 1);
        // The plate is the text's width plus 32 px.
        const float cw = textWidth + 32;
        // The plate is centred on the dialog and moved 4 px right. With w = 300 and a text 100
        // wide, cw = 132 and cx = 100 + 84 + 4 = 188.
        const float cx = left + (w - cw) / 2 + 4;
        // The plate has a 4 px left cap and a 12 px right cap.
        Quad(kSkinCaptionName, cx, top, 4, 32, 0, 0, 0.125f, 1);
        Quad(kSkinCaptionName, cx + cw - 12, top, 12, 32, 0.625f, 0, 1, 1);
        Address(kAddressWrap, kAddressClamp);
        // The middle runs from cx + 4 to cx + cw - 12, so it meets both caps exactly. Its U of
        // 3.125 stays the same whatever the width.
        Quad(kSkinCaptionMiddleName, cx + 4, top, cw - 16, 32, 0, 0, 3.125f, 1);
        // A source factor of zero and a destination factor of one minus the source colour multiply
        // the frame by the inverse of the glyph colour. This can only darken what lies under the
        // text.
        State(kRenderSourceBlend, kBlendZero);
        State(kRenderDestinationBlend, kBlendInverseSourceColor);
        // The text starts 12 px into the plate and on the dialog's top edge.
        Text(caption, cx + 12, top);
        // Blending, addressing and the texture are reset before the children draw, but the
        // caption's blend factors are left as they are.
        State(kRenderAlphaBlendEnable, 0);
        Address(kAddressWrap, kAddressWrap);
        Texture("none");
        calls.emplace_back(kMarker);
    }

    // The list is public so tests can drop the child's marker with pop_back.
    std::vector<std::string> calls;

private:
    float m_fScaleX;
    float m_fScaleY;
};

// The calls of `expected` that draw with this texture, and the SetTexture before each.
std::vector<std::string> Without(std::vector<std::string> calls, const char* texture) {
    // Each SetTexture of that texture is erased together with the draw call after it. The index
    // does not advance after an erase, so pairs that follow one another are all caught. For
    // kSkinTopLeftName this removes four lines: two corners.
    const std::string set = std::string("SetTexture 0 ") + texture;
    for (size_t i = 0; i < calls.size();) {
        if (calls[i] == set)
            calls.erase(calls.begin() + static_cast<long>(i), calls.begin() + static_cast<long>(i) + 2);
        else
            ++i;
    }
    // The caller's list is untouched, because the function works on a copy taken by value.
    return calls;
}

// The skin drawn on the recording device for the game holding nothing but the default data
// set's graphics and the caption "Options".
class DlgSkinWoodTest : public ::testing::Test {
protected:
    // A failed start ends the test here.
    void SetUp() override { ASSERT_TRUE(Start(&m_drawing)); }

    // An empty interfaceScript is passed through to drawing->Start unchanged. The string-table
    // entry maps the dialogs' name "caption_options" to the caption "Options".
    static bool Start(CRecordedDrawing* drawing, const std::string& interfaceScript = "") {
        std::string error;
        if (!drawing->Start(BRENLOW_DATA_DIR, &error, interfaceScript)) {
            ADD_FAILURE() << error;
            return false;
        }
        drawing->game->AddString("caption_options", "Options");
        return true;
    }

    // A dialog of that base rectangle and name with a child that marks the device, for the game.
    std::unique_ptr<CDlgSkinWood> Dialog(float left, float top, float right, float bottom, const char* name) {
        // The marking child is added before SetGameRecursive, so the child is reached by that call
        // too. The dialog takes the raw pointer from new.
        auto dialog = std::make_unique<CDlgSkinWood>();
        dialog->m_rcBase = {left, top, right, bottom};
        dialog->SetName(CDynString(name, 0));
        dialog->AddChild(new MarkingChild(&m_drawing.device), 1);
        dialog->SetGameRecursive(m_drawing.game.get());
        return dialog;
    }

    // The width is measured with the fixture game's menu font on the same recording device, at the
    // caption scale but not the GUI scale. SkinCalls applies the GUI scale to the whole step
    // later.
    float CaptionWidth(const char* caption) {
        return m_drawing.device.GetTextWidth(caption, static_cast<int>(strlen(caption)),
                                             m_drawing.game->m_pMenuFont->GetFont(), kCaptionScale, 0.0f);
    }
    CDrawingGame* Game() const { return m_drawing.game.get(); }
    std::vector<std::string> Calls() const { return m_drawing.Calls(); }

    // Holds the recording device and the game. Tests clear its calls to start a fresh list.
    CRecordedDrawing m_drawing;
};

// Twelve quads: the background, four strips, four corners and three caption pieces, followed by
// the text and the child.
TEST_F(DlgSkinWoodTest, DrawsTheTwelveStepsThenTheChildrenAtScaleOne) {
    auto dialog = Dialog(100, 50, 400, 250, "caption_options");
    EXPECT_EQ(dialog->Draw(Game()), 1);
    SkinCalls expected(1.0f, 1.0f);
    expected.Dialog(100, 50, 400, 250, "Options", CaptionWidth("Options"));
    EXPECT_EQ(Calls(), expected.calls);
}

// The dialog's base rectangle stays in reference pixels. Only the expected scale changes.
TEST_F(DlgSkinWoodTest, ScalesEveryPlaceAndSizeAt800By600) {
    Game()->SetScreenSize(800, 600);
    auto dialog = Dialog(100, 50, 400, 250, "caption_options");
    EXPECT_EQ(dialog->Draw(Game()), 1);
    SkinCalls expected(800.0f / 1024.0f, 600.0f / 768.0f);
    expected.Dialog(100, 50, 400, 250, "Options", CaptionWidth("Options"));
    EXPECT_EQ(Calls(), expected.calls);
}

// With 84 x 84, w - 84 and h - 84 are 0. The top strip becomes a 0 x 32 quad at (54, 20) and the
// left strip a 32 x 0 quad at (10, 64), yet both are still drawn. The bottom and right strips stay
// 4 px long.
TEST_F(DlgSkinWoodTest, ADialogOf84By84HasEmptyTopAndLeftStrips) {
    auto dialog = Dialog(10, 20, 94, 104, "caption_options");
    dialog->Draw(Game());
    SkinCalls expected(1.0f, 1.0f);
    expected.Dialog(10, 20, 94, 104, "Options", CaptionWidth("Options"));
    const std::vector<std::string> calls = Calls();
    EXPECT_EQ(calls, expected.calls);
    for (const char* strip : {"DrawQuad2D 54 20 0.5 0 32 0xffffffff 0 0 0 1",
                                     "DrawQuad2D 10 64 0.5 32 0 0xffffffff 0 0 1 0"})
        EXPECT_NE(std::find(calls.begin(), calls.end(), strip), calls.end()) << strip;
}

// Each case clears the calls first, so only that dialog's drawing is compared.
TEST_F(DlgSkinWoodTest, ANameTheTableLacksIsShownAsItIs) {
    struct Case {
        const char* name;
        const char* shown;
    };
    const Case cases[] = {
        {"caption_options", "Options"},
        {"caption_missing", "caption_missing"},
        {"<unnamed>", "<unnamed>"},
        // A key inside the Name does not answer for it.
        {"caption_options_more", "caption_options_more"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_drawing.device.m_Calls.clear();
        auto dialog = Dialog(100, 50, 400, 250, c.name);
        dialog->Draw(Game());
        SkinCalls expected(1.0f, 1.0f);
        expected.Dialog(100, 50, 400, 250, c.shown, CaptionWidth(c.shown));
        EXPECT_EQ(Calls(), expected.calls);
    }
}

// The script gives the position and the size, so the base rectangle is (100, 50, 400, 250). A
// dialog with no name is captioned "<unnamed>".
TEST_F(DlgSkinWoodTest, ADialogWithoutANameInItsScriptIsCaptionedUnnamed) {
    CDlgSkinWood dialog;
    ASSERT_EQ(dialog.LoadScriptText("[Dialog]\r\nRectX = 100\r\nRectY = 50\r\nRectW = 300\r\nRectH = 200\r\n"), 1);
    dialog.Draw(Game());
    SkinCalls expected(1.0f, 1.0f);
    expected.Dialog(100, 50, 400, 250, "<unnamed>", CaptionWidth("<unnamed>"));
    // This dialog has no MarkingChild, so the child's marker line is removed from the expected
    // list.
    expected.calls.pop_back();  // no children
    EXPECT_EQ(Calls(), expected.calls);
}

// A 120 px dialog with a 300 px text gives cw = 332 and plate left = 200 + (120 - 332) / 2 + 4 =
// 98.
TEST_F(DlgSkinWoodTest, ACaptionWiderThanTheDialogSpillsOverBothSidesCentred) {
    const char* caption = "A caption much wider than the small dialog it names";
    const float width = CaptionWidth(caption);
    ASSERT_GT(width + 32, 120.0f);
    auto dialog = Dialog(200, 50, 320, 200, caption);
    dialog->Draw(Game());
    SkinCalls expected(1.0f, 1.0f);
    expected.Dialog(200, 50, 320, 200, caption, width);
    EXPECT_EQ(Calls(), expected.calls);
    // The plate's left end lies left of the dialog, its right end right of it.
    const float plateLeft = 200 + (120 - (width + 32)) / 2 + 4;
    EXPECT_LT(plateLeft, 200.0f);
    EXPECT_GT(plateLeft + width + 32, 320.0f);
}

// The device is put back before the check, so the fixture ends with the game whole. No call at all
// may have been recorded.
TEST_F(DlgSkinWoodTest, WithoutAnApplicationOrItsDeviceDrawsNothingAndAnswersZero) {
    auto dialog = Dialog(100, 50, 400, 250, "caption_options");
    EXPECT_EQ(dialog->Draw(nullptr), 0);
    Game()->m_pRenderDevice = nullptr;
    EXPECT_EQ(dialog->Draw(Game()), 0);
    Game()->m_pRenderDevice = &m_drawing.device;
    EXPECT_TRUE(m_drawing.device.m_Calls.empty());
}

// Each round removes one block from the interface script. The cut runs from the block's header to
// the next line starting with '['. end + 1 skips the newline and keeps that '['. If the block is
// the last one, everything from its header to the end is dropped.
TEST_F(DlgSkinWoodTest, AScriptLackingOneSkinTextureLeavesOutOnlyThatPiece) {
    for (const char* missing : {kSkinBorderTopName, kSkinTopLeftName, kSkinCaptionName, kMenuFontTextureName}) {
        SCOPED_TRACE(missing);
        // The interface script without the block of that name.
        const std::string full = ReadText(std::string(BRENLOW_DATA_DIR) + "/" + kGuiGfxScriptPath);
        const std::string header = std::string("[") + missing + "]";
        const size_t start = full.find(header);
        ASSERT_NE(start, std::string::npos);
        const size_t end = full.find("\n[", start + 1);
        TempDir dir;
        WriteText(dir.File("gui.vsc"), full.substr(0, start) + (end == std::string::npos ? "" : full.substr(end + 1)));

        CRecordedDrawing drawing;
        ASSERT_TRUE(Start(&drawing, dir.File("gui.vsc")));
        auto dialog = std::make_unique<CDlgSkinWood>();
        dialog->m_rcBase = {100, 50, 400, 250};
        dialog->SetName(CDynString("caption_options", 0));
        dialog->AddChild(new MarkingChild(&drawing.device), 1);
        EXPECT_EQ(dialog->Draw(drawing.game.get()), 1);

        SkinCalls expected(1.0f, 1.0f);
        // The width comes from the fixture game, whose font is whole. For the font round, Without
        // removes the text line anyway.
        expected.Dialog(100, 50, 400, 250, "Options", CaptionWidth("Options"));
        EXPECT_EQ(drawing.Calls(), Without(expected.calls, missing));
    }
}

// With no font the text width is 0, so the plate shrinks to 32 px and the text line with its
// SetTexture disappears.
TEST_F(DlgSkinWoodTest, WithoutTheMenuFontThePlateIsEmptyAndTheRestDrawn) {
    Game()->m_pMenuFont = nullptr;
    auto dialog = Dialog(100, 50, 400, 250, "caption_options");
    EXPECT_EQ(dialog->Draw(Game()), 1);
    SkinCalls expected(1.0f, 1.0f);
    expected.Dialog(100, 50, 400, 250, "Options", 0.0f);
    EXPECT_EQ(Calls(), Without(expected.calls, kMenuFontTextureName));
}

// The calls are cleared after presetting the state, so the first recorded call must be the
// background's texture.
TEST_F(DlgSkinWoodTest, TakesTheBlendStateItFindsAndLeavesTheCaptionsFactors) {
    // A drawer before it left blending on, adding.
    m_drawing.device.SetRenderState(kRenderAlphaBlendEnable, 1);
    m_drawing.device.SetRenderState(kRenderSourceBlend, kBlendOne);
    m_drawing.device.SetRenderState(kRenderDestinationBlend, kBlendOne);
    m_drawing.device.m_Calls.clear();
    auto dialog = Dialog(100, 50, 400, 250, "caption_options");
    dialog->Draw(Game());
    const std::vector<std::string> calls = Calls();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0], std::string("SetTexture 0 ") + kSkinBackgroundName);
    EXPECT_EQ(calls[1].rfind("DrawQuad2D ", 0), 0u) << "nothing set before the background";
    // Blending ends switched off, but the source and destination factors keep the caption's
    // values.
    EXPECT_EQ(m_drawing.device.m_RenderStates[kRenderAlphaBlendEnable], 0u);
    EXPECT_EQ(m_drawing.device.m_RenderStates[kRenderSourceBlend], static_cast<uint32_t>(kBlendZero));
    EXPECT_EQ(m_drawing.device.m_RenderStates[kRenderDestinationBlend], static_cast<uint32_t>(kBlendInverseSourceColor));
}

// The first Draw is made with the fixture game. Round 1 runs after that game is freed, so a new
// game may sit at the same address. The list still matching shows that what the dialog found for
// the first game is not reused.
TEST_F(DlgSkinWoodTest, AnotherApplicationOrFreedGraphicsAreLookedUpAgain) {
    auto dialog = Dialog(100, 50, 400, 250, "caption_options");
    dialog->Draw(Game());
    const float width = CaptionWidth("Options");

    // A second game whose device numbers its textures one further on.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        CRecordedDrawing drawing;
        drawing.device.AddTexture(4, 4, 1, 0, kFormatA8R8G8B8, 0, nullptr);
        ASSERT_TRUE(Start(&drawing));
        dialog->Draw(drawing.game.get());
        SkinCalls expected(1.0f, 1.0f);
        expected.Dialog(100, 50, 400, 250, "Options", width);
        // The child still holds the fixture's device, so this game's device never receives the
        // marker.
        expected.calls.pop_back();  // the child marks the first device
        EXPECT_EQ(drawing.Calls(), expected.calls);
        // The first game's graphics go; the next round's game may take its place in memory.
        if (round == 0)
            m_drawing.game.reset();
    }
}

// Every edge, the right and bottom ones included, answers 2. A point one pixel beyond any edge
// answers 1.
TEST(DlgSkinWoodHitTest, EveryEdgeIsInsideAndOnePixelBeyondOutside) {
    struct Case {
        const char* name;
        int x;
        int y;
        int expected;
    };
    const Case cases[] = {
        {"left edge", 100, 120, 2},  {"right edge", 400, 120, 2},     {"top edge", 200, 50, 2},
        {"bottom edge", 200, 250, 2}, {"left of it", 99, 120, 1},      {"right of it", 401, 120, 1},
        {"above it", 200, 49, 1},     {"below it", 200, 251, 1},       {"a corner", 400, 250, 2},
    };
    CDlgSkinWood dialog;
    dialog.m_rcScreen = {100, 50, 400, 250};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dialog.HitTest(c.x, c.y), c.expected);
    }
}

}  // namespace

}  // namespace dlg_skin_wood_test
