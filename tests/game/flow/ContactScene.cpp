/*
 * Implements the contact fixture. It writes the block, bolt and blade models into the test root,
 * sets the application global in SetUp and clears it with the physics world in TearDown. It builds
 * single elements with live bodies and forms touch records that go straight to
 * RODAGame::OnContact. Build needs SetUp to have run, so that the controller and level exist;
 * Touch and Contact are static and use no fixture state.
 */
#include "tests/game/flow/ContactScene.h"

#include <cmath>

#include "engine/sound/ScriptSound.h"
#include "engine/sound/SoundHandler.h"
#include "game/app/Game.h"
#include "game/flow/ElementBits.h"
#include "game/flow/RODALevel.h"
#include "game/machines/PhysicsBody.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DObject.h"
#include "tests/support/TestElements.h"

namespace {

// One model: its name, its path under the root and the text written there.
struct ContactModel {
    const char* name;
    const char* file;
    const char* text;
};

// The sizes in this text are full widths; kContactBlockHalf (0.1) and kContactBoltHalf (0.2) are
// their halves.
const ContactModel kContactModels[] = {
    {kContactBlock, "data/models/contact_block.uzq",
     "part box size 0.2 0.2 0.2\nend\n\n"
     "tag Button\n    translate 0 0.1 0\nend\n"
     "tag Pike\n    translate 0.1 0 0\nend\n"
     "tag Heat\n    translate 0 -0.1 0\nend\n"
     "tag Wind01\nend\n\n"
     "box 0 0 0 0.1 0.1 0.1\n"},
    {kContactBolt, "data/models/contact_bolt.uzq",
     "part box size 0.4 0.1 0.1\nend\n\n"
     "tag Cut\n    translate 0.2 0 0\nend\n\n"
     "box 0 0 0 0.2 0.05 0.05\n"},
    {kContactBlade, "data/models/contact_blade.uzq",
     "part box size 0.2 0.2 0.2\nend\n\n"
     "tag Cut01\n    translate 0.1 0 0\nend\n\n"
     "box 0 0 0 0.1 0.1 0.1\n"},
};

}  // namespace

void ContactSceneTest::WriteRootFiles() {
    MachineSceneTest::WriteRootFiles();
    std::string error;
    // ASSERT_TRUE returns from this void method on the first failed write, so later models go
    // unwritten and the error text becomes the message.
    for (const ContactModel& model : kContactModels)
        ASSERT_TRUE(WriteTestModel(m_root, model.name, model.file, model.text, &error)) << error;
}

void ContactSceneTest::SetUp() {
    MachineSceneTest::SetUp();
    // Stops here when the base failed, so that nothing touches a game that may not exist.
    if (HasFatalFailure())
        return;
    // The handler reaches the controller through the application, as in the game.
    g_pGame = m_game.get();
    // A goal or target reached does not solve the experiment.
    Level().m_nGoalsNeeded = 100;
}

void ContactSceneTest::TearDown() {
    // Clears the world only when a controller exists, as after a SetUp that stopped early.
    if (m_game && m_game->m_pController)
        Controller().ClearPhysicsWorld();
    // Reset before the base teardown, so the global does not outlive this test.
    g_pGame = nullptr;
    MachineSceneTest::TearDown();
}

M3DOMObject* ContactSceneTest::Build(const std::string& definition, const char* name, float x, float y) {
    DefineElements(definition);
    const std::vector<M3DOMObject*> placed = Place(PlacedAt(name, x, y));
    // Zero or several placed elements give null, which the tests assert on.
    if (placed.size() != 1)
        return nullptr;
    M3DOMObject* element = placed[0];
    PlaceScene();
    Level().CreatePhysics(element, 0);
    PhysicsWorld().UpdateActive();
    element->m_nBits |= element_bits::kOnOff;
    element->m_nSortKey = -1;
    return element;
}

PhysicsContactInfo ContactSceneTest::Touch(CPhysicsBody* a, CPhysicsBody* b, const CVector3& at, float approach,
                                           float slide) {
    // Value-initialised, so every field not set below is zero.
    PhysicsContactInfo info{};
    info.pBodyA = a;
    info.pBodyB = b;
    info.vNormal = CVector3(0.0f, 1.0f, 0.0f);
    info.vPosition = at;
    info.vVelocityA = CVector3(0.0f, 0.0f, 0.0f);
    info.vVelocityB = CVector3(0.0f, 0.0f, 0.0f);
    info.fNormalSpeed = approach;
    info.fPointSpeedSq = slide;
    // A null body leaves its mass zeroed, as in a touch with an ownerless body.
    if (a)
        a->GetMass(&info.massA);
    if (b)
        b->GetMass(&info.massB);
    return info;
}

int ContactSceneTest::Contact(PhysicsContactInfo info) {
    // info is taken by value, so the handler gets this call's copy and the caller's record stays
    // as it was.
    return RODAGame::OnContact(&info);
}

void ContactSceneTest::SetClocks(double sceneClock, double totalStepTime) {
    m_game->m_fSceneClock = sceneClock;
    m_game->m_fTotalStepTime = totalStepTime;
}

CScriptSound* ContactSceneTest::Sound(RODAGame::EContactSound sound) const {
    return Controller().ContactSound(sound);
}

int ContactSceneTest::PlayingVoices(RODAGame::EContactSound sound) const {
    CScriptSound* script = Sound(sound);
    // Returns 0 when the controller has no such sound.
    if (!script)
        return 0;
    int playing = 0;
    for (const int voice : script->m_Voices)
        playing += script->IsVoicePlaying(voice) ? 1 : 0;
    return playing;
}

CVector3 TagAt(const M3DOMObject* element, const char* tag) {
    const ConnectionPoint* point = element ? element->FindTag(tag) : nullptr;
    // With NaNs every comparison fails, so a missing tag fails a position check instead of
    // matching the origin.
    return point ? point->m_vWorldPos : CVector3(NAN, NAN, NAN);
}

CVector3 Offset(const CVector3& p, float dx, float dy) {
    return CVector3(p.x + dx, p.y + dy, p.z);
}
