// The dialog shown when an experiment of the career lab is solved: on to the next experiment
// (1), back to the board to watch the machine run again (2), quit to the start screen after a
// question (3), and the lab's stored solution in turn with the player's own (5).
#pragma once

#include "game/ui/DlgSkinWood.h"

class CDlgLevelDone : public CDlgSkinWood {
    DECLARE_RUNTIME_CLASS(CDlgLevelDone)

public:
    static constexpr int kContinueID = 1;
    static constexpr int kBackToBoardID = 2;
    static constexpr int kQuitID = 3;
    static constexpr int kToggleSolutionID = 5;
    // The pending question the quit button asks.
    static constexpr int kExitQuestion = 8;

    CDlgLevelDone() { MakeGameDialog(); }

    // Nothing without an application and its controller. A button's action runs for a code
    // that is not negative, each pressed button saving the career lab first; then every call
    // is checked for the exit question's answer: Yes (or OK) from that box hides the dialog
    // and enters the start screen.
    void OnNotify(int childId, int code) override;

    // The ID of the last exit question's box, shared by the class; 0 before the first. The box
    // is this dialog's child, so its ID may equal a button's: answers carry negative codes.
    static int s_nExitQuestionID;
};
