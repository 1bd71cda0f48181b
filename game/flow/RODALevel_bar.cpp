// The level bar: the tray of element kinds the player may still place, one entry per kind with
// its COUNT, stacked on board pieces.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "engine/core/LogFile.h"
#include "game/flow/ElementOrder.h"
#include "game/flow/ElementTypes.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/flow/SceneNames.h"
#include "game/flow/elements/ElementLookup.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DOMWorld.h"
#include "game/scene/3DObject.h"
#include "game/scene/3DObjectList.h"
#include "game/scene/LevelRecord.h"
#include "game/scene/ListNodes.h"

namespace {

// The entries' spacing down the bar.
constexpr float kEntrySpacing = 0.9f;
// A template's sort key is the VALN of its nearest node of this class up.
constexpr int32_t kKindGroupBKS = 2;
// Where a box starts growing: beyond anything in a scene.
constexpr float kBoxStart = 9999.0f;

// Every child out of mo and the given ones put back in their order.
void PutBack(M3DOMObject* mo, const std::vector<M3DOMObject*>& children) {
    // Only the list is emptied. The objects in children are linked back in vector order with their
    // parent set to mo, so the vector must hold every child that is meant to stay.
    mo->m_pList->Empty();
    for (M3DOMObject* child : children) {
        child->m_pParent = mo;
        mo->m_pList->Append(child);
    }
}

// Searches direct children only, in list order, by exact name. It returns the first match, or null
// when none matches.
M3DOMObject* FindChildNamed(const M3DOMObject* mo, const char* name) {
    for (CPointerList::Node* node = mo->m_pList->m_pHead; node; node = node->m_pNext) {
        if (strcmp(ChildOf(node)->m_szName, name) == 0)
            return ChildOf(node);
    }
    return nullptr;
}

}  // namespace

// Gives null when there is no world or no template tree, as well as when the name is unknown.
const M3DOMObject* RODALevel::Template(const char* name) const {
    M3DOMWorld* world = World();
    return world && world->m_pTemplateTree ? world->m_pTemplateTree->FindByName(name) : nullptr;
}

M3DOMObject* RODALevel::CloneTemplate(const char* name) const {
    const M3DOMObject* source = Template(name);
    // World() is not checked here because a non-null source means Template already found a world.
    return source ? M3DOMTree::CloneMO(source, World()->m_pInstanceTree) : nullptr;
}

uint32_t RODALevel::IsSameElement(const M3DOMObject* a, const M3DOMObject* b) {
    if (!a || !b || strcmp(a->m_szName, b->m_szName) != 0 || a->m_fValF != b->m_fValF)
        return 0;
    int index = 0;
    for (CPointerList::Node* node = a->m_pList->m_pHead; node; node = node->m_pNext, ++index) {
        if (!IsSameElement(ChildOf(node), b->GetChild(index)))
            return 0;
    }
    return 1;
}

void RODALevel::SortLevelBar() {
    if (!m_pLevelBar)
        return;
    std::vector<M3DOMObject*> entries = ChildrenOf(m_pLevelBar);
    // The sort is stable, so entries that compare equal keep their current order.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const M3DOMObject* a, const M3DOMObject* b) { return CompareByTypeId(a, b) < 0; });
    PutBack(m_pLevelBar, entries);
}

// For each child of list, a fresh template is cloned by the child's name rather than the child
// itself. Names with no template are skipped.
void RODALevel::AddTemplatesToLevelBar(const M3DOMObject* list) {
    if (!list || !m_pLevelBar)
        return;
    for (CPointerList::Node* node = list->m_pList->m_pHead; node; node = node->m_pNext) {
        if (M3DOMObject* clone = CloneTemplate(ChildOf(node)->m_szName)) {
            clone->m_pParent = m_pLevelBar;
            m_pLevelBar->m_pList->Append(clone);
        }
    }
}

