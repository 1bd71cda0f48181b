// Aiming particle systems: the orientation a direction gives (a turn about z), a direction that
// gives none (zero or not finite) leaving the orientation alone, and the standard emitter's
// emission direction stored normalised.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <ostream>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/graphics/ParticleEmitter.h"
#include "engine/graphics/QuaternionOps.h"

namespace particle_direction_test {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// A quiet NaN and infinity make directions that are not finite; the tests put one such value in a
// single component, so one bad component must be enough to reject the vector.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// One case of the parameterised suite: the direction passed to SetDirection and the angle about +z
// whose quaternion the orientation must then equal, component by component.
struct DirectionCase {
    const char* name;
    CVector3 direction;
    float angle;  // about z
};

// gtest finds this through argument-dependent lookup, so test names and failure output show the
// case's name instead of the struct's bytes.
void PrintTo(const DirectionCase& c, std::ostream* out) {
    *out << c.name;
}

// acos(x / |d|) + pi, negative below the x axis.
const DirectionCase kDirections[] = {
    {"along x", CVector3(1.0f, 0.0f, 0.0f), kPi},
    {"along y", CVector3(0.0f, 1.0f, 0.0f), 1.5f * kPi},
    {"against y", CVector3(0.0f, -1.0f, 0.0f), -1.5f * kPi},
    {"against x", CVector3(-1.0f, 0.0f, 0.0f), 2.0f * kPi},
    {"long along x", CVector3(3.0e38f, 0.0f, 0.0f), kPi},
    {"up and right", CVector3(2.0f, 2.0f, 0.0f), 1.25f * kPi},
};

// Each kDirections entry runs TurnsTheSystemAboutZ once under the Directions instantiation.
class ParticleSetDirectionTest : public ::testing::TestWithParam<DirectionCase> {};

// Worked through the table's formula: (2, 2, 0) has length 2√2, so acos(2 / 2√2) = π/4 and the
// angle is 1.25π; (0, -1, 0) gives acos(0) + π = 1.5π, negated because y < 0; (-1, 0, 0) gives
// acos(-1) + π = 2π. The 3.0e38 case has a squared length beyond float range and must still give
// π.
TEST_P(ParticleSetDirectionTest, TurnsTheSystemAboutZ) {
    CParticleEmitter system;
    system.SetDirection(GetParam().direction);
    CQuaternion expected;
    const CVector3 z(0.0f, 0.0f, 1.0f);
    // Half-angle quaternions make 2π come out as (0, 0, 0, -1), not the identity, so these checks
    // also pin the sign: q and -q are the same turn but fail the per-component comparison.
    QuaternionFromAxisAngle(&expected, &z, GetParam().angle);
    EXPECT_NEAR(system.m_qOrientation.x, expected.x, 1e-6f);
    EXPECT_NEAR(system.m_qOrientation.y, expected.y, 1e-6f);
    EXPECT_NEAR(system.m_qOrientation.z, expected.z, 1e-6f);
    EXPECT_NEAR(system.m_qOrientation.w, expected.w, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Directions, ParticleSetDirectionTest, ::testing::ValuesIn(kDirections));

TEST(ParticleDirectionTest, ADirectionWithoutLengthOrNotFiniteLeavesTheOrientation) {
    const CVector3 none[] = {CVector3(0.0f, 0.0f, 0.0f), CVector3(kNaN, 1.0f, 0.0f), CVector3(1.0f, kInfinity, 0.0f),
                             CVector3(0.0f, 0.0f, kNaN)};
    for (const CVector3& direction : none) {
        CParticleEmitter system;
        // Not the identity, so a reset would show as well as a new turn; EXPECT_EQ compares
        // exactly because the orientation must not be written at all.
        const CQuaternion before{0.1f, 0.2f, 0.3f, 0.9f};
        system.m_qOrientation = before;
        system.SetDirection(direction);
        EXPECT_EQ(system.m_qOrientation.x, before.x);
        EXPECT_EQ(system.m_qOrientation.y, before.y);
        EXPECT_EQ(system.m_qOrientation.z, before.z);
        EXPECT_EQ(system.m_qOrientation.w, before.w);
    }
}

TEST(ParticleDirectionTest, TheEmitDirectionIsStoredNormalised) {
    struct Case {
        CVector3 given;
        CVector3 stored;
    };
    // Worked: (0, 3, 4) has length 5 and stores (0, 0.6, 0.8); the zero vector stays zero instead
    // of being divided by zero; (3e38, 3e38, 0) has a length near 4.24e38, above the largest
    // float, yet must store √0.5 in x and y.
    const Case cases[] = {
        {CVector3(0.0f, 3.0f, 4.0f), CVector3(0.0f, 0.6f, 0.8f)},
        {CVector3(0.0f, 0.0f, 0.0f), CVector3(0.0f, 0.0f, 0.0f)},
        {CVector3(-2.0f, 0.0f, 0.0f), CVector3(-1.0f, 0.0f, 0.0f)},
        {CVector3(3.0e38f, 3.0e38f, 0.0f), CVector3(std::sqrt(0.5f), std::sqrt(0.5f), 0.0f)},
    };
    for (const Case& c : cases) {
        CParticleEmitter emitter;
        emitter.SetEmitDirection(c.given);
        EXPECT_NEAR(emitter.m_vDirection.x, c.stored.x, 1e-6f);
        EXPECT_NEAR(emitter.m_vDirection.y, c.stored.y, 1e-6f);
        EXPECT_NEAR(emitter.m_vDirection.z, c.stored.z, 1e-6f);
    }
}

TEST(ParticleDirectionTest, AnEmitDirectionNotFiniteLeavesTheDirection) {
    for (const CVector3& given : {CVector3(kNaN, 0.0f, 1.0f), CVector3(0.0f, -kInfinity, 0.0f)}) {
        CParticleEmitter emitter;
        // A valid direction first: (0, 0, 2) stores (0, 0, 1), which the rejected input that
        // follows must leave exactly as it is.
        emitter.SetEmitDirection(CVector3(0.0f, 0.0f, 2.0f));
        emitter.SetEmitDirection(given);
        EXPECT_EQ(emitter.m_vDirection.x, 0.0f);
        EXPECT_EQ(emitter.m_vDirection.y, 0.0f);
        EXPECT_EQ(emitter.m_vDirection.z, 1.0f);
    }
}

}  // namespace

}  // namespace particle_direction_test
