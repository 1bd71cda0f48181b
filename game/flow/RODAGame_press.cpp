// The press of a mouse button on the board: the start screen's props, elements picked up and
// links taken by an end, new elements placed, and the held group changed with Ctrl.
#include "engine/platform/InputDevice.h"
#include "game/app/Game.h"
#include "game/flow/Connection.h"
#include "game/flow/ElementBits.h"
#include "game/flow/ElementTypes.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/flow/SceneNames.h"
#include "game/flow/StartScreenLamp.h"
#include "game/flow/elements/ElementHelpers.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DObject.h"

namespace {

// The start screen's props a press moves.
constexpr char kMenuValveLever[] = "mo_pipe_ventil_lever_menu";
// With the valve lever above, these name the props PressStartScreen matches by name.
constexpr char kMenuLampButton[] = "mo_startmenu_bt";
constexpr char kMenuGear[] = "mo_gear";
// The lever's turning speed about z, its sign chosen by the lever's m_nValN.
constexpr float kMenuLeverSpeed = 10.0f;
// A press on an element under a node of this class does nothing.
constexpr int32_t kInertClass = -1;
// The held group replays the press as a cancel where it touches these, objects of this value
// left out.
constexpr float kDeskIgnoredValue = 5.0f;
// The connectors a press looks for, in this order, and the loose-end dummy each is dragged by.
struct PressKind {
    int kind;
    const char* dummy;
};
// The first kind with a connector under the pointer wins, so a cable connector is taken before a
// belt or rope one.
constexpr PressKind kPressKinds[] = {
    {kConnectionCable, kPowerPlugDummyTemplate},
    {kConnectionBelt, kBeltDummyTemplate},
    {kConnectionRope, kRopeDummyTemplate},
};
// The elements a press never takes while others are held: the auxiliary ones and the arrows.
bool PassedOver(const M3DOMObject* element) {
    // A null element and a fixed one are passed over as well.
    return !element || element->m_nFixed || element->m_nTypeID == element_type::kAuxiliary ||
           element->m_nTypeID == element_type::kArrow;
}
// Where a connector's link is fixed.
constexpr float kFreeEnd = 0.0f;

// Free means neither linked nor paired with a partner.
bool IsFree(const ConnectionPoint* point) {
    return point && !point->m_pLink && !point->m_pPartner;
}

}  // namespace

// Finds the bar an element is taken from, checked in this order: the level bar only for its direct
// children, the element bars for any descendant, and otherwise whatever FindByBKS gives for the
// unselectable class, which may be null.
M3DOMObject* RODAGame::BarHolding(M3DOMObject* element) const {
    if (!element)
        return nullptr;
    M3DOMObject* levelBar = m_pLevel ? m_pLevel->m_pLevelBar : nullptr;
    if (levelBar && element->GetParent() == levelBar)
        return levelBar;
    for (const M3DOMObject* up = element->GetParent(); up && m_pMOElementBars; up = up->GetParent()) {
        if (up == m_pMOElementBars)
            return m_pMOElementBars;
    }
    return element->FindByBKS(element_bits::kUnselectableClass);
}

bool RODAGame::IsCtrlDown() const {
    CInputDevice* input = m_pGame ? m_pGame->m_pInputDevice : nullptr;
    return input && input->IsKeyDown(kCtrlKey);
}

// Every press closes the link's context menu first; on the start screen only the props react.
// Otherwise the press is dispatched by what is held and where it came from, and a pick source
// other than those three does nothing.
void RODAGame::PlaceElement(int cancel) {
    if (m_pMenuLink) {
        m_pMenuLink = nullptr;
        if (m_pMOContextMenu)
            m_pMOContextMenu->SetVisible(0);
    }
    if (m_bStartScreen) {
        PressStartScreen();
        return;
    }
    if (!m_pLevel || !m_pMOSelection)
        return;
    if (HitMO && HitMO->FindByBKS(kInertClass))
        return;
    if (m_pMOSelection->m_pList->m_nCount == 0)
        PressWithNothingHeld();
    else if (m_pMOPickSource && (m_pMOPickSource == m_pMOElementBars || m_pMOPickSource == m_pLevel->m_pLevelBar))
        PressWithNewElement(cancel);
    else if (m_pMOPickSource && m_pMOPickSource == m_pLevel->m_pElements)
        PressWithPlacedElements();
    // Unless a link is being dragged, the held group's targets are set to where it stands, so it
    // settles there; the placed count is then taken anew.
    if (!m_pDraggedLink) {
        m_pMOSelection->m_vTargetRel = m_pMOSelection->m_vPosRel;
        m_pMOSelection->m_vTarget = m_pMOSelection->m_vPos;
    }
    m_nElementsPlaced = static_cast<int32_t>(m_pLevel->CountPlayableElements());
}

