/*
 * Runs the modal name box. Run stores its arguments, builds the bound field and answer buttons,
 * lays the box out and joins the parent. OnNotify then reads the controller's question mode: in
 * renaming mode the typed name renames the experiment picked in the choose-level dialog; otherwise
 * it saves the current level under that name, first asking about overwriting when another record
 * has it. Each finished path ends in Close, which destroys the box before the parent hears which
 * answer closed it.
 */
#include "game/ui/DlgInputBox.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>

#include "engine/core/StrHelpers.h"
#include "engine/core/frame/BaseGame.h"
#include "engine/graphics/RenderCodes.h"
#include "engine/gui/AnswerFlags.h"
#include "engine/gui/Dlg.h"
#include "engine/gui/ListBox.h"
#include "engine/gui/NotifyCodes.h"
#include "game/app/Game.h"
#include "game/files/WorldContent.h"
#include "game/files/WorldContentRecord.h"
#include "game/flow/ControllerMessages.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/ui/AnswerButtons.h"
#include "game/ui/ChildLookup.h"
#include "game/ui/DlgChooseLevel.h"
#include "game/ui/EditBound.h"
#include "game/ui/TextBlock.h"
#include "game/ui/WidgetResources.h"
#include "game/ui/WndDesktop.h"

namespace {

// The box draws with the menu font alone; its skin, field and buttons find their own textures.
CWidgetResources s_inputBoxResources(std::span<const CWidgetTexture>{});

// In reference pixels: the gap between the prompt and the field, and the room under the field
// for the buttons' row.
constexpr float kFieldGap = 10.0f;
// Example: with a 40-pixel prompt the box is kBoxTextInset + 40 + 10 + 30 + 80 = kBoxTextInset +
// 160 pixels high.
constexpr float kButtonRoom = 80.0f;

// The experiment list in its dialog.
constexpr int kExperimentList = 3;

// "text of 'named' 'name' text of 'key'", as the duplicate-name messages read.
std::string NamedText(const RODAGame& controller, const char* name, const char* key) {
    // Example: with the table texts "T1" and "T2" and the name "Lab", the result is "T1 'Lab' T2".
    CDynString text;
    text.Format("%s '%s' %s", TextOf(controller.m_StringTable, "experiment_named"), name,
                TextOf(controller.m_StringTable, key));
    return text.GetText();
}

}  // namespace

CDlgInputBox::CDlgInputBox() : m_pTextBlock(new CTextBlock) {
    m_nFlags |= kModal;
}

CDlgInputBox::~CDlgInputBox() {
    delete m_pTextBlock;
}

int CDlgInputBox::Run(const char* prompt, const char* caption, CWnd* parent, uint32_t flags,
                      const char* initialText, int fieldLength, const char* allowedChars, CDynString* boundText,
                      CBaseGame* game) {
    // Returns before storing anything, so a refused call leaves the box unchanged.
    if (!parent || !(flags & kAnswerAll))
        return 0;
    SetGameRecursive(game);
    m_sPrompt = TextOrEmpty(prompt);
    m_sCaption = TextOrEmpty(caption);
    SetName(m_sCaption);
    m_nAnswerFlags = flags;
    m_sInitialText = TextOrEmpty(initialText);
    m_nFieldLength = fieldLength;
    m_sAllowedChars = TextOrEmpty(allowedChars);
    m_pBoundText = boundText;

    auto* field = new CEditBound;
    field->SetGameRecursive(game);
    field->SetName(CDynString("Edit", 0));
    field->SetText(m_sInitialText.GetText());
    field->SetMaxLength(fieldLength);
    field->SetAllowedChars(m_sAllowedChars.GetText());
    field->SetBoundText(boundText);
    // The field's rectangles are set before it is created and added.
    LayOut(game, field);
    field->OnCreate();
    // First among the children, the field takes the focus the box is shown with.
    AddChild(field, kFieldID);
    AddAnswerButtons(this, flags, game);

    // The parent gives the box its next free ID, which Close later sends back to it.
    parent->AddChildNextID(this);
    if (game) {
        float metrics[4];
        game->GetGuiMetrics(metrics);
        SetScale(metrics[2], metrics[3]);
    }
    Show();
    return 1;
}

void CDlgInputBox::LayOut(CBaseGame* game, CEditBound* field) {
    float promptHeight = 0.0f;
    // Without a render device the reference width is kWidth and the height 0. Example: left =
    // kWidth/2 − kWidth/2 = 0, and top is minus half the box height.
    float metrics[4] = {kWidth, 0.0f, 1.0f, 1.0f};
    if (game && game->m_pRenderDevice) {
        s_inputBoxResources.Prepare(game);
        promptHeight = SetWrappedText(game, m_pTextBlock, m_sPrompt.GetText(), s_inputBoxResources.MenuFont());
        game->GetGuiMetrics(metrics);
    }
    const float height = kBoxTextInset + promptHeight + kFieldGap + kFieldHeight + kButtonRoom;
    const float left = metrics[0] / 2 - kWidth / 2;
    const float top = metrics[1] / 2 - height / 2;
    m_rcBase = {left, top, left + kWidth, top + height};
    // The screen rectangle is the reference one truncated to whole pixels.
    m_rcScreen = TruncatedRect(m_rcBase);
    const float fieldTop = top + kBoxTextInset + promptHeight + kFieldGap;
    field->m_rcBase = {left + kBoxTextInset, fieldTop, left + kBoxTextInset + kBoxTextWidth, fieldTop + kFieldHeight};
    field->m_rcScreen = TruncatedRect(field->m_rcBase);
}

