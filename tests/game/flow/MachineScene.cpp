/*
 * Sets up the machine scene fixture and turns script text into scene content. It writes the
 * machine models into the root's model files before the game starts. Small helpers compose
 * definition and placement text, and the scripter reads that text either into the world's
 * templates or under the level's placed elements. StartRun and StopRun toggle the run through
 * RODALevel::StartStop and check the running flag on both sides. StopRun also checks that the
 * physics world holds no bodies or force fields afterwards. LevelBodies keeps only the world's
 * bodies whose owner lies under the level's elements.
 */
#include "tests/game/flow/MachineScene.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/sound/SoundHandler.h"
#include "game/files/WorldContent.h"
#include "game/app/Game.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/machines/PhysicsBody.h"
#include "game/machines/PhysicsWorld.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMScripter.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DOMWorld.h"
#include "tests/game/flow/FixedSteps.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestElements.h"

namespace {

// One machine model: the name placed elements refer to, the file written under the root, and the
// model tool's text for that file.
struct MachineModel {
    const char* name;
    const char* file;
    const char* text;
};

// The sizes are the header's.
const MachineModel kMachineModels[] = {
    {kMachineBlock, "data/models/machine_block.uzq",
     "part box size 0.2 0.2 0.2\nend\n\n"
     "tag Mechanic01\n    translate 0.1 0 0\nend\n"
     "tag Mechanic02\n    translate -0.1 0 0\nend\n"
     "tag MountBar\n    translate 0 0.1 0\nend\n"
     "tag Wheel\nend\n\n"
     "box 0 0 0 0.1 0.1 0.25\n"},
    {kMachineWheel, "data/models/machine_wheel.uzq",
     "part sphere radius 0.1 segments 12 rings 6\nend\n\nsphere 0 0 0 0.1\n"},
    {kMachinePlank, "data/models/machine_plank.uzq", "part box size 2 0.2 0.5\nend\n\nbox 0 0 0 1 0.1 0.25\n"},
    {kMachineSling, "data/models/machine_sling.uzq",
     "part box size 0.6 0.04 0.1\nend\n\n"
     "tag Mechanic01\n    translate 0.3 0 0\nend\n"
     "tag Ammo\n    translate -0.3 0.02 0\nend\n\n"
     "box 0 0 0 0.3 0.02 0.05\n"},
    {kMachineTagged, "data/models/machine_tagged.uzq",
     "part box size 0.2 0.2 0.2\nend\n\n"
     "tag Mechanic01\n    translate 0.1 0 0\nend\n"
     "tag Ammo\n    translate -0.1 0.1 0\nend\n"
     "tag Catch\n    translate 0 0.3 0\nend\n"
     "tag Test\n    translate 0 -0.3 0\nend\n"
     "tag Push\n    translate -0.1 0 0\nend\n"
     "tag Direction\n    rotate y 90\nend\n"
     "tag Smoke\nend\n"
     "tag Engine\n    translate 0 -0.1 0\nend\n"
     "tag Explode\nend\n"
     "tag Wind\n    translate 0 0.1 0\nend\n"
     "tag Force\n    translate 0 0.1 0\nend\n\n"
     "box 0 0 0 0.1 0.1 0.25\n"},
};

// Formats with %g so script numbers stay short, for example 1.0f gives "1" and 0.5f gives "0.5".
// At the default precision, 32 characters is enough room for any float.
std::string Number(float value) {
    char text[32];
    snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

// The scripts' lines end in CR LF; the texts here are written with LF alone and converted
// when they are read.

// The objects' blocks, named o_<node>_<index>.
std::string ObjectsText(const char* node, const std::vector<MachineObjectText>& objects) {
    // Object names are o_<node>_<index>, so two objects under "tmo_box" become o_tmo_box_0 and
    // o_tmo_box_1. They are unique across definitions as long as the node names are.
    std::string text;
    for (size_t i = 0; i < objects.size(); ++i) {
        text += "3DO o_" + std::string(node) + "_" + std::to_string(i) + "\n{\nMODEL " + objects[i].model +
                "\nVALUE " + Number(objects[i].value) + "\n";
        for (const std::string& line : objects[i].lines)
            text += line + "\n";
        text += "}\n";
    }
    return text;
}

// The walk starts at mo itself, so an object counts as inside itself. A null mo returns false.
bool IsInside(const M3DOMObject* mo, const M3DOMObject* ancestor) {
    for (; mo; mo = mo->GetParent()) {
        if (mo == ancestor)
            return true;
    }
    return false;
}

}  // namespace

MachineObjectText MachineObject(const char* model, float value, const std::vector<std::string>& lines) {
    return {model, value, lines};
}

std::string MachinePart(const char* name, float x, float y, const std::vector<MachineObjectText>& objects,
                        const std::vector<std::string>& lines) {
    // For example, MachinePart("arm", 0.5f, 0.0f, ...) begins "arm\n{\nPOSREL 0.5, 0, 0\n". The
    // caller's lines come next, then the objects, then the closing brace.
    std::string text = std::string(name) + "\n{\nPOSREL " + Number(x) + ", " + Number(y) + ", 0\n";
    for (const std::string& line : lines)
        text += line + "\n";
    return text + ObjectsText(name, objects) + "}\n";
}

std::string MachineElement(const char* name, int id, const std::vector<MachineObjectText>& objects,
                           const std::string& parts, const std::vector<std::string>& lines) {
    // The parts' text goes inside the element's braces, after its objects, so each part is read as
    // a child node of the element.
    std::string text = std::string(name) + "\n{\nID " + std::to_string(id) + "\nBKS 1\n";
    for (const std::string& line : lines)
        text += line + "\n";
    return text + ObjectsText(name, objects) + parts + "}\n";
}

std::string PlacedAtWorld(const char* name, float x, float y, const std::vector<std::string>& lines) {
    // The POS line comes first, ahead of the caller's lines, and the whole set goes to PlacedAt
    // with the same x and y.
    std::vector<std::string> all{"POS " + Number(x) + ", " + Number(y) + ", 0"};
    all.insert(all.end(), lines.begin(), lines.end());
    return PlacedAt(name, x, y, all);
}

void MachineSceneTest::WriteRootFiles() {
    std::string error;
    // An ASSERT inside the loop returns from WriteRootFiles on the first model that fails to
    // write, so later models are not written.
    for (const MachineModel& model : kMachineModels)
        ASSERT_TRUE(WriteTestModel(m_root, model.name, model.file, model.text, &error)) << error;
}

void MachineSceneTest::SetUp() {
    RunTest::SetUp();
    // If the base set-up failed fatally, stop here; the sound and level steps below depend on it.
    if (HasFatalFailure())
        return;
    // The elements' sounds, as the application's start-up loads them.
    ASSERT_EQ(m_game->InitSound(), 1);
    // On, as the "Sound" setting turns them on: the looping sounds get voices.
    m_game->m_pSoundHandler->m_nSoundEnabled = 1;
    // An empty experiment, so each test starts with no placed elements.
    LoadPlaced("");
    Controller().m_bModeGame = 1;
    Controller().m_bStartScreen = 0;
}

void MachineSceneTest::DefineElements(const std::string& definitions) {
    M3DOMWorld* world = m_game->m_pWorld;
    const std::string text = Crlf("TEMPLATES\n{\n" + definitions + "}\n");
    M3DOMObject* templates = world->m_pTemplateTree->m_pRoot;
    // Templates read from here on are appended after this count, so the loop below checks only the
    // new ones.
    const int before = templates->m_pList->m_nCount;
    world->m_pScripter->AddScriptMOsFromMemory(world->m_pInstanceTree->m_pRoot, text.c_str(),
                                               static_cast<int>(text.size()), 1);
    ASSERT_EQ(world->m_pScripter->GetErrorCount(), 0) << world->m_pScripter->GetFirstError();
    // A placed element takes the first template of its name: a definition named like one the
    // game root already holds would never be used.
    for (int i = before; i < templates->m_pList->m_nCount; ++i) {
        // FindByName returns the first template with that name. If it is not this new one, an
        // older template shadows the definition.
        const M3DOMObject* defined = templates->GetChild(i);
        EXPECT_EQ(world->m_pTemplateTree->FindByName(defined->m_szName), defined)
            << defined->m_szName << " is already a template of the game root";
    }
}

std::vector<M3DOMObject*> MachineSceneTest::Place(const std::string& nodes) {
    M3DOMObject* placed = Level().m_pElements;
    // New nodes are appended after this count, so the loop below returns exactly the placed
    // elements, in script order.
    const int before = placed->m_pList->m_nCount;
    M3DOMWorld* world = m_game->m_pWorld;
    const std::string text = Crlf(nodes);
    world->m_pScripter->AddScriptMOsFromMemory(placed, text.c_str(), static_cast<int>(text.size()), 1);
    // EXPECT rather than ASSERT, so the nodes that were added are still returned after a script
    // error.
    EXPECT_EQ(world->m_pScripter->GetErrorCount(), 0) << world->m_pScripter->GetFirstError();
    std::vector<M3DOMObject*> added;
    for (int i = before; i < placed->m_pList->m_nCount; ++i)
        added.push_back(placed->GetChild(i));
    return added;
}

void MachineSceneTest::LoadLabText(const std::string& file) {
    // Read in binary so the file's line endings reach the lab tool unchanged.
    std::ifstream in(file, std::ios::binary);
    ASSERT_TRUE(in) << file;
    std::stringstream text;
    text << in.rdbuf();
    CWorldContent* lab = Controller().m_pLab;
    const int before = lab->GetCount();
    std::string error;
    ASSERT_TRUE(AddExperimentRecords(text.str(), lab, &error)) << file << ": " << error;
    ASSERT_GT(lab->GetCount(), before);
    // The first record added sits at index before, the count taken ahead of the import.
    ASSERT_NE(Level().LoadCurrent(lab->GetRecord(before)), 0u) << file;
}

M3DOMObject* MachineSceneTest::Placed(int index) const {
    return ElementAt(Level(), index);
}

void MachineSceneTest::Flip(M3DOMObject* element) {
    element->SetScale(-element->m_vScale.x, element->m_vScale.y, element->m_vScale.z, 1);
}

void MachineSceneTest::StartRun() {
    // The ASSERT before StartStop stops a second start that would instead stop a run already
    // going.
    ASSERT_EQ(Level().m_bRunning, 0u);
    Level().StartStop();
    ASSERT_EQ(Level().m_bRunning, 1u);
}

void MachineSceneTest::Steps(int count) {
    RunSubSteps(m_game.get(), count);
}

void MachineSceneTest::StopRun() {
    ASSERT_EQ(Level().m_bRunning, 1u);
    Level().StartStop();
    EXPECT_EQ(Level().m_bRunning, 0u);
    // Emptied before the restore deleted the elements the bodies and fields pointed at.
    EXPECT_EQ(PhysicsWorld().m_pBodies->m_nCount, 0);
    EXPECT_EQ(PhysicsWorld().m_pForceFields->m_nCount, 0);
}

std::vector<CPhysicsBody*> MachineSceneTest::LevelBodies() const {
    std::vector<CPhysicsBody*> bodies;
    for (CPhysicsBody* body : Bodies()) {
        // A body's owner is treated as an object-model node; bodies of nodes outside the level's
        // elements, such as the element bars', are left out.
        if (IsInside(static_cast<const M3DOMObject*>(body->m_pOwner), Level().m_pElements))
            bodies.push_back(body);
    }
    return bodies;
}