// The lever starts turning only when at rest, negative while its m_nValN is 0; the lamp button
// toggles its value and copies it to the lamp; a gear toggles its parent's value; a press on
// anything else drops m_pMOGrabbed.
void RODAGame::PressStartScreen() {
    M3DOMObject* prop = HitSubMO;
    if (prop && element_type::NameIs(prop->m_szName, kMenuValveLever)) {
        if (prop->m_vAngularVelocity.z == 0.0f)
            prop->m_vAngularVelocity.z = prop->m_nValN == 0 ? -kMenuLeverSpeed : kMenuLeverSpeed;
    } else if (prop && element_type::NameIs(prop->m_szName, kMenuLampButton)) {
        prop->m_nValN = prop->m_nValN == 0 ? 1 : 0;
        if (M3DOMObject* lamp = m_pStartScreenLamp ? m_pStartScreenLamp->GetLamp() : nullptr)
            lamp->m_nValN = prop->m_nValN;
    } else if (prop && element_type::NameIs(prop->m_szName, kMenuGear) && prop->GetParent()) {
        M3DOMObject* parent = prop->GetParent();
        parent->m_nValN = parent->m_nValN == 0 ? 1 : 0;
    } else {
        m_pMOGrabbed = nullptr;
    }
}

void RODAGame::HoldAlone(M3DOMObject* element) {
    PickUpElement(element);
    StartZoneStretch(element);
    StartWallStretch(element, HitSubMO);
}

void RODAGame::GiveBackHeldGroup() {
    ResetHeldGroup();
    if (m_pLevel)
        m_pLevel->ReleaseHeldElements();
}

void RODAGame::PressWithNothingHeld() {
    M3DOMObject* element = HitMO;
    if (!element)
        return;
    if (M3DOMObject* owner = BarHolding(element)) {
        // A dummy of the bars: its owner is where the new element comes from.
        StartConnection(element, owner);
        m_bPendingPlug = 0;
        return;
    }
    if (!m_bModeGame)
        m_pLevel->bChanged = 1;
    ConnectionPoint* connector = nullptr;
    const PressKind* found = nullptr;
    for (const PressKind& press : kPressKinds) {
        connector = ConnectorAtPointer(element, press.kind);
        if (connector) {
            found = &press;
            break;
        }
    }
    // A press away from connectors, on one with no partner, or on one whose m_fValue2 is not
    // kFreeEnd picks up the element, unless it is fixed or the pick source is a bar.
    if (!connector || !connector->m_pPartner || connector->m_fValue2 != kFreeEnd) {
        const bool newSource =
            m_pMOPickSource && (m_pMOPickSource == m_pMOElementBars || m_pMOPickSource == m_pLevel->m_pLevelBar);
        if (!newSource && !element->m_nFixed)
            HoldAlone(element);
        return;
    }
    if (!ClickConnector(element, connector))
        return;
    // Otherwise the link is taken by that end: the loose-end dummy of the found kind starts a
    // connection from the element bars, and a cable's end shows its plug instead of its coil.
    M3DOMObject* dummy = m_pMOElementBars ? m_pMOElementBars->FindByName(found->dummy, 0) : nullptr;
    M3DOMObject* end = StartConnection(dummy, m_pMOElementBars);
    if (end && found->kind == kConnectionCable) {
        if (M3DOMObject* coil = end->GetChild(0))
            coil->SetVisible(0);
        if (M3DOMObject* plug = end->GetChild(1))
            plug->SetVisible(1);
    }
    m_bPendingPlug = 1;
}

// A fuze from the level bar with fewer than two points goes entirely; a longer one keeps its
// points and uses up the item of the grabbed loose end.
void RODAGame::CancelNewElement() {
    RODALevel* level = m_pLevel;
    if (m_pDraggedLink) {
        CancelDraggedLink();
        m_pMenuLink = nullptr;
    }
    if (MOFuze && m_pMOPickSource && m_pMOPickSource == level->m_pLevelBar) {
        if (MOFuze->m_pList->m_nCount < 2) {
            level->RemoveElement(level->m_pElements, MOFuze);
            MOFuze = nullptr;
        } else {
            level->UseLevelBarItem(m_pMOGrabbedLooseEnd, nullptr);
        }
    }
    M3DOMObject* hand = m_pMOSelection;
    if (CancelFuzeAndHeld()) {
        // The held copy goes: the element it was taken from stays where it was.
        while (M3DOMObject* held = hand->GetChild(0))
            level->RemoveElement(hand, held);
    }
}

