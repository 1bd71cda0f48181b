// The experiment as a whole: begun anew, loaded from a lab's record and stored back (the level's
// links, targets, description, time and gravity come back alike, narrow and wide, the level
// hanging in the game's scene), refused records that leave the level usable, and saved into the
// lab with its messages, flags and the experiment as prepared in game mode.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/AtomicFileTestHooks.h"
#include "game/app/Game.h"
#include "game/files/ExperimentBody.h"
#include "game/files/WorldContent.h"
#include "game/files/WorldContentRecord.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DOMWorld.h"
#include "game/scene/3DObject.h"
#include "game/scene/LevelRecord.h"
#include "tests/game/flow/ExperimentFixture.h"
#include "tests/support/ExperimentBodyBuilder.h"
#include "tests/support/FixtureGameRoot.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestElements.h"

namespace experiment_model_test {

namespace {

using namespace test_elements;

// The string table of the fixture root lacks these keys: each stands for itself.
constexpr char kNewExperimentText[] = "new_experiment";
constexpr char kSavedText[] = "saved";
// The fixture root's texts.
constexpr char kLoadedText[] = "loaded";
constexpr char kLabSavedText[] = "The lab was saved.";

int LinkEntriesOf(const CWorldContentRecord* record) {
    CExperimentBody body;
    if (!body.Read(record->GetData(), record->GetSize(), record->m_bWide != 0))
        return -1;
    return static_cast<int>(body.GetLinkSize() / CExperimentBody::kLinkEntryBytes);
}

std::vector<uint8_t> DataOf(const CWorldContentRecord* record) {
    return std::vector<uint8_t>(record->GetData(), record->GetData() + record->GetSize());
}

bool Contains(const std::vector<std::string>& texts, const std::string& text) {
    for (const std::string& t : texts) {
        if (t == text)
            return true;
    }
    return false;
}

// --- begun anew ------------------------------------------------------------------------------

struct NewCase {
    const char* name;
    bool filled;
    int32_t connectionsAfter;

