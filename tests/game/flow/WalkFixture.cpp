/*
 * Builds the parts the connection-walk tests join by hand. SetUp loads an empty experiment and
 * registers three tool models: a gear with a tag on either side, and a power box with one or two
 * Power tags plus the spark tags. Gear and PowerPart create objects in the instance tree, put them
 * under the level's elements and attach those models; only Gear places the scene and gives its
 * object a physics body. PowerPoint and GearPoint look points up by kind, Join pairs them,
 * ClearMarks resets power marks down the elements tree, and SnapPlaced snaps the placed parts.
 */
#include "tests/game/flow/WalkFixture.h"

#include <string>

#include "game/app/Game.h"
#include "game/flow/RODALevel.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DOMWorld.h"
#include "game/scene/3DObject.h"
#include "tests/support/TestElements.h"
#include "tests/support/ToolModel.h"

namespace {

constexpr const char* kGearModel = "MODEL_WALK_GEAR";
// Gear01 sits at x -0.2 and Gear02 at 0.2, each turned 90 degrees about y to face outwards;
// Wheel01 has no offset.
constexpr const char* kGearText =
    "part gear radius 0.2 teeth 10 depth 0.04 length 0.2 hole 0.05\nend\n\n"
    "tag Gear01\n    rotate y -90\n    translate -0.2 0 0\nend\n"
    "tag Gear02\n    rotate y 90\n    translate 0.2 0 0\nend\n"
    "tag Wheel01\nend\n\n"
    "sphere 0 0 0 0.2\n";
constexpr const char* kOnePointModel = "MODEL_WALK_POWER_ONE";
constexpr const char* kTwoPointModel = "MODEL_WALK_POWER_TWO";
constexpr const char* kPowerBox = "part box size 0.4 0.2 0.2\nend\n\n";
// Index 0 goes into both power models; only the two-point model appends index 1 after it.
constexpr const char* kPowerTags[] = {
    "tag Power01\n    rotate y -90\n    translate -0.2 0 0\nend\n",
    "tag Power02\n    rotate y 90\n    translate 0.2 0 0\nend\n",
};
constexpr const char* kSparkTags =
    "tag Spark01\n    translate -0.1 0.1 0\nend\ntag Spark02\n    translate 0.1 0.1 0\nend\n\n"
    "box 0 0 0 0.2 0.1 0.25\n";
constexpr const char* kPartName = "tmo_walk_part";
// The same BKS for every gear and power part made here.
constexpr int32_t kElementBKS = 1;

// Depth-first over m_pList, clearing the node itself before its children, so a call on the
// elements root clears the root too.
void ClearMarksBelow(M3DOMObject* mo) {
    mo->m_nPowerMark = 0;
    for (CPointerList::Node* node = mo->m_pList->m_pHead; node; node = node->m_pNext)
        ClearMarksBelow(static_cast<M3DOMObject*>(node->m_data));
}

}  // namespace

void WalkTest::SetUp() {
    RunTest::SetUp();
    if (HasFatalFailure())
        return;
    // An empty experiment, so each test's parts are the only elements.
    LoadPlaced("");
    const std::string models[][2] = {
        {kGearModel, kGearText},
        {kOnePointModel, std::string(kPowerBox) + kPowerTags[0] + kSparkTags},
        {kTwoPointModel, std::string(kPowerBox) + kPowerTags[0] + kPowerTags[1] + kSparkTags},
    };
    // The ASSERT stops SetUp at the first model that fails, streaming the error text
    // AddToolModelResource filled in.
    for (const auto& model : models) {
        std::string error;
        ASSERT_NE(AddToolModelResource(m_game->m_pGameGfx, m_game->m_pRenderDevice, model[0].c_str(), model[1], &error),
                  nullptr)
            << error;
    }
}

M3DOMTree* WalkTest::Tree() const {
    return m_game->m_pWorld->m_pInstanceTree;
}

M3DOMObject* WalkTest::Gear(int teeth, float x) {
    M3DOMObject* gear = Tree()->CreateMO("tmo_walk_gear");
    gear->m_nBKS = kElementBKS;
    gear->m_nValN = teeth;
    gear->m_vPos = CVector3(x, 0.0f, 0.0f);
    gear->m_vPosRel = gear->m_vPos;
    M3DOMTree::Reparent(Level().m_pElements, gear);
    // The model is attached and the scene placed before CreatePhysics, and the EXPECT then
    // requires that call to have made a body.
    EXPECT_NE(gear->AddO(kGearModel, CVector3(0.0f, 0.0f, 0.0f)), nullptr);
    PlaceScene();
    Level().CreatePhysics(gear, 1);
    EXPECT_NE(gear->m_pBody, nullptr);
    return gear;
}

M3DOMObject* WalkTest::PowerPart(int type, int points, const char* name) {
    // A null name falls back to kPartName.
    M3DOMObject* part = Tree()->CreateMO(name ? name : kPartName);
    part->m_nBKS = kElementBKS;
    part->m_nTypeID = type;
    M3DOMTree::Reparent(Level().m_pElements, part);
    // A points value of 1 picks the one-point model; any other value picks the two-point one.
    EXPECT_NE(part->AddO(points == 1 ? kOnePointModel : kTwoPointModel, CVector3(0.0f, 0.0f, 0.0f)), nullptr);
    EXPECT_NE(part->AddO(test_elements::kBallModel, CVector3(0.0f, 0.0f, 0.0f)), nullptr);
    M3DOMTree::Reparent(part, Tree()->CreateMO("tmo_walk_part_child"));
    return part;
}

ConnectionPoint* WalkTest::PowerPoint(const M3DOMObject* element, int n) {
    // A missing point is reported by name and number, but null is still returned, and Join
    // tolerates it.
    ConnectionPoint* point = element->GetConnection(walk_parts::kPowerKind, n);
    EXPECT_NE(point, nullptr) << element->m_szName << " power point " << n;
    return point;
}

ConnectionPoint* WalkTest::GearPoint(const M3DOMObject* element, int n) {
    ConnectionPoint* point = element->GetConnection(walk_parts::kGearKind, n);
    EXPECT_NE(point, nullptr) << element->m_szName << " gear point " << n;
    return point;
}

void WalkTest::Join(ConnectionPoint* a, ConnectionPoint* b) {
    // A null from a failed lookup has already been reported, so no half pair is linked.
    if (!a || !b)
        return;
    a->m_pPartner = b;
    b->m_pPartner = a;
}

void WalkTest::ClearMarks() const {
    ClearMarksBelow(Level().m_pElements);
}

int WalkTest::SnapPlaced() {
    PlaceScene();
    // The elements root is passed as both arguments, snapping the level's elements against
    // themselves; the count SnapConnectSubtrees returns is passed through.
    return Level().m_pElements->SnapConnectSubtrees(Level().m_pElements);
}
