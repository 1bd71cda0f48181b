// Draws every dialog of a game root for a person to look at, through the game started as the
// program starts it: dialog_pictures_png <game root> <output folder> [<width> <height>] writes
// <folder>/<script>.png for each dialog script, the dialog shown alone over the start screen as
// the game shows it (the options dialog filled from the settings by its own Show), with its
// lists filled: the labs by the lab list, two own labs made beside the set's, the experiments of the
// editor's lab by the experiment list, the start-level list with the same experiments added
// directly; the file dialog's name field holds text, the memo box a read-only text of 40
// lines scrolled down three lines with its cursor shown, the level property dialog filled as the
// editor fills it (a description of three paragraphs, time 120, background 5, gravity 1), the
// credits page with its headings and lines. Then experiment-choice.png, the experiment choice as
// the controller opens it with the fifth experiment selected. Then message boxes asked through
// the application:
// message-box-1.png to message-box-3.png with one, two and three buttons,
// message-box-5-lines.png with a text of five lines. Then the file dialog opened on a folder of
// two subfolders and three experiment files among others (file-open-folder.png) and on the
// drives (file-open-drives.png). Then, over the start screen, hover-hint.png holds a hint of
// two lines near the right
// edge and message-list.png three messages, as the game's drawing will show them; then
// widgets.png, the buttons, choosers, scroll arrows and sliders each drawn focused beside a copy
// that is not, and a button the pointer holds down. With a size the game's window takes it
// first. The game runs in the root itself.
// Where start-up fails it writes nothing, prints the log's failing lines and exits 1.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <utility>

#include "engine/core/Timer.h"
#include "engine/graphics/Gfx.h"
#include "engine/graphics/RenderDevice.h"
#include "engine/gui/AnswerFlags.h"
#include "engine/gui/Dlg.h"
#include "engine/gui/Edit.h"
#include "engine/gui/NotifyCodes.h"
#include "engine/platform/InputDevice.h"
#include "game/app/Game.h"
#include "game/app/GameFiles.h"
#include "game/files/ScriptKey.h"
#include "game/files/WorldContent.h"
#include "game/files/WorldContentRecord.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/ui/BtnChoose.h"
#include "game/ui/BtnMessageBox.h"
#include "game/ui/BtnScroll.h"
#include "game/ui/Captions.h"
#include "game/ui/ChildLookup.h"
#include "game/ui/DlgChooseLevel.h"
#include "game/ui/DlgCreditsMenu.h"
#include "game/ui/DlgFileOpen.h"
#include "game/ui/DlgInputBox.h"
#include "game/ui/DlgLabChoose.h"
#include "game/ui/DlgLevelDone.h"
#include "game/ui/DlgLevelProperty.h"
#include "game/ui/DlgMemoBox.h"
#include "game/ui/DlgOptionMenu.h"
#include "game/ui/DlgSkinWood.h"
#include "game/ui/DlgStartLevel.h"
#include "game/ui/EditSkinWood.h"
#include "game/ui/HoverHint.h"
#include "game/ui/ListBoxLevelChoose.h"
#include "game/ui/MemoField.h"
#include "game/ui/Slider.h"
#include "game/ui/WndDesktop.h"
#include "game/ui/MessageListView.h"
#include "tests/support/GameDriver.h"
#include "tests/support/GameFrames.h"
#include "tests/support/PictureProgram.h"
#include "tests/support/TempDir.h"

