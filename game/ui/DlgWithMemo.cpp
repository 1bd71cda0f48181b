/*
 * Forwards the dialog's text and text-style calls to its memo child. The child is looked up by ID
 * on every call, and each setter does nothing without it.
 */
#include "game/ui/DlgWithMemo.h"

#include "game/ui/ChildLookup.h"
#include "game/ui/MemoField.h"

CMemoField* CDlgWithMemo::Memo() const {
    return ChildOf<CMemoField>(this, kMemoID);
}

void CDlgWithMemo::SetText(const char* text) {
    if (CMemoField* memo = Memo())
        memo->SetText(text);
}

const char* CDlgWithMemo::GetText() const {
    const CMemoField* memo = Memo();
    // The returned pointer points into the memo's own string, or to a static empty literal.
    return memo ? memo->GetText().GetText() : "";
}

void CDlgWithMemo::SetFont(CGfx* font) {
    if (CMemoField* memo = Memo())
        memo->SetFont(font);
}

void CDlgWithMemo::SetRenderDevice(CRenderDevice* device) {
    if (CMemoField* memo = Memo())
        memo->SetRenderDevice(device);
}

void CDlgWithMemo::SetTextStyle(float scaleX, float scaleY, float characterSpacing) {
    if (CMemoField* memo = Memo())
        memo->SetTextStyle(scaleX, scaleY, characterSpacing);
}

void CDlgWithMemo::SetLineHeight(int height) {
    if (CMemoField* memo = Memo())
        memo->SetLineHeight(height);
}

void CDlgWithMemo::SetEditable(int editable) {
    if (CMemoField* memo = Memo())
        memo->SetEditable(editable);
}
