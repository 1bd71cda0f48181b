// The modal box in which the player types a name: a prompt, an entry field bound to a
// string the caller owns, and answer buttons; it checks the name against the lab's
// experiments before storing or renaming.
#pragma once

#include <cstdint>

#include "engine/core/DynString.h"
#include "game/ui/DlgSkinWood.h"

class CEditBound;
class CTextBlock;
class RODAGame;

class CDlgInputBox : public CDlgSkinWood {
    DECLARE_RUNTIME_CLASS(CDlgInputBox)

public:
    // The field's ID among the children.
    static constexpr int kFieldID = 10;
    // In reference pixels: the box's width and the field's height.
    static constexpr float kWidth = 460.0f;
    static constexpr float kFieldHeight = 30.0f;
    // The controller's question modes: the overwrite question open, a rename, a question whose
    // No answers nothing.
    static constexpr int32_t kOverwriteQuestion = 1;
    static constexpr int32_t kRenaming = 2;
    static constexpr int32_t kNoWithoutAnswer = 3;

    CDlgInputBox();
    ~CDlgInputBox() override;
    CDlgInputBox(const CDlgInputBox&) = delete;
    CDlgInputBox& operator=(const CDlgInputBox&) = delete;

    // Keeps its arguments (the caption as the window's name), builds the prompt, the field
    // and one button per answer flag, lays itself out centred on the reference screen with
    // the GUI scale, joins the parent with its next free ID and shows itself; 0, with nothing
    // added, without a parent or answer flags.
    int Run(const char* prompt, const char* caption, CWnd* parent, uint32_t flags, const char* initialText,
            int fieldLength, const char* allowedChars, CDynString* boundText, CBaseGame* game);

    // The skin with its children, the prompt, and the children once more on top; 0 without an
    // application or its render device.
    int Draw(CBaseGame* game) override;
    int HitTest(int x, int y) override;
    // Yes or ENTER in the field confirm the typed name, No refuses, OK and Cancel close.
    // A closing box is gone before its parent hears its ID and the button marked as an answer.
    void OnNotify(int childId, int code) override;

    CDynString m_sPrompt;
    CDynString m_sCaption;
    uint32_t m_nAnswerFlags = 0;
    CDynString m_sInitialText;
    int m_nFieldLength = 0;
    CDynString m_sAllowedChars;
    // Not owned: the field copies its text there on every key.
    CDynString* m_pBoundText = nullptr;
    // Owned.
    CTextBlock* m_pTextBlock;

private:
    // The box's, the prompt's and the field's rectangles at the reference resolution.
    void LayOut(CBaseGame* game, CEditBound* field);
    // The typed name given to the experiment being renamed, or the level stored under it.
    void Confirm(RODAGame& controller);
    void Rename(RODAGame& controller, const char* name);
    void SaveAs(RODAGame& controller, const char* name);
    void Close(int childId);
};
