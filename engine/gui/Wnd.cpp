/*
 * Keeps a tree of windows in which each window holds its children in a list whose head is the
 * front-most child, and walks that tree to move, scale, update, draw, focus and hit-test windows.
 * Focus, mouse capture and modal state live in globals shared by every window, so the destructor
 * clears any of them that still name it. Input reaches a window through DispatchEvent. The capture
 * window takes every event; otherwise keys go to the focused window and mouse events go to the
 * deepest visible window under the pointer. For mouse events, TrackMouse handles raising, focus,
 * capture and dragging before the window's own OnMouse runs.
 */
#include "engine/gui/Wnd.h"

#include "engine/core/frame/BaseGame.h"
#include "engine/gui/NotifyCodes.h"
#include "engine/gui/Wnd_local.h"
#include "engine/platform/InputDevice.h"

CWnd* g_pFocusWindow = nullptr;
CWnd* g_pCaptureWindow = nullptr;
CWnd* g_pCurrentModalWindow = nullptr;
uint32_t g_nModalCount = 0;

namespace {

// Relies on the input device numbering every keyboard event type at or below kCharacter; any
// higher type is treated as mouse input.
bool IsKeyboardEvent(int type) {
    return type <= CInputDevice::kCharacter;
}

}  // namespace

CWnd::CWnd() : m_pChildren(new CPointerList(1, 1)) {}

CWnd::~CWnd() {
    DeleteChildren();
    delete m_pChildren;
    // Runs after the children are gone, removing this window from the open modal windows and from
    // any focus they saved, before the globals are checked.
    ForgetModalState();
    // Nothing may keep pointing at a window that is gone.
    if (g_pFocusWindow == this)
        g_pFocusWindow = nullptr;
    if (g_pCaptureWindow == this)
        g_pCaptureWindow = nullptr;
    if (g_pCurrentModalWindow == this)
        g_pCurrentModalWindow = nullptr;
}

// Only the base rectangle moves; the screen rectangle stays as it was until SetScale runs, as Drag
// does right after.
void CWnd::Move(float dx, float dy) {
    m_rcBase.left += dx;
    m_rcBase.right += dx;
    m_rcBase.top += dy;
    m_rcBase.bottom += dy;
    if (!m_pChildren)
        return;
    for (auto* node = m_pChildren->m_pHead; node; node = node->m_pNext)
        WindowOf(node)->Move(dx, dy);
}

int CWnd::Update(double dt) {
    if (!m_bEnabled || !m_pChildren)
        return 1;
    for (auto* node = m_pChildren->m_pHead; node; node = node->m_pNext) {
        // A child returning 0 ends the walk, so later children miss this update and the caller
        // sees 0.
        if (!WindowOf(node)->Update(dt))
            return 0;
    }
    return 1;
}

int CWnd::Draw(CBaseGame* game) {
    if (!m_bEnabled || !m_pChildren)
        return 1;
    // From the tail to the head, so that the front-most child is drawn last.
    for (auto* node = m_pChildren->m_pTail; node; node = node->m_pPrev) {
        CWnd* child = WindowOf(node);
        if (child->m_nFlags & kVisible)
            child->Draw(game);
    }
    return 1;
}

// Both edges count as inside: with a screen rectangle from 10 to 20, x = 20 is a hit.
int CWnd::HitTest(int x, int y) {
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    const bool inside = m_rcScreen.left <= fx && fx <= m_rcScreen.right && m_rcScreen.top <= fy &&
                        fy <= m_rcScreen.bottom;
    return inside ? kHitInside : kHitOutside;
}

void CWnd::AddChild(CWnd* child, int id) {
    if (!child || !m_pChildren)
        return;
    child->m_pParent = this;
    child->m_nID = id;
    child->m_Position = m_pChildren->Append(child);
    // AddChildNextID counts from the last ID given, not the largest: after IDs 5 and then 2 the
    // next is 3, so IDs can repeat, and GetChildByID then finds the one nearest the head.
    m_nLastChildID = id;
}

void CWnd::AddChildNextID(CWnd* child) {
    AddChild(child, m_nLastChildID + 1);
}

