// What elements carry in the experiment on the test elements: the effects a refresh makes by
// kind (none twice), the flames and lamps kept every frame, a run's flames and a blower bending
// them, the effects of held elements, and every attachment released with its element.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <vector>

#include "engine/graphics/ParticleSystem.h"
#include "engine/graphics/Shader.h"
#include "game/app/Game.h"
#include "game/flow/ElementEffects.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/machines/AttachedEffectList.h"
#include "game/machines/ElementEffectPair.h"
#include "game/machines/ForceCone.h"
#include "game/machines/ForceConeAffector.h"
#include "game/machines/ParticleEffect.h"
#include "game/machines/PhysicsWorld.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DOMWorld.h"
#include "game/scene/3DObject.h"
#include "game/scene/3DObjectList.h"
#include "game/scene/EmitterList.h"
#include "tests/game/flow/RunFixture.h"
#include "tests/support/EffectTestElements.h"
#include "tests/support/TestElements.h"

namespace element_effects_test {

namespace {

using namespace effect_elements;

// Offsets along z. A flame sits kBelow under its holder's world position, and a lit candle's glow
// sits kGlowAbove over it.
constexpr float kBelow = 0.05f;
constexpr float kGlowAbove = 0.05f;

class ElementEffectsTest : public RunTest {
protected:
    // These counts read the world's emitter list and the controller's attached-effect list. Tests
    // compare them with counts taken before a load, so whatever the empty experiment already holds
    // cancels out.
    int Emitters() const { return m_game->m_pWorld->m_pEmitters->m_pList->m_nCount; }
    int Cloths() const { return Controller().m_pAttachedEffects->m_pList->m_nCount; }
    // One element of that template placed at x, y, refreshed by the load.
    M3DOMObject* PlaceOne(const char* name, float x = 0.0f, float y = 0.0f) {
        // LoadPlaced replaces the whole experiment with this one element, so it is always element
        // 0 of the level.
        LoadPlaced(PlacedAt(name, x, y));
        M3DOMObject* element = ElementAt(Level(), 0);
        EXPECT_NE(element, nullptr) << name;
        return element;
    }
};

// Returns the element's first flame-holder connection, or null when it has none.
ConnectionPoint* Holder(const M3DOMObject* element) {
    return element->GetConnection(kFlameHolderKind, 0);
}

CParticleSystem* FlameOf(const M3DOMObject* element) {
    // Null both when there is no holder and, through SystemOf, when the holder carries no effect.
    return Holder(element) ? SystemOf(Holder(element)->m_pEffect) : nullptr;
}

// Counts only the wind points that actually hold an effect pair, so a wind point left empty by a
// refresh shows up as a lower count.
int PairsOf(const M3DOMObject* element) {
    int pairs = 0;
    for (int i = 0; i < element->CountConnectionsOfKind(kWindPointKind); ++i)
        pairs += EffectPairAt(element->GetConnection(kWindPointKind, i)) ? 1 : 0;
    return pairs;
}

// Only the first two magnetic points are looked at.
int MagnetConesOf(const M3DOMObject* element) {
    int cones = 0;
    for (int i = 0; i < 2; ++i)
        cones += ConeAt(element->GetConnection(kMagneticPointKind, i)) ? 1 : 0;
    return cones;
}

// Compares each axis separately, within 1e-5.
bool Near(const CVector3& a, const CVector3& b) {
    return std::fabs(a.x - b.x) < 1e-5f && std::fabs(a.y - b.y) < 1e-5f && std::fabs(a.z - b.z) < 1e-5f;
}

// --- what a refresh makes ---------------------------------------------------------------------

struct RefreshCase {
    // Each case lists what loading one element of the named template adds. That means the growth
    // in emitters and cloths, whether its holder and light point carry a cone, its magnetic cones
    // and wind pairs, and whether its flame or gas emitter starts emitting.
    const char* name;
    int emitters;  // in the world's list
    bool flameCone;
    bool lightCone;
    int magnetCones;
    int pairs;
    int cloths;
    bool emitting;  // the holder's or the gas's emitter

