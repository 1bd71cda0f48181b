// A link's loose end taken out of a connector and plugged into another: the loose end's dummy
// held at the pointer, a new link started at a connector, and the dragged end plugged in.
#include <utility>

#include "engine/graphics/Polyline.h"
#include "engine/graphics/ShaderHandler.h"
#include "engine/sound/ScriptSound.h"
#include "engine/sound/SoundDevice.h"
#include "engine/sound/SoundHandler.h"
#include "game/app/Game.h"
#include "game/flow/Connection.h"
#include "game/flow/ConnectionList.h"
#include "game/flow/ElementBits.h"
#include "game/flow/ElementTypes.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/flow/SceneNames.h"
#include "game/flow/elements/ElementHelpers.h"
#include "game/machines/BeltPath.h"
#include "game/machines/RopeSim.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/LevelRecord.h"
#include "game/scene/3DOMWorld.h"
#include "game/scene/3DObject.h"
#include "game/scene/NamedEntryList.h"

namespace {

// Where each dummy's loose end hangs from the pointer.
struct LooseEndPlace {
    // Matched against the start of the dummy template's name.
    const char* prefix;
    CVector3 offset;
};
// Searched in order, and the first matching prefix wins. A dummy matching none keeps its offset
// from the pointer.
const LooseEndPlace kLooseEndPlaces[] = {
    {kBeltDummyTemplate, CVector3(0.3f, 0.2f, -0.1f)},
    {kPowerPlugDummyTemplate, CVector3(0.0f, 0.0f, -0.25f)},
    {kRopeDummyTemplate, CVector3(0.0f, 0.0f, -0.1f)},
    {kFuzeDummyTemplate, CVector3(0.0f, -0.25f, -0.1f)},
};

constexpr char kCablePlugSound[] = "SOUND_FX_CABLE_PLUG";
constexpr char kWheelTag[] = "Wheel";
// A new cable settles this many steps before it is shown.
constexpr int kCableSettleSteps = 100;
// 100 steps of 0.01 give the new cable 1.0 of simulated time to hang before its spline is built.
constexpr double kCableSettleStep = 0.01;
// The held plug dummy shows its plug through its first children.
constexpr int kDummyPlugParts = 2;

// -1 stands for a missing point or a point without a kind.
int KindOf(const ConnectionPoint* point) {
    return point && point->m_pKind ? static_cast<int>(point->m_pKind->m_nID) : -1;
}

// The element owning the connector's 3D object, found by the element class from its owner.
M3DOMObject* ConnectorElement(const ConnectionPoint* point) {
    M3DOMObject* owner = point && point->m_pO ? point->m_pO->m_pOwner : nullptr;
    return owner ? owner->FindByBKS(element_bits::kElementClass) : nullptr;
}

// The first end of the link where it lies: a cable's start anchor, a rope's first path point.
// False for a belt, whose ends never change places.
bool StoredFirstEnd(const CConnection* link, CVector3* at) {
    // A cable is recognised by its rope simulation, so it is checked before the rope's path.
    if (const CRopeSim* cable = link->GetRopeSim()) {
        *at = cable->m_vStart;
        return true;
    }
    if (link->GetKind() == kConnectionRope && link->m_pPath && link->m_pPath->m_Points.m_nCount > 0) {
        *at = link->m_pPath->m_Points.m_pPoints[0];
        return true;
    }
    return false;
}

// The link's ends change places, with what each end keeps.
void SwapEnds(CConnection* link) {
    // All three per-end fields are swapped together, so each radius and last position stays with
    // its connector.
    std::swap(link->m_pEndA, link->m_pEndB);
    std::swap(link->m_fRadiusA, link->m_fRadiusB);
    std::swap(link->m_vLastA, link->m_vLastB);
}

}  // namespace

// Plays on any free voice. Nothing plays when the handler or the sound is missing.
void RODAGame::PlayCablePlugSound() const {
    const CSoundHandler* sounds = m_pGame ? m_pGame->m_pSoundHandler : nullptr;
    if (CScriptSound* sound = sounds ? sounds->Find(kCablePlugSound) : nullptr)
        sound->Play(CSoundDevice::kAnyVoice, 0);
}

// Hides or shows only the first two children of the power-plug dummy held under the selection.
void RODAGame::ShowHeldPlug(int visible) const {
    M3DOMObject* dummy = m_pMOSelection ? m_pMOSelection->FindByName(kPowerPlugDummyTemplate, 0) : nullptr;
    for (int i = 0; dummy && i < kDummyPlugParts; ++i) {
        if (M3DOMObject* part = dummy->GetChild(i))
            part->SetVisible(visible);
    }
}

