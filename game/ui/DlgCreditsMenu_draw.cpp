// The credits page's layout: which string-table texts it shows, where and how large.
#include <cstdint>

#include "engine/graphics/RenderCodes.h"
#include "game/ui/Captions.h"
#include "game/ui/DlgCreditsMenu.h"
#include "game/ui/GuiPainter.h"
#include "game/ui/WidgetResources.h"

namespace {

// The page's resources, with no textures of their own. Draw prepares them on each call and needs
// only the menu font and its texture from them.
CWidgetResources s_creditsResources({});

enum class ERow { kHeading, kLine };

struct CCreditsRow {
    ERow kind;
    // The string-table key of its text.
    const char* key;
};

// Top to bottom: each section's heading and its lines, then the closing lines.
constexpr CCreditsRow kRows[] = {
    {ERow::kHeading, "participants"},
    {ERow::kLine, "credits_participants"},
    {ERow::kHeading, "idea"},
    {ERow::kLine, "credits_idea"},
    {ERow::kHeading, "concept_and_game_design"},
    {ERow::kLine, "credits_concept_and_game_design"},
    {ERow::kHeading, "producer"},
    {ERow::kLine, "credits_producer"},
    {ERow::kHeading, "programming"},
    {ERow::kLine, "credits_programming"},
    {ERow::kLine, "credits_programming_libraries"},
    {ERow::kHeading, "graphics"},
    {ERow::kLine, "credits_graphics"},
    {ERow::kHeading, "Music"},
    {ERow::kLine, "credits_music"},
    {ERow::kHeading, "sound"},
    {ERow::kLine, "credits_sound"},
    {ERow::kHeading, "speech_samples"},
    {ERow::kLine, "credits_speech_samples"},
    {ERow::kHeading, "level_design"},
    {ERow::kLine, "credits_level_design"},
    {ERow::kHeading, "quality_assurance"},
    {ERow::kLine, "credits_quality_assurance"},
    {ERow::kLine, "product_uses_ogg_vorbis_technology"},
    {ERow::kLine, "credits_font"},
    {ERow::kLine, "credits_thanks"},
    {ERow::kHeading, "forum"},
    {ERow::kLine, "credits_forum"},
};

// Places in reference pixels from the dialog's top, above the buttons.
constexpr float kFirstRowTop = 48.0f;
// A heading gets this gap above it and then its own height, while a line gets only its height.
// Example: the first heading sits at frame top + 48 + 4 = 52, its line at 72, and the next heading
// at 72 + 18 + 4 = 94.
constexpr float kHeadingGap = 4.0f;
constexpr float kHeadingHeight = 20.0f;
constexpr float kCreditsLineHeight = 18.0f;
// Scales passed to the painter both to measure and to draw a row, so the width used for centring
// matches the drawn text.
constexpr float kHeadingScale = 0.55f;
constexpr float kLineScale = 0.42f;
// Both darken the wood; the headings more.
constexpr uint32_t kHeadingColour = 0xFFC8C8C8;
constexpr uint32_t kLineColour = 0xFF909090;

}  // namespace

// The frame's result is returned in every case, also when preparing fails or the font is missing,
// so the caller sees the same value with or without the credits text.
int CDlgCreditsMenu::Draw(CBaseGame* game) {
    const int result = CDlgSkinWood::Draw(game);
    if (!s_creditsResources.Prepare(game))
        return result;
    const CWidgetResources& r = s_creditsResources;
    if (!r.MenuFont() || !r.MenuFontTexture())
        return result;
    const CGuiPainter painter(r.Device(), game);
    // Source factor zero and destination factor inverse source colour make each pixel the wood
    // times (1 − text colour), so the text only darkens what is beneath it.
    painter.Blend(kBlendZero, kBlendInverseSourceColor);
    // The horizontal middle of the dialog in reference pixels. Each row starts half its measured
    // width left of it, so a 200-pixel-wide text on a page centred at 400 starts at 300.
    const float centre = (m_rcBase.left + m_rcBase.right) * 0.5f;
    float top = m_rcBase.top + kFirstRowTop;
    // The rows are laid out in table order, and each row moves top down by its own height, so
    // reordering kRows moves everything below it.
    for (const CCreditsRow& row : kRows) {
        const bool heading = row.kind == ERow::kHeading;
        if (heading)
            top += kHeadingGap;
        const float scale = heading ? kHeadingScale : kLineScale;
        // Each text is looked up and measured anew on every draw.
        const char* text = CaptionOf(game, row.key);
        const float width = painter.TextWidth(text, scale, r.MenuFont());
        painter.Text(text, centre - width * 0.5f, top, scale, heading ? kHeadingColour : kLineColour, r.MenuFont(),
                     r.MenuFontTexture());
        top += heading ? kHeadingHeight : kCreditsLineHeight;
    }
    // Texture and blending are reset so that drawing after the page is not blended like the text.
    painter.NoTexture();
    painter.BlendOff();
    return result;
}
