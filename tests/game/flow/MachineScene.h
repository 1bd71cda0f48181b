// The machine scene: the fixture of the tests of how the machines' elements behave in a run.
//
// It is the run's fixture (the controller set up on the fixture game root, the game's scene
// shown, the physics world on real ODE, sound on OpenAL Soft's null output) with an empty
// experiment loaded, the game's sounds loaded and on, the controller in game mode and off the
// start screen. Before the game
// starts, the model tool makes the machine models below into the root's graphics script.
//
// A test writes its elements as object-model script text in two steps:
//   1. DefineElements: the element definitions, read into the world's templates. A definition
//      is what an element script holds: a node with its ID, BKS 1, its objects (each with its
//      MODEL and its VALUE, the physics mode) and its parts. MachineElement, MachinePart and
//      MachineObject write such text; object names are made from their node's name, so that
//      every object of every definition has its own (the run's restore finds objects by name).
//   2. Place: nodes under the level's placed elements, each cloned from the definition of its
//      name, with the lines the instance adds (PlacedAt's position, VALF, VALN...).
// Then StartRun starts the run as the game does (RODALevel::StartStop: the experiment stored
// and restored, the run prepared and the physics world built by BuildPhysicsWorld, which calls
// SetUpMechanisms); Steps runs the application's fixed step; StopRun stops it as the game does
// and checks that the world was emptied before the elements were deleted. The placed elements
// are new nodes after every start and stop: look them up again with Placed(i).
//
//   DefineElements(MachineElement("tmo_box", element_type::kStaticPartA, {MachineObject(kMachineBlock, 1.0f)}));
//   Place(PlacedAt("tmo_box", 0.0f, 1.0f));
//   StartRun();
//   Steps(100);
//   ... Placed(0)->m_pBody ...
//   StopRun();
#pragma once

#include <string>
#include <vector>

#include "tests/game/flow/RunFixture.h"

class CPhysicsBody;
class M3DOMObject;

// The machine models. The block is 0.2 wide and high, with the tags the hinges are anchored at:
// "Mechanic01" 0.1 right of its centre, "Mechanic02" 0.1 left, "MountBar" 0.1 above, "Wheel"
// at its centre. The wheel is a sphere of radius 0.1; the plank a box 2 long and 0.2 high.
inline constexpr char kMachineBlock[] = "MODEL_MACHINE_BLOCK";
inline constexpr char kMachineWheel[] = "MODEL_MACHINE_WHEEL";
inline constexpr char kMachinePlank[] = "MODEL_MACHINE_PLANK";
// The tagged block is the block with the tags of the mechanical elements: "Mechanic01" 0.1 right
// of its centre, "Ammo" at its upper left corner, "Catch" 0.3 above and "Test" 0.3 below its
// centre, "Push" 0.1 left, "Direction" at its centre pointing along x, "Smoke" and "Explode"
// at its centre, "Engine" 0.1 below, and "Wind" and "Force" 0.1 above.
inline constexpr char kMachineTagged[] = "MODEL_MACHINE_TAGGED";
// The sling is a light arm 0.6 long and 0.04 high, "Mechanic01" at its right end and "Ammo" on
// top of its left end.
inline constexpr char kMachineSling[] = "MODEL_MACHINE_SLING";
inline constexpr float kMachineBlockHalf = 0.1f;
inline constexpr float kMachineWheelRadius = 0.1f;

// One object of a definition: its model and VALUE (below 1 a frozen body, 1 a moving one the
// wind pushes, 1.5 a moving one it does not), then any further lines of its block.
struct MachineObjectText {
    std::string model;
    float value;
    std::vector<std::string> lines;
};
MachineObjectText MachineObject(const char* model, float value, const std::vector<std::string>& lines = {});

// A part of a definition: a node without BKS placed relative to its element.
std::string MachinePart(const char* name, float x, float y, const std::vector<MachineObjectText>& objects,
                        const std::vector<std::string>& lines = {});
// A definition: ID id, BKS 1, the lines, the objects, then the parts' text.
std::string MachineElement(const char* name, int id, const std::vector<MachineObjectText>& objects,
                           const std::string& parts = "", const std::vector<std::string>& lines = {});

// One placed element at the world position x, y, as the player's drop leaves it: not placed
// from the level, so that what the physics reads back into it stays.
std::string PlacedAtWorld(const char* name, float x, float y, const std::vector<std::string>& lines = {});

class MachineSceneTest : public RunTest {
protected:
    // On a copy of the default data set, its own templates and models stand beside the
    // machine models.
    explicit MachineSceneTest(ERoot root = ERoot::kFixture) : RunTest(root) {}
    void WriteRootFiles() override;
    void SetUp() override;

    // The definitions read into the world's templates; they must read without an error.
    void DefineElements(const std::string& definitions);
    // The nodes read under the level's placed elements: the new elements, in order.
    std::vector<M3DOMObject*> Place(const std::string& nodes);
    // The first experiment of the lab text in file, made into a record by the lab tool and
    // restored into the level; it must restore.
    void LoadLabText(const std::string& file);
    // The placed element at index; none when there are fewer.
    M3DOMObject* Placed(int index) const;
    // The element and its subtree scaled by -1 in x, as the flip does.
    static void Flip(M3DOMObject* element);

    // The run started as the game starts it; it must start.
    void StartRun();
    // fixed steps of 0.01 s of the application.
    void Steps(int count);
    // The run stopped as the game stops it; the world must be empty.
    void StopRun();
    // The world's bodies whose owner is a node of the level (the element bars' are not).
    std::vector<CPhysicsBody*> LevelBodies() const;
};
