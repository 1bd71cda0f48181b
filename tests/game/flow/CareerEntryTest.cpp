// Entering play from the start screen: a career and the editor as tables of what they set, the
// start screen's lamp and bodies gone; one experiment prepared for play, its description shown
// unless it is replayed; and every emitter deleted while a held and a palette candle burn.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>
#include <string>

#include "engine/graphics/Camera.h"
#include "engine/gui/Wnd.h"
#include "game/app/Game.h"
#include "game/files/WorldContent.h"
#include "game/files/WorldContentRecord.h"
#include "game/flow/ElementEffects.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/flow/SceneNames.h"
#include "game/flow/StartScreenLamp.h"
#include "game/machines/PhysicsWorld.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DOMWorld.h"
#include "game/scene/3DObject.h"
#include "game/scene/EmitterList.h"
#include "game/scene/FlipCounter.h"
#include "game/ui/DlgMemoBox.h"
#include "tests/game/flow/CareerFixture.h"
#include "tests/game/flow/FixedSteps.h"
#include "tests/support/TestElements.h"

namespace career_entry_test {

namespace {

// Expected angles: the board's x rotation is pi/2 after either entry, and the editor's mode lever
// is at pi/4.
constexpr float kPi = std::numbers::pi_v<float>;
// A step time that PlayedBefore and the InitLevel test plant; InitLevel is expected to copy it
// into the last-input and last-state-change times.
constexpr double kNow = 31.5;

// One way of entering play, with the values expected after it. enter is a plain function pointer,
// which the captureless lambdas in kEntryCases convert to.
struct EntryCase {
    const char* name;
    void (*enter)(RODAGame&);
    int32_t gameMode;
    int32_t editorFromMenu;
    int32_t modeGame;
    int32_t modeSwitchShown;
    float boardRate;
    float countersY;
    int32_t scoreShown;
    // The experiment the entry leaves in the level; none for the editor, which loads nothing.
    const char* level;