// Clones the plug into the instance tree, parents it to the connector's element at the element's
// scale, and records it on the connector. Returns null if any piece is missing.
M3DOMObject* RODAGame::PlugInto(ConnectionPoint* connector) const {
    M3DOMObject* element = ConnectorElement(connector);
    M3DOMWorld* world = World();
    if (!element || !m_pMOPowerPlug || !world)
        return nullptr;
    M3DOMObject* plug = M3DOMTree::CloneMO(m_pMOPowerPlug, world->m_pInstanceTree);
    if (!plug)
        return nullptr;
    M3DOMTree::Reparent(element, plug);
    plug->m_bRelative = 1;
    plug->SetScale(element->m_vScale.x, element->m_vScale.y, element->m_vScale.z, 1);
    // The offset is placed scaled by the plug's own scale: divided by it here, which also
    // mirrors it for a flipped element.
    const CVector3& at = connector->m_vWorldPos;
    const CVector3& scale = plug->m_vScale;
    const auto unscaled = [](float offset, float s) { return s != 0.0f ? offset / s : offset; };
    // Example: connector at x 2.0, element at x 1.0, scale -1 gives a relative x of -1.0. The
    // negative scale then places the plug one unit to the right again. A zero scale leaves the
    // offset undivided.
    plug->m_vPosRel = CVector3(unscaled(at.x - element->m_vPos.x, scale.x), unscaled(at.y - element->m_vPos.y, scale.y),
                               unscaled(at.z - element->m_vPos.z, scale.z));
    plug->ResetMoveTarget();
    plug->m_pTree->PlaceSubtree(plug);
    connector->m_pPlug = plug;
    return plug;
}

// Clones the loose-end dummy into the hand (the selection) and remembers where it was picked from.
// Returns the clone, or null when a piece is missing.
M3DOMObject* RODAGame::StartConnection(M3DOMObject* dummyTemplate, M3DOMObject* source) {
    M3DOMObject* hand = m_pMOSelection;
    M3DOMWorld* world = World();
    M3DOMTree* tree = world ? world->m_pInstanceTree : nullptr;
    if (!dummyTemplate || !hand || !m_pMOCursor || !tree)
        return nullptr;
    M3DOMObject* end = M3DOMTree::CloneMO(dummyTemplate, tree);
    if (!end)
        return nullptr;
    // A level-bar item's board piece stays with the bar.
    if (m_pLevel && source && source == m_pLevel->m_pLevelBar)
        RemoveLevelBarBoard(end);
    if (m_pLevel)
        m_pLevel->ReleaseHeldElements();
    end->SetVisible(1);
    end->SetHit(0);
    end->m_nCount = 1;
    M3DOMTree::Reparent(hand, end);
    end->m_bRelative = 1;
    end->m_vPos = dummyTemplate->m_vPos;
    const CVector3& pointer = m_pMOCursor->m_vPos;
    // Default offset is the template's position minus the pointer. Example: template (1,2,0) and
    // pointer (0.5,2,0) give (0.5,0,0). A matching table entry replaces it.
    end->m_vPosRel = CVector3(end->m_vPos.x - pointer.x, end->m_vPos.y - pointer.y, end->m_vPos.z - pointer.z);
    for (const LooseEndPlace& place : kLooseEndPlaces) {
        if (element_type::NameBeginsWith(dummyTemplate->m_szName, place.prefix)) {
            end->m_vPosRel = place.offset;
            break;
        }
    }
    // The hand is zeroed on its parent and its move target reset, so it does not slide back toward
    // an old target.
    hand->m_bRelative = 1;
    hand->m_vPosRel = CVector3(0.0f, 0.0f, 0.0f);
    hand->ResetMoveTarget();
    hand->m_vTargetRel = hand->m_vPosRel;
    m_pMOPickSource = source;
    m_pMOGrabbedLooseEnd = dummyTemplate;
    // Transforms are updated before the change mark and refresh, so both see the new placement.
    tree->UpdateTransforms(nullptr);
    MarkObjectsChanged(end);
    if (m_pLevel)
        m_pLevel->RefreshElement(hand);
    m_bPendingPlug = 0;
    return end;
}

