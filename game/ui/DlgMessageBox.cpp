#include "game/ui/DlgMessageBox.h"

#include <algorithm>
#include <iterator>
#include <span>

#include "engine/core/frame/BaseGame.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/RenderCodes.h"
#include "engine/graphics/RenderDevice.h"
#include "engine/graphics/Texture2D.h"
#include "engine/gui/AnswerFlags.h"
#include "engine/gui/Dlg.h"
#include "game/ui/BtnMessageBox.h"
#include "game/ui/GuiPainter.h"
#include "game/ui/TextBlock.h"
#include "game/ui/WidgetResources.h"

namespace {

// The box draws with the menu font alone; its skin and buttons find their own textures.
CWidgetResources s_resources(std::span<const CWidgetTexture>{});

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

// In reference pixels: the text's scale, the room the box leaves around the text, the text's
// inset, how far above the bottom the buttons' tops stand, and the gap between buttons.
constexpr float kTextScale = 0.5f;
constexpr float kLineSpacing = 1.2f;
constexpr float kExtraLinePerPixel = 1.0f / CDlgMessageBox::kTextWidth;
constexpr float kFrameHeight = 110.0f;
constexpr float kTextInset = 30.0f;
constexpr float kButtonRise = 60.0f;
constexpr float kButtonGap = 20.0f;

// The left edges of a row of `count` buttons (1 to 3) centred on c.
float ButtonLeft(float c, int count, int index) {
    const float rowWidth = static_cast<float>(count) * CDlgMessageBox::kButtonWidth +
                           static_cast<float>(count - 1) * kButtonGap;
    return c - rowWidth / 2 + static_cast<float>(index) * (CDlgMessageBox::kButtonWidth + kButtonGap);
}

}  // namespace

CDlgMessageBox::CDlgMessageBox() : m_pTextBlock(new CTextBlock) {
    m_nFlags |= kModal;
}

CDlgMessageBox::~CDlgMessageBox() {
    delete m_pTextBlock;
}

int CDlgMessageBox::Run(const char* text, const char* caption, CWnd* parent, uint32_t flags, CBaseGame* game) {
    if (!parent || !(flags & kAnswerAll) || !game || !game->m_pRenderDevice)
        return 0;
    SetGameRecursive(game);
    m_sText = text ? text : "";
    SetName(CDynString(caption ? caption : "", 0));
    m_nAnswerFlags = flags;
    LayOut(game);
    AddButtons(game);
    parent->AddChildNextID(this);
    float metrics[4];
    game->GetGuiMetrics(metrics);
    SetScale(metrics[2], metrics[3]);
    return 1;
}

void CDlgMessageBox::LayOut(CBaseGame* game) {
    s_resources.Prepare(game);
    CFont* font = s_resources.MenuFont();
    const CGuiPainter painter(game->m_pRenderDevice, game);
    const float textWidth = painter.TextWidth(m_sText.GetText(), kTextScale, font);
    const float halfFont = (font ? font->m_fSize : 0.0f) / 2;
    const float line = kLineSpacing * halfFont;
    // One more line for every 400 pixels of text.
    const float textHeight = textWidth > kTextWidth ? line + textWidth * kExtraLinePerPixel * halfFont * kLineSpacing
                                                    : line;
    m_pTextBlock->SetText(game->m_pRenderDevice, m_sText.GetText(), font, kTextScale, kTextScale, 0.0f, 0.0f,
                          kTextWidth, textHeight);

    float metrics[4];
    game->GetGuiMetrics(metrics);
    const float centreX = metrics[0] / 2;
    const float centreY = metrics[1] / 2;
    const float height = textHeight + kFrameHeight;
    m_rcBase = {centreX - kWidth / 2, centreY - height / 2, centreX + kWidth / 2, centreY + height / 2};
    m_rcScreen = TruncatedRect(m_rcBase);
}

void CDlgMessageBox::AddButtons(CBaseGame* game) {
    const int wanted = static_cast<int>(std::count_if(std::begin(kAnswerButtons), std::end(kAnswerButtons),
                                                      [this](const CAnswerButton& b) { return m_nAnswerFlags & b.flag; }));
    const int count = std::min(wanted, kMaxButtons);
    const float centre = m_rcBase.left + (m_rcBase.right - m_rcBase.left) / 2;
    const float top = m_rcBase.bottom - kButtonRise;
    int made = 0;
    for (const CAnswerButton& answer : kAnswerButtons) {
        if (!(m_nAnswerFlags & answer.flag) || made == kMaxButtons)
            continue;
        auto* button = new CBtnMessageBox;
        button->SetGameRecursive(game);
        button->SetName(CDynString(answer.name, 0));
        const float left = ButtonLeft(centre, count, made);
        button->m_rcBase = {left, top, left + kButtonWidth, top + kButtonHeight};
        button->m_rcScreen = TruncatedRect(button->m_rcBase);
        button->OnCreate();
        AddChild(button, static_cast<int>(answer.flag));
        ++made;
    }
}

int CDlgMessageBox::Draw(CBaseGame* game) {
    CDlgSkinWood::Draw(game);
    if (!s_resources.Prepare(game))
        return 0;
    const CWidgetResources& r = s_resources;
    const CGuiPainter painter(r.Device(), game);
    // The text darkens the wood.
    painter.Blend(kBlendZero, kBlendInverseSourceColor);
    CTexture2D* glyphs = r.MenuFontTexture();
    r.Device()->SetTexture(0, glyphs);
    const int glyphsWidth = glyphs ? static_cast<int>(glyphs->GetWidth()) : 0;
    const int glyphsHeight = glyphs ? static_cast<int>(glyphs->GetHeight()) : 0;
    m_pTextBlock->Render(game, (m_rcBase.left + kTextInset) * painter.ScaleX(),
                         (m_rcBase.top + kTextInset) * painter.ScaleY(), 0.0f, glyphsWidth, glyphsHeight, 0.5f,
                         CGuiPainter::kMenuTextColour, kTextScale * painter.ScaleX(), kTextScale * painter.ScaleY());
    painter.NoTexture();
    painter.BlendOff();
    return CWnd::Draw(game);
}

void CDlgMessageBox::OnNotify(int childId, int /*code*/) {
    const bool answer = std::any_of(std::begin(kAnswerButtons), std::end(kAnswerButtons),
                                    [childId](const CAnswerButton& b) { return static_cast<int>(b.flag) == childId; });
    if (!m_pGame || !answer)
        return;
    CWnd* parent = m_pParent;
    const int id = m_nID;
    Destroy();
    if (parent)
        parent->OnNotify(id, static_cast<int>(static_cast<uint32_t>(childId) | kAnswerMark));
}
