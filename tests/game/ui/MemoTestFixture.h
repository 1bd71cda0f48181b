// The fixture of the memo's tests: a memo as the dialogs configure it (the menu font, the
// recording device measuring, line height 20, text scale 0.5, no spacing) in the skinned
// widgets' fixture, with its lines as (text, start) pairs and texts measured as it measures.
#pragma once

#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "game/ui/Memo.h"
#include "tests/support/SkinnedWidgetTest.h"

// A memo with its wrapping and its cursor's line from its position open to the tests.
class CMemoProbe : public CMemo {
public:
    using CMemoField::CursorLineFromPosition;
    using CMemoField::Layout;
};

class MemoTestFixture : public SkinnedWidgetTest {
protected:
    static constexpr int kMemoID = 2;
    static constexpr int kBaseLineHeight = 20;
    static constexpr float kTextScale = 0.5f;

    typedef std::vector<std::pair<std::string, int>> Lines;

    // A memo of that base rectangle, editable or not, for the game at its GUI scale.
    CMemoProbe* AddMemo(const CWndRect& base, int editable = 1) {
        auto* memo = new CMemoProbe;
        memo->SetFont(Game()->m_pMenuFont);
        memo->SetRenderDevice(&m_drawing.device);
        memo->SetLineHeight(kBaseLineHeight);
        memo->SetTextStyle(kTextScale, kTextScale, 0.0f);
        memo->SetEditable(editable);
        return Add(memo, kMemoID, base);
    }

    static Lines LinesOf(const CMemoField& memo) {
        Lines lines;
        for (const CItemList::Node* node = memo.m_Lines.m_pHead; node; node = node->m_pNext)
            lines.emplace_back(node->m_data->m_sText.GetText(), static_cast<int>(node->m_data->m_nID));
        return lines;
    }

    // The text's width in the memo's scale, whole pixels up, and one more: the narrowest
    // width limit the text stays below.
    float JustWider(const char* text) { return std::floor(TextWidth(text, kTextScale)) + 1.0f; }
};
