// Object motion: nodes stepping towards their targets, following their parents, turning, and
// placing their objects; the pass that places without moving.
#include "game/scene/3DOMObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/scene/3DOMTree.h"
#include "game/scene/3DObject.h"
#include "tests/game/scene/ObjectModelFixture.h"

namespace test_3_dom_motion_test {

namespace {

// The zero vector: a start or target for nodes and objects, and the place a node or object keeps
// when a pass does not reach it.
const CVector3 kOrigin(0.0f, 0.0f, 0.0f);

using ObjectMotionTest = ObjectModelTest;

TEST_F(ObjectMotionTest, ANodeStepsTowardsItsTargetAtItsVelocity) {
    struct Frame {
        // The distance from the start along the way after this frame.
        float x;  // position along the way
        int arrived;
        // The multiplier of the way that the move direction should equal: 1 while moving and 0
        // once arrived or standing.
        float moveDir;  // along the way
    };
    struct Case {
        const char* name;
        float velocity;
        double frameTime;
        CVector3 way;  // unit direction from the start to the target
        float distance;
        // Seeds the arrival flag. Only the zero-velocity cases show it kept unchanged.
        int arrivedBefore;
        Frame frames[3];
    };
    const CVector3 alongX(1.0f, 0.0f, 0.0f);
    const CVector3 slanted(0.6f, 0.0f, -0.8f);
    const Case cases[] = {
        {"three units at 2 per second, half-second frames", 2.0f, 0.5, alongX, 3.0f, 0,
         {{1.0f, 0, 1.0f}, {2.0f, 0, 1.0f}, {3.0f, 1, 0.0f}}},
        {"the remaining distance equals the step", 2.0f, 0.5, alongX, 1.0f, 0,
         {{1.0f, 1, 0.0f}, {1.0f, 1, 0.0f}, {1.0f, 1, 0.0f}}},
        {"slanted, overshooting step", 4.0f, 0.5, slanted, 5.0f, 0,
         {{2.0f, 0, 1.0f}, {4.0f, 0, 1.0f}, {5.0f, 1, 0.0f}}},
        {"a negative velocity backs away from the target", -2.0f, 0.5, alongX, 3.0f, 0,
         {{-1.0f, 0, 1.0f}, {-2.0f, 0, 1.0f}, {-3.0f, 0, 1.0f}}},
        {"already on the target", 2.0f, 0.5, alongX, 0.000001f, 0,
         {{0.000001f, 1, 0.0f}, {0.000001f, 1, 0.0f}, {0.000001f, 1, 0.0f}}},
        {"no velocity keeps an arrival", 0.0f, 0.5, alongX, 3.0f, 1,
         {{0.0f, 1, 0.0f}, {0.0f, 1, 0.0f}, {0.0f, 1, 0.0f}}},
        {"no velocity keeps no arrival", 0.0f, 0.5, alongX, 3.0f, 0,
         {{0.0f, 0, 0.0f}, {0.0f, 0, 0.0f}, {0.0f, 0, 0.0f}}},
    };
    // Every case runs once with absolute and once with relative fields. Under the root both must
    // give the same placement.
    for (const bool relative : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (relative ? ", relative" : ", absolute"));
            // Clears the tree so that each case starts with one fresh node.
            m_pTree->DeleteAll();
            const CVector3 start(1.0f, 2.0f, 3.0f);
            M3DOMObject* mo = AddElement("mover", kGearModel, kOrigin);
            // The target is start + way × distance. For the slanted case of 5 this is (1 + 3, 2, 3
            // − 4).
            const CVector3 target(start.x + c.way.x * c.distance, start.y + c.way.y * c.distance,
                                  start.z + c.way.z * c.distance);
            mo->m_bRelative = relative ? 1 : 0;
            (relative ? mo->m_vPosRel : mo->m_vPos) = start;
            (relative ? mo->m_vTargetRel : mo->m_vTarget) = target;
            mo->m_fVelocity = c.velocity;
            // A zero velocity leaves this flag as it was: 1 stays 1 and 0 stays 0.
            mo->m_bArrived = c.arrivedBefore;
            // The fixture's frame time is the time the update steps by.
            m_FrameTime = c.frameTime;
            for (const Frame& f : c.frames) {
                m_pTree->UpdateAll();
                // The expected position is start + way × the frame's distance.
                const CVector3 expected(start.x + c.way.x * f.x, start.y + c.way.y * f.x, start.z + c.way.z * f.x);
                ExpectNear(relative ? mo->m_vPosRel : mo->m_vPos, expected);
                // Under the root the relative position is the absolute one.
                ExpectNear(mo->m_vPos, expected);
                // The node's one object stands where the node does after the same update.
                ExpectNear(mo->GetO(0)->m_vPos, expected);
                EXPECT_EQ(mo->m_bArrived, f.arrived);
                // While moving, the move direction is the unit way. On arrival, or with no
                // velocity, it is zero. A negative velocity still reports the way towards the
                // target.
                ExpectNear(mo->m_vMoveDir, CVector3(c.way.x * f.moveDir, c.way.y * f.moveDir, c.way.z * f.moveDir));
            }
        }
    }
}

