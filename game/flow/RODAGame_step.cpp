// The controller's fixed step: the start screen's animation or the game's panels (the element
// pass, the signal lamp, the score counters, the camera's zoom), then the run's physics in two
// half-steps and the reading back of what it did. It runs once per fixed sub-step of the
// application, after the object model's transform pass, and takes that sub-step's time.
#include <algorithm>
#include <cmath>

#include "engine/graphics/Camera.h"
#include "engine/gui/Wnd.h"
#include "engine/platform/InputDevice.h"
#include "game/app/Game.h"
#include "game/flow/ConnectionList.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/flow/ShaderValues.h"
#include "game/flow/StartScreenLamp.h"
#include "game/flow/VectorMeasures.h"
#include "game/machines/AttachedEffectList.h"
#include "game/machines/PhysicsWorld.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DObject.h"
#include "game/scene/FlipCounter.h"
#include "game/ui/WndDesktop.h"

namespace {

// The signal lamp's reflector turns at this speed about y while the run goes, and its glow
// shows at the top of each turn.
constexpr float kSignalSpeed = 5.0f;
constexpr int kSignalGlowObject = 2;
constexpr float kSignalGlowSharpness = 12.0f;
constexpr float kSignalGlowScale = 0.2f * 0.5f;
// The editor's element counter counts down from this.
constexpr int kEditorElementAllowance = 50;

// The camera's zoom: the key, where the eye stands when it is out and how far it comes in,
// how far the zoom's target may go, and how fast it moves per unit of its start distance.
constexpr int kZoomKey = 0x15;
constexpr int kZoomButton = 2;
constexpr float kEyeOut = -12.8f;
constexpr float kZoomDepth = 7.0f;
constexpr float kZoomReachX = 2.5f;
constexpr float kZoomReachY = 1.9f;
constexpr float kZoomSpeed = 4.0f;
constexpr float kLeastZoomDistance = 0.1f;

unsigned CounterValue(double value) {
    return value > 0.0 ? static_cast<unsigned>(std::min(value, 4294967295.0)) : 0u;
}

// Sends the camera's target towards a point, its start distance and speed set from how far
// it has to go.
void ZoomTowards(M3DOMObject* target, const CVector3& to) {
    target->m_vTarget = to;
    float start = Distance(target->m_vPos, to);
    if (start == 0.0f)
        start = kLeastZoomDistance;
    target->m_fValF = start;
    target->m_fVelocity = start * kZoomSpeed;
    target->m_bArrived = 0;
}

}  // namespace

void RODAGame::Step() {
    if (!m_pGame || m_pGame->m_bPaused || m_pGame->m_bDemoScreen)
        return;
    const double dt = m_pGame->m_fStepTime;
    if (m_bStartScreen) {
        StepStartScreen(dt);
    } else {
        if (m_pLevel)
            m_pLevel->UpdateElements();
        StepSignalLamp(dt);
        StepCounters(dt);
        StepCamera();
        StepDraggedCable(dt);
    }
    if (m_pConnections)
        m_pConnections->Step(dt, m_pLevel && m_pLevel->m_bRunning ? 1 : 0);
    if (m_pAttachedEffects)
        m_pAttachedEffects->Update(dt);
    if (m_pLevel && m_pLevel->m_bRunning && m_pPhysicsWorld) {
        m_pPhysicsWorld->Step(dt * 0.5);
        m_pPhysicsWorld->Step(dt * 0.5);
        m_pLevel->UpdateByType();
    }
    if (m_bStartScreen && m_pPhysicsWorld) {
        m_pPhysicsWorld->Step(dt);
        if (m_pStartScreenLamp)
            m_pStartScreenLamp->Update();
    }
}

void RODAGame::StepSignalLamp(double dt) {
    M3DOMObject* reflector = m_pMOSignalLamp ? m_pMOSignalLamp->GetChild(0) : nullptr;
    if (!reflector)
        return;
    const float target = m_pLevel && m_pLevel->m_bRunning ? kSignalSpeed : 0.0f;
    float& speed = reflector->m_vAngularVelocity.y;
    speed += (target - speed) * static_cast<float>(dt);
    const float glow =
        std::pow(std::fabs(std::sin(reflector->m_vRot.y)), kSignalGlowSharpness) * speed * kSignalGlowScale;
    SetShaderGlow(m_pMOSignalLamp->GetO(kSignalGlowObject), glow);
}

void RODAGame::StepCounters(double dt) {
    if (!m_pLevel)
        return;
    if (CFlipCounter* experiment = m_pCounters[kExperimentScore])
        experiment->Update(dt, CounterValue(m_pLevel->m_dTimeLeft));
    if (!m_bModeGame) {
        if (CFlipCounter* elements = m_pCounters[kElementCount])
            elements->Update(dt, CounterValue(kEditorElementAllowance - m_nElementsPlaced));
        return;
    }
    if (CFlipCounter* bonus = m_pCounters[kExperimentBonus])
        bonus->Update(dt, m_pLevel->m_nBonus);
    if (CFlipCounter* score = m_pCounters[kScore])
        score->Update(dt, CounterValue(m_nScore));
}

void RODAGame::StepCamera() {
    CCamera* camera = m_pGame->m_pCamera;
    M3DOMObject* target = m_pMOCameraTarget;
    if (!camera)
        return;
    CVector3 eye = camera->m_vPosition;
    if (target && target->m_bArrived && m_nCameraZoom == 2) {
        m_nCameraZoom = 0;
        eye.z = kEyeOut;
    }
    CInputDevice* input = m_pGame->m_pInputDevice;
    const bool requested = (input && (input->IsKeyDown(kZoomKey) || input->GetMouseButton(kZoomButton))) ||
                           m_bZoomHold;
    if (target && !requested && m_nCameraZoom == 1 && target->m_bArrived) {
        ZoomTowards(target, CVector3(0.0f, 0.0f, 0.0f));
        m_nCameraZoom = 2;
    }
    const bool gameFocused = g_pFocusWindow && g_pFocusWindow == m_pGame->m_pDesktop;
    if (target && requested && gameFocused && m_nCameraZoom == 0 && m_pMOCursor) {
        const CVector3& pointer = m_pMOCursor->m_vPos;
        ZoomTowards(target, CVector3(std::clamp(pointer.x, -kZoomReachX, kZoomReachX),
                                     std::clamp(pointer.y, -kZoomReachY, kZoomReachY), pointer.z));
        m_nCameraZoom = 1;
    }
    if (!target)
        return;
    // How far the zoom still has to go, from 1 at its start to 0 on arrival.
    const float left = target->m_fValF != 0.0f ? Distance(target->m_vPos, target->m_vTarget) / target->m_fValF : 0.0f;
    if (m_nCameraZoom == 1)
        eye.z = kZoomDepth - left * kZoomDepth + kEyeOut;
    else if (m_nCameraZoom == 2)
        eye.z = left * kZoomDepth + kEyeOut;
    eye.x = target->m_vPos.x;
    eye.y = target->m_vPos.y;
    camera->SetEye(eye);
    camera->SetTarget(target->m_vPos);
    camera->Apply(m_pGame->m_pRenderDevice);
}
