// Explosives going off, on the machine scene with real ODE and the null sound output: what an
// explosion does to the elements near it by their distance, a second explosion of the same
// element, chains of explosives and bombs timed by distance, the push on loose bodies, nitro hit
// hard, and the plugged explosive's cable.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/sound/ScriptSound.h"
#include "engine/sound/SoundHandler.h"
#include "game/app/Game.h"
#include "game/flow/ConnectionList.h"
#include "game/flow/ElementTypes.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/machines/PhysicsBody.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DObject.h"
#include "tests/game/flow/MachineScene.h"
#include "tests/support/TestElements.h"

namespace explosion_test {

namespace {

using namespace element_type;

// A charge: a block 0.2 wide whose blast is at its centre, its fuse's flame holder on top and a
// power point on its left. A wick: a block whose flame holder is at its centre.
constexpr char kChargeModel[] = "MODEL_BLAST_CHARGE";
constexpr char kWickModel[] = "MODEL_BLAST_WICK";

constexpr char kCharge[] = "tmo_blast_charge";
constexpr char kNitroCharge[] = "tmo_blast_nitro";
constexpr char kBomb6[] = "tmo_blast_bomb6";
constexpr char kBomb3[] = "tmo_blast_bomb3";
constexpr char kBomb1[] = "tmo_blast_bomb1";
constexpr char kWall[] = "tmo_blast_wall";
constexpr char kBrick[] = "tmo_blast_brick";
constexpr char kCrate[] = "tmo_blast_crate";
constexpr char kFixedCrate[] = "tmo_blast_fixed_crate";
constexpr char kCandle[] = "tmo_candle_blast";
constexpr char kBalloon[] = "tmo_blast_balloon";
constexpr char kPlank[] = "tmo_blast_plank";

constexpr int32_t kTriggered = 1;
constexpr int32_t kSpent = 2;
constexpr float kLit = 1.0f;
constexpr float kBurntDown = 2.0f;
constexpr double kStep = 0.01;
// What the explosion's neighbour rule says: nearer than 1 is hit, half a second per unit later.
constexpr float kJustInside = 0.99f;
constexpr float kReach = 1.0f;
constexpr double kDelayPerUnit = 0.5;
// A lit fuse set to have run down long ago: the explosive goes off in the first pass.
constexpr double kLongAgo = -100.0;

class ExplosionTest : public MachineSceneTest {
protected:
    void WriteRootFiles() override {
        MachineSceneTest::WriteRootFiles();
        std::string error;
        ASSERT_TRUE(WriteTestModel(m_root, kChargeModel, "data/models/blast_charge.uzq",
                                   "part box size 0.2 0.2 0.2\nend\n\ntag Explode\nend\n"
                                   "tag Heat\n    rotate x -90\n    translate 0 0.1 0\nend\n"
                                   "tag Power01\n    translate -0.1 0 0\nend\n\nbox 0 0 0 0.1 0.1 0.25\n",
                                   &error))
            << error;
        ASSERT_TRUE(WriteTestModel(m_root, kWickModel, "data/models/blast_wick.uzq",
                                   "part box size 0.1 0.1 0.1\nend\n\ntag Heat\nend\n\nbox 0 0 0 0.05 0.05 0.25\n",
                                   &error))
            << error;
    }
    void SetUp() override {
        MachineSceneTest::SetUp();
        // Nitro learns of its hits through the application, as in the game.
        g_pGame = m_game.get();
    }
    void TearDown() override {
        g_pGame = nullptr;
        MachineSceneTest::TearDown();
    }
    // Under the gravity given, the definitions read: flame sources offer on/off and show their
    // glow while lit.
    void DefineBlastElements(const char* gravity = "earth") {
        LoadPlaced("", gravity);
        const std::vector<std::string> onOff{"BITS 00110000"};
        const MachineObjectText glow = MachineObject(kMachineWheel, 3.0f, {"VISIBLE 0"});
        const MachineObjectText charge = MachineObject(kChargeModel, 1.0f);
        DefineElements(MachineElement(kCharge, kExplosive, {charge, glow}, "", onOff) +
                       MachineElement(kNitroCharge, kNitro, {charge}) +
                       MachineElement(kBomb6, kBombFirst, {charge, glow}, "", onOff) +
                       MachineElement(kBomb3, kBombMiddle, {charge, glow}, "", onOff) +
                       MachineElement(kBomb1, kBombLast, {charge, glow}, "", onOff) +
                       MachineElement(kWall, kBreakable, {},
                                      MachinePart(kBrick, 0.0f, 0.0f, {MachineObject(kMachineBlock, 0.5f)}) +
                                          MachinePart(kBrick, 1.5f, 0.0f, {MachineObject(kMachineBlock, 0.5f)})) +
                       MachineElement(kCrate, kFreeBodyLight, {MachineObject(kMachineBlock, 1.0f)}) +
                       MachineElement(kFixedCrate, kFreeBodyLight, {MachineObject(kMachineBlock, 0.5f)}) +
                       MachineElement(kCandle, kTippedFlame, {MachineObject(kWickModel, 0.5f), glow}, "",
                                      {"BITS 00010000"}) +
                       MachineElement(kBalloon, element_type::kBalloon, {MachineObject(kMachineTagged, 1.0f)}) +
                       MachineElement(kPlank, kStaticPartA, {MachineObject(kMachinePlank, 0.0f)}));
    }
    double& Clock() const { return m_game->m_fSceneClock; }
    CScriptSound* Sound(const char* name) const { return m_game->m_pSoundHandler->Find(name); }
    bool InWorld(const CPhysicsBody* body) const {
        const std::vector<CPhysicsBody*> bodies = LevelBodies();
        return body && std::find(bodies.begin(), bodies.end(), body) != bodies.end();
    }
    // The element's fuse lit so long ago that it goes off in the first pass.
    static void LightLongAgo(M3DOMObject* element) {
        element->m_fValF = kLit;
        element->m_dTimer = kLongAgo;
    }
    // Steps until the element has gone off, at most most: the clock then; -1 when it did not.
    double StepUntilSpent(const M3DOMObject* element, int most) {
        for (int step = 0; step < most; ++step) {
            Steps(1);
            if (element->m_nValN == kSpent)
                return Clock();
        }
        return -1.0;
    }
};

// --- neighbours by their distance ----------------------------------------------------------------

enum class Kind { kBrick, kExplosive, kCandle, kBalloon };

struct NeighbourCase {
    const char* name;
    Kind kind;
    float distance;
    bool hit;

