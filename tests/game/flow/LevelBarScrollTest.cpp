// The level bar scrolled with its two buttons and its plank showing the level's gravity, on the
// controller set up on a copy of the default data set, with bars of entries built here.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "engine/graphics/ShaderHandler.h"
#include "game/app/Game.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DOMWorld.h"
#include "game/scene/3DObject.h"
#include "game/scene/3DObjectList.h"
#include "tests/support/GameFlowFixture.h"

namespace level_bar_scroll_test {

namespace {

// Tolerance for targets built from sums such as 2.2 + 0.9, which float arithmetic does not hit
// exactly; the position, velocity and unchanged targets are compared exactly.
constexpr float kNear = 1e-4f;
// How far one press moves the bar's target while there is room, as the cases below trace it.
constexpr float kSpacing = 0.9f;
// The offset every case starts from, and the floor that down presses never take the target below.
constexpr float kLowest = 2.2f;

class LevelBarScrollTest : public GameFlowTest {
protected:
    LevelBarScrollTest() : GameFlowTest(ERoot::kPristine) {}

    // The order matters: the controller is set up before InitGame, and only after that do the bar
    // and both scroll buttons exist to be checked.
    void SetUpController() {
        ASSERT_TRUE(StartToControllerSetUp());
        Controller().InitGame();
        ASSERT_EQ(g_bStartUpFailed, 0);
        ASSERT_NE(Bar(), nullptr);
        ASSERT_NE(Controller().m_pMOScrollUp, nullptr);
        ASSERT_NE(Controller().m_pMOScrollDown, nullptr);
    }
    M3DOMObject* Bar() const { return Controller().m_pLevel->m_pLevelBar; }
    // The bar holding that many bare entries, standing still at the offset.
    void FillBar(int items, float offset) {
        // The entries the data set put in the bar are deleted first, so RoomAbove sees exactly the
        // given count; each new entry gets its parent set and is appended to the bar's list here.
        Bar()->DeleteChildren();
        for (int i = 0; i < items; ++i) {
            auto* entry = new M3DOMObject(m_game->m_pWorld->m_pInstanceTree);
            entry->m_pParent = Bar();
            Bar()->m_pList->Append(entry);
        }
        StandAt(offset);
    }
    // Position and target are set equal, so the bar counts as standing still; ScrollLevelBar
    // ignores presses while they differ, as DoesNothingWhileRunningOrWhileTheBarMoves shows.
    void StandAt(float offset) {
        Bar()->m_vPosRel.y = offset;
        Bar()->m_vTargetRel.y = offset;
    }
    // The bar's top, as RoomAbove below reckons it, is (items - 1) x 0.9 - 1.4: for 8 items that
    // is 6.3 - 1.4 = 4.9, so from 2.2 there is 2.7 of room.
    M3DOMObject* Button(bool up) const { return up ? Controller().m_pMOScrollUp : Controller().m_pMOScrollDown; }
    // What the up button may still raise the bar by.
    static float RoomAbove(int items, float offset) { return (items - 1) * kSpacing - 1.4f - offset; }
};

struct ScrollCase {
    const char* name;
    int items;
    bool up;
    float offset;
    float target;

