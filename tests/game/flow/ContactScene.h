// The fixture of the contact reactions' tests: the machine scene with models whose tags the
// reactions look for, elements built in code with their bodies made as a run makes them
// (CreatePhysics) in the controller's world on real ODE, the application set as the one the
// handler reaches, and touch records for direct calls of the handler.
#pragma once

#include <string>

#include "engine/core/Vector3.h"
#include "game/flow/RODAGame.h"
#include "game/machines/PhysicsWorld.h"
#include "tests/game/flow/MachineScene.h"

class CPhysicsBody;
class CScriptSound;
class M3DOMObject;

// A block 0.2 wide and high with the tags of the touched parts: "Button" on its top (0, 0.1),
// "Pike" on its right (0.1, 0), the flame holder "Heat" below (0, -0.1) and the wind point
// "Wind01" at its centre.
inline constexpr char kContactBlock[] = "MODEL_CONTACT_BLOCK";
// A crossbow bolt: a box 0.4 long and 0.1 high with its "Cut" tag at its tip (0.2, 0).
inline constexpr char kContactBolt[] = "MODEL_CONTACT_BOLT";
// A scissors' blade: a block like the one above with its "Cut01" tag on its right (0.1, 0).
inline constexpr char kContactBlade[] = "MODEL_CONTACT_BLADE";
inline constexpr float kContactBlockHalf = 0.1f;
inline constexpr float kContactBoltHalf = 0.2f;

class ContactSceneTest : public MachineSceneTest {
protected:
    void WriteRootFiles() override;
    void SetUp() override;
    void TearDown() override;

    // The definition read, one element of it (name) placed at x, y, the scene placed and its
    // bodies made: the element, with the on/off bit and no voice, as a run's set-up leaves it.
    M3DOMObject* Build(const std::string& definition, const char* name, float x, float y);
    // A touch of body a (the moving one) with b at `at`: the normal up, both bodies still, A
    // moving into the touch at approach and sliding at slide, A's mass its body's.
    static PhysicsContactInfo Touch(CPhysicsBody* a, CPhysicsBody* b, const CVector3& at, float approach = -2.0f,
                                    float slide = 2.0f);
    // The handler's result.
    static int Contact(PhysicsContactInfo info);
    // The game clock and the total step time.
    void SetClocks(double sceneClock, double totalStepTime = 0.0);
    CScriptSound* Sound(RODAGame::EContactSound sound) const;
    // The voices of the sound that are playing: a sound played gained one.
    int PlayingVoices(RODAGame::EContactSound sound) const;
};

// The world position of the element's first point whose name holds tag; NaNs without one.
CVector3 TagAt(const M3DOMObject* element, const char* tag);
// p moved by dx, dy.
CVector3 Offset(const CVector3& p, float dx, float dy);
