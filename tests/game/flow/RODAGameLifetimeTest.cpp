// The controller's construction and destruction around what it owns: the experiment, made
// empty and pointing back at it, the physics world with its contact handler, the target line
// and the lightning line, the certificate and the menu clips' time base; its teardown without
// and after its set-up and with bodies in its world; and a solved experiment that has the
// game's lab saved on its way out, an unsolved one that has not.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/graphics/GfxHandler.h"
#include "engine/graphics/Gfx.h"
#include "game/files/ScriptKey.h"
#include "game/files/WorldContent.h"
#include "game/files/WorldContentRecord.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/machines/PhysicsWorld.h"
#include "tests/support/ExperimentRecords.h"
#include "tests/support/FixtureGameRoot.h"
#include "tests/support/GameFlowFixture.h"
#include "tests/support/LabFiles.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestElements.h"

namespace roda_game_lifetime_test {

namespace {

using RODAGameLifetimeTest = GameFlowTest;

bool Same(const CVector3& a, const CVector3& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

TEST_F(RODAGameLifetimeTest, MakesAnEmptyExperimentThatPointsBackAtIt) {
    const RODAGame controller(m_game.get());
    const RODALevel* level = controller.m_pLevel;
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->m_pGame, &controller);
    EXPECT_EQ(level->m_pLevelMO, nullptr);
    EXPECT_EQ(level->m_pElements, nullptr);
    EXPECT_EQ(level->m_pLevelBar, nullptr);
    EXPECT_STREQ(level->m_szName, "");
    EXPECT_TRUE(level->m_strDescription.IsEmpty());
    EXPECT_EQ(level->bCompleted, 0u);
    for (const CWorldContentRecord* snapshot :
         {level->m_pSnapshotStart, level->m_pSnapshotFirstRun, level->m_pSnapshotLoaded}) {
        ASSERT_NE(snapshot, nullptr);
        EXPECT_EQ(snapshot->GetSize(), 0u);
        EXPECT_NE(snapshot->m_pCipher, nullptr);
    }
    EXPECT_NE(level->m_pSnapshotStart, level->m_pSnapshotFirstRun);
    EXPECT_NE(level->m_pSnapshotFirstRun, level->m_pSnapshotLoaded);
    for (const CObjectList* list : level->m_pPointerLists)
        EXPECT_NE(list, nullptr);
}

TEST_F(RODAGameLifetimeTest, MakesItsPhysicsWorldWithItsContactHandlerAndItsLines) {
    const RODAGame controller(m_game.get());
    ASSERT_NE(controller.m_pPhysicsWorld, nullptr);
    EXPECT_EQ(controller.m_pPhysicsWorld->m_pfnContactHandler, &RODAGame::OnContact);
    EXPECT_EQ(controller.m_pPhysicsWorld->m_bActive, 0);
    // The target line runs from the origin one unit to the left until it is given its ends.
    ASSERT_NE(controller.m_pTargetLine, nullptr);
    ASSERT_EQ(controller.m_pTargetLine->m_Points.m_nCount, 2);
    EXPECT_TRUE(Same(controller.m_pTargetLine->m_Points.m_pPoints[0], CVector3(0.0f, 0.0f, 0.0f)));
    EXPECT_TRUE(Same(controller.m_pTargetLine->m_Points.m_pPoints[1], CVector3(-1.0f, 0.0f, 0.0f)));
    ASSERT_NE(controller.m_pLightningLine, nullptr);
    EXPECT_NE(controller.m_pLightningLine, controller.m_pTargetLine);
    EXPECT_EQ(controller.m_pLightningLine->m_Points.m_nCount, 0);
    EXPECT_EQ(controller.m_Polyline.m_Points.m_nCount, 0);
}

// The certificate is a key of the string table; the menu clips count from the application's
// main time at construction.
TEST_F(RODAGameLifetimeTest, StartsATraineeWithTheMenuClipsFromTheMainTime) {
    m_game->m_fTotalStepTime = 12.5;
    const RODAGame controller(m_game.get());
    EXPECT_STREQ(controller.m_szCertificate, "certificate_status_trainee");
    EXPECT_EQ(controller.m_dLastMenuClip, 12.5);
    EXPECT_EQ(controller.m_bNextAlreadyOpen, 1);
    EXPECT_EQ(controller.m_pHoverHint, nullptr);
    EXPECT_EQ(controller.m_pDraggedLink, nullptr);
    EXPECT_EQ(controller.m_pMOElementBars, nullptr);
}

// The sanitizers see a leak or a second free.
TEST_F(RODAGameLifetimeTest, GoesWithEverythingItOwnsAfterItsSetUpAndWithBodiesInItsWorld) {
    ASSERT_TRUE(StartWithController());
    RODAGame* controller = m_game->m_pController;
    const CGfx* ballGfx = m_game->m_pGameGfx->Find(test_elements::kBallModel);
    ASSERT_NE(ballGfx, nullptr);
    CModel* ball = ballGfx->GetModel();
    ASSERT_NE(ball, nullptr);
    EXPECT_NE(controller->m_pPhysicsWorld->AddBody(ball, nullptr, 0, nullptr, -1, 0), nullptr);
    delete controller;
    m_game->m_pController = nullptr;
    delete new RODAGame(m_game.get());
    SUCCEED();
}

// Nothing to save without a controller.
TEST_F(RODAGameLifetimeTest, ASolvedExperimentWithoutAControllerGoesQuietly) {
    auto* level = new RODALevel(nullptr);
    level->bCompleted = 1;
    delete level;
    SUCCEED();
}

struct Ending {
    const char* name;
    uint32_t completed;
    bool saved;

