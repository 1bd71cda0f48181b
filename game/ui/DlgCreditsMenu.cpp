/*
 * Shows the credits page focused on its first control; its quit button hides the page and ends the
 * program, and its close button only hides it.
 */
#include "game/ui/DlgCreditsMenu.h"

#include "engine/core/frame/BaseGame.h"

void CDlgCreditsMenu::Show() {
    CWnd::Show();
    FocusFirst();
}

void CDlgCreditsMenu::Hide() {
    CWnd::Hide();
}

void CDlgCreditsMenu::OnNotify(int childId, int code) {
    if (!m_pGame || code < 0)
        return;
    if (childId == kQuitID) {
        Hide();
        // The main loop ends after this frame.
        m_pGame->Quit(0);
    } else if (childId == kCloseID) {
        Hide();
    }
}
