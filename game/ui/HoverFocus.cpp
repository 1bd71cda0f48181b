/*
 * Hands the focus to a window when a mouse movement event finds the pointer inside its hit test.
 */
#include "game/ui/HoverFocus.h"

#include "engine/core/frame/BaseGame.h"
#include "engine/gui/Wnd.h"
#include "engine/platform/InputDevice.h"

void FocusWhenHovered(CWnd* window, const CInputEvent& event) {
    const bool movement = event.m_nType == CInputDevice::kMoveX || event.m_nType == CInputDevice::kMoveY;
    // Leaves non-movement events and an already focused window alone before the pointer is read.
    if (g_pFocusWindow == window || !movement || !window->m_pGame || !window->m_pGame->m_pInputDevice)
        return;
    POINT pointer = {};
    window->m_pGame->m_pInputDevice->GetMousePos(&pointer);
    if (window->HitTest(pointer.x, pointer.y) == CWnd::kHitInside)
        g_pFocusWindow = window;
}
