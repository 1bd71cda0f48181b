/*
 * Draws a label's caption in the menu font. The shared resource table names no textures and serves
 * only for the device and the font.
 */
#include "game/ui/StaticText.h"

#include "engine/graphics/RenderCodes.h"
#include "game/ui/Captions.h"
#include "game/ui/GuiPainter.h"
#include "game/ui/WidgetResources.h"

namespace {

CWidgetResources s_staticTextResources({});

constexpr float kStaticTextScale = 0.5f;
constexpr float kStaticTextDrop = 1.0f;
constexpr uint32_t kStaticTextColour = 0xFFC0C0C0;

}  // namespace

int CStaticText::Draw(CBaseGame* game) {
    if (!s_staticTextResources.Prepare(game))
        return 0;
    const CWidgetResources& r = s_staticTextResources;
    if (!r.MenuFont() || !r.MenuFontTexture())
        return 1;
    const CGuiPainter painter(r.Device(), game);
    // The glyphs add nothing and scale the background by one minus their colour, so the text
    // darkens what lies below it instead of covering it.
    painter.Blend(kBlendZero, kBlendInverseSourceColor);
    painter.Text(CaptionOf(game, m_sName.GetText()), m_rcBase.left, m_rcBase.top + kStaticTextDrop, kStaticTextScale,
                 kStaticTextColour, r.MenuFont(), r.MenuFontTexture());
    painter.NoTexture();
    painter.BlendOff();
    return 1;
}
