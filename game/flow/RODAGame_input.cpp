// The controller's input pass, once a frame after the fixed steps: the pause key, the professor
// and his clips, the pointer on the board, the scene's furniture, the key commands, what lies
// under the pointer, the context menu, the scene's buttons, the mouse's press, drag and release,
// and what follows every frame after them.
#include "engine/gui/Wnd.h"
#include "game/app/Game.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/ui/WndDesktop.h"

bool RODAGame::DesktopHasFocus() const {
    return m_pGame && m_pGame->m_pDesktop && g_pFocusWindow == m_pGame->m_pDesktop;
}

void RODAGame::Update(double dt) {
    if (UpdatePauseKey())
        return;
    UpdateProfessor(dt);
    UpdateMenuClips();
    PlaceAtPointer();
    UpdateSceneFurniture();
    UpdateIdleClips();
    UpdateLevelBarPlank();
    RunKeyCommands();
    PickUnderPointer();
    UpdateContextMenuOffer();
    if (DesktopHasFocus())
        OnButton();
    TrackPointerRest();
    if (!m_pLevel || !m_pLevel->m_bRunning)
        UpdateMouse();
    UpdateAfterInput();
}
