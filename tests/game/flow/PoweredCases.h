// The fixture of the powered elements' cases: the machine scene with a powered box model and the
// controller reached through the application, as in the game; an element placed alone as a goal,
// its first cable point held at a power step by step, and the voices a sound has taken.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "engine/sound/ScriptSound.h"
#include "engine/sound/SoundHandler.h"
#include "game/app/Game.h"
#include "game/scene/3DOMObject.h"
#include "tests/game/flow/MachineScene.h"
#include "tests/support/TestElements.h"

class PoweredCasesTest : public MachineSceneTest {
protected:
    static constexpr int kPowerKind = 254;
    static constexpr char kGoal[] = "GOAL 1";
    // A powered box: 0.2 wide, "Power01" on its left and "Power02" on its right, the spark tags
    // on top.
    static constexpr char kPowerBoxModel[] = "MODEL_POWER_BOX";

    void WriteRootFiles() override {
        MachineSceneTest::WriteRootFiles();
        std::string error;
        ASSERT_TRUE(WriteTestModel(m_root, kPowerBoxModel, "data/models/power_box.uzq",
                                   "part box size 0.2 0.2 0.2\nend\n\n"
                                   "tag Power01\n    translate -0.1 0 0\nend\n"
                                   "tag Power02\n    translate 0.1 0 0\nend\n"
                                   "tag Spark01\n    translate -0.05 0.1 0\nend\n"
                                   "tag Spark02\n    translate 0.05 0.1 0\nend\n\n"
                                   "box 0 0 0 0.1 0.1 0.25\n",
                                   &error))
            << error;
    }
    void SetUp() override {
        MachineSceneTest::SetUp();
        g_pGame = m_game.get();
    }
    void TearDown() override {
        g_pGame = nullptr;
        MachineSceneTest::TearDown();
    }
    // The element placed alone at the origin as a goal to reach, the run started: the placed
    // element.
    M3DOMObject* StartWith(const char* name, std::vector<std::string> lines = {}) {
        lines.push_back(kGoal);
        Place(PlacedAtWorld(name, 0.0f, 0.0f, lines));
        StartRun();
        return Placed(0);
    }
    static ConnectionPoint* Power(const M3DOMObject* element, int n = 0) {
        return element->GetConnection(kPowerKind, n);
    }
    CScriptSound* Sound(const char* name) const { return m_game->m_pSoundHandler->Find(name); }
    size_t Voices(const char* name) const {
        const CScriptSound* sound = Sound(name);
        return sound ? sound->m_Voices.size() : 0;
    }
    // Steps with the element's first point held at power.
    void StepsAt(M3DOMObject* element, float power, int count) {
        for (int i = 0; i < count; ++i) {
            Power(element)->m_fValue = power;
            Steps(1);
        }
    }
};
