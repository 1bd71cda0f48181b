// The default data set's steam elements in their scenes, each lab text under
// tests/data/machines/ restored and run on the machine scene with the real set-up: a boiler,
// its heat held by the test, feeds a pipe to an open end; a T-piece to an engine and, round a
// corner, a shut valve; a whistle whose lever a weight presses open; an engine driving a belt
// wheel. The pipes join by snapping where the scene lays their points together. Each scene runs
// to its outcome, and twice from the same start to the same bits.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/graphics/ParticleSystem.h"
#include "game/flow/RODALevel.h"
#include "game/machines/PhysicsWorld.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DObject.h"
#include "game/scene/EmitterList.h"
#include "tests/game/flow/TemplateScene.h"

namespace steam_template_scene_test {

namespace {

// Every scene reaches its outcome within this many steps of 0.01 s.
constexpr int kMostSteps = 3000;
constexpr int kPipeKind = 1;
constexpr int kHeatKind = 3;
constexpr int kBeltKind = 255;
// The scenes' first element is the boiler; the heat the test keeps in it, enough for the
// whistle's full pressure.
constexpr int kBoiler = 0;
constexpr float kHeat = 2.0f;

class SteamTemplateSceneTest : public TemplateSceneTest {
protected:
    // One step with the boiler's heat held at kHeat, as a flame under it would keep it.
    void HeatedStep() {
        if (ConnectionPoint* heat = Placed(kBoiler)->GetConnection(kHeatKind, 0))
            heat->m_fValue = kHeat;
        Steps(1);
    }
    // Heated steps until done says so, at most kMostSteps; the steps taken.
    int StepUntil(const std::function<bool()>& done) {
        return TemplateSceneTest::StepUntil(done, kMostSteps, [this] { HeatedStep(); });
    }
    static const ConnectionPoint* Pipe(const M3DOMObject* element, int index) {
        const ConnectionPoint* point = element->GetConnection(kPipeKind, index);
        EXPECT_NE(point, nullptr) << element->m_szName << " has pipe point " << index;
        return point;
    }
    // The two pipe points snapped together at the run's start.
    static void ExpectJoined(const M3DOMObject* a, int aIndex, const M3DOMObject* b, int bIndex) {
        const ConnectionPoint* from = Pipe(a, aIndex);
        const ConnectionPoint* to = Pipe(b, bIndex);
        ASSERT_NE(from, nullptr);
        EXPECT_EQ(from->m_pPartner, to) << a->m_szName << " joins " << b->m_szName;
    }
    static CParticleSystem* JetOf(const M3DOMObject* element, uint32_t id) {
        const CEmitterLink* link = element->FindEmitter(id);
        return link ? SystemOf(link->m_pEntry) : nullptr;
    }
};

TEST_F(SteamTemplateSceneTest, TheBoilerBlowsSteamOutOfThePipesOpenEnd) {
    LoadScene("steam_pipe");
    StartRun();
    const M3DOMObject* pipe = Placed(1);
    ExpectJoined(Placed(kBoiler), 0, pipe, 0);
    EXPECT_EQ(Pipe(pipe, 1)->m_pPartner, nullptr) << "the far end is open";
    const int steps = StepUntil([&] { return Pipe(pipe, 1)->m_fValue > 0.5f * kHeat; });
    EXPECT_LT(steps, kMostSteps) << "the pressure reached the open end";
    const CParticleSystem* jet = JetOf(pipe, 1);
    ASSERT_NE(jet, nullptr) << "the open end blows a jet";
    EXPECT_FLOAT_EQ(jet->m_fRate, Pipe(pipe, 1)->m_fValue * 5.0f);
    StopRun();
}

TEST_F(SteamTemplateSceneTest, TheTeeFeedsTheEngineAndTheShutValvePassesNothing) {
    LoadScene("steam_distributor");
    StartRun();
    const M3DOMObject* tee = Placed(1);
    const M3DOMObject* engine = Placed(2);
    const M3DOMObject* corner = Placed(3);
    const M3DOMObject* valve = Placed(4);
    ExpectJoined(Placed(kBoiler), 0, tee, 0);
    ExpectJoined(tee, 1, engine, 0);
    ExpectJoined(tee, 2, corner, 0);
    ExpectJoined(corner, 1, valve, 1);
    const int steps = StepUntil([&] { return engine->m_bGoalReached != 0; });
    EXPECT_LT(steps, kMostSteps) << "the engine reached its speed";
    const M3DOMObject* wheel = engine->FindByName("tmo_steam_wheel", 0);
    ASSERT_NE(wheel, nullptr);
    EXPECT_LT(wheel->m_vAngularVelocity.z, 0.0f) << "against the pressure";
    EXPECT_GT(Pipe(tee, 1)->m_fValue, 0.5f * Pipe(engine, 0)->m_fValue) << "the engine alone takes the steam";
    EXPECT_EQ(Pipe(valve, 0)->m_fValue, 0.0f) << "shut";
    const CParticleSystem* jet = JetOf(valve, 0);
    EXPECT_TRUE(!jet || jet->m_fRate == 0.0f) << "a shut valve blows nothing";
    StopRun();
}

TEST_F(SteamTemplateSceneTest, TheWhistleSoundsAtFullPressureAndReportsItsGoal) {
    LoadScene("steam_whistle");
    StartRun();
    const M3DOMObject* whistle = Placed(1);
    ExpectJoined(Placed(kBoiler), 0, whistle, 0);
    const int steps = StepUntil([&] { return whistle->m_bGoalReached != 0; });
    EXPECT_LT(steps, kMostSteps) << "the whistle reached full pressure";
    EXPECT_GE(Pipe(whistle, 1)->m_fValue, 1.0f);
    HeatedStep();
    EXPECT_GE(whistle->m_nSortKey, 0) << "it sounds";
    StopRun();
}

TEST_F(SteamTemplateSceneTest, TheEngineTurnsItsBeltedWheel) {
    LoadScene("steam_engine_belt");
    StartRun();
    const M3DOMObject* engine = Placed(1);
    const M3DOMObject* wheel = Placed(2);
    ExpectJoined(Placed(kBoiler), 0, engine, 0);
    const M3DOMObject* engineWheel = engine->FindByName("tmo_steam_wheel", 0);
    ASSERT_NE(engineWheel, nullptr);
    const ConnectionPoint* belt = engineWheel->GetConnection(kBeltKind, 0);
    ASSERT_NE(belt, nullptr);
    ASSERT_NE(belt->m_pPartner, nullptr) << "the scene's link made the belt";
    EXPECT_EQ(belt->m_pPartner, wheel->GetConnection(kBeltKind, 0));
    ASSERT_NE(wheel->m_pHinge, nullptr);
    const int steps = StepUntil([&] { return std::fabs(CPhysicsWorld::GetHingeAngle(wheel->m_pHinge)) > 0.5f; });
    EXPECT_LT(steps, kMostSteps) << "the belt wheel turned half a radian";
    StopRun();
}

class SteamSceneRepeatTest : public SteamTemplateSceneTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(SteamSceneRepeatTest, RunsTwiceFromTheSameStartToTheSameBits) {
    constexpr int kRepeatSteps = 400;
    ExpectSameBitsTwice(GetParam(), kRepeatSteps, [this] { HeatedStep(); }, [this](std::vector<float>& state) {
        for (int i = 0; const M3DOMObject* element = Placed(i); ++i) {
            for (int p = 0; const ConnectionPoint* point = element->GetConnection(kPipeKind, p); ++p)
                state.push_back(point->m_fValue);
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Scenes, SteamSceneRepeatTest,
                         ::testing::Values("steam_pipe", "steam_distributor", "steam_whistle", "steam_engine_belt"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace

}  // namespace steam_template_scene_test
