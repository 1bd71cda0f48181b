// The effects' per-step work allocates nothing: every affector's Apply on a full system and
// the step of a cloth flag, counted by the test support's operator new.
#include <gtest/gtest.h>

#include <new>

#include "engine/graphics/ParticleConeEmitter.h"
#include "game/machines/ColorAffector.h"
#include "game/machines/ForceCone.h"
#include "game/machines/ForceConeAffector.h"
#include "game/machines/ParticleEffect.h"
#include "game/machines/ScaleAffector.h"
#include "game/machines/WobbleAffector.h"
#include "tests/support/AllocationCount.h"

namespace effect_alloc_test {

namespace {

constexpr double kStep = 0.01;

TEST(EffectAllocTest, TheCountSeesTheThreadsNews) {
    EXPECT_EQ(AllocationsDuring([] { ::operator delete(::operator new(16)); }), 1);
}

TEST(EffectAllocTest, AffectorsAllocateNothing) {
    CParticleConeEmitter system;
    ASSERT_EQ(system.Init(500, 3), 1);
    system.m_fRate = 2000.0f;
    CColorAffector color;
    color.SetColors(0xFFFFFFFF, 0xFFFF8000, 0x00000000, 0.5);
    color.m_nAlphaMode = CColorAffector::kAlphaFading;
    CScaleAffector scale;
    scale.m_fFactor = 0.95f;
    CWobbleAffector wobble;
    wobble.m_vAmplitude = CVector3(0.01f, 0.0f, 0.01f);
    wobble.m_fFrequency = 10.0f;
    // A cone open almost all round, so that the particles are inside it.
    CForceCone cone;
    cone.m_fHalfAngle = 3.0f;
    cone.m_fAngleScale = 1.0f / 3.0f;
    cone.SetReach(5.0f);
    CForceConeAffector push;
    push.m_pCone = &cone;
    system.Step(&kStep);
    ASSERT_GT(system.m_nLive, 0u);
    CParticleModifier* const affectors[] = {&color, &scale, &wobble, &push};
    const long allocations = AllocationsDuring([&] {
        for (CParticleModifier* affector : affectors) {
            for (uint32_t i = 0; i < system.m_nLive; ++i)
                affector->Apply(&system.m_pParticles[i], &kStep, &system);
        }
    });
    EXPECT_EQ(allocations, 0);
}

TEST(EffectAllocTest, AFlagsStepAllocatesNothing) {
    float gravity = -9.81f;
    CParticleEffect flag(&gravity);
    ASSERT_EQ(flag.Init(CVector3(0.0f, 1.0f, 0.0f), 7, 7, 0.07f), 1);
    flag.m_vWind = CVector3(1.0f, 0.0f, 2.0f);
    const long allocations = AllocationsDuring([&] {
        for (int i = 0; i < 100; ++i)
            flag.Update(kStep);
    });
    EXPECT_EQ(allocations, 0);
}

}  // namespace

}  // namespace effect_alloc_test