// Non-positive numbers add nothing. An existing dummy just gains the number: an entry with count 2
// plus ropes 3 becomes 5.
void RODALevel::AddLooseEndDummies(int32_t belts, int32_t cables, int32_t ropes) {
    if (!m_pLevelBar)
        return;
    const struct {
        const char* dummy;
        int32_t number;
    } kinds[] = {{kPowerPlugDummyTemplate, cables}, {kBeltDummyTemplate, belts}, {kRopeDummyTemplate, ropes}};
    for (const auto& kind : kinds) {
        if (kind.number <= 0)
            continue;
        if (M3DOMObject* dummy = FindChildNamed(m_pLevelBar, kind.dummy)) {
            dummy->m_nCount += kind.number;
            continue;
        }
        M3DOMObject* dummy = CloneTemplate(kind.dummy);
        if (!dummy)
            continue;
        dummy->SetVisible(1);
        dummy->m_pParent = m_pLevelBar;
        m_pLevelBar->m_pList->Append(dummy);
        // The clone counts as one.
        dummy->m_nCount += kind.number - 1;
    }
}

// The clone starts with count 1 and absolute placement. TidyLevelBar then merges it with any equal
// entry, so a rope put into a bar holding ropes with count 2 ends as one entry with count 3.
uint32_t RODALevel::PutInLevelBar(const M3DOMObject* element) {
    M3DOMWorld* world = World();
    if (!element || !m_pLevelBar || !world)
        return 0;
    M3DOMObject* entry = M3DOMTree::CloneMO(element, world->m_pInstanceTree);
    entry->m_nCount = 1;
    entry->m_bRelative = 0;
    entry->m_pParent = m_pLevelBar;
    m_pLevelBar->m_pList->Append(entry);
    entry->SetVisible(1);
    world->m_pInstanceTree->UpdateTransforms(nullptr);
    world->m_pInstanceTree->m_pOList->SetMatrixChangedAll(1);
    RefreshElement(m_pLevelBar);
    return TidyLevelBar();
}

// Order matters here. Fuzes become dummies first so they can merge. Merging sums counts before the
// rebuild copies them onto fresh clones. Layout runs last because positions follow the final
// sorted order.
uint32_t RODALevel::TidyLevelBar() {
    if (!m_pLevelBar || !World())
        return 0;
    ShowFuzesAsDummies();
    MergeSameEntries();
    RebuildEntries();
    LayOutEntries();
    World()->m_pInstanceTree->PlaceSubtree(m_pLevelBar);
    return RefreshElement(m_pLevelBar);
}

void RODALevel::ShowFuzesAsDummies() {
    // Loops over a snapshot, so the dummies appended here are not visited and removing entries
    // does not disturb the loop.
    for (M3DOMObject* entry : ChildrenOf(m_pLevelBar)) {
        if (!element_type::IsFuzeName(entry->m_szName))
            continue;
        M3DOMObject* dummy = CloneTemplate(kFuzeDummyTemplate);
        if (!dummy)
            continue;
        dummy->m_nCount = entry->m_nCount;
        dummy->m_pParent = m_pLevelBar;
        m_pLevelBar->m_pList->Append(dummy);
        RemoveElement(m_pLevelBar, entry);
    }
}

// Pairwise and quadratic. After an erase, j stays put because the next entry shifts into its
// place. For example, [A(2), B(1), A(3)] becomes [A(5), B(1)].
void RODALevel::MergeSameEntries() {
    std::vector<M3DOMObject*> entries = ChildrenOf(m_pLevelBar);
    for (size_t i = 0; i < entries.size(); ++i) {
        for (size_t j = i + 1; j < entries.size();) {
            if (!IsSameElement(entries[i], entries[j])) {
                ++j;
                continue;
            }
            // Whatever the merged entry held stays in the bar.
            entries[i]->m_nCount += entries[j]->m_nCount;
            RemoveElement(m_pLevelBar, entries[j]);
            entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(j));
        }
    }
}

