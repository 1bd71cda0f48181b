// The scale, wobble and force-cone affectors on particles of real systems: the slowing per
// step, the rise, the tint by slot in both colour byte orders; the wobble drawn from the
// system's random table; the push of a candle's cone inside and outside it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/graphics/ParticleConeEmitter.h"
#include "engine/graphics/RenderDevice.h"
#include "game/machines/ForceCone.h"
#include "game/machines/ForceConeAffector.h"
#include "game/machines/ScaleAffector.h"
#include "game/machines/WobbleAffector.h"
#include "tests/game/machines/PhysicsFixtures.h"

namespace particle_affector_test {

using physics_test::Near;

namespace {

// Twelve slots cover every residue of the tint's mod-5 cycle at least twice.
constexpr uint32_t kParticles = 12;

bool SameBits(const CParticle& a, const CParticle& b) {
    // Bytewise, so any change at all, even to a NaN's bits, counts as a difference.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// A system whose particles all stand at `where` with the same speed, colour and life.
void Fill(CParticleConeEmitter* system, uint32_t seed, const CVector3& where, uint32_t packedColor) {
    // The seed fixes the system's random table, which the wobble test depends on.
    ASSERT_EQ(system->Init(kParticles, seed), 1);
    // Every slot is marked live, not just those an emitter would have spawned.
    system->m_nLive = kParticles;
    for (uint32_t i = 0; i < kParticles; ++i) {
        CParticle& p = system->m_pParticles[i];
        p = CParticle{};
        p.vPosition = where;
        p.vVelocity = CVector3(2.0f, -4.0f, 1.0f);
        p.nColor = packedColor;
        p.fSize = 0.5f;
        // Lives of 0.1 to 1.2 give each slot a different wobble phase.
        p.dLife = 0.1 * (i + 1);
    }
}

uint32_t RedBlueExchanged(uint32_t argb) {
    // Swaps bits 0–7 with bits 16–23 and keeps alpha and green: for example, 0x80112233 becomes
    // 0x80332211.
    return (argb & 0xFF00FF00u) | ((argb >> 16) & 0xFFu) | ((argb & 0xFFu) << 16);
}

class ParticleAffectorTest : public ::testing::Test {
protected:
    // The byte order is a global, so it is reset to 0 for the tests that follow.
    void TearDown() override { g_nColorByteOrder = 0; }

    CParticleConeEmitter m_System;
};

TEST_F(ParticleAffectorTest, TheScaleSlowsOncePerStepWhateverItsLengthAndRises) {
    CScaleAffector scale;
    scale.m_fFactor = 0.95f;
    scale.m_fRise = -0.7f;
    // The velocity must shrink by exactly 0.95 per Apply for every dt, whereas the rise scales
    // with dt.
    for (const double dt : {0.001, 0.01, 0.25}) {
        SCOPED_TRACE(dt);
        Fill(&m_System, 1, CVector3(1.0f, 2.0f, 3.0f), 0xFFFFFFFF);
        CParticle& p = m_System.m_pParticles[3];
        scale.Apply(&p, &dt, &m_System);
        EXPECT_TRUE(Near(p.vVelocity, CVector3(2.0f * 0.95f, -4.0f * 0.95f, 0.95f), 0.0f));
        // One Apply moves y by −0.7 × dt, so at dt = 0.25 y drops by 0.175. x and z stay put.
        EXPECT_TRUE(Near(p.vPosition, CVector3(1.0f, 2.0f - 0.7f * static_cast<float>(dt), 3.0f), 1e-6f));
        scale.Apply(&p, &dt, &m_System);
        EXPECT_TRUE(Near(p.vVelocity, CVector3(2.0f * 0.95f * 0.95f, -4.0f * 0.95f * 0.95f, 0.95f * 0.95f), 0.0f));
        // After two Apply calls the rise adds up to −1.4 × dt.
        EXPECT_TRUE(Near(p.vPosition, CVector3(1.0f, 2.0f - 1.4f * static_cast<float>(dt), 3.0f), 1e-6f));
    }
}

TEST_F(ParticleAffectorTest, TheTintFollowsTheSlotInBothByteOrders) {
    const uint32_t argb = 0x80112233;
    // By (slot + offset) mod 5: only red, only green, only blue, without blue, without red.
    const uint32_t kTinted[5] = {0x80110000, 0x80002200, 0x80000033, 0x80112200, 0x80002233};
    for (const int order : {0, 1}) {
        SCOPED_TRACE(order ? "A,B,G,R" : "A,R,G,B");
        g_nColorByteOrder = order;
        // In A,B,G,R order, both the input and the result are swapped so the A,R,G,B table can
        // serve both orders.
        const uint32_t packed = order ? RedBlueExchanged(argb) : argb;
        Fill(&m_System, 1, CVector3(0.0f, 0.0f, 0.0f), packed);
        CScaleAffector scale;
        const double dt = 0.01;
        for (uint32_t slot = 0; slot < kParticles; ++slot) {
            SCOPED_TRACE(slot);
            scale.Apply(&m_System.m_pParticles[slot], &dt, &m_System);
            const uint32_t color = m_System.m_pParticles[slot].nColor;
            // Alpha 0x80 survives every tint. Only the chosen red, green or blue bytes are kept,
            // and the rest are zeroed.
            EXPECT_EQ(order ? RedBlueExchanged(color) : color, kTinted[(slot + CScaleAffector::kTintOffset) % 5]);
        }
    }
}

TEST_F(ParticleAffectorTest, TheWobbleDrawsFromTheSystemsTableAndRepeatsWithItsSeed) {
    CWobbleAffector wobble;
    wobble.m_vAmplitude = CVector3(0.0015f, 0.0f, 0.002f);
    wobble.m_fFrequency = 10.0f;
    const CVector3 start(1.0f, 2.0f, 0.0f);
    CParticleConeEmitter twin;
    Fill(&m_System, 7, start, 0xFFFFFFFF);
    Fill(&twin, 7, start, 0xFFFFFFFF);
    const double dt = 0.01;
    for (uint32_t i = 0; i < kParticles; ++i) {
        SCOPED_TRACE(i);
        // The random entry is read before Apply, because Apply takes that entry and moves the
        // index on by one.
        const double r = m_System.m_fRandom[m_System.m_nRandomIndex];
        const double life = m_System.m_pParticles[i].dLife;
        wobble.Apply(&m_System.m_pParticles[i], &dt, &m_System);
        wobble.Apply(&twin.m_pParticles[i], &dt, &twin);
        // The same seed gives the twin the same table, so its particles must match bit for bit.
        EXPECT_TRUE(SameBits(m_System.m_pParticles[i], twin.m_pParticles[i]));
        // The offset is amplitude × r × sin(frequency × life × r), added to x and z. The y
        // amplitude of 0 leaves y at 2.
        const double w = r * std::sin(10.0 * life * r);
        EXPECT_TRUE(Near(m_System.m_pParticles[i].vPosition,
                         CVector3(1.0f + static_cast<float>(0.0015 * w), 2.0f, static_cast<float>(0.002 * w)), 1e-7f));
    }
    // One table entry is consumed per particle, so twelve in all.
    EXPECT_EQ(m_System.m_nRandomIndex, kParticles);
}

TEST_F(ParticleAffectorTest, ANewWobbleOrOneWithoutASystemMovesNothing) {
    Fill(&m_System, 7, CVector3(1.0f, 2.0f, 3.0f), 0xFFFFFFFF);
    const CParticle before = m_System.m_pParticles[0];
    CWobbleAffector still;
    still.m_fFrequency = 10.0f;
    const double dt = 0.01;
    // A new affector's amplitude is zero, so nothing moves despite the frequency.
    still.Apply(&m_System.m_pParticles[0], &dt, &m_System);
    EXPECT_TRUE(SameBits(m_System.m_pParticles[0], before));
    CWobbleAffector shaking;
    shaking.m_vAmplitude = CVector3(1.0f, 1.0f, 1.0f);
    shaking.m_fFrequency = 10.0f;
    // Without a system there is no random table, and the particle is left untouched.
    shaking.Apply(&m_System.m_pParticles[0], &dt, nullptr);
    EXPECT_TRUE(SameBits(m_System.m_pParticles[0], before));
}

// A candle's cone as the controller makes it, at its flame holder.
void MakeCandleCone(CForceCone* cone, const CVector3& holder) {
    cone->m_fStrength = 1.0f;
    cone->UpdateTransform();
    cone->m_fHalfAngle = 0.296706f;
    cone->UpdateTransform();
    cone->m_fAngleScale = 3.3703399f;
    cone->UpdateTransform();
    // The length is in place before SetReach and the setters, which derive the inner distance and
    // the apex from it.
    cone->m_fLength = 0.2f;
    cone->UpdateTransform();
    // The reach is set before the direction and position, and the later setters keep its 0.8
    // beyond the inner distance.
    cone->SetReach(0.8f);
    const CVector3 up(0.0f, 1.0f, 0.0f);
    cone->SetDirection(&up);
    cone->SetPosition(&holder);
}

TEST_F(ParticleAffectorTest, ACandlesConePushesTheParticlesInsideAlongItsField) {
    const CVector3 holder(1.0f, 2.0f, 0.0f);
    // The apex lies behind the flame by |tan(half-angle + 90) x length|, the 90 a plain
    // number, and the field reaches 0.8 beyond it.
    const double behind = std::fabs(std::tan(0.296706 + 90.0) * 0.2);
    const double reach = behind + 0.8;
    struct Case {
        const char* name;
        double dx, dy;  // from the flame holder
        float factor;   // the cone's strength
    } cases[] = {
        {"on the axis", 0.0, 0.3, 1.0f},
        {"off the axis", 0.05, 0.3, 1.0f},
        {"near the reach", -0.02, 0.75, 1.0f},
        {"a stronger cone", 0.05, 0.3, 2.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CForceCone cone;
        MakeCandleCone(&cone, holder);
        cone.m_fStrength = c.factor;
        CForceConeAffector affector;
        affector.m_pCone = &cone;
        Fill(&m_System, 1, CVector3(1.0f + static_cast<float>(c.dx), 2.0f + static_cast<float>(c.dy), 0.0f),
             0xFFFFFFFF);
        const double dt = 0.01;
        // The expected change below has no dt, so one Apply adds strength × factor along the unit
        // direction from the apex whatever the step length.
        affector.Apply(&m_System.m_pParticles[0], &dt, &m_System);

        // From the apex: the angle from the axis and the squared distance make the strength.
        const double ax = c.dx;
        // The y coordinate measured from the apex, not from the flame holder.
        const double ay = c.dy + behind;
        const double q = ax * ax + ay * ay;
        const double angle = std::atan2(std::fabs(ax), ay) * 3.3703399;
        // Worked example for "on the axis": ay ≈ 0.5099 and q ≈ 0.2600. The distance term is 1 −
        // (0.2600 − 0.0440)/(1.0199 − 0.0440) ≈ 0.779, so vy ≈ −4 + 0.779 = −3.221.
        const double strength = (1.0 - angle * angle) * (1.0 - (q - behind * behind) / (reach * reach - behind * behind));
        // Dividing by √q turns (ax, ay) into the unit direction.
        const double push = strength * c.factor / std::sqrt(q);
        EXPECT_TRUE(Near(m_System.m_pParticles[0].vVelocity,
                         CVector3(static_cast<float>(2.0 + ax * push), static_cast<float>(-4.0 + ay * push), 1.0f),
                         1e-5f));
    }
}

TEST_F(ParticleAffectorTest, OutsideTheConeOrWithoutOneNothingChanges) {
    const CVector3 holder(1.0f, 2.0f, 0.0f);
    CForceCone cone;
    MakeCandleCone(&cone, holder);
    struct Case {
        const char* name;
        CVector3 where;
        bool bCone;
    } cases[] = {
        {"beside the flame", CVector3(1.5f, 2.3f, 0.0f), true},
        {"below the apex", CVector3(1.0f, 1.5f, 0.0f), true},
        {"beyond the reach", CVector3(1.0f, 2.9f, 0.0f), true},
        {"no cone", CVector3(1.0f, 2.3f, 0.0f), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CForceConeAffector affector;
        affector.m_pCone = c.bCone ? &cone : nullptr;
        Fill(&m_System, 1, c.where, 0xFFFFFFFF);
        const CParticle before = m_System.m_pParticles[0];
        const double dt = 0.01;
        affector.Apply(&m_System.m_pParticles[0], &dt, &m_System);
        EXPECT_TRUE(SameBits(m_System.m_pParticles[0], before));
    }
}

}  // namespace

}  // namespace particle_affector_test
