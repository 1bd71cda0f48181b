// The lab container file on a lab of 100 experiments of 20 KB each, saved (through the atomic
// writer, flushed to the disk) and loaded, in bytes of the file per second; and the
// controller's operations that walk every experiment of a lab (the experiment list, the
// export and the replacement of all texts) on labs of 10,000 and 100,000 small experiments,
// whose cost must grow with the count, not its square.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/gui/ListBox.h"
#include "game/app/Game.h"
#include "game/files/ScriptKey.h"
#include "game/files/WorldContent.h"
#include "game/files/WorldContentRecord.h"
#include "game/flow/RODAGame.h"
#include "game/ui/DlgChooseLevel.h"
#include "tests/support/ExperimentBodyBuilder.h"

namespace lab_file_bench {

namespace {

constexpr int kExperiments = 100;
constexpr uint32_t kExperimentBytes = 20 * 1024;
constexpr char kLabName[] = "Bench Labor";

// A fresh folder for the lab file, removed afterwards.
class BenchFolder {
public:
    BenchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "brenlow-lab-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            m_path = pattern + "/";
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;
    ~BenchFolder() {
        std::error_code ignored;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ignored);
    }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

void Configure(CWorldContent* lab, const BenchFolder& folder) {
    lab->SetDirectory(folder.Path().c_str());
    lab->SetSuffix(".zql");
}

// Experiments of reproducible bytes, as big as a level with a long script.
void FillLab(CWorldContent* lab) {
    std::mt19937 engine(11);
    std::vector<uint8_t> body(kExperimentBytes);
    for (int i = 0; i < kExperiments; ++i) {
        for (uint8_t& byte : body)
            byte = static_cast<uint8_t>(engine());
        const std::string name = "Experiment " + std::to_string(i + 1);
        lab->AddRecord(name.c_str())->Append(body.data(), kExperimentBytes);
    }
}

void BM_LabSave(benchmark::State& state) {
    BenchFolder folder;
    CWorldContent lab;
    Configure(&lab, folder);
    FillLab(&lab);
    CLabHeader header{};
    int written = 0;
    for (auto _ : state)
        written = lab.Save(kLabName, &header, sizeof header, kScriptKey);
    if (written <= 0) {
        state.SkipWithError("save failed");
        return;
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(written));
}
BENCHMARK(BM_LabSave)->Unit(benchmark::kMillisecond);

void BM_LabLoad(benchmark::State& state) {
    BenchFolder folder;
    CLabHeader header{};
    {
        CWorldContent source;
        Configure(&source, folder);
        FillLab(&source);
        if (source.Save(kLabName, &header, sizeof header, kScriptKey) <= 0) {
            state.SkipWithError("save failed");
            return;
        }
    }
    CWorldContent lab;
    Configure(&lab, folder);
    int read = 0;
    for (auto _ : state)
        read = lab.Load(kLabName, &header, sizeof header, kScriptKey);
    if (read <= 0 || lab.GetCount() != kExperiments) {
        state.SkipWithError("load failed");
        return;
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(read));
}
BENCHMARK(BM_LabLoad)->Unit(benchmark::kMillisecond);

// The experiment choice dialog with its list, the controller and a lab of `count` experiments
// with a short description each, the lab kept in the folder.
class ControllerLab {
public:
    ControllerLab(const BenchFolder& folder, int count) {
        auto* dialog = new CDlgChooseLevel;
        dialog->AddChild(new CListBox, kListControl);
        m_game.m_pChooseLevel = dialog;
        strcpy(m_game.m_szLabNameEditor, "bench");
        Configure(m_controller.m_pLab, folder);
        ExperimentBodyParts parts;
        parts.script = "MO level\n{\n}\n";
        parts.description = u"Lift the lever\r\nslowly";
        const std::vector<uint8_t> body = BuildExperimentBody(parts).bytes;
        for (int i = 0; i < count; ++i) {
            const std::string name = "Experiment " + std::to_string(i + 1);
            m_controller.m_pLab->AddRecord(name.c_str())->Append(body.data(), static_cast<uint32_t>(body.size()));
        }
    }
    RODAGame& Controller() { return m_controller; }
    const CListBox* List() const {
        return static_cast<const CListBox*>(m_game.m_pChooseLevel->GetChildByID(kListControl));
    }

private:
    static constexpr int kListControl = 3;
    CGame m_game;
    RODAGame m_controller{&m_game};
};

void BM_ExperimentList(benchmark::State& state) {
    BenchFolder folder;
    ControllerLab lab(folder, static_cast<int>(state.range(0)));
    for (auto _ : state)
        lab.Controller().FillExperimentList();
    if (lab.List()->m_pItems->m_nCount != state.range(0))
        state.SkipWithError("list not filled");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ExperimentList)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ExperimentTextsExport(benchmark::State& state) {
    BenchFolder folder;
    ControllerLab lab(folder, static_cast<int>(state.range(0)));
    const std::string path = folder.Path() + "texts.txt";
    int written = 0;
    for (auto _ : state)
        written = lab.Controller().ExportExperimentTexts(path.c_str());
    if (written <= 0)
        state.SkipWithError("export failed");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ExperimentTextsExport)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Includes the save of the lab that follows the replacement.
void BM_ExperimentTextsReplace(benchmark::State& state) {
    BenchFolder folder;
    ControllerLab lab(folder, static_cast<int>(state.range(0)));
    const std::string path = folder.Path() + "texts.txt";
    if (lab.Controller().ExportExperimentTexts(path.c_str()) <= 0) {
        state.SkipWithError("export failed");
        return;
    }
    int replaced = 0;
    for (auto _ : state)
        replaced = lab.Controller().ReplaceExperimentTexts(path.c_str());
    if (replaced != 1)
        state.SkipWithError("replacement failed");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ExperimentTextsReplace)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace lab_file_bench
