// Draws every dialog of a game root for a person to look at, through the game started as the
// program starts it: dialog_pictures_png <game root> <output folder> [<width> <height>] writes
// <folder>/<script>.png for each dialog script, the dialog shown alone over the start screen as
// the game shows it, with its lists filled: the labs by the lab list, the experiments of the
// editor's lab by the experiment list, the start-level list with the same experiments added
// directly. With a size the game's window takes it first. The game runs in the root itself.
// Where start-up fails it writes nothing, prints the log's failing lines and exits 1.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>

#include "engine/gui/Dlg.h"
#include "game/app/Game.h"
#include "game/app/GameFiles.h"
#include "game/files/WorldContent.h"
#include "game/files/WorldContentRecord.h"
#include "game/flow/RODAGame.h"
#include "game/ui/ChildLookup.h"
#include "game/ui/DlgChooseLevel.h"
#include "game/ui/DlgCreditsMenu.h"
#include "game/ui/DlgFileOpen.h"
#include "game/ui/DlgLabChoose.h"
#include "game/ui/DlgLevelDone.h"
#include "game/ui/DlgLevelProperty.h"
#include "game/ui/DlgMemoBox.h"
#include "game/ui/DlgOptionMenu.h"
#include "game/ui/DlgStartLevel.h"
#include "game/ui/ListBoxLevelChoose.h"
#include "tests/support/GameDriver.h"
#include "tests/support/GameFrames.h"

namespace {

constexpr const char* kProgram = "dialog_pictures_png";
constexpr int kListID = 3;
// Frames shown before a picture is taken, so that the dialog's first frame is not the one read.
constexpr int kSettleFrames = 2;

// What a dialog's lists show in its picture.
enum class EContent { kNone, kLabs, kEditorLabs, kExperiments, kStartLevel };

struct DialogPicture {
    CDlg* dialog;
    EContent content;
};

// The dialogs in the order of their scripts, each with what its lists show.
void ListDialogs(CGame& game, DialogPicture (&pictures)[std::size(kDialogScripts)]) {
    const DialogPicture all[] = {
        {game.m_pOptionMenu, EContent::kNone},        {game.m_pCreditsMenu, EContent::kNone},
        {game.m_pChooseLevel, EContent::kExperiments}, {game.m_pLabChoose, EContent::kLabs},
        {game.m_pLabChooseEnhanced, EContent::kEditorLabs}, {game.m_pFileOpen, EContent::kNone},
        {game.m_pMemoBox, EContent::kNone},           {game.m_pLevelProperty, EContent::kNone},
        {game.m_pLevelDone, EContent::kNone},         {game.m_pStartLevel, EContent::kStartLevel},
    };
    static_assert(std::size(all) == std::size(kDialogScripts), "a picture for every dialog");
    std::copy(std::begin(all), std::end(all), std::begin(pictures));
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
    case EContent::kStartLevel:
        if (auto* list = ChildOf<CListBoxLevelChoose>(picture.dialog, kListID)) {
            list->Clear();
            for (CWorldContentRecord* record : controller->m_pLab->GetRecords())
                list->AddItem({nullptr, nullptr}, record->m_szName, reinterpret_cast<intptr_t>(record), 0);
            list->SelectFirst();
        }
        return;
    }
}

// The script's name without its folder and suffix.
std::string PictureName(const char* scriptPath) {
    return std::filesystem::path(scriptPath).stem().string();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 5) {
        fprintf(stderr, "usage: %s <game root> <output folder> [<width> <height>]\n", kProgram);
        return 2;
    }
    // The folder is taken before the game moves into its root.
    const std::filesystem::path folder = std::filesystem::absolute(argv[2]);
    std::error_code failure;
    std::filesystem::create_directories(folder, failure);
    std::filesystem::current_path(argv[1], failure);
    if (failure) {
        fprintf(stderr, "%s: cannot enter %s: %s\n", kProgram, argv[1], failure.message().c_str());
        return 1;
    }
    if (argc == 5) {
        std::string error;
        if (!GameDriver::SetWindowSize(atoi(argv[3]), atoi(argv[4]), &error)) {
            fprintf(stderr, "%s: %s\n", kProgram, error.c_str());
            return 1;
        }
    }

    GameDriver driver;
    if (!driver.Start()) {
        PrintStartFailures(kProgram, GameDriver::LogFile().c_str());
        return 1;
    }
    CGame& game = *driver.Game();
    // The experiments come from the editor's lab.
    game.m_pController->LoadLab();

    DialogPicture pictures[std::size(kDialogScripts)];
    ListDialogs(game, pictures);
    int result = 0;
    for (size_t i = 0; i < std::size(kDialogScripts); ++i) {
        const DialogPicture& picture = pictures[i];
        Fill(game, picture);
        picture.dialog->Show();
        picture.dialog->FocusFirst();
        driver.RunFrames(kSettleFrames);
        const std::string path = (folder / (PictureName(kDialogScripts[i].path) + ".png")).string();
        if (driver.WritePng(path)) {
            printf("%s: wrote %s\n", kProgram, path.c_str());
        } else {
            fprintf(stderr, "%s: cannot write %s\n", kProgram, path.c_str());
            result = 1;
        }
        picture.dialog->Hide();
        driver.RunFrame();
    }
    return result;
}
