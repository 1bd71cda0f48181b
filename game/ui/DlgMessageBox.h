// The modal question or notice: a word-wrapped text above one to three answer buttons, built
// in code for a parent window that hears the pressed button's answer.
#pragma once

#include <cstdint>

#include "engine/core/DynString.h"
#include "game/ui/DlgSkinWood.h"

class CTextBlock;

class CDlgMessageBox : public CDlgSkinWood {
    DECLARE_RUNTIME_CLASS(CDlgMessageBox)

public:
    // In reference pixels: the box's width.
    static constexpr float kWidth = 460.0f;

    CDlgMessageBox();
    ~CDlgMessageBox() override;
    CDlgMessageBox(const CDlgMessageBox&) = delete;
    CDlgMessageBox& operator=(const CDlgMessageBox&) = delete;

    // Keeps the text, the caption (the window's name, a string-table key) and the answer
    // flags, lays the box out centred on the reference screen with its buttons, joins the
    // parent with its next free ID and takes the GUI scale. 0, with nothing added, when the
    // parent is null, the flags hold no answer, or the application or its render device is
    // missing.
    int Run(const char* text, const char* caption, CWnd* parent, uint32_t flags, CBaseGame* game);

    // The skin with its children, the text darkening the wood, and the children once more on
    // top; 0 without an application or its render device.
    int Draw(CBaseGame* game) override;
    // A button's answer (any code: a click or ENTER) closes the box, then the parent hears the
    // button's flag marked as an answer; the parent must not touch the box, which is gone.
    void OnNotify(int childId, int code) override;

    CDynString m_sText;
    // Owned.
    CTextBlock* m_pTextBlock;
    uint32_t m_nAnswerFlags = 0;

private:
    // The text block and the box's rectangle for the text, at the reference resolution.
    void LayOut(CBaseGame* game);
};
