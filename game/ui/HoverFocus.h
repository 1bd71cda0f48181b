// The focus a skinned control takes from the hovering pointer.
#pragma once

struct CInputEvent;
class CWnd;

// A pointer movement over the window (its hit test at the input device's pointer) makes it the
// focus window; nothing without the application or its input device.
void FocusWhenHovered(CWnd* window, const CInputEvent& event);