    // Lets gtest print a case by its name rather than as raw bytes.
    friend void PrintTo(const EntryCase& c, std::ostream* out) { *out << c.name; }
};

// Entry index n loads the experiment named n+1: StartNewGame(2) gives "Experiment 3" and
// Record(2). The two entries turn the board at 7.5 and -7.5, opposite senses, and place the
// counters at y 0 and -1.
const EntryCase kEntryCases[] = {
    {"Career", [](RODAGame& c) { c.StartNewGame(2); }, 1, 0, 1, 0, 7.5f, 0.0f, 1, "Experiment 3"},
    {"Editor", [](RODAGame& c) { c.EnterEditor(); }, 0, 1, 0, 1, -7.5f, -1.0f, 0, nullptr},
};

class EntryTest : public CareerTest, public ::testing::WithParamInterface<EntryCase> {
protected:
    // The game's board left as another play would leave it.
    void PlayedBefore() {
        // Every value set here differs from what an entry should leave, so each reset shows up in
        // the checks: score 999, tries 3, planks at -1.57, hover 4, best score 1234, record types
        // 1.
        RODAGame& c = Controller();
        c.m_bButtonDown[0] = c.m_bButtonDown[1] = 1;
        c.m_nScore = 999;
        c.m_pLevel->bCompleted = 1;
        c.m_pLevel->m_nLevelCompletedTries = 3;
        c.m_pLevel->m_bRunning = 1;
        c.m_pMOCertificate->SetVisible(1);
        c.m_pMOContextMenu->SetVisible(1);
        c.m_pMOBarsPlankBottom->m_vRot.z = -1.57f;
        c.m_pMOLevelBarPlank->m_vRot.z = -1.57f;
        c.m_nHoverPlaced = 4;
        c.m_pLab->m_nBestScore = 1234;
        c.m_pLab->m_bWide = 1;
        // Every record's type is set to 1, so the editor test can see each one come back to 0.
        for (CWorldContentRecord* record : c.m_pLab->GetRecords())
            record->SetType(1);
        // Elapsed time is switched on so the entry tests can check it goes back off.
        m_game->m_bUseElapsedTime = 1;
        m_game->m_fTotalStepTime = kNow;
    }
};

TEST_P(EntryTest, SetsTheModesTheSceneTheCameraAndTheCounters) {
    const EntryCase& e = GetParam();
    UseGameLab(kCareerCount);
    PlayedBefore();
    e.enter(Controller());
    const RODAGame& c = Controller();

    EXPECT_EQ(c.GameMode, e.gameMode);
    EXPECT_EQ(c.m_bEditorFromMenu, e.editorFromMenu);
    EXPECT_EQ(c.m_bModeGame, e.modeGame);
    EXPECT_EQ(c.m_bStartScreen, 0);
    // Both entries turn elapsed time back off after PlayedBefore switched it on.
    EXPECT_EQ(m_game->m_bUseElapsedTime, 0);
    // The menu is hidden and held, and the game scene is shown and released.
    EXPECT_EQ(c.m_pMOMenu->m_bVisible, 0);
    EXPECT_EQ(c.m_pMOMenu->m_bHold, 1);
    EXPECT_EQ(c.m_pMOGame->m_bVisible, 1);
    EXPECT_EQ(c.m_pMOGame->m_bHold, 0);
    EXPECT_EQ(c.m_pMOSwitchEditorGame->m_bVisible, e.modeSwitchShown);
    EXPECT_EQ(c.m_pMOContextMenu->m_bVisible, 0);
    EXPECT_EQ(c.m_pMOCertificate->m_bVisible, 0);
    // Both entries put the camera at z -12.8, looking at z 0.
    const CCamera* camera = m_game->m_pCamera;
    EXPECT_EQ(camera->m_vPosition.x, 0.0f);
    EXPECT_EQ(camera->m_vPosition.y, 0.0f);
    EXPECT_EQ(camera->m_vPosition.z, -12.8f);
    EXPECT_EQ(camera->m_vTarget.z, 0.0f);

    // The high-score counter is hidden after either entry; the score is shown only in a career.
    EXPECT_EQ(c.m_pCounters[RODAGame::kHighScore]->m_bShown, 0);
    EXPECT_EQ(c.m_pCounters[RODAGame::kScore]->m_bShown, e.scoreShown);
    for (const M3DOMObject* counter : {c.m_pMOScoreLevel, c.m_pMOScoreLevelBonus}) {
        EXPECT_EQ(counter->m_vPosRel.y, e.countersY);
        EXPECT_EQ(counter->m_vTargetRel.y, e.countersY);
    }
    // The planks that PlayedBefore turned to -1.57 are back at 0.
    for (const M3DOMObject* plank : {c.m_pMOBarsPlankBottom, c.m_pMOLevelBarPlank})
        EXPECT_EQ(plank->m_vRot.z, 0.0f) << plank->m_szName;
    EXPECT_FLOAT_EQ(Board()->m_vRot.x, kPi / 2.0f);
    EXPECT_EQ(Board()->m_vAngularVelocity.x, e.boardRate);
    EXPECT_EQ(c.m_pLevel->bCompleted, 0u);
    EXPECT_EQ(c.m_pLevel->m_nLevelCompletedTries, 0u);
    EXPECT_EQ(c.m_pLevel->m_bRunning, 0u);
    EXPECT_EQ(StartStopLever()->m_vRot.z, 0.0f);
    // The editor row has a null level, so the level name and the current record are checked only
    // for the career.
    if (e.level) {
        EXPECT_STREQ(c.m_pLevel->m_szName, e.level);
        EXPECT_EQ(c.m_pLab->m_pCurrent, Record(2));
    }
}

// Entered from the start screen, nothing of the desk's lamp stays: not its node under the menu
// scene, not a body in the world.
TEST_P(EntryTest, LeavesNoStartScreenLampAndNoBody) {
    const EntryCase& e = GetParam();
    UseGameLab(kCareerCount);
    ASSERT_NE(Controller().m_pMOMenu->FindByName(kStartScreenLampNode, 0), nullptr);
    // A body must exist before the entry, so the zero count afterwards is a real change.
    ASSERT_GT(PhysicsWorld().m_pBodies->m_nCount, 0u);
    e.enter(Controller());
    EXPECT_EQ(Controller().m_pMOMenu->FindByName(kStartScreenLampNode, 0), nullptr);
    EXPECT_EQ(Controller().m_pStartScreenLamp->GetLamp(), nullptr);
    EXPECT_EQ(PhysicsWorld().m_pBodies->m_nCount, 0u);
}

// Each test is named after its case's name field, "Career" or "Editor".
INSTANTIATE_TEST_SUITE_P(Entries, EntryTest, ::testing::ValuesIn(kEntryCases),
                         [](const ::testing::TestParamInfo<EntryCase>& info) { return info.param.name; });

TEST_F(EntryTest, ACareerStartsWithoutScoreOnTheChosenExperiment) {
    UseGameLab(kCareerCount);
    PlayedBefore();
    // Index 0 gives level id 0 and "Experiment 1", and the 999 score goes back to 0.
    Controller().StartNewGame(0);
    const RODAGame& c = Controller();
    EXPECT_EQ(c.m_nScore, 0);
    EXPECT_EQ(c.m_nLevelID, 0);
    EXPECT_STREQ(c.m_pLevel->m_szName, "Experiment 1");
    EXPECT_EQ(c.m_bButtonDown[0], 0);
    EXPECT_EQ(c.m_bButtonDown[1], 0);
    EXPECT_EQ(c.m_pCounters[RODAGame::kElementCount]->m_bShown, 0);
    // The hover count that PlayedBefore set to 4 survives a career; the editor resets it to 0.
    EXPECT_EQ(c.m_nHoverPlaced, 4) << "the career leaves the hover counts";
}

TEST_F(EntryTest, TheEditorOpensEveryExperimentAndCountsThePlacedElements) {
    UseGameLab(kCareerCount);
    PlayedBefore();
    Controller().EnterEditor();
    const RODAGame& c = Controller();
    for (const CWorldContentRecord* record : c.m_pLab->GetRecords())
        EXPECT_EQ(record->m_nType, 0u) << record->m_szName;
    EXPECT_EQ(c.m_pLab->m_nBestScore, 0u);
    // The placed-element count must equal the level's playable elements as counted after the
    // editor has loaded.
    EXPECT_EQ(c.m_nElementsPlaced, static_cast<int32_t>(c.m_pLevel->CountPlayableElements()));
    EXPECT_EQ(c.m_nHoverPlaced, 0);
    EXPECT_EQ(c.m_pLevel->m_bWideText, 1u);
    // The mode lever stands still at pi/4 once the editor is entered.
    EXPECT_FLOAT_EQ(ModeLever()->m_vRot.z, kPi / 4.0f);
    EXPECT_EQ(ModeLever()->m_vAngularVelocity.z, 0.0f);
    EXPECT_EQ(c.m_pMOButtonBoard->m_bVisible, 1);
}

// --- one experiment prepared for play ---------------------------------------------------------

struct InitCase {
    // replay is written to m_bReplay before InitLevel; described says whether the experiment's
    // description should then appear.
    const char* name;
    int32_t replay;
    bool described;