    // Makes gtest print just the template name for a failing parameter.
    friend void PrintTo(const RefreshCase& c, std::ostream* out) { *out << c.name; }
};

class RefreshEffectsTest : public ElementEffectsTest, public ::testing::WithParamInterface<RefreshCase> {};

void ExpectCarries(const M3DOMObject* element, const RefreshCase& c) {
    EXPECT_EQ(ConeAt(Holder(element)) != nullptr, c.flameCone);
    EXPECT_EQ(ConeAt(element->GetConnection(kLightPointKind, 0)) != nullptr, c.lightCone);
    EXPECT_EQ(MagnetConesOf(element), c.magnetCones);
    EXPECT_EQ(PairsOf(element), c.pairs);
}

TEST_P(RefreshEffectsTest, MakesWhatTheKindCarriesAndNothingTwice) {
    const RefreshCase& c = GetParam();
    // The baselines are taken before the load, so the checks below measure only what this element
    // added.
    const int emitters = Emitters();
    const int cloths = Cloths();
    M3DOMObject* element = PlaceOne(c.name);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(Emitters() - emitters, c.emitters);
    EXPECT_EQ(Cloths() - cloths, c.cloths);
    ExpectCarries(element, c);
    // The gas emitter is checked only on elements that have a "Gas" tag carrying an effect.
    if (ConnectionPoint* gas = element->FindTag("Gas"); gas && gas->m_pEffect) {
        EXPECT_EQ(SystemOf(gas->m_pEffect)->m_bEmitting, c.emitting ? 1 : 0);
    }
    if (CParticleSystem* flame = FlameOf(element)) {
        EXPECT_EQ(flame->m_bEmitting, c.emitting ? 1 : 0);
    }

    // Again, and after a turn and a flip, which refresh the element where it stands.
    for (const std::function<void()>& change :
         {std::function<void()>([] {}), std::function<void()>([&] { element->GetO(0)->m_vOwnRot.z += 0.5f; }),
          std::function<void()>([&] { element->GetO(0)->m_vOwnScale.x = -1.0f; })}) {
        // There are three rounds: no change, a turn of 0.5 about z on the first object, and a
        // mirror in x. Counts are always compared with the pre-load baseline, not the previous
        // round. A refresh that added a second flame instead of replacing the first would
        // therefore read 2 where the case expects 1.
        change();
        PlaceScene();
        EXPECT_EQ(Level().RefreshElement(Level().m_pElements), 1u);
        EXPECT_EQ(Emitters() - emitters, c.emitters);
        EXPECT_EQ(Cloths() - cloths, c.cloths);
        ExpectCarries(element, c);
    }
}

// The test name drops the first four characters of the template name. The blower expects two
// emitters and two pairs, one per wind point. The wind vane is the only kind with a cloth, and the
// gas flask the only kind emitting right after the load.
INSTANTIATE_TEST_SUITE_P(
    Kinds, RefreshEffectsTest,
    ::testing::Values(RefreshCase{test_elements::kCandle, 1, true, false, 0, 0, 0, false},
                      RefreshCase{kDynamite.name, 1, false, false, 0, 0, 0, false},
                      RefreshCase{kCannon.name, 1, false, false, 0, 0, 0, false},
                      RefreshCase{kRocket.name, 1, false, false, 0, 0, 0, false},
                      RefreshCase{kBlowtorch.name, 1, false, false, 0, 0, 0, false},
                      RefreshCase{kGasFlask.name, 1, false, false, 0, 0, 0, true},
                      RefreshCase{kWindmill.name, 1, false, false, 0, 1, 0, false},
                      RefreshCase{kBellows.name, 1, false, false, 0, 1, 0, false},
                      RefreshCase{kBlower.name, 2, false, false, 0, 2, 0, false},
                      RefreshCase{kWindVane.name, 0, false, false, 0, 0, 1, false},
                      RefreshCase{kMagnet.name, 0, false, false, 2, 0, 0, false},
                      RefreshCase{kLens.name, 0, false, true, 0, 0, 0, false},
                      RefreshCase{kPocketLamp.name, 0, false, true, 0, 0, 0, false},
                      RefreshCase{kElectricLamp.name, 0, false, false, 0, 0, 0, false},
                      RefreshCase{kBalloon.name, 0, false, false, 0, 0, 0, false}),
    [](const ::testing::TestParamInfo<RefreshCase>& info) { return std::string(info.param.name).substr(4); });

TEST_F(ElementEffectsTest, AWindMakersConesStandAtItsWindPointsAndBlowAlongThem) {
    // The blower is placed off the origin at (1, 0.5), so an anchor left at the origin would fail
    // the comparison with the wind point's world position.
    M3DOMObject* blower = PlaceOne(kBlower.name, 1.0f, 0.5f);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const ConnectionPoint* wind = blower->GetConnection(kWindPointKind, i);
        const CElementEffectPair* pair = EffectPairAt(wind);
        ASSERT_NE(pair, nullptr);
        EXPECT_TRUE(Near(pair->m_pCone->m_vAnchor, wind->m_vWorldPos));
        // The blower's two wind points blow in opposite directions: the first along +x, the second
        // along -x.
        EXPECT_NEAR(pair->m_pCone->m_vAxis.x, i == 0 ? 1.0f : -1.0f, 1e-5f);
        // The affector must drive the pair's own cone, not a copy of it.
        EXPECT_EQ(pair->m_pAffector->m_pCone, pair->m_pCone);
    }
}

// --- every frame ------------------------------------------------------------------------------

TEST_F(ElementEffectsTest, AFlameStaysJustBelowItsHolderAfterTheElementMoved) {
    M3DOMObject* candle = PlaceOne(test_elements::kCandle);
    ASSERT_NE(FlameOf(candle), nullptr);
    // Only the element's relative position changes. PlaceScene recomputes the holder's world
    // position, and UpdateFlames must then carry the flame to it.
    candle->m_vPosRel = CVector3(1.5f, -0.5f, 0.0f);
    PlaceScene();
    Level().UpdateFlames();
    const CVector3 holder = Holder(candle)->m_vWorldPos;
    EXPECT_NEAR(holder.x, 1.5f, 1e-4f);
    // For example, the holder ends at x 1.5, and the flame must be at the same x and y but kBelow
    // lower in z.
    EXPECT_TRUE(Near(FlameOf(candle)->m_vPosition, CVector3(holder.x, holder.y, holder.z - kBelow)));
}

TEST_F(ElementEffectsTest, TheElectricLampGlowsByThePowerAtItsFirstPowerPoint) {
    M3DOMObject* lamp = PlaceOne(kElectricLamp.name);
    const CShader* shared = lamp->GetO(0)->m_pShader;
    ASSERT_NE(shared, nullptr);
    // The template's shader is shared. Its red at time 0 is saved to check after the loop that the
    // lamp never wrote into it.
    const float sharedRed = shared->GetPass(0)->m_Diffuse[0].Evaluate(0.0f);
    for (const float value : {0.0f, 5.0f, 10.0f}) {
        SCOPED_TRACE(value);
        lamp->GetConnection(0xfe, 0)->m_fValue = value;
        Level().UpdateFlames();
        // The glow factor is a tenth of the power value. For a value of 5, f is 0.5, giving a bulb
        // of (0.5, 0.5, 0.4, 0.65) and a shade of (0.25, 0.25, 0.2).
        const float f = 0.1f * value;
        const CShaderPass* bulb = lamp->GetO(0)->m_pShader->GetPass(0);
        const CShaderPass* shade = lamp->GetO(1)->m_pShader->GetPass(0);
        const float bulbExpected[4] = {f, f, 0.8f * f, 0.7f * f + 0.3f};
        const float shadeExpected[3] = {0.5f * f, 0.5f * f, 0.4f * f};
        for (int c = 0; c < 4; ++c)
            EXPECT_FLOAT_EQ(bulb->m_Diffuse[c].Evaluate(0.0f), bulbExpected[c]) << c;
        for (int c = 0; c < 3; ++c)
            EXPECT_FLOAT_EQ(shade->m_Diffuse[c].Evaluate(0.0f), shadeExpected[c]) << c;
        // The lamp must have its own copy of the shader, so tinting it leaves every other user of
        // the shared one unchanged.
        EXPECT_NE(lamp->GetO(0)->m_pShader, shared);
    }
    EXPECT_EQ(shared->GetPass(0)->m_Diffuse[0].Evaluate(0.0f), sharedRed);
}

TEST_F(ElementEffectsTest, AuxiliaryElementsPulseOnTheSceneClockPlacedAndHeld) {
    LoadPlaced(PlacedAt(kHelper.name, 0.0f, 0.0f) + PlacedAt(kHelper.name, 1.0f, 0.0f));
    // The second helper is moved into the hand, showing that the pulse also reaches held elements.
    M3DOMObject* held = ElementAt(Level(), 1);
    ASSERT_NE(held, nullptr);
    M3DOMTree::Reparent(Controller().m_pMOSelection, held);
    for (const double clock : {0.0, 0.13, 2.5}) {
        SCOPED_TRACE(clock);
        m_game->m_fSceneClock = clock;
        Level().UpdateFlames();
        // The scale pulses around 0.6 by 0.1. At clock 0 it is 0.6, and at clock 0.13 it is
        // sin(1.3)·0.1+0.6, about 0.696.
        const auto expected = static_cast<float>(std::sin(10.0 * clock) * 0.1 + 0.6);
        for (const M3DOMObject* helper : {ElementAt(Level(), 0), held}) {
            EXPECT_FLOAT_EQ(helper->GetO(0)->m_vOwnScale.x, expected);
            EXPECT_FLOAT_EQ(helper->GetO(0)->m_vOwnScale.y, expected);
        }
    }
}

TEST_F(ElementEffectsTest, TheBonusFollowsTheLevelBarUntilSolved) {
    ExperimentText experiment;
    experiment.name = "Bonus";
    experiment.elements = PlacedAt(test_elements::kBall, 0.0f, 0.0f);
    // The bar holds 3 balls and 2 planks, 5 items in all, and that gives a bonus of 250.
    experiment.bar = ElementText(test_elements::kBall, {"COUNT 3"}) + ElementText(test_elements::kPlank, {"COUNT 2"});
    Load(experiment);
    Level().bCompleted = 0;
    Level().UpdateFlames();
    EXPECT_EQ(Level().m_nBonus, 250u);
    // With the first bar entry cut to 1, 3 items remain and the bonus drops to 150.
    ChildrenOf(Level().m_pLevelBar)[0]->m_nCount = 1;
    Level().UpdateFlames();
    EXPECT_EQ(Level().m_nBonus, 150u);
    // Once the level is completed, raising the count to 7 leaves the bonus at 150, so it is no
    // longer recomputed.
    Level().bCompleted = 1;
    ChildrenOf(Level().m_pLevelBar)[0]->m_nCount = 7;
    Level().UpdateFlames();
    EXPECT_EQ(Level().m_nBonus, 150u);
}

// --- a run ------------------------------------------------------------------------------------

TEST_F(ElementEffectsTest, ALitCandleBurnsThroughTheRunAndIsUnlitAfterTheStop) {
    M3DOMObject* candle = PlaceOne(test_elements::kCandle);
    ASSERT_NE(candle, nullptr);
    // A candle is lit as loaded: its flame value is 1.
    EXPECT_EQ(candle->m_fValF, 1.0f);
    Level().StartStop();
    ASSERT_EQ(Level().m_bRunning, 1u);
    // The element is looked up again after StartStop rather than reusing the pointer from the
    // load.
    M3DOMObject* running = ElementAt(Level(), 0);
    ASSERT_NE(FlameOf(running), nullptr);
    EXPECT_EQ(FlameOf(running)->m_bEmitting, 1);
    Level().StartStop();
    ASSERT_EQ(Level().m_bRunning, 0u);
    ASSERT_NE(FlameOf(ElementAt(Level(), 0)), nullptr);
    EXPECT_EQ(FlameOf(ElementAt(Level(), 0))->m_bEmitting, 0);
}

TEST_F(ElementEffectsTest, ABlowersConeBendsACandleFlameDuringTheRun) {
    // The blower's first wind point blows along +x towards the candle's flame.
    LoadPlaced(PlacedAt(kBlower.name, 0.0f, 0.25f) + PlacedAt(test_elements::kCandle, 0.8f, 0.0f));
    Level().StartStop();
    ASSERT_EQ(Level().m_bRunning, 1u);
    M3DOMObject* blower = ElementAt(Level(), 0);
    M3DOMObject* candle = ElementAt(Level(), 1);
    CElementEffectPair* pair = EffectPairAt(blower->GetConnection(kWindPointKind, 0));
    ASSERT_NE(pair, nullptr);
    CParticleSystem* flame = FlameOf(candle);
    ASSERT_NE(flame, nullptr);
    bool attached = false;
    for (auto* node = flame->m_pModifiers->m_pHead; node; node = node->m_pNext)
        attached = attached || node->m_data == pair->m_pAffector;
    EXPECT_TRUE(attached);

    // The blower's own stream, shaped as its element would shape it.
    pair->m_pCone->SetOpeningAngle(30.0f);
    pair->m_pCone->SetReach(3.0f);
    const ConnectionPoint* wind = blower->GetConnection(kWindPointKind, 0);
    pair->m_pCone->SetDirection(&wind->m_vWorldDir);
    pair->m_pCone->SetPosition(&wind->m_vWorldPos);
    const double dt = 0.01;
    for (int i = 0; i < 20; ++i)
        flame->Step(&dt);
    ASSERT_GT(flame->m_nLive, 0u);
    float drift = 0.0f;
    for (uint32_t i = 0; i < flame->m_nLive; ++i)
        drift += flame->m_pParticles[i].vVelocity.x;
    // Over 20 steps of 0.01 s, the mean x velocity of the live particles must exceed 0.1, meaning
    // the flame is pushed towards +x.
    EXPECT_GT(drift / static_cast<float>(flame->m_nLive), 0.1f);
    // The run is stopped again so the test ends with it stopped.
    Level().StartStop();
}

// --- held elements ----------------------------------------------------------------------------

TEST_F(ElementEffectsTest, AHeldCandlesFlameAndConeFollowIt) {
    M3DOMObject* candle = PlaceOne(test_elements::kCandle);
    CForceCone* cone = ConeAt(Holder(candle));
    ASSERT_NE(cone, nullptr);
    const CVector3 anchor = cone->m_vAnchor;
    const CVector3 flameBefore = FlameOf(candle)->m_vPosition;
    candle->m_vPosRel = CVector3(-1.0f, 0.75f, 0.0f);
    PlaceScene();
    Controller().UpdateHeldEffects(Level().m_pElements);
    const CVector3 holder = Holder(candle)->m_vWorldPos;
    const CVector3 flame = FlameOf(candle)->m_vPosition;
    EXPECT_TRUE(Near(flame, CVector3(holder.x, holder.y, holder.z - kBelow)));
    // The cone's anchor must move by exactly the flame's displacement, not jump to the holder.
    EXPECT_TRUE(Near(cone->m_vAnchor, CVector3(anchor.x + flame.x - flameBefore.x, anchor.y + flame.y - flameBefore.y,
                                               anchor.z + flame.z - flameBefore.z)));
}

// A lit candle's glow, its second object, shines just above its flame holder; an unlit one's
// stays where its element puts it.
TEST_F(ElementEffectsTest, AHeldLitCandlesGlowShinesAboveItsHolder) {
    M3DOMObject* candle = PlaceOne(test_elements::kCandle);
    M3DOMTree* tree = m_game->m_pWorld->m_pInstanceTree;
    // A second object is made by cloning the first into both the candle's list and the tree's
    // list. This gives the candle a glow object to move.
    C3DObject* glow = candle->GetO(0)->Clone(candle, tree->m_pOList->m_pNamedEntries);
    candle->m_pOList->Append(glow);
    tree->m_pOList->m_pList->Append(glow);
    candle->m_vPosRel = CVector3(1.0f, -0.5f, 0.0f);
    for (const float lit : {1.0f, 0.0f}) {
        SCOPED_TRACE(lit);
        candle->m_fValF = lit;
        PlaceScene();
        // The position PlaceScene gave the glow is recorded before the update. That way the unlit
        // case can check it was left alone.
        const CVector3 placed = glow->m_vPos;
        Controller().UpdateHeldEffects(Level().m_pElements);
        const CVector3 holder = Holder(candle)->m_vWorldPos;
        const CVector3 expected = lit != 0.0f ? CVector3(holder.x, holder.y, holder.z + kGlowAbove) : placed;
        EXPECT_TRUE(Near(glow->m_vPos, expected));
        // The translation row of the world matrix must agree with the new position, not just the
        // position field.
        EXPECT_FLOAT_EQ(glow->m_mWorld.At(3, 0), expected.x);
        EXPECT_FLOAT_EQ(glow->m_mWorld.At(3, 1), expected.y);
    }
}

TEST_F(ElementEffectsTest, TheWindVanesClothIsMadeOnceAndMovedWithIt) {
    M3DOMObject* vane = PlaceOne(kWindVane.name);
    ConnectionPoint* flag = vane->FindTag("Flag");
    ASSERT_NE(flag, nullptr);
    CAttachedEffectRecord* cloth = ClothAt(flag);
    ASSERT_NE(cloth, nullptr);
    const int cloths = Cloths();
    vane->m_vPosRel = CVector3(0.5f, 0.5f, 0.0f);
    PlaceScene();
    Controller().UpdateHeldEffects(Level().m_pElements);
    // Moving the vane must not add a cloth, and the flag must keep the same record.
    EXPECT_EQ(Cloths(), cloths);
    EXPECT_EQ(ClothAt(flag), cloth);
    EXPECT_TRUE(Near(cloth->pEffect->m_vPosition, flag->m_vWorldPos));

    // Nothing while paused.
    m_game->m_bPaused = 1;
    vane->m_vPosRel = CVector3(0.0f, 0.0f, 0.0f);
    PlaceScene();
    Controller().UpdateHeldEffects(Level().m_pElements);
    EXPECT_FALSE(Near(cloth->pEffect->m_vPosition, flag->m_vWorldPos));
    m_game->m_bPaused = 0;
}

// --- the release ------------------------------------------------------------------------------

// What a kind carries during a run beyond what a refresh makes, made by the spawners.
void AddRunEffects(RODAGame& game, M3DOMObject* element) {
    // The spawners' results are dropped here. The release test below checks only the world's and
    // the controller's lists.
    const int type = element->m_nTypeID;
    if (type == kRocket.type) {
        game.CreateRocketFlame(element->FindTag("Engine"));
        game.CreateExplosion(element->FindTag("Explode"));
    }
    if (type == kBalloon.type)
        game.CreateBalloonBurst(element->FindTag("Explode"));
    if (type == kCannon.type || type == kDynamite.type)
        game.CreateSteamCloud(element->FindTag("Smoke"));
    if (type == kPowerSource.type || type == kStaticPowerPart.type) {
        game.CreateContactSparks(element->FindTag("Spark01"));
        game.CreateContactSparks(element->FindTag("Spark02"));
    }
    if (type == kBreakable.type)
        game.CreateBrickExplosion(element->GetChild(0));
}

struct ReleaseCase {
    const char* name;
    bool viaClear;

