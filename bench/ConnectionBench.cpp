// One frame of the connection list with 20 belts, 20 cables and 10 ropes: its Update and Step,
// stopped (cables simulated, ropes straight) and running (ropes read back from their chains),
// with the ends standing or moving every frame. Beside the time, the heap allocations a frame
// makes once the links have settled (the aim is none): every call of malloc, calloc and
// realloc is counted, so the point arrays and splines count as much as operator new and ODE.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/Camera.h"
#include "game/flow/Connection.h"
#include "game/flow/ConnectionList.h"
#include "game/machines/PhysicsChain.h"
#include "game/machines/PhysicsWorld.h"
#include "game/scene/3DObject.h"
#include "tests/support/LinkScene.h"

namespace {

std::atomic<uint64_t> g_nAllocations{0};

}  // namespace

// The C library's own entry points, which these hand on to.
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);

void* malloc(size_t size) noexcept {
    g_nAllocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}

void* calloc(size_t count, size_t size) noexcept {
    g_nAllocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}

void* realloc(void* block, size_t size) noexcept {
    g_nAllocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(block, size);
}
}

namespace {

constexpr int kBelts = 20;
constexpr int kCables = 20;
constexpr int kRopes = 10;
// Inner joints of a rope's chain: ten segments.
constexpr uint32_t kRopeJoints = 9;
constexpr int kSettleSteps = 200;
constexpr double kFrameDt = 0.01;
// How far a moving end goes and comes back, frame by frame.
constexpr float kSway = 0.01f;

// The links in a grid of rows, one link a row, each end its own element.
class LinkFrame {
public:
    bool Init(std::string* error) {
        if (!m_Scene.Init(error))
            return false;
        m_Camera.m_vPosition = CVector3(0.0f, 0.0f, -10.0f);
        m_pList = std::make_unique<CConnectionList>(&m_Scene.m_Device, &m_Camera);
        m_pWorld = std::make_unique<CPhysicsWorld>();
        float y = 0.0f;
        auto link = [&](const char* model, float valf) {
            ConnectionPoint* a = LinkScene::PointOf(m_Scene.AddElement(model, CVector3(0.0f, y, 0.0f), valf));
            ConnectionPoint* b = LinkScene::PointOf(m_Scene.AddElement(model, CVector3(1.5f, y, 0.0f), valf));
            y += 1.0f;
            m_Ends.push_back(a);
            m_Ends.push_back(b);
            return a && b ? m_pList->Create(a, b, nullptr) : nullptr;
        };
        for (int i = 0; i < kBelts; ++i) {
            if (!link(kLinkWheel, 0.4f))
                return Fail(error);
        }
        for (int i = 0; i < kCables; ++i) {
            if (!link(kLinkSocket, 0.0f))
                return Fail(error);
        }
        for (int i = 0; i < kRopes; ++i) {
            CConnection* rope = link(kLinkHook, 0.0f);
            if (!rope || !rope->GetChain()->Build(m_pWorld->m_World, rope->m_pEndB->m_vWorldPos,
                                                  rope->m_pEndA->m_vWorldPos, nullptr, nullptr, kRopeJoints))
                return Fail(error);
        }
        // As the controller settles new links; then one running frame, so that every path
        // has held its largest shape.
        m_pList->Update(0);
        m_pList->Update(0);
        for (int i = 0; i < kSettleSteps; ++i)
            m_pList->Step(kFrameDt, 0);
        Frame(1, true);
        Frame(0, true);
        return true;
    }

    // Moving ends go a little way and back on alternate frames, as placed by the object model.
    void Frame(int running, bool bMoving) {
        if (bMoving) {
            m_fSway = -m_fSway;
            for (ConnectionPoint* end : m_Ends)
                end->m_vWorldPos.x += m_fSway;
        }
        m_pList->Update(running);
        m_pList->Step(kFrameDt, running);
    }

private:
    static bool Fail(std::string* error) {
        if (error->empty())
            *error = "a link could not be made";
        return false;
    }

    LinkScene m_Scene;
    CCamera m_Camera;
    std::vector<ConnectionPoint*> m_Ends;
    float m_fSway = kSway;
    // The list goes before the world its chains live in.
    std::unique_ptr<CPhysicsWorld> m_pWorld;
    std::unique_ptr<CConnectionList> m_pList;
};

void BM_ConnectionListFrame(benchmark::State& state) {
    const int running = static_cast<int>(state.range(0));
    const bool bMoving = state.range(1) != 0;
    const uint64_t start = g_nAllocations.load(std::memory_order_relaxed);
    LinkFrame frame;
    std::string error;
    if (!frame.Init(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const uint64_t before = g_nAllocations.load(std::memory_order_relaxed);
    for (auto _ : state)
        frame.Frame(running, bMoving);
    const uint64_t allocations = g_nAllocations.load(std::memory_order_relaxed) - before;
    // Not 0: the count sees the scene's and the links' set-up.
    state.counters["set_up_allocations"] = static_cast<double>(before - start);
    state.counters["allocations_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["links"] = kBelts + kCables + kRopes;
}
BENCHMARK(BM_ConnectionListFrame)
    ->ArgNames({"running", "moving"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
