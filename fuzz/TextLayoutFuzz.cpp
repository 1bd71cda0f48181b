// Bytes from anywhere as a text block's text, wrapped at several widths and heights and drawn
// turned, and as a hover hint's key, its text and its extra text, on the recording device with
// the default menu font (DejaVu Sans in the outline form the data build makes it in): lines
// stay inside the block's width and height, the hint keeps its key in its room, and nothing is
// read or written outside the text.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "engine/graphics/Font.h"
#include "engine/graphics/Gfx.h"
#include "engine/graphics/RenderCodes.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/Texture2D.h"
#include "game/files/StringTable.h"
#include "game/ui/HoverHint.h"
#include "game/ui/TextBlock.h"
#include "tests/support/DejaVuFont.h"
#include "tests/support/GuiTestGame.h"
#include "tools/render/RecordingRenderDevice.h"

namespace {

constexpr float kScale = 0.5f;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kWidths[] = {-1.0f, 0.0f, 1.0f, 12.0f, 400.0f, 1.0e6f, kNaN};
// One line of the menu font at the scale is 20 high.
const float kHeights[] = {0.0f, 20.0f, 20.5f, 45.0f, 400.0f, 1.0e6f, kNaN};

// The device, the font, its glyph texture and the application the block draws for; made once,
// as the game makes them once.
struct FuzzText {
    FuzzText() {
        device.m_bRecordCalls = false;
        if (!device.InitForTest(64, 64, 64))
            abort();
        const std::vector<uint8_t>& file = DejaVuOutlineFile();
        if (!font.LoadData(file.data(), file.size(), &device))
            abort();
        auto* texture = new CTexture;
        texture->m_pTexture = new CTexture2D;
        if (!texture->m_pTexture->Create(256, 256, 1, kFormatA8R8G8B8, 0, 0, &device))
            abort();
        glyphs.m_pResource = texture;
        glyphs.m_nKind = kGfxTexture;
        glyphs.m_bLoaded = 1;
        game.m_pRenderDevice = &device;
        game.SetGuiScale(1.25f, 0.75f);
        game.GetGuiMetrics(metrics);
    }
    ~FuzzText() { game.m_pRenderDevice = nullptr; }

    CRecordingRenderDevice device;
    CFont font;
    CGfx glyphs;
    FakeGame game;
    float metrics[4];
};

// Every line but a cut word ends in one space, which may pass the width; the lines fit the
// height that was left when each began.
void CheckLines(const CTextBlock& block, CRenderDevice* device, CFont* font, float width, float height) {
    const float space = device->GetTextWidth(" ", 1, font, kScale, 0.0f);
    const float slack = 1e-3f * (std::fabs(width) + 1.0f);
    int count = 0;
    for (const CPointerList::Node* node = block.m_pLines->m_pHead; node; node = node->m_pNext) {
        const auto* line = static_cast<const CTextLine*>(node->m_data);
        if (line->m_nLength != static_cast<int>(strlen(line->m_sText.GetText())))
            abort();
        if (!(line->m_fWidth <= width + space + slack))
            abort();
        ++count;
    }
    if (count == 0)
        return;
    const float lineHeight = block.m_fLineHeight;
    if (!(width > 0.0f) || !(height > lineHeight) || height - static_cast<float>(count - 1) * lineHeight < lineHeight - slack)
        abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzText fuzz;
    const std::string text(reinterpret_cast<const char*>(data), size);

    CTextBlock block;
    for (const float width : kWidths) {
        for (const float height : kHeights) {
            block.SetText(&fuzz.device, text.c_str(), &fuzz.font, kScale, kScale, 0.0f, 0.0f, width, height);
            CheckLines(block, &fuzz.device, &fuzz.font, width, height);
            block.Render(&fuzz.game, 10.0f, 20.0f, 0.3f, 256, 256, 0.5f, 0xFFFFFFFF, kScale, kScale);
        }
    }
    // A line gap and spacing of the input's own.
    const float gap = size ? static_cast<float>(static_cast<int8_t>(data[0])) : 0.0f;
    block.SetText(&fuzz.device, text.c_str(), &fuzz.font, kScale, kScale, gap / 16, gap, 300.0f, 200.0f);
    block.Render(&fuzz.game, 0.0f, 0.0f, 0.0f, 256, 256, 0.5f, 0xFFFFFFFF, kScale, kScale);

    // Every key answers with the input itself.
    CStringTable table;
    table.AddString("", text.c_str(), static_cast<int>(text.size()));
    CHoverHint hint(&table);
    const double times[] = {0.0, 2.0};
    int shows = 0;
    for (const double& time : times)
        shows = hint.Update(text.c_str(), 0, 0, &time);
    if (strnlen(hint.m_szKey, CHoverHint::kKeySize) >= CHoverHint::kKeySize || shows != (text.c_str()[0] ? 1 : 0))
        abort();
    for (const int x : {0, 1000}) {
        hint.Draw(x, 740, text.c_str(), fuzz.metrics, &fuzz.device, &fuzz.font, &fuzz.glyphs, 0.4f, 0.4f);
        if (fuzz.device.m_RenderStates[kRenderDepthTest] != kDepthOn && shows)
            abort();
    }
    return 0;
}