// Each entry with a template is swapped for a fresh clone that carries the old count and VALF. Its
// visibility follows the bar's, and its sort key comes from the template.
void RODALevel::RebuildEntries() {
    const bool visible = m_pLevelBar->m_bVisible != 0;
    std::vector<M3DOMObject*> rebuilt;
    for (M3DOMObject* entry : ChildrenOf(m_pLevelBar)) {
        const M3DOMObject* source = Template(entry->m_szName);
        if (!source) {
            // Made with other element scripts: shown as it came.
            entry->m_nSortKey = 0;
            // The warning is written only when the tree has a log.
            if (CLogFile* log = World()->m_pInstanceTree->m_pLog)
                log->Printf("RODALevel::TidyLevelBar - WARNING: no template \"%s\"; the entry stays as it is\n",
                            entry->m_szName);
            rebuilt.push_back(entry);
            continue;
        }
        M3DOMObject* fresh = M3DOMTree::CloneMO(source, World()->m_pInstanceTree);
        fresh->m_nCount = entry->m_nCount;
        fresh->m_fValF = entry->m_fValF;
        const M3DOMObject* group = const_cast<M3DOMObject*>(source)->FindByBKS(kKindGroupBKS);
        fresh->m_nSortKey = group ? group->m_nValN : 0;
        fresh->SetVisible(visible ? 1 : 0);
        fresh->m_pParent = m_pLevelBar;
        m_pLevelBar->m_pList->Append(fresh);
        RemoveElement(m_pLevelBar, entry);
        rebuilt.push_back(fresh);
    }
    std::stable_sort(rebuilt.begin(), rebuilt.end(),
                     [](const M3DOMObject* a, const M3DOMObject* b) { return CompareBySortKeyThenName(a, b) < 0; });
    PutBack(m_pLevelBar, rebuilt);
}

void RODALevel::LayOutEntries() {
    M3DOMTree* tree = World()->m_pInstanceTree;
    const C3DObject* board = m_pGame ? m_pGame->m_pOLevelBarBoard : nullptr;
    // Entries step downward from the top: 0, -0.9, -1.8 and so on.
    float y = 0.0f;
    for (M3DOMObject* entry : ChildrenOf(m_pLevelBar)) {
        // Each layout adds a new board piece, so an earlier one is dropped first; otherwise
        // repeated tidies would stack boards.
        RemoveLevelBarBoard(entry);
        entry->m_bRelative = 1;
        entry->m_vPosRel.x = 0.0f;
        entry->m_vPosRel.y = y;
        entry->ResetMoveTarget();
        tree->PlaceSubtree(entry);
        // Centred on its own box: a part off its origin does not hang over the next entry.
        CVector3 low(kBoxStart, kBoxStart, kBoxStart);
        CVector3 high(-kBoxStart, -kBoxStart, -kBoxStart);
        entry->GetBounds(&low, &high);
        CVector3 offset(0.0f, 0.0f, 0.0f);
        // The box starts inverted. If GetBounds adds no points, low stays above high and the
        // offset stays zero.
        if (low.x <= high.x && low.y <= high.y) {
            // Worked example: bounds x from 0.2 to 1.0 with m_vPos.x at 0.4 give a centre of 0.6,
            // an offset of 0.2, and m_vPosRel.x of -0.2.
            offset.x = (low.x + high.x) * 0.5f - entry->m_vPos.x;
            offset.y = (low.y + high.y) * 0.5f - entry->m_vPos.y;
        }
        entry->m_vPosRel.x -= offset.x;
        entry->m_vPosRel.y -= offset.y;
        // The move target is reset again so it matches the shifted rest position.
        entry->ResetMoveTarget();
        y -= kEntrySpacing;
        // Without a game or a board object, entries are still laid out, just without pieces.
        if (!board)
            continue;
        // The piece goes into both the entry's object list and the tree's global list.
        C3DObject* piece = board->Clone(entry, tree->m_pOList->m_pNamedEntries);
        entry->m_pOList->Append(piece);
        tree->m_pOList->m_pList->Append(piece);
        // The object's offset is scaled with its node, so the board lands under the slot.
        piece->m_vPosRel.x += entry->m_vScale.x != 0.0f ? offset.x / entry->m_vScale.x : offset.x;
        piece->m_vPosRel.y += entry->m_vScale.y != 0.0f ? offset.y / entry->m_vScale.y : offset.y;
        // The piece's own z turn is set to the entry's turn negated, so an entry turned 0.3 gives
        // -0.3.
        piece->m_vOwnRot.z = -entry->m_vRot.z;
        piece->m_bVisible = entry->m_bVisible;
    }
}
