// The limits on new elements: the experiment's total, the goal zones and arrows, each kind's
// COUNT, the builder's name that lifts the first and the last, and the level bar's elements,
// which never count against them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/app/Game.h"
#include "game/flow/ControllerMessages.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DOMWorld.h"
#include "game/ui/Captions.h"
#include "tests/game/flow/ElementActionFixture.h"
#include "tests/support/TestElements.h"

namespace element_limits_test {

namespace {

using namespace test_elements;

constexpr char kZone[] = "tmo_zone";
constexpr char kArrowName[] = "tmo_arrow";
// The ball's kind may be placed this often.
constexpr int kBallCount = 2;

enum class Refusal { kNone, kTotal, kKind, kSilent };

struct Placed {
    const char* name;
    int count;
    bool inBar;
};

struct LimitCase {
    const char* name;
    const char* candidate;
    std::vector<Placed> placed;
    bool fromBar;
    const char* player;
    Refusal refusal;
};

class ElementLimitsTest : public ElementActionTest {
protected:
    void SetUp() override {
        ElementActionTest::SetUp();
        if (HasFatalFailure())
            return;
        m_pBallTemplate = m_game->m_pWorld->m_pTemplateTree->FindByName(kBall);
        ASSERT_NE(m_pBallTemplate, nullptr);
        m_nBallCount = m_pBallTemplate->m_nCount;
        m_pBallTemplate->m_nCount = kBallCount;
    }
    void TearDown() override {
        if (m_pBallTemplate)
            m_pBallTemplate->m_nCount = m_nBallCount;
        ElementActionTest::TearDown();
    }
    // The level emptied, then those elements placed or put into the level bar.
    void Place(const std::vector<Placed>& placed) {
        for (M3DOMObject* list : {Level().m_pElements, Level().m_pLevelBar}) {
            while (M3DOMObject* child = list->GetChild(0))
                Level().RemoveElement(list, child);
        }
        for (const Placed& p : placed) {
            M3DOMObject* element = Build(p.name, 0, 0);
            element->m_nCount = p.count;
            if (p.inBar)
                M3DOMTree::Reparent(Level().m_pLevelBar, element);
        }
    }
    // The candidate held, new from the palette or the level bar.
    M3DOMObject* Held(const char* name, bool fromBar) {
        return HoldNew(name, fromBar ? Level().m_pLevelBar : Controller().m_pMOElementBars);
    }
    void SetPlayerName(const char* name) {
        memset(Controller().m_szPlayerHeader, 0, RODAGame::kPlayerNameSize);
        memcpy(Controller().m_szPlayerHeader, name, strlen(name));
    }
    std::string Text(const char* key) const { return TextOf(Controller().m_StringTable, key); }

    M3DOMObject* m_pBallTemplate = nullptr;
    int32_t m_nBallCount = 1;
};

TEST_F(ElementLimitsTest, EachLimitInItsOrder) {
    const std::vector<LimitCase> cases = {
        {"49 elements", kBall, {{kPlank, 49, false}}, false, "USER", Refusal::kNone},
        {"50 elements", kBall, {{kPlank, 50, false}}, false, "USER", Refusal::kTotal},
        {"50 counted with the level bar", kBall, {{kPlank, 40, false}, {kPlank, 10, true}}, false, "USER",
         Refusal::kTotal},
        {"arrows are no elements", kBall, {{kPlank, 49, false}, {kArrowName, 5, false}}, false, "USER",
         Refusal::kNone},
        {"a zone while 19 exist", kZone, {{kPlank, 31, false}, {kZone, 19, false}}, false, "USER", Refusal::kNone},
        {"a zone while 20 exist", kZone, {{kPlank, 30, false}, {kZone, 20, false}}, false, "USER",
         Refusal::kTotal},
        {"the builder's name anywhere", kBall, {{kPlank, 50, false}}, false, "my TOLP", Refusal::kNone},
        {"the kind at its COUNT", kBall, {{kBall, 1, false}, {kBall, 1, true}}, false, "USER", Refusal::kKind},
        {"the kind below its COUNT", kBall, {{kBall, 1, false}}, false, "USER", Refusal::kNone},
        {"the kind lifted by the name", kBall, {{kBall, 2, false}}, false, "TOLPX", Refusal::kNone},
        {"20 arrows", kArrowName, {{kArrowName, 20, false}}, false, "USER", Refusal::kSilent},
        {"20 arrows, the name", kArrowName, {{kArrowName, 20, false}}, false, "TOLP", Refusal::kSilent},
        {"19 arrows", kArrowName, {{kArrowName, 19, false}}, false, "USER", Refusal::kNone},
        {"from the level bar", kBall, {{kPlank, 50, false}, {kBall, 5, true}}, true, "USER", Refusal::kNone},
        {"from the level bar, 20 arrows", kArrowName, {{kArrowName, 20, false}}, true, "USER", Refusal::kSilent},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.name);
        Place(c.placed);
        SetPlayerName(c.player);
        Controller().m_bModeGame = c.fromBar ? 1 : 0;
        M3DOMObject* held = Held(c.candidate, c.fromBar);
        // Another message between the cases, so that each case's own shows after it.
        Show(Controller().m_pMessageList, c.name);

        // Asked twice: the message is said once.
        const int first = Controller().WithinElementLimits(held);
        EXPECT_EQ(Controller().WithinElementLimits(held), first);

        EXPECT_EQ(first, c.refusal == Refusal::kNone ? 1 : 0);
        std::vector<std::string> newest = {c.name};
        if (c.refusal == Refusal::kTotal)
            newest.push_back(Text("no_more_elements"));
        if (c.refusal == Refusal::kKind)
            newest.push_back(std::to_string(kBallCount) + " " + Text("elements_are_the_maximum"));
        const std::vector<std::string> messages = Messages();
        ASSERT_GE(messages.size(), newest.size());
        EXPECT_EQ(std::vector<std::string>(messages.end() - static_cast<long>(newest.size()), messages.end()), newest);
        EXPECT_EQ(held->GetParent(), Controller().m_pMOSelection);
        Controller().m_pMOSelection->RemoveChild(held, 1);
    }
}

// The name's field may be full without a terminator: what follows it in the header (here the
// builder's tag) is not read as part of the name.
TEST_F(ElementLimitsTest, AFullNameFieldIsReadNoFurther) {
    Place({{kPlank, 50, false}});
    M3DOMObject* held = Held(kBall, false);
    char* header = Controller().m_szPlayerHeader;
    memset(header, 'A', RODAGame::kPlayerNameSize);
    memcpy(header + RODAGame::kPlayerNameSize, "TOLP", 4);
    EXPECT_FALSE(Controller().PlayerLiftsLimits());
    EXPECT_EQ(Controller().WithinElementLimits(held), 0);
    // The tag in the field's last four bytes counts.
    memcpy(header + RODAGame::kPlayerNameSize - 4, "TOLP", 4);
    EXPECT_TRUE(Controller().PlayerLiftsLimits());
    EXPECT_EQ(Controller().WithinElementLimits(held), 1);
}

}  // namespace

}  // namespace element_limits_test
