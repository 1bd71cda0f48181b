// The credits page: sections, each headed by a text of the string table and followed by its
// lines (texts of the table too), drawn over the wooden frame. Its confirm button (1) closes
// the page and ends the program, its close button (2) only closes it. The page never moves.
#pragma once

#include "game/ui/DlgSkinWood.h"

class CDlgCreditsMenu : public CDlgSkinWood {
    DECLARE_RUNTIME_CLASS(CDlgCreditsMenu)

public:
    static constexpr int kQuitID = 1;
    static constexpr int kCloseID = 2;

    CDlgCreditsMenu() { MakeGameDialog(); }

    // Shows the page with the focus on its first control.
    void Show();
    void Hide();

    // Nothing without an application or for answers of message boxes (negative codes).
    void OnNotify(int childId, int code) override;
    // The wooden frame and the buttons, then every heading and line centred on the page at
    // fixed places; only the frame without the menu font.
    int Draw(CBaseGame* game) override;
};
