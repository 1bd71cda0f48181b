// The fixture of the experiment's tests: the controller set up on the fixture game root with
// the test elements and the game's scene shown, the editor's lab named "sandbox" in its folder,
// and experiments made from lab texts by the lab tool added to the controller's lab.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Vector3.h"
#include "tests/support/ExperimentRecords.h"
#include "tests/support/GameFlowFixture.h"

class CWorldContentRecord;
class RODALevel;
struct ConnectionPoint;

class ExperimentTest : public GameFlowTest {
protected:
    explicit ExperimentTest(ERoot root = ERoot::kFixture) : GameFlowTest(root) {}
    void SetUp() override;
    // Files a fixture adds to the game root before the game starts, such as models named in its
    // graphics script.
    virtual void WriteRootFiles() {}

    RODALevel& Level() const;
    // The experiment's record appended to the controller's lab; none (with the failure
    // reported) when the lab tool refuses the text.
    CWorldContentRecord* AddExperiment(const ExperimentText& experiment);
    // A lab text's experiment loaded into the level, which must succeed.
    void Load(const ExperimentText& experiment);
    // The message list's texts, oldest first.
    std::vector<std::string> Messages() const;
};

// The linked experiment: two posts linked by a belt, a cable and a rope; a ball aiming at a goal
// zone; two pipes end to end, not snapped; a plank. Two balls on the level bar, 77 s under the
// moon's gravity, a description of two lines. All locked but the second post when asked.
enum LinkedElement { kPostA, kPostB, kAimingBall, kZone, kPipeA, kPipeB, kLoosePlank, kLinkedElementCount };
inline constexpr int kLinkedLinks = 3;
ExperimentText LinkedExperiment(bool unlockSecondPost = false);
// The post's points of the belt, the cable and the rope.
extern const char* const kDrawnTags[kLinkedLinks];

// The element's connection point named tag; none when it has none.
ConnectionPoint* PointOf(const M3DOMObject* element, const char* tag);
// A plug node "tmo_power_plug" of VALF number under element, as a cable's end carries it.
M3DOMObject* AddPlugNode(M3DOMObject* element, float number);
// The children of mo named name.
int CountChildrenNamed(const M3DOMObject* mo, const char* name);
// The record's script as text; "<no body>" when the body does not hold its fields.
std::string ScriptOf(const CWorldContentRecord* record);
// The placed element at index of the level.
M3DOMObject* ElementAt(const RODALevel& level, int index);
// The level bar's entries as name and COUNT, in order.
std::vector<std::pair<std::string, int>> EntriesOf(const M3DOMObject* bar);
// "\t\t<name>\n\t\t{\n<lines each indented by three tabs>\t\t}\n": an element's node.
std::string ElementText(const char* name, const std::vector<std::string>& lines = {});
// A fuze's node with a point child at each position, in order, and its further lines.
std::string FuzeText(const std::vector<CVector3>& points, const std::vector<std::string>& lines = {});