    friend void PrintTo(const ReleaseCase& c, std::ostream* out) {
        *out << c.name << (c.viaClear ? " cleared" : " removed");
    }
};

class ReleaseTest : public ElementEffectsTest, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(ReleaseTest, LeavesNothingOfTheElementInTheWorldsLists) {
    const ReleaseCase& c = GetParam();
    const int emitters = Emitters();
    const int cloths = Cloths();
    // A candle is loaded next to each element so that wind makers' affectors have a flame to
    // attach to.
    LoadPlaced(PlacedAt(c.name, 0.0f, 0.0f) + PlacedAt(test_elements::kCandle, 0.8f, 0.0f));
    M3DOMObject* element = ElementAt(Level(), 0);
    ASSERT_NE(element, nullptr);
    AddRunEffects(Controller(), element);
    // A wind maker's modifier bends the candle's flame, as during a run.
    std::vector<const void*> affectors;
    for (int i = 0; i < PairsOf(element); ++i) {
        CForceConeAffector* affector = EffectPairAt(element->GetConnection(kWindPointKind, i))->m_pAffector;
        // Each wind pair's affector is attached to the candle flames, as it would be during a run.
        Level().AttachToCandleFlames(affector);
        affectors.push_back(affector);
    }
    EXPECT_GE(Emitters(), emitters);
    M3DOMObject* candle = ElementAt(Level(), 1);
    // The candle's flame is the one emitter that must survive removing the other element.
    const int candleEmitters = 1;

