/*
 * Turns each experiment of a parsed lab source into a record of a lab container. WriteLabRecords
 * sets the title, then for each experiment adds a named record typed by its passed flag and hands
 * it to a CExperimentWriter. That writer reads the level text into the world in place of the last
 * level and checks it with CLevelCheck. It then turns each element's CONNECTED_TO index into a
 * target, pairs the points of each link, stores the record through StoreLevelRecord and reads it
 * back. The first failure stops everything with its line and message.
 */
#include "tools/lab/LabWriter.h"

#include <algorithm>
#include <cstring>

#include "game/files/WorldContentRecord.h"
#include "game/flow/ControllerFiles.h"
#include "game/flow/SceneNames.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMScripter.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DOMWorld.h"
#include "game/scene/3DObject.h"
#include "game/scene/LevelRecord.h"
#include "game/scene/ListNodes.h"
#include "game/scene/NamedEntryList.h"
#include "tools/lab/LabPoints.h"
#include "tools/lab/LabWorld.h"
#include "tools/lab/LevelCheck.h"

namespace {

// Names a point's connector kind in messages; a point without a kind shows as "none".
std::string KindName(const CNamedEntry* kind) {
    return kind ? kind->m_szName : "none";
}

// Zero-fills the whole field, then copies at most size - 1 bytes, so the field always ends in a
// zero: a 50-character text in a 40-byte field keeps its first 39 characters.
void CopyField(char* field, size_t size, const std::string& text) {
    memset(field, 0, size);
    memcpy(field, text.data(), std::min(text.size(), size - 1));
}

// Reads one experiment into the world and writes its record.
class CExperimentWriter {
public:
    CExperimentWriter(CLabWorld* world, const CLabExperiment& experiment, int* line, std::string* error)
        : m_pWorld(world),
          m_experiment(experiment),
          m_pLine(line),
          m_pError(error),
          m_check(world->World(), &experiment.outline, experiment.levelLine) {}

    // The steps stop at the first failure, and their order matters: the check fills m_nodes with
    // the elements and level bar that SetTargets and SetLinks walk. The final read-back catches a
    // record that StoreLevelRecord wrote but the game's reader rejects.
    bool Write(CWorldContentRecord* record) {
        if (!ReadLevel() || !m_check.Check(m_nodes.m_pLevelMO, &m_nodes, m_pLine, m_pError) || !SetTargets() ||
            !SetLinks())
            return false;
        CLevelValues values;
        values.m_strDescription = m_experiment.description.c_str();
        values.m_nTime = m_experiment.time;
        values.m_nGravity = m_experiment.gravity;
        if (!StoreLevelRecord(record, m_pWorld->World(), m_nodes, &values, nullptr))
            return Fail(m_experiment.line, "the level could not be written into the experiment's record");
        CLevelRecordReader reader;
        if (!reader.Check(record))
            return Fail(m_experiment.line, "the record written does not read back");
        return true;
    }

private:
    bool Fail(int line, const std::string& message) {
        *m_pLine = line;
        *m_pError = message;
        return false;
    }

    int LineOf(const CLabNodeOutline* outline) const { return m_check.LineOf(outline); }

    // The last level goes; the text is read where it stood, same-named nodes and objects of the
    // templates' clones re-used as a body is read.
    bool ReadLevel() {
        M3DOMObject* parent = m_pWorld->LevelParent();
        if (M3DOMObject* old = m_pWorld->Level())
            (old->GetParent() ? old->GetParent() : m_pWorld->World()->m_pInstanceTree->m_pRoot)->RemoveChild(old, 1);
        m_pWorld->SetLevel(nullptr);
        const int before = parent->m_pList->m_nCount;
        const std::string& text = m_experiment.level;
        M3DOMScripter* scripter = m_pWorld->World()->m_pScripter;
        const int read = scripter->AddScriptMOsFromMemory(parent, text.data(), static_cast<int>(text.size()), 0);
        // Only a read that adds exactly one child under the parent yields a level, taken at index
        // before, the old child count; no child or several leave it null.
        M3DOMObject* level = parent->m_pList->m_nCount == before + 1 ? parent->GetChild(before) : nullptr;
        // The new node is kept even when the checks below fail, so the next experiment's read
        // removes it.
        m_pWorld->SetLevel(level);
        if (!read || !level || strcmp(level->m_szName, kLevelNode) != 0)
            return Fail(m_experiment.levelLine, "the level text does not read: it makes more than " +
                                                    std::to_string(M3DOMScripter::kMaxMadePerLoad) +
                                                    " nodes and objects");
        m_nodes.m_pLevelMO = level;
        return true;
    }

