// The power walk on power parts the model tool makes, their cables two points partnered by
// hand: each type's gate as a table of the state it reads and what it lets through, the walk's
// edge cases (batteries, parts of one connector, cut points, marked parts), and the static
// power part's sparks when power starts to pass.
#include <gtest/gtest.h>

#include <numbers>
#include <ostream>
#include <vector>

#include "engine/graphics/ParticleSystem.h"
#include "game/app/Game.h"
#include "game/flow/ElementTypes.h"
#include "game/flow/RODALevel.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DObject.h"
#include "game/scene/EmitterList.h"
#include "tests/game/flow/FixedSteps.h"
#include "tests/game/flow/WalkFixture.h"

namespace power_walk_test {

namespace {

using namespace walk_parts;
using namespace element_type;

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kNudge = 0.001f;
constexpr const char* kBattery = "tmo_power_battery";

// --- each type's gate ---------------------------------------------------------------------

struct GateCase {
    const char* name;
    int type;
    // The state the gate reads, on the part with its first child and its two objects.
    void (*set)(M3DOMObject* part);
    float passed;

    friend void PrintTo(const GateCase& c, std::ostream* out) { *out << c.name; }
};

void TurnChild(M3DOMObject* part, float angle) {
    part->GetChild(0)->m_vRot.z = angle;
}

// The switch faces by its first object's y scale; its lever turns about x.
void SetSwitch(M3DOMObject* part, float facing, float lever) {
    part->GetO(0)->m_vScale.y = facing;
    part->GetChild(0)->m_vRot.x = lever;
}

// The indicator's dial is its second object, running down while turned.
void SetIndicator(M3DOMObject* part, float dial, int valn) {
    part->GetO(1)->m_vOwnRot.z = dial;
    part->m_nValN = valn;
}

// A source cabled to the part's first point, the part's second point cabled to a lamp, which
// passes everything.
class GateTest : public WalkTest {
protected:
    // Power from the source through part; what the lamp got.
    float Through(M3DOMObject* part) {
        M3DOMObject* source = PowerPart(kPowerSource, 1);
        M3DOMObject* lamp = PowerPart(kElectricLamp, 1);
        Join(PowerPoint(source, 0), PowerPoint(part, 0));
        Join(PowerPoint(part, 1), PowerPoint(lamp, 0));
        PowerPoint(source, 0)->m_fValue = kSourcePower;
        ClearMarks();
        Level().PropagatePower(PowerPoint(source, 0), PowerPoint(part, 0));
        EXPECT_FLOAT_EQ(PowerPoint(part, 0)->m_fValue, kSourcePower);
        EXPECT_FLOAT_EQ(PowerPoint(part, 1)->m_fValue, PowerPoint(lamp, 0)->m_fValue);
        return PowerPoint(lamp, 0)->m_fValue;
    }
};

class PowerGateTest : public GateTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(PowerGateTest, LetsThroughWhatTheStateAllows) {
    const GateCase& c = GetParam();
    M3DOMObject* part = PowerPart(c.type, 2);
    c.set(part);
    EXPECT_FLOAT_EQ(Through(part), c.passed);
}

INSTANTIATE_TEST_SUITE_P(
    Gates, PowerGateTest,
    ::testing::Values(
        GateCase{"ButtonPressed", kPushButton, [](M3DOMObject* p) { TurnChild(p, 0.01f); }, kSourcePower},
        GateCase{"ButtonPressedTheOtherWay", kPushButton, [](M3DOMObject* p) { TurnChild(p, -0.01f); }, kSourcePower},
        GateCase{"ButtonReleased", kPushButton, [](M3DOMObject* p) { TurnChild(p, 0.011f); }, 0.0f},
        GateCase{"ButtonReleasedTheOtherWay", kPushButton, [](M3DOMObject* p) { TurnChild(p, -0.011f); }, 0.0f},
        GateCase{"SwitchOnFacingUp", kPowerSwitch, [](M3DOMObject* p) { SetSwitch(p, 1.0f, 1.0f); }, kSourcePower},
        GateCase{"SwitchOffFacingUp", kPowerSwitch, [](M3DOMObject* p) { SetSwitch(p, 1.0f, -1.0f); }, 0.0f},
        GateCase{"SwitchOnFacingDown", kPowerSwitch, [](M3DOMObject* p) { SetSwitch(p, -1.0f, -1.0f); },
                 kSourcePower},
        GateCase{"SwitchOffFacingDown", kPowerSwitch, [](M3DOMObject* p) { SetSwitch(p, -1.0f, 1.0f); }, 0.0f},
        GateCase{"SwitchLeverNearlyClosed", kPowerSwitch, [](M3DOMObject* p) { SetSwitch(p, 1.0f, 0.999f); }, 0.0f},
        GateCase{"SwitchFacingNeitherWay", kPowerSwitch, [](M3DOMObject* p) { SetSwitch(p, 0.5f, 0.3f); },
                 kSourcePower},
        GateCase{"IndicatorRunningUnset", kIndicator, [](M3DOMObject* p) { SetIndicator(p, 0.5f, 0); }, 0.0f},
        GateCase{"IndicatorRunningSet", kIndicator, [](M3DOMObject* p) { SetIndicator(p, 0.5f, 1); }, kSourcePower},
        GateCase{"IndicatorRunDownUnset", kIndicator, [](M3DOMObject* p) { SetIndicator(p, 0.0f, 0); }, kSourcePower},
        GateCase{"IndicatorRunDownSet", kIndicator, [](M3DOMObject* p) { SetIndicator(p, 0.0f, 1); }, 0.0f},
        GateCase{"PowerElementOff", kPowerElement, [](M3DOMObject* p) { p->m_nValN = 0; }, 0.0f},
        GateCase{"PowerElementOn", kPowerElement, [](M3DOMObject* p) { p->m_nValN = 1; }, kSourcePower},
        // The static power part passes in the first quarter of each half turn, either way round.
        GateCase{"StaticAtRest", kStaticPowerPart, [](M3DOMObject* p) { TurnChild(p, 0.0f); }, kSourcePower},
        GateCase{"StaticJustBelowRest", kStaticPowerPart, [](M3DOMObject* p) { TurnChild(p, -kNudge); }, 0.0f},
        GateCase{"StaticJustBeforeAQuarter", kStaticPowerPart, [](M3DOMObject* p) { TurnChild(p, kPi / 2 - kNudge); },
                 kSourcePower},
        GateCase{"StaticAtAQuarter", kStaticPowerPart, [](M3DOMObject* p) { TurnChild(p, kPi / 2); }, 0.0f},
        GateCase{"StaticJustPastAQuarter", kStaticPowerPart, [](M3DOMObject* p) { TurnChild(p, kPi / 2 + kNudge); },
                 0.0f},
        GateCase{"StaticAtMinusAQuarter", kStaticPowerPart, [](M3DOMObject* p) { TurnChild(p, -kPi / 2); }, 0.0f},
        GateCase{"StaticPastMinusAQuarter", kStaticPowerPart,
                 [](M3DOMObject* p) { TurnChild(p, -kPi / 2 - kNudge); }, kSourcePower},
        GateCase{"StaticJustShortOfMinusHalf", kStaticPowerPart, [](M3DOMObject* p) { TurnChild(p, -kPi + kNudge); },
                 kSourcePower},
        GateCase{"StaticAtMinusHalf", kStaticPowerPart, [](M3DOMObject* p) { TurnChild(p, -kPi); }, kSourcePower},
        GateCase{"StaticPastMinusHalf", kStaticPowerPart, [](M3DOMObject* p) { TurnChild(p, -kPi - kNudge); }, 0.0f},
        GateCase{"OtherTypesPass", kElectricLamp, [](M3DOMObject*) {}, kSourcePower}),
    [](const ::testing::TestParamInfo<GateCase>& info) { return info.param.name; });

// The dimmer's knob (its first child's VALN) takes a tenth of the power a step, all at 9.
class DimmerTest : public GateTest, public ::testing::WithParamInterface<int> {};

TEST_P(DimmerTest, TakesATenthAStep) {
    const int setting = GetParam();
    M3DOMObject* dimmer = PowerPart(kDimmer, 2);
    dimmer->GetChild(0)->m_nValN = setting;
    EXPECT_NEAR(Through(dimmer), kSourcePower * static_cast<float>(9 - setting) / 10.0f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Settings, DimmerTest, ::testing::Range(0, 10));

// A part without the lever, knob or dial its gate reads lets nothing through.
class MissingPartGateTest : public GateTest, public ::testing::WithParamInterface<int> {};

TEST_P(MissingPartGateTest, PassesNothing) {
    M3DOMObject* part = PowerPart(GetParam(), 2);
    part->RemoveChild(part->GetChild(0), 1);
    part->RemoveO(part->GetO(1));
    EXPECT_EQ(Through(part), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Types, MissingPartGateTest,
                         ::testing::Values(kPushButton, kPowerSwitch, kIndicator, kDimmer, kStaticPowerPart));

// --- the walk's edge cases --------------------------------------------------------------

struct PointValue {
    const char* what;
    const ConnectionPoint* point;
    float value;
};
struct PartMark {
    const char* what;
    const M3DOMObject* part;
    int32_t mark;
};
// Power from `from` into `in`, and what the points carry and the parts are marked with then.
struct Net {
    ConnectionPoint* from;
    ConnectionPoint* in;
    std::vector<PointValue> values;
    std::vector<PartMark> marks;
};

struct WalkCase {
    const char* name;
    Net (*build)(WalkTest* t);

    friend void PrintTo(const WalkCase& c, std::ostream* out) { *out << c.name; }
};

// A source's one point at full power.
ConnectionPoint* Source(WalkTest* t, M3DOMObject** source = nullptr) {
    M3DOMObject* part = t->PowerPart(kPowerSource, 1);
    if (source)
        *source = part;
    ConnectionPoint* point = WalkTest::PowerPoint(part, 0);
    point->m_fValue = kSourcePower;
    return point;
}

// The source cabled to a's first point, a's second to b's first.
Net Line(WalkTest* t, M3DOMObject* a, M3DOMObject* b) {
    ConnectionPoint* s = Source(t);
    WalkTest::Join(s, WalkTest::PowerPoint(a, 0));
    WalkTest::Join(WalkTest::PowerPoint(a, 1), WalkTest::PowerPoint(b, 0));
    return Net{s, WalkTest::PowerPoint(a, 0), {}, {}};
}

// A line of two lamps cut at the source or between them: everything behind the cut gets 0.
Net CutLine(WalkTest* t, bool atSource) {
    M3DOMObject* a = t->PowerPart(kElectricLamp, 2);
    M3DOMObject* b = t->PowerPart(kElectricLamp, 2);
    Net net = Line(t, a, b);
    (atSource ? net.from : WalkTest::PowerPoint(a, 1))->m_bCut = 1;
    const float beforeCut = atSource ? 0.0f : kSourcePower;
    net.values = {{"source", net.from, beforeCut},
                  {"a in", WalkTest::PowerPoint(a, 0), beforeCut},
                  {"a out", WalkTest::PowerPoint(a, 1), 0.0f},
                  {"b in", WalkTest::PowerPoint(b, 0), 0.0f},
                  {"b out", WalkTest::PowerPoint(b, 1), 0.0f}};
    net.marks = {{"b", b, RODALevel::kWalkedMark}};
    return net;
}

const WalkCase kWalkCases[] = {
    {"NothingFlowsIntoABattery",
     [](WalkTest* t) {
         M3DOMObject* a = t->PowerPart(kElectricLamp, 2);
         M3DOMObject* battery = t->PowerPart(kPowerSource, 1, kBattery);
         Net net = Line(t, a, battery);
         net.values = {{"lamp's far point", WalkTest::PowerPoint(a, 1), kSourcePower},
                       {"battery", WalkTest::PowerPoint(battery, 0), 0.0f}};
         net.marks = {{"battery", battery, 0}};
         return net;
     }},
    // The one point's partner is not where the power came from: the power goes on into it.
    {"OneConnectorPassesBackOut",
     [](WalkTest* t) {
         M3DOMObject* one = t->PowerPart(kElectricLamp, 1);
         M3DOMObject* next = t->PowerPart(kElectricLamp, 2);
         ConnectionPoint* s = Source(t);
         s->m_pPartner = WalkTest::PowerPoint(one, 0);
         WalkTest::Join(WalkTest::PowerPoint(one, 0), WalkTest::PowerPoint(next, 0));
         return Net{s,
                    WalkTest::PowerPoint(one, 0),
                    {{"one connector", WalkTest::PowerPoint(one, 0), kSourcePower},
                     {"next's far point", WalkTest::PowerPoint(next, 1), kSourcePower}},
                    {{"next", next, RODALevel::kWalkedMark}}};
     }},
    {"OneConnectorNotBackIntoTheSource",
     [](WalkTest* t) {
         M3DOMObject* source = nullptr;
         ConnectionPoint* s = Source(t, &source);
         M3DOMObject* one = t->PowerPart(kElectricLamp, 1);
         WalkTest::Join(s, WalkTest::PowerPoint(one, 0));
         return Net{s,
                    WalkTest::PowerPoint(one, 0),
                    {{"one connector", WalkTest::PowerPoint(one, 0), kSourcePower}},
                    {{"one", one, RODALevel::kWalkedMark}, {"source", source, 0}}};
     }},
    {"DimmerAtNinePassesNothing",
     [](WalkTest* t) {
         M3DOMObject* dimmer = t->PowerPart(kDimmer, 2);
         dimmer->GetChild(0)->m_nValN = 9;
         M3DOMObject* lamp = t->PowerPart(kElectricLamp, 1);
         Net net = Line(t, dimmer, lamp);
         net.values = {{"lamp", WalkTest::PowerPoint(lamp, 0), 0.0f}};
         return net;
     }},
    {"CutSourcePassesNothing", [](WalkTest* t) { return CutLine(t, true); }},
    {"CutInTheMiddlePassesNothingBehindIt", [](WalkTest* t) { return CutLine(t, false); }},
    // A part fed earlier in the same walk is not fed again.
    {"MarkedPartIsNotEntered",
     [](WalkTest* t) {
         M3DOMObject* a = t->PowerPart(kElectricLamp, 2);
         M3DOMObject* b = t->PowerPart(kElectricLamp, 2);
         Net net = Line(t, a, b);
         b->m_nPowerMark = RODALevel::kWalkedMark;
         net.values = {{"a out", WalkTest::PowerPoint(a, 1), kSourcePower},
                       {"b in", WalkTest::PowerPoint(b, 0), 0.0f},
                       {"b out", WalkTest::PowerPoint(b, 1), 0.0f}};
         return net;
     }},
};

class PowerWalkTest : public WalkTest, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(PowerWalkTest, CarriesThePowerAsFarAsItMay) {
    ClearMarks();
    const Net net = GetParam().build(this);
    ASSERT_NE(net.in, nullptr);
    Level().PropagatePower(net.from, net.in);
    for (const PointValue& v : net.values)
        EXPECT_FLOAT_EQ(v.point->m_fValue, v.value) << v.what;
    for (const PartMark& m : net.marks)
        EXPECT_EQ(m.part->m_nPowerMark, m.mark) << m.what;
}

INSTANTIATE_TEST_SUITE_P(EdgeCases, PowerWalkTest, ::testing::ValuesIn(kWalkCases),
                         [](const ::testing::TestParamInfo<WalkCase>& info) { return info.param.name; });

// --- the static power part's sparks -----------------------------------------------------

TEST_F(WalkTest, AStaticPowerPartSparksOnceWhenPowerStartsToPass) {
    M3DOMObject* part = PowerPart(kStaticPowerPart, 2);
    M3DOMObject* source = nullptr;
    ConnectionPoint* s = Source(this, &source);
    Join(s, PowerPoint(part, 0));
    m_game->m_fStepTime = kFixedSubStep;
    // The sparks at each tag: how many fly.
    auto sparks = [&] {
        std::vector<uint32_t> live;
        for (const char* name : {"Spark01", "Spark02"}) {
            const CParticleSystem* system = SystemOf(part->FindTag(name)->m_pEffect);
            live.push_back(system ? system->m_nLive : 0u);
        }
        return live;
    };
    auto walk = [&](float angle) {
        part->GetChild(0)->m_vRot.z = angle;
        ClearMarks();
        Level().PropagatePower(s, PowerPoint(part, 0));
    };

    walk(0.0f);
    const std::vector<uint32_t> first = sparks();
    EXPECT_EQ(part->m_nValN, 1);
    EXPECT_GT(first[0], 0u);
    EXPECT_GT(first[1], 0u);
    const CEmitterEntry* made = part->FindTag("Spark01")->m_pEffect;

    walk(0.0f);
    EXPECT_EQ(sparks(), first) << "no new sparks while it passes";
    EXPECT_EQ(part->FindTag("Spark01")->m_pEffect, made) << "the emitter is made once";
    EXPECT_EQ(SystemOf(made)->m_bEmitting, 0);

    walk(-kPi / 4);
    EXPECT_EQ(part->m_nValN, 0);
    EXPECT_EQ(sparks(), first);

    walk(kPi / 4);
    EXPECT_EQ(part->m_nValN, 1);
    EXPECT_GT(sparks()[0], first[0]) << "power starting again sparks again";
}

}  // namespace

}  // namespace power_walk_test
