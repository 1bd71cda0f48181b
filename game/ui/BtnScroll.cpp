/*
 * Turns a held left press into repeated notifications to the parent, timed by Update's frame time,
 * and turns a short press into one click. OnMouse sets m_bPressed. It is cleared by the release,
 * by losing the focus window in Update, and by a hit test outside the button. m_bRepeated stops
 * the release from also sending a click.
 */
#include "game/ui/BtnScroll.h"

#include "engine/gui/NotifyCodes.h"
#include "engine/platform/InputDevice.h"
#include "game/app/GraphicsNames.h"
#include "game/ui/Captions.h"
#include "game/ui/ControlFrame.h"
#include "game/ui/GuiPainter.h"
#include "game/ui/WidgetResources.h"

namespace {

constexpr CWidgetTexture kScrollTextures[] = {{EGfxScript::kInterface, kControlBlueName}};
CWidgetResources s_scrollResources(kScrollTextures);

// The first repeat comes once the button was held this long; each repeat sets the timer back
// to the second value, so the next comes one repeat step later.
constexpr double kRepeatDelay = 0.5;
constexpr double kAfterRepeat = 0.48;

// The blue texture repeats every 32 pixels across and is read down to this far.
constexpr float kFaceRepeat = 32.0f;
constexpr float kFaceBottomV = 0.609375f;
constexpr float kScrollCaptionScale = 0.5f;

}  // namespace

CBtnScroll::CBtnScroll() {
    m_nFlags &= ~kFocusable;
}

int CBtnScroll::Update(double dt) {
    if (g_pFocusWindow == this && m_bPressed) {
        m_dHoldTime += dt;
    } else {
        m_bPressed = 0;
        m_bRepeated = 0;
    }
    // At most one repeat per call. With frames of 0.1 s, the time reaches 0.6, repeats and drops
    // to 0.48; the next frame reaches 0.58 and repeats again, so every frame repeats.
    if (m_dHoldTime > kRepeatDelay && m_bPressed) {
        if (m_pParent)
            m_pParent->OnNotify(m_nID, kNotifyRepeat);
        m_dHoldTime = kAfterRepeat;
        m_bRepeated = 1;
    }
    return 1;
}

void CBtnScroll::OnMouse(CInputEvent* event) {
    // Other buttons are ignored entirely, and the base button's handler is not called.
    if (event->m_nParam != kLeftButton)
        return;
    if (event->m_nType == CInputDevice::kButtonDown) {
        m_bPressed = 1;
    } else if (event->m_nType == CInputDevice::kButtonUp) {
        m_bPressed = 0;
        if (!m_bRepeated && m_pParent)
            m_pParent->OnNotify(m_nID, kNotifyClick);
        m_bRepeated = 0;
        m_dHoldTime = 0.0;
    }
}

void CBtnScroll::OnKey(CInputEvent* event) {
    CButton::OnKey(event);
    if (event->m_nType != CInputDevice::kKeyDown || !m_pParent)
        return;
    if (event->m_nParam == kKeyArrowUp)
        m_pParent->FocusPrev();
    else if (event->m_nParam == kKeyArrowDown)
        m_pParent->FocusNext();
}

int CBtnScroll::HitTest(int x, int y) {
    if (CWnd::HitTest(x, y) == kHitInside)
        return kHitInside;
    m_bPressed = 0;
    return kHitOutside;
}

int CBtnScroll::Draw(CBaseGame* game) {
    if (!s_scrollResources.Prepare(game))
        return 0;
    const CWidgetResources& r = s_scrollResources;
    const float w = m_rcBase.right - m_rcBase.left;
    // The texture repeats across the width: a 16-pixel button reads u from 0 to 0.5.
    DrawBlueFace(CGuiPainter(r.Device(), game), r.Texture(0), m_rcBase, w / kFaceRepeat, kFaceBottomV, m_rcBase,
                 {CaptionOf(game, m_sName.GetText()), kScrollCaptionScale, r.MenuFont(), r.MenuFontTexture()});
    return 1;
}
