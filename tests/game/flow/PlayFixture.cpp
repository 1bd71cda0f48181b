/*
 * Implements the play fixture's steps. Before the game starts, it builds both labs from one
 * generated text using the lab tool. During a test, it reads the controller's and the level's
 * state and drives the pointer and keys through the driver. Board points become pixels by
 * projecting them through the render device. Nodes become pixels by searching outwards for one
 * that the pick ray hits. Each move towards a target goes through DragTo's few interpolated steps.
 */
#include "tests/game/flow/PlayFixture.h"

#include "engine/graphics/Camera.h"
#include "engine/graphics/RenderDevice.h"
#include "engine/gui/ListBox.h"
#include "engine/gui/Wnd.h"
#include "game/app/Game.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DOMWorld.h"
#include "game/scene/3DObject.h"
#include "game/scene/3DObjectList.h"
#include "game/ui/ChildLookup.h"
#include "game/ui/DlgChooseLevel.h"
#include "game/ui/DlgLabChoose.h"
#include "game/ui/DlgMemoBox.h"
#include "game/ui/WndDesktop.h"
#include "tests/support/ScenePicking.h"
#include "tests/support/ScreenPixel.h"
#include "tests/support/TempDir.h"
#include "tests/support/ToolRun.h"

namespace {

// The memo box's close button.
constexpr int kMemoCloseID = 1;
// Frames of 0.02 s: longer than the placement check waits between its looks at the board.
constexpr int kPlacementCheckFrames = 15;
// Frames of 0.02 s: the clipboard's sheets slide in within these.
constexpr int kSettleFrames = 60;
// How far from a node's middle a pixel showing it is looked for, and in which steps.
constexpr int kSearchRadius = 80;
constexpr int kSearchStep = 4;
// A pointer move in this many frames.
constexpr int kDragSteps = 4;

// Builds the lab tool's input: a header with creator, the experiment name Play, "passed no" and
// the time, then the description and the level tree, each of their lines behind a "| " prefix.
std::string PlayLabText(const char* creator) {
    std::string text = std::string("creator ") + creator + "\n\nexperiment Play\npassed no\ntime 60\n";
    text += "description\n| Put the balls on the board.\nlevel\n";
    const char* const level[] = {
        "level", "{", "\tPOSREL 0, 0, 0", "\tmo_background", "\t{", "\t\tPOSREL 0, 0, 0",
        "\t\ttmo_background_bricks", "\t\t{", "\t\t\tPOSREL 0, 0, 0", "\t\t\t3DO o_background_bricks", "\t\t\t{",
        "\t\t\t\tPOSREL 0, 0, 0.75000", "\t\t\t}", "\t\t}", "\t}", "\tlevel_elements", "\t{", "\t\tPOSREL 0, 0, 0",
        "\t\ttmo_plank", "\t\t{", "\t\t\tPOSREL -2, -1.5, 0", "\t\t}", "\t}", "\tlevel_bar", "\t{",
        "\t\tPOSREL 4, 2.20000, -0.10000", "\t\tBKS 2", "\t\ttmo_ball_tennis", "\t\t{", "\t\t\tPOSREL 0, 0, 0",
        "\t\t\tCOUNT 3", "\t\t}", "\t\ttmo_plank", "\t\t{", "\t\t\tPOSREL 0, 0, 0", "\t\t}", "\t}",
        "}",
    };
    // Each entry becomes one prefixed line with its tabs kept, so the tree's nesting reaches the
    // tool unchanged.
    for (const char* line : level)
        text += std::string("| ") + line + "\n";
    return text;
}

}  // namespace

void PlayTest::BeforeStart() {
    const struct {
        const char* file;
        const char* creator;
    } labs[] = {{"data/labs/tolp.zql", "TOLP"}, {"data/labs/sandbox.zql", "USER"}};
    for (const auto& lab : labs) {
        // Both labs share one input file, rewritten before each run, so each tool run sees only
        // its own creator.
        const std::string text = m_root.File("play-lab.txt");
        WriteText(text, PlayLabText(lab.creator));
        // The tool gets the data root, the input text and the lab file to write; any non-zero exit
        // fails the set-up.
        ASSERT_EQ(RunProgram(BRENLOW_LAB_TOOL,
                             Quoted(m_root.File("")) + " " + Quoted(text) + " " + Quoted(m_root.File(lab.file))),
                  0);
    }
}

RODAGame& PlayTest::Controller() const {
    return *Game().m_pController;
}

RODALevel& PlayTest::Level() const {
    return *Controller().m_pLevel;
}

bool PlayTest::Shown(const CWnd* window) {
    return window && (window->m_nFlags & CWnd::kVisible) != 0;
}

int PlayTest::Placed() const {
    // A level with no element group counts as zero placed instead of being dereferenced.
    return Level().m_pElements ? Level().m_pElements->m_pList->m_nCount : 0;
}

int PlayTest::Held() const {
    return Controller().m_pMOSelection->m_pList->m_nCount;
}

M3DOMObject* PlayTest::LastPlaced() const {
    // The element group's highest index is taken as the last placed; with none placed, the result
    // is null.
    return Placed() > 0 ? Level().m_pElements->GetChild(Placed() - 1) : nullptr;
}

