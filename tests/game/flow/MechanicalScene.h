// The mechanical elements on the machine scene: definitions of the cannon, the rocket, the
// catapult, the crossbow, the push button, the swing, the balloon and the airship built on the
// scene's models, a mixed scene of them, and what the tests read off them. The parts carry the
// names the run's set-up knows them by.
#pragma once

#include <string>

#include "tests/game/flow/MachineScene.h"

class CPhysicsBody;
class CPhysicsWorld;

inline constexpr char kCannonName[] = "tmo_pass_cannon";
inline constexpr char kRocketName[] = "tmo_pass_rocket";
inline constexpr char kCatapultName[] = "tmo_pass_catapult";
inline constexpr char kCrossbowName[] = "tmo_pass_crossbow";
inline constexpr char kPushButtonName[] = "tmo_pass_pushbutton";
inline constexpr char kSwingName[] = "tmo_pass_swing";
inline constexpr char kBalloonName[] = "tmo_pass_balloon";
inline constexpr char kAirshipName[] = "tmo_pass_airship";
inline constexpr char kPassBallName[] = "tmo_ball_pass";
inline constexpr char kPassFloorName[] = "tmo_pass_floor";
// An element with a goal that no run reaches: the runs here are never solved.
inline constexpr char kUnreachedGoalName[] = "tmo_pass_unreached";

// The cannon ball's speed towards the muzzle and out of it, and the rocket's thrust.
inline constexpr float kCannonBallSpeed = 2.0f;
inline constexpr float kRocketThrust = 5.0f;

// 1 when the body is among the world's bodies (a removed one is not).
bool IsInWorld(const CPhysicsWorld& world, const CPhysicsBody* body);

class MechanicalSceneTest : public MachineSceneTest {
protected:
    // Each definition once; the ball is the test elements' ball (radius 0.2) of the dense kind:
    // a lighter one bounces off the catapult's heavy sling in ODE's blow-ups.
    void DefineCannon();
    void DefineRocket();
    void DefineCatapult();
    void DefineCrossbow();
    void DefinePushButton();
    void DefineSwing();
    void DefineBalloonAndAirship();
    void DefineBall();
    void DefineFloor();
    void DefineUnreachedGoal();
    // Every definition above, and the scene of one of each (with the ball on the catapult's
    // sling and the unreached goal) placed.
    void DefineMixedScene();
    // As the run's actions would: the cannon's and the rocket's fuses lit now, the crossbow
    // triggered, the swing started, the catapult let go.
    void LightMixedScene();
    // An element's state switched on the game clock, as a flame or a touch does.
    void SwitchOnNow(M3DOMObject* element);

    // How many voices the sound has been played on.
    int VoicesOf(const char* sound) const;
    // The game clock.
    double Now() const;
};
