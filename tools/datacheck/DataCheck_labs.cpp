// The labs: those the settings name are there; every file of the lab folder with the lab
// suffix loads with the script key, as the game lists and opens them, and every experiment's
// body reads with the game's body reader: its fields fit, its level text expands and, once the
// scene is loaded, reads into a whole level against the scene's templates without a scripter
// error, held to the element script as the lab tool holds a level text.
#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "game/app/GameFiles.h"
#include "game/files/ScriptKey.h"
#include "game/files/WorldContent.h"
#include "game/files/WorldContentRecord.h"
#include "game/flow/ElementTypes.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/LevelRecord.h"
#include "tools/ToolQuitRequests.h"
#include "tools/datacheck/DataCheck_local.h"
#include "tools/datacheck/ValueScriptBlocks.h"
#include "tools/lab/LevelCheck.h"

namespace {

// The suffix is found without regard to case, as a folder search finds it.
bool HasSuffix(const std::string& name, const char* suffix) {
    const size_t length = strlen(suffix);
    return name.size() > length && strcasecmp(name.c_str() + name.size() - length, suffix) == 0;
}

// The career lab, the game's own, is known by its header's creator; each of its experiments
// must give the player something to place and something to reach.
constexpr char kCareerCreator[] = "TOLP";
// The career's length: its certificates fall after every fifth experiment.
constexpr size_t kCareerExperiments = 20;

bool IsCareerHeader(const CLabHeader& header) {
    return std::string(header.szCreator, strnlen(header.szCreator, sizeof header.szCreator)) == kCareerCreator;
}

// A goal as the run counts one: an element to reach, a goal zone (a goal unless marked one of
// failure), or an element aimed at a target.
bool HasGoal(const M3DOMObject* elements) {
    for (int i = 0; const M3DOMObject* element = elements ? elements->GetChild(i) : nullptr; ++i) {
        if (element->m_nGoal == 1 || (element->m_nTypeID == element_type::kGoalZone && element->m_nGoal == 0) ||
            element->m_nConnectedTo >= 0)
            return true;
    }
    return false;
}

}  // namespace

// The labs the settings name, which the game opens by these names.
void CRootCheck::CheckNamedLabs() {
    // A missing, misnamed or unreadable script is said with the settings.
    const CLookedUpFile& file = m_lookups.labsScript;
    std::string found;
    if (m_names.Find(file.path, &found) != ENameMatch::kExact)
        return;
    CValueScript labs;
    if (!labs.Load(file.path, m_lookups.labsBlock) || labs.GetReadProblem()[0])
        return;
    for (const char* key : m_lookups.labNameKeys) {
        const char* name = FindValueText(labs, key);
        if (!name)
            continue;
        const std::string path = std::string(m_lookups.labFolder) + name + m_lookups.labSuffix;
        Present({file.path, 0, key}, path, true, EOpen::kAnyCase);
        if (strcmp(key, kLabNameGameKey) == 0)
            m_careerLabPath = path;
    }
}

// Runs last: a body read into the scene adds its level to the instance tree, which is removed
// again, but the scene's objects lose their IDs.
void CRootCheck::CheckLabs() {
    CheckNamedLabs();
    std::vector<std::string> labs;
    std::error_code failure;
    std::filesystem::directory_iterator entry(m_lookups.labFolder, failure);
    for (; !failure && entry != std::filesystem::directory_iterator(); entry.increment(failure)) {
        const std::string name = entry->path().filename().string();
        if (HasSuffix(name, m_lookups.labSuffix) && entry->is_regular_file(failure))
            labs.push_back(std::string(m_lookups.labFolder) + name);
    }
    std::sort(labs.begin(), labs.end());
    for (const std::string& path : labs) {
        FILE* file = fopen(path.c_str(), "rb");
        CWorldContent lab;
        CLabHeader header;
        const int read = file ? lab.LoadFrom(file, &header, sizeof header, kScriptKey) : 0;
        if (file)
            fclose(file);
        if (!read) {
            m_problems.Add({path}, "does not load with the script key");
            continue;
        }
        const bool career = IsCareerHeader(header);
        if (career && strcasecmp(path.c_str(), m_careerLabPath.c_str()) == 0 &&
            lab.GetRecords().size() != kCareerExperiments)
            m_problems.Add({path}, "the career lab holds " + std::to_string(lab.GetRecords().size()) +
                                       " experiments, not " + std::to_string(kCareerExperiments));
        for (const CWorldContentRecord* record : lab.GetRecords()) {
            const CDataPlace place{path, 0, record->m_szName};
            CLevelRecordReader reader;
            if (!reader.Check(record)) {
                m_problems.Add(place, "the experiment's body does not read: a field runs past its data, or its "
                                      "level text does not expand");
                continue;
            }
            // Without the scene there are no templates to read the level against.
            if (!m_bSceneLoaded)
                continue;
            m_log.TakeErrors();
            CLevelNodes level;
            CLevelValues values;
            const int nodes = reader.Apply(m_pWorld.get(), &level, &values);
            // As the lab tool holds a level text before it writes it: the same faults, the same words.
            int line = 0;
            std::string fault;
            CLevelNodes checked;
            if (nodes && level.m_pLevelMO &&
                !CLevelCheck(m_pWorld.get(), nullptr, 0).Check(level.m_pLevelMO, &checked, &line, &fault))
                m_problems.Add(place, "the experiment's level: " + fault);
            if (career && nodes && level.m_pLevelMO && !HasGoal(level.m_pElements))
                m_problems.Add(place, "a career experiment without a goal element");
            if (career && nodes && level.m_pLevelMO && !(level.m_pLevelBar && level.m_pLevelBar->GetChild(0)))
                m_problems.Add(place, "a career experiment with nothing in its level bar");
            if (level.m_pLevelMO)
                m_pWorld->m_pInstanceTree->m_pRoot->RemoveChild(level.m_pLevelMO, 1);
            for (const std::string& error : m_log.TakeErrors())
                m_problems.Add(place, "reading the experiment's level, the scripter says " + error);
            int code = 0;
            if (TakeQuitRequests(&code))
                m_problems.Add(place, "the experiment's level text asks the game to quit (code " +
                                          std::to_string(code) + ")");
            if (!nodes)
                m_problems.Add(place, "the experiment's body does not read: its level text holds no level with " +
                                          std::string("level_elements and level_bar"));
        }
    }
}
