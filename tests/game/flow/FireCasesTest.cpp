// Fire and heat between elements in a run, on the machine scene with real ODE and the null sound
// output: a candle's cone lighting a neighbour only above 0.84, starting a fuze at most every
// 0.25 s and bursting a balloon above it; the tipped flame going out past -0.8; the blowtorch's
// reach; the gas flask's hiss and goal by its live particles; the twin rotor's colour and glow;
// and a level-bar candle's flame kept at its holder while stopped.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/graphics/Shader.h"
#include "engine/sound/ScriptSound.h"
#include "engine/sound/SoundHandler.h"
#include "game/app/Game.h"
#include "game/flow/ElementEffects.h"
#include "game/flow/ElementTypes.h"
#include "game/flow/FuzePath.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/flow/ShaderValues.h"
#include "game/machines/ForceCone.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DOMWorld.h"
#include "game/scene/3DObject.h"
#include "game/scene/EmitterList.h"
#include "tests/game/flow/ExperimentFixture.h"
#include "tests/game/flow/MachineScene.h"
#include "tests/support/FixtureGameRoot.h"

namespace fire_cases_test {

namespace {

using namespace element_type;

// A wick: a small block whose flame holder sits at its centre, pointing up. A torch: a block
// whose flame holder sits on its right side, pointing along +x. A flask: a block with its heat
// point and its gas at its centre.
constexpr char kWickModel[] = "MODEL_FIRE_WICK";
constexpr char kTorchModel[] = "MODEL_FIRE_TORCH";
constexpr char kFlaskModel[] = "MODEL_FIRE_FLASK";
// The world x of a torch's flame holder when the torch stands at x 0, because its model's Heat tag
// is translated 0.1 along x; the reach cases place targets at this plus their dx.
constexpr float kTorchReachStart = 0.1f;

// Names of the elements that SetUp defines, used again when placing them.
constexpr char kCandle[] = "tmo_candle_fire";
constexpr char kBomb[] = "tmo_fire_bomb";
constexpr char kCannon[] = "tmo_fire_cannon";
constexpr char kTorch[] = "tmo_fire_torch";
constexpr char kFlask[] = "tmo_fire_flask";
constexpr char kBalloon[] = "tmo_fire_balloon";
constexpr char kRotor[] = "tmo_fire_rotor";
constexpr char kRotorPart[] = "tmo_fire_rotor_part";

// Added to the placed text of an element whose m_bGoalReached a test reads.
constexpr char kGoal[] = "GOAL 1";
// The m_fValF of a burning flame; an unlit or extinguished one reads 0.
constexpr float kLit = 1.0f;
// The m_nValN a balloon is expected to carry once it has burst; an intact one reads 0.
constexpr int32_t kBurst = 2;
// The scene time the expectations assume one Steps(1) covers; the heat, vent and timer values
// below scale by it.
constexpr double kStep = 0.01;

class FireCasesTest : public MachineSceneTest {
protected:
    // The base class writes its files first; each ASSERT_TRUE returns from this method on failure,
    // so a model that fails to write stops the ones after it, with the reason streamed from error.
    void WriteRootFiles() override {
        MachineSceneTest::WriteRootFiles();
        std::string error;
        ASSERT_TRUE(WriteTestModel(m_root, kWickModel, "data/models/fire_wick.uzq",
                                   "part box size 0.1 0.1 0.1\nend\n\ntag Heat\n    rotate x -90\nend\n\n"
                                   "box 0 0 0 0.05 0.05 0.25\n",
                                   &error))
            << error;
        ASSERT_TRUE(WriteTestModel(m_root, kTorchModel, "data/models/fire_torch.uzq",
                                   "part box size 0.2 0.2 0.2\nend\n\n"
                                   "tag Heat\n    rotate y 90\n    translate 0.1 0 0\nend\n\n"
                                   "box 0 0 0 0.1 0.1 0.25\n",
                                   &error))
            << error;
        ASSERT_TRUE(WriteTestModel(m_root, kFlaskModel, "data/models/fire_flask.uzq",
                                   "part box size 0.2 0.2 0.2\nend\n\ntag Heat\nend\n\ntag Gas\n    rotate x -90\nend\n\n"
                                   "box 0 0 0 0.1 0.1 0.25\n",
                                   &error))
            << error;
    }
    // g_pGame points at this fixture's game for code that reaches it through the global; an empty
    // level is loaded before the elements are defined.
    void SetUp() override {
        MachineSceneTest::SetUp();
        g_pGame = m_game.get();
        LoadPlaced("");
        // Shared placement bits of the four flame-bearing elements.
        const std::vector<std::string> onOff{"BITS 00110000"};
        // A hidden second object, so GetO(1) on these elements is the glow whose visibility the
        // tests check.
        const MachineObjectText glow = MachineObject(kMachineWheel, 3.0f, {"VISIBLE 0"});
        const MachineObjectText wick = MachineObject(kWickModel, 0.5f);
        // The rotor alone carries the shader object the run copies, plus a part holding a block,
        // which GetChild(0) later spins.
        DefineElements(
            MachineElement(kCandle, kTippedFlame, {wick, glow}, "", onOff) +
            MachineElement(kBomb, kBombFirst, {wick, glow}, "", onOff) +
            MachineElement(kCannon, element_type::kCannon, {wick, glow}, "", onOff) +
            MachineElement(kTorch, kBlowtorch, {MachineObject(kTorchModel, 0.5f), glow}, "", onOff) +
            MachineElement(kFlask, kGasFlask, {MachineObject(kFlaskModel, 0.5f)}) +
            MachineElement(kBalloon, element_type::kBalloon, {MachineObject(kMachineTagged, 0.5f)}) +
            MachineElement(kRotor, kHeatedSpinner,
                           {MachineObject(kWickModel, 0.5f, {std::string("SHADER ") + fixture::kShaderName})},
                           MachinePart(kRotorPart, 0.0f, 0.0f, {MachineObject(kMachineBlock, 3.0f)})));
    }
    // The global is cleared before the base tears the game down, so it never points at a destroyed
    // game.
    void TearDown() override {
        g_pGame = nullptr;
        MachineSceneTest::TearDown();
    }
    double Clock() const { return m_game->m_fSceneClock; }
    // The element's first flame-holder connection, which also serves as a flask's or rotor's heat
    // point in the tests.
    static ConnectionPoint* Holder(const M3DOMObject* element) {
        return element->GetConnection(kFlameHolderKind, 0);
    }
    // Looks up a script sound by name in the game's sound handler.
    CScriptSound* Sound(const char* name) const { return m_game->m_pSoundHandler->Find(name); }
    // The cone's strength at point in the board plane.
    static float StrengthAt(const CForceCone* cone, const CVector3& point) {
        // InfluenceBody writes the strength through its second argument; the third is left null.
        float strength = 0.0f;
        cone->InfluenceBody(&point, &strength, nullptr);
        return strength;
    }
    // The cone moved along its axis (up) so that point lies on it at the given distance from
    // its apex.
    static void ApexBelow(CForceCone* cone, const CVector3& point, float distance) {
        // The apex-to-anchor offset is kept, so setting the anchor to point plus that offset,
        // moved down by distance, puts the apex distance straight below point. Example: point (2,
        // 0, 0), distance 0.5, offset (0, 0.3, 0) gives anchor (2, -0.2, 0) and apex (2, -0.5, 0).
        const CVector3 apexToAnchor(cone->m_vAnchor.x - cone->m_vApex.x, cone->m_vAnchor.y - cone->m_vApex.y,
                                    cone->m_vAnchor.z - cone->m_vApex.z);
        const CVector3 anchor(point.x + apexToAnchor.x, point.y - distance + apexToAnchor.y, point.z + apexToAnchor.z);
        cone->SetPosition(&anchor);
    }
    // The cone placed below point so that point's strength is the largest one not above limit
    // (above: the smallest one above it), found along the float steps of the distance.
    static float PlaceAtStrength(CForceCone* cone, const CVector3& point, float limit, bool above) {
        // The first guess assumes strength falls linearly from 1 at the minimum squared distance
        // to 0 at the maximum. Example: min 0, max 1, limit 0.84 gives sqrt(0.16) = 0.4.
        const float range = cone->m_fMaxDistSq - cone->m_fMinDistSq;
        float distance = std::sqrt(cone->m_fMinDistSq + (1.0f - limit) * range);
        float best = -1.0f;
        float bestDistance = distance;
        // Scans 8001 distances 1e-7 apart (about ±0.0004 around the guess), keeping the strength
        // closest to limit on the wanted side; best stays -1 if none fits.
        for (int i = -4000; i <= 4000; ++i) {
            const float d = distance + static_cast<float>(i) * 1.0e-7f;
            ApexBelow(cone, point, d);
            const float s = StrengthAt(cone, point);
            const bool fits = above ? s > limit : s <= limit;
            if (fits && (best < 0.0f || (above ? s < best : s > best))) {
                best = s;
                bestDistance = d;
            }
        }
        // Leaves the cone at the chosen distance, so the following step uses exactly the strength
        // returned.
        ApexBelow(cone, point, bestDistance);
        return best;
    }
};

// --- the candle's cone --------------------------------------------------------------------------

struct LightCase {
    const char* name;
    const char* target;
    bool above;  // strength just above 0.84, or at it
    // Lets gtest name each case by name rather than by its bytes.
    friend void PrintTo(const LightCase& c, std::ostream* out) { *out << c.name; }
};

class CandleLightingTest : public FireCasesTest, public ::testing::WithParamInterface<LightCase> {};

TEST_P(CandleLightingTest, ACandleLightsAHolderOnlyAboveStrength084) {
    const LightCase c = GetParam();
    // The candle lit at x -2 and the target unlit at 2; the cone is moved into place afterwards,
    // so this distance does not matter.
    Place(PlacedAtWorld(kCandle, -2.0f, 0.0f, {"VALF 1"}) + PlacedAtWorld(c.target, 2.0f, 0.0f, {"VALF 0", kGoal}));
    StartRun();
    M3DOMObject* candle = Placed(0);
    M3DOMObject* target = Placed(1);
    CForceCone* cone = ConeAt(Holder(candle));
    ASSERT_NE(cone, nullptr) << "a candle's flame carries its heat cone";
    ASSERT_NE(Holder(target), nullptr);
    // Sets the holder's strength just above 0.84, or to the largest value not above it.
    const float s = PlaceAtStrength(cone, Holder(target)->m_vWorldPos, 0.84f, c.above);
    if (c.above) {
        // Within 0.0001 over the limit, so a lit result shows the bound is strict.
        ASSERT_GT(s, 0.84f);
        ASSERT_LT(s, 0.8401f);
    } else {
        // Exactly 0.84 must not light, so equality falls on the unlit side.
        ASSERT_EQ(s, 0.84f);
    }
    Steps(1);
    EXPECT_EQ(target->m_fValF, c.above ? kLit : 0.0f);
    // Bombs and cannons light but keep their goal at 0 even when lit.
    const bool candle_target = IsCandleName(target->m_szName);
    EXPECT_EQ(target->m_bGoalReached, c.above && candle_target ? 1 : 0) << "only a candle reports its lighting";
    StopRun();
}

// Cannons have only an Above case.
INSTANTIATE_TEST_SUITE_P(Strengths, CandleLightingTest,
                         ::testing::Values(LightCase{"CandleAbove", kCandle, true},
                                           LightCase{"CandleAt", kCandle, false},
                                           LightCase{"BombAbove", kBomb, true}, LightCase{"BombAt", kBomb, false},
                                           LightCase{"CannonAbove", kCannon, true}));

struct FuzeRetryCase {
    // Seconds from the candle's timer to the clock of the step being tested.
    double since;  // since the candle's timer
    bool lit;
};

class CandleFuzeTest : public FireCasesTest, public ::testing::WithParamInterface<FuzeRetryCase> {};

TEST_P(CandleFuzeTest, ACandleStartsAFuzeAtMostEveryQuarterSecond) {
    const FuzeRetryCase c = GetParam();
    // A fuze crossing just above the candle, from x -0.5 to 0.5.
    Place(PlacedAtWorld(kCandle, 0.0f, 0.0f, {"VALF 1"}) +
          FuzeText({{-0.5f, 0.02f, 0.0f}, {0.5f, 0.02f, 0.0f}}));
    StartRun();
    M3DOMObject* candle = Placed(0);
    const M3DOMObject* fuze = Placed(1);
    ASSERT_NE(fuze->m_pFuzePath, nullptr);
    // After the step the clock has advanced by kStep, so the elapsed time is exactly since.
    // Example: since 0.24 is under 0.25 and does not light; since 0.27 does.
    candle->m_dTimer = Clock() + kStep - c.since;
    const double before = candle->m_dTimer;
    Steps(1);
    // A fuze counts as lit when its path's list holds any entry.
    EXPECT_EQ(fuze->m_pFuzePath->m_pList->m_nCount > 0, c.lit);
    if (c.lit)
        EXPECT_DOUBLE_EQ(candle->m_dTimer, Clock()) << "the timer set to now after the walk";
    else
        EXPECT_DOUBLE_EQ(candle->m_dTimer, before);
    StopRun();
}

// 0.24 and 0.27 straddle the 0.25 s limit; 0.2 and 1.0 lie clearly on each side.
INSTANTIATE_TEST_SUITE_P(Retry, CandleFuzeTest,
                         ::testing::Values(FuzeRetryCase{0.2, false}, FuzeRetryCase{0.24, false},
                                           FuzeRetryCase{0.27, true}, FuzeRetryCase{1.0, true}));

class CandleBalloonTest : public FireCasesTest, public ::testing::WithParamInterface<float> {};

TEST_P(CandleBalloonTest, ACandleBurstsABalloonOverItAtAnyDepth) {
    const float depth = GetParam();
    // The first balloon sits 0.25 straight above the candle at depth z; the second sits 0.5 to the
    // side at the same height.
    Place(PlacedAtWorld(kCandle, 0.0f, 0.0f, {"VALF 1"}) +
          PlacedAt(kBalloon, 0.0f, 0.25f, {"POS 0, 0.25, " + std::to_string(depth), kGoal}) +
          PlacedAtWorld(kBalloon, 0.5f, 0.25f));
    StartRun();
    const M3DOMObject* over = Placed(1);
    const M3DOMObject* aside = Placed(2);
    Steps(1);
    EXPECT_EQ(over->m_nValN, kBurst);
    EXPECT_EQ(over->m_bGoalReached, 1);
    EXPECT_EQ(aside->m_nValN, 0) << "the ray rises straight up";
    StopRun();
}

// Depths from flat on the board to far behind it.
INSTANTIATE_TEST_SUITE_P(Depths, CandleBalloonTest, ::testing::Values(0.0f, 1.0f, 50.0f));

// A boiler's or flask's heat point in the cone takes its strength times 10, the flask's gas too.
TEST_F(FireCasesTest, ACandleHeatsAFlaskByItsConeStrength) {
    // The flask stands 0.4 above the lit candle.
    Place(PlacedAtWorld(kCandle, 0.0f, 0.0f, {"VALF 1"}) + PlacedAtWorld(kFlask, 0.0f, 0.4f));
    StartRun();
    const M3DOMObject* candle = Placed(0);
    M3DOMObject* flask = Placed(1);
    // Read before the step, so the expectations use the same strength the step sees.
    const float s = StrengthAt(ConeAt(Holder(candle)), Holder(flask)->m_vWorldPos);
    ASSERT_GT(s, 0.0f);
    Steps(1);
    EXPECT_FLOAT_EQ(Holder(flask)->m_fValue, s * 10.0f);
    // Example: s 0.5 gives heat 5, then gas 5 * (1 - 0.005) = 4.975 after the vent.
    EXPECT_NEAR(flask->FindTag("Gas")->m_fValue, s * 10.0f * (1.0f - 0.5f * static_cast<float>(kStep)), 1e-5f)
        << "pass 2 vents half a second's share";
    StopRun();
}

// --- the tipped flame ---------------------------------------------------------------------------

struct TipCase {
    // Set by rotating the candle about z by acos(y), since its holder points up at rest.
    float y;  // the holder's direction y
    bool out;
};

class TippedFlameTest : public FireCasesTest, public ::testing::WithParamInterface<TipCase> {};

TEST_P(TippedFlameTest, GoesOutOnlyPastADownwardDirectionOfMinus08) {
    const TipCase c = GetParam();
    // Example: y -0.81 gives an angle of about 2.517 rad.
    const float angle = std::acos(c.y);
    Place(PlacedAtWorld(kCandle, 0.0f, 0.0f, {"VALF 1", "ROT xyz 0, 0, " + std::to_string(angle)}));
    StartRun();
    const M3DOMObject* flame = Placed(0);
    ASSERT_NEAR(Holder(flame)->m_vWorldDir.y, c.y, 1e-3f);
    // Two steps, so the flame has time to go out and the glow to follow.
    Steps(2);
    EXPECT_EQ(flame->m_fValF, c.out ? 0.0f : kLit);
    EXPECT_EQ(flame->GetO(1)->m_bVisible, c.out ? 0 : 1);
    StopRun();
}

// -0.79 and -0.81 straddle the -0.8 limit; 1 and -1 are upright and fully inverted.
INSTANTIATE_TEST_SUITE_P(Directions, TippedFlameTest,
                         ::testing::Values(TipCase{1.0f, false}, TipCase{-0.79f, false}, TipCase{-0.81f, true},
                                           TipCase{-1.0f, true}));

// --- the blowtorch ------------------------------------------------------------------------------

struct TorchCase {
    const char* name;
    const char* target;
    // Measured along x from kTorchReachStart; dy is the vertical offset.
    float dx;  // from the torch's flame holder to the target's
    float dy;
    bool reached;
    friend void PrintTo(const TorchCase& c, std::ostream* out) { *out << c.name; }
};

class BlowtorchReachTest : public FireCasesTest, public ::testing::WithParamInterface<TorchCase> {};

TEST_P(BlowtorchReachTest, LightsWhatLiesWithinItsFlamesReach) {
    const TorchCase c = GetParam();
    Place(PlacedAtWorld(kTorch, 0.0f, 0.0f, {"VALF 1"}) +
          PlacedAtWorld(c.target, kTorchReachStart + c.dx, c.dy, {"VALF 0", "VALN 3", kGoal}));
    StartRun();
    const M3DOMObject* torch = Placed(0);
    const M3DOMObject* target = Placed(1);
    // Confirms the holder sits where the reach cases measure from.
    ASSERT_NEAR(Holder(torch)->m_vWorldPos.x, kTorchReachStart, 1e-5f);
    Steps(1);
    EXPECT_EQ(target->m_fValF, c.reached ? kLit : 0.0f);
    if (IsCandleName(target->m_szName)) {
        // A candle reached by the torch drops its VALN to 0 and reports its goal.
        EXPECT_EQ(target->m_nValN, c.reached ? 0 : 3);
        EXPECT_EQ(target->m_bGoalReached, c.reached ? 1 : 0);
        EXPECT_EQ(target->GetO(1)->m_bVisible, c.reached ? 1 : 0) << "switched on, its glow shows";
    } else {
        // A bomb or cannon that is reached sets VALN 1, its timer to the clock, and its holder's
        // fire to emitting.
        EXPECT_EQ(target->m_nValN, c.reached ? 1 : 3) << "its fuse lit";
        if (c.reached) {
            EXPECT_DOUBLE_EQ(target->m_dTimer, Clock());
            const CParticleSystem* fire = SystemOf(Holder(target)->m_pEffect);
            ASSERT_NE(fire, nullptr);
            EXPECT_EQ(fire->m_bEmitting, 1);
        }
    }
    StopRun();
}

// Reach ends between 0.39 and 0.41 ahead; 0.05 above or below is within it, 0.08 is not, and
// anything behind is not.
INSTANTIATE_TEST_SUITE_P(
    Reach, BlowtorchReachTest,
    ::testing::Values(TorchCase{"CandleAhead", kCandle, 0.2f, 0.0f, true},
                      TorchCase{"CandleAtTheEnd", kCandle, 0.39f, 0.0f, true},
                      TorchCase{"CandleTooFar", kCandle, 0.41f, 0.0f, false},
                      TorchCase{"CandleTooHigh", kCandle, 0.2f, 0.08f, false},
                      TorchCase{"CandleBehind", kCandle, -0.2f, 0.0f, false},
                      TorchCase{"BombAhead", kBomb, 0.3f, 0.05f, true}, TorchCase{"BombTooFar", kBomb, 0.41f, 0.0f, false},
                      TorchCase{"BombTooHigh", kBomb, 0.2f, 0.08f, false},
                      TorchCase{"CannonAhead", kCannon, 0.1f, -0.05f, true},
                      TorchCase{"CannonTooFar", kCannon, 0.41f, 0.0f, false}));

// The flask ahead is filled, the balloon 0.3 ahead bursts, a fuze is burnt from 0.15 ahead, and
// the torch's own VALN marks that it reached a fuze.
TEST_F(FireCasesTest, TheBlowtorchFillsAFlaskBurstsABalloonAndBurnsAFuzeAhead) {
    // A flask 0.3 from the holder, a balloon 0.4 ahead at depth 0.5, and a vertical fuze at x
    // 0.25.
    Place(PlacedAtWorld(kTorch, 0.0f, 0.0f, {"VALF 1"}) + PlacedAtWorld(kFlask, kTorchReachStart + 0.2f, 0.0f) +
          PlacedAt(kBalloon, 0.4f, 0.0f, {"POS 0.4, 0, 0.5", kGoal}) +
          FuzeText({{0.25f, -0.5f, 0.0f}, {0.25f, 0.5f, 0.0f}}));
    StartRun();
    const M3DOMObject* torch = Placed(0);
    const M3DOMObject* flask = Placed(1);
    const M3DOMObject* balloon = Placed(2);
    const M3DOMObject* fuze = Placed(3);
    Steps(1);
    // A full heat of 10 vented once: 10 * 0.995 = 9.95.
    EXPECT_NEAR(flask->FindTag("Gas")->m_fValue, 10.0f * (1.0f - 0.5f * static_cast<float>(kStep)), 1e-5f);
    EXPECT_EQ(balloon->m_nValN, kBurst);
    EXPECT_EQ(balloon->m_bGoalReached, 1);
    EXPECT_GT(fuze->m_pFuzePath->m_pList->m_nCount, 0);
    // VALN 1 on the torch records that it reached a fuze.
    EXPECT_EQ(torch->m_nValN, 1);
    StopRun();
}

// An unlit torch reaches nothing.
TEST_F(FireCasesTest, AnUnlitBlowtorchReachesNothing) {
    // Everything that is lit in the previous test, but with the torch's VALF 0.
    Place(PlacedAtWorld(kTorch, 0.0f, 0.0f, {"VALF 0"}) +
          PlacedAtWorld(kCandle, kTorchReachStart + 0.2f, 0.0f, {"VALF 0"}) + PlacedAtWorld(kFlask, 0.3f, 0.0f));
    StartRun();
    Steps(1);
    EXPECT_EQ(Placed(1)->m_fValF, 0.0f);
    EXPECT_EQ(Placed(2)->FindTag("Gas")->m_fValue, 0.0f);
    EXPECT_EQ(Placed(0)->m_nValN, 0);
    StopRun();
}

// --- the gas flask ------------------------------------------------------------------------------

class GasVentTest : public FireCasesTest, public ::testing::WithParamInterface<float> {};

// Whatever the gas, the goal follows the live particles the pass saw: only more than 5; the hiss
// loops only while more than 1 live.
TEST_P(GasVentTest, ReportsItsGoalOnlyWithMoreThanFiveLiveParticles) {
    // The gas value forced onto the flask's tag.
    const float gas = GetParam();
    Place(PlacedAtWorld(kFlask, 0.0f, 0.0f, {kGoal}));
    StartRun();
    M3DOMObject* flask = Placed(0);
    ConnectionPoint* tag = flask->FindTag("Gas");
    ASSERT_NE(tag, nullptr);
    const CParticleSystem* jet = SystemOf(tag->m_pEffect);
    ASSERT_NE(jet, nullptr);
    // The particles move on as in a shown window.
    m_game->m_bWindowEnabled = 1;
    bool crowded = false;
    bool hissed = false;
    // At most 300 steps, ending early once the goal is reported.
    for (int i = 0; i < 300 && !flask->m_bGoalReached; ++i) {
        // Reset before every step, so the vent cannot lower the gas level.
        tag->m_fValue = gas;
        // The particles move on before the pass reads them.
        Steps(1);
        const uint32_t live = jet->m_nLive;
        // Latches: once more than 5 particles are live, the goal must stay at 1.
        crowded = crowded || live > 5;
        ASSERT_EQ(flask->m_bGoalReached, crowded ? 1 : 0) << "step " << i << ", " << live << " live";
        // A non-negative m_nSortKey is read as the hiss playing.
        ASSERT_EQ(flask->m_nSortKey >= 0, live > 1) << "the hiss, step " << i;
        hissed = hissed || flask->m_nSortKey >= 0;
        // The rate is capped at 10, and the size always follows the rate by a factor of 0.08.
        EXPECT_LE(jet->m_fRate, 10.0f);
        EXPECT_NEAR(jet->m_fSize, jet->m_fRate * 0.08f, 1e-6f);
    }
    // Only gas values 10 and 40 crowd past 5 particles within the steps; 0 and 2 never do.
    EXPECT_EQ(flask->m_bGoalReached, gas >= 10.0f ? 1 : 0);
    StopRun();
}

INSTANTIATE_TEST_SUITE_P(Gas, GasVentTest, ::testing::Values(0.0f, 2.0f, 10.0f, 40.0f));

// --- the twin rotor -----------------------------------------------------------------------------

struct RotorCase {
    const char* name;
    // Set just before the step; the step adds kStep times the cone's strength.
    float heat;     // its heat point's value before the step
    float colour;   // its colour before the step
    // The angular velocity about x set on the rotor's first part.
    float spin;     // its first part's turn about x
    float colourAfter;
    bool goal;
    friend void PrintTo(const RotorCase& c, std::ostream* out) { *out << c.name; }
};

class TwinRotorTest : public FireCasesTest, public ::testing::WithParamInterface<RotorCase> {};

TEST_P(TwinRotorTest, ItsColourFadesToItsFloorAndItsGlowFollowsTheHeat) {
    const RotorCase c = GetParam();
    // The rotor stands 0.3 above the lit candle, within its cone.
    Place(PlacedAtWorld(kCandle, 0.0f, 0.0f, {"VALF 1"}) + PlacedAtWorld(kRotor, 0.0f, 0.3f, {kGoal}));
    StartRun();
    M3DOMObject* rotor = Placed(1);
    C3DObject* look = rotor->GetO(0);
    // A copy owned by the object, so changing its colour touches no other object.
    ASSERT_EQ(look->m_bShaderOwned, 1) << "the run made it its own copy";
    ConnectionPoint* heat = Holder(rotor);
    const float s = StrengthAt(ConeAt(Holder(Placed(0))), heat->m_vWorldPos);
    ASSERT_GT(s, 0.0f);
    heat->m_fValue = c.heat;
    SetShaderColor(look, c.colour, c.colour, c.colour);
    rotor->GetChild(0)->m_vAngularVelocity.x = c.spin;
    Steps(1);
    const CShaderPass* pass = look->m_pShader->GetPass(0);
    // Taken after the step, so it includes that step's added heat.
    const float hot = heat->m_fValue * 0.1f;
    EXPECT_FLOAT_EQ(heat->m_fValue, c.heat + static_cast<float>(kStep) * s);
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(pass->m_Diffuse[i].Evaluate(0.0f), c.colourAfter) << "component " << i;
    // The alpha is 1 once the goal is reached, otherwise a tenth of the heat.
    EXPECT_FLOAT_EQ(pass->m_Diffuse[3].Evaluate(0.0f), c.goal ? 1.0f : hot);
    EXPECT_EQ(rotor->m_bGoalReached, c.goal ? 1 : 0);
    StopRun();
}

// Fades drops 0.0005 in one step; 0.2003 is clamped at a floor of 0.2 and stays there; a spinning
// part keeps its colour; HotAndBright (heat just under 10, colour 0.8) reports its goal, while
// HotAndDark (heat 10, colour 0.6) does not.
INSTANTIATE_TEST_SUITE_P(
    Looks, TwinRotorTest,
    ::testing::Values(RotorCase{"Fades", 0.0f, 0.8f, 0.0f, 0.8f - 0.0005f, false},
                      RotorCase{"StopsAtItsFloor", 0.0f, 0.2003f, 0.0f, 0.2f, false},
                      RotorCase{"StaysAtItsFloor", 5.0f, 0.2f, 0.0f, 0.2f, false},
                      RotorCase{"KeptWhileSpinning", 5.0f, 0.8f, -1.5f, 0.8f, false},
                      RotorCase{"HotAndBright", 9.99999f, 0.8f, 0.0f, 0.8f, true},
                      RotorCase{"HotAndDark", 10.0f, 0.6f, 0.0f, 0.6f, false}));

// --- the level bar's flames ---------------------------------------------------------------------

// While the run is stopped, a candle in the level bar keeps its flame 0.05 below its holder and
// its cone at the holder as the bar moves.
TEST_F(FireCasesTest, ALevelBarCandlesFlameFollowsTheBarWhileStopped) {
    // The run is never started here; the candle is moved straight into the level bar.
    const std::vector<M3DOMObject*> placed = Place(PlacedAtWorld(kCandle, 0.0f, 0.0f));
    ASSERT_EQ(placed.size(), 1u);
    // From here on, the bar's first child is the candle.
    Level().PutInLevelBar(placed[0]);
    M3DOMObject* candle = Level().m_pLevelBar->GetChild(0);
    ASSERT_NE(candle, nullptr);
    const ConnectionPoint* holder = Holder(candle);
    ASSERT_NE(holder, nullptr);
    const CParticleSystem* flame = SystemOf(holder->m_pEffect);
    ASSERT_NE(flame, nullptr);
    // Shifts accumulate, so the bar is tested at offsets 0, 0.7 and -0.6.
    for (const float shift : {0.0f, 0.7f, -1.3f}) {
        SCOPED_TRACE(shift);
        Level().m_pLevelBar->m_vPos.x += shift;
        Level().m_pLevelBar->m_vPos.y += shift;
        // Updates world positions so the holder follows the bar before the step reads it.
        Controller().m_pGame->m_pWorld->m_pInstanceTree->UpdateTransforms(nullptr);
        Steps(1);
        // The step must not start the run; the flame follows while stopped.
        ASSERT_EQ(Level().m_bRunning, 0u);
        EXPECT_FLOAT_EQ(flame->m_vPosition.x, holder->m_vWorldPos.x);
        EXPECT_FLOAT_EQ(flame->m_vPosition.y, holder->m_vWorldPos.y);
        EXPECT_FLOAT_EQ(flame->m_vPosition.z, holder->m_vWorldPos.z - 0.05f);
        // The cone is checked only when the holder has one.
        if (const CForceCone* cone = ConeAt(holder)) {
            EXPECT_FLOAT_EQ(cone->m_vAnchor.x, holder->m_vWorldPos.x);
            EXPECT_FLOAT_EQ(cone->m_vAnchor.y, holder->m_vWorldPos.y);
        }
    }
}

// --- without their points -----------------------------------------------------------------------

// Elements without a flame holder, heat point or gas tag skip those steps and do not fail.
TEST_F(FireCasesTest, ElementsWithoutTheirPointsSkipTheirCases) {
    // A block model with no tags, so elements built from it have no flame holder, heat point or
    // gas tag.
    const MachineObjectText plain = MachineObject(kMachineBlock, 0.5f);
    DefineElements(MachineElement("tmo_candle_bare", kTippedFlame, {plain}, "", {"BITS 00110000"}) +
                   MachineElement("tmo_fire_bare_torch", kBlowtorch, {plain}, "", {"BITS 00110000"}) +
                   MachineElement("tmo_fire_bare_flask", kGasFlask, {plain}) +
                   MachineElement("tmo_fire_bare_rotor", kHeatedSpinner, {}) +
                   MachineElement("tmo_fire_bare_boiler", kBoiler, {plain}));
    // A lit candle and torch nearby, so the bare elements are exposed to heat and flame.
    Place(PlacedAtWorld("tmo_candle_bare", 0.0f, 0.0f, {"VALF 1", kGoal}) +
          PlacedAtWorld("tmo_fire_bare_torch", 0.3f, 0.0f, {"VALF 1", kGoal}) +
          PlacedAtWorld("tmo_fire_bare_flask", 0.0f, 0.3f, {kGoal}) +
          PlacedAtWorld("tmo_fire_bare_rotor", 0.0f, 0.2f, {kGoal}) +
          PlacedAtWorld("tmo_fire_bare_boiler", 0.0f, 0.4f, {kGoal}) + PlacedAtWorld(kCandle, 0.0f, -0.5f, {"VALF 1"}) +
          PlacedAtWorld(kTorch, -0.5f, 0.0f, {"VALF 1"}));
    StartRun();
    // Thirty steps give every case time to run.
    Steps(30);
    // The first five placements are the bare elements; none may report its goal.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Placed(i)->m_bGoalReached, 0) << Placed(i)->m_szName;
    StopRun();
}

}  // namespace

}  // namespace fire_cases_test
