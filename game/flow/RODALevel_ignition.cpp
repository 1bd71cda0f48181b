// What a flame lights around it: the unlit elements that catch fire near the flame.
#include <cmath>

#include "engine/graphics/ParticleSystem.h"
#include "game/flow/FlameSources.h"
#include "game/flow/RODALevel.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DObject.h"
#include "game/scene/EmitterList.h"

namespace {

// The connection-point kind of a flame holder ("Heat").
constexpr int kFlameHolderKind = 3;
// How near in x and y a flame must come to a flame holder to light it.
constexpr float kIgniteReach = 0.05f;

}  // namespace

void RODALevel::IgniteNear(M3DOMObject* source, const CVector3* point, float /*factor*/) {
    if (!m_pElements || !point)
        return;
    for (CPointerList::Node* node = m_pElements->m_pList->m_pHead; node; node = node->m_pNext) {
        auto* element = static_cast<M3DOMObject*>(node->m_data);
        if (element == source || element->m_fValF != 0.0f || !CatchesFire(element))
            continue;
        ConnectionPoint* holder = element->GetConnection(kFlameHolderKind, 0);
        if (!holder)
            continue;
        const float dx = holder->m_vWorldPos.x - point->x;
        const float dy = holder->m_vWorldPos.y - point->y;
        if (!(std::hypot(dx, dy) < kIgniteReach))
            continue;
        LightCandle(element);
        if (CParticleSystem* flame = SystemOf(holder->m_pEffect))
            flame->m_bEmitting = 1;
    }
    // Still to come in this walk: a flask's gas by the factor instead of a flame, fuzes caught
    // by other flames, balloons burst.
}