namespace {

constexpr const char* kProgram = "dialog_pictures_png";
constexpr int kListID = 3;
// Frames shown before a picture is taken, so that the dialog's first frame is not the one read.
constexpr int kSettleFrames = 2;
// The hint shown, a scene node's key, and the scale the controller draws hints at.
constexpr const char* kHintKey = "mo_button_clear";
constexpr float kHintScale = 0.4f;
constexpr const char* kMessageKeys[] = {"new_lab_created", "lab_saved", "lab_deleted"};
constexpr int kMemoScrollDownID = 4;
// The cursor shows in the first quarter of every half second of the game's timer; at most a
// half second of frames brings it back.
constexpr int kBlinkFrames = 25;
constexpr double kBlinkPeriod = 0.5;
constexpr double kBlinkShownBefore = 0.2;

// What a dialog's lists show in its picture.
enum class EContent { kNone, kLabs, kEditorLabs, kExperiments, kStartLevel, kNameField, kLongMemo, kProperties };
// The file dialog's name field.
constexpr int kFileNameFieldID = 10;

struct DialogPicture {
    CDlg* dialog;
    EContent content;
};

// The dialogs in the order of their scripts, each with what its lists show.
void ListDialogs(CGame& game, DialogPicture (&pictures)[std::size(kDialogScripts)]) {
    const DialogPicture all[] = {
        {game.m_pOptionMenu, EContent::kNone},        {game.m_pCreditsMenu, EContent::kNone},
        {game.m_pChooseLevel, EContent::kExperiments}, {game.m_pLabChoose, EContent::kLabs},
        {game.m_pLabChooseEnhanced, EContent::kEditorLabs}, {game.m_pFileOpen, EContent::kNameField},
        {game.m_pMemoBox, EContent::kLongMemo},       {game.m_pLevelProperty, EContent::kProperties},
        {game.m_pLevelDone, EContent::kNone},         {game.m_pStartLevel, EContent::kStartLevel},
    };
    static_assert(std::size(all) == std::size(kDialogScripts), "a picture for every dialog");
    std::copy(std::begin(all), std::end(all), std::begin(pictures));
}

// "Line 1" to "Line 40" of a description, read-only, scrolled down three lines, the cursor
// on the sixth line after its fourth character.
void FillLongMemo(CDlgMemoBox* box) {
    std::string text;
    for (int i = 1; i <= 40; ++i)
        text += (i > 1 ? "\n" : "") + std::string("Line ") + std::to_string(i) + " of a description";
    box->SetText(text.c_str());
    box->SetEditable(0);
    CMemoField* memo = box->Memo();
    if (!memo)
        return;
    const int keys[] = {kKeyArrowDown, kKeyArrowDown, kKeyArrowDown, kKeyArrowDown, kKeyArrowDown,
                        kKeyArrowRight, kKeyArrowRight, kKeyArrowRight, kKeyArrowRight};
    for (const int key : keys) {
        CInputEvent event = {CInputDevice::kKeyDown, key};
        memo->OnKey(&event);
    }
    for (int i = 0; i < 3; ++i)
        box->OnNotify(kMemoScrollDownID, kNotifyClick);
}

void Fill(CGame& game, const DialogPicture& picture) {
    RODAGame* controller = game.m_pController;
    switch (picture.content) {
    case EContent::kNone:
        return;
    case EContent::kLabs:
        controller->ListLabs(0);
        return;
    case EContent::kEditorLabs:
        controller->ListLabs(1);
        return;
    case EContent::kExperiments:
        controller->FillExperimentList();
        return;
    case EContent::kLongMemo:
        FillLongMemo(game.m_pMemoBox);
        return;
    case EContent::kStartLevel:
        if (auto* list = ChildOf<CListBoxLevelChoose>(picture.dialog, kListID)) {
            list->Clear();
            for (CWorldContentRecord* record : controller->m_pLab->GetRecords())
                list->AddItem({nullptr, nullptr}, record->m_szName, reinterpret_cast<intptr_t>(record), 0);
            list->SelectFirst();
        }
        return;
    case EContent::kNameField:
        if (auto* field = ChildOf<CEditString>(picture.dialog, kFileNameFieldID))
            field->SetText("Rolling ball \xC4");
        return;
    case EContent::kProperties:
        // As the editor's button fills it, its choosers showing background 5 and gravity 1.
        game.m_pLevelProperty->SetEditString("Domino run");
        game.m_pLevelProperty->SetText(
            "A ball, a ramp and a candle.\n\nLight the candle with the ball: let it roll down the ramp and "
            "into the dominoes.\n\nThe last domino tips the lighter over the wick.");
        game.m_pLevelProperty->SetEditNumber(120);
        game.m_pLevelProperty->Show(5, 1);
        return;
    }
}

struct MessageBoxPicture {
    const char* name;
    const char* textKey;
    const char* caption;
    uint32_t flags;
};

// The answers a picture's box offers, one to three buttons, and a question long enough for
// five lines.
constexpr MessageBoxPicture kMessageBoxes[] = {
    {"message-box-1.png", "lab_saved", "lab_saved", kAnswerOK},
    {"message-box-2.png", "want_to_exit_q", "exit_q", kAnswerYes | kAnswerNo},
    {"message-box-3.png", "want_to_save_experiment_as_q", "save_experiment_as", kAnswerYes | kAnswerNo | kAnswerCancel},
    {"message-box-5-lines.png", nullptr, "name_already_exsists", kAnswerYes | kAnswerNo},
};
constexpr const char* kLongQuestion =
    "The experiment named 'Rolling ball with three dominoes, a candle and a balloon' already exists in this lab. "
    "Do you want to replace it with the one you built now? The old one is lost then.";

// A widget drawn as the focus window, whichever window holds the focus.
template <class Widget>
class CDrawnFocused : public Widget {
public:
    int Draw(CBaseGame* game) override {
        CWnd* focus = g_pFocusWindow;
        g_pFocusWindow = this;
        const int result = Widget::Draw(game);
        g_pFocusWindow = focus;
        return result;
    }
};

// The widget placed in the stage at (x, y) of the stage's base rectangle, w by h, with its
// Name, made (its OnCreate run) as a dialog script makes it.
template <class Widget>
Widget* Place(CWnd* stage, Widget* widget, int id, float x, float y, float w, float h, const char* name) {
    const CWndRect& at = stage->m_rcBase;
    widget->m_rcBase = {at.left + x, at.top + y, at.left + x + w, at.top + y + h};
    widget->m_rcScreen = widget->m_rcBase;
    widget->SetName(CDynString(name, 0));
    stage->AddChild(widget, id);
    widget->OnCreate();
    return widget;
}

CBtnChoose* Chooser(CBtnChoose* chooser, const char* current) {
    for (const char* text : {"800 x 600", "1024 x 768", "1600 x 1200"})
        chooser->AddItem(text, 0, 0);
    chooser->SelectByText(current);
    return chooser;
}

CSlider* Slider(CSlider* slider, int position) {
    slider->m_nPos = position;
    return slider;
}

// A wooden dialog holding each widget unfocused on the left and focused on the right, and a
// pressed button on the right of the buttons' row; the button to hold down is returned.
CWnd* ShowWidgetStage(CGame& game) {
    auto* stage = new CDlgSkinWood;
    stage->m_rcBase = {192.0f, 164.0f, 832.0f, 604.0f};
    stage->SetName(CDynString("caption_options", 0));
    Place(stage, new CBtnMessageBox, 1, 40, 64, 150, 32, "OK");
    Place(stage, new CDrawnFocused<CBtnMessageBox>, 2, 240, 64, 150, 32, "Cancel");
    CWnd* pressed = Place(stage, new CDrawnFocused<CBtnMessageBox>, 3, 440, 64, 150, 32, "button_apply");
    Chooser(Place(stage, new CBtnChoose, 4, 40, 140, 168, 25, "choice_resolution"), "800 x 600");
    Chooser(Place(stage, new CDrawnFocused<CBtnChoose>, 5, 240, 140, 168, 25, "choice_resolution"), "1024 x 768");
    Slider(Place(stage, new CSlider, 6, 40, 200, 168, 25, "slider_effects_volume"), 30);
    Slider(Place(stage, new CDrawnFocused<CSlider>, 7, 240, 200, 168, 25, "slider_effects_volume"), 70);
    Place(stage, new CBtnScroll, 8, 40, 260, 64, 20, "scroll_up");
    Place(stage, new CBtnScroll, 9, 240, 260, 64, 20, "scroll_down");
    game.m_pDesktop->AddChild(stage, 60);
    stage->SetGameRecursive(&game);
    stage->SetScale(game.m_fGuiScaleX, game.m_fGuiScaleY);
    stage->Show();
    return pressed;
}

// A hint of two lines at the pointer near the screen's right edge, so that it opens to the left.
void DrawHoverHint(CGame& game) {
    RODAGame* controller = game.m_pController;
    CHoverHint hint(&controller->m_StringTable);
    const double times[] = {0.0, 1.5};
    for (const double& time : times)
        hint.Update(kHintKey, 0, 0, &time);
    float metrics[4];
    game.GetGuiMetrics(metrics);
    CRenderDevice* device = game.m_pRenderDevice;
    const int x = static_cast<int>(device->m_nWidth) - 40;
    const int y = static_cast<int>(device->m_nHeight) / 3;
    hint.Draw(x, y, "\n(3/5)", metrics, device, game.m_pMenuFont ? game.m_pMenuFont->GetFont() : nullptr,
              game.m_pMenuFontTexture, kHintScale, kHintScale);
}

// Three messages in the top-left corner, where the controller draws them.
void DrawMessages(CGame& game) {
    float metrics[4];
    game.GetGuiMetrics(metrics);
    game.m_pController->m_pMessageList->Draw(0, 16, 16, metrics);
}

// The memo focused, and frames run until its cursor is in the shown part of its blink.
void ShowCursor(GameDriver& driver, CWnd* memo) {
    CGame& game = *driver.Game();
    if (!memo || !game.m_pTimer)
        return;
    g_pFocusWindow = memo;
    for (int i = 0; i < kBlinkFrames && std::fmod(game.m_pTimer->GetElapsed(), kBlinkPeriod) >= kBlinkShownBefore; ++i)
        driver.RunFrame();
}

// The game's frame, with the overlay drawn over it when there is one, written as a picture and
// said so; false when it cannot be written.
bool WritePicture(GameDriver& driver, const std::string& path, void (*overlay)(CGame&)) {
    if (!driver.WritePngWith(path, overlay)) {
        fprintf(stderr, "%s: cannot write %s\n", kProgram, path.c_str());
        return false;
    }
    printf("%s: wrote %s\n", kProgram, path.c_str());
    return true;
}

// The file dialog opened through its Open on a folder made in the root, then on the drives; the
// folder is removed afterwards. False when a picture cannot be written.
bool WriteFileDialogPictures(GameDriver& driver, CGame& game, const std::filesystem::path& output) {
    const std::filesystem::path files = std::filesystem::current_path() / "file-dialog-folder";
    std::error_code failure;
    std::filesystem::create_directories(files / "Domino runs", failure);
    std::filesystem::create_directories(files / "Balloons", failure);
    for (const char* name :
         {"Rolling ball.zqe", "Seesaw.zqe", "Candle and fuze.zqe", "notes.txt", "Old.ZQE", "Seesaw.zqe.bak"})
        WriteText((files / name).string(), "x");
    const std::string directory = "C:" + files.string();
    struct Opened {
        const char* picture;
        const char* caption;
        const char* button;
        const char* directory;
        const char* defaultName;
    };
    const Opened opened[] = {
        {"file-open-folder.png", "Export experiment", "Save", directory.c_str(), "Rolling ball \xC4"},
        {"file-open-drives.png", "Import experiment", "Load", nullptr, nullptr},
    };
    CDlgFileOpen* dialog = game.m_pFileOpen;
    dialog->SetExtension("zqe");
    bool written = true;
    for (const Opened& open : opened) {
        dialog->Open(open.caption, open.button, open.directory, open.defaultName);
        driver.RunFrames(kSettleFrames);
        written = WritePicture(driver, (output / open.picture).string(), nullptr) && written;
        dialog->Hide();
        driver.RunFrame();
    }
    std::filesystem::remove_all(files, failure);
    return written;
}

// The save-as box as the controller opens it over the editor, then the question it asks when
// the name typed is another experiment's, over it; both closed afterwards. False when a
// picture cannot be written.
bool WriteInputBoxPictures(GameDriver& driver, CGame& game, const std::filesystem::path& output) {
    RODAGame& controller = *game.m_pController;
    snprintf(controller.m_pLevel->m_szName, sizeof controller.m_pLevel->m_szName, "%s", "Rolling ball");
    controller.SaveExperimentAs(0);
    CWnd* box = game.m_pDesktop->GetChildByID(game.m_pDesktop->m_nInputBoxID);
    driver.RunFrames(kSettleFrames);
    bool written = box && WritePicture(driver, (output / "input-box-save-as.png").string(), nullptr);
    CWorldContentRecord* other = controller.m_pLab->GetRecord(0);
    auto* field = box ? dynamic_cast<CEdit*>(box->GetChildByID(CDlgInputBox::kFieldID)) : nullptr;
    if (field && other) {
        field->SetText(other->m_szName);
        box->OnNotify(kAnswerYes, 0);
    }
    driver.RunFrames(kSettleFrames);
    CWnd* question = game.m_pDesktop->GetChildByID(game.m_pDesktop->m_nMessageBoxID);
    written = question && question != box && WritePicture(driver, (output / "input-box-overwrite.png").string(), nullptr) &&
              written;
    if (question && question != box)
        question->Destroy();
    if (box)
        box->Destroy();
    controller.m_nQuestionMode = 0;
    driver.RunFrame();
    return written;
}

// Two own labs beside the set's, as the editor's lab chooser makes them: empty, with the
// player's header. False when one cannot be written.
bool AddOwnLabs(CGame& game) {
    const RODAGame& controller = *game.m_pController;
    bool written = true;
    for (const char* name : {"Domino runs", "Mein Labor"}) {
        CWorldContent lab(&game);
        lab.SetDirectory(controller.m_pLab->m_szDirectory);
        lab.SetSuffix(controller.m_pLab->m_szSuffix);
        if (!lab.Save(name, controller.m_szPlayerHeader, RODAGame::kHeaderSize, kScriptKey)) {
            fprintf(stderr, "%s: cannot write the lab %s\n", kProgram, name);
            written = false;
        }
    }
    return written;
}

// The experiment choice as the controller opens it, the fifth experiment the one last edited and
// so selected and scrolled to; hidden afterwards with the screen mode back. False when the
// picture cannot be written.
bool WriteExperimentChoicePicture(GameDriver& driver, CGame& game, const std::filesystem::path& output) {
    RODAGame& controller = *game.m_pController;
    controller.m_pLab->m_pCurrent = controller.m_pLab->GetRecord(4);
    controller.ShowExperimentSelection();
    driver.RunFrames(kSettleFrames);
    const bool written = WritePicture(driver, (output / "experiment-choice.png").string(), nullptr);
    game.m_pChooseLevel->Hide();
    controller.nMode = 0;
    driver.RunFrame();
    return written;
}

// The script's name without its folder and suffix.
std::string PictureName(const char* scriptPath) {
    return std::filesystem::path(scriptPath).stem().string();
}

}  // namespace

