// Bytes from anywhere as a text block's text, wrapped at several widths and heights and drawn
// turned, as a hover hint's key, its text and its extra text, and as an editable memo's text at
// several widths, edited by keys, characters and presses taken from the bytes, on the recording
// device with the default menu font (DejaVu Sans in the outline form the data build makes it
// in): lines stay inside the block's width and height, the hint keeps its key in its room, the
// memo's lines know their starts and its cursor stays within its text, and nothing is read or
// written outside the text.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>

#include "engine/graphics/Font.h"
#include "engine/graphics/Gfx.h"
#include "engine/graphics/RenderCodes.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/Texture2D.h"
#include "engine/gui/NotifyCodes.h"
#include "engine/platform/InputDevice.h"
#include "game/files/StringTable.h"
#include "game/ui/HoverHint.h"
#include "game/ui/Memo.h"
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
        auto* memoFont = new CFont;
        if (!memoFont->LoadData(file.data(), file.size(), &device))
            abort();
        fontGfx.m_pResource = memoFont;
        fontGfx.m_nKind = kGfxFont;
        fontGfx.m_bLoaded = 1;
        game.m_pRenderDevice = &device;
        game.SetGuiScale(1.25f, 0.75f);
        game.GetGuiMetrics(metrics);
    }
    ~FuzzText() { game.m_pRenderDevice = nullptr; }

    CRecordingRenderDevice device;
    CFont font;
    CGfx glyphs;
    // The menu font as the memo's owner hands it on.
    CGfx fontGfx;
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

// No room at all, less than a character, a few characters, a dialog's memo, and no width.
constexpr float kMemoWidths[] = {-1.0f, 1.0f, 12.0f, 400.0f, kNaN};
constexpr int kMemoKeys[] = {kKeyEnter,     kKeyBackspace,  kKeyDelete,    kKeyArrowLeft,
                             kKeyArrowRight, kKeyArrowUp, kKeyArrowDown, 59};
// Events played on each memo, read from the input's first bytes.
constexpr size_t kMemoEvents = 32;

// Every line is the text from its start, but for the space added to the last line; the starts
// grow; the cursor lies within the text.
void CheckMemo(const CMemo& memo) {
    const char* text = memo.GetText().GetText();
    const int length = memo.GetText().GetLength();
    int previous = 0;
    int count = 0;
    for (const CItemList::Node* node = memo.m_Lines.m_pHead; node; node = node->m_pNext, ++count) {
        const CListItem* line = node->m_data;
        const int start = static_cast<int>(line->m_nID);
        const int lineLength = line->m_sText.GetLength();
        if (start < previous || start > length || lineLength > length - start + 1)
            abort();
        const int inText = lineLength < length - start ? lineLength : length - start;
        if (memcmp(line->m_sText.GetText(), text + start, static_cast<size_t>(inText)) != 0)
            abort();
        previous = start;
    }
    // At most a line per character and paragraph, and the last.
    if (count > 2 * length + 1 || (length > 0 && count == 0))
        abort();
    if (memo.m_nCursorPos < 0 || memo.m_nCursorPos > length || memo.m_nCursorLine < 0 ||
        (count > 0 && memo.m_nCursorLine >= count))
        abort();
}

void PlayMemo(FuzzText& fuzz, const std::string& text, const uint8_t* data, size_t size) {
    for (const float width : kMemoWidths) {
        CMemo memo;
        memo.SetGameRecursive(&fuzz.game);
        memo.SetFont(&fuzz.fontGfx);
        memo.SetRenderDevice(&fuzz.device);
        memo.SetLineHeight(20);
        memo.SetTextStyle(kScale, kScale, size ? static_cast<float>(static_cast<int8_t>(data[0])) / 64 : 0.0f);
        memo.SetEditable(1);
        memo.m_rcBase = {10.0f, 10.0f, 10.0f + width, 110.0f};
        memo.SetScale(fuzz.metrics[2], fuzz.metrics[3]);
        memo.SetText(text.c_str());
        CheckMemo(memo);
        for (size_t i = 0; i < size && i < kMemoEvents; ++i) {
            const uint8_t byte = data[i];
            switch (byte % 4) {
            case 0: {
                CInputEvent key = {CInputDevice::kKeyDown, kMemoKeys[(byte / 4) % std::size(kMemoKeys)]};
                memo.OnKey(&key);
                break;
            }
            case 1: {
                CInputEvent character = {CInputDevice::kCharacter, static_cast<int>(byte) - 1};
                memo.OnKey(&character);
                break;
            }
            case 2: {
                fuzz.game.input->pointer = {static_cast<LONG>(byte) - 64, static_cast<LONG>(byte % 37) * 4};
                CInputEvent press = {CInputDevice::kButtonDown, 0};
                memo.OnMouse(&press);
                break;
            }
            default:
                if (byte & 4)
                    memo.ScrollDown();
                else
                    memo.ScrollUp();
                break;
            }
            CheckMemo(memo);
        }
        g_pFocusWindow = &memo;
        memo.Draw(&fuzz.game);
        g_pFocusWindow = nullptr;
    }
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

    PlayMemo(fuzz, text, data, size);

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