// A step of 100 × 0.25 = 25 far overshoots. The zero tolerance at the check requires the node to
// take the target's exact values, not a start plus direction times distance that could round
// differently.
TEST_F(ObjectMotionTest, ArrivingTakesTheTargetExactly) {
    M3DOMObject* mo = AddMO("mover");
    mo->m_vPos = CVector3(0.1f, 0.2f, 0.3f);
    mo->m_vTarget = CVector3(0.7f, -0.4f, 1.9f);
    mo->m_fVelocity = 100.0f;
    m_FrameTime = 0.25;
    m_pTree->UpdateAll();
    ExpectNear(mo->m_vPos, mo->m_vTarget, 0.0f);
    EXPECT_EQ(mo->m_bArrived, 1);
}

// The parent moves one unit along x a frame; a child placed relative to it follows.
TEST_F(ObjectMotionTest, ChildrenFollowTheirParentsInTheSameFrame) {
    // Flags of the child and whether its parent is held, with the child's expected placement after
    // one frame.
    struct Case {
        const char* name;
        int relative;
        int unscaled;
        int rotRel;
        int parentHeld;
        CVector3 childPos;  // after one frame
        CVector3 childRot;
    };
    // The parent moves 2 × 0.5 = 1 along x, so the scaled case expects (1 + 2, 1, 0).
    const CVector3 scaledOffset(2.0f, 1.0f, 0.0f);  // posRel (1, 0.5, 0) times the child's scale 2
    const Case cases[] = {
        {"relative, scaled offset", 1, 0, 0, 0, CVector3(1.0f + 2.0f, 1.0f, 0.0f), CVector3(0.0f, 0.0f, 0.0f)},
        {"relative, unscaled offset", 1, 1, 0, 0, CVector3(1.0f + 1.0f, 0.5f, 0.0f), CVector3(0.0f, 0.0f, 0.0f)},
        {"relative rotation too", 1, 0, 1, 0, CVector3(3.0f, 1.0f, 0.0f), CVector3(0.25f, 0.5f, 0.0f)},
        {"absolute", 0, 0, 0, 0, CVector3(7.0f, 7.0f, 7.0f), CVector3(0.0f, 0.0f, 0.0f)},
        {"held parent", 1, 0, 1, 1, CVector3(7.0f, 7.0f, 7.0f), CVector3(0.0f, 0.0f, 0.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_pTree->DeleteAll();
        M3DOMObject* parent = AddMO("parent");
        parent->m_vTarget = CVector3(5.0f, 0.0f, 0.0f);
        parent->m_fVelocity = 2.0f;
        parent->m_vRot = CVector3(0.25f, 0.0f, 0.0f);
        // The child starts at (7, 7, 7). Absolute and held cases must keep this, which shows they
        // are not placed.
        M3DOMObject* child = AddElement("child", kGearModel, CVector3(7.0f, 7.0f, 7.0f), kOrigin, parent);
        M3DOMObject* grandchild = AddMO("grandchild", child);
        grandchild->m_bRelative = 1;
        grandchild->m_vPosRel = CVector3(0.0f, 0.0f, 1.0f);
        child->m_vScale = CVector3(2.0f, 2.0f, 2.0f);
        child->m_bRelative = c.relative;
        child->m_bUnscaledOffsets = c.unscaled;
        child->m_bRotRel = c.rotRel;
        // Position and target offsets are equal, so the child rests relative to its parent.
        child->m_vPosRel = child->m_vTargetRel = CVector3(1.0f, 0.5f, 0.0f);
        child->m_vRotRel = CVector3(0.0f, 0.5f, 0.0f);
        parent->m_bHold = c.parentHeld;
        // Marks of 9 show whether the pass visited a node: a visited node comes out with 0, and a
        // held subtree keeps 9.
        parent->m_nFrameMark = child->m_nFrameMark = 9;
        m_FrameTime = 0.5;
        m_pTree->UpdateAll();

        ExpectNear(parent->m_vPos, CVector3(c.parentHeld ? 0.0f : 1.0f, 0.0f, 0.0f));
        ExpectNear(child->m_vPos, c.childPos);
        ExpectNear(child->m_vRot, c.childRot);
        if (c.relative && !c.parentHeld) {
            // The target follows the parent's target the same way.
            const CVector3 offset = c.unscaled ? CVector3(1.0f, 0.5f, 0.0f) : scaledOffset;
            // For example, the scaled case expects a target of (5 + 2, 1, 0).
            ExpectNear(child->m_vTarget, CVector3(5.0f + offset.x, offset.y, offset.z));
        }
        // The grandchild's offset is scaled by its own scale, 1, and follows the child.
        ExpectNear(grandchild->m_vPos, c.parentHeld ? kOrigin : CVector3(c.childPos.x, c.childPos.y, c.childPos.z + 1.0f));
        // A held subtree's objects are not placed either.
        ExpectNear(child->GetO(0)->m_vPos, c.parentHeld ? kOrigin : c.childPos);
        EXPECT_EQ(parent->m_nFrameMark, c.parentHeld ? 9 : 0);
        EXPECT_EQ(child->m_nFrameMark, c.parentHeld ? 9 : 0);
    }
}

// The object's offset is multiplied by the node's scale per axis but not turned by its
// quarter-turn. For example, (1, 0, 0.5) × (2, 3, 4) = (2, 0, 2), added to (1, 2, 3).
TEST_F(ObjectMotionTest, ObjectsTakeTheNodesPlacementWithUnturnedScaledOffsets) {
    M3DOMObject* mo = AddMO("node");
    mo->m_vPos = CVector3(1.0f, 2.0f, 3.0f);
    mo->m_vRot = CVector3(0.0f, 1.5707964f, 0.0f);
    mo->m_vScale = CVector3(2.0f, 3.0f, 4.0f);
    C3DObject* o = mo->AddO(kGearModel, CVector3(1.0f, 0.0f, 0.5f));
    ASSERT_NE(o, nullptr);
    o->m_vOwnRot = CVector3(0.5f, 0.25f, 0.0f);
    m_pTree->UpdateAll();
    ExpectNear(o->m_vPos, CVector3(1.0f + 2.0f, 2.0f, 3.0f + 2.0f), 0.0f);
    // The object's rotation is the node's plus its own.
    ExpectNear(o->m_vRot, CVector3(0.5f, 1.5707964f + 0.25f, 0.0f));
    ExpectNear(o->m_vScale, CVector3(2.0f, 3.0f, 4.0f), 0.0f);
    // The matrix is built from that placement by the object list.
    EXPECT_FLOAT_EQ(o->m_mWorld.At(3, 0), 3.0f);
}

// x turns by +step, y not at all, and z by −step. Each result is an fmod by the float value of 2π.
// For example, 6 + 1 × 0.5 = 6.5 wraps to about 0.217, and −6.5 wraps to about −0.217. Exactly 2π
// wraps to 0.
TEST_F(ObjectMotionTest, AnglesTurnByTheAngularVelocityAndWrapKeepingTheirSign) {
    struct Case {
        float rot;
        float angularVelocity;
        double frameTime;
    };
    const Case cases[] = {
        {6.0f, 1.0f, 0.5}, {-6.0f, -1.0f, 0.5}, {0.5f, 2.0f, 0.25}, {20.0f, 0.0f, 0.5}, {-20.0f, 0.0f, 0.5},
        {6.2831855f, 0.0f, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rot) + " + " + std::to_string(c.angularVelocity));
        m_pTree->DeleteAll();
        M3DOMObject* mo = AddMO("spinner");
        mo->m_vRot = CVector3(c.rot, c.rot, c.rot);
        mo->m_vAngularVelocity = CVector3(c.angularVelocity, 0.0f, -c.angularVelocity);
        m_FrameTime = c.frameTime;
        m_pTree->UpdateAll();
        const float step = static_cast<float>(c.frameTime) * c.angularVelocity;
        auto wrapped = [](float angle) {
            return static_cast<float>(std::fmod(static_cast<double>(angle), 6.2831854820251465));
        };
        // The comparison is exact, so the code must wrap with the same fmod by the same constant.
        EXPECT_EQ(mo->m_vRot.x, wrapped(c.rot + step));
        // Even with no angular velocity the angle is wrapped, so 20 comes back as about 1.150.
        EXPECT_EQ(mo->m_vRot.y, wrapped(c.rot));
        EXPECT_EQ(mo->m_vRot.z, wrapped(c.rot - step));
        EXPECT_LT(std::fabs(mo->m_vRot.x), 6.2831855f);
        // Wrapping keeps the sign of the sum unless the result is zero.
        EXPECT_TRUE(mo->m_vRot.x == 0.0f || (mo->m_vRot.x > 0.0f) == (c.rot + step > 0.0f));
    }
}

// The mover has a target, velocity and spin. The follower sits 1 above it. The nearly node is
// closer to its target than the least distance.
TEST_F(ObjectMotionTest, UpdateTransformsPlacesWithoutMovingAndRestoresTheFrameTime) {
    M3DOMObject* mover = AddElement("mover", kGearModel, kOrigin);
    mover->m_vTarget = CVector3(3.0f, 0.0f, 0.0f);
    mover->m_fVelocity = 2.0f;
    mover->m_vAngularVelocity = CVector3(1.0f, 0.0f, 0.0f);
    M3DOMObject* follower = AddElement("follower", kGearModel, kOrigin, kOrigin, mover);
    follower->m_bRelative = 1;
    follower->m_vPosRel = CVector3(0.0f, 1.0f, 0.0f);
    M3DOMObject* nearly = AddMO("nearly");
    nearly->m_vPos = CVector3(0.0f, 0.0f, 0.0f);
    nearly->m_vTarget = CVector3(0.000001f, 0.0f, 0.0f);
    nearly->m_fVelocity = 1.0f;
    m_FrameTime = 0.5;

    // The pass runs from the whole tree (null) and then from the mover. Both times nothing moves
    // or turns, yet the move direction points at the target and the follower and its object are
    // placed.
    for (M3DOMObject* from : {static_cast<M3DOMObject*>(nullptr), mover}) {
        m_pTree->UpdateTransforms(from);
        // The pass must leave the frame time as it was.
        EXPECT_EQ(m_FrameTime, 0.5);
        ExpectNear(mover->m_vPos, kOrigin, 0.0f);
        ExpectNear(mover->m_vRot, kOrigin, 0.0f);
        EXPECT_EQ(mover->m_bArrived, 0);
        ExpectNear(mover->m_vMoveDir, CVector3(1.0f, 0.0f, 0.0f));
        ExpectNear(follower->m_vPos, CVector3(0.0f, 1.0f, 0.0f), 0.0f);
        ExpectNear(follower->GetO(0)->m_vPos, CVector3(0.0f, 1.0f, 0.0f), 0.0f);
        EXPECT_FLOAT_EQ(follower->GetO(0)->m_mWorld.At(3, 1), 1.0f);
    }
    // Nearer than the least distance the node stands on its target, time or no time.
    EXPECT_EQ(nearly->m_bArrived, 1);
    ExpectNear(nearly->m_vPos, nearly->m_vTarget, 0.0f);

    // A normal update still moves 2 × 0.5 = 1 and turns 1 × 0.5 = 0.5, counted from where the
    // placement pass left the mover.
    m_pTree->UpdateAll();
    ExpectNear(mover->m_vPos, CVector3(1.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(mover->m_vRot.x, 0.5f);

    // A tree without times places all the same.
    M3DOMTree timeless(&m_Gfx, nullptr, &m_Device, nullptr, nullptr, nullptr, &m_Entries, &m_Emitters);
    M3DOMObject* lone = timeless.CreateMO("lone");
    M3DOMTree::Reparent(timeless.m_pRoot, lone);
    lone->m_vTarget = CVector3(1.0f, 0.0f, 0.0f);
    lone->m_fVelocity = 1.0f;
    timeless.UpdateAll();
    timeless.UpdateTransforms(nullptr);
    // The lone node has velocity and a target, yet neither pass moves it.
    ExpectNear(lone->m_vPos, kOrigin, 0.0f);
}

// top stands at (5, 0, 0), middle is 2 up relative to it, and leaf is 1 along x from middle,
// giving (6, 2, 0). top's turn about z does not turn those offsets.
TEST_F(ObjectMotionTest, PlaceSubtreePlacesAsTheWholePassWouldAndNothingBeside) {
    struct Case {
        const char* name;
        bool held;     // the leaf's parent is held
        // A node whose parent pointer is null while it still sits in the root's list.
        bool hanging;  // the top hangs in the root's list without a parent, as a script's top does
        bool reached;  // the whole pass reaches the leaf
    };
    const Case cases[] = {
        {"below relative and turning nodes", false, false, true},
        {"below a top-level node without a parent", false, true, true},
        {"below a held node", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_pTree->DeleteAll();
        M3DOMObject* top = AddMO("top");
        top->m_vPos = top->m_vTarget = CVector3(5.0f, 0.0f, 0.0f);
        top->m_vRot = CVector3(0.0f, 0.0f, 1.0f);
        if (c.hanging)
            top->m_pParent = nullptr;
        M3DOMObject* middle = AddMO("middle", top);
        middle->m_bRelative = middle->m_bRotRel = 1;
        middle->m_vPosRel = middle->m_vTargetRel = CVector3(0.0f, 2.0f, 0.0f);
        middle->m_bHold = c.held ? 1 : 0;
        M3DOMObject* leaf = AddElement("leaf", kGearModel, kOrigin, kOrigin, middle);
        leaf->m_bRelative = leaf->m_bRotRel = 1;
        leaf->m_vPosRel = leaf->m_vTargetRel = CVector3(1.0f, 0.0f, 0.0f);
        M3DOMObject* beside = AddElement("beside", kGearModel, kOrigin, kOrigin, top);
        beside->m_bRelative = 1;
        beside->m_vPosRel = beside->m_vTargetRel = CVector3(0.0f, -2.0f, 0.0f);
        m_FrameTime = 0.5;

        // Places only the path to and under the leaf. beside, a sibling branch, stays at the
        // origin.
        m_pTree->PlaceSubtree(leaf);
        EXPECT_EQ(m_FrameTime, 0.5);
        ExpectNear(beside->m_vPos, kOrigin, 0.0f);
        const C3DObject* o = leaf->GetO(0);
        // The object's matrix is made from where the object stands, placed or not.
        EXPECT_FLOAT_EQ(o->m_mWorld.At(3, 0), o->m_vPos.x);
        EXPECT_FLOAT_EQ(o->m_mWorld.At(3, 1), o->m_vPos.y);
        const CVector3 placed = leaf->m_vPos;
        const CVector3 turned = o->m_vRot;
        // Under a held middle the leaf is not placed, just as the whole pass would not reach it.
        ExpectNear(placed, c.reached ? CVector3(6.0f, 2.0f, 0.0f) : kOrigin);

        // The whole pass puts the leaf where it stands.
        m_pTree->UpdateTransforms(nullptr);
        ExpectNear(leaf->m_vPos, placed, 0.0f);
        ExpectNear(o->m_vRot, turned, 0.0f);
        ExpectNear(beside->m_vPos, CVector3(5.0f, -2.0f, 0.0f));
    }

    // A subtree outside the tree is not placed.
    M3DOMObject* loose = m_pTree->CreateMO("loose");
    loose->m_vPos = CVector3(1.0f, 1.0f, 1.0f);
    M3DOMObject* child = m_pTree->CreateMO("child");
    M3DOMTree::Reparent(loose, child);
    child->m_bRelative = 1;
    m_pTree->PlaceSubtree(loose);
    ExpectNear(child->m_vPos, kOrigin, 0.0f);
    delete loose;
    // Called with null only to show that it returns.
    m_pTree->PlaceSubtree(nullptr);
}

// With the last argument 0, the node's own scale stays 1, while its objects and every descendant
// node and object take (2, 3, 4). With 1, the node takes the scale too.
TEST_F(ObjectMotionTest, SetScaleReachesEveryObjectAndDescendantButTheNodeOnlyWhenAsked) {
    M3DOMObject* top = AddElement("top", kGearModel, kOrigin);
    M3DOMObject* child = AddElement("child", kGearModel, kOrigin, kOrigin, top);
    M3DOMObject* grandchild = AddElement("grandchild", kHookModel, kOrigin, kOrigin, child);
    top->SetScale(2.0f, 3.0f, 4.0f, 0);
    const CVector3 scale(2.0f, 3.0f, 4.0f);
    ExpectNear(top->m_vScale, CVector3(1.0f, 1.0f, 1.0f), 0.0f);
    for (M3DOMObject* mo : {top, child, grandchild})
        ExpectNear(mo->GetO(0)->m_vScale, scale, 0.0f);
    for (M3DOMObject* mo : {child, grandchild})
        ExpectNear(mo->m_vScale, scale, 0.0f);
    top->SetScale(0.5f, 0.5f, 0.5f, 1);
    ExpectNear(top->m_vScale, CVector3(0.5f, 0.5f, 0.5f), 0.0f);
}

// After one frame the node stands at 1 of its 3. Resetting puts the target, in the frame the node
// uses, where it stands. The next update then leaves it there and marks it arrived.
TEST_F(ObjectMotionTest, ResetMoveTargetStopsTheNodeWhereItIs) {
    for (const int relative : {0, 1}) {
        SCOPED_TRACE(relative);
        m_pTree->DeleteAll();
        M3DOMObject* mo = AddMO("mover");
        mo->m_bRelative = relative;
        mo->m_vTarget = mo->m_vTargetRel = CVector3(3.0f, 0.0f, 0.0f);
        mo->m_fVelocity = 2.0f;
        m_FrameTime = 0.5;
        m_pTree->UpdateAll();
        mo->ResetMoveTarget();
        ExpectNear(relative ? mo->m_vTargetRel : mo->m_vTarget, CVector3(1.0f, 0.0f, 0.0f), 0.0f);
        m_pTree->UpdateAll();
        ExpectNear(relative ? mo->m_vPosRel : mo->m_vPos, CVector3(1.0f, 0.0f, 0.0f), 0.0f);
        EXPECT_EQ(mo->m_bArrived, 1);
    }
}

// Hiding and disabling hit on the top reach each node below and their objects. Showing the child
// again changes only the child's subtree, not its parent.
TEST_F(ObjectMotionTest, VisibilityAndHitReachTheWholeSubtree) {
    M3DOMObject* top = AddElement("top", kGearModel, kOrigin);
    M3DOMObject* child = AddElement("child", kGearModel, kOrigin, kOrigin, top);
    top->SetVisible(0);
    top->SetHit(0);
    for (M3DOMObject* mo : {top, child}) {
        EXPECT_EQ(mo->m_bVisible, 0);
        EXPECT_EQ(mo->GetO(0)->m_bVisible, 0);
        EXPECT_EQ(mo->GetO(0)->m_bHit, 0);
    }
    child->SetVisible(1);
    EXPECT_EQ(top->m_bVisible, 0);
    EXPECT_EQ(child->GetO(0)->m_bVisible, 1);
}

}  // namespace

}  // namespace test_3_dom_motion_test
