// The fixture of the experiment flow's tests: the start/stop fixture with the start screen
// entered (its lamp hanging), the experiment dialogs holding a plain list box as their list 3,
// and labs of numbered experiments made from lab texts: the career lab ("TOLP") written as the
// game's lab and read back, or a free lab in memory.
#pragma once

#include <string>

#include "tests/game/flow/StartStopFixture.h"

class CDlgInputBox;
class CDlgMessageBox;
class CListBox;
class CWorldContentRecord;

inline constexpr int kCareerCount = 20;
inline constexpr char kCareerCreator[] = "TOLP";
inline constexpr char kCareerLabName[] = "career";

// Experiment n (from 0): "Experiment <n + 1>", one placed plank, a ball to place, the
// description "Description <n + 1>".
ExperimentText NumberedExperiment(int n, bool passed = false);

class CareerTest : public StartStopTest {
protected:
    void SetUp() override;

    // The lab of count numbered experiments under the creator, written as the game's lab and
    // read back into the controller's lab; passed marks the experiments given as passed.
    void UseGameLab(int count, const std::string& creator = kCareerCreator, const std::vector<int>& passed = {});
    // The controller's lab holds count numbered experiments in memory, no creator.
    void UseFreeLab(int count);
    // That, with experiment index loaded in the editor on the game's board.
    void EditFreeLab(int count, int index);
    CWorldContentRecord* Record(int index) const;
    CListBox* ChoiceList() const;
    CListBox* StartLevelList() const;
    // The message box and the input box the desktop keeps as open; none.
    CDlgMessageBox* QuestionBox() const;
    CDlgInputBox* InputBox() const;
    // The memo box's text, whether it is shown and whether its memo may be edited.
    std::string MemoText() const;
    bool MemoShown() const;
    bool MemoEditable() const;
};
