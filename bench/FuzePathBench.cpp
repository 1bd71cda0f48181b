// One frame of 20 burning fuzes, each lit in its middle so that two fronts burn away from the
// point: every path's Update and Draw, through the level of a controller whose application is
// never started, in a small world of tool-made models on the recording device (its call
// records off). A fuze is a zigzag of nine keys 40 units long; one that has burnt out is laid
// and lit again outside the timing.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/graphics/Camera.h"
#include "game/app/Game.h"
#include "game/flow/FuzePath.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/flow/elements/FuzeIgnition.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DOMWorld.h"
#include "tests/support/RecordBodyWorld.h"
#include "tests/support/UnstartedController.h"
#include "tools/render/RecordingRenderDevice.h"

namespace fuze_path_bench {

namespace {

constexpr int kFuzes = 20;
constexpr int kKeys = 9;
constexpr float kKeyStep = 5.0f;
constexpr double kFrame = 1.0 / 60.0;
constexpr uint32_t kPoolVertices = 8192;

// A zigzag along x at its own height, lit in the middle; the element owns the path.
CFuzePath* LayAndLight(RODALevel* level, M3DOMObject* element, float y) {
    delete element->m_pFuzePath;
    auto* path = new CFuzePath(level, element, nullptr);
    for (int k = 0; k < kKeys; ++k)
        path->m_Spline.AddKey(CVector3(kKeyStep * static_cast<float>(k), y + (k % 2 ? 1.0f : 0.0f), 0.0f),
                              CVector3(0.0f, 0.0f, 0.0f), CVector3(0.0f, 0.0f, 0.0f), 0);
    path->m_Spline.ComputeTangents();
    element->m_pFuzePath = path;
    IgniteFuzeAt(path, 0.5f, CVector3(0.0f, y, 0.0f));
    return path;
}

void BM_FuzeFrame(benchmark::State& state) {
    RecordBodyWorld world;
    std::string error;
    CLevelNodes nodes;
    if (!world.Init(&error) || !world.ReadLevel(FixtureLevelText(), &nodes)) {
        state.SkipWithError(error.empty() ? "the level does not read" : error.c_str());
        return;
    }
    UnstartedController controller(world.World());
    controller.SetLevel(nodes);
    CGame* game = controller.Controller().m_pGame;
    // The application deletes both.
    auto* device = new CRecordingRenderDevice;
    game->m_pRenderDevice = device;
    game->m_pCamera = new CCamera;
    game->m_pCamera->m_vPosition = CVector3(20.0f, 10.0f, -30.0f);
    if (!device->InitForTest(0, kPoolVertices, 0)) {
        state.SkipWithError("the recording device has no pool");
        return;
    }
    device->m_bRecordCalls = false;

    RODALevel* level = &controller.Level();
    M3DOMTree* tree = world.World()->m_pInstanceTree;
    std::vector<M3DOMObject*> fuzes;
    for (int i = 0; i < kFuzes; ++i) {
        M3DOMObject* fuze = tree->CreateMO("tmo_fuze");
        M3DOMTree::Reparent(nodes.m_pElements, fuze);
        LayAndLight(level, fuze, 3.0f * static_cast<float>(i));
        fuzes.push_back(fuze);
    }

    for (auto _ : state) {
        for (M3DOMObject* fuze : fuzes) {
            fuze->m_pFuzePath->Update(kFrame);
            fuze->m_pFuzePath->Draw();
        }
        for (int i = 0; i < kFuzes; ++i) {
            if (fuzes[i]->m_pFuzePath->m_pList->m_nCount == 0) {
                state.PauseTiming();
                LayAndLight(level, fuzes[i], 3.0f * static_cast<float>(i));
                state.ResumeTiming();
            }
        }
    }
}
BENCHMARK(BM_FuzeFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace fuze_path_bench