    // The script carries each target as its index; the writer numbers targets from the nodes.
    bool SetTargets() {
        M3DOMObject* elements = m_nodes.m_pElements;
        const CLabNodeOutline* outline = m_check.OutlineOfChild(elements);
        int index = 0;
        // index counts elements from 0 in list order, the numbering CONNECTED_TO uses: in a level
        // of 3 elements, CONNECTED_TO 2 targets the third, and 3 or more finds no child and fails.
        // A value of -1 leaves the target null.
        for (CPointerList::Node* node = elements->m_pList->m_pHead; node; node = node->m_pNext, ++index) {
            M3DOMObject* element = ChildOf(node);
            element->m_pTarget = nullptr;
            if (element->m_nConnectedTo == -1)
                continue;
            element->m_pTarget = elements->GetChild(element->m_nConnectedTo);
            if (!element->m_pTarget) {
                const CLabNodeOutline* elementOutline = CLevelCheck::OutlineOf(outline, elements, element);
                return Fail(LineOf(elementOutline ? elementOutline : outline),
                            "element " + std::to_string(index) + " (" + element->m_szName + "): CONNECTED_TO " +
                                std::to_string(element->m_nConnectedTo) + " names no element of the level, which has " +
                                std::to_string(elements->m_pList->m_nCount));
            }
        }
        return true;
    }

    bool SetLinks() {
        const M3DOMObject* elements = m_nodes.m_pElements;
        for (const CLabLink& link : m_experiment.links) {
            // Both ends are resolved before either partner is set, so a failing link changes
            // neither of its points.
            ConnectionPoint* points[2] = {};
            for (int end = 0; end < 2; ++end) {
                const CLabPointRef& ref = link.ends[end];
                const M3DOMObject* element = elements->GetChild(static_cast<int>(ref.element));
                if (!element)
                    return Fail(link.line, "no element " + std::to_string(ref.element) + ": the level has " +
                                               std::to_string(elements->m_pList->m_nCount));
                // The point is looked up on that element by the ref's tag and occurrence.
                points[end] = FindElementPoint(element, ref);
                if (!points[end])
                    return Fail(link.line, "element " + std::to_string(ref.element) + " (" + element->m_szName +
                                               ") has no point " + PointRefTag(ref));
            }
            // A link from a point to itself is refused rather than making the point its own
            // partner.
            if (points[0] == points[1])
                return Fail(link.line, "both ends name the same point");
            // The game joins only points of one connector kind, snapped or hung with a link.
            const CNamedEntry* kinds[2] = {points[0]->m_pKind, points[1]->m_pKind};
            // Kinds are compared by ID; a point without a kind can be linked to none.
            if (!kinds[0] || !kinds[1] || kinds[0]->m_nID != kinds[1]->m_nID)
                return Fail(link.line, "the points " + PointRefTag(link.ends[0]) + " and " + PointRefTag(link.ends[1]) +
                                           " are not of one connector kind (" + KindName(kinds[0]) + ", " +
                                           KindName(kinds[1]) + ")");
            // The partner is set on both points so either end leads to the other.
            points[0]->m_pPartner = points[1];
            points[1]->m_pPartner = points[0];
        }
        return true;
    }

    CLabWorld* m_pWorld;
    const CLabExperiment& m_experiment;
    int* m_pLine;
    std::string* m_pError;
    CLevelNodes m_nodes;
    CLevelCheck m_check;
};

}  // namespace

// The creator is cut to fit its field, the version fields come from the tool's constants, and the
// reserved field is zero.
CLabHeader LabHeaderOf(const CLabSource& source) {
    CLabHeader header;
    CopyField(header.szCreator, sizeof header.szCreator, source.creator);
    CopyField(header.szProgramVersion, sizeof header.szProgramVersion, kLabProgramVersion);
    CopyField(header.szFormatVersion, sizeof header.szFormatVersion, kLabFormatVersion);
    header.nReserved = 0;
    return header;
}

bool WriteLabRecords(CLabWorld* world, const CLabSource& source, CWorldContent* lab, int* line, std::string* error) {
    CopyField(lab->m_szTitle, sizeof lab->m_szTitle, source.title);
    for (const CLabExperiment& experiment : source.experiments) {
        // The record is added before its experiment is written, so when Write fails the lab still
        // holds this record along with those made before.
        CWorldContentRecord* record = lab->AddRecord(experiment.name.c_str());
        record->SetType(experiment.passed ? 1 : 0);
        if (!CExperimentWriter(world, experiment, line, error).Write(record))
            return false;
    }
    // No record is left as the lab's current one once all are written.
    lab->m_pCurrent = nullptr;
    return true;
}
