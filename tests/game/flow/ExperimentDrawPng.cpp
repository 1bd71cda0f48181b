// Draws one frame of an experiment in the editor for a person to look at: belt gears and
// batteries with lamps linked by belts and cables, fuzes, a powered lightning's arc, balls with
// goal, anti-goal and unlock marks and target lines, emitting sparks and the level bar's counts;
// built with SHOW_CERTIFICATE, the certificate's sheet and texts over it:
// experiment_draw_png <out.png>.
#include <string>

#include "game/flow/RODAGame.h"
#include "game/scene/3DOMObject.h"
#include "tests/game/app/GameFramePicture.h"
#include "tests/game/app/GameRenderScene.h"
#include "tests/support/BusyExperiment.h"
#include "tests/support/GameRoot.h"
#include "tests/support/PixelFrame.h"
#include "tests/support/SceneWindow.h"

namespace experiment_draw_png {

namespace {

constexpr double kFrame = 0.02;
// Long enough for the sparks to fly and the cables to hang.
constexpr int kSettlingFrames = 50;

bool RenderFrame(CSceneWindow* window, PixelFrame* frame, std::string* error) {
    CSceneWindowGame game(window);
    if (!game.StartEngine() || game.Init() != 1 || !game.m_pController) {
        *error = "the game did not start (is there a display?)";
        return false;
    }
    BusyExperiment busy;
    busy.elements = 40;
    busy.links = 6;
    busy.fuzes = 3;
    busy.sparks = 2;
    if (!BuildBusyExperiment(&game, busy, error))
        return false;
    game.m_nShadows = 1;
    for (int i = 0; i < kSettlingFrames; ++i)
        game.Step(kFrame);
#ifdef SHOW_CERTIFICATE
    if (!game.m_pController->m_pMOCertificate) {
        *error = "no certificate";
        return false;
    }
    game.m_pController->m_pMOCertificate->SetVisible(1);
#endif
    // The pointer's rest opens the context menu; the picture shows the board.
    if (game.m_pController->m_pMOContextMenu)
        game.m_pController->m_pMOContextMenu->SetVisible(0);
    game.Render();
    *frame = window->Grab();
    return true;
}

}  // namespace

}  // namespace experiment_draw_png

int main(int argc, char** argv) {
    const auto copyPristineSet = [](const GameRoot& root, std::string* error) {
        return root.CopyFrom(BRENLOW_DATA_DIR, error);
    };
    return RunGameFramePicture("experiment_draw_png", argc, argv, copyPristineSet, &experiment_draw_png::RenderFrame);
}
