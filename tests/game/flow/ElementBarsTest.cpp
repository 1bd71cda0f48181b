// The element bars of the default data set's board: choosing one raises it and its tab and
// lowers the others, -1 lowers all; a bar that has arrived is hidden down at -2.0 and shown up
// at 0, one on its way is left alone; the bonus bird is hidden without the bonus-bird setting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/flow/RODAGame.h"
#include "game/scene/3DOMObject.h"
#include "tests/support/GameFlowFixture.h"

namespace {

constexpr float kRaisedBar = -0.4f;
constexpr float kLoweredBar = -2.0f;
constexpr float kUpBar = 0.0f;
constexpr float kChosenTab = 0.0f;
constexpr float kOtherTab = -0.05f;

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
