// The game's full-screen window under the dialogs: the parent of the dialogs and of the
// message and input boxes the game opens, and the receiver of their answers.
#pragma once

#include <cstdint>

#include "engine/gui/Wnd.h"

class RODAGame;

class CWndDesktop : public CWnd {
    DECLARE_RUNTIME_CLASS(CWndDesktop)

public:
    // A button's release ends the certificate screen; movement takes the focus.
    void OnMouse(CInputEvent* event) override;
    // A key press ends the certificate screen.
    void OnKey(CInputEvent* event) override;
    // The file dialog's chosen path exported to or imported from; the open message box's
    // answer handed to the controller, after the overwrite when that question was open.
    void OnNotify(int childId, int code) override;

    // The IDs of the open message box and input box, stored by whoever opens them here, so
    // that their answers are recognised; 0 when none.
    int m_nMessageBoxID = 0;
    int m_nInputBoxID = 0;

private:
    // With the certificate shown, the screen goes back to normal and the next experiment comes.
    void DismissCertificate();
    // The file dialog's path exported or imported by the controller's import flag, and its
    // folder kept as the last one.
    void TakeChosenFile();
    // The editor's lab chooser asks on the start screen and stays open over it: Yes deletes
    // the lab there too, and no answer ends the lab choice, whose screen mode stays.
    void AnswerLabDeletion(RODAGame& controller, uint32_t answer);
    // The level, named as typed, takes the place of the lab's record of that name and is
    // saved there; the list is filled again and the open input box closed.
    void OverwriteWithTypedName(RODAGame& controller);
};
