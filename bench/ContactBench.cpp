// The contact handler's cost: one fixed scene step of a settled heap of 200 bodies, each owned
// by an element of a type without reactions, with the controller's handler (OnContact, reached
// through the application as in the game) beside the same heap with a handler that only
// accepts. Both heaps are settled before any timing, so the touches are resting ones that stop
// at the impact gate, as most of a run's touches do. Compare the two times for the ratio.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/PhysicsHeap.h"
#include "game/app/Game.h"
#include "game/flow/ElementTypes.h"
#include "game/flow/RODAGame.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMWorld.h"
#include "tests/support/RecordBodyWorld.h"
#include "tests/support/UnstartedController.h"

namespace contact_bench {

namespace {

constexpr int kBodies = 200;
// The floor and the two walls come first.
constexpr int kWellParts = 3;
constexpr int kSettleSteps = 600;

int AcceptOnly(PhysicsContactInfo*) {
    return 1;
}

// The application with its controller, set as the one the handler reaches, and the elements
// that own the heap's parts, for the whole run of the program.
class ContactBenchScene {
public:
    bool Init(std::string* error) {
        if (!m_World.Init(error))
            return false;
        m_pController = std::make_unique<UnstartedController>(m_World.World());
        g_pGame = m_pController->Controller().m_pGame;
        for (int i = 0; i < kBodies + kWellParts; ++i) {
            auto element = std::make_unique<M3DOMObject>(m_World.World()->m_pInstanceTree);
            element->SetName(i < kWellParts ? "tmo_wall" : "tmo_heap_body");
            element->m_nTypeID = i < kWellParts ? element_type::kStaticPartA : element_type::kFreeBodySmooth;
            element->m_nBKS = 1;
            m_Owners.push_back(element.get());
            m_Elements.push_back(std::move(element));
        }
        return true;
    }
    ~ContactBenchScene() { g_pGame = nullptr; }

    const std::vector<void*>& Owners() const { return m_Owners; }

private:
    RecordBodyWorld m_World;
    std::unique_ptr<UnstartedController> m_pController;
    std::vector<std::unique_ptr<M3DOMObject>> m_Elements;
    std::vector<void*> m_Owners;
};

void StepHeap(benchmark::State& state, PhysicsContactHandler handler) {
    ContactBenchScene scene;
    std::string error;
    if (!scene.Init(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::unique_ptr<CPhysicsHeap> heap = MakeOwnedPhysicsHeap(kBodies, handler, scene.Owners());
    for (int i = 0; i < kSettleSteps; ++i)
        heap->FixedStep();
    // The same for both handlers: neither changes the heap's course.
    state.counters["settled_speed"] = heap->MeanSpeed();
    for (auto _ : state)
        heap->FixedStep();
}

void BM_SettledHeapAcceptOnly(benchmark::State& state) {
    StepHeap(state, &AcceptOnly);
}

void BM_SettledHeapOnContact(benchmark::State& state) {
    StepHeap(state, &RODAGame::OnContact);
}

BENCHMARK(BM_SettledHeapAcceptOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SettledHeapOnContact)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace contact_bench
