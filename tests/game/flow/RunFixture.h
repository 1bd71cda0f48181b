// The fixture of the run's tests: the experiment's fixture with the controller's physics world
// at hand, its bodies listed, and the test elements' templates given another physics mode, so
// that the experiments restored from them come with bodies that move.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Vector3.h"
#include "tests/game/flow/ExperimentFixture.h"

class CPhysicsBody;
class CPhysicsWorld;

class RunTest : public ExperimentTest {
protected:
    explicit RunTest(ERoot root = ERoot::kFixture) : ExperimentTest(root) {}
    // An experiment of those placed elements (PlacedAt's texts) under that gravity loaded into
    // the level, which must succeed.
    void LoadPlaced(const std::string& elements, const char* gravity = "earth");
    CPhysicsWorld& PhysicsWorld() const;
    // The world's bodies in the order they were added.
    std::vector<CPhysicsBody*> Bodies() const;
    // The first object of the template named name gets VALUE value: every element cloned from it
    // afterwards has it.
    void SetTemplateValue(const char* name, float value);
    // The scene's transforms and object matrices brought up to date, as the run's set-up does.
    void PlaceScene();
};

// One placed element of an experiment's text at x, y, with its further lines.
std::string PlacedAt(const char* name, float x, float y, const std::vector<std::string>& lines = {});
// The body's position; NaNs without shapes.
CVector3 BodyPosition(const CPhysicsBody* body);
