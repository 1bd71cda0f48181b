/*
 * Puts the test-only elements into a game root and loads them into a running world. Each model
 * text is built by the model tool into a file under data/models. That file is then named in the
 * game's graphics script as a model-type block under its resource name. After the models, the
 * element script is written with CRLF line ends, followed by the effect test elements. Loading
 * reads kScript into the instance tree's root and then loads the effect elements, so the files
 * must be written first.
 */
#include "tests/support/TestElements.h"

#include <filesystem>
#include <system_error>

#include "engine/core/ValueScript.h"
#include "engine/graphics/Gfx.h"
#include "game/app/GameFiles.h"
#include "game/files/ScriptKey.h"
#include "game/scene/3DOMScripter.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DOMWorld.h"
#include "tests/support/EffectTestElements.h"
#include "tests/support/GameRoot.h"
#include "tests/support/TempDir.h"
#include "tests/support/ToolModel.h"

namespace {

using namespace test_elements;

// One model: `name` is its graphics resource, `file` is its path relative to the root, and `text`
// is the model tool's input.
struct TestModel {
    const char* name;
    const char* file;
    const char* text;
};

// The shapes' sizes are those of the header's constants.
const TestModel kModels[] = {
    {kBallModel, "data/models/test_ball.uzq",
     "part sphere radius 0.2 segments 12 rings 6\nend\n\nsphere 0 0 0 0.2\n"},
    {kPlankModel, "data/models/test_plank.uzq", "part plank size 2 0.2 0.5\nend\n\nbox 0 0 0 1 0.1 0.25\n"},
    {"MODEL_TEST_PIPE", "data/models/test_pipe.uzq",
     "part cylinder radius 0.08 length 1 segments 12\n    rotate y 90\nend\n\n"
     "tag Pipe01\n    rotate y -90\n    translate -0.5 0 0\nend\n"
     "tag Pipe02\n    rotate y 90\n    translate 0.5 0 0\nend\n\nbox 0 0 0 0.5 0.08 0.25\n"},
    {"MODEL_TEST_GEAR", "data/models/test_gear.uzq",
     "part gear radius 0.4 teeth 12 depth 0.08 length 0.2 hole 0.05\nend\n\ntag Gear\nend\n\nsphere 0 0 0 0.4\n"},
    {"MODEL_TEST_ZONE", "data/models/test_zone.uzq", "part box size 0.8 0.8 0.05\nend\n\nbox 0 0 0 0.4 0.4 0.25\n"},
    {"MODEL_TEST_CANDLE", "data/models/test_candle.uzq",
     "part cylinder radius 0.06 length 0.4\n    rotate x 90\nend\n\ntag Heat\n    translate 0 0.25 0\nend\n\n"
     "box 0 0 0 0.06 0.2 0.25\n"},
    {"MODEL_TEST_POST", "data/models/test_post.uzq",
     "part box size 0.2 0.2 0.2\nend\n\ntag Wheel01\nend\n\ntag Power01\n    translate 0 0.1 0\nend\n\n"
     "tag Rope01\n    translate 0 -0.1 0\nend\n\nbox 0 0 0 0.1 0.1 0.25\n"},
    {kPipeEndModel, "data/models/test_pipe_end.uzq",
     "part box size 0.333 0.16 0.16\nend\n\ntag Pipe01\n    rotate y 90\n    translate 0.1665 0 0\nend\n\n"
     "box 0 0 0 0.1665 0.08 0.25\n"},
    {kPointerModel, "data/models/test_pointer.uzq",
     "part box size 0.4 0.2 0.2\nend\n\ntag Direction\n    rotate y 90\n    translate 0.3 0 0\nend\n"
     "tag Heat01\n    rotate y 90\n    translate 0.3 0.05 0\nend\n\nbox 0 0 0 0.2 0.1 0.25\n"},
};

// Every template an element: BKS 1 on its root. Objects without a shader are drawn unlit.
const char kScriptText[] =
    "//#TOLP_SCRIPT#\n"
    "// Elements for the tests, read after the game's own element script.\n"
    "TEMPLATES\n"
    "{\n"
    "\ttmo_ball_test\n\t{\n\t\tID 13\n\t\tBKS 1\n"
    "\t\t3DO o_ball_test\n\t\t{\n\t\t\tMODEL MODEL_TEST_BALL\n\t\t\tVALUE 0.0\n\t\t}\n\t}\n"
    "\ttmo_test_plank\n\t{\n\t\tID 5\n\t\tBKS 1\n"
    "\t\t3DO o_test_plank\n\t\t{\n\t\t\tMODEL MODEL_TEST_PLANK\n\t\t\tVALUE 0.0\n\t\t}\n\t}\n"
    "\ttmo_test_pipe\n\t{\n\t\tID 20\n\t\tBKS 1\n\t\tTAGSNAP 1\n"
    "\t\t3DO o_test_pipe\n\t\t{\n\t\t\tMODEL MODEL_TEST_PIPE\n\t\t\tVALUE 0.0\n\t\t}\n\t}\n"
    "\ttmo_test_gear\n\t{\n\t\tID 6\n\t\tBKS 1\n\t\tVALN 12\n"
    "\t\t3DO o_test_gear\n\t\t{\n\t\t\tMODEL MODEL_TEST_GEAR\n\t\t\tVALUE 0.0\n\t\t}\n\t}\n"
    "\ttmo_test_goal_zone\n\t{\n\t\tID 8\n\t\tBKS 1\n"
    "\t\t3DO o_test_goal_zone\n\t\t{\n\t\t\tMODEL MODEL_TEST_ZONE\n\t\t\tVALUE 0.0\n\t\t}\n\t}\n"
    "\ttmo_candle_test\n\t{\n\t\tBKS 1\n\t\tVALF 1.0\n"
    "\t\t3DO o_candle_test\n\t\t{\n\t\t\tMODEL MODEL_TEST_CANDLE\n\t\t\tVALUE 0.0\n\t\t}\n"
    "\t\ttmo_candle_test_flame\n\t\t{\n\t\t\tID 3\n\t\t\tPOSREL 0, 0.25, 0\n\t\t}\n\t}\n"
    "\ttmo_test_post\n\t{\n\t\tBKS 1\n"
    "\t\t3DO o_test_post\n\t\t{\n\t\t\tMODEL MODEL_TEST_POST\n\t\t\tVALUE 0.0\n\t\t}\n\t}\n"
    "\ttmo_airship_test\n\t{\n\t\tID 62\n\t\tBKS 1\n"
    "\t\t3DO o_airship_test\n\t\t{\n\t\t\tMODEL MODEL_TEST_PLANK\n\t\t\tVALUE 0.0\n\t\t}\n"
    "\t\ttmo_airship_test_gondola\n\t\t{\n\t\t\tPOSREL 0, -0.3, 0\n"
    "\t\t\t3DO o_airship_test_gondola\n\t\t\t{\n\t\t\t\tMODEL MODEL_TEST_BALL\n\t\t\t\tVALUE 0.0\n\t\t\t}\n"
    "\t\t}\n\t}\n"
    "\ttmo_arrow_test\n\t{\n\t\tID 84\n\t\tBKS 1\n"
    "\t\t3DO o_arrow_test\n\t\t{\n\t\t\tMODEL MODEL_TEST_ZONE\n\t\t\tVALUE 0.0\n\t\t}\n\t}\n"
    "\ttmo_bonus_bird_test\n\t{\n\t\tBKS 1\n"
    "\t\t3DO o_bonus_bird_test\n\t\t{\n\t\t\tMODEL MODEL_TEST_BALL\n\t\t\tVALUE 0.0\n\t\t}\n\t}\n"
    "}\n";

}  // namespace