int CDlgInputBox::Draw(CBaseGame* game) {
    CDlgSkinWood::Draw(game);
    return DrawBoxText(game, s_inputBoxResources, this, m_pTextBlock, kBlendSourceAlpha, kBlendInverseSourceAlpha);
}

int CDlgInputBox::HitTest(int x, int y) {
    return CWnd::HitTest(x, y);
}

void CDlgInputBox::OnNotify(int childId, int code) {
    auto* app = dynamic_cast<CGame*>(m_pGame);
    RODAGame* controller = app ? app->m_pController : nullptr;
    if (!controller)
        return;
    // Answer buttons use their answer flags as child IDs, so the flag value is compared directly.
    if (childId == static_cast<int>(kAnswerYes) || (childId == kFieldID && code == kNotifyEnter)) {
        Confirm(*controller);
    } else if (childId == static_cast<int>(kAnswerNo)) {
        const int32_t mode = controller->m_nQuestionMode;
        // The box goes first: a dialog the answer shows must stay the modal one.
        Close(childId);
        // While renaming, or in the mode whose No answers nothing, No only closes; in any other
        // mode the controller hears answer 0.
        if (mode != kRenaming && mode != kNoWithoutAnswer)
            controller->OnQuestionAnswer(0);
    } else if (childId == static_cast<int>(kAnswerOK) || childId == static_cast<int>(kAnswerCancel)) {
        Close(childId);
    }
}

void CDlgInputBox::Confirm(RODAGame& controller) {
    auto* field = ChildOf<CEditBound>(this, kFieldID);
    // Without the field the name is empty.
    const std::string name = field ? field->m_sText.GetText() : "";
    if (controller.m_nQuestionMode == kRenaming)
        Rename(controller, name.c_str());
    else
        SaveAs(controller, name.c_str());
}

void CDlgInputBox::Rename(RODAGame& controller, const char* name) {
    CWorldContent* lab = controller.m_pLab;
    CWorldContentRecord* record = controller.m_pExperimentToRename;
    // A record that is missing or no longer in the lab ends the rename: the mode is cleared and
    // the box closes without changes.
    if (!lab || !record || lab->IndexOf(record) < 0) {
        controller.m_nQuestionMode = 0;
        Close(kAnswerYes);
        return;
    }
    if (lab->FindRecord(name, record)) {
        // The box stays open, still renaming, for another name.
        ::Show(controller.m_pMessageList, NamedText(controller, name, "already_exsists").c_str(), 1);
        return;
    }
    CListBox* list = ChildOf<CListBox>(controller.m_pGame ? controller.m_pGame->m_pChooseLevel : nullptr,
                                       kExperimentList);
    std::string itemText;
    CListBox::Position item = {nullptr, nullptr};
    if (list) {
        // List items carry their record's pointer value as ID, so the item is found by the
        // record's address.
        item = list->FindItemByID({nullptr, nullptr}, reinterpret_cast<intptr_t>(record));
        const std::string old = list->GetItemText(item).GetText();
        // The number in front of the old name stays.
        itemText = old.substr(0, old.find(' ')) + " " + name;
    }
    // The record is renamed before saving; the list item's text changes only when SaveLab
    // succeeds.
    record->SetName(name);
    if (controller.SaveLab()) {
        ::Show(controller.m_pMessageList, TextOf(controller.m_StringTable, "lab_saved"));
        if (list && item.pNode)
            list->GetItemText(item) = itemText.c_str();
    }
    controller.m_nQuestionMode = 0;
    Close(kAnswerYes);
}

void CDlgInputBox::SaveAs(RODAGame& controller, const char* name) {
    CWorldContent* lab = controller.m_pLab;
    RODALevel* level = controller.m_pLevel;
    CGame* app = controller.m_pGame;
    if (!lab || !level || !app)
        return;
    // The record found and the overwrite mode are stored for the question's answer, the box stays
    // open, and the desktop keeps the message box's ID.
    if (CWorldContentRecord* other = lab->FindRecord(name, lab->m_pCurrent)) {
        controller.m_pRecordToOverwrite = other;
        controller.m_nQuestionMode = kOverwriteQuestion;
        const std::string text = NamedText(controller, name, "already_exsists_overwrite_q");
        const CDynString caption(TextOf(controller.m_StringTable, "name_already_exsists"), 0);
        if (CWndDesktop* desktop = app->m_pDesktop)
            desktop->m_nMessageBoxID = app->ShowMessageBox(CDynString(text.c_str(), 0), caption, desktop,
                                                           kAnswerYes | kAnswerNo);
        return;
    }
    const CWorldContentRecord* current = lab->m_pCurrent;
    // A new record is added unless the current record, the level and the typed name all carry the
    // same name. Example: current "A", level "A", typed "A" adds nothing, while typed "B" adds
    // "B".
    const bool sameName = current && strcmp(current->m_szName, level->m_szName) == 0 &&
                          strcmp(name, level->m_szName) == 0;
    if (!sameName)
        lab->AddRecord(name);
    // Longer names are cut to the level's name buffer, terminator included.
    snprintf(level->m_szName, sizeof level->m_szName, "%s", name);
    level->Save();
    controller.m_nQuestionMode = 0;
    // The box goes first: a dialog the answer shows must stay the modal one.
    Close(kAnswerYes);
    // The controller hears answer 1 only after the box is gone.
    controller.OnQuestionAnswer(1);
}

void CDlgInputBox::Close(int childId) {
    // Parent and ID are read before Destroy; only these locals are used after it.
    CWnd* parent = m_pParent;
    const int id = m_nID;
    Destroy();
    if (parent)
        parent->OnNotify(id, static_cast<int>(static_cast<uint32_t>(childId) | kAnswerMark));
}
