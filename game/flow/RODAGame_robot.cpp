// The robot's wheels and its light, set from its on/off state by the switch, the run's set-up
// and the refresh alike.
#include "game/flow/ElementStates.h"
#include "game/flow/RODAGame.h"
#include "game/flow/elements/ElementHelpers.h"
#include "game/machines/PhysicsWorld.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DObject.h"

namespace {

constexpr float kRobotWheelForce = 0.1f;
// Facing left (a negative x scale) turns the wheels the other way.
constexpr float kWheelSpeedPerScale = -10.0f;

}  // namespace

void RODAGame::UpdateRobotDrive(M3DOMObject* robot) {
    C3DObject* body = robot ? robot->GetO(0) : nullptr;
    if (!body)
        return;
    const bool on = robot->m_fValF != 0.0f;
    const float speed = on ? kWheelSpeedPerScale * body->m_vScale.x : 0.0f;
    for (int i = 0; i < kRobotWheels; ++i) {
        const M3DOMObject* wheel = robot->GetChild(i);
        if (wheel && wheel->m_pHinge)
            CPhysicsWorld::SetHingeMotor(wheel->m_pHinge, kRobotWheelForce, speed);
    }
    SetShaderByName(body, on ? "robot_green" : "robot_red");
}
