// The game's list box: the engine's list in the dark box with the rounded frame, its rows in
// the menu font, the selected one on a blue bar. The experiment, lab and file lists of the
// dialogs are of this class.
#pragma once

#include <cstdint>

#include "engine/gui/ListBox.h"

class CListBoxLevelChoose : public CListBox {
    DECLARE_RUNTIME_CLASS(CListBoxLevelChoose)

public:
    // Rows 16 reference pixels high.
    void OnScale(float sx, float sy) override;
    // The box, then the whole rows; 0 and nothing drawn without an application or its render
    // device, else what the rows' drawing answers.
    int Draw(CBaseGame* game) override;
    // One row: the selection's bar, then the text, which is not cut to the row; 0 without an
    // application or its render device.
    int DrawItem(CBaseGame* game, CListItem* item, const RECT& row, int selected) override;

    // The first item of that ID becomes the selection; none of it leaves the selection as it
    // is. The parent is not told, and the list does not scroll.
    void SelectByID(intptr_t id);
};
