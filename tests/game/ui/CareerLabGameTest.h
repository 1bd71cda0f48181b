// The driven game with a career lab of four experiments, each the bricks board with a tennis
// ball to bring to its goal, the first passed: written by the lab tool into the copied data set
// before the game starts, so that the start screen reads it as the game's lab. A fixture that
// sets another file and creator writes the same experiments there instead (the editor's lab).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "game/app/Game.h"
#include "game/files/WorldContent.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/scene/3DOMObject.h"
#include "tests/support/DrivenGameTest.h"
#include "tests/support/LabFiles.h"
#include "tests/support/TempDir.h"
#include "tests/support/ToolRun.h"

class CareerLabGameTest : public DrivenGameTest {
protected:
    static constexpr int kExperiments = 4;
    // The career lab's file under the root, as the settings of the default data set name it.
    static std::string CareerLabFile() { return std::string(kGameLabFolder) + "/tolp.zql"; }
    // The editor's lab, as the settings of the default data set name it.
    static std::string EditorLabFile() { return std::string(kGameLabFolder) + "/sandbox.zql"; }
    static std::string ExperimentName(int index) { return "Experiment " + std::to_string(index + 1); }

    // Passed marks the experiments the list of passed ones shows; the first is always shown.
    static std::string CareerLabText(const bool (&passed)[kExperiments], const std::string& creator = "TOLP") {
        std::string text = "creator " + creator + "\n";
        for (int i = 0; i < kExperiments; ++i) {
            text += "\nexperiment " + ExperimentName(i) + "\npassed " + (passed[i] ? "yes" : "no") +
                    "\ntime 60\ndescription\n| Experiment " + std::to_string(i + 1) +
                    " of the career.\nlevel\n| level\n| {\n| \tPOSREL 0, 0, 0\n| \tmo_background\n| \t{\n"
                    "| \t\tPOSREL 0, 0, 0\n| \t\ttmo_background_bricks\n| \t\t{\n| \t\t\tPOSREL 0, 0, 0\n"
                    "| \t\t\t3DO o_background_bricks\n| \t\t\t{\n| \t\t\t\tPOSREL 0, 0, 0.75000\n| \t\t\t}\n"
                    "| \t\t}\n| \t}\n| \tlevel_elements\n| \t{\n| \t\tPOSREL 0, 0, 0\n| \t\ttmo_ball_tennis\n"
                    "| \t\t{\n| \t\t\tPOSREL 0, 0, 0\n| \t\t\tGOAL 1\n| \t\t}\n| \t}\n| \tlevel_bar\n"
                    "| \t{\n| \t\tPOSREL 4, 2.20000, -0.10000\n| \t\tBKS 2\n| \t}\n| }\n";
        }
        return text;
    }

    void BeforeStart() override {
        const std::string text = m_root.File("career-lab.txt");
        WriteText(text, CareerLabText(m_passed, m_creator));
        ASSERT_EQ(RunProgram(BRENLOW_LAB_TOOL, Quoted(m_root.File("")) + " " + Quoted(text) + " " +
                                                   Quoted(m_root.File(m_labFile))),
                  0);
    }

    RODAGame& Controller() const { return *Game().m_pController; }
    RODALevel& Level() const { return *Controller().m_pLevel; }
    CWorldContent& Lab() const { return *Controller().m_pLab; }
    // The placed goal ball.
    M3DOMObject* GoalBall() const { return Level().m_pElements ? Level().m_pElements->GetChild(0) : nullptr; }
    static bool Shown(const CWnd* window) { return window && (window->m_nFlags & CWnd::kVisible) != 0; }

    bool m_passed[kExperiments] = {true, false, false, false};
    std::string m_labFile = CareerLabFile();
    std::string m_creator = "TOLP";
};
