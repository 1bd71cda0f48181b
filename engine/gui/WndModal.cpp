// Showing, hiding and destroying windows, and the modal state behind the current modal
// window and the modal count.
#include <algorithm>
#include <vector>

#include "engine/core/frame/BaseGame.h"
#include "engine/gui/Wnd.h"
#include "engine/gui/Wnd_local.h"

namespace {

// Every window whose modal state is open. Their saved focus must not outlive the window it
// names, so deleting a window clears it here.
std::vector<CWnd*>& OpenModalWindows() {
    static std::vector<CWnd*> windows;
    return windows;
}

}  // namespace

void CWnd::SetVisibleRecursive(bool visible) {
    if (visible)
        m_nFlags |= kVisible;
    else
        m_nFlags &= ~static_cast<uint32_t>(kVisible);
    // A disabled window changes only its own flag; its children keep theirs.
    if (!m_bEnabled || !m_pChildren)
        return;
    for (auto* node = m_pChildren->m_pHead; node; node = node->m_pNext)
        WindowOf(node)->SetVisibleRecursive(visible);
}

void CWnd::Show() {
    SetVisibleRecursive(true);
    // The m_bModalOpen check keeps a second Show from counting the same window twice.
    if ((m_nFlags & kModal) && !m_bModalOpen)
        OpenModalState();
}

void CWnd::Hide() {
    SetVisibleRecursive(false);
    if (m_bModalOpen)
        CloseModalState();
}

void CWnd::Destroy() {
    DeleteChildren();
    // Unlinked from the parent's list before deletion so the parent never walks a freed child;
    // after this call the pointer must not be used, and the window must have come from new.
    if (m_pParent && m_pParent->m_pChildren && m_Position.pList == m_pParent->m_pChildren) {
        m_pParent->m_pChildren->RemoveAt(m_Position);
        m_Position = {nullptr, nullptr};
    }
    if (m_bModalOpen)
        CloseModalState();
    delete this;
}

void CWnd::SetActiveState(int state, CWnd* except, int up) {
    m_bActive = state;
    // The parent takes 0 with this window excepted and passes it on upward, so every branch
    // outside this one is deactivated while this subtree takes `state`.
    if (up && m_pParent)
        m_pParent->SetActiveState(0, this, up);
    if (!m_pChildren)
        return;
    for (auto* node = m_pChildren->m_pHead; node; node = node->m_pNext) {
        if (WindowOf(node) != except)
            WindowOf(node)->SetActiveState(state, nullptr, 0);
    }
}

void CWnd::OpenModalState() {
    m_bModalOpen = true;
    OpenModalWindows().push_back(this);
    // Saved so CloseModalState can hand focus back; ForgetModalState clears it if that window is
    // deleted first.
    m_pSavedFocus = g_pFocusWindow;
    ++g_nModalCount;
    g_pCurrentModalWindow = this;
    if (m_pParent)
        m_pParent->BringChildToFront(this);
    m_bActive = 1;
    if (m_pGame)
        m_pGame->SetPointerShape(0);
    if (m_pParent)
        m_pParent->SetActiveState(0, this, 1);
    if (!m_pChildren)
        return;
    for (auto* node = m_pChildren->m_pHead; node; node = node->m_pNext)
        WindowOf(node)->SetActiveState(1, nullptr, 0);
}

void CWnd::CloseModalState() {
    m_bModalOpen = false;
    auto& open = OpenModalWindows();
    open.erase(std::remove(open.begin(), open.end(), this), open.end());
    const uint32_t countBefore = g_nModalCount;
    if (g_nModalCount != 0)
        --g_nModalCount;
    // With another modal window still open, the parent becomes current and its subtree is
    // reactivated; with none left, everything from this window up is set inactive, which matters
    // only while the modal count is nonzero, since WindowFromPoint reads m_bActive only then.
    if (countBefore > 1 && m_pParent) {
        g_pCurrentModalWindow = m_pParent;
        m_pParent->SetActiveState(1, nullptr, 1);
    } else {
        g_pCurrentModalWindow = nullptr;
        SetActiveState(0, nullptr, 1);
    }
    g_pFocusWindow = m_pSavedFocus;
}

void CWnd::ForgetModalState() {
    auto& open = OpenModalWindows();
    for (CWnd* window : open) {
        if (window->m_pSavedFocus == this)
            window->m_pSavedFocus = nullptr;
    }
    // Unlike CloseModalState, no active state or focus is restored, since the window is being
    // deleted.
    if (!m_bModalOpen)
        return;
    m_bModalOpen = false;
    open.erase(std::remove(open.begin(), open.end(), this), open.end());
    if (g_nModalCount != 0)
        --g_nModalCount;
    // The parent outlives its children's deletion, so it can take the current modal state.
    if (g_pCurrentModalWindow == this)
        g_pCurrentModalWindow = g_nModalCount != 0 ? m_pParent : nullptr;
}
