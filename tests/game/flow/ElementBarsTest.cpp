// The element bars of the default data set's board: choosing one raises it and its tab and
// lowers the others, -1 lowers all; a bar that has arrived is hidden down at -2.0 and shown up
// at 0, one on its way is left alone; a raised bar's items lie between the board's left edge and
// the console, under its tab; the bonus bird is hidden without the bonus-bird
// setting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/flow/RODAGame.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DOMWorld.h"
#include "tests/support/GameFlowFixture.h"

namespace element_bars_test {

namespace {

constexpr float kRaisedBar = -0.4f;
constexpr float kLoweredBar = -2.0f;
constexpr float kUpBar = 0.0f;
constexpr float kChosenTab = 0.0f;
constexpr float kOtherTab = -0.05f;
// Where a box starts growing: beyond anything on the board.
constexpr float kBoxStart = 9999.0f;

class ElementBarsTest : public GameFlowTest {
protected:
    ElementBarsTest() : GameFlowTest(ERoot::kPristine) {}

    void SetUp() override {
        GameFlowTest::SetUp();
        ASSERT_TRUE(StartWithController());
        m_bars = ChildrenOf(Node("element_bars"));
        m_tabs = ChildrenOf(Node("element_bars_tabs"));
        ASSERT_GE(m_bars.size(), 2u);
        ASSERT_EQ(m_tabs.size(), m_bars.size());
    }

    std::vector<M3DOMObject*> m_bars;
    std::vector<M3DOMObject*> m_tabs;
};

TEST_F(ElementBarsTest, ChoosingABarRaisesItAndItsTabAndLowersTheOthers) {
    const int last = static_cast<int>(m_bars.size()) - 1;
    for (const int chosen : {-1, 0, last}) {
        SCOPED_TRACE(chosen);
        // Every bar hidden where it arrived.
        for (M3DOMObject* bar : m_bars) {
            bar->SetVisible(0);
            bar->m_bArrived = 1;
        }
        Controller().SelectElementBar(chosen);
        for (int i = 0; i <= last; ++i) {
            SCOPED_TRACE(m_bars[static_cast<size_t>(i)]->m_szName);
            const M3DOMObject* bar = m_bars[static_cast<size_t>(i)];
            const M3DOMObject* tab = m_tabs[static_cast<size_t>(i)];
            const bool isChosen = i == chosen;
            EXPECT_EQ(bar->m_vTargetRel.y, isChosen ? kRaisedBar : kLoweredBar);
            EXPECT_EQ(tab->m_vTargetRel.y, isChosen ? kChosenTab : kOtherTab);
            // Only the chosen bar is shown at once and sets off; the others are hidden once down.
            EXPECT_EQ(bar->m_bVisible, isChosen ? 1 : 0);
            EXPECT_EQ(bar->m_bArrived, isChosen ? 0 : 1);
        }
    }
}

struct Box {
    CVector3 low{kBoxStart, kBoxStart, kBoxStart};
    CVector3 high{-kBoxStart, -kBoxStart, -kBoxStart};
};

Box BoundsOf(const M3DOMObject* mo) {
    Box box;
    mo->GetBounds(&box.low, &box.high);
    return box;
}

TEST_F(ElementBarsTest, ARaisedBarsItemsLieBetweenTheBoardsEdgeAndTheConsoleUnderItsTab) {
    M3DOMTree* tree = m_game->m_pWorld->m_pInstanceTree;
    const Box console = BoundsOf(Node("tmo_element_bars_pult"));
    const Box plank = BoundsOf(Node("mo_element_bars_plank_bottom"));
    for (size_t i = 0; i < m_bars.size(); ++i) {
        M3DOMObject* bar = m_bars[i];
        SCOPED_TRACE(bar->m_szName);
        bar->m_vPosRel.y = kRaisedBar;
        m_tabs[i]->m_vPosRel.y = kChosenTab;
        tree->PlaceSubtree(bar);
        tree->PlaceSubtree(m_tabs[i]);
        const Box tab = BoundsOf(m_tabs[i]);
        for (const M3DOMObject* item : ChildrenOf(bar)) {
            SCOPED_TRACE(item->m_szName);
            const Box box = BoundsOf(item);
            ASSERT_LE(box.low.x, box.high.x) << "it has a shape";
            EXPECT_LT(box.high.x, console.low.x) << "left of the console";
            EXPECT_GT(box.low.x, plank.low.x) << "right of the board's left edge";
            EXPECT_LT(box.high.y, tab.low.y) << "under its tab";
        }
    }
}

struct BarState {
    const char* name;
    int32_t shown;
    int32_t arrived;
    float y;
    int32_t shownAfter;
};

TEST_F(ElementBarsTest, ABarThatArrivedIsHiddenDownAndShownUp) {
    const BarState states[] = {
        {"down and shown", 1, 1, kLoweredBar, 0},
        {"up and hidden", 0, 1, kUpBar, 1},
        {"on its way down", 1, 0, kLoweredBar, 1},
        {"on its way up", 0, 0, kUpBar, 0},
        {"raised and shown", 1, 1, kRaisedBar, 1},
        {"raised and hidden", 0, 1, kRaisedBar, 0},
    };
    M3DOMObject* bar = m_bars.front();
    for (const BarState& state : states) {
        SCOPED_TRACE(state.name);
        bar->SetVisible(state.shown);
        bar->m_bArrived = state.arrived;
        bar->m_vPosRel.y = state.y;
        Controller().UpdateElementBars();
        EXPECT_EQ(bar->m_bVisible, state.shownAfter);
    }
}

TEST_F(ElementBarsTest, TheBonusBirdShowsOnlyWithItsSetting) {
    M3DOMObject* bird = Node("tmo_bonus_bird");
    ASSERT_NE(bird, nullptr);
    M3DOMObject* bar = bird->GetParent();
    for (const int32_t setting : {0, 1}) {
        SCOPED_TRACE(setting);
        m_game->m_nBonusBird = setting;
        bar->SetVisible(1);
        bar->m_bArrived = 0;
        Controller().UpdateElementBars();
        EXPECT_EQ(bar->m_bVisible, 1);
        EXPECT_EQ(bird->m_bVisible, setting);
    }
}

}  // namespace

}  // namespace element_bars_test
