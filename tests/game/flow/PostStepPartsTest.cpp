// Which part of each machine the level reads back after each step, on the machine scene and real
// ODE: the first part of the hinged kinds and the belt wheels themselves keeping their z, the
// cannon ball only once fired, and the airship's gondola hung under its hook.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/flow/ElementTypes.h"
#include "game/flow/RODALevel.h"
#include "game/machines/PhysicsBody.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DObject.h"
#include "tests/game/flow/MachineScene.h"

namespace post_step_parts_test {

namespace {

using namespace element_type;

constexpr float kStill = 0.0f;
constexpr float kLoose = 1.5f;
// Where the elements stand in depth, their parts with them; the read-back keeps it.
constexpr float kDepth = 0.2f;

std::string LoosePart(const char* name, float x, float y) {
    return MachinePart(name, x, y, {MachineObject(kMachineBlock, kLoose)});
}

struct PartCase {
    const char* element;
    const char* part;  // none: the element itself
    int id;
};

class PostStepPartsTest : public MachineSceneTest {};

// Each kind's moving part stands where its body is in x and y, turned as it, its z kept.
TEST_F(PostStepPartsTest, TheMovingPartOfEachKindFollowsItsBodyKeepingItsDepth) {
    const PartCase cases[] = {
        {"tmo_poststep_catapult", "tmo_catapult_sling", kCatapult},
        {"tmo_poststep_flap", "tmo_poststep_flap_leaf", kFlap},
        {"tmo_poststep_button", "tmo_power_pushbutton_lever", kPushButton},
        {"tmo_poststep_toaster", "tmo_power_toaster_toast", kToaster},
        {"tmo_poststep_motor_flap", "tmo_poststep_motor_flap_leaf", kMotorFlap},
        {"tmo_poststep_rocket", "tmo_heat_rocket_rocket", kRocket},
        {"tmo_poststep_wheel_a", nullptr, kBeltWheelA},
        {"tmo_poststep_wheel_b", nullptr, kBeltWheelB},
    };
    std::string definitions;
    std::string placed;
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        const PartCase& c = cases[i];
        if (c.part) {
            definitions += MachineElement(c.element, c.id, {MachineObject(kMachineBlock, kStill)},
                                          LoosePart(c.part, 0.5f, 0.3f));
        } else {
            definitions += MachineElement(c.element, c.id, {MachineObject(kMachineBlock, kLoose)});
        }
        const float x = 3.0f * static_cast<float>(i);
        placed += PlacedAt(c.element, x, 2.0f, {"POS " + std::to_string(x) + ", 2, 0.2"});
    }
    DefineElements(definitions);
    Place(placed);
    StartRun();
    Steps(40);
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        const PartCase& c = cases[i];
        SCOPED_TRACE(c.element);
        M3DOMObject* element = Placed(static_cast<int>(i));
        const M3DOMObject* part = c.part ? element->GetChild(0) : element;
        ASSERT_NE(part->m_pBody, nullptr);
        const CVector3 body = BodyPosition(part->m_pBody);
        EXPECT_EQ(part->m_vPos.x, body.x);
        EXPECT_EQ(part->m_vPos.y, body.y);
        EXPECT_FLOAT_EQ(part->m_vPos.z, kDepth);
        EXPECT_EQ(part->m_vRot.z, part->m_pBody->GetAngleZ());
    }
    StopRun();
}

// The cannon's ball, its second part, is read back whole only while its VALF is 2 (fired): a
// ball let loose but not fired stays where the cannon holds it.
TEST_F(PostStepPartsTest, TheCannonBallIsReadBackOnlyOnceFired) {
    DefineElements(MachineElement("tmo_poststep_cannon", kCannon, {MachineObject(kMachineBlock, kStill)},
                                  MachinePart("tmo_poststep_barrel", 0.0f, 0.2f, {MachineObject(kMachineBlock, 3.0f)}) +
                                      MachinePart("tmo_heat_cannon_ball", 0.0f, 0.5f, {MachineObject(kMachineWheel, kLoose)})));
    Place(PlacedAtWorld("tmo_poststep_cannon", 0.0f, 1.0f) + PlacedAtWorld("tmo_poststep_cannon", 3.0f, 1.0f));
    StartRun();
    const float firedValues[] = {2.0f, 1.0f};
    std::vector<CVector3> before;
    for (int i = 0; i < 2; ++i) {
        M3DOMObject* ball = Placed(i)->GetChild(1);
        ASSERT_NE(ball->m_pBody, nullptr);
        ball->m_fValF = firedValues[i];
        // Let loose as the firing does.
        ball->m_pBody->Rebuild(0, nullptr);
        ball->m_pBody->EnableGeoms(1);
        before.push_back(ball->m_vPos);
    }
    Steps(30);
    const M3DOMObject* fired = Placed(0)->GetChild(1);
    const M3DOMObject* held = Placed(1)->GetChild(1);
    const CVector3 firedBody = BodyPosition(fired->m_pBody);
    EXPECT_LT(firedBody.y, before[0].y - 0.1f) << "it fell";
    EXPECT_EQ(fired->m_vPos.x, firedBody.x);
    EXPECT_EQ(fired->m_vPos.y, firedBody.y);
    EXPECT_EQ(fired->m_vPos.z, firedBody.z);
    EXPECT_LT(BodyPosition(held->m_pBody).y, before[1].y - 0.1f) << "its body fell too";
    EXPECT_EQ(held->m_vPos.y, before[1].y);
    StopRun();
}

// The airship is read back keeping its z; its gondola hangs at the ship's "Mechanic" tag in x
// and y, no longer placed from the ship.
TEST_F(PostStepPartsTest, TheGondolaHangsAtTheAirshipsHook) {
    DefineElements(MachineElement("tmo_poststep_airship", kAirship, {MachineObject(kMachineBlock, kLoose)},
                                  MachinePart("tmo_poststep_gondola", 0.0f, -0.4f, {MachineObject(kMachineBlock, 3.0f)})));
    Place(PlacedAt("tmo_poststep_airship", 0.0f, 2.0f, {"POS 0, 2, 0.2"}));
    StartRun();
    M3DOMObject* airship = Placed(0);
    const M3DOMObject* gondola = airship->GetChild(0);
    ASSERT_NE(airship->m_pBody, nullptr);
    Steps(30);
    const CVector3 body = BodyPosition(airship->m_pBody);
    EXPECT_LT(body.y, 1.9f) << "it fell";
    EXPECT_EQ(airship->m_vPos.y, body.y);
    EXPECT_FLOAT_EQ(airship->m_vPos.z, kDepth);
    const ConnectionPoint* hook = airship->FindTag("Mechanic");
    ASSERT_NE(hook, nullptr);
    EXPECT_EQ(gondola->m_bRelative, 0);
    EXPECT_NEAR(gondola->m_vPos.x, hook->m_vWorldPos.x, 1e-4f);
    EXPECT_NEAR(gondola->m_vPos.y, hook->m_vWorldPos.y, 1e-4f);
    StopRun();
}

}  // namespace

}  // namespace post_step_parts_test
