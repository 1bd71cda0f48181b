// The element helpers on elements cloned from the test elements in a level of the controller
// set up on the fixture game root: the steered element's heading from its "Direction" tag,
// also through the level's refresh, the gravity tube's look by mode, and the loose-end kinds
// and chain ends by node.
#include "game/flow/elements/ElementHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <ostream>

#include "engine/graphics/ShaderHandler.h"
#include "game/app/Game.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DOMWorld.h"
#include "game/scene/3DObject.h"
#include "game/scene/3DObjectList.h"
#include "tests/game/flow/ExperimentFixture.h"
#include "tests/support/TestElements.h"

namespace element_helpers_test {

namespace {

using namespace test_elements;

class ElementHelpersTest : public ExperimentTest {
protected:
    // The base setup can fail fatally; returning then keeps the "Helpers" experiment from loading
    // onto a fixture that is not ready.
    void SetUp() override {
        ExperimentTest::SetUp();
        if (HasFatalFailure())
            return;
        ExperimentText experiment;
        experiment.name = "Helpers";
        Load(experiment);
    }
    // Placed elements are cloned into this instance tree, not the template tree they are looked up
    // in.
    M3DOMTree* Tree() const { return m_game->m_pWorld->m_pInstanceTree; }
    // Clones the named template into the instance tree and hangs it under the level's element
    // list, so the level's refresh walks over it too.
    M3DOMObject* Place(const char* name) {
        M3DOMObject* mo = M3DOMTree::CloneMO(m_game->m_pWorld->m_pTemplateTree->FindByName(name), Tree());
        M3DOMTree::Reparent(Level().m_pElements, mo);
        return mo;
    }
    // An airship whose body carries a "Direction" tag: a pipe's end point renamed, its world
    // direction worked out where the airship stands turned a quarter about z.
    M3DOMObject* SteeredAirship(float valF) {
        M3DOMObject* airship = Place(kAirship);
        airship->m_fValF = valF;
        // A quarter turn about z swings the tag's world direction from its unturned heading
        // towards y, which the first test checks before relying on it.
        airship->m_vRot.z = static_cast<float>(M_PI / 2);
        C3DObject* body = airship->AddO("MODEL_TEST_PIPE", CVector3(0.0f, 0.0f, 0.0f));
        EXPECT_NE(body, nullptr);
        // Without a body there is no tag to rename, so the airship comes back untagged and the
        // test's tag lookup fails.
        if (!body)
            return airship;
        // The tree's transforms are updated before the body's matrix and connection points, so the
        // tag's world direction already includes the airship's turn.
        Tree()->UpdateTransforms(nullptr);
        body->UpdateMatrix();
        body->UpdateConnectionPoints();
        ConnectionPoint* tag = airship->FindTag("Pipe02");
        EXPECT_NE(tag, nullptr);
        // The pipe's end point becomes the "Direction" tag that the steering helper looks for.
        if (tag)
            strcpy(tag->m_szName, "Direction");
        return airship;
    }
    // Tests compare shader pointers, so expected shaders are fetched from the same shader handler
    // the tube's objects use.
    const CShader* Shader(const char* name) const { return Tree()->m_pOList->m_pShaderHandler->GetShader(name); }
};

TEST_F(ElementHelpersTest, AtExactlyOneTheFirstChildTurnsAndTheElementHeadsAlongItsTag) {
    M3DOMObject* airship = SteeredAirship(1.0f);
    const ConnectionPoint* tag = airship->FindTag("Direction");
    ASSERT_NE(tag, nullptr);
    // The large y component shows the rotation took effect, so matching the steering to the tag
    // means it follows the turned direction.
    ASSERT_GT(std::fabs(tag->m_vWorldDir.y), 0.5f) << "the tag faces along y once turned";
    SetDirectionFromTag(airship);
    EXPECT_EQ(airship->GetChild(0)->m_vAngularVelocity.x, 30.0f);
    EXPECT_EQ(airship->m_vSteering.x, tag->m_vWorldDir.x);
    EXPECT_EQ(airship->m_vSteering.y, tag->m_vWorldDir.y);
    EXPECT_EQ(airship->m_vSteering.z, tag->m_vWorldDir.z);

    // The level's refresh does the same through it.
    airship->GetChild(0)->m_vAngularVelocity.x = 0.0f;
    airship->m_vSteering = CVector3(0.0f, 0.0f, 0.0f);
    // The refresh is given the level's whole element list and reaches the airship as one of its
    // elements.
    Level().RefreshElement(Level().m_pElements);
    EXPECT_EQ(airship->GetChild(0)->m_vAngularVelocity.x, 30.0f);
    EXPECT_EQ(airship->m_vSteering.y, tag->m_vWorldDir.y);
}

TEST_F(ElementHelpersTest, JustBelowOneTheChildStandsAndTheHeadingStays) {
    M3DOMObject* airship = SteeredAirship(0.999f);
    // The child is set turning and the heading is preset to z = 7, so the checks show that a value
    // just under one stops the child and leaves the heading alone.
    airship->GetChild(0)->m_vAngularVelocity.x = 30.0f;
    airship->m_vSteering = CVector3(0.0f, 0.0f, 7.0f);
    SetDirectionFromTag(airship);
    EXPECT_EQ(airship->GetChild(0)->m_vAngularVelocity.x, 0.0f);
    EXPECT_EQ(airship->m_vSteering.z, 7.0f);
}

TEST_F(ElementHelpersTest, WithoutAChildOrATagNothingBreaks) {
    M3DOMObject* plank = Place(kPlank);
    plank->m_fValF = 1.0f;
    // A plank without a child and a null element must both return without touching anything.
    SetDirectionFromTag(plank);
    SetDirectionFromTag(nullptr);
    // This airship is placed without the steered setup, so it has no "Direction" tag: the child
    // still turns at 30, but the heading keeps z = 7.
    M3DOMObject* airship = Place(kAirship);
    airship->m_fValF = 1.0f;
    airship->m_vSteering = CVector3(0.0f, 0.0f, 7.0f);
    SetDirectionFromTag(airship);
    EXPECT_EQ(airship->GetChild(0)->m_vAngularVelocity.x, 30.0f);
    EXPECT_EQ(airship->m_vSteering.z, 7.0f) << "kept without the tag";
}

struct GravityCase {
    int mode;
    // A null shader means the mode leaves the tube's second object with no shader at all.
    const char* shader;  // none: no shader
};

TEST_F(ElementHelpersTest, TheGravityTubeShowsItsMode) {
    const GravityCase cases[] = {
        {0, "power_gravity_earth"}, {1, "power_gravity_moon"}, {2, "power_gravity_non"}, {3, nullptr}, {-1, nullptr},
    };
    M3DOMObject* tube = Place(kBall);
    // The gravity look goes on object 1, so the tube needs this second object.
    ASSERT_NE(tube->AddO(kBallModel, CVector3(0.0f, 0.0f, 0.0f)), nullptr);
    for (const GravityCase& c : cases) {
        SCOPED_TRACE(c.mode);
        // Each case first resets to mode 0 (earth), so a null result for modes 3 and -1 shows the
        // call cleared the shader rather than leaving the old one.
        RODAGame::SetGravityMaterial(tube, 0);
        RODAGame::SetGravityMaterial(tube, c.mode);
        const CShader* expected = c.shader ? Shader(c.shader) : nullptr;
        if (c.shader) {
            ASSERT_NE(expected, nullptr);
        }
        EXPECT_EQ(tube->GetO(1)->m_pShader, expected);
        // Object 0 must never take the gravity shader.
        EXPECT_NE(tube->GetO(0)->m_pShader, Shader("power_gravity_earth")) << "only the second object";
    }
    // A tube without its second object is left alone.
    M3DOMObject* bare = Place(kBall);
    RODAGame::SetGravityMaterial(bare, 0);
    RODAGame::SetGravityMaterial(nullptr, 0);
    EXPECT_NE(bare->GetO(0)->m_pShader, Shader("power_gravity_earth"));
}

// The refresh takes the mode from the whole part of the tube's VALF; past the modes the tube
// shows none.
TEST_F(ElementHelpersTest, TheRefreshShowsNoGravityPastTheModes) {
    M3DOMObject* tube = Place(kBall);
    ASSERT_NE(tube->AddO(kBallModel, CVector3(0.0f, 0.0f, 0.0f)), nullptr);
    tube->m_nTypeID = 0x2c;
    // VALF 2.5 gives whole part 2, which is mode 2, so the tube shows "power_gravity_non".
    tube->m_fValF = 2.5f;
    Level().RefreshElement(Level().m_pElements);
    EXPECT_EQ(tube->GetO(1)->m_pShader, Shader("power_gravity_non"));
    for (const float valF : {3.0f, -1.0f, NAN}) {
        SCOPED_TRACE(valF);
        // The reset to earth before each value shows that 3, -1 and NaN all clear the shader in
        // the refresh.
        RODAGame::SetGravityMaterial(tube, 0);
        tube->m_fValF = valF;
        Level().RefreshElement(Level().m_pElements);
        EXPECT_EQ(tube->GetO(1)->m_pShader, nullptr);
    }
}

TEST_F(ElementHelpersTest, LooseEndDummiesGiveTheirLinksKind) {
    const struct {
        const char* name;
        int kind;
    } cases[] = {
        {"tmo_power_plug_dummy", 254}, {"tmo_belt_dummy", 255},  {"tmo_rope_dummy", 253},
        {"tmo_fuze_dummy", -1},        {"tmo_belt_dummy_2", -1}, {"", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        M3DOMObject* mo = Tree()->CreateMO(c.name);
        M3DOMTree::Reparent(Level().m_pElements, mo);
        EXPECT_EQ(GetDummyConnectorKind(mo), c.kind);
    }
    EXPECT_EQ(GetDummyConnectorKind(nullptr), -1);
}

TEST_F(ElementHelpersTest, AChainsEndsAreItsFirstAndLastChild) {
    M3DOMObject* wall = Tree()->CreateMO("tmo_wall");
    M3DOMTree::Reparent(Level().m_pElements, wall);
    M3DOMObject* segments[3];
    for (M3DOMObject*& segment : segments) {
        segment = Tree()->CreateMO("segment");
        M3DOMTree::Reparent(wall, segment);
    }
    // Among three segments under one wall, the first is the first end, the middle has no flags,
    // and the last is the last end.
    EXPECT_EQ(GetChainEndFlags(segments[0]), kChainFirstEnd);
    EXPECT_EQ(GetChainEndFlags(segments[1]), 0);
    EXPECT_EQ(GetChainEndFlags(segments[2]), kChainLastEnd);

    M3DOMObject* single = Tree()->CreateMO("tmo_wall");
    M3DOMTree::Reparent(Level().m_pElements, single);
    M3DOMObject* only = Tree()->CreateMO("segment");
    M3DOMTree::Reparent(single, only);
    // A lone child is both first and last, but only the first-end flag comes back.
    EXPECT_EQ(GetChainEndFlags(only), kChainFirstEnd) << "the first-child test comes first";

    M3DOMObject* orphan = Tree()->CreateMO("segment");
    // A segment without a parent, and a null pointer, have no ends.
    EXPECT_EQ(GetChainEndFlags(orphan), 0);
    EXPECT_EQ(GetChainEndFlags(nullptr), 0);
    M3DOMTree::Reparent(Level().m_pElements, orphan);
}

}  // namespace

}  // namespace element_helpers_test
