// What the controller asks the level about its elements around a run: editor-only markers and
// helpers hidden, arrows picked by a ray, the nearest snap of a held element, overlaps among
// the held elements, and the flames kept or put out.
#include <cmath>

#include "engine/graphics/ParticleSystem.h"
#include "game/app/Game.h"
#include "game/flow/ElementEffects.h"
#include "game/flow/ElementPoints.h"
#include "game/flow/ElementStates.h"
#include "game/flow/ElementTypes.h"
#include "game/flow/FlameSources.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DObject.h"
#include "game/scene/ListNodes.h"
#include "game/scene/NamedEntryList.h"

namespace {

// In game mode an arrow's first object is a plain one.
constexpr float kArrowHiddenValue = 0.0f;
// Held elements' objects of this VALUE (and of C3DObject::kNeverTouches) never overlap.
constexpr float kOverlapIgnoredValue = 3.0f;
constexpr float kLitCandle = 1.0f;

bool SnapsByKind(const ConnectionPoint* point) {
    return point && point->m_pKind && (point->m_pKind->m_nID == kPipeKind || point->m_pKind->m_nID == kGearKind);
}

}  // namespace

void RODALevel::HideEditorMarkers() {
    if (!m_pElements)
        return;
    for (CPointerList::Node* node = m_pElements->m_pList->m_pHead; node; node = node->m_pNext) {
        M3DOMObject* element = ChildOf(node);
        if (element->m_nTypeID == element_type::kGoalZone)
            element->SetVisible(0);
        C3DObject* first = element->m_nTypeID == element_type::kArrow ? element->GetO(0) : nullptr;
        if (first)
            first->m_fValue = kArrowHiddenValue;
    }
}

void RODALevel::HideHelpers() {
    if (!m_pElements)
        return;
    for (CPointerList::Node* node = m_pElements->m_pList->m_pHead; node; node = node->m_pNext) {
        if (ChildOf(node)->m_nTypeID == element_type::kAuxiliary)
            ChildOf(node)->SetVisible(0);
    }
}

M3DOMObject* RODALevel::PickEditorElement(const CVector3& origin, const CVector3& direction) const {
    if (!m_pElements)
        return nullptr;
    for (CPointerList::Node* node = m_pElements->m_pList->m_pHead; node; node = node->m_pNext) {
        M3DOMObject* element = ChildOf(node);
        const C3DObject* first = element->m_nTypeID == element_type::kArrow ? element->GetO(0) : nullptr;
        float distance = 0.0f;
        if (first && first->RayPick(origin, direction, &distance))
            return element;
    }
    return nullptr;
}

float RODALevel::FindNearestSnap(SnapPair* best, const M3DOMObject* held) const {
    float nearest = kNoSnap;
    if (!held || !m_pElements)
        return nearest;
    // Every point of the held subtree against every snapping placed element.
    auto search = [&](auto& self, const M3DOMObject* mo) -> void {
        for (CPointerList::Node* node = mo->m_pOList->m_pHead; node; node = node->m_pNext) {
            auto* heldO = static_cast<C3DObject*>(node->m_data);
            for (int i = 0; i < heldO->m_nPoints; ++i) {
                const ConnectionPoint* query = &heldO->m_pPoints[i];
                for (CPointerList::Node* e = m_pElements->m_pList->m_pHead; e; e = e->m_pNext) {
                    M3DOMObject* element = ChildOf(e);
                    if (element == held || !element->m_nTagSnap)
                        continue;
                    ConnectionPoint* point = nullptr;
                    C3DObject* o = nullptr;
                    const float distance = element->FindNearestConnectionPoint(&point, &o, query);
                    if (!SnapsByKind(point) || !(distance < nearest))
                        continue;
                    nearest = distance;
                    if (best)
                        *best = SnapPair{element, point, o, heldO, i};
                }
            }
        }
        for (CPointerList::Node* node = mo->m_pList->m_pHead; node; node = node->m_pNext)
            self(self, ChildOf(node));
    };
    search(search, held);
    return nearest;
}

uint32_t RODALevel::HeldElementsOverlap() const {
    const M3DOMObject* group = m_pGame ? m_pGame->m_pMOSelection : nullptr;
    if (!group)
        return 0;
    for (CPointerList::Node* a = group->m_pList->m_pHead; a; a = a->m_pNext) {
        for (CPointerList::Node* b = a->m_pNext; b; b = b->m_pNext) {
            if (M3DOMTree::Collide(ChildOf(a), ChildOf(b), kOverlapIgnoredValue))
                return 1;
        }
    }
    return 0;
}

void RODALevel::StopFlames() {
    if (!m_pElements)
        return;
    // A flame source's emitters stay, its flame burning while the source is lit.
    for (CPointerList::Node* node = m_pElements->m_pList->m_pHead; node; node = node->m_pNext) {
        M3DOMObject* element = ChildOf(node);
        if (!IsFlameSource(element)) {
            element->RemoveAllEmitters();
            continue;
        }
        if (CParticleSystem* flame = FlameAtHolder(element))
            flame->m_bEmitting = std::trunc(element->m_fValF) != 0.0f ? 1 : 0;
    }
}

void RODALevel::LightCandle(M3DOMObject* element) {
    if (!element || element->m_fValF != 0.0f)
        return;
    element->m_fValF = kLitCandle;
    if (CParticleSystem* flame = FlameAtHolder(element))
        flame->m_bEmitting = 1;
    // Lit by a flame, a candle glows and a fuse sparks as when it is switched on.
    if (C3DObject* glow = HasFlameGlow(element) ? element->GetO(kCandleGlowObject) : nullptr)
        glow->m_bVisible = 1;
    // The element timers run on the scene clock.
    element->m_dTimer = m_pGame && m_pGame->m_pGame ? m_pGame->m_pGame->m_fSceneClock : 0.0;
}
