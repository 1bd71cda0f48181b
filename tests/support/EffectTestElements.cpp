/*
 * Writes the effect test elements into a game root: the shared model text with its box part and
 * tags, then an element script with a template per kind, each using that model.
 * LoadEffectTestElements later reads that script into the root of the world's instance tree, so
 * the write has to come first. A refused model stops the write before the script is made.
 */
#include "tests/support/EffectTestElements.h"

#include "game/files/ScriptKey.h"
#include "game/scene/3DOMScripter.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DOMWorld.h"
#include "tests/support/GameRoot.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestElements.h"

namespace {

using namespace effect_elements;

constexpr const char* kModel = "MODEL_TEST_EFFECTS";
constexpr const char* kModelFile = "data/models/test_effects.uzq";
constexpr const char* kModelText =
    "part box size 0.4 0.4 0.2\nend\n\n"
    "tag Heat\n    translate 0 0.25 0\nend\n"
    "tag Light01\n    rotate y 90\n    translate 0.3 0 0\nend\n"
    "tag Wind01\n    rotate y 90\n    translate 0.3 0 0\nend\n"
    "tag Wind02\n    rotate y -90\n    translate -0.3 0 0\nend\n"
    "tag Magnetic01\n    translate 0 -0.2 0\nend\n"
    "tag Magnetic02\n    translate 0 0.2 0\nend\n"
    "tag Flag\n    translate -0.1 0.2 0\nend\n"
    "tag Gas\n    translate 0 0.2 0\nend\n"
    "tag Engine\n    rotate x 90\n    translate 0 -0.2 0\nend\n"
    "tag Explode\nend\n"
    "tag Smoke\n    translate 0.2 0 0\nend\n"
    "tag Spark01\n    translate 0.1 0.1 0\nend\n"
    "tag Spark02\n    translate -0.1 0.1 0\nend\n"
    "tag Power01\n    translate 0 -0.1 0\nend\n\n"
    "box 0 0 0 0.2 0.2 0.25\n";

// An element of the shared model; the lamp has a second object and a child, the breakable
// element a child of its own.
std::string Template(const Kind& kind) {
    // Each template is a tab-indented block giving the kind's type id in decimal (0x25 becomes "ID
    // 37"), BKS 1, and one object on the shared model with the floor shader and a value of 0.0.
    std::string text = std::string("\t") + kind.name + "\n\t{\n\t\tID " + std::to_string(kind.type) + "\n\t\tBKS 1\n" +
                       "\t\t3DO o_" + kind.name + "\n\t\t{\n\t\t\tMODEL " + kModel + "\n\t\t\tSHADER floor\n" +
                       "\t\t\tVALUE 0.0\n\t\t}\n";
    // Only the lamp gets the second object, which uses MODEL_TEST_BALL with a value of 3.0.
    if (kind.type == kElectricLamp.type)
        text += std::string("\t\t3DO o_") + kind.name + "_shade\n\t\t{\n\t\t\tMODEL MODEL_TEST_BALL\n" +
                "\t\t\tSHADER floor\n\t\t\tVALUE 3.0\n\t\t}\n";
    // The lamp and the breakable element each get a child 0.1 above them.
    if (kind.type == kElectricLamp.type || kind.type == kBreakable.type)
        text += std::string("\t\t") + kind.name + "_part\n\t\t{\n\t\t\tPOSREL 0, 0.1, 0\n\t\t}\n";
    return text + "\t}\n";
}

}  // namespace

bool WriteEffectTestElements(const GameRoot& root, std::string* error) {
    if (!WriteTestModel(root, kModel, kModelFile, kModelText, error))
        return false;
    std::string script = "//#TOLP_SCRIPT#\n// Elements that carry effects, for the tests.\nTEMPLATES\n{\n";
    for (const Kind& kind : kAllKinds)
        script += Template(kind);
    // The script is closed and written with CRLF line endings.
    WriteText(root.File(kScript), Crlf(script + "}\n"));
    return true;
}

bool LoadEffectTestElements(M3DOMWorld* world) {
    if (!world || !world->m_pScripter || !world->m_pInstanceTree)
        return false;
    // LoadScript gives nonzero on success. The script is read with the game's script key.
    return world->m_pScripter->LoadScript(world->m_pInstanceTree->m_pRoot, kScript, kScriptKey, kScriptKeyLength) != 0;
}