    // Only the name is printed, so a failing case is reported by its name rather than by its raw
    // bytes.
    friend void PrintTo(const ScrollCase& c, std::ostream* out) { *out << c.name; }
};

const ScrollCase kScrollCases[] = {
    {"ThreeItemsUpStays", 3, true, kLowest, kLowest},
    {"ThreeItemsDownStays", 3, false, kLowest, kLowest},
    {"EightItemsUpByOneSpacing", 8, true, kLowest, kLowest + kSpacing},
    {"EightItemsUpByWhatIsLeft", 8, true, 4.5f, 4.9f},
    {"EightItemsUpAtTheTopStays", 8, true, 4.9f, 4.9f},
    {"EightItemsDownByOneSpacing", 8, false, 4.9f, 4.0f},
    {"EightItemsDownNeverBelowTheLowest", 8, false, 2.6f, kLowest},
    {"NoItemsUpStays", 0, true, kLowest, kLowest},
};

class LevelBarScrollCaseTest : public LevelBarScrollTest, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(LevelBarScrollCaseTest, SetsTheTargetAndTheSpeedAndPressesTheButton) {
    const ScrollCase& c = GetParam();
    SetUpController();
    FillBar(c.items, c.offset);
    M3DOMObject* button = Button(c.up);
    // The button's target depth before the press: the press offsets its position by 0.05 from this
    // depth and leaves the target alone.
    const float rest = button->m_vTargetRel.z;
    Controller().ScrollLevelBar(button);
    EXPECT_NEAR(Bar()->m_vTargetRel.y, c.target, kNear);
    // A press only sets a target and a speed; the bar's position does not move during the call.
    EXPECT_EQ(Bar()->m_vPosRel.y, c.offset);
    // The speed is set to 5 even in the cases where the target stays put.
    EXPECT_EQ(Bar()->m_fVelocity, 5.0f);
    EXPECT_NEAR(button->m_vPosRel.z, rest + 0.05f, kNear);
}

// Each instance is named after its case's name field.
INSTANTIATE_TEST_SUITE_P(Buttons, LevelBarScrollCaseTest, ::testing::ValuesIn(kScrollCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Pressed again and again, each time once the bar has arrived: up by at most one spacing while
// there is room, then not at all; down by one spacing to the lowest offset.
TEST_F(LevelBarScrollTest, EightItemsScrollUpToTheirEndAndBackDown) {
    SetUpController();
    constexpr int kItems = 8;
    FillBar(kItems, kLowest);
    int raises = 0;
    for (int press = 0; press < 10; ++press) {
        const float before = Bar()->m_vPosRel.y;
        Controller().ScrollLevelBar(Button(true));
        const float raised = Bar()->m_vTargetRel.y - before;
        const float room = RoomAbove(kItems, before);
        if (room > 0.0f) {
            EXPECT_NEAR(raised, std::min(room, kSpacing), kNear);
            ++raises;
        } else {
            EXPECT_EQ(raised, 0.0f);
        }
        // Nothing steps frames here, so moving the bar onto its target stands for its arrival;
        // without this the next press would find the bar moving and change nothing.
        StandAt(Bar()->m_vTargetRel.y);
    }
    // Traced: 2.2 to 3.1 (room 2.7), 3.1 to 4.0 (room 1.8), 4.0 to 4.9 (room 0.9); at 4.9 the room
    // is 0 and the remaining seven presses add nothing.
    EXPECT_EQ(raises, 3);
    EXPECT_LE(RoomAbove(kItems, Bar()->m_vPosRel.y), kNear);
    for (int press = 0; press < 10; ++press) {
        const float before = Bar()->m_vPosRel.y;
        Controller().ScrollLevelBar(Button(false));
        // Traced down: 4.9, 4.0, 3.1, 2.2, and then 2.2 for the remaining presses, because the
        // target is held at the lowest offset.
        EXPECT_NEAR(Bar()->m_vTargetRel.y, std::max(before - kSpacing, kLowest), kNear);
        StandAt(Bar()->m_vTargetRel.y);
    }
    EXPECT_NEAR(Bar()->m_vPosRel.y, kLowest, kNear);
}

TEST_F(LevelBarScrollTest, DoesNothingWhileRunningOrWhileTheBarMoves) {
    SetUpController();
    FillBar(8, kLowest);
    // While the level runs, the press neither moves the target nor pushes the button, which stays
    // at its target depth.
    Controller().m_pLevel->m_bRunning = 1;
    Controller().ScrollLevelBar(Button(true));
    EXPECT_EQ(Bar()->m_vTargetRel.y, kLowest);
    EXPECT_EQ(Button(true)->m_vPosRel.z, Button(true)->m_vTargetRel.z);
    Controller().m_pLevel->m_bRunning = 0;

    // Held down: the frames after the first find the scroll under way.
    Controller().ScrollLevelBar(Button(true));
    // The first press sets 3.1 while the position is still 2.2, so the bar is now moving.
    const float target = Bar()->m_vTargetRel.y;
    ASSERT_NEAR(target, kLowest + kSpacing, kNear);
    Controller().ScrollLevelBar(Button(true));
    EXPECT_EQ(Bar()->m_vTargetRel.y, target);
    // The down button is also ignored while the bar is moving, not only a repeat of the up button.
    Controller().ScrollLevelBar(Button(false));
    EXPECT_EQ(Bar()->m_vTargetRel.y, target);
}

TEST_F(LevelBarScrollTest, AnyOtherNodeScrollsNothing) {
    SetUpController();
    // 3.1 is not the lowest offset, so a wrongly handled press would show up as a changed target.
    FillBar(8, 3.1f);
    M3DOMObject* other = Controller().m_pMOLevelBarPlank;
    const float depth = other->m_vPosRel.z;
    Controller().ScrollLevelBar(other);
    Controller().ScrollLevelBar(nullptr);
    EXPECT_EQ(Bar()->m_vTargetRel.y, 3.1f);
    // The plank node is not a scroll button, so its depth is not pushed in, and a null node is
    // ignored too.
    EXPECT_EQ(other->m_vPosRel.z, depth);
}

class LevelBarGravityTest : public LevelBarScrollTest {
protected:
    // The plank's first object is the one whose shader shows the mode.
    C3DObject* Plank() const { return Controller().m_pMOLevelBarPlank->GetO(0); }
    CShader* ShaderNamed(const char* name) const {
        return m_game->m_pWorld->m_pInstanceTree->m_pOList->m_pShaderHandler->GetShader(name);
    }
    // While running, the mode is read from m_nGravityCurrent, otherwise from m_nGravity; the other
    // field is zeroed, so a case passes only if the right field is read.
    void SetMode(uint32_t mode, bool running) {
        RODALevel* level = Controller().m_pLevel;
        level->m_bRunning = running ? 1 : 0;
        (running ? level->m_nGravityCurrent : level->m_nGravity) = mode;
        (running ? level->m_nGravity : level->m_nGravityCurrent) = 0;
    }
};

struct GravityCase {
    uint32_t mode;
    bool running;
    const char* shader;
};

TEST_F(LevelBarGravityTest, ThePlankShowsTheModeOfTheLevel) {
    SetUpController();
    ASSERT_NE(Plank(), nullptr);
    Bar()->SetVisible(1);
    // Each mode differs from the one before it (1, 2, 0, 2, 1), because asking for the same mode
    // again sets nothing.
    const GravityCase cases[] = {
        {1, false, "element_bars_gravity_moon"}, {2, false, "element_bars_gravity_non"},
        {0, false, "element_bars_gravity_earth"}, {2, true, "element_bars_gravity_non"},
        {1, true, "element_bars_gravity_moon"},
    };
    for (const GravityCase& c : cases) {
        SCOPED_TRACE(c.shader);
        ASSERT_NE(ShaderNamed(c.shader), nullptr);
        SetMode(c.mode, c.running);
        Controller().UpdateLevelBarGravity();
        EXPECT_EQ(Plank()->m_pShader, ShaderNamed(c.shader));
        // The controller records the mode it shows; the next update compares against this value.
        EXPECT_EQ(Controller().m_nLevelBarGravity, static_cast<int32_t>(c.mode));
    }
}

TEST_F(LevelBarGravityTest, TheSameModeAgainOrAHiddenBarSetsNothing) {
    SetUpController();
    Bar()->SetVisible(1);
    SetMode(1, false);
    Controller().UpdateLevelBarGravity();
    ASSERT_EQ(Plank()->m_pShader, ShaderNamed("element_bars_gravity_moon"));
    // Clearing the shader reveals whether an update with the unchanged mode 1 writes it again; it
    // must not.
    Plank()->m_pShader = nullptr;
    Controller().UpdateLevelBarGravity();
    EXPECT_EQ(Plank()->m_pShader, nullptr);

    Bar()->SetVisible(0);
    // A hidden bar takes no new mode: the shader stays null and the recorded mode stays 1.
    SetMode(2, false);
    Controller().UpdateLevelBarGravity();
    EXPECT_EQ(Plank()->m_pShader, nullptr);
    EXPECT_EQ(Controller().m_nLevelBarGravity, 1);
}

TEST_F(LevelBarGravityTest, PreparingTheBarShowsTheModeAndClearsTheCursorsMark) {
    SetUpController();
    Bar()->SetVisible(1);
    SetMode(2, false);
    // A nonzero mark that the preparation is expected to reset to 0.
    Controller().m_pMOCursor->m_nFrameMark = 7;
    Controller().PrepareLevelBar();
    EXPECT_EQ(Controller().m_pMOCursor->m_nFrameMark, 0);
    EXPECT_EQ(Plank()->m_pShader, ShaderNamed("element_bars_gravity_non"));
}

}  // namespace

}  // namespace level_bar_scroll_test
