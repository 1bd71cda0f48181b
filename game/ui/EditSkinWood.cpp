/*
 * Draws the game's edit field and adds TAB focus movement. Draw needs the shared resources
 * prepared; it then draws the shadow, the text, and the frame over them, and finally the blinking
 * caret while the field has the focus. The number and name subclasses only restrict the characters
 * and length allowed.
 */
#include "game/ui/EditSkinWood.h"

#include <cmath>

#include "engine/core/Timer.h"
#include "engine/core/frame/BaseGame.h"
#include "engine/graphics/RenderCodes.h"
#include "engine/gui/NotifyCodes.h"
#include "engine/platform/InputDevice.h"
#include "game/app/GraphicsNames.h"
#include "game/ui/ControlFrame.h"
#include "game/ui/GuiPainter.h"
#include "game/ui/WidgetResources.h"

namespace {

enum EEditTexture { kEditCaps, kEditMiddle };
constexpr CWidgetTexture kEditTextures[] = {
    {EGfxScript::kInterface, kControlCapsName},
    {EGfxScript::kInterface, kControlMiddleName},
};
CWidgetResources s_editResources(kEditTextures);

// In reference pixels: where the text and the caret stand in the frame, the caret's size.
constexpr float kEditTextScale = 0.5f;
constexpr float kTextInset = 4.0f;
constexpr float kEditTextDrop = 1.0f;
constexpr float kCaretDrop = 5.0f;
constexpr float kCaretWidth = 2.0f;
constexpr float kCaretHeight = 15.0f;

constexpr int kNumberLength = 4;
constexpr int kNameLength = 32;

// Without a timer the caret stays on. Otherwise it shows while elapsed mod 0.5 is below 0.25: at
// 1.1 the remainder is 0.1, so it shows; at 1.3 it is 0.3, so it is hidden.
bool CaretDue(CBaseGame* game) {
    if (!game->m_pTimer)
        return true;
    return std::fmod(game->m_pTimer->GetElapsed(), CEditSkinWood::kCaretPeriod) < CEditSkinWood::kCaretShown;
}

}  // namespace

void CEditSkinWood::OnKey(CInputEvent* event) {
    // Read before the field's own keys: ENTER may end the parent, and this field with it.
    const bool tab = event->m_nType == CInputDevice::kKeyDown && event->m_nParam == kKeyTab;
    CEdit::OnKey(event);
    if (tab && m_pParent)
        m_pParent->FocusNext();
}

int CEditSkinWood::Draw(CBaseGame* game) {
    if (!s_editResources.Prepare(game))
        return 0;
    const CWidgetResources& r = s_editResources;
    const CGuiPainter painter(r.Device(), game);
    const float left = m_rcBase.left;
    const float top = m_rcBase.top;
    const char* text = m_sText.GetText();

    // Alpha blending covers the shadow, the text and the frame, and is then turned off before the
    // untextured caret is drawn.
    painter.Blend(kBlendSourceAlpha, kBlendInverseSourceAlpha);
    DrawControlShadow(painter, m_rcBase);
    painter.Text(text, left + kTextInset, top + kEditTextDrop, kEditTextScale, CGuiPainter::kMenuTextColour,
                 r.MenuFont(), r.MenuFontTexture());
    DrawControlBorder(painter, m_rcBase, {r.Texture(kEditMiddle), r.Texture(kEditCaps)});
    painter.BlendOff();
    painter.NoTexture();
    // The caret sits right after the text, at its measured width, so it always marks the end
    // rather than an edit position.
    if (g_pFocusWindow == this && CaretDue(game)) {
        const float width = painter.TextWidth(text, kEditTextScale, r.MenuFont());
        painter.Quad(left + kTextInset + width, top + kCaretDrop, kCaretWidth, kCaretHeight,
                     CGuiPainter::kMenuTextColour);
    }
    // Returns 1 without drawing any children.
    return 1;
}

CEditNumber::CEditNumber() {
    // Digits only, at most four.
    SetAllowedChars("1234567890");
    SetMaxLength(kNumberLength);
}

CEditString::CEditString() {
    SetAllowedChars(" abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890\xE4\xF6\xFC\xC4\xD6\xDC");
    SetMaxLength(kNameLength);
}
