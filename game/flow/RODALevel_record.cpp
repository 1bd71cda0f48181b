// The experiment into a record's body and back, around the body's writer and reader: the
// level's own steps before and after them.
#include <cstring>

#include "game/app/Game.h"
#include "game/files/WorldContentRecord.h"
#include "game/flow/Connection.h"
#include "game/flow/ElementTypes.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DOMWorld.h"
#include "game/scene/3DObjectList.h"
#include "game/scene/LevelRecord.h"
#include "game/scene/ListNodes.h"

namespace {

// Elements whose names hold this are bonus birds.
constexpr char kBonusBirdName[] = "tmo_bonus_bird";

// What a drawn link's entries carry: its stored value.
float StoredValueOf(const CConnection* link) {
    return static_cast<float>(link->m_nValue);
}

}  // namespace

uint32_t RODALevel::Store(CWorldContentRecord* record) {
    M3DOMWorld* world = World();
    if (!record || !world)
        return 0;
    // The description is written in the lab's text form; a record left as it was keeps its own.
    const int32_t recordWide = record->m_bWide;
    record->m_bWide = static_cast<int32_t>(m_bWideText);
    CLevelNodes nodes;
    nodes.m_pLevelMO = m_pLevelMO;
    nodes.m_pElements = m_pElements;
    nodes.m_pLevelBar = m_pLevelBar;
    CLevelValues values;
    values.m_strDescription = m_strDescription;
    values.m_nTime = m_nTime;
    values.m_nGravity = m_nGravity;
    const uint32_t size = StoreLevelRecord(record, world, nodes, &values, StoredValueOf);
    if (size == 0)
        record->m_bWide = recordWide;
    m_nGravity = values.m_nGravity;
    return size;
}

uint32_t RODALevel::Restore(const CWorldContentRecord* record) {
    M3DOMWorld* world = World();
    CLevelRecordReader reader;
    // A body that does not hold its fields changes nothing, not even the old level's links.
    if (!world || !reader.Check(record))
        return 0;

    // The time spent here must not reach the simulation.
    m_pGame->m_pGame->m_bUseElapsedTime = 0;
    StopSounds();
    Clear();

    // Taken before the reader deletes the old level.
    M3DOMObject* parent = m_pLevelMO ? m_pLevelMO->GetParent() : nullptr;
    CLevelNodes nodes;
    nodes.m_pLevelMO = m_pLevelMO;
    nodes.m_pElements = m_pElements;
    nodes.m_pLevelBar = m_pLevelBar;
    CLevelValues values;
    const int result = reader.Apply(world, &nodes, &values);
    if (result == 0)
        return 0;
    m_pLevelMO = nodes.m_pLevelMO;
    m_pElements = nodes.m_pElements;
    m_pLevelBar = nodes.m_pLevelBar;
    // The placed elements' node is the board to which a picked-up element's snap links are
    // cut; records written before it said so, and the labs' own, do not carry the mark.
    if (m_pElements)
        m_pElements->m_nBKS = M3DOMObject::kWholeElementBKS;
    m_nConnections = reader.GetLinksApplied();
    SettleRestoredLevel(parent);
    LayFuzePaths();

    m_strDescription = values.m_strDescription;
    m_nTime = values.m_nTime;
    m_nGravity = values.m_nGravity;
    CountRestoredLevel();
    return static_cast<uint32_t>(result);
}

void RODALevel::SettleRestoredLevel(M3DOMObject* parent) {
    M3DOMTree* tree = World()->m_pInstanceTree;
    // Under the game's scene, so that showing, hiding and holding it cover the experiment. The
    // reader leaves it at the top, in the root's list without a parent.
    if (parent && parent != tree->m_pRoot) {
        tree->m_pRoot->RemoveChild(m_pLevelMO, 0);
        M3DOMTree::Reparent(parent, m_pLevelMO);
        if (!parent->m_bVisible)
            m_pLevelMO->SetVisible(0);
    }
    TidyLevelBar();
    // Placed before the gondolas are set upright: placing turns a part that follows its
    // parent's rotation.
    tree->UpdateTransforms(nullptr);
    for (CPointerList::Node* node = m_pElements->m_pList->m_pHead; node; node = node->m_pNext) {
        const M3DOMObject* element = ChildOf(node);
        M3DOMObject* gondola = element->m_nTypeID == element_type::kAirship ? element->GetChild(0) : nullptr;
        if (gondola)
            gondola->m_vRot.x = 0.0f;
    }
    // The partners the entries gave get their drawn links, and the cables their plugs.
    RebuildLinks();
    ReadPlugNumbers(m_pElements);

    tree->UpdateTransforms(nullptr);
    tree->m_pOList->SetMatrixChangedAll(1);
    RefreshElement(m_pElements);
    RefreshElement(m_pLevelBar);
    // The held group's source may have been deleted with the old level.
    m_pGame->m_pMOPickSource = nullptr;
}

void RODALevel::CountRestoredLevel() {
    // A level solved since it was loaded keeps the countdown it had.
    if (m_nLevelCompletedTries == 0) {
        m_dTimeLeft = m_nTime;
        m_nTimeLimit = m_nTime;
    }
    m_nBonus = UnusedElementsBonus();
    m_pGame->m_nElementsPlaced = static_cast<int32_t>(CountPlayableElements());
    m_bBonusBirdPresent = CountElementsNamed(kBonusBirdName, 1) > 0 ? 1 : 0;
}
