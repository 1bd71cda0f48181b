/*
 * Owns the game's graphics, shader and sound handlers, its dialogs and desktop, the world and the
 * controller. CreateGameObjects makes the handlers before the world, which is handed the game
 * graphics, the shaders, the render device and the step-time fields. Tear-down runs in two parts.
 * DeleteGameObjects drops the widgets' hold on resources, then frees the controller, the world and
 * the handlers. DeleteWindowsOutsideTheTree frees only windows that have no parent. The destructor
 * runs both, and because each pointer is cleared after its delete, a second pass deletes nothing
 * twice.
 */
#include "game/app/Game.h"

#include "engine/graphics/Camera.h"
#include "engine/graphics/GfxHandler.h"
#include "engine/graphics/RenderDevice.h"
#include "engine/graphics/ShaderHandler.h"
#include "engine/sound/SoundHandler.h"
#include "game/flow/RODAGame.h"
#include "game/scene/3DOMWorld.h"
#include "game/ui/DlgChooseLevel.h"
#include "game/ui/DlgCreditsMenu.h"
#include "game/ui/DlgFileOpen.h"
#include "game/ui/DlgLabChoose.h"
#include "game/ui/DlgLevelDone.h"
#include "game/ui/DlgLevelProperty.h"
#include "game/ui/DlgMemoBox.h"
#include "game/ui/DlgOptionMenu.h"
#include "game/ui/DlgStartLevel.h"
#include "game/ui/WidgetResources.h"
#include "game/ui/WndDesktop.h"

CGame* g_pGame = nullptr;
int32_t g_bStartUpFailed = 0;

namespace {

// Clearing the pointer after the delete turns any later call on the same member into a delete of
// null, which does nothing.
template <class T>
void DeleteAndClear(T*& object) {
    delete object;
    object = nullptr;
}

}  // namespace

CGame::CGame() {
    m_fFramesPerSecond = 0.0f;
}

CGame::~CGame() {
    if (m_pDisplayModes) {
        m_pDisplayModes->RemoveAll();
        DeleteAndClear(m_pDisplayModes);
    }
    // The device's camera pointer is cleared only when it is this game's camera, so the device is
    // not left holding a camera about to be freed.
    if (m_pRenderDevice && m_pRenderDevice->m_pCamera == m_pCamera)
        m_pRenderDevice->m_pCamera = nullptr;
    DeleteAndClear(m_pCamera);
    // A shut-down that ran deleted these already.
    DeleteGameObjects();
    DeleteWindowsOutsideTheTree();
}

void CGame::CreateGameObjects() {
    m_pGuiGfx = new CGfxHandler;
    m_pGameGfx = new CGfxHandler;
    m_pLoadingGfx = new CGfxHandler;
    m_pShaderHandler = new CShaderHandler;
    m_pSoundHandler = new CSoundHandler;
    m_pDesktop = new CWndDesktop;
    m_pOptionMenu = new CDlgOptionMenu;
    m_pCreditsMenu = new CDlgCreditsMenu;
    m_pMemoBox = new CDlgMemoBox;
    m_pLevelProperty = new CDlgLevelProperty;
    m_pLevelDone = new CDlgLevelDone;
    m_pFileOpen = new CDlgFileOpen;
    m_pStartLevel = new CDlgStartLevel;
    m_pChooseLevel = new CDlgChooseLevel;
    m_pLabChoose = new CDlgLabChoose;
    m_pLabChooseEnhanced = new CDlgLabChooseEnhanced;
    // m_pRenderDevice is read here as it stands, so it must be set before this call.
    m_pWorld = new M3DOMWorld(m_pGameGfx, m_pShaderHandler, m_pRenderDevice, m_pLog, &m_fStepTime, &m_fTotalStepTime);
    m_pController = new RODAGame(this);
}

void CGame::DeleteGameObjects() {
    // The widgets must not draw with the graphics freed here.
    ForgetWidgetResources();
    // The world is freed before the graphics and shader handlers it was built with.
    DeleteAndClear(m_pController);
    DeleteAndClear(m_pWorld);
    DeleteAndClear(m_pGuiGfx);
    DeleteAndClear(m_pGameGfx);
    DeleteAndClear(m_pLoadingGfx);
    DeleteAndClear(m_pShaderHandler);
    DeleteAndClear(m_pSoundHandler);
}

void CGame::DeleteWindowsOutsideTheTree() {
    // A dialog in the desktop goes with it, and a desktop in the root window's tree with
    // the tree, which the frame's shut-down deletes.
    CWnd* dialogs[] = {m_pOptionMenu, m_pCreditsMenu, m_pMemoBox,     m_pLevelProperty, m_pLevelDone,
                       m_pFileOpen,   m_pStartLevel,  m_pChooseLevel, m_pLabChoose,     m_pLabChooseEnhanced};
    // A dialog with a parent is freed along with its parent's tree, so only dialogs without one
    // are deleted here.
    for (CWnd* dialog : dialogs) {
        if (dialog && !dialog->m_pParent)
            delete dialog;
    }
    if (m_pDesktop && !m_pDesktop->m_pParent)
        delete m_pDesktop;
    // Every pointer is cleared, including those of windows the tree still owns, so this game never
    // deletes or uses them again.
    m_pDesktop = nullptr;
    m_pOptionMenu = nullptr;
    m_pCreditsMenu = nullptr;
    m_pMemoBox = nullptr;
    m_pLevelProperty = nullptr;
    m_pLevelDone = nullptr;
    m_pFileOpen = nullptr;
    m_pStartLevel = nullptr;
    m_pChooseLevel = nullptr;
    m_pLabChoose = nullptr;
    m_pLabChooseEnhanced = nullptr;
}
