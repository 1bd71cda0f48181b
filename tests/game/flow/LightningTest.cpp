// The lightning element's arc on the controller set up on the fixture game root: from the flat
// line at strength 0 to the full arc at 1, moved to the element, its ends steady and its inner
// points flickering along the arc by one amount that the scene clock decides; nothing built
// for no line or a strength below 0.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

#include "engine/graphics/Polyline.h"
#include "game/app/Game.h"
#include "game/flow/RODAGame.h"
#include "tests/support/GameFlowFixture.h"

namespace lightning_test {

namespace {

constexpr int kPoints = 7;
const CVector3 kFlat[kPoints] = {{-0.1f, 0.15f, 0.05f}, {-0.05f, 0.15f, 0.05f}, {-0.01f, 0.15f, 0.05f},
                                 {0.0f, 0.15f, 0.05f},  {0.01f, 0.15f, 0.05f},  {0.05f, 0.15f, 0.05f},
                                 {0.1f, 0.15f, 0.05f}};
const CVector3 kArc[kPoints] = {{-0.3f, 0.7f, 0.0f}, {-0.2f, 0.8f, 0.0f}, {-0.1f, 0.85f, 0.0f}, {0.0f, 0.86f, 0.0f},
                                {0.1f, 0.85f, 0.0f}, {0.2f, 0.8f, 0.0f},  {0.3f, 0.7f, 0.0f}};
const CVector3 kOrigin(1.5f, -0.5f, 0.0f);

// The flicker worked out from the clock: a jump of 0.002 for each step of the wave's last two
// digits.
double FlickerAt(double clock) {
    const double wave = std::sin(clock) * std::cos(clock) * 8123.0;
    return static_cast<double>(static_cast<int>(wave) % 100) * 0.002 - 0.0001;
}

struct LightningCase {
    const char* name;
    float strength;
    double clock;

    friend void PrintTo(const LightningCase& c, std::ostream* out) { *out << c.name; }
};

class LightningTest : public GameFlowTest {
protected:
    void SetUp() override {
        GameFlowTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(StartWithController());
    }
};

class LightningStrengthTest : public LightningTest, public ::testing::WithParamInterface<LightningCase> {};

TEST_P(LightningStrengthTest, RisesWithTheStrengthAndFlickersInside) {
    const LightningCase& c = GetParam();
    m_game->m_fSceneClock = c.clock;
    CPolyline line;

    Controller().BuildLightning(c.strength, &kOrigin, &line);

    ASSERT_EQ(line.m_Points.m_nCount, kPoints);
    const double flicker = FlickerAt(c.clock);
    for (int i = 0; i < kPoints; ++i) {
        SCOPED_TRACE(i);
        const CVector3 rise(kArc[i].x - kFlat[i].x, kArc[i].y - kFlat[i].y, kArc[i].z - kFlat[i].z);
        const CVector3& p = line.m_Points.m_pPoints[i];
        const bool end = i == 0 || i == kPoints - 1;
        const double s = c.strength + (end ? 0.0 : flicker);
        EXPECT_NEAR(p.x, kFlat[i].x + rise.x * s + kOrigin.x, 1e-5);
        EXPECT_NEAR(p.y, kFlat[i].y + rise.y * s + kOrigin.y, 1e-5);
        EXPECT_NEAR(p.z, kFlat[i].z + rise.z * s + kOrigin.z, 1e-5);
        // Every point at most the flicker off the line or the arc that its strength names.
        const CVector3& shape = c.strength == 0.0f ? kFlat[i] : kArc[i];
        if (c.strength == 0.0f || c.strength == 1.0f) {
            EXPECT_NEAR(p.y - kOrigin.y, shape.y, end ? 1e-6 : std::fabs(rise.y * flicker) + 1e-6);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Strengths, LightningStrengthTest,
                         ::testing::Values(LightningCase{"FlatAtTheStart", 0.0f, 0.0},
                                           LightningCase{"ArcAtTheStart", 1.0f, 0.0},
                                           LightningCase{"FlatLater", 0.0f, 12.34},
                                           LightningCase{"HalfWay", 0.5f, 1.3},
                                           LightningCase{"ArcLater", 1.0f, 2.7},
                                           LightningCase{"BeyondTheArc", 2.0f, 100.01}),
                         [](const ::testing::TestParamInfo<LightningCase>& info) { return info.param.name; });

// The flicker changes with the clock, and stays within a fifth of the rise either way.
TEST_F(LightningTest, FlickersByTheClock) {
    CPolyline line;
    float seen[2] = {};
    for (int frame = 0; frame < 2; ++frame) {
        m_game->m_fSceneClock = 0.3 + 0.01 * frame;
        Controller().BuildLightning(1.0f, &kOrigin, &line);
        seen[frame] = line.m_Points.m_pPoints[3].y;
        const double flicker = (seen[frame] - kOrigin.y - kArc[3].y) / (kArc[3].y - kFlat[3].y);
        EXPECT_LE(std::fabs(flicker), 0.2);
    }
    EXPECT_NE(seen[0], seen[1]);
}

TEST_F(LightningTest, BuildsNothingForNoLineOrABadStrength) {
    CPolyline line;
    line.m_Points.AddPoints(2);
    line.m_Points.m_pPoints[0] = CVector3(9.0f, 9.0f, 9.0f);
    for (float strength : {-0.001f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(strength);
        Controller().BuildLightning(strength, &kOrigin, &line);
        EXPECT_EQ(line.m_Points.m_nCount, 2);
        EXPECT_EQ(line.m_Points.m_pPoints[0].x, 9.0f);
    }
    Controller().BuildLightning(1.0f, &kOrigin, nullptr);
    Controller().BuildLightning(1.0f, nullptr, &line);
    EXPECT_EQ(line.m_Points.m_nCount, 2);
}

// Built every frame, the arc keeps the memory of its first build.
TEST_F(LightningTest, RebuildsInItsOwnMemory) {
    CPolyline line;
    Controller().BuildLightning(0.5f, &kOrigin, &line);
    const CVector3* points = line.m_Points.m_pPoints;
    for (int frame = 0; frame < 3; ++frame) {
        m_game->m_fSceneClock += 0.01;
        Controller().BuildLightning(0.5f, &kOrigin, &line);
    }
    EXPECT_EQ(line.m_Points.m_pPoints, points);
    EXPECT_EQ(line.m_Points.m_nCount, kPoints);
}

}  // namespace

}  // namespace lightning_test