    friend void PrintTo(const Ending& c, std::ostream* out) { *out << c.name; }
};

class RODAGameLabOnExitTest : public GameFlowTest, public ::testing::WithParamInterface<Ending> {};

// The passed mark set in memory reaches the game's lab file only when the experiment was solved;
// otherwise the file the root ships stays as it was.
TEST_P(RODAGameLabOnExitTest, SavesTheGameLabOnlyForASolvedExperiment) {
    const Ending& c = GetParam();
    ASSERT_TRUE(StartWithController());
    const std::string file = m_root.File(std::string(kGameLabFolder) + "/" + fixture::kLabNameGame + ".zql");
    const std::vector<unsigned char> shipped = ReadBytes(file);
    std::filesystem::create_directories(m_root.File(kGameLabFolder));
    RODAGame* controller = m_game->m_pController;
    // The start screen read the shipped lab; the test's own record stands alone in it.
    controller->m_pLab->Clear();
    std::string error;
    const std::string ball = "\t\ttmo_ball_test\n\t\t{\n\t\t\tPOSREL 0, 1, 0\n\t\t}\n";
    ASSERT_TRUE(AddExperimentRecords(ExperimentLabText("Falling ball", ball, false), controller->m_pLab, &error))
        << error;
    ASSERT_EQ(controller->m_pLab->GetCount(), 1);
    controller->m_pLab->GetRecord(0)->SetType(1);
    controller->m_pLevel->bCompleted = c.completed;

    delete controller;
    m_game->m_pController = nullptr;

    if (!c.saved) {
        EXPECT_EQ(ReadBytes(file), shipped);
        return;
    }
    CWorldContent lab;
    SetLabPlace(&lab);
    CLabHeader header{};
    ASSERT_GT(lab.Load(fixture::kLabNameGame, &header, sizeof header, kScriptKey), 0);
    ASSERT_EQ(lab.GetCount(), 1);
    EXPECT_STREQ(lab.GetRecord(0)->m_szName, "Falling ball");
    EXPECT_EQ(lab.GetRecord(0)->m_nType, 1u);
}

INSTANTIATE_TEST_SUITE_P(Endings, RODAGameLabOnExitTest,
                         ::testing::Values(Ending{"Solved", 1, true}, Ending{"Unsolved", 0, false}),
                         [](const ::testing::TestParamInfo<Ending>& info) { return info.param.name; });

}  // namespace

}  // namespace roda_game_lifetime_test
