/*
 * Drives a row of digit rollers towards a number. Each roller's digit is kept in its node's
 * m_nValN, and its turning speed in m_fValF. The flap's m_fValue marks a turn in progress (1) or
 * rest (0). Update hands each roller its decimal digit, and UpdateRoller either starts a flap
 * turn, advances it, or finishes it by stepping one digit in the counting direction. The tree's
 * transforms are refreshed when a turn starts or ends.
 */
#include "game/scene/FlipCounter.h"

#include "game/files/ScriptKey.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMScripter.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DOMWorld.h"
#include "game/scene/3DObject.h"
#include "winapi/base/WinRandom.h"

namespace {

// The C run-time's largest random number, as a factor.
constexpr float kRandomScale = 0.0000305185f;
// A roller turns up to this share of the given speed slower, so that the digits do not flap
// in step.
constexpr float kSpeedSpread = 0.125f;

// Wraps into 0..9 even for negative input: -3 gives (-3 + 10) % 10 = 7.
int32_t Mod10(int32_t value) {
    return (value % 10 + 10) % 10;
}

}  // namespace

CFlipCounter::CFlipCounter(M3DOMWorld* world, M3DOMObject* parent, int32_t count, float step, float turnSpeed,
                           int32_t bCountUp, const char* rollerScript)
    : m_pParent(parent), m_nCount(count), m_fTurnSpeed(turnSpeed), m_nDirection(bCountUp ? 1 : -1) {
    if (m_pParent) {
        m_pParent->m_bRelative = 1;
        M3DOMScripter* scripter = world ? world->m_pScripter : nullptr;
        for (int32_t i = 0; i < m_nCount; ++i) {
            if (scripter)
                scripter->LoadScript(m_pParent, rollerScript, kScriptKey, kScriptKeyLength);
            // Roller i is taken as the parent's child i after the i-th script read.
            M3DOMObject* roller = m_pParent->GetChild(i);
            if (!roller)
                continue;
            roller->m_vPosRel.x += static_cast<float>(i) * step;
            roller->ResetMoveTarget();
            const float r = static_cast<float>(winapi::rand());
            // A random value of 0 keeps the full speed, while the largest random value gives about
            // seven eighths of it. With a turnSpeed of 8, speeds fall between 7 and 8.
            roller->m_fValF = m_fTurnSpeed - r * (m_fTurnSpeed * kSpeedSpread) * kRandomScale;
        }
    }
    Reset();
}

M3DOMObject* CFlipCounter::Roller(int32_t i) const {
    M3DOMObject* roller = m_pParent ? m_pParent->GetChild(i) : nullptr;
    if (!roller || !roller->GetO(kObjectsPerRoller - 1))
        return nullptr;
    return roller;
}

// Counting down, digit 3 gives Mod10(-3) = 7.
int32_t CFlipCounter::FrameOfDigit(int32_t digit) const {
    return Mod10(m_nDirection * digit);
}

// Counting down, digit 0 steps to Mod10(-1) = 9; counting up, digit 9 steps to 0.
int32_t CFlipCounter::NextDigit(int32_t digit) const {
    return Mod10(m_nDirection + digit);
}

void CFlipCounter::SetVisible(int32_t visible) {
    if (m_pParent)
        m_pParent->SetVisible(visible);
    m_bShown = visible;
}

void CFlipCounter::Reset() {
    for (int32_t i = 0; i < m_nCount; ++i) {
        M3DOMObject* roller = Roller(i);
        if (!roller)
            continue;
        roller->GetO(kUpperHalf)->SetFrame(0);
        roller->GetO(kLowerHalf)->SetFrame(9);
        C3DObject* flap = roller->GetO(kFlap);
        flap->SetFrame(0);
        flap->m_bVisible = 0;
        flap->m_fValue = 0.0f;
        // Over the upper half, showing the same face, should the counter be shown again.
        flap->m_vOwnRot.x = 0.0f;
        roller->m_nValN = 0;
    }
}

void CFlipCounter::PlaceRollers() {
    m_pParent->m_pTree->UpdateTransforms(m_pParent);
}

void CFlipCounter::UpdateRoller(M3DOMObject* roller, int32_t target, double dt) {
    C3DObject* flap = roller->GetO(kFlap);
    const int32_t next = NextDigit(roller->m_nValN);
    // At rest, a roller that already shows its target does nothing. Otherwise a turn starts: the
    // flap takes the current face and the upper half takes the next face.
    if (flap->m_fValue == 0.0f) {
        if (roller->m_nValN == target)
            return;
        flap->m_bVisible = 1;
        flap->m_fValue = 1.0f;
        flap->m_vOwnRot.x = kFlapStart;
        flap->SetFrame(static_cast<uint32_t>(FrameOfDigit(roller->m_nValN)));
        roller->GetO(kUpperHalf)->SetFrame(static_cast<uint32_t>(FrameOfDigit(next)));
        PlaceRollers();
        return;
    }
    // The angle falls from kFlapStart. At 3 radians per second and dt of 0.1, it takes about 11
    // frames to pass -pi.
    flap->m_vOwnRot.x -= static_cast<float>(roller->m_fValF * dt);
    if (flap->m_vOwnRot.x >= kFlapEnd)
        return;
    // The turn ends once the flap passes half a turn. The lower half takes the face of the digit
    // just left, then the roller's digit becomes next and the flap is hidden.
    roller->GetO(kLowerHalf)->SetFrame(static_cast<uint32_t>(FrameOfDigit(roller->m_nValN)));
    roller->m_nValN = next;
    flap->m_bVisible = 0;
    flap->m_fValue = 0.0f;
    PlaceRollers();
}

void CFlipCounter::Update(double dt, unsigned value) {
    if (!m_bShown || m_nCount < 1 || !m_pParent)
        return;
    // The last roller gets the units digit. For the value 1234 on three rollers, the rollers get
    // 2, 3 and 4, and the 1 is not shown.
    for (int32_t i = m_nCount - 1; i >= 0; --i) {
        const int32_t target = static_cast<int32_t>(value % 10);
        value /= 10;
        if (M3DOMObject* roller = Roller(i))
            UpdateRoller(roller, target, dt);
    }
}
