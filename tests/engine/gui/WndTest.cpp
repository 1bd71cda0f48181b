/*
 * Tests CWnd, the base window. The tests cover the child list it owns and deletes, the globals it
 * clears when it dies, child ids and front-to-back order, the subtree walks of Update, Draw and
 * SetScale, stepping the focus among direct children, hit testing through WindowFromPoint, and how
 * DispatchEvent and TrackMouse route keys, clicks, capture and drags. RecordingWnd logs each
 * virtual call into one trace owned by the fixture, so call order is checked by comparing lists of
 * strings. WindowFromPoint asks each window's bound game for the pointer, and SetScale fills
 * m_rcScreen from m_rcBase, so BindAndScale must run before anything that reads either.
 */
#include "engine/gui/Wnd.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/frame/BaseGame.h"
#include "engine/platform/InputDevice.h"
#include "tests/support/GuiTestGame.h"

// Found by argument lookup, so global like the rectangle.
static bool operator==(const CWndRect& a, const CWndRect& b) {
    // Comparing floats exactly works here because every expected rectangle is a sum or a product
    // of small values that binary floats hold exactly, such as 1.5, 2.0 or -3.0.
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Lets gtest print both rectangles when an EXPECT_EQ on them fails.
static std::ostream& operator<<(std::ostream& out, const CWndRect& r) {
    return out << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}

namespace wnd_test {

namespace {

constexpr int kTabKey = 15;
constexpr int kLeftButton = 0;
constexpr int kRightButton = 1;

// Logs its virtual operations into a trace shared by the whole tree, as "<name> <operation>".
class RecordingWnd : public CWnd {
public:
    // The window keeps a reference to the fixture's trace, and its name becomes the first word of
    // every entry it logs.
    RecordingWnd(std::vector<std::string>& trace, const char* name) : m_trace(trace) {
        SetName(CDynString(name, 0));
    }
    // The derived destructor body runs before the base destructor deletes the children, so a
    // parent's "deleted" entry comes before its children's entries.
    ~RecordingWnd() override { Log("deleted"); }

    int Update(double dt) override {
        Log("Update");
        updatedWith = dt;
        // When the base Update returns nonzero, updateResult decides the answer, so setting
        // updateResult to 0 makes this window ask its parent to stop. When the base returns 0,
        // that 0 is passed up unchanged.
        return CWnd::Update(dt) ? updateResult : 0;
    }
    int Draw(CBaseGame* game) override {
        Log("Draw");
        drawnFor = game;
        // Calls the base, so this window's own children are still drawn.
        return CWnd::Draw(game);
    }
    void OnScale(float sx, float sy) override {
        Log("OnScale");
        scaledBy = {sx, sy};
        // Records m_rcScreen as it is during the callback, which shows that SetScale computed the
        // screen rectangle before calling OnScale.
        screenWhenScaled = m_rcScreen;
    }
    void OnMouse(CInputEvent* event) override {
        Log("OnMouse " + std::to_string(event->m_nType));
        // Keeps the event's address, so a test can check that the very object it dispatched
        // reached this window.
        received = event;
        // The focus at delivery time shows whether a focus change happened before or after the
        // window saw the event.
        focusWhenReceived = g_pFocusWindow;
    }
    void OnKey(CInputEvent* event) override {
        Log("OnKey " + std::to_string(event->m_nType));
        received = event;
        focusWhenReceived = g_pFocusWindow;
    }

    int updateResult = 1;
    double updatedWith = -1.0;
    CBaseGame* drawnFor = nullptr;
    std::pair<float, float> scaledBy = {0.0f, 0.0f};
    CWndRect screenWhenScaled = {};
    CInputEvent* received = nullptr;
    CWnd* focusWhenReceived = nullptr;

private:
    void Log(const std::string& operation) { m_trace.push_back(std::string(m_sName.GetText()) + " " + operation); }

    std::vector<std::string>& m_trace;
};

// Repeats the mapping SetScale is expected to apply: each coordinate times the scale of its axis.
// For example, {10, 20, 110, 70} at (2, 3) gives {20, 60, 220, 210}.
CWndRect Scaled(const CWndRect& r, float sx, float sy) {
    return {r.left * sx, r.top * sy, r.right * sx, r.bottom * sy};
}

CWndRect Shifted(const CWndRect& r, float dx, float dy) {
    return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

std::string NameOf(const CWnd* window) {
    return window ? window->m_sName.GetText() : "(none)";
}

// The children's names from the head; fails the test when the backward links disagree.
std::vector<std::string> ChildNames(const CWnd& parent) {
    std::vector<std::string> forward;
    for (auto* node = parent.m_pChildren->m_pHead; node; node = node->m_pNext)
        forward.push_back(NameOf(static_cast<CWnd*>(node->m_data)));
    std::vector<std::string> backward;
    // Inserting at the front turns the walk from the tail back into head order, so the two lists
    // can be compared directly.
    for (auto* node = parent.m_pChildren->m_pTail; node; node = node->m_pPrev)
        backward.insert(backward.begin(), NameOf(static_cast<CWnd*>(node->m_data)));
    EXPECT_EQ(forward, backward) << "the list's links disagree";
    // The stored count must equal the number of nodes that are actually linked.
    EXPECT_EQ(parent.m_pChildren->m_nCount, static_cast<int32_t>(forward.size()));
    return forward;
}

class WndTest : public ::testing::Test {
protected:
    // The root is a member that lives on the stack, so its name, frame and visibility are set
    // again for each test. It stays unbound until BindAndScale.
    void SetUp() override {
        ResetWindowGlobals();
        root.SetName(CDynString("root", 0));
        root.m_rcBase = kScreen;
        root.m_nFlags = CWnd::kVisible;
    }
    void TearDown() override { ResetWindowGlobals(); }

    // The parent owns the new child and deletes it along with its subtree. With the defaults, the
    // child is visible and has an empty base rectangle.
    RecordingWnd* Add(CWnd& parent, const char* name, CWndRect base = {}, uint32_t flags = CWnd::kVisible) {
        auto* child = new RecordingWnd(trace, name);
        child->m_rcBase = base;
        child->m_nFlags = flags;
        parent.AddChildNextID(child);
        return child;
    }

    // What the application does once the interface is built or the display mode changed.
    void BindAndScale(float sx = 1.0f, float sy = 1.0f) {
        // The game's GUI scale and the windows' scale get the same values, because the drag tests
        // turn pointer pixels into interface units with the game's scale.
        root.SetGameRecursive(&game);
        game.SetGuiScale(sx, sy);
        root.SetScale(sx, sy);
    }

    void PointAt(LONG x, LONG y) { game.input->pointer = {x, y}; }

    static constexpr CWndRect kScreen = {0.0f, 0.0f, 640.0f, 480.0f};

    std::vector<std::string> trace;
    FakeGame game;
    // Declared last, so it is destroyed first, while the trace and the game still exist for its
    // children to log their deletion into.
    CWnd root;
};

// Construction and destruction

TEST_F(WndTest, ANewWindowIsNotHitUntilShown) {
    // Created with no flags and so not visible: the pointer is inside its rectangle, yet
    // WindowFromPoint still answers with the root.
    auto* window = new CWnd;
    window->m_rcBase = {100.0f, 100.0f, 200.0f, 200.0f};
    root.AddChildNextID(window);
    BindAndScale();
    PointAt(150, 150);
    EXPECT_EQ(root.WindowFromPoint(), &root) << "hidden";
    window->m_nFlags |= CWnd::kVisible;
    // Setting the flag alone is enough. The hidden child already got its screen rectangle from
    // BindAndScale, so no new SetScale is needed.
    EXPECT_EQ(root.WindowFromPoint(), window);
}

TEST_F(WndTest, ANewWindowHasNoChildrenAndPassesUpdatesToTheOnesItGets) {
    CWnd window;
    // The child list already exists at construction, since ChildNames reads m_pChildren without
    // checking it for null.
    EXPECT_TRUE(ChildNames(window).empty());
    EXPECT_EQ(window.GetChildByID(0), nullptr);
    // With no children, Update returns 1, which means keep running.
    EXPECT_EQ(window.Update(0.5), 1);
    RecordingWnd* first = Add(window, "first");
    EXPECT_EQ(first->m_nID, 1) << "ids count from 1";
    EXPECT_EQ(first->m_pParent, &window);
    EXPECT_EQ(window.Update(0.5), 1);
    // A new child takes part in its parent's Update without any flag being set.
    EXPECT_EQ(trace, std::vector<std::string>{"first Update"}) << "enabled";
}

TEST_F(WndTest, DestructorDeletesTheSubtreeEachChildAfterItsOwnChildren) {
    auto* dialog = new RecordingWnd(trace, "dialog");
    RecordingWnd* list = Add(*dialog, "list");
    Add(*list, "row");
    Add(*dialog, "button");
    delete dialog;
    // The parent is logged first, then each child after its own children, in head order: the row
    // before the list, and the list before the button.
    const std::vector<std::string> expected = {"dialog deleted", "row deleted", "list deleted", "button deleted"};
    EXPECT_EQ(trace, expected);
}

TEST_F(WndTest, DestructorClearsOnlyTheGlobalsPointingAtTheDyingWindow) {
    struct Case {
        const char* name;
        CWnd** global;
    };
    const Case cases[] = {
        {"focus", &g_pFocusWindow},
        {"capture", &g_pCaptureWindow},
        {"current modal", &g_pCurrentModalWindow},
    };
    CWnd survivor;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every global first points at a live survivor, so the check shows that only the global
        // naming the dying window gets cleared.
        g_pFocusWindow = g_pCaptureWindow = g_pCurrentModalWindow = &survivor;
        auto* dying = new CWnd;
        *c.global = dying;
        delete dying;
        for (CWnd** other : {&g_pFocusWindow, &g_pCaptureWindow, &g_pCurrentModalWindow})
            EXPECT_EQ(*other, other == c.global ? nullptr : &survivor);
    }
}

TEST_F(WndTest, DeletingAWindowClearsGlobalsPointingIntoItsSubtree) {
    auto* dialog = new CWnd;
    RecordingWnd* edit = Add(*dialog, "edit");
    RecordingWnd* inner = Add(*edit, "inner");
    g_pFocusWindow = inner;
    g_pCaptureWindow = edit;
    g_pCurrentModalWindow = dialog;
    // Each global points at a different level of the deleted subtree, down to a grandchild, and
    // all three come back null.
    delete dialog;
    EXPECT_EQ(g_pFocusWindow, nullptr);
    EXPECT_EQ(g_pCaptureWindow, nullptr);
    EXPECT_EQ(g_pCurrentModalWindow, nullptr);
}

// Tree and naming

TEST_F(WndTest, AddChildLinksAtTheTailAndAddChildNextIdCountsOnFromTheLastId) {
    struct Step {
        const char* name;
        int id;  // 0: AddChildNextID
        int expectedId;
    };
    // An explicit id resets the counter. After d takes 3, the next automatic id is 4, not 10.
    const Step steps[] = {{"a", 7, 7}, {"b", 0, 8}, {"c", 0, 9}, {"d", 3, 3}, {"e", 0, 4}};
    std::vector<std::string> expectedOrder;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        auto* child = new RecordingWnd(trace, step.name);
        if (step.id)
            root.AddChild(child, step.id);
        else
            root.AddChildNextID(child);
        expectedOrder.push_back(step.name);
        EXPECT_EQ(child->m_pParent, &root);
        EXPECT_EQ(child->m_nID, step.expectedId);
        EXPECT_EQ(root.m_nLastChildID, step.expectedId);
        // Each child records its list and its node, and a newly appended child always sits at the
        // tail.
        EXPECT_EQ(child->m_Position.pList, root.m_pChildren);
        EXPECT_EQ(child->m_Position.pNode, root.m_pChildren->m_pTail);
        EXPECT_EQ(child->m_Position.pNode->m_data, child);
        EXPECT_EQ(ChildNames(root), expectedOrder);
    }
}

TEST_F(WndTest, GetChildByIdFindsTheFirstDirectChildFromTheHead) {
    auto* first = new RecordingWnd(trace, "first");
    auto* other = new RecordingWnd(trace, "other");
    auto* second = new RecordingWnd(trace, "second");
    root.AddChild(first, 5);
    root.AddChild(other, 7);
    // A duplicate id is accepted, and lookup returns the child nearer the head.
    root.AddChild(second, 5);
    first->AddChild(new RecordingWnd(trace, "grandchild"), 9);

    EXPECT_EQ(root.GetChildByID(5), first);
    EXPECT_EQ(root.GetChildByID(7), other);
    // Only direct children are searched, so the grandchild's id 9 is not found.
    EXPECT_EQ(root.GetChildByID(9), nullptr);
    // No child here has id 0, because ids from AddChild are set explicitly and automatic ids count
    // from 1.
    EXPECT_EQ(root.GetChildByID(0), nullptr);
    EXPECT_EQ(CWnd().GetChildByID(0), nullptr);
}

TEST_F(WndTest, SetGameRecursiveBindsExactlyTheSubtree) {
    RecordingWnd* dialog = Add(root, "dialog");
    RecordingWnd* button = Add(*dialog, "button");
    RecordingWnd* label = Add(*button, "label");
    RecordingWnd* sibling = Add(root, "sibling");

    root.SetGameRecursive(&game);
    for (CWnd* window : std::vector<CWnd*>{&root, dialog, button, label, sibling})
        EXPECT_EQ(window->m_pGame, &game) << NameOf(window);

    FakeGame other;
    // Rebinding a subtree changes only that subtree; its parent and its sibling keep the first
    // game.
    dialog->SetGameRecursive(&other);
    EXPECT_EQ(root.m_pGame, &game);
    EXPECT_EQ(sibling->m_pGame, &game);
    EXPECT_EQ(dialog->m_pGame, &other);
    EXPECT_EQ(button->m_pGame, &other);
    EXPECT_EQ(label->m_pGame, &other);
}

TEST_F(WndTest, SetNameCopiesTheText) {
    CWnd window;
    CDynString name("IDS_OK", 0);
    window.SetName(name);
    // Changing the source afterwards leaves the window's name unchanged, so SetName copies the
    // text.
    name = "changed";
    EXPECT_STREQ(window.m_sName.GetText(), "IDS_OK");
}

TEST_F(WndTest, DeleteChildrenDeletesGrandchildrenFirstAndLeavesAnEmptyUsableList) {
    RecordingWnd* list = Add(root, "list");
    Add(*list, "row");
    Add(root, "button");

    // Children are deleted in head order, each after its own descendants, and the root itself
    // survives.
    root.DeleteChildren();
    const std::vector<std::string> expected = {"row deleted", "list deleted", "button deleted"};
    EXPECT_EQ(trace, expected);
    EXPECT_TRUE(ChildNames(root).empty());
    // The tail is reset as well, so appending afterwards builds a correct one-node list.
    EXPECT_EQ(root.m_pChildren->m_pTail, nullptr);

    Add(root, "again");
    EXPECT_EQ(ChildNames(root), std::vector<std::string>{"again"});
}

TEST_F(WndTest, BringChildToFrontMovesTheChildToTheHeadUnlessHeldBack) {
    struct Case {
        const char* name;
        uint32_t parentFlags;
        int parentEnabled;
        const char* child;  // null: no child given
        uint32_t childFlags;
        std::vector<std::string> expected;
    };
    // kKeepChildOrder blocks the move unless the child is modal, a disabled parent blocks even a
    // modal child, and a null child leaves the order alone.
    const Case cases[] = {
        {"tail child", 0, 1, "c", 0, {"c", "a", "b"}},
        {"middle child", 0, 1, "b", 0, {"b", "a", "c"}},
        {"head child", 0, 1, "a", 0, {"a", "b", "c"}},
        {"parent keeps its order", CWnd::kKeepChildOrder, 1, "c", 0, {"a", "b", "c"}},
        {"modal child of an ordered parent", CWnd::kKeepChildOrder, 1, "c", CWnd::kModal, {"c", "a", "b"}},
        {"disabled parent", 0, 0, "c", CWnd::kModal, {"a", "b", "c"}},
        {"no child", 0, 1, nullptr, 0, {"a", "b", "c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CWnd parent;
        parent.m_nFlags = c.parentFlags;
        parent.m_bEnabled = c.parentEnabled;
        std::map<std::string, RecordingWnd*> children;
        for (const char* name : {"a", "b", "c"})
            children[name] = Add(parent, name);
        // Looked up by the case's name, or null when the case names no child.
        RecordingWnd* child = c.child ? children[c.child] : nullptr;
        if (child)
            child->m_nFlags |= c.childFlags;

        parent.BringChildToFront(child);
        EXPECT_EQ(ChildNames(parent), c.expected);
        // After any move, each child's stored list and node must still lead back to that child.
        for (const auto& [name, window] : children) {
            EXPECT_EQ(window->m_Position.pList, parent.m_pChildren) << name;
            ASSERT_NE(window->m_Position.pNode, nullptr) << name;
            EXPECT_EQ(window->m_Position.pNode->m_data, window) << name;
        }
    }
}

TEST_F(WndTest, BringToFrontRaisesTheWholePathToTheRoot) {
    struct Case {
        const char* name;
        uint32_t rootFlags;
        std::vector<std::string> expectedRoot;
    };
    const Case cases[] = {
        {"free order", 0, {"right", "left"}},
        {"root keeps its order", CWnd::kKeepChildOrder, {"left", "right"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CWnd top;
        top.m_nFlags = c.rootFlags;
        Add(top, "left");
        RecordingWnd* right = Add(top, "right");
        Add(*right, "first");
        RecordingWnd* second = Add(*right, "second");

        // BringToFront raises the window among its siblings and each of its ancestors among
        // theirs. Here second goes ahead of first, and right goes ahead of left unless top keeps
        // its order.
        second->BringToFront();
        EXPECT_EQ(ChildNames(top), c.expectedRoot);
        EXPECT_EQ(ChildNames(*right), (std::vector<std::string>{"second", "first"}));
    }
}

// Frame operations

TEST_F(WndTest, MoveShiftsTheBaseRectangleOfTheSubtreeOnly) {
    const CWndRect dialogRect = {100.0f, 100.0f, 300.0f, 200.0f};
    const CWndRect buttonRect = {120.0f, 150.0f, 180.0f, 170.0f};
    RecordingWnd* dialog = Add(root, "dialog", dialogRect);
    RecordingWnd* button = Add(*dialog, "button", buttonRect);
    RecordingWnd* sibling = Add(root, "sibling", buttonRect);
    BindAndScale(2.0f, 2.0f);

    // Move works in base units: the dialog and its button shift by (3, -2), while the sibling, the
    // root and every screen rectangle stay as they were.
    dialog->Move(3.0f, -2.0f);
    EXPECT_EQ(dialog->m_rcBase, Shifted(dialogRect, 3.0f, -2.0f));
    EXPECT_EQ(button->m_rcBase, Shifted(buttonRect, 3.0f, -2.0f));
    EXPECT_EQ(sibling->m_rcBase, buttonRect);
    EXPECT_EQ(root.m_rcBase, kScreen);
    // The screen follows with the next SetScale.
    EXPECT_EQ(dialog->m_rcScreen, Scaled(dialogRect, 2.0f, 2.0f));
    EXPECT_EQ(button->m_rcScreen, Scaled(buttonRect, 2.0f, 2.0f));
}

TEST_F(WndTest, UpdateWalksFromTheHeadAndStopsAtTheFirstChildAskingToQuit) {
    struct Case {
        const char* name;
        const char* quitting;  // null: none
        std::vector<std::string> expectedTrace;
        int expectedResult;
    };
    // A quit from the tail still returns 0 after every child has run; a quit from an earlier child
    // stops the walk before the children after it.
    const Case cases[] = {
        {"none quits", nullptr, {"a Update", "b Update", "c Update"}, 1},
        {"head quits", "a", {"a Update"}, 0},
        {"middle quits", "b", {"a Update", "b Update"}, 0},
        {"tail quits", "c", {"a Update", "b Update", "c Update"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        trace.clear();
        CWnd parent;
        for (const char* name : {"a", "b", "c"}) {
            RecordingWnd* child = Add(parent, name);
            // Only the child whose name matches the case is told to quit.
            if (c.quitting && std::string(name) == c.quitting)
                child->updateResult = 0;
        }
        EXPECT_EQ(parent.Update(0.25), c.expectedResult);
        EXPECT_EQ(trace, c.expectedTrace);
        // The child with id 1 is a, the head, which always runs, so its recorded dt shows that the
        // parent passes its own dt on.
        EXPECT_EQ(static_cast<RecordingWnd*>(parent.GetChildByID(1))->updatedWith, 0.25);
        trace.clear();
    }
}

TEST_F(WndTest, UpdatePassesAQuitUpFromDeepInTheTreeAndSkipsDisabledSubtrees) {
    RecordingWnd* dialog = Add(root, "dialog");
    Add(*dialog, "game view")->updateResult = 0;
    Add(root, "after");
    // The 0 from game view passes up through the dialog to the root, and after never runs.
    EXPECT_EQ(root.Update(0.01), 0);
    EXPECT_EQ(trace, (std::vector<std::string>{"dialog Update", "game view Update"}));

    trace.clear();
    dialog->m_bEnabled = 0;
    // The disabled dialog still runs its own Update but skips its child, so no quit reaches the
    // root and after runs.
    EXPECT_EQ(root.Update(0.01), 1);
    EXPECT_EQ(trace, (std::vector<std::string>{"dialog Update", "after Update"}));

    trace.clear();
    root.m_bEnabled = 0;
    // A disabled root returns 1 without visiting any child.
    EXPECT_EQ(root.Update(0.01), 1);
    EXPECT_TRUE(trace.empty());
}

TEST_F(WndTest, DrawPaintsVisibleChildrenFromTheTailSoTheHeadEndsOnTop) {
    Add(root, "front");
    RecordingWnd* hidden = Add(root, "hidden", {}, 0);
    Add(*hidden, "inside hidden");
    RecordingWnd* disabled = Add(root, "disabled");
    disabled->m_bEnabled = 0;
    Add(*disabled, "inside disabled");
    RecordingWnd* back = Add(root, "back");

    // Drawing runs from the tail, so windows nearer the head are drawn later and end on top: back,
    // then disabled, then front. The hidden window and its child are skipped, and the disabled
    // window draws itself but not its child.
    EXPECT_EQ(root.Draw(&game), 1);
    EXPECT_EQ(trace, (std::vector<std::string>{"back Draw", "disabled Draw", "front Draw"}));
    EXPECT_EQ(back->drawnFor, &game);

    trace.clear();
    root.m_bEnabled = 0;
    // Even with nothing drawn, a disabled root returns 1.
    EXPECT_EQ(root.Draw(&game), 1);
    EXPECT_TRUE(trace.empty());
}

TEST_F(WndTest, HitTestIncludesTheEdgesOfTheScreenRectangle) {
    struct Case {
        const char* name;
        int x;
        int y;
        int expected;
    };
    // The rectangle spans 10.5 to 110 across and 20 to 70 down. x 10 is outside because it is
    // below 10.5, while 11 and 110 are inside because both edges count.
    const Case cases[] = {
        {"centre", 60, 45, CWnd::kHitInside},
        {"top left corner", 11, 20, CWnd::kHitInside},
        {"bottom right corner", 110, 70, CWnd::kHitInside},
        {"left of the fractional edge", 10, 45, CWnd::kHitOutside},
        {"right of the right edge", 111, 45, CWnd::kHitOutside},
        {"above", 60, 19, CWnd::kHitOutside},
        {"below", 60, 71, CWnd::kHitOutside},
        {"negative", -60, -45, CWnd::kHitOutside},
    };
    CWnd window;
    window.m_rcScreen = {10.5f, 20.0f, 110.0f, 70.0f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(window.HitTest(c.x, c.y), c.expected);
    }
}

TEST_F(WndTest, SetScaleMapsTheSubtreeToTheScreenBeforeEachOnScale) {
    RecordingWnd top(trace, "top");
    top.m_rcBase = {0.0f, 0.0f, 320.0f, 240.0f};
    RecordingWnd* dialog = Add(top, "dialog", {10.0f, 20.0f, 110.0f, 70.0f});
    RecordingWnd* button = Add(*dialog, "button", {15.0f, 25.0f, 35.0f, 30.0f});
    RecordingWnd* after = Add(top, "after", {1.5f, 2.5f, 3.5f, 4.5f});

    // SetScale visits each window before its children, then moves on to the next sibling, and
    // calls OnScale once per window. The dialog's base {10, 20, 110, 70} becomes {20, 60, 220,
    // 210}.
    top.SetScale(2.0f, 3.0f);
    EXPECT_EQ(trace, (std::vector<std::string>{"top OnScale", "dialog OnScale", "button OnScale", "after OnScale"}));
    for (RecordingWnd* window : {&top, dialog, button, after}) {
        SCOPED_TRACE(NameOf(window));
        EXPECT_EQ(window->m_rcScreen, Scaled(window->m_rcBase, 2.0f, 3.0f));
        EXPECT_EQ(window->screenWhenScaled, window->m_rcScreen);
        EXPECT_EQ(window->scaledBy, std::make_pair(2.0f, 3.0f));
    }
}

TEST_F(WndTest, SetScaleOfADisabledWindowLeavesItsChildrenAlone) {
    RecordingWnd* dialog = Add(root, "dialog", {10.0f, 20.0f, 110.0f, 70.0f});
    RecordingWnd* button = Add(*dialog, "button", {15.0f, 25.0f, 35.0f, 30.0f});
    dialog->m_bEnabled = 0;

    // The disabled dialog is scaled itself but its button is not, so the button keeps the zero
    // screen rectangle it started with.
    root.SetScale(2.0f, 2.0f);
    EXPECT_EQ(trace, std::vector<std::string>{"dialog OnScale"});
    EXPECT_EQ(dialog->m_rcScreen, Scaled(dialog->m_rcBase, 2.0f, 2.0f));
    EXPECT_EQ(button->m_rcScreen, CWndRect{});
}

// Focus

class WndFocusTest : public WndTest {
protected:
    // Stops if the base SetUp failed fatally. Otherwise it adds A, B and C under the root and A1
    // under A, all visible and focusable. outsider is a window outside the tree, used for focus
    // values that match no child.
    void SetUp() override {
        WndTest::SetUp();
        if (HasFatalFailure())
            return;
        for (const char* name : {"A", "B", "C"})
            windows[name] = Add(root, name, {}, CWnd::kVisible | CWnd::kFocusable);
        windows["A1"] = Add(*windows["A"], "A1", {}, CWnd::kVisible | CWnd::kFocusable);
        windows["outsider"] = &outsider;
    }

    // Windows named in `names` (one letter each) lose the flag.
    void Clear(const char* names, uint32_t flag) {
        // Each character names one window; a null or empty string clears nothing.
        for (const char* name = names; name && *name; ++name)
            windows[std::string(1, *name)]->m_nFlags &= ~flag;
    }

    // at throws on an unknown name, so a misspelled case fails instead of putting a null entry
    // into the map, as operator[] would.
    CWnd* Find(const char* name) { return name ? windows.at(name) : nullptr; }

    CWnd outsider;
    std::map<std::string, CWnd*> windows;
};

TEST_F(WndFocusTest, FocusFirstTakesTheFirstVisibleFocusableDirectChild) {
    struct Case {
        const char* name;
        const char* hidden;
        const char* unfocusable;
        const char* expected;
    };
    // Only direct children count. When none qualifies, the focus becomes null, even though A1
    // under the unfocusable A is visible and focusable.
    const Case cases[] = {
        {"head qualifies", "", "", "A"},
        {"hidden head", "A", "", "B"},
        {"unfocusable head", "", "A", "B"},
        {"only the tail", "A", "B", "C"},
        {"none qualifies, grandchild ignored", "BC", "A", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* name : {"A", "B", "C"})
            windows[name]->m_nFlags = CWnd::kVisible | CWnd::kFocusable;
        Clear(c.hidden, CWnd::kVisible);
        Clear(c.unfocusable, CWnd::kFocusable);
        g_pFocusWindow = &outsider;
        root.FocusFirst();
        EXPECT_EQ(NameOf(g_pFocusWindow), NameOf(Find(c.expected)));
    }
}

TEST_F(WndFocusTest, FocusFirstOfADisabledOrChildlessWindowChangesNothing) {
    g_pFocusWindow = &outsider;
    // B has no children, so its FocusFirst keeps the outsider in focus.
    windows["B"]->FocusFirst();
    EXPECT_EQ(g_pFocusWindow, &outsider);

    root.m_bEnabled = 0;
    root.FocusFirst();
    EXPECT_EQ(g_pFocusWindow, &outsider);
}

TEST_F(WndFocusTest, FocusNextAndPrevWalkTheQualifyingChildrenWithWrapAround) {
    struct Case {
        const char* name;
        const char* hidden;
        const char* unfocusable;
        const char* focus;  // null: nothing has the focus
        bool forward;
        const char* expected;
    };
    // From a child that no longer qualifies, the walk still steps from that child's place: a
    // hidden A gives B going forward and C going back. With no focus, both directions start at the
    // head. A focus on a grandchild or outside the tree becomes null.
    const Case cases[] = {
        {"next steps on", "", "", "A", true, "B"},
        {"next wraps to the head", "", "", "C", true, "A"},
        {"prev steps back", "", "", "B", false, "A"},
        {"prev wraps to the tail", "", "", "A", false, "C"},
        {"next skips a hidden child", "B", "", "A", true, "C"},
        {"prev skips a hidden child", "B", "", "C", false, "A"},
        {"next skips an unfocusable child", "", "B", "A", true, "C"},
        {"next from a child that no longer qualifies", "A", "", "A", true, "B"},
        {"prev from a child that no longer qualifies", "A", "", "A", false, "C"},
        {"the current child is the only one left", "BC", "", "A", true, "A"},
        {"none qualifies any more", "ABC", "", "B", true, nullptr},
        {"no focus: next starts at the head", "", "", nullptr, true, "A"},
        {"no focus: prev starts at the head too", "", "", nullptr, false, "A"},
        {"no focus, hidden head", "A", "", nullptr, false, "B"},
        {"focus on a grandchild", "", "", "A1", true, nullptr},
        {"focus outside the tree", "", "", "outsider", false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* name : {"A", "B", "C"})
            windows[name]->m_nFlags = CWnd::kVisible | CWnd::kFocusable;
        Clear(c.hidden, CWnd::kVisible);
        Clear(c.unfocusable, CWnd::kFocusable);
        // A null name gives a null focus.
        g_pFocusWindow = Find(c.focus);
        if (c.forward)
            root.FocusNext();
        else
            root.FocusPrev();
        EXPECT_EQ(NameOf(g_pFocusWindow), NameOf(Find(c.expected)));
    }
}

TEST_F(WndFocusTest, FocusNextFollowsTheOrderAfterAChildWasBroughtToFront) {
    root.BringChildToFront(windows["C"]);  // C, A, B
    g_pFocusWindow = windows["B"];
    // Stepping follows the list order, not the order of creation: after B comes C at the tail, and
    // going back from C wraps to B.
    root.FocusNext();
    EXPECT_EQ(NameOf(g_pFocusWindow), "C");
    root.FocusPrev();
    EXPECT_EQ(NameOf(g_pFocusWindow), "B");
}

TEST_F(WndFocusTest, FocusNextAndPrevNeedAnEnabledWindowWithTwoChildren) {
    struct Case {
        const char* name;
        const char* parent;
        int enabled;
        CWnd* focus;
    };
    // Each focus would change if the walk ran: to null (not a child) or to the first child.
    const Case cases[] = {
        {"one child", "A", 1, &outsider},
        {"no children", "B", 1, &outsider},
        {"disabled", "root", 0, &outsider},
        {"disabled without focus", "root", 0, nullptr},
    };
    // Added so the cases can name the root; Find reads the same map.
    windows["root"] = &root;
    for (const Case& c : cases) {
        for (bool forward : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (forward ? ", next" : ", prev"));
            CWnd* parent = Find(c.parent);
            // Each pass restores the enabled word at its end, so the next pass starts from an
            // enabled parent.
            parent->m_bEnabled = c.enabled;
            g_pFocusWindow = c.focus;
            if (forward)
                parent->FocusNext();
            else
                parent->FocusPrev();
            EXPECT_EQ(g_pFocusWindow, c.focus);
            parent->m_bEnabled = 1;
        }
    }
}

// Hit order

class WndPointTest : public WndTest {
protected:
    // front, with inner inside it, overlaps back between 200 and 300 on both axes, and front is
    // nearer the head. The trace is cleared so the OnScale entries logged by BindAndScale stay out
    // of the event traces.
    void SetUp() override {
        WndTest::SetUp();
        if (HasFatalFailure())
            return;
        front = Add(root, "front", {100.0f, 100.0f, 300.0f, 300.0f});
        inner = Add(*front, "inner", {120.0f, 120.0f, 180.0f, 180.0f});
        back = Add(root, "back", {200.0f, 200.0f, 400.0f, 400.0f});
        BindAndScale();
        trace.clear();
    }

    RecordingWnd* front = nullptr;
    RecordingWnd* inner = nullptr;
    RecordingWnd* back = nullptr;
};

TEST_F(WndPointTest, WindowFromPointFindsTheDeepestFrontMostVisibleWindow) {
    struct Case {
        const char* name;
        LONG x;
        LONG y;
        const char* expected;
    };
    // A point off the 640 x 480 root finds nothing at all, not even the root.
    const Case cases[] = {
        {"overlap goes to the head", 250, 250, "front"},
        {"only the back child", 350, 350, "back"},
        {"inside a grandchild", 150, 150, "inner"},
        {"root alone", 50, 50, "root"},
        {"off every window", 700, 50, "(none)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PointAt(c.x, c.y);
        EXPECT_EQ(NameOf(root.WindowFromPoint()), c.expected);
    }
}

TEST_F(WndPointTest, ClickingTheBackChildBringsItOnTop) {
    PointAt(350, 350);
    CInputEvent press = {CInputDevice::kButtonDown, kLeftButton};
    // A left press dispatched through the root brings the window under the pointer to the head, so
    // back now wins the overlap and is drawn last.
    root.DispatchEvent(&press);
    EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"back", "front"}));

    PointAt(250, 250);
    EXPECT_EQ(root.WindowFromPoint(), back);
    trace.clear();
    root.Draw(&game);
    EXPECT_EQ(trace.back(), "back Draw");
}

TEST_F(WndPointTest, WindowFromPointSkipsHiddenWindowsAndTheChildrenOfDisabledOnes) {
    struct Case {
        const char* name;
        RecordingWnd* changed;
        bool hide;  // else disable
        LONG x;
        LONG y;
        const char* expected;
    };
    // A hidden window and its children drop out of the search. A disabled window is still hit, but
    // the search does not go on into its children.
    const Case cases[] = {
        {"hidden front child", front, true, 250, 250, "back"},
        {"hidden grandchild", inner, true, 150, 150, "front"},
        {"disabled parent answers itself", front, false, 150, 150, "front"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingWnd* window = c.changed;
        if (c.hide)
            window->m_nFlags &= ~CWnd::kVisible;
        else
            window->m_bEnabled = 0;
        PointAt(c.x, c.y);
        EXPECT_EQ(NameOf(root.WindowFromPoint()), c.expected);
        // Each case restores its window's flags, so the next case starts from the full tree.
        window->m_nFlags |= CWnd::kVisible;
        window->m_bEnabled = 1;
    }

    // A root that is not visible is not found either, so the answer is null rather than the root.
    root.m_nFlags = 0;
    PointAt(50, 50);
    EXPECT_EQ(root.WindowFromPoint(), nullptr);
}

TEST_F(WndPointTest, WhileAModalWindowIsOpenOnlyActiveWindowsAreFound) {
    struct Case {
        const char* name;
        uint32_t modalCount;
        bool innerActive;
        LONG x;
        LONG y;
        const char* expected;
    };
    // front stands for the modal dialog: it is active, root and back are not.
    const Case cases[] = {
        {"inside the dialog", 1, true, 250, 250, "front"},
        {"inside its active child", 1, true, 150, 150, "inner"},
        {"inside an inactive child", 1, false, 150, 150, "front"},
        {"on an inactive window", 1, true, 350, 350, "(none)"},
        {"on the inactive root", 1, true, 50, 50, "(none)"},
        {"no modal window open", 0, true, 350, 350, "back"},
    };
    // While g_nModalCount is nonzero, only windows with m_bActive set are candidates. A hit on an
    // inactive child falls back to its active parent, and a hit on inactive windows only finds
    // nothing.
    front->m_bActive = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set directly, with no Show, so only the count and the active words decide the outcome.
        g_nModalCount = c.modalCount;
        inner->m_bActive = c.innerActive ? 1 : 0;
        PointAt(c.x, c.y);
        EXPECT_EQ(NameOf(root.WindowFromPoint()), c.expected);
    }
}

TEST_F(WndPointTest, EachWindowAsksItsOwnApplicationForThePointer) {
    FakeGame other;
    // back is bound to another game whose pointer is at 350, 350, while the root's game points at
    // 50, 50. Each window hit-tests with its own game's pointer, so back is found.
    back->SetGameRecursive(&other);
    other.input->pointer = {350, 350};
    PointAt(50, 50);
    EXPECT_EQ(root.WindowFromPoint(), back);

    other.input->pointer = {50, 50};
    PointAt(350, 350);
    EXPECT_EQ(root.WindowFromPoint(), &root);
}

TEST_F(WndPointTest, WindowsBoundToNoApplicationOrDeviceFindNothing) {
    PointAt(150, 150);
    FakeGame deviceless;
    // The fake's device is freed and set to null, so the windows see a game without an input
    // device.
    delete deviceless.m_pInputDevice;
    deviceless.m_pInputDevice = nullptr;
    // Both bindings make WindowFromPoint return null, not the root.
    for (CBaseGame* game : {static_cast<CBaseGame*>(nullptr), static_cast<CBaseGame*>(&deviceless)}) {
        SCOPED_TRACE(game ? "no input device" : "no application");
        root.SetGameRecursive(game);
        EXPECT_EQ(root.WindowFromPoint(), nullptr);
    }
}

// Event routing

TEST_F(WndPointTest, TheCaptureWindowReceivesEveryEventType) {
    RecordingWnd* focus = back;
    // The loop relies on the event types from kKeyDown to kWheel being consecutive, with the key
    // types first, up to kCharacter.
    for (int type = CInputDevice::kKeyDown; type <= CInputDevice::kWheel; ++type) {
        SCOPED_TRACE(type);
        trace.clear();
        g_pFocusWindow = focus;
        // With a capture set, every event goes to inner, although the pointer is over back and
        // back has the focus. Key types reach OnKey and the other types reach OnMouse.
        g_pCaptureWindow = inner;
        PointAt(350, 350);
        CInputEvent event = {type, kRightButton};
        root.DispatchEvent(&event);
        const char* operation = type <= CInputDevice::kCharacter ? "inner OnKey " : "inner OnMouse ";
        EXPECT_EQ(trace, std::vector<std::string>{operation + std::to_string(type)});
        EXPECT_EQ(inner->received, &event);
    }
}

TEST_F(WndPointTest, KeysGoToTheFocusWindowAndMouseEventsToTheWindowUnderThePointer) {
    g_pFocusWindow = back;
    PointAt(150, 150);
    for (int type = CInputDevice::kKeyDown; type <= CInputDevice::kWheel; ++type) {
        SCOPED_TRACE(type);
        trace.clear();
        CInputEvent event = {type, kRightButton};
        root.DispatchEvent(&event);
        // Key types go to the focus window, and mouse types go to the deepest window under the
        // pointer.
        RecordingWnd* target = type <= CInputDevice::kCharacter ? back : inner;
        const char* operation = type <= CInputDevice::kCharacter ? " OnKey " : " OnMouse ";
        EXPECT_EQ(trace, std::vector<std::string>{NameOf(target) + operation + std::to_string(type)});
        EXPECT_EQ(target->received, &event);
    }
}

TEST_F(WndPointTest, EventsWithoutATargetAreDropped) {
    // Off every window, with no focus and no capture, so nothing is delivered, no focus is set and
    // no pointer shape is requested.
    PointAt(700, 700);
    for (int type = CInputDevice::kKeyDown; type <= CInputDevice::kWheel; ++type) {
        SCOPED_TRACE(type);
        CInputEvent event = {type, kLeftButton};
        root.DispatchEvent(&event);
    }
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(g_pFocusWindow, nullptr);
    EXPECT_TRUE(game.pointerShapes.empty());
}

TEST_F(WndPointTest, ALeftPressIsTrackedBeforeTheWindowSeesIt) {
    PointAt(350, 350);
    CInputEvent press = {CInputDevice::kButtonDown, kLeftButton};
    root.DispatchEvent(&press);
    // The focus is already back when back's OnMouse runs, which shows that the press was tracked
    // first.
    EXPECT_EQ(back->focusWhenReceived, back);
    EXPECT_EQ(g_pFocusWindow, back);
}

TEST_F(WndPointTest, KeyUpWithTabHeldMovesTheFocusBeforeTheKeyIsDelivered) {
    struct Case {
        const char* name;
        int type;
        bool tabHeld;
        const char* expectedFocus;
    };
    // Only a key up while Tab is held moves the focus, to the next focusable child after front.
    // The key still goes to front, which chosen before the move, but front already sees the new
    // focus.
    const Case cases[] = {
        {"key up with tab held", CInputDevice::kKeyUp, true, "back"},
        {"key up without tab", CInputDevice::kKeyUp, false, "front"},
        {"key down with tab held", CInputDevice::kKeyDown, true, "front"},
        {"character with tab held", CInputDevice::kCharacter, true, "front"},
    };
    front->m_nFlags |= CWnd::kFocusable;
    back->m_nFlags |= CWnd::kFocusable;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        trace.clear();
        g_pFocusWindow = front;
        // Cleared on every pass, so Tab is held only in the cases that insert it.
        game.input->keysDown.clear();
        if (c.tabHeld)
            game.input->keysDown.insert(kTabKey);
        CInputEvent event = {c.type, kTabKey};
        root.DispatchEvent(&event);
        EXPECT_EQ(trace, std::vector<std::string>{"front OnKey " + std::to_string(c.type)});
        EXPECT_EQ(NameOf(front->focusWhenReceived), c.expectedFocus);
        EXPECT_EQ(NameOf(g_pFocusWindow), c.expectedFocus);
    }
}

TEST_F(WndTest, DispatchOnATreeWithoutAnApplicationDeliversKeysAndDropsMouseEvents) {
    RecordingWnd* edit = Add(root, "edit", {0.0f, 0.0f, 100.0f, 100.0f}, CWnd::kVisible | CWnd::kFocusable);
    Add(root, "button", {0.0f, 0.0f, 100.0f, 100.0f}, CWnd::kVisible | CWnd::kFocusable);
    // Scaled but never bound to a game. Mouse events find no window and are dropped, while key
    // types still reach the focus, and a key up of Tab leaves the focus on edit.
    root.SetScale(1.0f, 1.0f);
    trace.clear();
    g_pFocusWindow = edit;
    std::vector<std::string> expected;
    for (int type = CInputDevice::kKeyDown; type <= CInputDevice::kWheel; ++type) {
        SCOPED_TRACE(type);
        CInputEvent event = {type, kTabKey};
        root.DispatchEvent(&event);
        if (type <= CInputDevice::kCharacter)
            expected.push_back("edit OnKey " + std::to_string(type));
    }
    EXPECT_EQ(trace, expected);
    EXPECT_EQ(g_pFocusWindow, edit);

    // A captured window still gets its mouse events; it cannot be dragged.
    edit->m_nFlags |= CWnd::kDraggable;
    g_pCaptureWindow = edit;
    CInputEvent move = {CInputDevice::kMoveX, 10};
    root.DispatchEvent(&move);
    EXPECT_EQ(trace.back(), "edit OnMouse 6");
    EXPECT_EQ(edit->m_rcBase.left, 0.0f);
}

// Mouse tracking

TEST_F(WndTest, OnlyALeftPressBringsTheWindowToFrontAndGivesItTheFocus) {
    struct Case {
        const char* name;
        CInputEvent event;
        bool tracked;
    };
    const Case cases[] = {
        {"left press", {CInputDevice::kButtonDown, kLeftButton}, true},
        {"right press", {CInputDevice::kButtonDown, kRightButton}, false},
        {"left release", {CInputDevice::kButtonUp, kLeftButton}, false},
        {"double click", {CInputDevice::kDoubleClick, kLeftButton}, false},
        {"movement of 0", {CInputDevice::kMoveX, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CWnd top;
        Add(top, "left");
        RecordingWnd* right = Add(top, "right");
        Add(*right, "first");
        RecordingWnd* label = Add(*right, "label");  // neither focusable nor visible
        g_pFocusWindow = nullptr;

        CInputEvent event = c.event;
        // On a left press, TrackMouse focuses the window whatever its flags and raises it and each
        // ancestor to the front. A window without kDraggable takes no capture.
        label->TrackMouse(&event);
        EXPECT_EQ(g_pFocusWindow, c.tracked ? label : nullptr);
        EXPECT_EQ(ChildNames(top), c.tracked ? (std::vector<std::string>{"right", "left"})
                                             : (std::vector<std::string>{"left", "right"}));
        EXPECT_EQ(ChildNames(*right).front(), c.tracked ? "label" : "first");
        EXPECT_EQ(g_pCaptureWindow, nullptr);
    }
}

TEST_F(WndTest, ADraggableWindowHoldsTheCaptureFromLeftPressToLeftRelease) {
    enum Capture { kNone, kSelf, kOther };
    struct Case {
        const char* name;
        uint32_t flags;
        Capture before;
        CInputEvent event;
        Capture after;
    };
    // Only a left press captures and only a left release frees the capture; every other event
    // keeps whatever capture there was. A window without kDraggable neither takes the capture nor
    // frees it, even when another window holds it.
    const Case cases[] = {
        {"left press captures", CWnd::kDraggable, kNone, {CInputDevice::kButtonDown, kLeftButton}, kSelf},
        {"left press takes it from another", CWnd::kDraggable, kOther, {CInputDevice::kButtonDown, kLeftButton},
         kSelf},
        {"right press", CWnd::kDraggable, kNone, {CInputDevice::kButtonDown, kRightButton}, kNone},
        {"left release frees", CWnd::kDraggable, kSelf, {CInputDevice::kButtonUp, kLeftButton}, kNone},
        {"right release", CWnd::kDraggable, kSelf, {CInputDevice::kButtonUp, kRightButton}, kSelf},
        {"double click", CWnd::kDraggable, kSelf, {CInputDevice::kDoubleClick, kLeftButton}, kSelf},
        {"wheel", CWnd::kDraggable, kSelf, {CInputDevice::kWheel, kLeftButton}, kSelf},
        {"not draggable: press", 0, kNone, {CInputDevice::kButtonDown, kLeftButton}, kNone},
        {"not draggable: release", 0, kOther, {CInputDevice::kButtonUp, kLeftButton}, kOther},
    };
    CWnd other;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CWnd window;
        window.m_nFlags = c.flags | CWnd::kVisible;
        const auto resolve = [&](Capture capture) -> CWnd* {
            return capture == kSelf ? &window : capture == kOther ? &other : nullptr;
        };
        g_pCaptureWindow = resolve(c.before);
        CInputEvent event = c.event;
        window.TrackMouse(&event);
        EXPECT_EQ(g_pCaptureWindow, resolve(c.after));
        // Cleared so the window on the stack leaves no global pointing at it once the pass ends.
        g_pCaptureWindow = nullptr;
    }
}

class WndDragTest : public WndTest {
protected:
    // The dialog is draggable, uses pointer shape 7, holds the capture with the left button down
    // and is scaled by 2, which is everything a drag needs, so each test takes one condition away.
    void SetUp() override {
        WndTest::SetUp();
        if (HasFatalFailure())
            return;
        dialog = Add(root, "dialog", kDialogRect, CWnd::kVisible | CWnd::kDraggable);
        dialog->m_nPointerShape = 7;
        button = Add(*dialog, "button", kButtonRect);
        BindAndScale(2.0f, 2.0f);
        g_pCaptureWindow = dialog;
        game.input->leftHeld = true;
    }

    static constexpr CWndRect kDialogRect = {100.0f, 100.0f, 200.0f, 150.0f};
    static constexpr CWndRect kButtonRect = {110.0f, 120.0f, 150.0f, 140.0f};

    RecordingWnd* dialog = nullptr;
    RecordingWnd* button = nullptr;
};

TEST_F(WndDragTest, MovementDividedByTheGuiScaleMovesTheSubtreeWithThePointer) {
    struct Case {
        const char* name;
        int type;
        int pixels;
        float scaleX;
        float scaleY;
        float dx;  // in interface units
        float dy;
        float screenDx;  // in pixels: as far as the pointer went
        float screenDy;
    };
    // 10 pixels at scale 2 moves the base by 5 units, and the screen rectangle, base times scale,
    // moves the full 10 pixels. -12 pixels at x scale 4 is -3 units.
    const Case cases[] = {
        {"10 pixels right at scale 2", CInputDevice::kMoveX, 10, 2.0f, 2.0f, 5.0f, 0.0f, 10.0f, 0.0f},
        {"10 pixels down at scale 2", CInputDevice::kMoveY, 10, 2.0f, 2.0f, 0.0f, 5.0f, 0.0f, 10.0f},
        {"x uses the x scale", CInputDevice::kMoveX, -12, 4.0f, 3.0f, -3.0f, 0.0f, -12.0f, 0.0f},
        {"y uses the y scale", CInputDevice::kMoveY, -12, 4.0f, 3.0f, 0.0f, -4.0f, 0.0f, -12.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialog->m_rcBase = kDialogRect;
        button->m_rcBase = kButtonRect;
        // Only the game's scale changes here. The expected screen rectangle is the original base
        // at the new scale plus the pixel shift, so the moved subtree is rescaled with the game's
        // current scale.
        game.SetGuiScale(c.scaleX, c.scaleY);
        game.pointerShapes.clear();

        CInputEvent event = {c.type, c.pixels};
        dialog->TrackMouse(&event);
        EXPECT_EQ(dialog->m_rcBase, Shifted(kDialogRect, c.dx, c.dy));
        EXPECT_EQ(button->m_rcBase, Shifted(kButtonRect, c.dx, c.dy));
        EXPECT_EQ(dialog->m_rcScreen, Shifted(Scaled(kDialogRect, c.scaleX, c.scaleY), c.screenDx, c.screenDy));
        EXPECT_EQ(button->m_rcScreen, Shifted(Scaled(kButtonRect, c.scaleX, c.scaleY), c.screenDx, c.screenDy));
        // Each drag asks once for the dialog's pointer shape.
        EXPECT_EQ(game.pointerShapes, std::vector<int>{7});
    }
}

TEST_F(WndDragTest, MovementNeedsTheCaptureTheLeftButtonAndTheApplicationsConsent) {
    struct Case {
        const char* name;
        bool captured;
        bool leftHeld;
        int allowDrag;
    };
    const Case cases[] = {
        {"not captured", false, true, 1},
        {"left button up", true, false, 1},
        {"application refuses", true, true, 0},
    };
    for (const Case& c : cases) {
        for (int type : {CInputDevice::kMoveX, CInputDevice::kMoveY}) {
            SCOPED_TRACE(std::string(c.name) + ", type " + std::to_string(type));
            g_pCaptureWindow = c.captured ? dialog : nullptr;
            game.input->leftHeld = c.leftHeld;
            // A game answering 0 refuses the drag, even with the capture and the button held.
            game.allowDrag = c.allowDrag;
            CInputEvent event = {type, 10};
            dialog->TrackMouse(&event);
            EXPECT_EQ(dialog->m_rcBase, kDialogRect);
            EXPECT_EQ(dialog->m_rcScreen, Scaled(kDialogRect, 2.0f, 2.0f));
            EXPECT_EQ(button->m_rcBase, kButtonRect);
            // An unmoved draggable window leaves the pointer shape alone.
            EXPECT_TRUE(game.pointerShapes.empty());
        }
    }
}

TEST_F(WndDragTest, PointerMovementAsksForTheWindowsPointerShapeUnlessOptedOut) {
    struct Case {
        const char* name;
        uint32_t flags;
        CInputEvent event;
        std::vector<int> expected;
    };
    // Any x or y movement, even of 0 pixels, requests the window's shape unless the window has
    // kNoPointerShape; button and wheel events never request it.
    const Case cases[] = {
        {"x movement", 0, {CInputDevice::kMoveX, 3}, {7}},
        {"y movement", 0, {CInputDevice::kMoveY, -3}, {7}},
        {"x movement of 0", 0, {CInputDevice::kMoveX, 0}, {7}},
        {"opted out", CWnd::kNoPointerShape, {CInputDevice::kMoveX, 3}, {}},
        {"dragged but opted out", CWnd::kDraggable | CWnd::kNoPointerShape, {CInputDevice::kMoveY, 3}, {}},
        {"press", 0, {CInputDevice::kButtonDown, kLeftButton}, {}},
        {"release", 0, {CInputDevice::kButtonUp, kLeftButton}, {}},
        {"double click", 0, {CInputDevice::kDoubleClick, kLeftButton}, {}},
        {"wheel", 0, {CInputDevice::kWheel, 120}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.pointerShapes.clear();
        g_pCaptureWindow = dialog;
        dialog->m_nFlags = CWnd::kVisible | c.flags;
        CInputEvent event = c.event;
        dialog->TrackMouse(&event);
        EXPECT_EQ(game.pointerShapes, c.expected);
    }
}

TEST_F(WndDragTest, DraggingThroughTheRootFollowsTheCaptureUntilRelease) {
    g_pCaptureWindow = nullptr;
    game.input->leftHeld = false;
    // 210, 210 in pixels is 105, 105 in base units at scale 2, inside the dialog's {100, 100, 200,
    // 150} and left of the button, which starts at x 110.
    PointAt(210, 210);  // on the dialog, off the button
    CInputEvent press = {CInputDevice::kButtonDown, kLeftButton};
    root.DispatchEvent(&press);
    EXPECT_EQ(g_pCaptureWindow, dialog);
    EXPECT_EQ(g_pFocusWindow, dialog);

    // The pointer leaves the dialog faster than it follows; the capture keeps the events coming.
    game.input->leftHeld = true;
    PointAt(600, 450);
    CInputEvent move = {CInputDevice::kMoveX, 40};
    root.DispatchEvent(&move);
    // 40 pixels at scale 2 is 20 units, and the capture delivers the move even though the pointer
    // is off the dialog.
    EXPECT_EQ(dialog->m_rcBase, Shifted(kDialogRect, 20.0f, 0.0f));
    EXPECT_EQ(trace.back(), "dialog OnMouse 6");

    CInputEvent release = {CInputDevice::kButtonUp, kLeftButton};
    root.DispatchEvent(&release);
    // The left release through the root frees the capture.
    EXPECT_EQ(g_pCaptureWindow, nullptr);

    PointAt(250, 210);
    // The same move after the release, with the pointer back on the dialog and the button still
    // reported held, no longer moves the dialog, because nothing holds the capture.
    root.DispatchEvent(&move);
    EXPECT_EQ(dialog->m_rcBase, Shifted(kDialogRect, 20.0f, 0.0f));
}

}  // namespace

}  // namespace wnd_test
