// A wooden dialog whose child 2 is a memo: its text and the owner's text settings go to that
// memo. A dialog without it (its script is data) keeps nothing and reads an empty text.
#pragma once

#include "game/ui/DlgSkinWood.h"

class CGfx;
class CMemoField;
class CRenderDevice;

class CDlgWithMemo : public CDlgSkinWood {
public:
    static constexpr int kMemoID = 2;

    // Sets and wraps the text (cursor and scrolling to its start).
    void SetText(const char* text);
    // The memo's text; "" without a memo.
    const char* GetText() const;
    void SetFont(CGfx* font);
    void SetRenderDevice(CRenderDevice* device);
    void SetTextStyle(float scaleX, float scaleY, float characterSpacing);
    // At the reference resolution.
    void SetLineHeight(int height);
    void SetEditable(int editable);

    CMemoField* Memo() const;
};
