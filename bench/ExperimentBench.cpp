// The experiment's store and restore on a level of 100 elements with 50 links between them
// (each pair of gears joined at their wheel points), in a small world of tool-made models on the
// recording device, through the level of a controller whose application is never started: what
// every simulation start and stop costs before the links are rebuilt.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>

#include "game/files/WorldContentRecord.h"
#include "game/flow/RODALevel.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMWorld.h"
#include "game/scene/3DObject.h"
#include "tests/support/RecordBodyWorld.h"
#include "tests/support/UnstartedController.h"

namespace experiment_bench {

namespace {

constexpr int kElements = 100;
constexpr int kLinks = kElements / 2;
constexpr char kLinkTag[] = "Wheel01";

// A row of gears ten to a line, with a ball of count 3 on the level bar.
std::string LevelText() {
    std::string text = "level\r\n{\r\n\tlevel_elements\r\n\t{\r\n";
    for (int i = 0; i < kElements; ++i)
        text += "\t\ttmo_gear\r\n\t\t{\r\n\t\t\tPOS " + std::to_string(i % 10) + ", " + std::to_string(i / 10) +
                ", 0\r\n\t\t}\r\n";
    return text + "\t}\r\n\tlevel_bar\r\n\t{\r\n\t\tPOSREL 4, 2.2, 0\r\n\t\ttmo_ball\r\n\t\t{\r\n\t\t\tCOUNT 3\r\n"
                  "\t\t}\r\n\t}\r\n}\r\n";
}

ConnectionPoint* LinkPoint(const M3DOMObject* gear) {
    const C3DObject* o = gear ? gear->GetO(0) : nullptr;
    for (int i = 0; o && i < o->m_nPoints; ++i) {
        if (strcmp(o->m_pPoints[i].m_szName, kLinkTag) == 0)
            return &o->m_pPoints[i];
    }
    return nullptr;
}

// The level read and linked, the experiment's, and stored once into the record.
class LinkedLevel {
public:
    bool Init(std::string* error) {
        if (!m_World.Init(error))
            return false;
        CLevelNodes nodes;
        if (!m_World.ReadLevel(LevelText(), &nodes)) {
            *error = "the level does not read";
            return false;
        }
        for (int i = 0; i < kLinks; ++i) {
            ConnectionPoint* a = LinkPoint(nodes.m_pElements->GetChild(2 * i));
            ConnectionPoint* b = LinkPoint(nodes.m_pElements->GetChild(2 * i + 1));
            if (!a || !b) {
                *error = "a gear lacks its wheel point";
                return false;
            }
            a->m_pPartner = b;
            b->m_pPartner = a;
        }
        m_pController = std::make_unique<UnstartedController>(m_World.World());
        m_pController->SetLevel(nodes);
        Level().m_nConnections = 2 * kLinks;
        if (Level().Store(&m_Record) == 0) {
            *error = "the level does not store";
            return false;
        }
        return true;
    }

    RODALevel& Level() const { return m_pController->Level(); }
    CWorldContentRecord& Record() { return m_Record; }

private:
    RecordBodyWorld m_World;
    CWorldContentRecord m_Record{nullptr};
    // Goes before the world it points into.
    std::unique_ptr<UnstartedController> m_pController;
};

void BM_ExperimentStore(benchmark::State& state) {
    LinkedLevel level;
    std::string error;
    if (!level.Init(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    CWorldContentRecord record(nullptr);
    for (auto _ : state)
        benchmark::DoNotOptimize(level.Level().Store(&record));
    state.counters["bytes"] = static_cast<double>(record.GetSize());
}
BENCHMARK(BM_ExperimentStore)->Unit(benchmark::kMicrosecond);

void BM_ExperimentRestore(benchmark::State& state) {
    LinkedLevel level;
    std::string error;
    if (!level.Init(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        if (level.Level().Restore(&level.Record()) == 0) {
            state.SkipWithError("the level does not restore");
            return;
        }
    }
    state.counters["links"] = static_cast<double>(level.Level().m_nConnections / 2);
}
BENCHMARK(BM_ExperimentRestore)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace experiment_bench