// Plugs the dragged link's free end into target and returns 1. On any refusal it returns 0 and the
// link stays dragged. It is refused while the selection shows the invalid shader.
int RODAGame::ConnectEnds(ConnectionPoint* target) {
    CConnection* link = m_pDraggedLink;
    ConnectionPoint* start = link ? link->m_pEndA : nullptr;
    if (!start || !m_pLevel || (m_pShaderSelection && m_pShaderSelection == m_pShaderSelectionInvalid))
        return 0;
    const int kind = link->GetKind();
    if (kind == kConnectionBelt) {
        // A belt goes round the wheel of the element under the pointer.
        target = HitMO ? HitMO->FindTag(kWheelTag) : nullptr;
    } else if (kind != kConnectionCable && kind != kConnectionRope) {
        return 0;
    }
    const M3DOMObject* targetElement = ConnectorElement(target);
    // Both ends must share a kind, be different points on different elements, and the target must
    // be free.
    if (!target || KindOf(target) != KindOf(start) || target == start || !targetElement ||
        targetElement == ConnectorElement(start) || target->m_pLink)
        return 0;
    if (kind == kConnectionBelt) {
        // The belt takes the wheel object's m_fValF as its second radius, and its path is rebuilt
        // between the two ends.
        link->m_fRadiusB = HitMO->m_fValF;
        BuildBeltPath(link->m_pPath, start->m_vWorldPos, link->m_fRadiusA, CConnectionList::kBeltPointsOnA, target->m_vWorldPos,
                      link->m_fRadiusB, CConnectionList::kBeltPointsOnB);
    }
    target->m_pLink = link;
    start->m_pPartner = target;
    target->m_pPartner = start;
    link->m_pEndB = target;
    // Counted twice, once for each end.
    m_pLevel->m_nConnections += 2;
    if (kind == kConnectionCable)
        PlugInto(target);
    CVector3 stored;
    // The ends swap only when the simulation's stored first end differs from end A in both x and
    // y.
    if (StoredFirstEnd(link, &stored) && link->m_pEndA->m_vWorldPos.x != stored.x &&
        link->m_pEndA->m_vWorldPos.y != stored.y)
        SwapEnds(link);
    if (kind == kConnectionCable)
        PlayCablePlugSound();
    m_pDraggedLink = nullptr;
    m_bDraggedFirstEnd = 0;
    // For a pending plug, the held element's links are removed and its group reset.
    if (m_bPendingPlug) {
        m_pLevel->RemoveElementLinks(m_pMOSelection);
        ResetHeldGroup();
    }
    // The held plug hidden when the cable was started is shown again.
    ShowHeldPlug(1);
    return 1;
}

// Finishes a dragged link, detaches a linked connector, or starts a new link. Only the detach path
// can return nonzero.
int RODAGame::ClickConnector(M3DOMObject* element, ConnectionPoint* connector) {
    if (!connector || !m_pConnections || !m_pLevel)
        return 0;
    const C3DObject* hovered = HitMO ? HitMO->GetO(0) : nullptr;
    // A hovered object whose first 3D object has value zero takes no clicks.
    if (hovered && hovered->m_fValue == 0.0f)
        return 0;
    if (m_pDraggedLink) {
        // Kept before ConnectEnds, which clears the dragged link.
        CConnection* link = m_pDraggedLink;
        M3DOMObject* item = m_pMOGrabbedLooseEnd;
        const bool fromBar = m_pMOPickSource && m_pMOPickSource == m_pLevel->m_pLevelBar;
        if (ConnectEnds(connector) && fromBar) {
            m_pLevel->UseLevelBarItem(item, link);
            // The item may be gone with its last one.
            m_pMOGrabbedLooseEnd = nullptr;
        }
        return 0;
    }
    if (connector->m_pLink)
        return DetachDraggedEnd(element, connector);
    // A connector kind with no link shader starts no link.
    const char* shaderName = LinkShaderName(KindOf(connector));
    if (!shaderName)
        return 0;
    const CShaderHandler* shaders = m_pGame ? m_pGame->m_pShaderHandler : nullptr;
    CConnection* link = m_pConnections->Create(connector, nullptr, shaders ? shaders->GetShader(shaderName) : nullptr);
    if (!link)
        return 0;
    const CVector3& at = connector->m_vWorldPos;
    if (link->GetKind() == kConnectionBelt) {
        // Round the connector alone until its other end finds a wheel.
        BuildBeltPath(link->m_pPath, at, link->m_fRadiusA, CConnectionList::kBeltPointsOnA, at, CConnectionList::kLooseEndRadius, CConnectionList::kBeltPointsOnB);
    } else if (CRopeSim* cable = link->GetRopeSim()) {
        cable->SetStartXYZ(at.x, at.y, at.z);
        if (m_pMOCursor)
            cable->SetEndXYZ(m_pMOCursor->m_vPos.x, m_pMOCursor->m_vPos.y, at.z);
        PlugInto(connector);
        PlayCablePlugSound();
        ShowHeldPlug(0);
        if (M3DOMWorld* world = World())
            world->m_pInstanceTree->UpdateTransforms(nullptr);
        for (int i = 0; i < kCableSettleSteps; ++i)
            cable->Step(kCableSettleStep);
        cable->BuildSpline(link->m_pPath);
    }
    // The new link becomes the dragged one and occupies the connector, so a later click there
    // detaches it.
    m_pDraggedLink = link;
    connector->m_pLink = link;
    return 0;
}