M3DOMObject* PlayTest::BarItem(const char* name) const {
    const M3DOMObject* bar = Level().m_pLevelBar;
    // Children are walked until GetChild returns null; with no bar the loop never runs and the
    // result is null.
    for (int i = 0; M3DOMObject* item = bar ? bar->GetChild(i) : nullptr; ++i) {
        if (std::string(item->m_szName) == name)
            return item;
    }
    return nullptr;
}

POINT PlayTest::PixelOf(const CVector3& point) const {
    POINT pixel = {0, 0};
    // A point that cannot be projected records a failure but still returns {0, 0}, so the caller
    // carries on at that corner pixel.
    EXPECT_TRUE(ScreenPixelOf(Game().m_pRenderDevice, point, &pixel));
    return pixel;
}

POINT PlayTest::PixelOn(const M3DOMObject* node) const {
    POINT pixel = {0, 0};
    // The failure is recorded without stopping the test, and the caller gets {0, 0}.
    if (!PixelShowing(Game(), node, kSearchRadius, kSearchStep, &pixel))
        ADD_FAILURE() << "no pixel shows " << (node ? node->m_szName : "nothing");
    return pixel;
}

const M3DOMObject* PlayTest::PickedAt(POINT pixel) const {
    return ::PickedAt(Game(), pixel);
}

void PlayTest::DragTo(const CVector3& point) {
    const POINT to = PixelOf(point);
    const POINT from{Game().m_nPointerX, Game().m_nPointerY};
    // Integer division spaces the steps, and the last step lands exactly on the target: from (100,
    // 100) to (200, 140) the pointer visits (125, 110), (150, 120), (175, 130) and (200, 140).
    for (int step = 1; step <= kDragSteps; ++step)
        MoveTo(POINT{from.x + (to.x - from.x) * step / kDragSteps, from.y + (to.y - from.y) * step / kDragSteps});
}

void PlayTest::RestAt(const CVector3& point) {
    DragTo(point);
    m_driver.RunFrames(kRestFrames);
}

void PlayTest::StartCareer() {
    // The sheets are still sliding in, so they settle before a sheet's pixel is looked up.
    m_driver.RunFrames(kSettleFrames);
    const M3DOMObject* sheet = Game().m_pWorld->m_pInstanceTree->FindByName("clipboard_paper_new_game");
    ASSERT_NE(sheet, nullptr);
    ClickAt(PixelOn(sheet));
    ASSERT_EQ(Controller().m_bStartScreen, 0) << "the sheet was not clicked";
    CDlgMemoBox* memo = Game().m_pMemoBox;
    // The memo is closed only when it is shown, so a start without a description does not fail
    // here.
    if (Shown(memo))
        m_driver.ClickWindow(ChildOf<CWnd>(memo, kMemoCloseID));
    m_driver.RunFrames(kSettleFrames);
    ASSERT_EQ(g_pFocusWindow, Game().m_pDesktop);
}

void PlayTest::EnterEditor() {
    m_driver.RunFrames(kSettleFrames);
    const M3DOMObject* sheet = Game().m_pWorld->m_pInstanceTree->FindByName("clipboard_paper_editor");
    ASSERT_NE(sheet, nullptr);
    ClickAt(PixelOn(sheet));
    CWnd* labs = Game().m_pLabChooseEnhanced;
    ASSERT_TRUE(Shown(labs));
    m_driver.ClickWindow(ChildOf<CWnd>(labs, CDlgLabChoose::kChooseID));
    // The choice is taken with the click that made it.
    ASSERT_EQ(Controller().m_bStartScreen, 0);
    ASSERT_EQ(Controller().m_bModeGame, 0);
    CDlgChooseLevel* choice = Game().m_pChooseLevel;
    ASSERT_TRUE(Shown(choice));
    const CListBox* list = ChildOf<CListBox>(choice, CDlgChooseLevel::kListID);
    ASSERT_NE(list, nullptr);
    // The first row's centre is double-clicked; the name check below proves it held Play.
    const POINT row = GameDriver::RowCentre(*list, 0);
    m_driver.DoubleClick(row.x, row.y);
    m_driver.RunFrames(kSettleFrames);
    ASSERT_STREQ(Level().m_szName, "Play");
    ASSERT_EQ(g_pFocusWindow, Game().m_pDesktop);
}

void PlayTest::PlaceFromBar(const char* name, const CVector3& point) {
    M3DOMObject* item = BarItem(name);
    ASSERT_NE(item, nullptr) << name;
    // The click on the bar item picks it up, and the later click at the point sets it down.
    ClickAt(PixelOn(item));
    DragTo(point);
    // The placement is checked again a moment later.
    m_driver.RunFrames(kPlacementCheckFrames);
    ClickAt(PixelOf(point));
    // Escape drops whatever the hand may still hold; the check of Held() confirms the hand is
    // empty.
    m_driver.TypeKey(RODAGame::kEscapeKey);
    ASSERT_EQ(Held(), 0);
}

void PlayTest::DrawRubberBand(const CVector3& from, const CVector3& to) {
    MoveTo(PixelOf(from));
    // The band spans from the press at the first corner to the release, which comes only after
    // DragTo's last step.
    m_driver.Press();
    DragTo(to);
    m_driver.Release();
}

void PlayTest::CarryTo(M3DOMObject* element, const CVector3& point) {
    // The press lands on a pixel that shows the element itself, so the drag moves its held group.
    MoveTo(PixelOn(element));
    m_driver.Press();
    DragTo(point);
    m_driver.Release();
}