    if (c.viaClear) {
        Level().Clear();
        // Clearing the level must take every emitter back to the pre-load baseline, including the
        // candle's.
        EXPECT_EQ(Emitters(), emitters);
    } else {
        ASSERT_EQ(Level().RemoveElement(Level().m_pElements, element), 1u);
        // Removing only the element leaves the baseline plus the candle's one emitter.
        EXPECT_EQ(Emitters(), emitters + candleEmitters);
        // The candle's flame keeps no modifier of the deleted element (ASan sees a use).
        CParticleSystem* flame = FlameOf(candle);
        ASSERT_NE(flame, nullptr);
        for (auto* node = flame->m_pModifiers->m_pHead; node; node = node->m_pNext)
            EXPECT_EQ(std::find(affectors.begin(), affectors.end(), node->m_data), affectors.end());
        const double dt = 0.01;
        // The flame is made to emit and stepped once, so any modifier left dangling would be used
        // here.
        flame->m_bEmitting = 1;
        flame->Step(&dt);
    }
    EXPECT_EQ(Cloths(), cloths);
    // In both cases, no cloth and no force field may remain.
    EXPECT_EQ(Controller().m_pPhysicsWorld->m_pForceFields->m_nCount, 0);
}

std::vector<ReleaseCase> ReleaseCases() {
    std::vector<ReleaseCase> cases;
    for (const Kind& kind : kAllKinds) {
        // Each kind is checked once removed and once cleared. A candle alone, removed, is added
        // after the loop.
        cases.push_back({kind.name, false});
        cases.push_back({kind.name, true});
    }
    cases.push_back({test_elements::kCandle, false});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Kinds, ReleaseTest, ::testing::ValuesIn(ReleaseCases()),
                         [](const ::testing::TestParamInfo<ReleaseCase>& info) {
                             return std::string(info.param.name).substr(4) + (info.param.viaClear ? "_Clear" : "_Remove");
                         });

}  // namespace

