// The game played from injected input only, as the program runs it on a copy of the default
// data set: from the start screen into a career by its "new game" sheet, an element taken from
// the level bar and put on the board, the run started and stopped by its key; the pointer
// resting on a placed element opens its context menu, which closes when the pointer leaves it.
#include <gtest/gtest.h>

#include <string>


#include "engine/gui/Wnd.h"
#include "game/app/Game.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DOMWorld.h"
#include "game/scene/3DObject.h"
#include "game/scene/3DObjectList.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/RenderDevice.h"
#include "game/ui/ChildLookup.h"
#include "engine/gui/ListBox.h"
#include "game/ui/DlgChooseLevel.h"
#include "game/ui/DlgLabChoose.h"
#include "game/ui/DlgMemoBox.h"
#include "game/ui/WndDesktop.h"
#include "tests/support/DrivenGameTest.h"
#include "tests/support/ScreenPixel.h"
#include "tests/support/TempDir.h"
#include "tests/support/ToolRun.h"

namespace input_scenarios_test {

// The memo box's close button.
constexpr int kMemoCloseID = 1;
// Frames of 0.02 s: a rest of the pointer longer than the menu waits for.
constexpr int kRestFrames = 10;
// Frames of 0.02 s: longer than the placement check waits between its looks at the board.
constexpr int kPlacementCheckFrames = 15;
// Frames of 0.02 s: the clipboard's sheets slide in within these.
constexpr int kSettleFrames = 150;
// How far from a node's middle a pixel showing it is looked for, and in which steps.
constexpr int kSearchRadius = 80;
constexpr int kSearchStep = 4;
// A pointer move in this many frames.
constexpr int kDragSteps = 4;
// The start screen's desk where no sheet or prop lies.
constexpr POINT kEmptyDeskPixel{20, 740};
// Board points: two free places, a rubber band's corners around them and the plank, one over
// the level bar and one below the board.
const CVector3 kFirstPlace(-1.0f, 0.5f, 0.0f);
const CVector3 kSecondPlace(0.5f, 1.0f, 0.0f);
const CVector3 kBandFrom(-3.0f, 2.0f, 0.0f);
const CVector3 kBandTo(1.5f, -2.0f, 0.0f);
const CVector3 kOverBar(3.8f, 0.5f, 0.0f);
const CVector3 kBelowBoard(-1.0f, -2.8f, 0.0f);

// One experiment on the bricks board: a plank placed, and balls and planks to place from the
// level bar.
std::string PlayLabText(const char* creator) {
    std::string text = std::string("creator ") + creator + "\n\nexperiment Play\npassed no\ntime 60\n";
    text += "description\n| Put the balls on the board.\nlevel\n";
    const char* const level[] = {
        "level", "{", "\tPOSREL 0, 0, 0", "\tmo_background", "\t{", "\t\tPOSREL 0, 0, 0",
        "\t\ttmo_background_bricks", "\t\t{", "\t\t\tPOSREL 0, 0, 0", "\t\t\t3DO o_background_bricks",
        "\t\t\t{", "\t\t\t\tPOSREL 0, 0, 0.75000", "\t\t\t}", "\t\t}", "\t}", "\tlevel_elements", "\t{",
        "\t\tPOSREL 0, 0, 0", "\t\ttmo_plank", "\t\t{", "\t\t\tPOSREL -2, -1.5, 0", "\t\t}", "\t}",
        "\tlevel_bar", "\t{", "\t\tPOSREL 4, 2.20000, -0.10000", "\t\tBKS 2", "\t\ttmo_ball_tennis", "\t\t{",
        "\t\t\tPOSREL 0, 0, 0", "\t\t\tCOUNT 3", "\t\t}", "\t}", "}",
    };
    for (const char* line : level)
        text += std::string("| ") + line + "\n";
    return text;
}

class InputScenariosTest : public DrivenGameTest {
protected:
    // The experiment in both the career's lab and the editor's, as the default data set names
    // them.
    void BeforeStart() override {
        const struct {
            const char* file;
            const char* creator;
        } labs[] = {{"data/labs/tolp.zql", "TOLP"}, {"data/labs/sandbox.zql", "USER"}};
        for (const auto& lab : labs) {
            const std::string text = m_root.File("play-lab.txt");
            WriteText(text, PlayLabText(lab.creator));
            ASSERT_EQ(RunProgram(BRENLOW_LAB_TOOL,
                                 Quoted(m_root.File("")) + " " + Quoted(text) + " " + Quoted(m_root.File(lab.file))),
                      0);
        }
    }

