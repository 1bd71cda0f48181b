// The controller's drawing of the experiment on the recording device, over the default data
// set's scene and shaders: the scene pass's depth states around the fuzes, the shadow copy's
// states and shift, the target line's reach, the marks, the level bar's counts, the emitters'
// textures, the lightning's arc, the title, the certificate's texts and the hover text.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Matrix.h"
#include "engine/core/MatrixStack.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/graphics/Polyline.h"
#include "engine/graphics/RenderCodes.h"
#include "engine/graphics/RenderDevice.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/Texture2D.h"
#include "engine/gui/Wnd.h"
#include "game/app/Game.h"
#include "game/files/WorldContent.h"
#include "game/flow/Connection.h"
#include "game/flow/FuzePath.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DOMWorld.h"
#include "game/scene/3DObject.h"
#include "game/scene/EmitterList.h"
#include "game/scene/NamedEntryList.h"
#include "game/ui/HoverHint.h"
#include "game/ui/WndDesktop.h"
#include "tests/support/GameFlowFixture.h"
#include "tests/support/TestElements.h"
#include "tools/render/RecordingRenderDevice.h"

namespace experiment_draw_test {

namespace {

bool StartsWith(const std::string& line, const std::string& prefix) {
    return line.rfind(prefix, 0) == 0;
}

std::string State(uint32_t state, uint32_t value) {
    return "SetRenderState " + std::to_string(state) + " " + std::to_string(value);
}

CVector3 TranslationOf(const CMatrix& m) {
    return CVector3(m.m_f[12], m.m_f[13], m.m_f[14]);
}

bool Near(const CVector3& a, const CVector3& b) {
    return std::fabs(a.x - b.x) < 1e-4f && std::fabs(a.y - b.y) < 1e-4f && std::fabs(a.z - b.z) < 1e-4f;
}

// Fixture over the pristine data set that swaps in the recording device before the controller
// starts, so each draw call and each world matrix of a draw is kept as text or a matrix that the
// tests read back.
class ExperimentDrawTest : public GameFlowTest {
protected:
    ExperimentDrawTest() : GameFlowTest(ERoot::kPristine) {}

    // The order matters: the recording device must be in place before the controller starts, and
    // the recorded calls are cleared last so a test sees only what it draws itself.
    void SetUp() override {
        GameFlowTest::SetUp();
        // A failed base set-up leaves no game to start, so the rest is skipped.
        if (HasFatalFailure())
            return;
        UseRecordingDevice();
        ASSERT_TRUE(StartWithController());
        CRenderDevice* device = m_game->m_pRenderDevice;
        // Started by the application, the recording device has no vertex pools; ribbons need them.
        if (!device->m_pPoolPCT2) {
            ASSERT_EQ(device->CreateDynamicBuffers(), 1);
        }
        // The scene is made visible with its hold flag cleared before any test draws it.
        M3DOMObject* scene = Controller().m_pMOGame;
        ASSERT_NE(scene, nullptr);
        scene->SetVisible(1);
        scene->m_bHold = 0;
        // The certificate shows only when the lab is done.
        ASSERT_NE(Controller().m_pMOCertificate, nullptr);
        Controller().m_pMOCertificate->SetVisible(0);
        // The title test sets the start screen back on to see its own texts; off, the experiment's
        // title is drawn.
        Controller().m_bStartScreen = 0;
        ASSERT_NE(Level().m_pElements, nullptr);
        ASSERT_NE(Level().m_pLevelBar, nullptr);
        ASSERT_NE(Controller().m_pOElementSymbol, nullptr);
        // Startup has already drawn; these calls and worlds are dropped.
        Device().m_Calls.clear();
        Device().m_DrawWorlds.clear();
    }

    RODALevel& Level() const { return *Controller().m_pLevel; }
    CRecordingRenderDevice& Device() const { return *RecordingDevice(); }
    // Both lists are cleared together so the calls and the draw worlds always cover the same span.
    void ClearCalls() {
        Device().m_Calls.clear();
        Device().m_DrawWorlds.clear();
    }
    // Keeps the matching calls in recorded order, which the tests that slice the front or the tail
    // rely on.
    std::vector<std::string> CallsStarting(const std::string& prefix) const {
        std::vector<std::string> kept;
        for (const std::string& call : Device().m_Calls) {
            if (StartsWith(call, prefix))
                kept.push_back(call);
        }
        return kept;
    }
    int Count(const std::string& prefix) const { return static_cast<int>(CallsStarting(prefix).size()); }
    // The places the recorded draws stood at, each once.
    std::vector<CVector3> DrawnPlaces() const {
        std::vector<CVector3> places;
        for (const CMatrix& m : Device().m_DrawWorlds) {
            const CVector3 p = TranslationOf(m);
            bool known = false;
            for (const CVector3& q : places)
                known = known || Near(p, q);
            if (!known)
                places.push_back(p);
        }
        return places;
    }