    friend void PrintTo(const InitCase& c, std::ostream* out) { *out << c.name; }
};

class InitLevelTest : public CareerTest, public ::testing::WithParamInterface<InitCase> {};

TEST_P(InitLevelTest, LoadsStoresAndPreparesTheExperiment) {
    const InitCase& p = GetParam();
    // The lab's state is set against what InitLevel should leave, so each change is visible: memo
    // hidden with "before" and editable, buttons hidden, board stopped, lever at -1, level
    // completed and running.
    UseFreeLab(5);
    RODAGame& c = Controller();
    m_game->m_pMemoBox->Hide();
    m_game->m_pMemoBox->SetText("before");
    m_game->m_pMemoBox->SetEditable(1);
    Group(kGameButtonsNode)->SetVisible(0);
    Board()->m_vAngularVelocity.x = 0.0f;
    StartStopLever()->m_vRot.z = -1.0f;
    Level().bCompleted = 1;
    Level().m_bRunning = 1;
    Level().m_bWideText = 1;
    c.m_bReplay = p.replay;
    m_game->m_fTotalStepTime = kNow;

    // Index 3 loads "Experiment 4" and makes Record(3) current.
    c.InitLevel(3);

    EXPECT_STREQ(Level().m_szName, "Experiment 4");
    EXPECT_EQ(c.m_pLab->m_pCurrent, Record(3));
    EXPECT_EQ(ChildrenOf(Level().m_pLevelBar).size(), 1u) << "the ball to place";
    EXPECT_EQ(Board()->m_vAngularVelocity.x, 7.5f);
    EXPECT_EQ(Group(kGameButtonsNode)->m_bVisible, 1);
    EXPECT_EQ(Level().m_pSnapshotLoaded->m_bWide, 1);
    // Stored before the lock flags fix the placed elements.
    std::string stored = StoredScript();
    const std::string fixed = "\t\t\tFIXED 1\r\n";
    // Each search starts again from the beginning, because erasing shifts every later position.
    // The loop ends once no "FIXED 1" line is left.
    for (size_t at = stored.find(fixed); at != std::string::npos; at = stored.find(fixed))
        stored.erase(at, fixed.size());
    // At least one FIXED line must have been removed, or the comparison below would prove nothing.
    EXPECT_NE(StoredScript(), stored) << "the plank is fixed after the store";
    EXPECT_EQ(ScriptOf(Level().m_pSnapshotLoaded), stored);
    EXPECT_EQ(c.m_dLastInput, kNow);
    EXPECT_EQ(c.m_dLastStateChange, kNow);
    EXPECT_EQ(Level().bCompleted, 0u);
    EXPECT_EQ(Level().m_bRunning, 0u);
    EXPECT_EQ(StartStopLever()->m_vRot.z, 0.0f);
    // InitLevel clears the replay word in both cases.
    EXPECT_EQ(c.m_bReplay, 0);
    // On a first play the memo shows "Description 4" read-only. On a replay it stays hidden,
    // keeping "before" and editable.
    EXPECT_EQ(MemoShown(), p.described);
    EXPECT_EQ(MemoText(), p.described ? "Description 4" : "before");
    EXPECT_EQ(MemoEditable(), !p.described);
    if (p.described) {
        ASSERT_NE(g_pFocusWindow, nullptr);
        // Focus may rest on the memo box itself or on one of its direct children.
        EXPECT_TRUE(g_pFocusWindow == m_game->m_pMemoBox || g_pFocusWindow->m_pParent == m_game->m_pMemoBox);
    }
}

// Replay 0 expects the description; replay 1 expects none.
INSTANTIATE_TEST_SUITE_P(Replays, InitLevelTest,
                         ::testing::Values(InitCase{"FirstPlay", 0, true}, InitCase{"Replay", 1, false}),
                         [](const ::testing::TestParamInfo<InitCase>& info) { return info.param.name; });

// The replay word holds back the description once: the next experiment shows its own.
TEST_F(InitLevelTest, TheReplayWordSuppressesTheDescriptionOnce) {
    UseFreeLab(5);
    Controller().m_bReplay = 1;
    // This call suppresses the description and clears the word, so InitLevel(2) shows "Description
    // 3" on its own.
    Controller().InitLevel(1);
    EXPECT_FALSE(MemoShown());
    Controller().InitLevel(2);
    EXPECT_TRUE(MemoShown());
    EXPECT_EQ(MemoText(), "Description 3");
}

// An index outside the lab loads nothing: no record is current and the board stays stopped.
TEST_F(InitLevelTest, AnIndexOutsideTheLabLoadsNothing) {
    // A lab of two records has indices 0 and 1, so 2 is one past the end and -1 is below the
    // start.
    UseFreeLab(2);
    for (const int index : {2, -1}) {
        // Tags each failure with the index that caused it.
        SCOPED_TRACE(index);
        Controller().InitLevel(index);
        EXPECT_EQ(Controller().m_pLab->m_pCurrent, nullptr);
        EXPECT_EQ(Level().m_bRunning, 0u);
    }
}

// --- every emitter deleted ------------------------------------------------------------------

bool Listed(const CEmitterList* list, const CEmitterEntry* entry) {
    // A linear walk that compares addresses only; nothing the entry is dereferenced.
    for (const CPointerList::Node* node = list->m_pList->m_pHead; node; node = node->m_pNext) {
        if (node->m_data == entry)
            return true;
    }
    return false;
}

// The effects of every node of the tree sit in the world's emitter list.
void ExpectEffectsListed(const M3DOMObject* mo, const CEmitterList* list) {
    // The entries in m_pOList are read as C3DObject. Every point's effect, then every emitter
    // link's entry, must be in the list; the walk then recurses into each child in m_pList.
    for (const CPointerList::Node* node = mo->m_pOList->m_pHead; node; node = node->m_pNext) {
        const auto* o = static_cast<const C3DObject*>(node->m_data);
        for (int i = 0; i < o->m_nPoints; ++i) {
            const CEmitterEntry* effect = o->m_pPoints[i].m_pEffect;
            if (effect) {
                EXPECT_TRUE(Listed(list, effect)) << mo->m_szName << " " << o->m_pPoints[i].m_szName;
            }
        }
    }
    for (const CPointerList::Node* node = mo->m_pEmitterList->m_pHead; node; node = node->m_pNext)
        EXPECT_TRUE(Listed(list, static_cast<const CEmitterLink*>(node->m_data)->m_pEntry)) << mo->m_szName;
    for (const CPointerList::Node* node = mo->m_pList->m_pHead; node; node = node->m_pNext)
        ExpectEffectsListed(static_cast<const M3DOMObject*>(node->m_data), list);
}

// Runs the same two entries as EntryTest, this time with lit candles on the board.
class EmitterDeletionTest : public CareerTest, public ::testing::WithParamInterface<EntryCase> {};

// A lit candle held and one in the palette keep no reference to an emitter that is gone, and
// the frames after the entry update, draw and free what they carry without reading one.
TEST_P(EmitterDeletionTest, TakesEveryReferenceWithTheEmitters) {
    UseGameLab(kCareerCount);
    using test_elements::kCandle;
    // Two candles at x -1 and +1. The first becomes the held one under the selection, and the
    // second goes into the element bars.
    LoadPlaced(PlacedAt(kCandle, -1.0f, 0.0f) + PlacedAt(kCandle, 1.0f, 0.0f));
    RODAGame& c = Controller();
    M3DOMObject* held = ElementAt(Level(), 0);
    M3DOMObject* palette = ElementAt(Level(), 1);
    // Both candles start with a flame effect, so the entry has references to remove.
    ASSERT_NE(held->GetConnection(kFlameHolderKind, 0)->m_pEffect, nullptr);
    ASSERT_NE(palette->GetConnection(kFlameHolderKind, 0)->m_pEffect, nullptr);
    Level().LightCandle(held);
    ASSERT_EQ(M3DOMTree::Reparent(c.m_pMOSelection, held), 1);
    ASSERT_EQ(M3DOMTree::Reparent(c.m_pMOElementBars, palette), 1);
    // A second emitter on the held candle, besides its flame.
    held->AddEmitter(1, CEmitterList::kKindStandard, 0, 0);

    GetParam().enter(c);

    const M3DOMWorld* world = m_game->m_pWorld;
    // Both trees are checked, so any effect still referenced after the entry must still be in the
    // world's list.
    ExpectEffectsListed(world->m_pInstanceTree->m_pRoot, world->m_pEmitters);
    ExpectEffectsListed(world->m_pTemplateTree->m_pRoot, world->m_pEmitters);
    // These calls check nothing themselves; they run the held-effect update, the flame update,
    // three sub-steps and a 0.02 controller update over whatever references remain.
    c.UpdateHeldEffects(c.m_pMOSelection);
    Level().UpdateFlames();
    RunSubSteps(m_game.get(), 3);
    Controller().Update(0.02);
}

INSTANTIATE_TEST_SUITE_P(Entries, EmitterDeletionTest, ::testing::ValuesIn(kEntryCases),
                         [](const ::testing::TestParamInfo<EntryCase>& info) { return info.param.name; });

}  // namespace

}  // namespace career_entry_test