    friend void PrintTo(const NeighbourCase& c, std::ostream* out) { *out << c.name; }
};

class NeighbourTest : public ExplosionTest, public ::testing::WithParamInterface<NeighbourCase> {};

TEST_P(NeighbourTest, AnExplosionActsOnlyOnWhatLiesNearerThanOne) {
    const NeighbourCase c = GetParam();
    DefineBlastElements();
    const float d = c.distance;
    std::string neighbour;
    switch (c.kind) {
    case Kind::kBrick:
        neighbour = PlacedAtWorld(kWall, d, 0.0f);
        break;
    case Kind::kExplosive:
        neighbour = PlacedAtWorld(kCharge, d, 0.0f);
        break;
    case Kind::kCandle:
        neighbour = PlacedAtWorld(kCandle, d, 0.0f, {"VALF 1"});
        break;
    case Kind::kBalloon:
        neighbour = PlacedAtWorld(kBalloon, d, 0.0f);
        break;
    }
    Place(PlacedAtWorld(kCharge, 0.0f, 0.0f) + neighbour);
    StartRun();
    M3DOMObject* charge = Placed(0);
    M3DOMObject* other = Placed(1);
    const M3DOMObject* brick = other->GetChild(0);
    const CPhysicsBody* brickBody = brick ? brick->m_pBody : nullptr;
    const double now = Clock();
    ASSERT_EQ(Level().ExplodeElement(charge), 1u);
    switch (c.kind) {
    case Kind::kBrick:
        ASSERT_NE(brickBody, nullptr);
        EXPECT_EQ(brick->m_nValN, c.hit ? 1 : 0);
        EXPECT_EQ(brick->m_bVisible, c.hit ? 0 : 1);
        EXPECT_EQ(InWorld(brickBody), !c.hit) << "a broken brick leaves the world";
        EXPECT_EQ(other->GetChild(1)->m_nValN, 0) << "the far brick stays";
        break;
    case Kind::kExplosive:
        EXPECT_EQ(other->m_nValN, c.hit ? kTriggered : 0);
        EXPECT_EQ(other->m_fValF, c.hit ? kLit : 0.0f);
        if (c.hit) {
            EXPECT_DOUBLE_EQ(other->m_dTimer, now + d * kDelayPerUnit - RODALevel::kExplosiveFuseTime);
        }
        break;
    case Kind::kCandle:
        EXPECT_EQ(other->m_fValF, c.hit ? 0.0f : kLit);
        break;
    case Kind::kBalloon:
        EXPECT_EQ(other->m_nValN, c.hit ? 2 : 0);
        break;
    }
    StopRun();
}

INSTANTIATE_TEST_SUITE_P(
    Distances, NeighbourTest,
    ::testing::Values(NeighbourCase{"a brick just inside breaks", Kind::kBrick, kJustInside, true},
                      NeighbourCase{"a brick at one stays", Kind::kBrick, kReach, false},
                      NeighbourCase{"an explosive just inside is lit", Kind::kExplosive, kJustInside, true},
                      NeighbourCase{"an explosive 0.8 away is lit", Kind::kExplosive, 0.8f, true},
                      NeighbourCase{"an explosive at one is not", Kind::kExplosive, kReach, false},
                      NeighbourCase{"a candle just inside goes out", Kind::kCandle, kJustInside, true},
                      NeighbourCase{"a candle at one stays lit", Kind::kCandle, kReach, false},
                      NeighbourCase{"a balloon just inside bursts", Kind::kBalloon, kJustInside, true},
                      NeighbourCase{"a balloon at one stays whole", Kind::kBalloon, kReach, false}),
    [](const auto& info) { return std::to_string(info.index); });

// --- which explosives are re-timed -----------------------------------------------------------------

struct RetimeCase {
    const char* name;
    int32_t valN;
    float valF;
    double litAgo;  // before the explosion; a negative value leaves the timer at 0
    bool retimed;