    friend void PrintTo(const NewCase& c, std::ostream* out) { *out << c.name; }
};

class ExperimentNewTest : public ExperimentTest, public ::testing::WithParamInterface<NewCase> {};

// Only a level that was filled is cleared: its links go, and the count with them.
TEST_P(ExperimentNewTest, IsUnnamedUnsavedAndClearsOnlyAFilledLevel) {
    const NewCase& c = GetParam();
    RODALevel never(&Controller());
    RODALevel* level = &never;
    if (c.filled) {
        Load(LinkedExperiment());
        level = &Level();
    }
    level->m_nConnections = 5;
    level->m_nTime = 7;
    level->m_nGravity = 2;
    level->m_nBonus = 150;
    level->bChanged = 1;
    level->m_strDescription = "old";
    Controller().nMode = 1;

    level->New();

    EXPECT_EQ(level->m_nConnections, c.connectionsAfter);
    EXPECT_STREQ(level->m_szName, kNewExperimentText);
    EXPECT_EQ(Controller().m_pLab->m_pCurrent, nullptr);
    EXPECT_EQ(level->m_nTime, 100u);
    EXPECT_EQ(level->m_nGravity, 0u);
    EXPECT_EQ(level->m_nBonus, 0u);
    EXPECT_EQ(level->bChanged, 0u);
    EXPECT_EQ(level->m_bNewExperiment, 1u);
    EXPECT_TRUE(level->m_strDescription.IsEmpty());
    EXPECT_EQ(Controller().nMode, 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, ExperimentNewTest,
                         ::testing::Values(NewCase{"NeverFilled", false, 5}, NewCase{"Loaded", true, 0}),
                         [](const ::testing::TestParamInfo<NewCase>& info) { return info.param.name; });

// --- loaded and stored -----------------------------------------------------------------------

class ExperimentRoundTripTest : public ExperimentTest, public ::testing::WithParamInterface<bool> {};

// Loaded from the tool's record, stored into a record of the level's width and loaded from it:
// the same level, and stored again the same bytes.
TEST_P(ExperimentRoundTripTest, ComesBackWithItsLinksTargetsTextTimeAndGravity) {
    const bool wide = GetParam();
    RODALevel& level = Level();
    CWorldContentRecord* source = AddExperiment(LinkedExperiment());
    ASSERT_NE(source, nullptr);
    m_game->m_fTotalStepTime = 4.5;
    ASSERT_NE(level.LoadCurrent(source), 0u);
    EXPECT_EQ(level.m_nConnections, 2 * kLinkedLinks);
    EXPECT_EQ(level.m_nConnections, LinkEntriesOf(source));
    EXPECT_EQ(Controller().m_dLastInput, 4.5);
    EXPECT_EQ(Controller().m_dLastStateChange, 4.5);

    level.m_bWideText = wide ? 1 : 0;
    CWorldContentRecord* first = Controller().m_pLab->AddRecord("first");
    ASSERT_GT(level.Store(first), 0u);
    EXPECT_EQ(first->m_bWide, wide ? 1 : 0);
    ASSERT_NE(level.LoadCurrent(first), 0u);
    EXPECT_STREQ(level.m_szName, "first");
    EXPECT_EQ(Controller().m_pLab->m_pCurrent, first);
    EXPECT_EQ(level.m_nConnections, LinkEntriesOf(first));
    EXPECT_EQ(level.m_nConnections, 2 * kLinkedLinks);

    const M3DOMObject* postA = ElementAt(level, kPostA);
    const M3DOMObject* postB = ElementAt(level, kPostB);
    ASSERT_NE(postA, nullptr);
    ASSERT_NE(postB, nullptr);
    for (const char* tag : kDrawnTags) {
        SCOPED_TRACE(tag);
        ASSERT_NE(PointOf(postA, tag), nullptr);
        EXPECT_EQ(PointOf(postA, tag)->m_pPartner, PointOf(postB, tag));
        EXPECT_EQ(PointOf(postB, tag)->m_pPartner, PointOf(postA, tag));
    }
    EXPECT_EQ(ElementAt(level, kAimingBall)->m_pTarget, ElementAt(level, kZone));
    EXPECT_EQ(ElementAt(level, kZone)->m_pTarget, nullptr);
    EXPECT_STREQ(level.m_strDescription.GetText(), "Bring the ball\r\nto the zone.");
    EXPECT_EQ(level.m_nTime, 77u);
    EXPECT_EQ(level.m_nGravity, CExperimentBody::kGravityMoon);

    CWorldContentRecord* second = Controller().m_pLab->AddRecord("second");
    ASSERT_GT(level.Store(second), 0u);
    EXPECT_EQ(ScriptOf(second), ScriptOf(first));
    EXPECT_EQ(DataOf(second), DataOf(first));
}

INSTANTIATE_TEST_SUITE_P(Widths, ExperimentRoundTripTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Wide" : "Narrow"; });

// Showing, hiding and holding the game's scene cover the experiment after every restore.
TEST_F(ExperimentTest, HangsInTheGameSceneHiddenAndHeldWithIt) {
    M3DOMObject* scene = Node(fixture::kGameScene);
    ASSERT_NE(scene, nullptr);
    M3DOMTree* tree = m_game->m_pWorld->m_pInstanceTree;
    for (int load = 0; load < 2; ++load) {
        SCOPED_TRACE(load);
        // The start screen hides and holds the game's scene.
        Controller().StartScreen();
        Load(LinkedExperiment());
        RODALevel& level = Level();
        EXPECT_EQ(level.m_pLevelMO->GetParent(), scene);
        EXPECT_EQ(tree->m_pRoot->IndexOfChild(level.m_pLevelMO), -1);
        M3DOMObject* ball = ElementAt(level, kAimingBall);
        EXPECT_EQ(ball->m_bVisible, 0);
        EXPECT_EQ(ball->GetO(0)->m_bVisible, 0);

        const float x = ball->m_vPos.x;
        ball->m_vPosRel.x += 1.0f;
        tree->UpdateAll();
        EXPECT_EQ(ball->m_vPos.x, x);

        scene->SetVisible(1);
        scene->m_bHold = 0;
        tree->UpdateAll();
        EXPECT_EQ(ball->GetO(0)->m_bVisible, 1);
        EXPECT_FLOAT_EQ(ball->m_vPos.x, level.m_pElements->m_vPos.x + ball->m_vPosRel.x);
    }
}

// --- refused records -------------------------------------------------------------------------

struct RefusedCase {
    const char* name;
    // The body's bytes; a script without a whole level is still a body.
    std::vector<uint8_t> (*body)();
    // The body's fields hold: the old level is cleared before the script is read.
    bool cleared;

    friend void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.name; }
};

std::vector<uint8_t> ScriptBody(const char* script) {
    ExperimentBodyParts parts;
    parts.script = script;
    parts.time = 5;
    return BuildExperimentBody(parts).bytes;
}

const RefusedCase kRefused[] = {
    {"NoData", [] { return std::vector<uint8_t>(); }, false},
    {"CutShort",
     [] {
         std::vector<uint8_t> bytes = ScriptBody("level\r\n{\r\n\tlevel_elements\r\n\t{\r\n\t}\r\n}\r\n");
         bytes.resize(bytes.size() - 3);
         return bytes;
     },
     false},
    {"ScriptNotCompressed",
     [] {
         std::vector<uint8_t> bytes = ScriptBody("level\r\n{\r\n}\r\n");
         for (size_t i = 4; i < 8; ++i)
             bytes[i] = 0xFF;
         return bytes;
     },
     false},
    {"LevelWithoutItsBar",
     [] { return ScriptBody("level\r\n{\r\n\tlevel_elements\r\n\t{\r\n\t}\r\n}\r\n"); }, true},
    {"LevelWithoutItsElements", [] { return ScriptBody("level\r\n{\r\n\tlevel_bar\r\n\t{\r\n\t}\r\n}\r\n"); }, true},
    {"NoLevel", [] { return ScriptBody("something\r\n{\r\n}\r\n"); }, true},
};

class ExperimentRefusedTest : public ExperimentTest, public ::testing::WithParamInterface<RefusedCase> {};

// The level stays whole and usable; a good record loads afterwards.
TEST_P(ExperimentRefusedTest, LeavesTheLevelInPlaceAndUsable) {
    const RefusedCase& c = GetParam();
    Load(LinkedExperiment());
    RODALevel& level = Level();
    level.bChanged = 1;
    M3DOMObject* const levelMO = level.m_pLevelMO;
    M3DOMObject* const elements = level.m_pElements;
    M3DOMObject* const bar = level.m_pLevelBar;
    const int32_t connections = level.m_nConnections;
    const std::string name = level.m_szName;

    CWorldContentRecord* refused = Controller().m_pLab->AddRecord("refused");
    const std::vector<uint8_t> bytes = c.body();
    if (!bytes.empty()) {
        ASSERT_EQ(refused->Append(bytes.data(), static_cast<uint32_t>(bytes.size())), bytes.size());
    }
    EXPECT_EQ(level.LoadCurrent(refused), 0u);

    EXPECT_EQ(level.m_pLevelMO, levelMO);
    EXPECT_EQ(level.m_pElements, elements);
    EXPECT_EQ(level.m_pLevelBar, bar);
    EXPECT_EQ(level.m_pLevelMO->GetParent(), Node(fixture::kGameScene));
    EXPECT_EQ(level.m_nConnections, c.cleared ? 0 : connections);
    EXPECT_EQ(PointOf(ElementAt(level, kPostA), kPostBeltTag)->m_pPartner == nullptr, c.cleared);
    EXPECT_EQ(level.m_szName, name);
    EXPECT_EQ(level.bChanged, 1u);

    // Usable: stepped and stored (the sanitizers see any freed node it still reaches).
    for (int i = 0; i < 100; ++i)
        m_game->FixedStep(0.01);
    CWorldContentRecord* stored = Controller().m_pLab->AddRecord("stored");
    EXPECT_GT(level.Store(stored), 0u);

    CWorldContentRecord* good = AddExperiment(LinkedExperiment());
    ASSERT_NE(good, nullptr);
    EXPECT_NE(level.LoadCurrent(good), 0u);
    EXPECT_EQ(level.m_nConnections, 2 * kLinkedLinks);
    EXPECT_EQ(ChildrenOf(level.m_pElements).size(), static_cast<size_t>(kLinkedElementCount));
}

INSTANTIATE_TEST_SUITE_P(Records, ExperimentRefusedTest, ::testing::ValuesIn(kRefused),
                         [](const ::testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

// --- saved -----------------------------------------------------------------------------------

struct SaveCase {
    const char* name;
    bool labSaveFails;

    friend void PrintTo(const SaveCase& c, std::ostream* out) { *out << c.name; }
};

class ExperimentSaveTest : public ExperimentTest, public ::testing::WithParamInterface<SaveCase> {
protected:
    void TearDown() override {
        SetAtomicFileCommitFailure(false);
        ExperimentTest::TearDown();
    }
};

// The flags that ask about unsaved work go only once the lab file holds the experiment.
TEST_P(ExperimentSaveTest, ClearsItsFlagsOnlyWhenTheLabWasSaved) {
    const SaveCase& c = GetParam();
    Load(LinkedExperiment());
    RODALevel& level = Level();
    level.bChanged = 1;
    level.m_bNewExperiment = 1;
    SetAtomicFileCommitFailure(c.labSaveFails);

    const uint32_t result = level.Save();

    SetAtomicFileCommitFailure(false);
    EXPECT_EQ(result != 0, !c.labSaveFails);
    EXPECT_EQ(level.bChanged, c.labSaveFails ? 1u : 0u);
    EXPECT_EQ(level.m_bNewExperiment, c.labSaveFails ? 1u : 0u);
    const std::vector<std::string> messages = Messages();
    EXPECT_TRUE(Contains(messages, std::string("'Linked' ") + kSavedText));
    EXPECT_EQ(Contains(messages, kLabSavedText), !c.labSaveFails);
    EXPECT_EQ(FileExists(m_root.File("data/labs/sandbox.zql")), !c.labSaveFails);
    // The store itself went into the lab's current record.
    EXPECT_EQ(Controller().m_pLab->GetCount(), 1);
    EXPECT_EQ(LinkEntriesOf(Controller().m_pLab->GetRecord(0)), 2 * kLinkedLinks);
}

INSTANTIATE_TEST_SUITE_P(LabSaves, ExperimentSaveTest,
                         ::testing::Values(SaveCase{"Succeeding", false}, SaveCase{"Failing", true}),
                         [](const ::testing::TestParamInfo<SaveCase>& info) { return info.param.name; });

// Messages of the load and the save name the experiment.
TEST_F(ExperimentTest, SaysItLoadedTheExperiment) {
    Load(LinkedExperiment());
    EXPECT_TRUE(Contains(Messages(), std::string("'Linked' ") + kLoadedText));
}

// A new experiment gets a record of its own, named after it, which the next save reuses.
TEST_F(ExperimentTest, SavesANewExperimentIntoARecordOfItsOwnOnce) {
    Load(LinkedExperiment());
    RODALevel& level = Level();
    level.New();
    snprintf(level.m_szName, sizeof level.m_szName, "%s", "Mine");
    ASSERT_NE(level.Save(), 0u);
    ASSERT_NE(level.Save(), 0u);
    ASSERT_EQ(Controller().m_pLab->GetCount(), 2);
    EXPECT_STREQ(Controller().m_pLab->GetRecord(1)->m_szName, "Mine");
    EXPECT_EQ(Controller().m_pLab->m_pCurrent, Controller().m_pLab->GetRecord(1));
    EXPECT_EQ(level.m_bNewExperiment, 0u);
}

// A level that cannot be written leaves no record without a body for the next lab save.
TEST_F(ExperimentTest, TakesOutARecordItAddedWhenTheStoreFails) {
    RODALevel level(&Controller());
    snprintf(level.m_szName, sizeof level.m_szName, "%s", "Empty");
    level.bChanged = 1;
    const int records = Controller().m_pLab->GetCount();

    EXPECT_EQ(level.Save(), 0u);

    EXPECT_EQ(Controller().m_pLab->GetCount(), records);
    EXPECT_EQ(Controller().m_pLab->m_pCurrent, nullptr);
    EXPECT_EQ(level.bChanged, 1u);
    EXPECT_TRUE(Messages().empty());
    EXPECT_FALSE(FileExists(m_root.File("data/labs/sandbox.zql")));
}

// The record keeps its data and the width its data is in.
TEST_F(ExperimentTest, AFailedStoreLeavesTheRecordAsItWas) {
    CWorldContentRecord* record = AddExperiment(LinkedExperiment());
    ASSERT_NE(record, nullptr);
    const std::vector<uint8_t> data = DataOf(record);
    RODALevel unfilled(&Controller());
    unfilled.m_bWideText = 1;

    EXPECT_EQ(unfilled.Store(record), 0u);

    EXPECT_EQ(record->m_bWide, 0);
    EXPECT_EQ(DataOf(record), data);
}

struct ModeCase {
    const char* name;
    int32_t gameMode;
    // Where the moved ball is saved: where it was loaded (the prepared experiment) or moved to.
    bool savedAsLoaded;

    friend void PrintTo(const ModeCase& c, std::ostream* out) { *out << c.name; }
};

class ExperimentSaveModeTest : public ExperimentTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ExperimentSaveModeTest, SavesThePreparedExperimentInGameMode) {
    const ModeCase& c = GetParam();
    Load(LinkedExperiment());
    RODALevel& level = Level();
    // As the controller prepares an experiment for playing.
    ASSERT_GT(level.Store(level.m_pSnapshotLoaded), 0u);
    const float loadedX = ElementAt(level, kAimingBall)->m_vPosRel.x;
    ElementAt(level, kAimingBall)->m_vPosRel.x = loadedX + 1.5f;
    Controller().m_bModeGame = c.gameMode;

    ASSERT_NE(level.Save(), 0u);

    Controller().m_bModeGame = 0;
    ASSERT_NE(level.LoadCurrent(Controller().m_pLab->m_pCurrent), 0u);
    EXPECT_FLOAT_EQ(ElementAt(level, kAimingBall)->m_vPosRel.x, c.savedAsLoaded ? loadedX : loadedX + 1.5f);
}

INSTANTIATE_TEST_SUITE_P(Modes, ExperimentSaveModeTest,
                         ::testing::Values(ModeCase{"Game", 1, true}, ModeCase{"Editor", 0, false}),
                         [](const ::testing::TestParamInfo<ModeCase>& info) { return info.param.name; });

// The lab's current record takes the level's name; without one nothing changes.
TEST_F(ExperimentTest, RenamesTheCurrentRecord) {
    Load(LinkedExperiment());
    RODALevel& level = Level();
    snprintf(level.m_szName, sizeof level.m_szName, "%s", "Renamed");
    level.RenameCurrentRecord();
    EXPECT_STREQ(Controller().m_pLab->GetRecord(0)->m_szName, "Renamed");
    Controller().m_pLab->m_pCurrent = nullptr;
    snprintf(level.m_szName, sizeof level.m_szName, "%s", "Again");
    level.RenameCurrentRecord();
    EXPECT_STREQ(Controller().m_pLab->GetRecord(0)->m_szName, "Renamed");
}

// The application's load goes through the controller to the level.
TEST_F(ExperimentTest, LoadsThroughTheApplication) {
    CWorldContentRecord* record = AddExperiment(LinkedExperiment());
    ASSERT_NE(record, nullptr);
    EXPECT_NE(m_game->LoadCurrentLevel(record), 0);
    EXPECT_STREQ(Level().m_szName, "Linked");
    EXPECT_EQ(m_game->LoadCurrentLevel(nullptr), 0);
}

}  // namespace

}  // namespace experiment_model_test