// A cancel press, or a press where the held group touches the pult or the dummy borders while no
// fuze is laid, cancels the new element. Off the board nothing happens; a held loose-end dummy
// only clicks a free connector whose m_fValue2 is kFreeEnd; anything else is checked against the
// limits and copied onto the board.
void RODAGame::PressWithNewElement(int cancel) {
    RODALevel* level = m_pLevel;
    M3DOMObject* hand = m_pMOSelection;
    if (cancel) {
        CancelNewElement();
        return;
    }
    const bool onDesk = (m_pMOBarsPult && M3DOMTree::Collide(hand, m_pMOBarsPult, kDeskIgnoredValue)) ||
                        (m_pMODummyBorders && M3DOMTree::Collide(hand, m_pMODummyBorders, kDeskIgnoredValue));
    if (onDesk && !MOFuze) {
        CancelNewElement();
        // Replayed once, and only when the cancel let go of what was held.
        if (hand->m_pList->m_nCount == 0)
            PressWithNothingHeld();
        return;
    }
    if (!m_bModeGame)
        level->bChanged = 1;
    if (!IsPointerOnBoard())
        return;
    M3DOMObject* held = hand->GetChild(0);
    const int looseEnd = GetDummyConnectorKind(held);
    if (looseEnd >= 0) {
        ConnectionPoint* connector = HitMO ? ConnectorAtPointer(HitMO, looseEnd) : nullptr;
        if (IsFree(connector) && connector->m_fValue2 == kFreeEnd)
            ClickConnector(HitMO, connector);
        return;
    }
    if (!WithinElementLimits(held))
        return;
    PlaceClone(held);
}

void RODAGame::PressWithPlacedElements() {
    RODALevel* level = m_pLevel;
    M3DOMObject* hand = m_pMOSelection;
    M3DOMObject* element = HitMO;
    const bool ctrl = IsCtrlDown();
    // Ctrl on a held element puts it back on the board alone, in absolute position, with its links
    // taken off the level's count.
    if (element && element->GetParent() == hand) {
        if (ctrl) {
            M3DOMTree::Reparent(level->m_pElements, element);
            element->m_bRelative = 0;
            element->ResetMoveTarget();
            level->m_nConnections -= element->DisconnectAll();
            return;
        }
        // The group hangs at the pointer from here on, its elements where they stand.
        const CVector3& pointer = m_pMOCursor ? m_pMOCursor->m_vPos : hand->m_vPos;
        // With the hand at (1, 1) and the pointer at (3, 2), the shift is (2, 1); each held
        // element's relative position loses it, so none moves on screen.
        const CVector3 shift(pointer.x - hand->m_vPos.x, pointer.y - hand->m_vPos.y, 0.0f);
        hand->m_vPos = pointer;
        hand->ResetMoveTarget();
        for (int i = 0; M3DOMObject* held = hand->GetChild(i); ++i) {
            held->m_vPosRel.x -= shift.x;
            held->m_vPosRel.y -= shift.y;
            held->ResetMoveTarget();
        }
        m_vPickPoint = hand->m_vPos;
        m_pMOGrabbed = element;
        StartZoneStretch(element);
        StartWallStretch(element, HitSubMO);
        return;
    }
    if (PassedOver(element)) {
        if (!ctrl)
            GiveBackHeldGroup();
        m_bPickingTarget = 0;
        m_pMOGrabbed = element;
        return;
    }
    // A press on something a bar holds returns the group and starts a connection from that bar.
    if (M3DOMObject* bar = BarHolding(element)) {
        GiveBackHeldGroup();
        StartConnection(element, bar);
        return;
    }
    // While a target is being picked, every held element gets the pressed one as its target, and
    // the pressed one is reset.
    if (m_bPickingTarget) {
        for (int i = 0; M3DOMObject* held = hand->GetChild(i); ++i)
            held->m_pTarget = element;
        element->m_nUnlocked = 0;
        element->m_pTarget = nullptr;
        element->m_nConnectedTo = -1;
        m_bPickingTarget = 0;
        return;
    }
    // Without Ctrl the group is returned and the pressed element held alone; with Ctrl it joins
    // the group.
    if (!ctrl) {
        GiveBackHeldGroup();
        HoldAlone(element);
        return;
    }
    // Read before reparenting; an element at (4, 3, 0) with the hand at (1, 1, 0) joins at (3, 2,
    // 0).
    const CVector3 placed = element->m_vPos;
    if (!M3DOMTree::Reparent(hand, element))
        return;
    element->m_bRelative = 1;
    element->m_vPosRel = CVector3(placed.x - hand->m_vPos.x, placed.y - hand->m_vPos.y, placed.z - hand->m_vPos.z);
    element->ResetMoveTarget();
    level->m_nConnections -= element->DisconnectAll();
}
