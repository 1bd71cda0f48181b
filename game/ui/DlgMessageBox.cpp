/*
 * Builds a modal message box in code. Run lays out the wrapped text, adds the answer buttons and
 * attaches the box to its parent. Draw paints the skin, then the text, and OnNotify turns a button
 * press into an answer sent to the parent. The box owns the text block from construction to
 * destruction, and LayOut prepares the shared resources before it measures the text.
 */
#include "game/ui/DlgMessageBox.h"

#include <span>

#include "engine/core/frame/BaseGame.h"
#include "engine/graphics/RenderCodes.h"
#include "engine/gui/AnswerFlags.h"
#include "engine/gui/Dlg.h"
#include "game/ui/AnswerButtons.h"
#include "game/ui/TextBlock.h"
#include "game/ui/WidgetResources.h"

namespace {

// The box draws with the menu font alone; its skin and buttons find their own textures.
CWidgetResources s_messageBoxResources(std::span<const CWidgetTexture>{});

// In reference pixels: the room the box leaves around the text.
constexpr float kMessageBoxFrameHeight = 110.0f;

}  // namespace

CDlgMessageBox::CDlgMessageBox() : m_pTextBlock(new CTextBlock) {
    m_nFlags |= kModal;
}

CDlgMessageBox::~CDlgMessageBox() {
    delete m_pTextBlock;
}

int CDlgMessageBox::Run(const char* text, const char* caption, CWnd* parent, uint32_t flags, CBaseGame* game) {
    // Every check comes before any change, so a refused box stays unattached and unaltered.
    if (!parent || !(flags & kAnswerAll) || !game || !game->m_pRenderDevice)
        return 0;
    SetGameRecursive(game);
    m_sText = text ? text : "";
    SetName(CDynString(caption ? caption : "", 0));
    m_nAnswerFlags = flags;
    LayOut(game);
    AddAnswerButtons(this, m_nAnswerFlags, game);
    parent->AddChildNextID(this);
    float metrics[4];
    game->GetGuiMetrics(metrics);
    SetScale(metrics[2], metrics[3]);
    return 1;
}

void CDlgMessageBox::LayOut(CBaseGame* game) {
    s_messageBoxResources.Prepare(game);
    const float textHeight = SetWrappedText(game, m_pTextBlock, m_sText.GetText(), s_messageBoxResources.MenuFont());
    float metrics[4];
    game->GetGuiMetrics(metrics);
    const float centreX = metrics[0] / 2;
    const float centreY = metrics[1] / 2;
    const float height = textHeight + kMessageBoxFrameHeight;
    // With a 1024 by 768 reference screen and 50 pixels of text, the box spans x 282 to 742 and y
    // 304 to 464.
    m_rcBase = {centreX - kWidth / 2, centreY - height / 2, centreX + kWidth / 2, centreY + height / 2};
    m_rcScreen = TruncatedRect(m_rcBase);
}

int CDlgMessageBox::Draw(CBaseGame* game) {
    CDlgSkinWood::Draw(game);
    // The text darkens the wood.
    return DrawBoxText(game, s_messageBoxResources, this, m_pTextBlock, kBlendZero, kBlendInverseSourceColor);
}

void CDlgMessageBox::OnNotify(int childId, int /*code*/) {
    if (!m_pGame || !IsAnswerButton(childId))
        return;
    // The parent and the ID are read before Destroy, because the box must not be touched after it.
    CWnd* parent = m_pParent;
    const int id = m_nID;
    Destroy();
    if (parent)
        parent->OnNotify(id, static_cast<int>(static_cast<uint32_t>(childId) | kAnswerMark));
}