bool WriteTestModel(const GameRoot& root, const char* name, const char* file, const char* text, std::string* error) {
    // A failure to make the directory is kept here rather than reported on its own. If the folder
    // is missing, the model write below fails and reports the path instead.
    std::error_code failure;
    std::filesystem::create_directories(root.File("data/models"), failure);
    if (!WriteToolModelFile(root.File(file), text, error))
        return false;
    // The block's name is the resource name that element scripts use after MODEL. Its File entry
    // is the root-relative path, so the game finds the model from the graphics script.
    CValueScript block;
    block.m_sName = name;
    block.SetString("Type", CGfx::kTypeModel);
    block.SetString("File", file);
    // On failure the error names the script and the resource block, not the model file, which has
    // already been written.
    if (!block.Save(root.File(kGameGfxScriptPath).c_str())) {
        *error = std::string(kGameGfxScriptPath) + ": cannot add [" + name + "]";
        return false;
    }
    return true;
}

bool WriteTestElements(const GameRoot& root, std::string* error) {
    // Stops at the first model that fails, leaving the models before it already in the root.
    for (const TestModel& model : kModels) {
        if (!WriteTestModel(root, model.name, model.file, model.text, error))
            return false;
    }
    // Crlf turns the script's "\n" line ends into CRLF before the file is written.
    WriteText(root.File(kScript), Crlf(kScriptText));
    // The effect elements are written only after every model here has been written.
    return WriteEffectTestElements(root, error);
}

bool LoadTestElements(M3DOMWorld* world) {
    // A world missing its scripter or its instance tree gives false before any script is read.
    if (!world || !world->m_pScripter || !world->m_pInstanceTree)
        return false;
    // LoadScript returns nonzero on success. The effect elements load only when this script has
    // loaded, because && stops at the first failure.
    return world->m_pScripter->LoadScript(world->m_pInstanceTree->m_pRoot, kScript, kScriptKey, kScriptKeyLength) != 0 &&
           LoadEffectTestElements(world);
}
