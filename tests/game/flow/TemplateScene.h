// The fixture of the default data set's element templates in their scenes: the machine scene on
// the default data set, each scene a lab text under tests/data/machines/.
#pragma once

#include <string>

#include "tests/game/flow/MachineScene.h"

class TemplateSceneTest : public MachineSceneTest {
protected:
    TemplateSceneTest() : MachineSceneTest(ERoot::kPristine) {}

    // The lab text <scene>.txt of the scene folder restored into the level.
    void LoadScene(const char* scene) { LoadLabText(std::string(MACHINE_SCENES_DIR) + "/" + scene + ".txt"); }
};