CWnd* CWnd::GetChildByID(int id) const {
    if (!m_pChildren)
        return nullptr;
    for (auto* node = m_pChildren->m_pHead; node; node = node->m_pNext) {
        if (WindowOf(node)->m_nID == id)
            return WindowOf(node);
    }
    return nullptr;
}

void CWnd::SetGameRecursive(CBaseGame* game) {
    m_pGame = game;
    if (!m_pChildren)
        return;
    for (auto* node = m_pChildren->m_pHead; node; node = node->m_pNext)
        WindowOf(node)->SetGameRecursive(game);
}

void CWnd::SetName(const CDynString& name) {
    m_sName = name;
}

void CWnd::DeleteChildren() {
    if (!m_pChildren)
        return;
    for (auto* node = m_pChildren->m_pHead; node; node = node->m_pNext) {
        CWnd* child = WindowOf(node);
        // Grandchildren are deleted first, so the child's own destructor meets an empty list.
        child->DeleteChildren();
        delete child;
    }
    // Nodes are removed only after the walk, since the loop still follows their links.
    m_pChildren->RemoveAll();
}

void CWnd::BringChildToFront(CWnd* child) {
    if (!child || !m_bEnabled || !m_pChildren || child->m_Position.pList != m_pChildren)
        return;
    // With kKeepChildOrder set, only modal children may change order.
    if ((m_nFlags & kKeepChildOrder) && !(child->m_nFlags & kModal))
        return;
    m_pChildren->RemoveAt(child->m_Position);
    m_pChildren->Insert(&child->m_Position, child, CPointerList::Position{m_pChildren, nullptr}, 0);
}

void CWnd::BringToFront() {
    CWnd* window = this;
    // Each ancestor moves the branch holding this window to the front of its own list, so the
    // whole chain ends up in front.
    for (CWnd* parent = m_pParent; parent; parent = parent->m_pParent) {
        parent->BringChildToFront(window);
        window = parent;
    }
}

void CWnd::FocusFirst() {
    if (!m_bEnabled || !m_pChildren || !m_pChildren->m_pHead)
        return;
    // Cleared first, so focus stays empty when no child is both visible and focusable.
    g_pFocusWindow = nullptr;
    for (auto* node = m_pChildren->m_pHead; node; node = node->m_pNext) {
        const uint32_t flags = WindowOf(node)->m_nFlags;
        if ((flags & kVisible) && (flags & kFocusable)) {
            g_pFocusWindow = WindowOf(node);
            return;
        }
    }
}

CWnd* CWnd::NextFocusable(CPointerList::Node* from, bool forward) const {
    auto step = [&](CPointerList::Node* node) {
        CPointerList::Node* next = forward ? node->m_pNext : node->m_pPrev;
        if (!next)
            next = forward ? m_pChildren->m_pHead : m_pChildren->m_pTail;
        return next;
    };
    // Walks round the list, wrapping at either end: with children A, B and C and C focused,
    // forward gives A; if no other child qualifies, the start is kept when it still qualifies.
    for (auto* node = step(from); node != from; node = step(node)) {
        const uint32_t flags = WindowOf(node)->m_nFlags;
        if ((flags & kVisible) && (flags & kFocusable))
            return WindowOf(node);
    }
    const uint32_t flags = WindowOf(from)->m_nFlags;
    return (flags & kVisible) && (flags & kFocusable) ? WindowOf(from) : nullptr;
}

void CWnd::MoveFocus(bool forward) {
    if (!m_bEnabled || !m_pChildren || m_pChildren->m_nCount < 2)
        return;
    if (!g_pFocusWindow) {
        FocusFirst();
        return;
    }
    // Focus held by a window outside this window's children is dropped rather than moved.
    const bool isChild = g_pFocusWindow->m_Position.pList == m_pChildren;
    g_pFocusWindow = isChild ? NextFocusable(g_pFocusWindow->m_Position.pNode, forward) : nullptr;
}

void CWnd::FocusNext() {
    MoveFocus(true);
}

void CWnd::FocusPrev() {
    MoveFocus(false);
}

