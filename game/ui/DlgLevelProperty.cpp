#include "game/ui/DlgLevelProperty.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "engine/gui/Edit.h"
#include "game/app/Game.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/ui/BtnChoose.h"
#include "game/ui/Captions.h"
#include "game/ui/ChildLookup.h"
#include "game/ui/MemoField.h"

namespace {

// The string-table keys of the choosers' items; an item's key is its index, the number the
// level uses.
constexpr const char* kBackgroundKeys[] = {"Brick",  "Sandstone",  "Scale_paper", "Wall_paper", "Metal",
                                           "Granite", "Cork",      "Flagstones",  "Dungeon",    "Basement",
                                           "Marble", "Moon",       "Space",       "Burlap"};
constexpr const char* kGravityKeys[] = {"Earth", "Moon", "None"};

template <size_t N>
void Fill(CBtnChoose* chooser, const CBaseGame* game, const char* const (&keys)[N], int selected) {
    if (!chooser)
        return;
    chooser->ClearItems();
    for (size_t i = 0; i < N; ++i)
        chooser->AddItem(CaptionOf(game, keys[i]), static_cast<int>(i), 0);
    chooser->SelectByKey(selected);
}

// The chosen item's number; -1 without a chosen item.
int ChosenKey(const CWnd* dialog, int id) {
    const auto* chooser = ChildOf<CBtnChoose>(dialog, id);
    return chooser && chooser->m_pCurrentItem ? chooser->m_pCurrentItem->m_nKey : -1;
}

}  // namespace

void CDlgLevelProperty::SetEditNumber(int value) {
    char text[16];
    snprintf(text, sizeof text, "%d", value);
    if (CEdit* field = ChildOf<CEdit>(this, kTimeID))
        field->SetText(text);
}

int CDlgLevelProperty::GetEditNumber() const {
    const CEdit* field = ChildOf<CEdit>(this, kTimeID);
    if (!field)
        return 0;
    // As atoi reads it, but a number beyond an int's range ends at its limit instead of
    // overflowing.
    const long value = strtol(field->m_sText.GetText(), nullptr, 10);
    return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

void CDlgLevelProperty::SetEditString(const char* text) {
    if (CEdit* field = ChildOf<CEdit>(this, kNoteID))
        field->SetText(text);
}

const char* CDlgLevelProperty::GetEditString() const {
    const CEdit* field = ChildOf<CEdit>(this, kNoteID);
    return field ? field->m_sText.GetText() : "";
}

void CDlgLevelProperty::Show(int background, int gravity) {
    Fill(ChildOf<CBtnChoose>(this, kBackgroundID), m_pGame, kBackgroundKeys, background);
    Fill(ChildOf<CBtnChoose>(this, kGravityID), m_pGame, kGravityKeys, gravity);
    CWnd::Show();
    FocusFirst();
}

void CDlgLevelProperty::OnNotify(int childId, int code) {
    auto* game = dynamic_cast<CGame*>(m_pGame);
    RODAGame* controller = game ? game->m_pController : nullptr;
    RODALevel* level = controller ? controller->m_pLevel : nullptr;
    if (!level || code < 0 || childId < kOkID || childId > kGravityID)
        return;
    CMemoField* memo = Memo();
    if (childId == kOkID) {
        level->m_strDescription = GetText();
        // A time typed as "-5" reads as 0 rather than wrapping to a huge allowance.
        const int time = GetEditNumber();
        level->m_nTime = time > 0 ? static_cast<uint32_t>(time) : 0;
        CWnd::Hide();
    } else if (childId == kScrollUpID && memo) {
        memo->ScrollUp();
    } else if (childId == kScrollDownID && memo) {
        memo->ScrollDown();
    } else if (childId == kBackgroundID) {
        // A chooser left without a choice (a number no item had) sets nothing.
        const int background = ChosenKey(this, kBackgroundID);
        if (background >= 0)
            level->SetBackground(background);
    } else if (childId == kGravityID) {
        const int gravity = ChosenKey(this, kGravityID);
        if (gravity >= 0)
            level->m_nGravity = static_cast<uint32_t>(gravity);
    }
}
