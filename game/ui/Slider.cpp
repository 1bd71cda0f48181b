/*
 * Draws and steers the game's slider. Input goes first to the engine's slider, which moves the
 * thumb, and then the focus follows the pointer and the arrow keys. Draw takes its four textures
 * from one shared resource table. It lays the frame over the base rectangle, puts the blue face
 * inside the thumb's screen rectangle and adds the glow when the slider has the focus.
 */
#include "game/ui/Slider.h"

#include "engine/core/frame/BaseGame.h"
#include "engine/gui/NotifyCodes.h"
#include "engine/platform/InputDevice.h"
#include "game/app/GraphicsNames.h"
#include "game/ui/ControlFrame.h"
#include "game/ui/GuiPainter.h"
#include "game/ui/HoverFocus.h"
#include "game/ui/WidgetResources.h"

namespace {

// Indices into kSliderTextures, in the same order, because Texture() reads the table by position.
enum ESliderTexture { kSliderCaps, kSliderMiddle, kSliderGlow, kSliderBlue };
// The slider finds its glow among the interface's graphics.
constexpr CWidgetTexture kSliderTextures[] = {
    {EGfxScript::kInterface, kControlCapsName},
    {EGfxScript::kInterface, kControlMiddleName},
    {EGfxScript::kInterface, kFocusGlowName},
    {EGfxScript::kInterface, kControlBlueName},
};
// One table serves every slider and is filled at the first draw.
CWidgetResources s_sliderResources(kSliderTextures);

constexpr int kMaximum = 100;
// The blue face inside the thumb, in reference pixels, and how much of the texture it reads.
constexpr float kThumbInset = 3.0f;
constexpr float kThumbFaceWidth = 10.0f;
constexpr float kThumbRightU = 0.3125f;
constexpr float kThumbBottomV = 0.609375f;

}  // namespace

CSlider::CSlider() {
    m_nMin = 0;
    m_nMax = kMaximum;
}

void CSlider::OnMouse(CInputEvent* event) {
    CSliderCtrl::OnMouse(event);
    FocusWhenHovered(this, *event);
}

void CSlider::OnKey(CInputEvent* event) {
    CSliderCtrl::OnKey(event);
    // Only a key press moves the focus, and only within a parent.
    if (event->m_nType != CInputDevice::kKeyDown || !m_pParent)
        return;
    if (event->m_nParam == kKeyArrowUp)
        m_pParent->FocusPrev();
    else if (event->m_nParam == kKeyArrowDown || event->m_nParam == kKeyTab)
        m_pParent->FocusNext();
}

int CSlider::Draw(CBaseGame* game) {
    if (!s_sliderResources.Prepare(game))
        return 0;
    const CWidgetResources& r = s_sliderResources;
    const CGuiPainter painter(r.Device(), game);
    const float left = m_rcBase.left;
    const float top = m_rcBase.top;
    const float w = m_rcBase.right - left;
    const float h = m_rcBase.bottom - top;

    DrawControlFrame(painter, m_rcBase, {r.Texture(kSliderMiddle), r.Texture(kSliderCaps)});
    // The thumb is drawn with blending off. Its face is set in reference pixels scaled to the
    // screen: at scale 2 it starts 6 pixels in, is 20 wide and 2 × (h − 6) tall, and it reads the
    // texture from (0, 0) to the two corner values.
    painter.BlendOff();
    // The thumb stands where the pointer put it, in screen pixels.
    painter.ScreenTexturedQuad(r.Texture(kSliderBlue),
                               static_cast<float>(m_rcThumb.left) + kThumbInset * painter.ScaleX(),
                               static_cast<float>(m_rcThumb.top) + kThumbInset * painter.ScaleY(),
                               kThumbFaceWidth * painter.ScaleX(), (h - 2 * kThumbInset) * painter.ScaleY(), 0.0f,
                               0.0f, kThumbRightU, kThumbBottomV);
    // The glow shows only while this slider is the global focus window.
    if (g_pFocusWindow == this) {
        DrawFocusGlow(painter, r.Texture(kSliderGlow), left, top, w, h);
        painter.BlendOff();
    }
    painter.NoTexture();
    return 1;
}
