// The fixture of the default data set's element templates in their scenes: the machine scene on
// the default data set, each scene a lab text under tests/data/machines/.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "game/app/Game.h"
#include "game/flow/RODALevel.h"
#include "game/machines/PhysicsBody.h"
#include "game/scene/3DOMObject.h"
#include "tests/game/flow/MachineScene.h"

class TemplateSceneTest : public MachineSceneTest {
protected:
    TemplateSceneTest() : MachineSceneTest(ERoot::kPristine) {}

    void SetUp() override {
        MachineSceneTest::SetUp();
        // The contact reactions reach the controller through the application, as in the game:
        // buttons, springs and impact sounds act in the scenes.
        g_pGame = m_game.get();
    }
    void TearDown() override {
        g_pGame = nullptr;
        MachineSceneTest::TearDown();
    }

    // The lab text <scene>.txt of the scene folder restored into the level.
    void LoadScene(const char* scene) { LoadLabText(std::string(MACHINE_SCENES_DIR) + "/" + scene + ".txt"); }
    // The scene loaded and its run started; its first placed element, the one it shows.
    M3DOMObject* StartScene(const char* scene) {
        LoadScene(scene);
        StartRun();
        return Placed(0);
    }
    // Steps until done says so, at most most, each made by step (one plain step without it);
    // the steps taken.
    int StepUntil(const std::function<bool()>& done, int most, const std::function<void()>& step = {}) {
        int steps = 0;
        while (!done() && steps < most) {
            if (step)
                step();
            else
                Steps(1);
            ++steps;
        }
        return steps;
    }
    // What the scene's run leaves: every body's place and every placed node's turn and speeds.
    std::vector<float> SceneState() const {
        std::vector<float> state;
        for (const CPhysicsBody* body : LevelBodies()) {
            const CVector3 p = BodyPosition(body);
            state.insert(state.end(), {p.x, p.y, p.z});
        }
        std::vector<const M3DOMObject*> pending = {Level().m_pElements};
        while (!pending.empty()) {
            const M3DOMObject* mo = pending.back();
            pending.pop_back();
            state.insert(state.end(), {mo->m_vRot.z, mo->m_vAngularVelocity.x, mo->m_vAngularVelocity.z, mo->m_fValF,
                                       mo->m_vPosRel.y});
            for (int i = 0; M3DOMObject* child = mo->GetChild(i); ++i)
                pending.push_back(child);
        }
        return state;
    }
    // Runs the scene twice from its start for steps steps, each made by step (one plain step
    // without it), and expects both runs to leave the same bits: the scene's state with what
    // extra adds to it.
    void ExpectSameBitsTwice(const char* scene, int steps, const std::function<void()>& step = {},
                             const std::function<void(std::vector<float>&)>& extra = {}) {
        std::vector<float> runs[2];
        for (std::vector<float>& state : runs) {
            LoadScene(scene);
            StartRun();
            for (int i = 0; i < steps; ++i) {
                if (step)
                    step();
                else
                    Steps(1);
            }
            state = SceneState();
            if (extra)
                extra(state);
            StopRun();
        }
        ASSERT_EQ(runs[0].size(), runs[1].size());
        EXPECT_EQ(std::memcmp(runs[0].data(), runs[1].data(), runs[0].size() * sizeof(float)), 0);
    }
    // The element's part at index, which the run moves: none, and a failure, when it has no body.
    static const M3DOMObject* MovingPart(const M3DOMObject* element, int index) {
        const M3DOMObject* part = element ? element->GetChild(index) : nullptr;
        if (!part || !part->m_pBody) {
            ADD_FAILURE() << "part " << index << " gets a body";
            return nullptr;
        }
        return part;
    }
};