void CWnd::SetScale(float sx, float sy) {
    m_rcScreen.left = sx * m_rcBase.left;
    m_rcScreen.right = sx * m_rcBase.right;
    m_rcScreen.top = sy * m_rcBase.top;
    m_rcScreen.bottom = sy * m_rcBase.bottom;
    // OnScale runs once the screen rectangle is set, so overrides can build on it; a disabled
    // window leaves its children at their old scale.
    OnScale(sx, sy);
    if (!m_bEnabled || !m_pChildren)
        return;
    for (auto* node = m_pChildren->m_pHead; node; node = node->m_pNext)
        WindowOf(node)->SetScale(sx, sy);
}

CWnd* CWnd::WindowFromPoint() {
    if (m_bEnabled && m_pChildren) {
        // Children are searched before this window, head first, so the deepest, front-most window
        // under the pointer wins.
        for (auto* node = m_pChildren->m_pHead; node; node = node->m_pNext) {
            if (CWnd* found = WindowOf(node)->WindowFromPoint())
                return found;
        }
    }
    // While any modal window is open, only active windows can be hit, though their children were
    // already searched.
    if (g_nModalCount != 0 && !m_bActive)
        return nullptr;
    if (!(m_nFlags & kVisible))
        return nullptr;
    // The pointer comes from this window's application; a window bound to none finds nothing.
    if (!m_pGame || !m_pGame->m_pInputDevice)
        return nullptr;
    POINT pointer = {};
    m_pGame->m_pInputDevice->GetMousePos(&pointer);
    return HitTest(pointer.x, pointer.y) == kHitInside ? this : nullptr;
}

void CWnd::DispatchEvent(CInputEvent* event) {
    if (!event)
        return;
    const bool keyboard = IsKeyboardEvent(event->m_nType);
    CWnd* target = g_pCaptureWindow;
    if (!target)
        target = keyboard ? g_pFocusWindow : WindowFromPoint();
    if (!target)
        return;
    if (!keyboard) {
        target->TrackMouse(event);
        target->OnMouse(event);
        return;
    }
    // A key release while Tab is held moves focus among the target's siblings; the target still
    // receives the key afterwards.
    if (event->m_nType == CInputDevice::kKeyUp && target->m_pParent && target->m_pGame &&
        target->m_pGame->m_pInputDevice && target->m_pGame->m_pInputDevice->IsKeyDown(kKeyTab))
        target->m_pParent->FocusNext();
    target->OnKey(event);
}

bool CWnd::Drag(const CInputEvent& event) {
    CBaseGame* game = m_pGame;
    if (!game || !game->m_pInputDevice || g_pCaptureWindow != this || !game->m_pInputDevice->GetMouseButton(0) ||
        !game->AllowWindowDrag())
        return false;
    float metrics[4];
    game->GetGuiMetrics(metrics);
    const float scaleX = metrics[2];
    const float scaleY = metrics[3];
    // Only the third and fourth metrics are used, as scale: 30 pointer pixels at scale 1.5 move
    // the base rectangle 20 units, and SetScale then rebuilds the screen rectangles of this window
    // and its children.
    const float moved = static_cast<float>(event.m_nParam);
    if (event.m_nType == CInputDevice::kMoveX)
        Move(moved / scaleX, 0.0f);
    else
        Move(0.0f, moved / scaleY);
    SetScale(scaleX, scaleY);
    return true;
}

void CWnd::TrackMouse(CInputEvent* event) {
    const int type = event->m_nType;
    const bool leftButton = event->m_nParam == kLeftButton;
    // Any left press raises the window and focuses it, whether it is focusable or not.
    if (type == CInputDevice::kButtonDown && leftButton) {
        BringToFront();
        g_pFocusWindow = this;
    }
    const bool movement = type == CInputDevice::kMoveX || type == CInputDevice::kMoveY;
    // Depends on the types from kButtonDown to kMoveY being numbered together; a window without
    // kDraggable skips capture and dragging, and a refused drag returns before the pointer shape
    // is set.
    if ((m_nFlags & kDraggable) && type >= CInputDevice::kButtonDown && type <= CInputDevice::kMoveY) {
        if (type == CInputDevice::kButtonDown && leftButton)
            g_pCaptureWindow = this;
        else if (type == CInputDevice::kButtonUp && leftButton)
            g_pCaptureWindow = nullptr;
        else if (movement && !Drag(*event))
            return;
    }
    if (movement && !(m_nFlags & kNoPointerShape) && m_pGame)
        m_pGame->SetPointerShape(m_nPointerShape);
}
