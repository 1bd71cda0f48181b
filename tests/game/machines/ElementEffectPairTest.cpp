/*
 * Tests the pair that owns a force cone and a cone affector, where the affector's m_pCone points
 * at the pair's own cone. Destroy deletes both and nulls the pointers, and it frees the record
 * itself only when kFreeRecord is set. The last test attaches the affector to an emitter of still
 * particles and checks that only particles inside the cone are pushed along it.
 */
#include "game/machines/ElementEffectPair.h"

#include <gtest/gtest.h>

#include "engine/graphics/ParticleConeEmitter.h"
#include "game/machines/ForceCone.h"
#include "game/machines/ForceConeAffector.h"

namespace element_effect_pair_test {

namespace {

constexpr uint32_t kParticles = 8;

// Still particles at `where`, none of them born during the step.
void FillStill(CParticleConeEmitter* system, const CVector3& where) {
    ASSERT_EQ(system->Init(kParticles, 1), 1);
    system->m_nLive = kParticles;
    for (uint32_t i = 0; i < kParticles; ++i) {
        CParticle& p = system->m_pParticles[i];
        // Reset first, so the velocity starts at zero and any x velocity after the step must come
        // from the cone.
        p = CParticle{};
        p.vPosition = where;
        // A life of 10 outlasts the 0.01 step, so no particle dies before it is checked.
        p.dLife = 10.0;
    }
}

TEST(ElementEffectPairTest, TheAffectorOfANewPairPushesByItsOwnCone) {
    auto* pair = new CElementEffectPair;
    ASSERT_NE(pair->m_pCone, nullptr);
    ASSERT_NE(pair->m_pAffector, nullptr);
    EXPECT_EQ(pair->m_pAffector->m_pCone, pair->m_pCone);
    // The record was made with new, so only kFreeRecord frees it here; the test does not delete it
    // afterwards.
    pair->Destroy(CElementEffectPair::kFreeRecord);
}

TEST(ElementEffectPairTest, DestroyDeletesBothAndFreesTheRecordOnlyWithBitZero) {
    // Without the bit the record outlives its contents (LeakSanitizer sees both cases).
    CElementEffectPair kept;
    // A stack record must be destroyed without kFreeRecord.
    kept.Destroy(0);
    EXPECT_EQ(kept.m_pCone, nullptr);
    EXPECT_EQ(kept.m_pAffector, nullptr);
    // A second Destroy of an emptied record deletes nothing twice.
    kept.Destroy(0);

    auto* freed = new CElementEffectPair;
    // An extra bit beside kFreeRecord still lets the record be freed once.
    freed->Destroy(CElementEffectPair::kFreeRecord | 2u);
}

TEST(ElementEffectPairTest, ABlowersConeBendsTheParticlesItsAffectorIsAttachedTo) {
    // A blower at the origin blowing along +x; one flame inside its stream, one behind it.
    CElementEffectPair pair;
    const CVector3 origin(0.0f, 0.0f, 0.0f);
    const CVector3 along(1.0f, 0.0f, 0.0f);
    pair.m_pCone->SetOpeningAngle(30.0f);
    pair.m_pCone->SetDirection(&along);
    pair.m_pCone->SetPosition(&origin);
    // A reach of 3 takes in the flame at x = 1. The flame at x = -1 lies behind the cone's
    // position.
    pair.m_pCone->SetReach(3.0f);

    struct Case {
        const char* name;
        CVector3 where;
        bool attached;
        bool bent;
    } cases[] = {
        {"in the stream, attached", CVector3(1.0f, 0.0f, 0.0f), true, true},
        {"in the stream, not attached", CVector3(1.0f, 0.0f, 0.0f), false, false},
        {"behind the blower, attached", CVector3(-1.0f, 0.0f, 0.0f), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CParticleConeEmitter flame;
        FillStill(&flame, c.where);
        if (c.attached)
            flame.AttachModifier(pair.m_pAffector);
        const double dt = 0.01;
        flame.Step(&dt);
        const CParticle& p = flame.m_pParticles[0];
        if (c.bent) {
            EXPECT_GT(p.vVelocity.x, 0.0f);
            EXPECT_GT(p.vPosition.x, c.where.x);
        } else {
            // An unpushed particle keeps its velocity at exactly zero, so exact equality holds.
            EXPECT_EQ(p.vVelocity.x, 0.0f);
        }
        if (c.attached)
            flame.DetachModifier(pair.m_pAffector);
    }
    // The stack pair frees its cone and affector without freeing the record.
    pair.Destroy(0);
}

}  // namespace

}  // namespace element_effect_pair_test