    RODAGame& Controller() const { return *Game().m_pController; }
    RODALevel& Level() const { return *Controller().m_pLevel; }

    // The pixel the node's position is drawn at.
    POINT PixelOf(const M3DOMObject* node) const {
        POINT pixel = {0, 0};
        EXPECT_TRUE(node && ScreenPixelOf(Game().m_pRenderDevice, node->m_vPos, &pixel));
        return pixel;
    }
    // A pixel whose pick ray hits an object of the node first, searched outwards from the
    // middle of its first object's world box.
    POINT PixelOn(const M3DOMObject* node) const {
        CVector3 min;
        CVector3 max;
        const C3DObject* o = node ? node->GetO(0) : nullptr;
        EXPECT_TRUE(o && o->GetWorldBounds(&min, &max));
        if (!o)
            return POINT{0, 0};
        const POINT centre = PixelOf(CVector3((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f, (min.z + max.z) * 0.5f));
        for (int radius = 0; radius < kSearchRadius; radius += kSearchStep) {
            for (int dy = -radius; dy <= radius; dy += kSearchStep) {
                for (int dx = -radius; dx <= radius; dx += kSearchStep) {
                    const POINT pixel{centre.x + dx, centre.y + dy};
                    if (PickedAt(pixel) == node)
                        return pixel;
                }
            }
        }
        ADD_FAILURE() << "no pixel shows " << node->m_szName;
        return centre;
    }
    // The node whose object the game's pick ray through the pixel hits first.
    const M3DOMObject* PickedAt(POINT pixel) const {
        CVector3 origin;
        CVector3 direction;
        if (!Game().m_pRenderDevice->GetPickRay(Game().m_pCamera, static_cast<float>(pixel.x),
                                                 static_cast<float>(pixel.y), &origin, &direction))
            return nullptr;
        const C3DObject* hit = Game().m_pWorld->m_pInstanceTree->m_pOList->Pick(origin, direction);
        return hit ? hit->m_pOwner : nullptr;
    }
    POINT PixelOf(const CVector3& point) const {
        POINT pixel = {0, 0};
        EXPECT_TRUE(ScreenPixelOf(Game().m_pRenderDevice, point, &pixel));
        return pixel;
    }
    void MoveTo(POINT pixel) { m_driver.MovePointer(pixel.x, pixel.y); }
    void ClickAt(POINT pixel) { m_driver.Click(pixel.x, pixel.y); }

    // The start screen's "new game" sheet clicked, and the experiment's description closed.
    void StartCareer() {
        m_driver.RunFrames(kSettleFrames);
        const M3DOMObject* sheet = Game().m_pWorld->m_pInstanceTree->FindByName("clipboard_paper_new_game");
        ASSERT_NE(sheet, nullptr);
        ClickAt(PixelOn(sheet));
        ASSERT_EQ(Controller().m_bStartScreen, 0) << "the sheet was not clicked";
        CDlgMemoBox* memo = Game().m_pMemoBox;
        if (memo && (memo->m_nFlags & CWnd::kVisible))
            m_driver.ClickWindow(ChildOf<CWnd>(memo, kMemoCloseID));
        m_driver.RunFrames(kSettleFrames);
        ASSERT_EQ(g_pFocusWindow, Game().m_pDesktop);
    }
    // The start screen's editor sheet clicked, the editor's lab chosen, and the experiment
    // loaded from the experiment list.
    void EnterEditor() {
        m_driver.RunFrames(kSettleFrames);
        const M3DOMObject* sheet = Game().m_pWorld->m_pInstanceTree->FindByName("clipboard_paper_editor");
        ASSERT_NE(sheet, nullptr);
        ClickAt(PixelOn(sheet));
        CWnd* labs = Game().m_pLabChooseEnhanced;
        ASSERT_TRUE(Shown(labs));
        m_driver.ClickWindow(ChildOf<CWnd>(labs, CDlgLabChoose::kChooseID));
        // The release the game sees after the lab was chosen enters the editor.
        if (Controller().nMode != 0)
            m_driver.Click(kEmptyDeskPixel.x, kEmptyDeskPixel.y);
        ASSERT_EQ(Controller().m_bStartScreen, 0);
        ASSERT_EQ(Controller().m_bModeGame, 0);
        CDlgChooseLevel* choice = Game().m_pChooseLevel;
        ASSERT_TRUE(Shown(choice));
        const CListBox* list = ChildOf<CListBox>(choice, CDlgChooseLevel::kListID);
        ASSERT_NE(list, nullptr);
        const POINT row = GameDriver::RowCentre(*list, 0);
        m_driver.DoubleClick(row.x, row.y);
        m_driver.RunFrames(kSettleFrames);
        ASSERT_STREQ(Level().m_szName, "Play");
        ASSERT_EQ(g_pFocusWindow, Game().m_pDesktop);
    }
    static bool Shown(const CWnd* window) { return window && (window->m_nFlags & CWnd::kVisible) != 0; }
    // The pointer moved to the board point in a few frames.
    void DragTo(const CVector3& point) {
        const POINT to = PixelOf(point);
        const POINT from{Game().m_nPointerX, Game().m_nPointerY};
        for (int step = 1; step <= kDragSteps; ++step)
            MoveTo(POINT{from.x + (to.x - from.x) * step / kDragSteps, from.y + (to.y - from.y) * step / kDragSteps});
    }
    // An element of the level bar put on the board at the point, and the hand emptied.
    void PlaceFromBar(const CVector3& point) {
        M3DOMObject* item = FirstBarItem();
        ASSERT_NE(item, nullptr);
        ClickAt(PixelOn(item));
        DragTo(point);
        // The placement is checked again a moment later.
        m_driver.RunFrames(kPlacementCheckFrames);
        ClickAt(PixelOf(point));
        m_driver.TypeKey(RODAGame::kEscapeKey);
        ASSERT_EQ(Held(), 0);
    }
    // A rubber band drawn from one board corner to the other.
    void DrawRubberBand(const CVector3& from, const CVector3& to) {
        MoveTo(PixelOf(from));
        m_driver.Press();
        DragTo(to);
        m_driver.Release();
    }
    // The held group taken by the element and let go of at the board point.
    void CarryTo(M3DOMObject* element, const CVector3& point) {
        MoveTo(PixelOn(element));
        m_driver.Press();
        DragTo(point);
        m_driver.Release();
    }
    int Placed() const { return Level().m_pElements ? Level().m_pElements->m_pList->m_nCount : 0; }
    int Held() const { return Controller().m_pMOSelection->m_pList->m_nCount; }
    // The level bar's first item with a count left.
    M3DOMObject* FirstBarItem() const {
        const M3DOMObject* bar = Level().m_pLevelBar;
        return bar ? bar->GetChild(0) : nullptr;
    }
};

TEST_F(InputScenariosTest, ACareerIsPlayedWithTheMouseAndTheStartStopKey) {
    ASSERT_NO_FATAL_FAILURE(StartCareer());
    EXPECT_EQ(Controller().GameMode, 1);
    EXPECT_EQ(Controller().m_bModeGame, 1);

    M3DOMObject* item = FirstBarItem();
    ASSERT_NE(item, nullptr) << "the career's first experiment has elements to place";
    const int placed = Placed();
    ClickAt(PixelOn(item));
    EXPECT_EQ(Held(), 1) << "taken from the level bar";
    // Across the board to its middle, and put down there.
    const POINT board = PixelOf(CVector3(-1.0f, 0.5f, 0.0f));
    for (int step = 1; step <= 4; ++step) {
        const POINT from = PixelOf(item);
        MoveTo(POINT{from.x + (board.x - from.x) * step / 4, from.y + (board.y - from.y) * step / 4});
    }
    ClickAt(board);
    EXPECT_EQ(Placed(), placed + 1) << "put on the board";
    EXPECT_EQ(item->m_nCount, 2);

    m_driver.TypeKey(RODAGame::kStartStopKey);
    EXPECT_EQ(Level().m_bRunning, 1u);
    m_driver.RunFrames(10);
    m_driver.TypeKey(RODAGame::kStartStopKey);
    EXPECT_EQ(Level().m_bRunning, 0u);
}

// In game mode the player's elements go back to the level bar when let go of over it.
TEST_F(InputScenariosTest, ARubberBandTakesThePlayersElementsBackToTheLevelBar) {
    ASSERT_NO_FATAL_FAILURE(StartCareer());
    const int placed = Placed();
    ASSERT_NO_FATAL_FAILURE(PlaceFromBar(kFirstPlace));
    ASSERT_NO_FATAL_FAILURE(PlaceFromBar(kSecondPlace));
    ASSERT_EQ(Placed(), placed + 2);
    EXPECT_EQ(FirstBarItem()->m_nCount, 1);

    DrawRubberBand(kBandFrom, kBandTo);
    EXPECT_EQ(Held(), 2) << "the placed plank is fixed in game mode";
    M3DOMObject* ball = Controller().m_pMOSelection->GetChild(0);
    ASSERT_NE(ball, nullptr);
    CarryTo(ball, kOverBar);
    EXPECT_EQ(Held(), 0);
    EXPECT_EQ(Placed(), placed);
    ASSERT_NE(FirstBarItem(), nullptr);
    EXPECT_EQ(FirstBarItem()->m_nCount, 3);
}

// In the editor a rubber band takes every element inside it, and below the board they go.
TEST_F(InputScenariosTest, TheEditorDeletesWhatARubberBandTookBelowTheBoard) {
    ASSERT_NO_FATAL_FAILURE(EnterEditor());
    ASSERT_NO_FATAL_FAILURE(PlaceFromBar(kFirstPlace));
    ASSERT_EQ(Placed(), 2);

    DrawRubberBand(kBandFrom, kBandTo);
    EXPECT_EQ(Held(), 2);
    CarryTo(Controller().m_pMOSelection->GetChild(0), kBelowBoard);
    EXPECT_EQ(Held(), 0);
    EXPECT_EQ(Placed(), 0);
    EXPECT_EQ(Level().bChanged, 1u);
}

// The menu opens once the pointer has rested on the element, and closes once it has left.
TEST_F(InputScenariosTest, TheContextMenuOpensOnRestAndClosesWhenThePointerLeaves) {
    ASSERT_NO_FATAL_FAILURE(StartCareer());
    ASSERT_NO_FATAL_FAILURE(PlaceFromBar(kFirstPlace));
    M3DOMObject* ball = Level().m_pElements->GetChild(Placed() - 1);
    const M3DOMObject* menu = Controller().m_pMOContextMenu;
    ASSERT_NE(menu, nullptr);

    DragTo(kSecondPlace);
    m_driver.RunFrames(kRestFrames);
    ASSERT_FALSE(menu->m_bVisible) << "nothing under the pointer";
    MoveTo(PixelOn(ball));
    EXPECT_FALSE(menu->m_bVisible) << "not before the pointer rested";
    m_driver.RunFrames(kRestFrames);
    EXPECT_TRUE(menu->m_bVisible);
    EXPECT_EQ(Controller().m_pMOHitLast, ball);
    DragTo(kSecondPlace);
    EXPECT_FALSE(menu->m_bVisible);
    EXPECT_EQ(Controller().m_pMOHitLast, nullptr);
}

}  // namespace input_scenarios_test
