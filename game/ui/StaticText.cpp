#include "game/ui/StaticText.h"

#include "engine/graphics/RenderCodes.h"
#include "game/ui/Captions.h"
#include "game/ui/GuiPainter.h"
#include "game/ui/WidgetResources.h"

namespace {

CWidgetResources s_resources({});

constexpr float kTextScale = 0.5f;
constexpr float kTextDrop = 1.0f;
constexpr uint32_t kTextColour = 0xFFC0C0C0;

}  // namespace

int CStaticText::Draw(CBaseGame* game) {
    if (!s_resources.Prepare(game))
        return 0;
    const CWidgetResources& r = s_resources;
    if (!r.MenuFont() || !r.MenuFontTexture())
        return 1;
    const CGuiPainter painter(r.Device(), game);
    painter.Blend(kBlendZero, kBlendInverseSourceColor);
    painter.Text(CaptionOf(game, m_sName.GetText()), m_rcBase.left, m_rcBase.top + kTextDrop, kTextScale, kTextColour,
                 r.MenuFont(), r.MenuFontTexture());
    painter.NoTexture();
    painter.BlendOff();
    return 1;
}
