/*
 * Draws a dialog's push button from its end and middle textures, switching to the pressed set
 * while IsPressed holds. The caption is looked up from the button's Name in the string table.
 * Clicks and ENTER go through the base button; this class adds focus on pointer movement and moves
 * the focus between siblings with TAB and the arrow keys. IsPressed is worked out again on each
 * Draw from the focus window and the live mouse state, not from events.
 */
#include "game/ui/BtnMessageBox.h"

#include "engine/core/frame/BaseGame.h"
#include "engine/graphics/RenderCodes.h"
#include "engine/gui/NotifyCodes.h"
#include "engine/platform/InputDevice.h"
#include "game/app/GraphicsNames.h"
#include "game/ui/Captions.h"
#include "game/ui/ControlFrame.h"
#include "game/ui/GuiPainter.h"
#include "game/ui/WidgetResources.h"

namespace {

// Indices into kButtonTextures; both must keep the same order.
enum EButtonTexture { kButtonEnds, kButtonPressedEnds, kButtonMiddle, kButtonPressedMiddle, kButtonGlow };
constexpr CWidgetTexture kButtonTextures[] = {
    {EGfxScript::kInterface, kButtonEndsName},   {EGfxScript::kInterface, kButtonPressedEndsName},
    {EGfxScript::kInterface, kButtonMiddleName}, {EGfxScript::kInterface, kButtonPressedMiddleName},
    {EGfxScript::kGame, kFocusGlowName},
};
CWidgetResources s_buttonResources(kButtonTextures);

// In reference pixels: the button's height, its ends' width, the middle's repeat length and
// where its repeats start; the pressed middle's texture shifted left.
constexpr float kHeight = 32.0f;
constexpr float kEnd = 16.0f;
constexpr float kMiddleRepeat = 32.0f;
constexpr float kMiddleStartInset = 20.0f;
constexpr float kPressedMiddleLeftU = -0.09375f;
// The caption stands a little left of the centre and high; pressed, it sinks into place.
constexpr float kCaptionShiftX = -2.0f;
constexpr float kCaptionY = 1.0f;
constexpr float kPressedCaptionY = 3.0f;

// Unlike the value chooser, movement along either axis takes the focus, and no position check is
// made here.
bool IsMovement(int type) {
    return type == CInputDevice::kMoveX || type == CInputDevice::kMoveY;
}

}  // namespace

void CBtnMessageBox::OnMouse(CInputEvent* event) {
    CButton::OnMouse(event);
    if (g_pFocusWindow != this && IsMovement(event->m_nType))
        g_pFocusWindow = this;
}

void CBtnMessageBox::OnKey(CInputEvent* event) {
    if (event->m_nType != CInputDevice::kKeyDown || !m_pParent)
        return;
    // ENTER's answer may end the parent, and this button with it: nothing is read after it.
    if (event->m_nParam == kKeyEnter)
        CButton::OnKey(event);
    else if (event->m_nParam == kKeyTab || event->m_nParam == kKeyArrowDown)
        m_pParent->FocusNext();
    else if (event->m_nParam == kKeyArrowUp)
        m_pParent->FocusPrev();
}

bool CBtnMessageBox::IsPressed(CBaseGame* game) {
    CInputDevice* input = game->m_pInputDevice;
    // Without the focus the button never looks pressed, even with the pointer over it and the left
    // button down.
    if (g_pFocusWindow != this || !input || !input->GetMouseButton(kLeftButton))
        return false;
    POINT pointer = {};
    input->GetMousePos(&pointer);
    return HitTest(pointer.x, pointer.y) == kHitInside;
}

int CBtnMessageBox::Draw(CBaseGame* game) {
    if (!s_buttonResources.Prepare(game))
        return 0;
    const CWidgetResources& r = s_buttonResources;
    const CGuiPainter painter(r.Device(), game);
    const float left = m_rcBase.left;
    const float top = m_rcBase.top;
    const float w = m_rcBase.right - left;

    painter.Blend(kBlendSourceAlpha, kBlendInverseSourceAlpha);
    const bool pressed = IsPressed(game);
    // The middle strip runs between the ends, 2 × 16 pixels shorter than the button. Its u reaches
    // (w − 20) / 32, so a 100-pixel button draws a 68-pixel strip with u from 0 to 2.5.
    painter.TexturedQuad(r.Texture(pressed ? kButtonPressedMiddle : kButtonMiddle), left + kEnd, top, w - 2 * kEnd,
                         kHeight, pressed ? kPressedMiddleLeftU : 0.0f, 0.0f, (w - kMiddleStartInset) / kMiddleRepeat,
                         1.0f);
    CTexture2D* ends = r.Texture(pressed ? kButtonPressedEnds : kButtonEnds);
    // The left half of the ends sheet is the left end, and the right half is the right end.
    painter.TexturedQuad(ends, left, top, kEnd, kHeight, 0.0f, 0.0f, 0.5f, 1.0f);
    painter.TexturedQuad(ends, m_rcBase.right - kEnd, top, kEnd, kHeight, 0.5f, 0.0f, 1.0f, 1.0f);

    const char* caption = CaptionOf(game, m_sName.GetText());
    const float textWidth = painter.TextWidth(caption, m_fTextScaleX, r.MenuFont());
    const float centred = left + (w - textWidth) / 2;
    // Example: a centred x of 70 puts the caption at 68 unpressed and 70 pressed; its y is top + 1
    // or top + 3.
    painter.TextStretched(caption, pressed ? centred : centred + kCaptionShiftX,
                          top + (pressed ? kPressedCaptionY : kCaptionY), m_fTextScaleX, m_fTextScaleY, CGuiPainter::kMenuTextColour,
                          r.MenuFont(), r.MenuFontTexture());

    // The glow covers the fixed 32-pixel height, not the base rectangle's height.
    if (g_pFocusWindow == this)
        DrawFocusGlow(painter, r.Texture(kButtonGlow), left, top, w, kHeight);
    painter.NoTexture();
    painter.BlendOff();
    return r.MenuFont() && r.MenuFontTexture() ? 1 : 0;
}
