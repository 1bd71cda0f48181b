// The professor figure: it slides into view when a clip is ready, starts the clip once it
// stands there, moves its mouth, head and eyes while it talks, and goes back when the clip has
// ended or speech is switched off.
#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/sound/SoundDevice.h"
#include "engine/sound/SoundOgg.h"
#include "game/app/Game.h"
#include "game/flow/RODAGame.h"
#include "game/flow/elements/ElementAngles.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DObject.h"

namespace {

constexpr float kInViewX = -3.0f;
// The head's child 0 holds the eyes; the mouth is an object of the head.
constexpr char kMouthObject[] = "o_prof_mouth";
// The mouth changes frames this many times a second, choosing among the model's first ten.
constexpr float kMouthRate = 17.5f;
constexpr int kMouthFrames = 10;
// The head turns towards its look targets at these rates (about x, about y).
constexpr float kHeadRates[2] = {5.0f, 3.0f};
// Where the head looks while it talks: [low, high] about x and about y.
constexpr float kLookRanges[2][2] = {
    {-element_angles::kPi / 8.0f, -element_angles::kPi / 16.0f},
    {-(element_angles::kPi / 16.0f + element_angles::kPi / 20.0f), -element_angles::kPi / 20.0f}};
// The eyes look somewhere new this often, within pitch [-pi/8, 0] and yaw [-pi/4, 0].
constexpr double kEyeInterval = 0.75;
constexpr float kEyeRanges[2] = {-element_angles::kPi / 8.0f, -element_angles::kPi / 4.0f};
constexpr float kEyeRate = 10.0f;

// 0 to 1 from the engine's generator.
float RandomShare() {
    return static_cast<float>(NextRandomNumber()) / static_cast<float>(kRandomMax);
}

void ZeroTurns(M3DOMObject* mo) {
    if (!mo)
        return;
    mo->m_vRot = CVector3(0.0f, 0.0f, 0.0f);
    mo->m_vRotRel = CVector3(0.0f, 0.0f, 0.0f);
    mo->m_vAngularVelocity = CVector3(0.0f, 0.0f, 0.0f);
}

}  // namespace

void RODAGame::UpdateProfessor(double dt) {
    M3DOMObject* prof = m_pMOProf;
    if (!prof || !m_pGame)
        return;
    ProfessorState& state = m_Professor;
    if (prof->m_vTargetRel.x == kInViewX && !prof->m_bVisible) {
        prof->SetVisible(1);
        ZeroTurns(prof);
        ZeroTurns(prof->GetChild(0));
        state.fLookTarget[0] = state.fLookTarget[1] = 0.0f;
    }
    if (prof->m_bArrived && prof->m_vTargetRel.x == state.fRestX && prof->m_bVisible)
        prof->SetVisible(0);
    if (m_bStartScreen)
        return;
    if (!m_pGame->m_nSpeech) {
        if (prof->m_vTargetRel.x != state.fRestX || m_nVoiceOpened)
            SendProfessorBack();
        return;
    }
    CSoundDevice* device = m_pGame->m_pSoundDevice;
    const bool inView = prof->m_bArrived && prof->m_vTargetRel.x == kInViewX;
    if (inView && m_nVoiceOpened && device && !device->IsSoundPlaying(m_pVoiceStream)) {
        if (state.bClipStarted) {
            // The clip has ended.
            SendProfessorBack();
        } else if (PlayVoiceClip() < 0) {
            SendProfessorBack();
        } else {
            M3DOMObject* head = prof->GetChild(0);
            if (C3DObject* mouth = head ? head->FindOByName(kMouthObject) : nullptr) {
                mouth->m_nFrameA = 0;
                mouth->m_nFrameB = 1;
                mouth->m_fFrameBlend = 0.0f;
            }
            state.fMouthPhase = 0.0f;
            for (int axis = 0; axis < 2; ++axis)
                state.fLookTarget[axis] = kLookRanges[axis][0] + (kLookRanges[axis][1] - kLookRanges[axis][0]) * RandomShare();
        }
    }
    if (prof->m_bVisible)
        AnimateProfessor(dt);
}

void RODAGame::AnimateProfessor(double dt) {
    M3DOMObject* prof = m_pMOProf;
    ProfessorState& state = m_Professor;
    const auto step = static_cast<float>(dt);
    M3DOMObject* head = prof->GetChild(0);
    CSoundDevice* device = m_pGame->m_pSoundDevice;
    const bool talking = state.bClipStarted && device && device->IsSoundPlaying(m_pVoiceStream);
    if (C3DObject* mouth = talking && head ? head->FindOByName(kMouthObject) : nullptr) {
        state.fMouthPhase += kMouthRate * step;
        if (state.fMouthPhase >= 1.0f) {
            state.fMouthPhase = 0.0f;
            mouth->m_nFrameA = mouth->m_nFrameB;
            mouth->m_nFrameB = static_cast<uint32_t>(NextRandomNumber() % kMouthFrames);
        }
        mouth->m_fFrameBlend = state.fMouthPhase;
    }
    if (head) {
        float* angles[2] = {&head->m_vRot.x, &head->m_vRot.y};
        float* rates[2] = {&head->m_vAngularVelocity.x, &head->m_vAngularVelocity.y};
        for (int axis = 0; axis < 2; ++axis)
            *rates[axis] += (state.fLookTarget[axis] - *angles[axis] - *rates[axis]) * kHeadRates[axis] * step;
    }
    const auto t = static_cast<float>(m_pGame->m_fSceneClock);
    prof->m_vRot = CVector3(0.01f * std::sin(3.0f * t), 0.025f * std::sin(4.0f * t) - 0.02f, 0.01f * std::sin(3.5f * t));

    M3DOMObject* eyes = head ? head->GetChild(0) : nullptr;
    if (!eyes)
        return;
    // The eyes sit at the head's first two points where its model has them.
    const C3DObject* face = head->GetO(0);
    for (int i = 0; i < 2 && face && face->m_nPoints >= 2; ++i) {
        if (C3DObject* eye = eyes->GetO(i)) {
            const CVector3& at = face->m_pPoints[i].m_vWorldPos;
            eye->m_vPosRel = CVector3(at.x - eyes->m_vPos.x, at.y - eyes->m_vPos.y, at.z - eyes->m_vPos.z);
        }
    }
    state.dEyeTimer += dt;
    if (state.dEyeTimer >= kEyeInterval) {
        state.dEyeTimer = 0.0;
        for (int axis = 0; axis < 2; ++axis)
            state.fEyeTarget[axis] = kEyeRanges[axis] * RandomShare();
    }
    const float ease = std::min(1.0f, kEyeRate * step);
    eyes->m_vRot.x += (state.fEyeTarget[0] - eyes->m_vRot.x) * ease;
    eyes->m_vRot.y += (state.fEyeTarget[1] - eyes->m_vRot.y) * ease;
}
