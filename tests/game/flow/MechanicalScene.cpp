/*
 * Test fixture helpers that build the machine scene's mechanical elements from parts and models,
 * place one of each in a mixed scene, and switch the movers on by hand. The Define methods
 * register element definitions, which DefineMixedScene runs before Place, which looks them up by
 * name. LightMixedScene then walks the placed elements and sets the state fields the run reads,
 * stamping switch-ons with the scene clock. VoicesOf and Now read sound and clock state off the
 * fixture's game.
 */
#include "tests/game/flow/MechanicalScene.h"

#include "engine/sound/ScriptSound.h"
#include "engine/sound/SoundHandler.h"
#include "game/app/Game.h"
#include "game/flow/ElementTypes.h"
#include "game/machines/PhysicsWorld.h"
#include "game/scene/3DOMObject.h"
#include "tests/game/flow/RunFixture.h"
#include "tests/support/TestElements.h"

namespace {

// The second value of each MachineObject: kStill here for the bases and fixed parts, kLoose below
// for the ball, the balloon, the airship and the moving parts.
constexpr float kStill = 0.0f;
constexpr float kLoose = 1.5f;

}  // namespace

// Compares pointers along the world's body list, so an empty list gives false.
bool IsInWorld(const CPhysicsWorld& world, const CPhysicsBody* body) {
    for (auto* node = world.m_pBodies->m_pHead; node; node = node->m_pNext) {
        if (node->m_data == body)
            return true;
    }
    return false;
}

// Parts are joined with +; the ball part's text line comes out as "VELOCITY 2.000000", since
// std::to_string prints a float with six decimals.
void MechanicalSceneTest::DefineCannon() {
    DefineElements(MachineElement(
        kCannonName, element_type::kCannon, {MachineObject(kMachineTagged, kStill)},
        MachinePart("tmo_pass_cannon_barrel", 0.0f, 0.0f, {MachineObject(kMachineTagged, kStill)}) +
            MachinePart("tmo_heat_cannon_ball", 0.0f, 0.0f, {MachineObject(kMachineWheel, kLoose)},
                        {"VELOCITY " + std::to_string(kCannonBallSpeed)})));
}

void MechanicalSceneTest::DefineRocket() {
    DefineElements(MachineElement(
        kRocketName, element_type::kRocket, {MachineObject(kMachineTagged, kStill)},
        MachinePart("tmo_heat_rocket_rocket", 0.0f, 0.5f, {MachineObject(kMachineTagged, kLoose)},
                    {"VELOCITY " + std::to_string(kRocketThrust)})));
}

void MechanicalSceneTest::DefineCatapult() {
    DefineElements(MachineElement(
        kCatapultName, element_type::kCatapult, {MachineObject(kMachineBlock, kStill)},
        MachinePart("tmo_catapult_sling", 0.0f, 0.2f, {MachineObject(kMachineSling, kLoose)})));
}

void MechanicalSceneTest::DefineCrossbow() {
    DefineElements(MachineElement(
        kCrossbowName, element_type::kCrossbow, {MachineObject(kMachineTagged, kStill)},
        MachinePart("tmo_pass_crossbow_bolt", 0.0f, 0.3f, {MachineObject(kMachineBlock, kLoose)}) +
            MachinePart("tmo_pass_crossbow_trigger", 0.0f, -0.3f, {MachineObject(kMachineTagged, kLoose)})));
}

void MechanicalSceneTest::DefinePushButton() {
    DefineElements(MachineElement(
        kPushButtonName, element_type::kPushButton, {MachineObject(kMachineBlock, kStill)},
        MachinePart("tmo_power_pushbutton_lever", 0.0f, 0.25f, {MachineObject(kMachineTagged, kLoose)})));
}

void MechanicalSceneTest::DefineSwing() {
    DefineElements(MachineElement(kSwingName, element_type::kSingleSwing, {MachineObject(kMachineBlock, kStill)}));
}

void MechanicalSceneTest::DefineBalloonAndAirship() {
    DefineElements(MachineElement(kBalloonName, element_type::kBalloon, {MachineObject(kMachineTagged, kLoose)}) +
                   MachineElement(kAirshipName, element_type::kAirship, {MachineObject(kMachineTagged, kLoose)}));
}

void MechanicalSceneTest::DefineBall() {
    DefineElements(
        MachineElement(kPassBallName, element_type::kBallDense, {MachineObject(test_elements::kBallModel, kLoose)}));
}

void MechanicalSceneTest::DefineFloor() {
    DefineElements(MachineElement(kPassFloorName, element_type::kStaticPartA, {MachineObject(kMachinePlank, kStill)}));
}

void MechanicalSceneTest::DefineUnreachedGoal() {
    DefineElements(
        MachineElement(kUnreachedGoalName, element_type::kStaticPartB, {MachineObject(kMachineBlock, kStill)}));
}

// Every definition has to exist before Place names it.
void MechanicalSceneTest::DefineMixedScene() {
    DefineCannon();
    DefineRocket();
    DefineCatapult();
    DefineCrossbow();
    DefinePushButton();
    DefineSwing();
    DefineBalloonAndAirship();
    DefineBall();
    DefineFloor();
    DefineUnreachedGoal();
    // The ball at (-0.2, -0.379) sits above the catapult at (0, -0.8); "GOAL 1" goes to the
    // cannon, the rocket, the catapult, the crossbow, the push button and the unreached goal, and
    // only the airship gets "VALF 1".
    Place(PlacedAt(kPassFloorName, 0.0f, -1.0f) + PlacedAt(kCannonName, -3.0f, 1.0f, {"GOAL 1"}) +
          PlacedAt(kRocketName, -2.0f, 1.0f, {"GOAL 1"}) + PlacedAt(kCatapultName, 0.0f, -0.8f, {"GOAL 1"}) +
          PlacedAt(kPassBallName, -0.2f, -0.379f) + PlacedAt(kCrossbowName, 1.5f, 1.5f, {"GOAL 1"}) +
          PlacedAt(kPushButtonName, 3.0f, 1.0f, {"GOAL 1"}) + PlacedAt(kSwingName, 4.0f, 1.0f) +
          PlacedAt(kBalloonName, -4.0f, 0.0f) + PlacedAt(kAirshipName, 5.0f, 0.0f, {"VALF 1"}) +
          PlacedAt(kUnreachedGoalName, 6.0f, 3.0f, {"GOAL 1"}));
}

void MechanicalSceneTest::SwitchOnNow(M3DOMObject* element) {
    element->m_fValF = 1.0f;
    // The timer records the scene clock at the moment of the switch.
    element->m_dTimer = Now();
}

void MechanicalSceneTest::LightMixedScene() {
    // Placed returns null past the last element, which ends the loop.
    for (int i = 0; M3DOMObject* element = Placed(i); ++i) {
        const int32_t id = element->m_nTypeID;
        // These four are switched on the clock; the crossbow only has its state set to 1, and
        // every other element is left as placed.
        if (id == element_type::kCannon || id == element_type::kRocket || id == element_type::kSingleSwing ||
            id == element_type::kCatapult)
            SwitchOnNow(element);
        else if (id == element_type::kCrossbow)
            element->m_nValN = 1;
    }
}

int MechanicalSceneTest::VoicesOf(const char* sound) const {
    const CScriptSound* found = m_game->m_pSoundHandler->Find(sound);
    // -1 when the handler has no such sound, so it stays apart from a sound found with no voices.
    return found ? static_cast<int>(found->m_Voices.size()) : -1;
}

double MechanicalSceneTest::Now() const {
    return m_game->m_fSceneClock;
}
