/*
 * Lays out and draws the parts that the message box and the input box share. SetWrappedText sizes
 * a text block from the text's measured width, and DrawBoxText draws that block over the box and
 * then the box's children. AddAnswerButtons creates one button per requested answer flag, giving
 * each its flag as its child ID, which is what IsAnswerButton tests. The order of the flag table
 * decides which buttons are kept when more than three are asked for, and their order from left to
 * right.
 */
#include "game/ui/AnswerButtons.h"

#include <algorithm>
#include <iterator>

#include "engine/core/frame/BaseGame.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/RenderDevice.h"
#include "engine/graphics/Texture2D.h"
#include "engine/gui/AnswerFlags.h"
#include "engine/gui/Dlg.h"
#include "game/ui/BtnMessageBox.h"
#include "game/ui/GuiPainter.h"
#include "game/ui/TextBlock.h"
#include "game/ui/WidgetResources.h"

namespace {

struct CAnswerButton {
    uint32_t flag;
    const char* name;
};
// In the order they are made and placed from left to right.
constexpr CAnswerButton kAnswerButtons[] = {
    {kAnswerYes, "Yes"},
    {kAnswerNo, "No"},
    {kAnswerOK, "OK"},
    {kAnswerCancel, "Cancel"},
};
constexpr int kMaxButtons = 3;
constexpr float kButtonGap = 20.0f;
constexpr float kLineSpacing = 1.2f;
constexpr float kExtraLinePerPixel = 1.0f / kBoxTextWidth;

// The left edges of a row of `count` buttons (1 to 3) centred on c.
float ButtonLeft(float c, int count, int index) {
    const float rowWidth =
        static_cast<float>(count) * kAnswerButtonWidth + static_cast<float>(count - 1) * kButtonGap;
    // With 2 buttons centred on 500, the row is 260 wide, so the lefts are 370 and 510.
    return c - rowWidth / 2 + static_cast<float>(index) * (kAnswerButtonWidth + kButtonGap);
}

}  // namespace

float SetWrappedText(CBaseGame* game, CTextBlock* block, const char* text, CFont* font) {
    const CGuiPainter painter(game->m_pRenderDevice, game);
    const float textWidth = painter.TextWidth(text, kBoxTextScale, font);
    // Without a font the half size is 0, so the height is 0 too.
    const float halfFont = (font ? font->m_fSize : 0.0f) / 2;
    const float line = kLineSpacing * halfFont;
    // One more line for every 400 pixels of text.
    const float textHeight =
        textWidth > kBoxTextWidth ? line + textWidth * kExtraLinePerPixel * halfFont * kLineSpacing : line;
    block->SetText(game->m_pRenderDevice, text, font, kBoxTextScale, kBoxTextScale, 0.0f, 0.0f, kBoxTextWidth,
                   textHeight);
    return textHeight;
}

int DrawBoxText(CBaseGame* game, CWidgetResources& resources, CWnd* box, CTextBlock* block, uint32_t source,
                uint32_t destination) {
    if (!resources.Prepare(game))
        return 0;
    const CGuiPainter painter(resources.Device(), game);
    painter.Blend(source, destination);
    CTexture2D* glyphs = resources.MenuFontTexture();
    resources.Device()->SetTexture(0, glyphs);
    // Without the glyph texture the block is rendered with a glyph size of 0 by 0.
    const int glyphsWidth = glyphs ? static_cast<int>(glyphs->GetWidth()) : 0;
    const int glyphsHeight = glyphs ? static_cast<int>(glyphs->GetHeight()) : 0;
    const CWndRect& at = box->m_rcBase;
    block->Render(game, (at.left + kBoxTextInset) * painter.ScaleX(), (at.top + kBoxTextInset) * painter.ScaleY(), 0.0f,
                  glyphsWidth, glyphsHeight, 0.5f, CGuiPainter::kMenuTextColour, kBoxTextScale * painter.ScaleX(),
                  kBoxTextScale * painter.ScaleY());
    painter.NoTexture();
    painter.BlendOff();
    return box->CWnd::Draw(game);
}

void AddAnswerButtons(CWnd* box, uint32_t flags, CBaseGame* game) {
    const int wanted = static_cast<int>(std::count_if(std::begin(kAnswerButtons), std::end(kAnswerButtons),
                                                      [flags](const CAnswerButton& b) { return flags & b.flag; }));
    // Buttons asked for beyond three are dropped in table order, so Cancel is the one left out
    // when Yes, No and OK are all asked for.
    const int count = std::min(wanted, kMaxButtons);
    const CWndRect& base = box->m_rcBase;
    const float centre = base.left + (base.right - base.left) / 2;
    const float top = base.bottom - kAnswerButtonRise;
    int made = 0;
    for (const CAnswerButton& answer : kAnswerButtons) {
        // Flags are counted in the same order as the table, so made and count agree and the row
        // stays centred.
        if (!(flags & answer.flag) || made == kMaxButtons)
            continue;
        auto* button = new CBtnMessageBox;
        button->SetGameRecursive(game);
        button->SetName(CDynString(answer.name, 0));
        const float left = ButtonLeft(centre, count, made);
        button->m_rcBase = {left, top, left + kAnswerButtonWidth, top + kAnswerButtonHeight};
        button->m_rcScreen = TruncatedRect(button->m_rcBase);
        button->OnCreate();
        // The flag doubles as the child ID, so a click can be mapped straight back to its answer.
        box->AddChild(button, static_cast<int>(answer.flag));
        ++made;
    }
}

bool IsAnswerButton(int childId) {
    return std::any_of(std::begin(kAnswerButtons), std::end(kAnswerButtons),
                       [childId](const CAnswerButton& b) { return static_cast<int>(b.flag) == childId; });
}
