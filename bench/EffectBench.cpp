// The elements' effects per frame: the colour affector applied to 10,000 live particles (the
// explosion's gradient with its fading alpha, the ages spread over the life), and the step of
// 20 cloth flags in the wind. Beside the time, the operator news a frame makes (none is the
// aim), counted by the test support's operator new.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "engine/graphics/ParticleConeEmitter.h"
#include "game/machines/AttachedEffectList.h"
#include "game/machines/ColorAffector.h"
#include "game/machines/ParticleEffect.h"
#include "tests/support/AllocationCount.h"

namespace {

constexpr uint32_t kParticles = 10000;
constexpr int kFlags = 20;
constexpr double kStep = 0.01;
constexpr float kExplosionLife = 0.3f;

void BM_ColorAffectorFrame(benchmark::State& state) {
    CParticleConeEmitter system;
    if (!system.Init(kParticles, 42)) {
        state.SkipWithError("no particles");
        return;
    }
    system.m_nLive = kParticles;
    for (uint32_t i = 0; i < kParticles; ++i) {
        CParticle& p = system.m_pParticles[i];
        p = CParticle{};
        p.dLife = kExplosionLife * static_cast<double>(i) / kParticles;
    }
    CColorAffector explosion;
    explosion.m_dLife = kExplosionLife;
    explosion.m_dInvLife = 1.0 / explosion.m_dLife;
    explosion.m_nAlphaMode = CColorAffector::kAlphaFading;
    explosion.SetColors(0xFFFFFFFF, 0xFFFFFFCF, 0xFFFF0000, 0.1);
    const float sizes[3] = {1.0f, 0.1f, 0.0f};
    const double sizeMid = 0.5;
    explosion.SetSizes(&sizes[0], &sizes[1], &sizes[2], &sizeMid);
    auto frame = [&] {
        for (uint32_t i = 0; i < system.m_nLive; ++i)
            explosion.Apply(&system.m_pParticles[i], &kStep, &system);
    };
    const long allocations = AllocationsDuring(frame);
    for (auto _ : state) {
        frame();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kParticles);
    state.counters["allocations_per_frame"] = static_cast<double>(allocations);
}
BENCHMARK(BM_ColorAffectorFrame)->Unit(benchmark::kMicrosecond);

void BM_FlagsFrame(benchmark::State& state) {
    float gravity = -9.81f;
    CAttachedEffectList flags;
    for (int i = 0; i < kFlags; ++i) {
        CAttachedEffectRecord* flag = flags.Add(CVector3(static_cast<float>(i), 0.0f, 0.0f), nullptr, &gravity);
        flag->pEffect->m_vWind = CVector3(1.0f, 0.0f, 2.0f);
    }
    // Settled first, as a flag that has hung a while.
    for (int i = 0; i < 200; ++i)
        flags.Update(kStep);
    const long allocations = AllocationsDuring([&] { flags.Update(kStep); });
    for (auto _ : state) {
        flags.Update(kStep);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kFlags);
    state.counters["allocations_per_frame"] = static_cast<double>(allocations);
}
BENCHMARK(BM_FlagsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
