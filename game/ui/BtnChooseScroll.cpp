/*
 * Draws a chooser arrow as a blue face with its sign as the caption. On any mouse event it hands
 * the focus back to the chooser, so the chooser keeps its glow and its key handling.
 */
#include "game/ui/BtnChooseScroll.h"

#include "game/app/GraphicsNames.h"
#include "game/ui/ControlFrame.h"
#include "game/ui/GuiPainter.h"
#include "game/ui/WidgetResources.h"

namespace {

constexpr CWidgetTexture kArrowTextures[] = {{EGfxScript::kInterface, kControlBlueName}};
CWidgetResources s_chooseArrowResources(kArrowTextures);

constexpr float kFaceInset = 3.0f;
constexpr float kFaceTexture = 0.609375f;
constexpr float kArrowCaptionScale = 0.6f;

}  // namespace

void CBtnChooseScroll::OnMouse(CInputEvent* event) {
    CButton::OnMouse(event);
    if (m_pParent)
        g_pFocusWindow = m_pParent;
}

int CBtnChooseScroll::Draw(CBaseGame* game) {
    if (!s_chooseArrowResources.Prepare(game))
        return 0;
    const CWidgetResources& r = s_chooseArrowResources;
    // The face is inset 3 pixels on each side, while the caption is centred over the whole base
    // rectangle.
    const CWndRect face = {m_rcBase.left + kFaceInset, m_rcBase.top + kFaceInset, m_rcBase.right - kFaceInset,
                           m_rcBase.bottom - kFaceInset};
    // The Name is the arrow's sign, not a key.
    DrawBlueFace(CGuiPainter(r.Device(), game), r.Texture(0), face, kFaceTexture, kFaceTexture, m_rcBase,
                 {m_sName.GetText(), kArrowCaptionScale, r.MenuFont(), r.MenuFontTexture()});
    // Returns 1 even without the menu font; in that case the caption is left out.
    return 1;
}
