/*
 * Handles the memo box's buttons; Memo() can be null, and then the scroll buttons do nothing.
 */
#include "game/ui/DlgMemoBox.h"

#include "game/ui/MemoField.h"

namespace {

constexpr int kCloseID = 1;
constexpr int kScrollUpID = 3;
constexpr int kScrollDownID = 4;

}  // namespace

void CDlgMemoBox::OnNotify(int childId, int code) {
    if (!m_pGame || code < 0)
        return;
    CMemoField* memo = Memo();
    if (childId == kCloseID)
        Hide();
    else if (childId == kScrollUpID && memo)
        memo->ScrollUp();
    else if (childId == kScrollDownID && memo)
        memo->ScrollDown();
}