    friend void PrintTo(const RetimeCase& c, std::ostream* out) { *out << c.name; }
};

class RetimeTest : public ExplosionTest, public ::testing::WithParamInterface<RetimeCase> {};

TEST_P(RetimeTest, OnlyAnIdleOrFreshlyLitExplosiveIsRetimed) {
    const RetimeCase c = GetParam();
    DefineBlastElements();
    Place(PlacedAtWorld(kCharge, 0.0f, 0.0f) + PlacedAtWorld(kCharge, 0.5f, 0.0f));
    StartRun();
    M3DOMObject* other = Placed(1);
    Clock() = 2.0;
    other->m_nValN = c.valN;
    other->m_fValF = c.valF;
    other->m_dTimer = c.litAgo < 0.0 ? 0.0 : Clock() - c.litAgo;
    const double timer = other->m_dTimer;
    ASSERT_EQ(Level().ExplodeElement(Placed(0)), 1u);
    if (c.retimed) {
        EXPECT_EQ(other->m_nValN, kTriggered);
        EXPECT_EQ(other->m_fValF, kLit);
        EXPECT_DOUBLE_EQ(other->m_dTimer, Clock() + 0.5 * kDelayPerUnit - RODALevel::kExplosiveFuseTime);
    } else {
        EXPECT_EQ(other->m_nValN, c.valN);
        EXPECT_EQ(other->m_fValF, c.valF);
        EXPECT_EQ(other->m_dTimer, timer);
    }
    StopRun();
}

INSTANTIATE_TEST_SUITE_P(
    States, RetimeTest,
    ::testing::Values(RetimeCase{"idle with no timer", 0, 0.0f, -1.0, true},
                      RetimeCase{"lit by a flame 0.5 s ago", 0, kLit, 0.5, true},
                      RetimeCase{"triggered 0.2 s ago", kTriggered, kLit, 0.2, true},
                      RetimeCase{"lit by a flame 0.6 s ago", 0, kLit, 0.6, false},
                      RetimeCase{"triggered 0.6 s ago", kTriggered, kLit, 0.6, false},
                      RetimeCase{"gone off", kSpent, kBurntDown, -1.0, false}),
    [](const auto& info) { return std::to_string(info.index); });

// --- the explosion itself ----------------------------------------------------------------------

// A second explosion of the same element returns 0 and changes nothing: no goal, sound, effect or
// neighbour more.
TEST_F(ExplosionTest, ASecondExplosionOfTheSameElementChangesNothing) {
    DefineBlastElements();
    Place(PlacedAtWorld(kCharge, 0.0f, 0.0f, {"GOAL 1"}) + PlacedAtWorld(kCharge, 3.0f, 0.0f, {"GOAL 1"}) +
          PlacedAtWorld(kCharge, 0.5f, 0.0f));
    StartRun();
    M3DOMObject* charge = Placed(0);
    M3DOMObject* neighbour = Placed(2);
    CScriptSound* sound = Sound("SOUND_FX_EXPLOSION");
    ASSERT_NE(sound, nullptr);
    const ConnectionPoint* tag = charge->FindTag("Explode");
    ASSERT_NE(tag, nullptr);
    ASSERT_EQ(Level().ExplodeElement(charge), 1u);
    EXPECT_EQ(charge->m_nValN, kSpent);
    EXPECT_EQ(charge->m_fValF, kBurntDown);
    EXPECT_EQ(charge->GetO(0)->m_bVisible, 0);
    EXPECT_EQ(charge->m_bGoalReached, 1);
    EXPECT_NE(tag->m_pEffect, nullptr) << "the blast";
    const uint32_t goals = Level().m_nGoalsReached;
    const size_t voices = sound->m_Voices.size();
    const CEmitterEntry* blast = tag->m_pEffect;
    neighbour->m_dTimer = 0.0;
    neighbour->m_nValN = 0;
    neighbour->m_fValF = 0.0f;
    EXPECT_EQ(Level().ExplodeElement(charge), 0u);
    EXPECT_EQ(Level().m_nGoalsReached, goals);
    EXPECT_EQ(sound->m_Voices.size(), voices);
    EXPECT_EQ(tag->m_pEffect, blast);
    EXPECT_EQ(neighbour->m_nValN, 0);
    EXPECT_EQ(neighbour->m_fValF, 0.0f);
    StopRun();
}

// Each kind sounds its own explosion, looked up anew every time.
TEST_F(ExplosionTest, EachKindPlaysItsOwnSound) {
    DefineBlastElements();
    const struct {
        const char* element;
        const char* sound;
    } kinds[] = {{kCharge, "SOUND_FX_EXPLOSION"},
                 {kNitroCharge, "SOUND_FX_EXPLOSION_NITRO"},
                 {kBomb6, "SOUND_FX_EXPLOSION_BOMB"},
                 {kBomb1, "SOUND_FX_EXPLOSION_BOMB"}};
    std::string placed;
    float x = -3.0f;
    for (const auto& kind : kinds) {
        placed += PlacedAtWorld(kind.element, x, 0.0f);
        x += 2.0f;
    }
    Place(placed);
    StartRun();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(kinds[i].element);
        CScriptSound* sound = Sound(kinds[i].sound);
        ASSERT_NE(sound, nullptr);
        const size_t voices = sound->m_Voices.size();
        ASSERT_EQ(Level().ExplodeElement(Placed(i)), 1u);
        EXPECT_EQ(sound->m_Voices.size(), voices + 1);
    }
    StopRun();
}

// A lit explosive hides its glow with its body when it goes off.
TEST_F(ExplosionTest, ALitExplosiveHidesItsGlowWhenItGoesOff) {
    DefineBlastElements();
    Place(PlacedAtWorld(kCharge, 0.0f, 0.0f));
    StartRun();
    M3DOMObject* charge = Placed(0);
    Controller().ToggleElement(charge);
    ASSERT_EQ(charge->m_fValF, kLit);
    ASSERT_EQ(charge->GetO(1)->m_bVisible, 1);
    ASSERT_EQ(Level().ExplodeElement(charge), 1u);
    EXPECT_EQ(charge->GetO(0)->m_bVisible, 0);
    EXPECT_EQ(charge->GetO(1)->m_bVisible, 0);
    StopRun();
}

// Lit by a flame, an explosive shows its spark; a refresh shows it only while its fuse burns,
// not before it is lit nor once it has gone off.
TEST_F(ExplosionTest, AFuseShowsItsSparkOnlyWhileItBurns) {
    DefineBlastElements();
    Place(PlacedAtWorld(kCharge, 0.0f, 0.0f));
    PlaceScene();
    M3DOMObject* charge = Placed(0);
    const C3DObject* spark = charge->GetO(1);
    ASSERT_EQ(spark->m_bVisible, 0);
    Level().LightCandle(charge);
    EXPECT_EQ(charge->m_fValF, kLit);
    EXPECT_EQ(spark->m_bVisible, 1);
    for (const float valF : {0.0f, kLit, kBurntDown}) {
        SCOPED_TRACE(valF);
        charge->m_fValF = valF;
        charge->SetVisible(1);
        Level().RefreshElement(Level().m_pElements);
        EXPECT_EQ(spark->m_bVisible, valF == kLit ? 1 : 0);
    }
}

// A wall reports its goal only when its last brick breaks, whichever explosion breaks it.
TEST_F(ExplosionTest, AWallReportsItsGoalWhenItsLastBrickBreaks) {
    DefineBlastElements();
    // Its bricks at 0.5 and 2.0; the charges at 0 and 2.5 each reach one.
    Place(PlacedAtWorld(kWall, 0.5f, 0.0f, {"GOAL 1"}) + PlacedAtWorld(kCharge, 0.0f, 0.0f) +
          PlacedAtWorld(kCharge, 2.5f, 0.0f));
    StartRun();
    const M3DOMObject* wall = Placed(0);
    ASSERT_EQ(Level().ExplodeElement(Placed(1)), 1u);
    EXPECT_EQ(wall->GetChild(0)->m_nValN, 1);
    EXPECT_EQ(wall->GetChild(1)->m_nValN, 0);
    EXPECT_EQ(wall->m_bGoalReached, 0);
    ASSERT_EQ(Level().ExplodeElement(Placed(2)), 1u);
    EXPECT_EQ(wall->GetChild(1)->m_nValN, 1);
    EXPECT_EQ(wall->m_bGoalReached, 1);
    StopRun();
}

// --- chains and fuses in the run -------------------------------------------------------------------

// An explosive going off lights its neighbours to follow d x 0.5 s later, bombs and explosives
// alike, whatever their own fuse time.
TEST_F(ExplosionTest, NeighboursGoOffHalfASecondPerUnitOfDistanceLater) {
    DefineBlastElements();
    const struct {
        const char* element;
        float x, y;
    } chained[] = {{kBomb6, 0.4f, 0.0f}, {kBomb3, -0.6f, 0.0f}, {kBomb1, 0.0f, 0.8f}, {kCharge, 0.0f, -0.8f}};
    std::string placed = PlacedAtWorld(kCharge, 0.0f, 0.0f);
    for (const auto& c : chained)
        placed += PlacedAtWorld(c.element, c.x, c.y);
    Place(placed);
    StartRun();
    M3DOMObject* first = Placed(0);
    LightLongAgo(first);
    const double start = StepUntilSpent(first, 1);
    ASSERT_GE(start, 0.0) << "the first goes off in the first pass";
    std::vector<double> times(std::size(chained), -1.0);
    for (int step = 0; step < 100; ++step) {
        Steps(1);
        for (size_t i = 0; i < times.size(); ++i) {
            if (times[i] < 0.0 && Placed(static_cast<int>(i) + 1)->m_nValN == kSpent)
                times[i] = Clock();
        }
    }
    for (size_t i = 0; i < times.size(); ++i) {
        SCOPED_TRACE(chained[i].element);
        const double delay = std::hypot(chained[i].x, chained[i].y) * kDelayPerUnit;
        EXPECT_GT(times[i] - start, delay - 1e-9);
        EXPECT_LE(times[i] - start, delay + kStep + 1e-9);
    }
    StopRun();
}

// Lit by a flame, a bomb goes off after its own fuse time: 6, 3 or 1 s; an explosive after 3 s.
TEST_F(ExplosionTest, ABombLitByAFlameGoesOffAfterItsOwnFuseTime) {
    DefineBlastElements("none");
    const struct {
        const char* element;
        double fuse;
    } kinds[] = {{kBomb6, 6.0}, {kBomb3, 3.0}, {kBomb1, 1.0}, {kCharge, 3.0}};
    std::string placed;
    float x = -3.0f;
    for (const auto& kind : kinds) {
        placed += PlacedAtWorld(kind.element, x, 0.0f);
        x += 2.0f;
    }
    Place(placed);
    StartRun();
    Steps(1);
    const double lit = Clock();
    for (int i = 0; i < 4; ++i)
        Level().LightCandle(Placed(i));
    std::vector<double> times(std::size(kinds), -1.0);
    for (int step = 0; step < 620; ++step) {
        Steps(1);
        for (size_t i = 0; i < times.size(); ++i) {
            if (times[i] < 0.0 && Placed(static_cast<int>(i))->m_nValN == kSpent)
                times[i] = Clock();
        }
    }
    for (size_t i = 0; i < times.size(); ++i) {
        SCOPED_TRACE(kinds[i].element);
        EXPECT_GT(times[i] - lit, kinds[i].fuse);
        EXPECT_LE(times[i] - lit, kinds[i].fuse + kStep + 1e-9);
        EXPECT_EQ(Placed(static_cast<int>(i))->m_fValF, kBurntDown);
    }
    StopRun();
}

// --- the push -----------------------------------------------------------------------------------

// A loose crate 1.0 from the blast flies off along the line from it; one 2.5 away and a fixed one
// 1.0 away stay where they are. Without gravity nothing else moves them.
TEST_F(ExplosionTest, TheBlastPushesLooseBodiesWithinItsRadiusAwayFromIt) {
    DefineBlastElements("none");
    Place(PlacedAtWorld(kCharge, 0.0f, 0.0f) + PlacedAtWorld(kCrate, 0.6f, 0.8f) + PlacedAtWorld(kCrate, 2.5f, 0.0f) +
          PlacedAtWorld(kFixedCrate, -0.6f, -0.8f));
    StartRun();
    LightLongAgo(Placed(0));
    std::vector<CVector3> before;
    for (int i = 1; i <= 3; ++i) {
        ASSERT_NE(Placed(i)->m_pBody, nullptr) << i;
        before.push_back(BodyPosition(Placed(i)->m_pBody));
    }
    Steps(5);
    ASSERT_EQ(Placed(0)->m_nValN, kSpent);
    const CVector3 near = BodyPosition(Placed(1)->m_pBody);
    const float dx = near.x - before[0].x;
    const float dy = near.y - before[0].y;
    const float moved = std::hypot(dx, dy);
    EXPECT_GT(moved, 0.01f);
    EXPECT_NEAR(dx / moved, 0.6f, 1e-3f);
    EXPECT_NEAR(dy / moved, 0.8f, 1e-3f);
    for (int i = 2; i <= 3; ++i) {
        const CVector3 now = BodyPosition(Placed(i)->m_pBody);
        EXPECT_EQ(now.x, before[i - 1].x) << i;
        EXPECT_EQ(now.y, before[i - 1].y) << i;
    }
    StopRun();
}

// --- nitro --------------------------------------------------------------------------------------

struct DropCase {
    float height;
    bool explodes;
};

class NitroDropTest : public ExplosionTest, public ::testing::WithParamInterface<DropCase> {};

// Dropped onto a plank, nitro hit harder than the contact handler bears is triggered, and goes off
// in the next pass; from low it lies still.
TEST_P(NitroDropTest, NitroHitHardGoesOffInTheNextPass) {
    const DropCase c = GetParam();
    DefineBlastElements();
    // The plank's top at y 0; the nitro's foot c.height above it.
    Place(PlacedAtWorld(kPlank, 0.0f, -0.1f) + PlacedAtWorld(kNitroCharge, 0.0f, 0.1f + c.height));
    StartRun();
    const M3DOMObject* nitro = Placed(1);
    int steps = 0;
    while (nitro->m_nValN == 0 && steps < 150) {
        Steps(1);
        ++steps;
    }
    if (!c.explodes) {
        EXPECT_EQ(nitro->m_nValN, 0);
        EXPECT_EQ(nitro->GetO(0)->m_bVisible, 1);
        StopRun();
        return;
    }
    ASSERT_EQ(nitro->m_nValN, kTriggered) << "struck, not yet gone off";
    EXPECT_EQ(nitro->GetO(0)->m_bVisible, 1);
    Steps(1);
    EXPECT_EQ(nitro->m_nValN, kSpent);
    EXPECT_EQ(nitro->GetO(0)->m_bVisible, 0);
    EXPECT_FALSE(InWorld(nitro->m_pBody)) << "a spent explosive leaves the world";
    StopRun();
}

// v = sqrt(2 g h): 2.0 gives 6.3, above the handler's 4.0; 0.3 gives 2.4.
INSTANTIATE_TEST_SUITE_P(Heights, NitroDropTest, ::testing::Values(DropCase{2.0f, true}, DropCase{0.3f, false}));

// --- the plugged explosive's cable -----------------------------------------------------------------

// The post plugged to the source and made an explosive, without an "Explode" tag: it goes off
// all the same, its cable freed with neither end keeping it and its plug gone, and the stop
// brings the cable and the plug back.
TEST_F(ExplosionTest, APluggedExplosiveTearsOffItsCableAndTheStopRestoresIt) {
    using test_elements::kPost;
    using test_elements::kPostCableTag;
    ExperimentText experiment;
    experiment.name = "Plugged";
    experiment.elements = PlacedAt(kPost, -1.0f, 0.0f) +
                          PlacedAt(kPost, 0.0f, 0.0f, {"ID " + std::to_string(kPluggedExplosive), "GOAL 1"});
    experiment.links.push_back(std::string("0 ") + kPostCableTag + " 1 " + kPostCableTag);
    Load(experiment);
    // The plugs the player's cable left, numbered by the cable points among the placed elements.
    AddPlugNode(Placed(0), 0.0f);
    AddPlugNode(Placed(1), 1.0f);
    StartRun();
    M3DOMObject* charge = Placed(1);
    ConnectionPoint* source = PointOf(Placed(0), kPostCableTag);
    ConnectionPoint* point = PointOf(charge, kPostCableTag);
    ASSERT_NE(point, nullptr);
    ASSERT_NE(point->m_pLink, nullptr);
    ASSERT_EQ(source->m_pLink, point->m_pLink);
    ASSERT_EQ(CountChildrenNamed(charge, "tmo_power_plug"), 1);
    const int links = Controller().m_pConnections->m_pList->m_nCount;

    ASSERT_EQ(Level().ExplodeElement(charge), 1u);
    EXPECT_EQ(point->m_pLink, nullptr);
    EXPECT_EQ(source->m_pLink, nullptr);
    EXPECT_EQ(point->m_pPartner, source) << "the partners stay";
    EXPECT_EQ(point->m_pPlug, nullptr);
    EXPECT_EQ(CountChildrenNamed(charge, "tmo_power_plug"), 0);
    EXPECT_EQ(Controller().m_pConnections->m_pList->m_nCount, links - 1);
    EXPECT_EQ(charge->m_nValN, kSpent);
    EXPECT_EQ(charge->m_bGoalReached, 1);
    Steps(5);
    StopRun();

    const M3DOMObject* restored = Placed(1);
    EXPECT_EQ(restored->m_nValN, 0);
    EXPECT_EQ(restored->GetO(0)->m_bVisible, 1);
    const ConnectionPoint* again = PointOf(restored, kPostCableTag);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again->m_pLink, nullptr);
    EXPECT_EQ(again->m_pLink, PointOf(Placed(0), kPostCableTag)->m_pLink);
    EXPECT_EQ(CountChildrenNamed(restored, "tmo_power_plug"), 1);
}

}  // namespace

}  // namespace explosion_test