namespace {

// --- flames kept and lit --------------------------------------------------------------------

TEST_F(ElementEffectsTest, StoppedFlamesBurnByTheirSourcesFlameValueAndALitCandleStartsBurning) {
    M3DOMObject* candle = PlaceOne(test_elements::kCandle);
    ASSERT_NE(FlameOf(candle), nullptr);
    struct Case {
        float valF;
        int emitting;
    } cases[] = {{1.0f, 1}, {1.9f, 1}, {0.5f, 0}, {0.0f, 0}, {2.0f, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.valF);
        candle->m_fValF = c.valF;
        // Each case starts from the opposite emitting state, so StopFlames must set the flag, not
        // merely leave it.
        FlameOf(candle)->m_bEmitting = 1 - c.emitting;
        Level().StopFlames();
        EXPECT_EQ(FlameOf(candle)->m_bEmitting, c.emitting);
    }

    candle->m_fValF = 0.0f;
    // Lighting sets the flame value to 1 and switches the flame on.
    Level().LightCandle(candle);
    EXPECT_EQ(candle->m_fValF, 1.0f);
    EXPECT_EQ(FlameOf(candle)->m_bEmitting, 1);
}

// --- the step, the rocket and the balloon ---------------------------------------------------

TEST_F(ElementEffectsTest, TheStepLetsTheClothsFall) {
    M3DOMObject* vane = PlaceOne(kWindVane.name);
    CAttachedEffectRecord* cloth = ClothAt(vane->FindTag("Flag"));
    ASSERT_NE(cloth, nullptr);
    ASSERT_GT(cloth->pEffect->m_nCount, 1);
    const int last = cloth->pEffect->m_nCount - 1;
    const float before = cloth->pEffect->m_pPoints[last].vPosition.y;
    // The step is run with the start screen off and a step time of 0.01 s. After ten steps the
    // cloth's last point must have dropped in y.
    Controller().m_bStartScreen = 0;
    m_game->m_fStepTime = 0.01;
    for (int i = 0; i < 10; ++i)
        Controller().Step();
    EXPECT_LT(cloth->pEffect->m_pPoints[last].vPosition.y, before);
}

TEST_F(ElementEffectsTest, TheRocketsEngineFlameStaysAtItsTagAndABurstBalloonStopsEmitting) {
    LoadPlaced(PlacedAt(kRocket.name, 0.0f, 0.0f) + PlacedAt(kBalloon.name, 1.0f, 0.0f));
    M3DOMObject* rocket = ElementAt(Level(), 0);
    M3DOMObject* balloon = ElementAt(Level(), 1);
    ConnectionPoint* engine = rocket->FindTag("Engine");
    // The engine flame is spawned at the "Engine" tag. After the rocket moves, UpdateFlames must
    // bring the flame back onto the tag's new world position.
    CParticleSystem* flame = SystemOf(Controller().CreateRocketFlame(engine));
    ASSERT_NE(flame, nullptr);
    rocket->m_vPosRel = CVector3(-0.5f, 1.0f, 0.0f);
    PlaceScene();
    Level().UpdateFlames();
    EXPECT_TRUE(Near(flame->m_vPosition, engine->m_vWorldPos));

    CParticleSystem* burst = SystemOf(Controller().CreateBalloonBurst(balloon->FindTag("Explode")));
    ASSERT_NE(burst, nullptr);
    for (const float state : {1.0f, 2.0f}) {
        SCOPED_TRACE(state);
        burst->m_bEmitting = 1;
        // A balloon state of 2 stops the burst emitting, while 1 leaves it emitting.
        balloon->m_fValF = state;
        Controller().UpdateHeldEffects(Level().m_pElements);
        EXPECT_EQ(burst->m_bEmitting, state == 2.0f ? 0 : 1);
    }
}

}  // namespace

}  // namespace element_effects_test
