// What a flame does around it, on the machine scene with real ODE and the null sound output:
// candles and gas flasks by their reach, fuzes lit by what carries the flame, balloons burst
// under it, and a fuze burning in a run with its looping sound.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/sound/ScriptSound.h"
#include "engine/sound/SoundHandler.h"
#include "game/app/Game.h"
#include "game/flow/ElementTypes.h"
#include "game/flow/FuzePath.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/flow/elements/FuzeIgnition.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DObject.h"
#include "tests/game/flow/MachineScene.h"
#include "tests/support/TestElements.h"

namespace ignition_test {

namespace {

using namespace element_type;

constexpr int kFlameHolderKind = 3;
constexpr uint8_t kGoalToReach = 1;
constexpr char kFlaskModel[] = "MODEL_FLAME_FLASK";
constexpr char kFlask[] = "tmo_flame_flask";
constexpr char kBalloon[] = "tmo_flame_balloon";

// Moves a point by the given amounts on each axis; the tests use it to set a flame at a chosen
// reach from a holder point or from a sample on a fuze.
CVector3 Offset(const CVector3& p, float dx, float dy, float dz = 0.0f) {
    return CVector3(p.x + dx, p.y + dy, p.z + dz);
}

// Adds the flask model to the machine scene's files and gives helpers that read holders, fuze
// fronts and sounds from the placed elements.
class IgnitionTest : public MachineSceneTest {
protected:
    // The base files are written first. The flask model is then added with a "Heat" and a "Gas"
    // tag, each 0.1 above its base, and any error text from the writer is shown with the failure.
    void WriteRootFiles() override {
        MachineSceneTest::WriteRootFiles();
        std::string error;
        ASSERT_TRUE(WriteTestModel(m_root, kFlaskModel, "data/models/flame_flask.uzq",
                                   "part box size 0.2 0.2 0.2\nend\n\ntag Heat\n    translate 0 0.1 0\nend\n\n"
                                   "tag Gas\n    translate 0 0.1 0\nend\n\n",
                                   &error))
            << error;
    }
    // Call this before placing a flask or a balloon. The flask stands on the flask model at 0, and
    // the balloon stands on the tagged machine model at 1.
    void DefineFlameElements() {
        DefineElements(MachineElement(kFlask, kGasFlask, {MachineObject(kFlaskModel, 0.0f)}) +
                       MachineElement(kBalloon, element_type::kBalloon, {MachineObject(kMachineTagged, 1.0f)}));
    }
    // Gives the first connection point of kFlameHolderKind, which is where each reach below is
    // measured from. It gives null for an element whose model has no such point, as the pointless
    // candle shows.
    static ConnectionPoint* Holder(const M3DOMObject* element) { return element->GetConnection(kFlameHolderKind, 0); }
    // Counts the burning fronts in the fuze's path list. It reads m_pFuzePath without a check, so
    // only call it on a fuze whose path was built.
    static int Fronts(const M3DOMObject* fuze) { return fuze->m_pFuzePath->m_pList->m_nCount; }
    // Looks a script sound up by name. Callers assert the result is not null before they use it.
    CScriptSound* Sound(const char* name) const { return m_game->m_pSoundHandler->Find(name); }
};

// --- candles and gas flasks ---------------------------------------------------------------------

struct CandleCase {
    // How far right of the candle's holder the flame is put. It may be negative, which puts the
    // flame on the left.
    float reach;
    bool lit;
};

class CandleReachTest : public IgnitionTest, public ::testing::WithParamInterface<CandleCase> {};

TEST_P(CandleReachTest, AFlameLightsACandleOnlyWithinItsReach) {
    const CandleCase c = GetParam();
    LoadPlaced(PlacedAt(test_elements::kCandle, 0.0f, 0.0f));
    PlaceScene();
    M3DOMObject* candle = Placed(0);
    // The candle starts unlit and carries 3 in m_nValN. Lighting it sets m_fValF to 1 and clears
    // m_nValN to 0.
    candle->m_fValF = 0.0f;
    candle->m_nGoal = kGoalToReach;
    candle->m_nValN = 3;
    const ConnectionPoint* holder = Holder(candle);
    ASSERT_NE(holder, nullptr);
    // With the holder at x 0, the flame's x is the reach itself.
    ASSERT_EQ(holder->m_vWorldPos.x, 0.0f);
    const CVector3 flame = Offset(holder->m_vWorldPos, c.reach, 0.0f);
    Level().IgniteNear(nullptr, &flame, 1.0f);
    EXPECT_EQ(candle->m_fValF, c.lit ? 1.0f : 0.0f);
    EXPECT_EQ(candle->m_bGoalReached, c.lit ? 1u : 0u);
    EXPECT_EQ(candle->m_nValN, c.lit ? 0 : 3);
}

// The boundary lies at 0.05. A flame 0.0499 away on either side lights the candle, while one
// exactly 0.05 or 0.2 away does not.
INSTANTIATE_TEST_SUITE_P(Reach, CandleReachTest,
                         ::testing::Values(CandleCase{0.05f, false}, CandleCase{0.0499f, true},
                                           CandleCase{-0.0499f, true}, CandleCase{0.2f, false}));

struct GasCase {
    // Chooses the fuze as the flame's source instead of the candle.
    bool fuzeSource;
    float amount;
    float gas;
};

class GasFlaskTest : public IgnitionTest, public ::testing::WithParamInterface<GasCase> {};

// The gas is ten times the amount, up to 10: 0.25 gives 2.5, 0.5 gives 5, and 1 or 3 give 10. A
// fuze as source adds none. The flask's m_fValF stays 0 in every case, so the flask is never lit
// the way a candle is.
TEST_P(GasFlaskTest, AFlameFillsTheFlaskByItsAmountButAFuzeDoesNot) {
    const GasCase c = GetParam();
    DefineFlameElements();
    // Placed(0) is the candle at (2, 0) and Placed(1) is the fuze from (2, 2) to (2.5, 2). The
    // flask, placed after them, is Placed(2).
    LoadPlaced(PlacedAt(test_elements::kCandle, 2.0f, 0.0f) + FuzeText({{2.0f, 2.0f, 0.0f}, {2.5f, 2.0f, 0.0f}}));
    Place(PlacedAtWorld(kFlask, 0.0f, 0.0f));
    PlaceScene();
    M3DOMObject* flask = Placed(2);
    M3DOMObject* source = c.fuzeSource ? Placed(1) : Placed(0);
    ASSERT_NE(Holder(flask), nullptr);
    // The flame is 0.07 to the right of the flask's holder, which is within reach for every case.
    const CVector3 flame = Offset(Holder(flask)->m_vWorldPos, 0.07f, 0.0f);
    Level().IgniteNear(source, &flame, c.amount);
    EXPECT_FLOAT_EQ(flask->FindTag("Gas")->m_fValue, c.gas);
    EXPECT_EQ(flask->m_fValF, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Amounts, GasFlaskTest,
                         ::testing::Values(GasCase{false, 3.0f, 10.0f}, GasCase{false, 1.0f, 10.0f},
                                           GasCase{false, 0.5f, 5.0f}, GasCase{false, 0.25f, 2.5f},
                                           GasCase{true, 1.0f, 0.0f}));

// --- fuzes lit by a flame -----------------------------------------------------------------------

enum class Source { kFuze, kCandle, kSpentCandle };

struct FuzeSourceCase {
    const char* name;
    Source source;
    // True sends the flame through IgniteNear, the walk over all elements; false hands it straight
    // to BurnFuze for this one fuze.
    bool throughIgniteNear;
    float offset;  // from a sample of the path, across it
    bool lit;

    // Gives gtest the case's name in its output, because the instance names are only indices.
    friend void PrintTo(const FuzeSourceCase& c, std::ostream* out) { *out << c.name; }
};

class FuzeSourceTest : public IgnitionTest, public ::testing::WithParamInterface<FuzeSourceCase> {};

TEST_P(FuzeSourceTest, AFuzeIsLitByWhatCarriesTheFlameWithinItsReach) {
    const FuzeSourceCase c = GetParam();
    // Placed(0) is the fuze along y 0 from -1 to 1 and Placed(1) is a second fuze along y 2.
    // Placed(2) is a candle at (0, -2), spent when it carries VALN 1.
    LoadPlaced(FuzeText({{-1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}}) + FuzeText({{-1.0f, 2.0f, 0.0f}, {1.0f, 2.0f, 0.0f}}) +
               PlacedAt(test_elements::kCandle, 0.0f, -2.0f, {c.source == Source::kSpentCandle ? "VALN 1" : "VALN 0"}));
    PlaceScene();
    M3DOMObject* fuze = Placed(0);
    fuze->m_nGoal = kGoalToReach;
    M3DOMObject* source = c.source == Source::kFuze ? Placed(1) : Placed(2);
    CFuzePath* path = fuze->m_pFuzePath;
    ASSERT_NE(path, nullptr);
    CVector3 sample;
    // The parameter is 20 × 0.05 divided by the length. For this fuze of length 2 that is 1 / 2 =
    // 0.5, the middle of the path.
    path->m_Spline.GetPoint(&sample, 20.0f * 0.05f / path->GetLength());
    const CVector3 flame = Offset(sample, 0.0f, c.offset);
    // Cleared so that IgniteNear's report of touching a fuze is read from this call alone.
    Level().m_bFuzeTouched = 0;
    if (c.throughIgniteNear) {
        Level().IgniteNear(source, &flame, 1.0f);
        // Only an unspent candle sets m_bFuzeTouched through IgniteNear. A fuze or a spent candle
        // leaves it at 0.
        EXPECT_EQ(Level().m_bFuzeTouched, c.source == Source::kCandle ? 1u : 0u);
    } else {
        EXPECT_EQ(Level().BurnFuze(fuze, source, &flame), c.lit ? 1u : 0u);
    }
    // A fuze lit at one point has two fronts, one burning each way.
    EXPECT_EQ(Fronts(fuze), c.lit ? 2 : 0);
    EXPECT_EQ(fuze->m_bGoalReached, c.lit ? 1u : 0u);
}

// A fuze source burns the fuze within 0.05 (0.04 does, 0.07 does not). A candle reaches farther
// (0.07 does, 0.11 does not). Instances are named by index because the case names hold spaces.
INSTANTIATE_TEST_SUITE_P(
    Sources, FuzeSourceTest,
    ::testing::Values(FuzeSourceCase{"a candle lights it", Source::kCandle, true, 0.0f, true},
                      FuzeSourceCase{"a fuze never lights it", Source::kFuze, true, 0.0f, false},
                      FuzeSourceCase{"a spent source does not light it", Source::kSpentCandle, true, 0.0f, false},
                      FuzeSourceCase{"a fuze burns it within 0.05", Source::kFuze, false, 0.04f, true},
                      FuzeSourceCase{"a fuze does not burn it at 0.07", Source::kFuze, false, 0.07f, false},
                      FuzeSourceCase{"a candle burns it at 0.07", Source::kCandle, false, 0.07f, true},
                      FuzeSourceCase{"a candle does not burn it at 0.11", Source::kCandle, false, 0.11f, false}),
    [](const auto& info) { return std::to_string(info.index); });

// A fuze of no length and one of ten million units: neither lights, and the walk returns.
TEST_F(IgnitionTest, AFuzeOfNoLengthOrTooGreatALengthIsNotLit) {
    // The first fuze has both ends at the origin. The second runs from (0, 1) to (10,000,000, 1),
    // and the flame for each is put at its start.
    LoadPlaced(FuzeText({{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}}) + FuzeText({{0.0f, 1.0f, 0.0f}, {1.0e7f, 1.0f, 0.0f}}));
    PlaceScene();
    for (int i = 0; i < 2; ++i) {
        M3DOMObject* fuze = Placed(i);
        fuze->m_nGoal = kGoalToReach;
        const CVector3 flame(0.0f, static_cast<float>(i), 0.0f);
        EXPECT_EQ(Level().BurnFuze(fuze, nullptr, &flame), 0u) << i;
        EXPECT_EQ(Fronts(fuze), 0) << i;
        EXPECT_EQ(fuze->m_bGoalReached, 0u) << i;
    }
}

// --- balloons -----------------------------------------------------------------------------------

struct BalloonCase {
    float dx;
    // The flame's depth. The cases show a burst depends only on dx.
    float z;
    bool burst;
};

class BalloonFlameTest : public IgnitionTest, public ::testing::WithParamInterface<BalloonCase> {};

TEST_P(BalloonFlameTest, AFlameOverABalloonBurstsItAtAnyDepth) {
    const BalloonCase c = GetParam();
    DefineFlameElements();
    Place(PlacedAtWorld(kBalloon, 0.0f, 1.0f));
    PlaceScene();
    M3DOMObject* balloon = Placed(0);
    balloon->m_nGoal = kGoalToReach;
    const CVector3 flame(c.dx, 1.0f, c.z);
    Level().IgniteNear(nullptr, &flame, 1.0f);
    EXPECT_EQ(balloon->m_nValN, c.burst ? 2 : 0);
    EXPECT_EQ(balloon->m_bGoalReached, c.burst ? 1u : 0u);
    EXPECT_EQ(balloon->m_bVisible, c.burst ? 0 : 1);
}

// Offsets of 0 and 0.05 burst the balloon at depths down to -10,000. An offset of 0.5 leaves it
// whole.
INSTANTIATE_TEST_SUITE_P(Depths, BalloonFlameTest,
                         ::testing::Values(BalloonCase{0.0f, -0.5f, true}, BalloonCase{0.05f, -100.0f, true},
                                           BalloonCase{0.0f, -1.0e4f, true}, BalloonCase{0.5f, -0.5f, false}));

// Burst twice, a balloon stays burst: one burst effect, one goal, one sound.
TEST_F(IgnitionTest, ABalloonBurstTwiceStaysBurstAndSoundsOnce) {
    DefineFlameElements();
    Place(PlacedAtWorld(kBalloon, 0.0f, 1.0f));
    PlaceScene();
    M3DOMObject* balloon = Placed(0);
    CScriptSound* sound = Sound("SOUND_FX_BALLOON");
    ASSERT_NE(sound, nullptr);
    // The voice count is read before the bursts, so only the voices the bursts add are counted.
    const size_t voicesBefore = sound->m_Voices.size();
    Level().BurstBalloon(balloon);
    Level().BurstBalloon(balloon);
    EXPECT_EQ(balloon->m_nValN, 2);
    EXPECT_EQ(Level().m_pBalloonSound, sound);
    // The second burst adds no voice, so only one voice was added in all.
    EXPECT_EQ(sound->m_Voices.size(), voicesBefore + 1);
}

// A balloon something sharp has struck (VALN 1) bursts in its lift turn: its body leaves the
// world.
TEST_F(IgnitionTest, AStruckBalloonBurstsInTheRunAndLeavesTheWorld) {
    DefineFlameElements();
    Place(PlacedAtWorld(kBalloon, 0.0f, 1.0f));
    StartRun();
    M3DOMObject* balloon = Placed(0);
    ASSERT_NE(balloon->m_pBody, nullptr);
    const size_t bodies = LevelBodies().size();
    // Two steps with m_nValN at 0 leave the balloon whole. Setting 1 makes the next step burst it,
    // which takes one body out of the level.
    Steps(2);
    EXPECT_EQ(balloon->m_nValN, 0);
    balloon->m_nValN = 1;
    Steps(1);
    EXPECT_EQ(balloon->m_nValN, 2);
    EXPECT_EQ(LevelBodies().size(), bodies - 1);
    Steps(5);
    StopRun();
}

// An element without the point its rule goes by is passed over and the walk goes on: a candle
// without "Heat" stays unlit, a balloon without "Explode" under the flame stays whole, silent and
// unreported, and the flask after them still fills.
TEST_F(IgnitionTest, AnElementWithoutItsPointIsPassedOver) {
    constexpr char kPointlessCandle[] = "tmo_candle_pointless";
    constexpr char kPointlessBalloon[] = "tmo_flame_balloon_pointless";
    // Both pointless elements stand on the block model, which lacks the "Heat" holder and the
    // "Explode" tag. The flask keeps its own model and so still has "Gas".
    DefineElements(MachineElement(kPointlessCandle, kTippedFlame, {MachineObject(kMachineBlock, 0.0f)}) +
                   MachineElement(kPointlessBalloon, element_type::kBalloon, {MachineObject(kMachineBlock, 1.0f)}) +
                   MachineElement(kFlask, kGasFlask, {MachineObject(kFlaskModel, 0.0f)}));
    Place(PlacedAtWorld(kPointlessCandle, 0.0f, 1.0f) + PlacedAtWorld(kPointlessBalloon, 0.0f, 1.0f) +
          PlacedAtWorld(kFlask, 0.0f, 1.0f));
    PlaceScene();
    M3DOMObject* candle = Placed(0);
    M3DOMObject* balloon = Placed(1);
    const M3DOMObject* flask = Placed(2);
    ASSERT_EQ(Holder(candle), nullptr);
    ASSERT_EQ(balloon->FindTag("Explode"), nullptr);
    candle->m_nGoal = kGoalToReach;
    balloon->m_nGoal = kGoalToReach;
    CScriptSound* sound = Sound("SOUND_FX_BALLOON");
    ASSERT_NE(sound, nullptr);
    const size_t voicesBefore = sound->m_Voices.size();
    // The flame lies 0.05 above all three elements, at depth -0.5.
    const CVector3 flame(0.0f, 1.05f, -0.5f);
    Level().IgniteNear(nullptr, &flame, 1.0f);
    EXPECT_EQ(candle->m_fValF, 0.0f);
    EXPECT_EQ(candle->m_bGoalReached, 0u);
    EXPECT_EQ(balloon->m_nValN, 0);
    EXPECT_EQ(balloon->m_bGoalReached, 0u);
    EXPECT_EQ(balloon->m_bVisible, 1);
    EXPECT_EQ(sound->m_Voices.size(), voicesBefore);
    // The flask is the last element the walk reaches, so full gas shows the walk did not stop at
    // the two passed over.
    EXPECT_FLOAT_EQ(flask->FindTag("Gas")->m_fValue, 10.0f) << "the walk went on";
}

// --- a fuze burning in a run --------------------------------------------------------------------

// Lit in its middle, a fuze burns both ways with its sound looping on a voice of its own, stops
// it once no front is left, and its front lights the candle at its end. A sound on voice 0 is
// left alone all the while (the reset leaves a fuze's voice word at 0).
TEST_F(IgnitionTest, AFuzeLitInTheMiddleBurnsBothWaysWithItsSoundAndLightsTheCandle) {
    // The fuze runs from -0.3 to 0.3 along y 0. The candle sits at its right end, 0.25 below.
    LoadPlaced(FuzeText({{-0.3f, 0.0f, 0.0f}, {0.3f, 0.0f, 0.0f}}) +
               PlacedAt(test_elements::kCandle, 0.3f, -0.25f));
    StartRun();
    M3DOMObject* fuze = Placed(0);
    M3DOMObject* candle = Placed(1);
    candle->m_fValF = 0.0f;
    ASSERT_NE(fuze->m_pFuzePath, nullptr);
    // m_nSortKey reads -1 while no fuze sound plays for this fuze. While burning it reads 0 or
    // more.
    EXPECT_EQ(fuze->m_nSortKey, -1);
    CScriptSound* other = Sound("SOUND_FX_AIRSHIP");
    ASSERT_NE(other, nullptr);
    // The other sound takes voice 0 first. The later checks that it still plays show the fuze's
    // sound never took or stopped that voice.
    const int otherVoice = other->Play(0, 0);
    ASSERT_EQ(otherVoice, 0);
    Steps(3);
    EXPECT_TRUE(other->IsVoicePlaying(otherVoice));

    CVector3 middle;
    fuze->m_pFuzePath->m_Spline.GetPoint(&middle, 0.5f);
    // The fuze is lit at parameter 0.5. Twenty steps later fronts are found at 0.45 and 0.55, one
    // on each side.
    ASSERT_EQ(IgniteFuzeAt(fuze->m_pFuzePath, 0.5f, middle), 1);
    Steps(20);
    EXPECT_GE(fuze->m_nSortKey, 0);
    EXPECT_EQ(Level().m_pFuzeSound, Sound("SOUND_FX_FUZE"));
    EXPECT_NE(fuze->m_pFuzePath->FindAt(0.45f), nullptr);
    EXPECT_NE(fuze->m_pFuzePath->FindAt(0.55f), nullptr);
    int steps = 0;
    // The loop is capped at 1000 steps so that a front that never burns out fails the test instead
    // of hanging it.
    while (Fronts(fuze) > 0 && steps < 1000) {
        Steps(1);
        ++steps;
    }
    ASSERT_EQ(Fronts(fuze), 0);
    // One more step after the last front goes lets the sound be stopped, which puts the sort key
    // back to -1.
    Steps(1);
    EXPECT_EQ(fuze->m_nSortKey, -1);
    EXPECT_EQ(candle->m_fValF, 1.0f);
    EXPECT_TRUE(other->IsVoicePlaying(otherVoice));
    // The voice is stopped here so the run ends with nothing left playing on it.
    other->Stop(otherVoice);
    StopRun();
}

}  // namespace

}  // namespace ignition_test
