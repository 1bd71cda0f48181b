// Draws the career's two dialogs for a person to look at, through the game started as the
// program starts it on a game root whose career lab holds several passed experiments:
// career_dialog_pictures_png <game root> <output folder> [<width> <height>] writes
// start-level.png, the start-level dialog over the start screen with its list filled by the
// controller, then level-done-own-solution.png and level-done-spoiler.png, the level-done
// dialog after a solve of the lab's first experiment with its toggle button pressed once (the
// lab's solution shown) and twice (the player's own again), each labelled for the next press. With a size the game's window takes it first.
// Where start-up fails it writes nothing, prints the log's failing lines and exits 1.
#include <cstdio>
#include <filesystem>

#include "engine/gui/NotifyCodes.h"
#include "game/app/Game.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/ui/DlgLevelDone.h"
#include "game/ui/DlgMemoBox.h"
#include "game/ui/DlgStartLevel.h"
#include "tests/support/GameDriver.h"
#include "tests/support/PictureProgram.h"

namespace {

constexpr const char* kProgram = "career_dialog_pictures_png";
// Frames shown before a picture is taken, so that the dialog's first frame is not the one read.
constexpr int kSettleFrames = 2;

bool WritePicture(GameDriver& driver, const std::filesystem::path& path) {
    driver.RunFrames(kSettleFrames);
    if (!driver.WritePng(path.string())) {
        fprintf(stderr, "%s: cannot write %s\n", kProgram, path.c_str());
        return false;
    }
    printf("%s: wrote %s\n", kProgram, path.c_str());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    GameDriver driver;
    std::filesystem::path folder;
    if (const int status = StartPictureProgram(kProgram, argc, argv, driver, &folder))
        return status;
    CGame& game = *driver.Game();
    RODAGame& controller = *game.m_pController;
    int result = 0;

    controller.FillStartLevelList();
    game.m_pStartLevel->Show();
    game.m_pStartLevel->FocusFirst();
    if (!WritePicture(driver, folder / "start-level.png"))
        result = 1;
    game.m_pStartLevel->Hide();

    // The first experiment solved in its run, the dialog shown as the goal test shows it.
    controller.StartNewGame(0);
    RODALevel& level = *controller.m_pLevel;
    level.StartStop();
    level.bCompleted = 1;
    ++level.m_nLevelCompletedTries;
    // The experiment's description box, shown by the career's start, is closed first.
    game.m_pMemoBox->Hide();
    CDlgLevelDone& dialog = *game.m_pLevelDone;
    dialog.Show();
    dialog.FocusFirst();
    dialog.OnNotify(CDlgLevelDone::kToggleSolutionID, kNotifyClick);
    if (!WritePicture(driver, folder / "level-done-own-solution.png"))
        result = 1;
    dialog.OnNotify(CDlgLevelDone::kToggleSolutionID, kNotifyClick);
    if (!WritePicture(driver, folder / "level-done-spoiler.png"))
        result = 1;
    return result;
}
