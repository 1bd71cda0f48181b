// Mirroring an element through its vertical axis. The x scale mirrors its shape, points and
// parts; what the scale cannot mirror (turns about z, which come after the scale, and the
// parts of the kinds that are not scaled) is mirrored by hand per kind.
#include <cmath>

#include "engine/graphics/ParticleSystem.h"
#include "game/flow/ElementBits.h"
#include "game/flow/ElementEffects.h"
#include "game/flow/ElementTypes.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/flow/elements/ElementAngles.h"
#include "game/flow/elements/ElementHelpers.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DOMWorld.h"
#include "game/scene/3DObject.h"

namespace {

void NegateTurn(M3DOMObject* mo) {
    if (mo)
        element_angles::TurnAboutZ(mo) = -element_angles::TurnAboutZ(mo);
}

void NegateOwnTurn(C3DObject* o) {
    if (o)
        o->m_vOwnRot.z = -o->m_vOwnRot.z;
}

// The part's turn points the mirrored way: positive once the element is mirrored.
void FaceMirrored(M3DOMObject* element) {
    M3DOMObject* part = element->GetChild(0);
    const C3DObject* body = element->GetO(0);
    if (!part || !body)
        return;
    float& turn = element_angles::TurnAboutZ(part);
    turn = body->m_vScale.x < 0.0f ? std::fabs(turn) : -std::fabs(turn);
}

// The flame points along its holder's new world direction.
void RepointFlame(const M3DOMObject* element) {
    const ConnectionPoint* holder = element->GetConnection(kFlameHolderKind, 0);
    if (CParticleSystem* flame = FlameAtHolder(element))
        flame->SetDirection(holder->m_vWorldDir);
}

}  // namespace

void RODAGame::FlipElement(M3DOMObject* element) {
    using namespace element_type;
    if (!element || !(element->m_nBits & element_bits::kFlip))
        return;
    const int32_t type = element->m_nTypeID;
    M3DOMWorld* world = World();
    M3DOMTree* tree = world ? world->m_pInstanceTree : nullptr;
    // The switch and the gas flask stand upright either way: only their parts are mirrored.
    if (type != kPowerSwitch && type != kGasFlask)
        element->SetScale(-element->m_vScale.x, 1.0f, 1.0f, 1);
    if (tree)
        tree->PlaceSubtree(element);
    MarkObjectsChanged(element);

    if (type == kPushButton || type == kBellows) {
        FaceMirrored(element);
    } else if (type == kAirship || type == kHammer) {
        NegateTurn(element->GetChild(0));
    } else if (type == kCrossbow) {
        // Mirrored by its scale alone.
    } else if (type == kBlowtorch) {
        RepointFlame(element);
    } else if (NameIs(element->m_szName, kHeatCannonName)) {
        NegateTurn(element->GetChild(0));
    } else if (type == kPocketLamp) {
        NegateOwnTurn(element->GetO(1));
    } else if (type == kPowerSwitch) {
        NegateOwnTurn(element->GetO(0));
        NegateTurn(element->FindByName(kSwitchLeverName, 0));
    } else if (type == kMotorFlap) {
        if (M3DOMObject* flap = element->GetChild(0))
            flap->m_vAngularVelocity.z = -flap->m_vAngularVelocity.z;
    } else if (type == kGasFlask) {
        NegateTurn(element);
        NegateTurn(element->FindByName(kFlaskAcidName, 0));
    } else if (type == kMagnet) {
        // Its turn mirrored, in 0 .. 2 pi.
        element->m_vRot.z = std::fmod(element_angles::kFullTurn - element->m_vRot.z, element_angles::kFullTurn);
    }

    if (tree)
        tree->PlaceSubtree(element);
    if (m_pLevel)
        m_pLevel->RefreshElement(element->GetParent());
}