    // A clone of the template among the level's elements, or under parent, at where.
    M3DOMObject* Place(const char* name, const CVector3& where, M3DOMObject* parent = nullptr) {
        // The clone goes into the instance tree; a missing template name fails the expectation but
        // returns null instead of stopping the test.
        M3DOMTree* tree = m_game->m_pWorld->m_pInstanceTree;
        M3DOMObject* mo = M3DOMTree::CloneMO(m_game->m_pWorld->m_pTemplateTree->FindByName(name), tree);
        EXPECT_NE(mo, nullptr) << name;
        if (!mo)
            return nullptr;
        M3DOMTree::Reparent(parent ? parent : Level().m_pElements, mo);
        // Absolute position; both the place and the target are set so the element does not move
        // toward another target before PlaceSubtree lays out its subtree.
        mo->m_bRelative = 0;
        mo->m_vPos = where;
        mo->m_vTarget = where;
        tree->PlaceSubtree(mo);
        return mo;
    }
    // A fuze with a point at each place given, and a path with a key at each, its tangents the
    // chords.
    M3DOMObject* Fuze(const std::vector<CVector3>& keys) {
        // The fuze starts at the first key; its first child is the template point that is cloned
        // for the other keys.
        M3DOMObject* fuze = Place(test_elements::kFuze, keys.front());
        M3DOMObject* first = fuze ? fuze->GetChild(0) : nullptr;
        EXPECT_NE(first, nullptr);
        if (!first)
            return nullptr;
        // Points are added until there are as many as keys; each one is then given its key's
        // absolute place.
        while (fuze->m_pList->m_nCount < static_cast<int>(keys.size()))
            M3DOMTree::Reparent(fuze, M3DOMTree::CloneMO(first, m_game->m_pWorld->m_pInstanceTree));
        for (size_t i = 0; i < keys.size(); ++i) {
            M3DOMObject* point = fuze->GetChild(static_cast<int>(i));
            point->m_bRelative = 0;
            point->m_vPos = keys[i];
        }
        // For each key the tangent is the chord to the next key, the last key reuses the chord
        // from the one before, and a single key gets a zero tangent; e.g. keys (-1,0,0) and
        // (1,0.5,0) both get (2,0.5,0).
        auto* path = new CFuzePath(&Level(), fuze, nullptr);
        for (size_t i = 0; i < keys.size(); ++i) {
            CVector3 chord(0.0f, 0.0f, 0.0f);
            if (i + 1 < keys.size())
                keys[i + 1].Subtract(&chord, keys[i]);
            else if (i > 0)
                keys[i].Subtract(&chord, keys[i - 1]);
            path->m_Spline.AddKey(keys[i], chord, chord, 0);
        }
        // The fuze holds one path; the one made with the clone is deleted before the new one takes
        // its place.
        delete fuze->m_pFuzePath;
        fuze->m_pFuzePath = path;
        return fuze;
    }
};

// The fuzes lie on the board: the depth test passes everything while they draw, and is back to
// less-or-equal before the links are drawn.
TEST_F(ExperimentDrawTest, TheSceneDrawsTheFuzesOverEverythingAndTheLinksByDepth) {
    ASSERT_NE(Fuze({CVector3(-1.0f, 0.0f, 0.0f), CVector3(1.0f, 0.5f, 0.0f)}), nullptr);
    ClearCalls();
    Controller().DrawScene();
    const std::vector<std::string>& calls = Device().m_Calls;
    ASSERT_FALSE(calls.empty());
    // The scene pass must open by letting every depth pass; back is the first call that returns to
    // less-or-equal, firstDraw the first draw of any kind.
    EXPECT_EQ(calls.front(), State(kRenderDepthCompare, kCompareAlways));
    size_t back = calls.size();
    size_t firstDraw = calls.size();
    for (size_t i = 0; i < calls.size(); ++i) {
        if (calls[i] == State(kRenderDepthCompare, kCompareLessEqual) && back == calls.size())
            back = i;
        if (StartsWith(calls[i], "DrawPrimitive") && firstDraw == calls.size())
            firstDraw = i;
    }
    EXPECT_LT(firstDraw, back) << "the fuze is drawn between the two";
    EXPECT_LT(back, calls.size());
    // The trailing space keeps the prefix from matching a state whose number only begins with the
    // same digits, so this counts exactly the two depth-compare calls.
    EXPECT_EQ(Count("SetRenderState " + std::to_string(kRenderDepthCompare) + " "), 2);
}

// The link whose menu is open is drawn once more in every pass of "selected_element", unless an
// element is hit or the run goes.
TEST_F(ExperimentDrawTest, TheMenuLinkIsHighlightedWhileNothingElseIs) {
    // A two-point path, the least a link needs to be drawn as a line.
    CPolyline path;
    path.m_Points.AddPoints(2);
    path.m_Points.m_pPoints[0] = CVector3(0.0f, 0.0f, 0.0f);
    path.m_Points.m_pPoints[1] = CVector3(1.0f, 0.0f, 0.0f);
    CConnection link;
    link.m_pPath = &path;
    ASSERT_NE(Controller().m_pShaderSelectedElement, nullptr);
    // One extra draw per pass of the selected-element shader is expected for the menu's link.
    const int passes = static_cast<int>(Controller().m_pShaderSelectedElement->GetPassCount());
    Controller().m_pMenuLink = &link;
    ClearCalls();
    Controller().DrawScene();
    EXPECT_EQ(Count("DrawPrimitive"), passes);
    M3DOMObject* ball = Place(test_elements::kBall, CVector3(0.0f, 0.0f, 0.0f));
    // With an element hit, the link is not drawn at all.
    Controller().m_pMOHitLast = ball;
    ClearCalls();
    Controller().DrawScene();
    EXPECT_EQ(Count("DrawPrimitive"), 0);
    // The link and its path are locals of this test, so the controller must not keep pointing at
    // them.
    Controller().m_pMOHitLast = nullptr;
    Controller().m_pMenuLink = nullptr;
    link.m_pPath = nullptr;
}

// The shadow copy: its states in order, everything drawn shifted, and the states put back.
TEST_F(ExperimentDrawTest, TheShadowCopyIsDrawnShiftedBetweenItsStates) {
    ASSERT_NE(Fuze({CVector3(-1.0f, 0.0f, 0.0f), CVector3(1.0f, 0.5f, 0.0f)}), nullptr);
    CMatrixStack* stack = m_game->m_pRenderDevice->m_pWorldStack;
    ASSERT_NE(stack, nullptr);
    // The stack's top before the pass, to check both the shift of each draw and that the pass pops
    // what it pushed.
    const CVector3 before = TranslationOf(stack->GetTop());
    ClearCalls();
    Controller().DrawShadows();
    // The first thirteen state calls must come in exactly this order, with these values.
    const std::vector<std::string> expected = {
        State(3, 0),  State(22, 1), State(2, 0),  State(13, 1),          State(6, 0),           State(7, 1),
        State(26, 7), State(24, 0), State(23, 0), State(27, 1),          State(28, 0xFFFFFFFF), State(29, 0xFFFFFFFF),
        State(25, 6),
    };
    const std::vector<std::string> states = CallsStarting("SetRenderState ");
    // At least the thirteen opening states and the four closing ones, so both slices below stay in
    // range.
    ASSERT_GE(states.size(), expected.size() + 4);
    EXPECT_EQ(std::vector<std::string>(states.begin(), states.begin() + 13), expected);
    const std::vector<std::string> restored(states.end() - 4, states.end());
    // The last four state calls put back four of the states the pass changed.
    EXPECT_EQ(restored, (std::vector<std::string>{State(2, 1), State(3, 1), State(22, 0), State(13, 0)}));
    ASSERT_FALSE(Device().m_DrawWorlds.empty());
    // Each draw of the shadow copy stands at the stack's top moved by (0.224, -0.28, 0.56).
    const CVector3 shifted(before.x + 0.224f, before.y - 0.28f, before.z + 0.56f);
    for (const CMatrix& world : Device().m_DrawWorlds)
        EXPECT_TRUE(Near(TranslationOf(world), shifted));
    EXPECT_TRUE(Near(TranslationOf(stack->GetTop()), before)) << "the stack is popped";
}

// A target line only within the board's reach.
TEST_F(ExperimentDrawTest, TargetLinesReachNoFurtherThanTheBoard) {
    struct Case {
        CVector3 to;
        bool drawn;
    };
    // The cases put the board's reach at x in [-5, 5] and y in [-4, 4] with the edges included:
    // 4.9,3.9 and -5,-4 draw, while 5.1, 4.1, -5.5 and -4.5 on one axis each do not.
    const Case cases[] = {
        {CVector3(4.9f, 3.9f, 0.0f), true},   {CVector3(-5.0f, -4.0f, 0.0f), true},
        {CVector3(5.1f, 0.0f, 0.0f), false},  {CVector3(0.0f, 4.1f, 0.0f), false},
        {CVector3(-5.5f, 0.0f, 0.0f), false}, {CVector3(0.0f, -4.5f, 0.0f), false},
    };
    M3DOMObject* from = Place(test_elements::kBall, CVector3(0.0f, 0.0f, 0.0f));
    M3DOMObject* to = Place(test_elements::kBall, CVector3(0.0f, 0.0f, 0.0f));
    ASSERT_NE(to, nullptr);
    // Each end is tried both ways, as the line's start and as its target, and must give the same
    // answer.
    for (const Case& c : cases) {
        to->m_vPos = c.to;
        ClearCalls();
        Controller().DrawTargetLine(from, to);
        EXPECT_EQ(Count("DrawPrimitive") > 0, c.drawn) << c.to.x << ", " << c.to.y;
        ClearCalls();
        Controller().DrawTargetLine(to, from);
        EXPECT_EQ(Count("DrawPrimitive") > 0, c.drawn) << "the other way";
    }
}

// Goals are marked to the left, unlocked elements to the right; a fuze at its path's middle
// when the path has more than one key, else at its own place.
TEST_F(ExperimentDrawTest, MarksStandBesideTheElementOrTheFuzesMiddle) {
    // The plain ball has no mark and draws nothing, so three places are expected, in element
    // order.
    M3DOMObject* goal = Place(test_elements::kBall, CVector3(1.0f, 1.0f, 0.0f));
    M3DOMObject* plain = Place(test_elements::kBall, CVector3(2.0f, 1.0f, 0.0f));
    M3DOMObject* single = Fuze({CVector3(-1.0f, -1.0f, 0.0f)});
    M3DOMObject* laid = Fuze({CVector3(0.0f, -2.0f, 0.0f), CVector3(2.0f, -2.0f, 0.0f)});
    ASSERT_TRUE(goal && plain && single && laid);
    goal->m_nGoal = 1;
    // A goal of 2 is marked at the left as well: -1 - 0.12 gives -1.12.
    single->m_nGoal = 2;
    // Keys at x 0 and 2 put the path's middle at (1, -2); an unlocked mark stands 0.12 to the
    // right, at 1.12.
    laid->m_nUnlocked = 1;
    ClearCalls();
    Controller().DrawElementSymbols(Level().m_pElements);
    const std::vector<CVector3> places = DrawnPlaces();
    ASSERT_EQ(places.size(), 3u);
    EXPECT_TRUE(Near(places[0], CVector3(0.88f, 1.0f, 0.0f)));
    EXPECT_TRUE(Near(places[1], CVector3(-1.12f, -1.0f, 0.0f)));
    EXPECT_TRUE(Near(places[2], CVector3(1.12f, -2.0f, 0.0f)));
}

// The held elements drawn in the selection shader: the element of the open menu left out while
// the group does not look valid.
TEST_F(ExperimentDrawTest, TheHeldElementsAreDrawnWithTheMenusElementOnlyWhileValid) {
    M3DOMObject* held = Controller().m_pMOSelection;
    ASSERT_NE(held, nullptr);
    // Both balls are put straight under the held group, and the first is made the menu's element
    // below.
    M3DOMObject* first = Place(test_elements::kBall, CVector3(-1.0f, 0.5f, 0.0f), held);
    M3DOMObject* second = Place(test_elements::kBall, CVector3(1.0f, 0.5f, 0.0f), held);
    ASSERT_TRUE(first && second);
    CShader* valid = Controller().m_pShaderSelectionValid;
    CShader* invalid = Controller().m_pShaderSelectionInvalid;
    ASSERT_TRUE(valid && invalid);
    Controller().m_pMOHitLast = first;
    // The invalid shader is tried first, so the one remaining place must be the second ball's;
    // with the valid one both balls draw.
    for (CShader* shown : {invalid, valid}) {
        Controller().m_pShaderSelection = shown;
        ClearCalls();
        Controller().DrawObjectsHighlighted(held, shown);
        const std::vector<CVector3> places = DrawnPlaces();
        if (shown == invalid) {
            ASSERT_EQ(places.size(), 1u);
            EXPECT_TRUE(Near(places[0], second->m_vPos));
        } else {
            EXPECT_EQ(places.size(), 2u);
        }
    }
    Controller().m_pMOHitLast = nullptr;
}

// A hovered zone shows the stretch handle at the pointer on its edge band, not inside it, and
// not while the run goes.
TEST_F(ExperimentDrawTest, AZoneShowsItsHandleOnlyOnItsEdge) {
    // The test elements' goal zone, known to the drawing by the zone's name.
    M3DOMObject* zone = Place(test_elements::kGoalZone, CVector3(0.0f, 0.0f, 0.0f));
    ASSERT_NE(zone, nullptr);
    // The drawing knows a zone by this name, so the clone is renamed; its goal flag is cleared as
    // well.
    snprintf(zone->m_szName, sizeof zone->m_szName, "%s", "tmo_zone");
    zone->m_nGoal = 0;
    CVector3 min;
    CVector3 max;
    ASSERT_NE(zone->GetO(0), nullptr);
    // The zone's first object gives the bounds the pointer cases are set from.
    ASSERT_TRUE(zone->GetO(0)->GetWorldBounds(&min, &max));
    M3DOMObject* cursor = Controller().m_pMOCursor;
    ASSERT_NE(cursor, nullptr);
    // The zone is made the hovered element.
    Controller().HitMO = zone;
    const float middleY = (min.y + max.y) * 0.5f;
    struct Case {
        CVector3 pointer;
        bool running;
        bool shown;
    };
    // 0.05 inside the right edge shows the handle; the middle of the zone does not, nor does the
    // edge while the run goes.
    const Case cases[] = {
        {CVector3(max.x - 0.05f, middleY, 0.0f), false, true},
        {CVector3((min.x + max.x) * 0.5f, middleY, 0.0f), false, false},
        {CVector3(max.x - 0.05f, middleY, 0.0f), true, false},
    };
    for (const Case& c : cases) {
        cursor->m_vPos = c.pointer;
        Level().m_bRunning = c.running ? 1 : 0;
        ClearCalls();
        Controller().Draw();
        bool atPointer = false;
        for (const CVector3& p : DrawnPlaces())
            atPointer = atPointer || Near(p, c.pointer);
        EXPECT_EQ(atPointer, c.shown) << c.pointer.x << ", " << c.running;
    }
    // The run flag and the hovered element are put back so later tests start idle.
    Level().m_bRunning = 0;
    Controller().HitMO = nullptr;
}

TEST_F(ExperimentDrawTest, ALevelBarCountShowsItsLastTwoDigitsAndNoneBelowZero) {
    // Each case is {count, tens, units}: only the last two digits show, so 123 gives 2 and 3 and
    // 100 gives 0 and 0, and any count below zero gives 0 and 0.
    const int cases[][3] = {{7, 0, 7}, {0, 0, 0}, {42, 4, 2}, {99, 9, 9}, {100, 0, 0}, {123, 2, 3}, {-3, 0, 0},
                            {-100, 0, 0}};
    for (const auto& c : cases) {
        // Both start at -1, so a digit that is never written fails the check.
        int tens = -1;
        int units = -1;
        RODAGame::LevelBarDigits(c[0], &tens, &units);
        EXPECT_EQ(tens, c[1]) << c[0];
        EXPECT_EQ(units, c[2]) << c[0];
    }
}

// Items 0.9 apart from the bar's top: shown within [-2.2, 3.0) while the plank is turned (in
// game mode); the digit pair shows the units last, the roller's object the digit before.
TEST_F(ExperimentDrawTest, LevelBarItemsShowWithinTheBarWhileThePlankIsTurned) {
    M3DOMObject* bar = Level().m_pLevelBar;
    std::vector<M3DOMObject*> items;
    for (int i = 0; i < 8; ++i) {
        // Eight balls under the bar, each with a count of 7; the drawing lays them out from the
        // bar's top.
        items.push_back(Place(test_elements::kBall, CVector3(3.5f, 0.0f, 0.0f), bar));
        ASSERT_NE(items.back(), nullptr);
        items.back()->m_nCount = 7;
    }
    // With the top at 3.5 and 0.9 between items, only the first (3.5) and the last (-2.8) fall
    // outside [-2.2, 3.0).
    bar->m_vPos.y = 3.5f;  // items at 3.5, 2.6, ... -2.8
    ASSERT_NE(Controller().m_pMOLevelBarPlank, nullptr);
    M3DOMObject* digits = Controller().m_pMONumberSmall;
    ASSERT_NE(digits, nullptr);
    ASSERT_NE(digits->GetO(1), nullptr);
    Controller().m_bModeGame = 1;
    // A nonzero turn of the plank lets the items show in game mode; a turn of 0 below hides every
    // one.
    Controller().m_pMOLevelBarPlank->m_vRot.x = -1.0f;
    Controller().Draw();
    for (size_t i = 0; i < items.size(); ++i)
        EXPECT_EQ(items[i]->m_bVisible, i == 0 || i == 7 ? 0 : 1) << i;
    // Item 6 is the last one shown, so its count of 7 is left on the digits: units 7, and the
    // roller one digit before, 6.
    EXPECT_EQ(digits->GetO(0)->m_nFrameA, 7u);
    EXPECT_EQ(digits->GetO(1)->m_nFrameA, 6u);
    EXPECT_EQ(digits->GetO(0)->m_bVisible, 0) << "drawable only while the counts draw";
    // A count of -3 shows as 0, and the roller before 0 wraps to 9.
    items[6]->m_nCount = -3;
    Controller().Draw();
    EXPECT_EQ(digits->GetO(0)->m_nFrameA, 0u);
    EXPECT_EQ(digits->GetO(1)->m_nFrameA, 9u);
    Controller().m_pMOLevelBarPlank->m_vRot.x = 0.0f;
    Controller().Draw();
    for (M3DOMObject* item : items)
        EXPECT_EQ(item->m_bVisible, 0);
    // The editor keeps the bar's items at hand whatever the plank does.
    Controller().m_bModeGame = 0;
    Controller().Draw();
    // In the editor the range still holds: item 1 shows and item 7 does not.
    EXPECT_EQ(items[1]->m_bVisible, 1);
    EXPECT_EQ(items[7]->m_bVisible, 0);
}

// The sprite is bound once for emitters that share it; the plain pass leaves out the emitters
// of the level bar's hidden stretch.
TEST_F(ExperimentDrawTest, EmittersSwitchTheirSpriteOnlyWhenItChanges) {
    CEmitterList* emitters = m_game->m_pWorld->m_pEmitters;
    CTexture2D* first = Controller().m_pEffectTextures[RODAGame::kFlameTexture];
    CTexture2D* second = Controller().m_pEffectTextures[RODAGame::kSteamTexture];
    CTexture2D* hidden = Controller().m_pEffectTextures[RODAGame::kWindTexture];
    ASSERT_TRUE(first && second && hidden);
    // Each emitter gets its sprite and place; additive is the second argument of Create.
    const auto add = [&](uint32_t additive, CTexture2D* texture, const CVector3& at) {
        CEmitterEntry* entry = emitters->Create(CEmitterList::kKindStandard, additive, 0);
        ASSERT_NE(entry, nullptr);
        entry->m_pTexture = texture;
        SystemOf(entry)->m_vPosition = at;
    };
    // Two plain emitters share the first sprite, so one bind serves both.
    add(0, first, CVector3(0.0f, 0.0f, 0.0f));
    add(0, first, CVector3(1.0f, 0.0f, 0.0f));
    // The additive and the plain one after it share the second sprite and again need one bind.
    add(1, second, CVector3(0.0f, 1.0f, 0.0f));
    add(0, second, CVector3(2.0f, 0.0f, 0.0f));
    // This one stands in the level bar's hidden stretch, so its sprite is never bound.
    add(0, hidden, CVector3(3.5f, 3.2f, 0.0f));
    ClearCalls();
    Controller().Draw();
    // Counts binds of the texture's handle to stage 0.
    const auto bound = [&](CTexture2D* texture) { return Count("SetTexture 0 " + std::to_string(texture->GetHandle())); };
    EXPECT_EQ(bound(first), 1);
    EXPECT_EQ(bound(second), 1) << "the plain one and the additive one after it share it";
    EXPECT_EQ(bound(hidden), 0);
    // The additive emitter turns on adding the source to the destination at least once.
    EXPECT_GE(Count(State(kRenderDestinationBlend, kBlendOne)), 1);
}

TEST_F(ExperimentDrawTest, ALightningArcsOnlyAboveHalfAUnitOfPower) {
    M3DOMObject* lightning = Place("tmo_power_lightning", CVector3(0.0f, 0.0f, 0.0f));
    ASSERT_NE(lightning, nullptr);
    ConnectionPoint* power = lightning->GetConnection(kConnectionCable, 0);
    ASSERT_NE(power, nullptr);
    // A fixed run time so each draw sees the same moment.
    m_game->m_fTotalStepTime = 10.5;
    for (const auto& [value, arcs] : {std::pair{0.5f, false}, std::pair{0.0f, false}, std::pair{5.0f, true}}) {
        power->m_fValue = value;
        // The arc is emptied before each draw so a point count left from the case before cannot
        // pass.
        Controller().m_pLightningLine->m_Points.m_nCount = 0;
        Controller().Draw();
        // Half a unit exactly and zero give no arc; five units give an arc of seven points.
        EXPECT_EQ(Controller().m_pLightningLine->m_Points.m_nCount, arcs ? 7 : 0) << value;
    }
}

TEST_F(ExperimentDrawTest, TheTitleNamesTheExperimentAndItsPlaceInTheLab) {
    snprintf(Level().m_szName, sizeof Level().m_szName, "%s", "Seesaw");
    CWorldContent* lab = Controller().m_pLab;
    // The count after the slash is the lab's record count, read from the lab itself.
    ASSERT_GE(lab->GetCount(), 1) << "the start screen read the career's lab";
    const std::string count = std::to_string(lab->GetCount());
    // With no current record the place shows as "-"; the first record shows as 1.
    lab->m_pCurrent = nullptr;
    ClearCalls();
    Controller().Draw();
    EXPECT_EQ(Count("DrawText Seesaw(-/" + count + ") 0xa0ffffff"), 1);
    lab->m_pCurrent = lab->GetRecord(0);
    ClearCalls();
    Controller().Draw();
    EXPECT_EQ(Count("DrawText Seesaw(1/" + count + ") 0xa0ffffff"), 1);
    // On the start screen the lab's name and the version are drawn in grey, and the experiment's
    // title is not drawn.
    Controller().m_bStartScreen = 1;
    snprintf(m_game->m_szLabNameGame, sizeof m_game->m_szLabNameGame, "%s", "career");
    ClearCalls();
    Controller().Draw();
    EXPECT_EQ(Count("DrawText career 0xffa0a0a0"), 1);
    EXPECT_EQ(Count("DrawText V1.00 0xffa0a0a0"), 1);
    EXPECT_EQ(Count("DrawText Seesaw"), 0);
}

// The common lines in order, the status, then the closing line; all in one grey.
TEST_F(ExperimentDrawTest, TheCertificateShowsItsLinesTheStatusAndTheClosingLine) {
    ASSERT_NE(Controller().m_pMOCertificate, nullptr);
    Controller().m_pMOCertificate->SetVisible(1);
    ClearCalls();
    Controller().Draw();
    const std::vector<std::string> texts = CallsStarting("DrawText ");
    const std::vector<std::string> expected = {
        "DrawText This is to certify that the bearer 0xffc0c0c0",
        "DrawText has worked through the experiments 0xffc0c0c0",
        "DrawText of the laboratory with great care 0xffc0c0c0",
        "DrawText and from this day holds the rank of 0xffc0c0c0",
        "DrawText Trainee 0xffc0c0c0",
        "DrawText with all the honours that go with it. 0xffc0c0c0",
    };
    ASSERT_GE(texts.size(), expected.size());
    // Other texts may come first, so only the last six are compared, in order; the size is cast
    // for the iterator arithmetic.
    EXPECT_EQ(std::vector<std::string>(texts.end() - static_cast<long>(expected.size()), texts.end()), expected);
}

// The key of what lies under the pointer: the element, else the part hit, and a hovered link's
// kind while nothing is dragged.
TEST_F(ExperimentDrawTest, TheHoverKeyIsTheElementThePartOrTheLinksKind) {
    m_game->m_nToolTips = 1;
    M3DOMObject* ball = Place(test_elements::kBall, CVector3(0.0f, 0.0f, 0.0f));
    M3DOMObject* part = Place(test_elements::kPlank, CVector3(0.0f, 0.0f, 0.0f));
    // Each kind pairs a name with a connection kind, and each link is given one of them.
    CNamedEntry kinds[] = {{"Power", kConnectionCable, 0}, {"Wheel", kConnectionBelt, 0}, {"Rope", kConnectionRope, 0}};
    CConnection links[3];
    for (int i = 0; i < 3; ++i)
        links[i].m_pKind = &kinds[i];
    CConnection dragged;
    struct Case {
        M3DOMObject* hit;
        M3DOMObject* sub;
        CConnection* hovered;
        CConnection* dragged;
        std::string key;
    };
    // The hit element wins over the part, the part alone gives its own name, and nothing gives an
    // empty key; a hovered link gives its kind's key even over an element, unless a link is
    // dragged.
    const Case cases[] = {
        {ball, part, nullptr, nullptr, test_elements::kBall},
        {nullptr, part, nullptr, nullptr, test_elements::kPlank},
        {nullptr, nullptr, nullptr, nullptr, ""},
        {ball, nullptr, &links[0], nullptr, "fixed_cable"},
        {nullptr, nullptr, &links[1], nullptr, "fixed_belt"},
        {nullptr, nullptr, &links[2], nullptr, "fixed_rope"},
        {ball, nullptr, &links[0], &dragged, test_elements::kBall},
    };
    for (const Case& c : cases) {
        Controller().HitMO = c.hit;
        Controller().HitSubMO = c.sub;
        Controller().m_pHoveredLink = c.hovered;
        Controller().m_pDraggedLink = c.dragged;
        Controller().UpdateHoverText();
        EXPECT_EQ(std::string(Controller().m_pHoverHint->m_szKey), c.key);
    }
    // The controller's hover pointers are cleared, since the links and kinds are locals of this
    // test.
    Controller().HitMO = nullptr;
    Controller().HitSubMO = nullptr;
    Controller().m_pHoveredLink = nullptr;
    Controller().m_pDraggedLink = nullptr;
}

// The hint with the counts of the hovered kind in the editor only, and nothing without the
// focus, without tool tips or over the certificate.
TEST_F(ExperimentDrawTest, TheHoverTextShowsTheCountsInTheEditorOnly) {
    m_game->m_nToolTips = 1;
    M3DOMObject* ball = Place(test_elements::kBall, CVector3(0.0f, 0.0f, 0.0f));
    CHoverHint& hint = *Controller().m_pHoverHint;
    // The key is first set at time 0 and each check updates it at time 2, so it has been held two
    // seconds when drawn.
    const double start = 0.0;
    const double later = 2.0;
    hint.Update("fixed_cable", 0, 0, &start);
    // The focus window is a global, so it is saved here and put back at the end.
    CWnd* focus = g_pFocusWindow;
    Controller().m_pMOHitLast = ball;
    Controller().HitSubMO = ball;
    // These two give the "(3/5)" that only the editor adds after the text.
    Controller().m_nHoverPlaced = 3;
    Controller().m_nHoverCount = 5;
    // Counts the 2D texts that begin with the given text after one hover update and one draw.
    const auto shows = [&](const char* text) {
        hint.Update("fixed_cable", 0, 0, &later);
        ClearCalls();
        Controller().DrawHoverText();
        return Count(std::string("DrawText2D ") + text);
    };
    g_pFocusWindow = m_game->m_pDesktop;
    Controller().m_bModeGame = 0;
    EXPECT_EQ(shows("Fixed power cable"), 1);
    EXPECT_EQ(shows("(3/5)"), 1);
    Controller().m_bModeGame = 1;
    EXPECT_EQ(shows("Fixed power cable"), 1);
    EXPECT_EQ(shows("(3/5)"), 0);
    // Tool tips off, the certificate shown, or no focus window: each on its own hides the whole
    // hint.
    m_game->m_nToolTips = 0;
    EXPECT_EQ(shows("Fixed power cable"), 0);
    m_game->m_nToolTips = 1;
    Controller().m_pMOCertificate->SetVisible(1);
    EXPECT_EQ(shows("Fixed power cable"), 0);
    Controller().m_pMOCertificate->SetVisible(0);
    g_pFocusWindow = nullptr;
    EXPECT_EQ(shows("Fixed power cable"), 0);
    g_pFocusWindow = focus;
    Controller().m_pMOHitLast = nullptr;
    Controller().HitSubMO = nullptr;
}

}  // namespace

}  // namespace experiment_draw_test
