#include "game/ui/ListBoxLevelChoose.h"

#include <cstdint>

#include "engine/core/SaturatingCast.h"
#include "engine/graphics/RenderCodes.h"
#include "game/ui/BoxFrame.h"
#include "game/ui/GuiPainter.h"
#include "game/ui/WidgetResources.h"

namespace {

CWidgetResources s_levelListResources(kBoxFrameTextureNames);

constexpr float kRowHeight = 16.0f;
constexpr uint32_t kSelectionColour = 0xFF679ABA;
constexpr float kRowTextScale = 0.5f;
// The text's place from the row's top left corner, in reference pixels: the glyph cells
// start above their letters.
constexpr float kTextIndent = 2.0f;
constexpr float kTextRaise = 4.0f;

}  // namespace

void CListBoxLevelChoose::OnScale(float /*sx*/, float sy) {
    m_nRowHeight = SaturatingTruncate(kRowHeight * sy);
}

void CListBoxLevelChoose::SelectByID(intptr_t id) {
    const Position found = FindItemByID({nullptr, nullptr}, id);
    if (found.pNode)
        m_Selection = found;
}

int CListBoxLevelChoose::Draw(CBaseGame* game) {
    if (!s_levelListResources.Prepare(game))
        return 0;
    const CGuiPainter painter(s_levelListResources.Device(), game);
    DrawBoxFrame(painter, *this, BoxFrameTextures(s_levelListResources));
    painter.BlendOff();
    painter.NoTexture();
    return DrawItems(game);
}

int CListBoxLevelChoose::DrawItem(CBaseGame* game, CListItem* item, const RECT& row, int selected) {
    if (!s_levelListResources.Prepare(game))
        return 0;
    const CGuiPainter painter(s_levelListResources.Device(), game);
    if (selected) {
        // The edges may lie at the ends of int's range: they are subtracted in 64 bits, as a
        // float near 2^31 cannot hold a row's height.
        const float width = static_cast<float>(int64_t{row.right} - row.left);
        const float height = static_cast<float>(int64_t{row.bottom} - row.top);
        painter.ScreenQuad(static_cast<float>(row.left), static_cast<float>(row.top), width, height, kSelectionColour);
    }
    painter.Blend(kBlendSourceAlpha, kBlendInverseSourceAlpha);
    const float x = static_cast<float>(row.left) + kTextIndent * painter.ScaleX();
    const float y = static_cast<float>(row.top) - kTextRaise * painter.ScaleY();
    painter.ScreenText(item ? item->m_sText.GetText() : nullptr, x, y, kRowTextScale, CGuiPainter::kMenuTextColour,
                       s_levelListResources.MenuFont(), s_levelListResources.MenuFontTexture());
    painter.NoTexture();
    painter.BlendOff();
    return 1;
}
