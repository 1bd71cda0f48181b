// The fixture of the start/stop and mode tests: the run's fixture with the game's switches and
// button board as the game's own scene has them: a lever under each switch, and the two button
// groups under the board, the first button of each off the board's centre.
#pragma once

#include <string>

#include "engine/core/Vector3.h"
#include "tests/game/flow/RunFixture.h"

class CConnection;
class RODAGame;

class StartStopTest : public RunTest {
protected:
    void SetUp() override;
    void TearDown() override;

    M3DOMObject* StartStopLever() const;
    M3DOMObject* ModeLever() const;
    M3DOMObject* Board() const;
    // The button group of that name under the board, and its first button.
    M3DOMObject* Group(const char* name) const;
    M3DOMObject* Button(const char* group) const;
    // The experiment loaded and its placed elements snapped together, as every start and switch
    // does first (the linked experiment's pipes laid end to end snap).
    void LoadSnapped(const ExperimentText& experiment);
    // A belt between the loaded linked experiment's posts, in the controller's list.
    CConnection* BeltBetweenThePosts() const;
    // The controller's action done with a level that cannot be stored (one never filled) in
    // its level's place, which must be left stopped.
    void OnAnUnfilledLevel(void (RODAGame::*action)());
    // The script of the level as a store writes it now.
    std::string StoredScript() const;

    // Where the game's scene puts a button of each face, relative to its group.
    static inline const CVector3 kEditorButtonAt{-0.33f, 0.36f, -0.07f};
    static inline const CVector3 kGameButtonAt{0.0f, -0.36f, 0.07f};
};