int main(int argc, char** argv) {
    GameDriver driver;
    std::filesystem::path folder;
    if (const int status = StartPictureProgram(kProgram, argc, argv, driver, &folder))
        return status;
    CGame& game = *driver.Game();
    // The experiments come from the editor's lab.
    game.m_pController->LoadLab();

    DialogPicture pictures[std::size(kDialogScripts)];
    ListDialogs(game, pictures);
    int result = AddOwnLabs(game) ? 0 : 1;
    for (size_t i = 0; i < std::size(kDialogScripts); ++i) {
        const DialogPicture& picture = pictures[i];
        Fill(game, picture);
        // The options dialog fills its choosers and sliders in its own Show, as the game shows it.
        if (picture.dialog == game.m_pOptionMenu) {
            game.m_pOptionMenu->Show();
        } else {
            picture.dialog->Show();
            picture.dialog->FocusFirst();
        }
        driver.RunFrames(kSettleFrames);
        if (picture.content == EContent::kLongMemo)
            ShowCursor(driver, game.m_pMemoBox->Memo());
        if (!WritePicture(driver, (folder / (PictureName(kDialogScripts[i].path) + ".png")).string(), nullptr))
            result = 1;
        picture.dialog->Hide();
        driver.RunFrame();
    }

    if (!WriteExperimentChoicePicture(driver, game, folder))
        result = 1;

    for (const MessageBoxPicture& box : kMessageBoxes) {
        const CDynString text(box.textKey ? TextOf(game.m_pController->m_StringTable, box.textKey) : kLongQuestion, 0);
        const int id = game.ShowMessageBox(text, CDynString(box.caption, 0), game.m_pDesktop, box.flags);
        driver.RunFrames(kSettleFrames);
        if (!id || !WritePicture(driver, (folder / box.name).string(), nullptr))
            result = 1;
        if (CWnd* shown = game.m_pDesktop->GetChildByID(id))
            shown->Destroy();
        driver.RunFrame();
    }

    if (!WriteFileDialogPictures(driver, game, folder))
        result = 1;
    if (!WriteInputBoxPictures(driver, game, folder))
        result = 1;

    RODAGame* controller = game.m_pController;
    for (const char* key : kMessageKeys)
        controller->m_pMessageList->Add(TextOf(controller->m_StringTable, key), 0);
    const std::pair<const char*, void (*)(CGame&)> overlays[] = {{"hover-hint.png", DrawHoverHint},
                                                                 {"message-list.png", DrawMessages}};
    for (const auto& [name, draw] : overlays) {
        if (!WritePicture(driver, (folder / name).string(), draw))
            result = 1;
    }
    const POINT held = GameDriver::Centre(ShowWidgetStage(game));
    driver.MovePointer(held.x, held.y);
    driver.Press();
    driver.RunFrames(kSettleFrames);
    if (!WritePicture(driver, (folder / "widgets.png").string(), nullptr))
        result = 1;
    driver.Release();
    return result;
}
