// The object model on a level-sized scene (2,004 nodes, 5,000 objects): one frame of motion
// with every matrix rebuilt, 100 picks under rays, cloning and deleting a 500-node group
// (1,250 objects), and the heap the scene takes per object. On two nested chains 10, 20 and
// 200 deep that touch nowhere: the collision test between them and the snapping of their
// points, whose rates per pair of nodes stay flat while the cost is linear in the pairs.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdint>
#include <string>

#include "bench/ObjectModelScene.h"
#include "game/scene/3DObject.h"
#include "game/scene/3DObjectList.h"

namespace object_model_bench {

namespace {

constexpr int kPicks = 100;

void BM_ObjectModelUpdateAll(benchmark::State& state) {
    CObjectModelScene scene;
    if (!PrepareObjectModelScene(state, &scene))
        return;
    for (auto _ : state)
        scene.m_pTree->UpdateAll();
    state.counters["objects/s"] =
        benchmark::Counter(static_cast<double>(CObjectModelScene::kObjects), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ObjectModelUpdateAll)->Unit(benchmark::kMicrosecond);

void BM_ObjectModelPick100(benchmark::State& state) {
    CObjectModelScene scene;
    if (!PrepareObjectModelScene(state, &scene))
        return;
    const C3DObjectList* objects = scene.m_pTree->m_pOList;
    int hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (int i = 0; i < kPicks; ++i) {
            // Straight at every fifth element's body, from in front of the scene.
            const CVector3 at = CObjectModelScene::ElementPosition(i * 5);
            const C3DObject* picked = objects->Pick(CVector3(at.x, at.y, -50.0f), CVector3(0.0f, 0.0f, 1.0f));
            hits += picked ? 1 : 0;
            benchmark::DoNotOptimize(picked);
        }
    }
    state.counters["hits"] = hits;
    state.counters["picks/s"] = benchmark::Counter(kPicks, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ObjectModelPick100)->Unit(benchmark::kMicrosecond);

void BM_ObjectModelCloneAndDeleteGroup(benchmark::State& state) {
    CObjectModelScene scene;
    if (!PrepareObjectModelScene(state, &scene))
        return;
    M3DOMTree* tree = scene.m_pTree.get();
    const M3DOMObject* group = scene.Group(0);
    for (auto _ : state) {
        M3DOMObject* copy = M3DOMTree::CloneMO(group, tree);
        M3DOMTree::Reparent(tree->m_pRoot, copy);
        tree->m_pRoot->RemoveChild(copy, 1);
    }
    state.counters["nodes"] = group->CountMOs() + 1;
}
BENCHMARK(BM_ObjectModelCloneAndDeleteGroup)->Unit(benchmark::kMillisecond);

// Loads the models and builds the nested chains state.range(0) deep; a failure skips the
// benchmark with its reason.
bool PrepareNestedChains(benchmark::State& state, CObjectModelScene* scene) {
    std::string error;
    if (!scene->LoadModels(&error)) {
        state.SkipWithError(error.c_str());
        return false;
    }
    scene->BuildNestedChains(static_cast<int>(state.range(0)));
    return true;
}

void SetPairRate(benchmark::State& state, double pairs) {
    state.counters["pairs"] = pairs;
    state.counters["pairs/s"] = benchmark::Counter(pairs, benchmark::Counter::kIsIterationInvariantRate);
}

// Collide(chain 0, chain 1) compares each node of one chain with each of the other: depth^2
// pairs.
void BM_ObjectModelCollideNestedChains(benchmark::State& state) {
    CObjectModelScene scene;
    if (!PrepareNestedChains(state, &scene))
        return;
    // No object of the scene holds this value, so none is left out.
    constexpr float kNothingExcluded = -1.0f;
    int collides = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(collides = M3DOMTree::Collide(scene.ChainTop(0), scene.ChainTop(1), kNothingExcluded));
    if (collides)
        state.SkipWithError("the chains touch");
    const double depth = static_cast<double>(state.range(0));
    SetPairRate(state, depth * depth);
}
BENCHMARK(BM_ObjectModelCollideNestedChains)->Arg(10)->Arg(20)->Arg(200)->Unit(benchmark::kMicrosecond);

// The node over both chains snapped with itself, as a machine is: each node against every
// node of the other chain at its depth or above, and of its own chain above it, both ways:
// 2 depth^2 ordered pairs.
void BM_ObjectModelSnapNestedChains(benchmark::State& state) {
    CObjectModelScene scene;
    if (!PrepareNestedChains(state, &scene))
        return;
    M3DOMObject* machine = scene.Machine();
    int linked = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(linked = machine->SnapConnectSubtrees(machine));
    if (linked)
        state.SkipWithError("points of the chains snapped");
    const double depth = static_cast<double>(state.range(0));
    SetPairRate(state, 2.0 * depth * depth);
}
BENCHMARK(BM_ObjectModelSnapNestedChains)->Arg(10)->Arg(20)->Arg(200)->Unit(benchmark::kMicrosecond);

// Not a timing: the heap the scene's nodes and objects take (models not counted), per object.
void BM_ObjectModelMemoryPerObject(benchmark::State& state) {
    CObjectModelScene scene;
    std::string error;
    if (!scene.LoadModels(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    double bytesPerObject = 0.0;
    for (auto _ : state) {
        malloc_trim(0);
        const size_t before = mallinfo2().uordblks;
        scene.Build();
        const size_t after = mallinfo2().uordblks;
        bytesPerObject = static_cast<double>(after - before) / CObjectModelScene::kObjects;
        state.PauseTiming();
        scene.m_pTree.reset();
        state.ResumeTiming();
    }
    state.counters["heap_bytes_per_object"] = bytesPerObject;
    state.counters["sizeof_object"] = static_cast<double>(sizeof(C3DObject));
    state.counters["sizeof_node"] = static_cast<double>(sizeof(M3DOMObject));
}
BENCHMARK(BM_ObjectModelMemoryPerObject)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace object_model_bench
