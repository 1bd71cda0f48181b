// The angles the switch, the turn and the flip change on elements and their parts.
#pragma once

#include <cmath>
#include <numbers>

#include "game/scene/3DOMObject.h"

namespace element_angles {

inline constexpr float kPi = std::numbers::pi_v<float>;
inline constexpr float kFullTurn = 2.0f * kPi;

// The rotation about z a node keeps: its relative one when it turns with its parent, since the
// transform pass overwrites the other then.
inline float& TurnAboutZ(M3DOMObject* mo) {
    return mo->m_bRotRel ? mo->m_vRotRel.z : mo->m_vRot.z;
}

// The angle wrapped into 0 .. 2 pi.
inline float WrapFullTurn(float angle) {
    const float wrapped = std::fmod(angle, kFullTurn);
    return wrapped < 0.0f ? wrapped + kFullTurn : wrapped;
}

}  // namespace element_angles
