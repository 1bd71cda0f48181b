// The held elements kept within reach of their links: a held element of the linked posts pulled
// back towards its partners, a dragged loose end back towards the end its link hangs from; and a
// held wall's stretch begun at either end.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "game/flow/Connection.h"
#include "game/flow/ElementTypes.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/flow/SceneNames.h"
#include "game/flow/elements/ElementHelpers.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DObject.h"
#include "tests/game/flow/ExperimentFixture.h"
#include "tests/support/TestElements.h"

namespace held_reach_test {

namespace {

using namespace test_elements;

using HeldReachTest = ExperimentTest;

// The post's graphics resource: a model with a point of each drawn link's kind.
constexpr char kPostModel[] = "MODEL_TEST_POST";

float DistanceXY(const CVector3& a, const CVector3& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

struct ReachCase {
    float distance;  // where the held element was taken
    int pulled;
    float after;
};

// The second post held and taken away from the first: beyond 3 it comes back to 3, with its
// points; within 3 it stays.
TEST_F(HeldReachTest, AHeldElementIsPulledBackTowardsItsPartners) {
    const ReachCase cases[] = {{3.4f, 1, 3.0f}, {2.0f, 0, 2.0f}};
    for (const ReachCase& c : cases) {
        SCOPED_TRACE(c.distance);
        Load(LinkedExperiment());
        RODALevel& level = Level();
        RODAGame& controller = Controller();
        const M3DOMObject* postA = ElementAt(level, kPostA);
        M3DOMObject* postB = ElementAt(level, kPostB);
        controller.PickUpElement(postB);
        ASSERT_EQ(postB->GetParent(), controller.m_pMOSelection);
        // The posts stood 1 apart.
        postB->m_vPosRel.x += c.distance - 1.0f;
        postB->m_vTargetRel.x += c.distance - 1.0f;
        postB->m_pTree->PlaceSubtree(controller.m_pMOSelection);
        ASSERT_NEAR(postB->m_vPos.x - postA->m_vPos.x, c.distance, 1e-4f);

        EXPECT_EQ(controller.UpdateHeldElements(), c.pulled);
        EXPECT_NEAR(postB->m_vPos.x - postA->m_vPos.x, c.after, 1e-4f);
        EXPECT_NEAR(postB->m_vPos.y, postA->m_vPos.y, 1e-5f);
        for (const char* tag : kDrawnTags)
            EXPECT_NEAR(DistanceXY(PointOf(postB, tag)->m_vWorldPos, PointOf(postA, tag)->m_vWorldPos), c.after, 1e-4f)
                << tag;
        EXPECT_EQ(controller.UpdateHeldElements(), 0);
    }
}

// The cable's loose end, held as its dummy, stays within 3 of the end the cable hangs from.
TEST_F(HeldReachTest, ADraggedLooseEndStaysWithinTheLinksLength) {
    const ReachCase cases[] = {{3.5f, 1, 3.0f}, {2.5f, 0, 2.5f}};
    for (const ReachCase& c : cases) {
        SCOPED_TRACE(c.distance);
        Load(LinkedExperiment());
        RODAGame& controller = Controller();
        M3DOMObject* hand = controller.m_pMOSelection;
        ASSERT_EQ(controller.DetachDraggedEnd(nullptr, PointOf(ElementAt(Level(), kPostB), kPostCableTag)), 1);
        const CVector3 end = controller.m_pDraggedLink->m_pEndA->m_vWorldPos;
        M3DOMObject* dummy = hand->m_pTree->CreateMO(kPowerPlugDummyTemplate);
        M3DOMTree::Reparent(hand, dummy);
        dummy->m_bRelative = 1;
        hand->m_pTree->PlaceSubtree(hand);
        // Taken down and to the right of the end, 3 to 4 across.
        const CVector3 at(end.x + c.distance * 0.6f, end.y - c.distance * 0.8f, hand->m_vPos.z);
        dummy->m_vPosRel = CVector3(at.x - hand->m_vPos.x, at.y - hand->m_vPos.y, 0.0f);
        dummy->m_vTargetRel = dummy->m_vPosRel;
        hand->m_pTree->PlaceSubtree(hand);
        ASSERT_NEAR(DistanceXY(dummy->m_vPos, end), c.distance, 1e-4f);

        EXPECT_EQ(controller.UpdateHeldElements(), c.pulled);
        EXPECT_NEAR(DistanceXY(dummy->m_vPos, end), c.after, 1e-4f);
        // Along the link: still down and to the right in the same proportion.
        EXPECT_NEAR((dummy->m_vPos.x - end.x) / c.after, 0.6f, 1e-4f);
        EXPECT_NEAR((dummy->m_vPos.y - end.y) / c.after, -0.8f, 1e-4f);
    }
}

// Only the first and last segments of a wall begin a stretch; the state of a refused one is clear.
TEST_F(HeldReachTest, AWallStretchBeginsAtEitherEnd) {
    M3DOMTree* tree = Controller().m_pMOSelection->m_pTree;
    std::unique_ptr<M3DOMObject> wall(tree->CreateMO("tmo_wall"));
    std::unique_ptr<M3DOMObject> other(tree->CreateMO(kPost));
    wall->m_vPos = CVector3(1.0f, 2.0f, 0.0f);
    M3DOMObject* segments[3];
    for (int i = 0; i < 3; ++i) {
        segments[i] = tree->CreateMO("tmo_wall_segment");
        segments[i]->m_vPos = CVector3(0.2f * static_cast<float>(i), 2.0f, 0.0f);
        M3DOMTree::Reparent(wall.get(), segments[i]);
    }
    M3DOMObject* foreign = tree->CreateMO("tmo_wall_segment");
    M3DOMTree::Reparent(other.get(), foreign);

    const struct {
        const char* name;
        M3DOMObject* element;
        M3DOMObject* segment;
        int end;
    } cases[] = {
        {"first", wall.get(), segments[0], kChainFirstEnd},
        {"middle", wall.get(), segments[1], 0},
        {"last", wall.get(), segments[2], kChainLastEnd},
        {"no wall", other.get(), foreign, 0},
        {"not its segment", wall.get(), foreign, 0},
        {"none", nullptr, nullptr, 0},
    };
    RODAGame& controller = Controller();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        controller.StartWallStretch(wall.get(), segments[0]);
        EXPECT_EQ(controller.StartWallStretch(c.element, c.segment), c.end != 0 ? 1 : 0);
        EXPECT_EQ(controller.m_nWallStretchEnd, c.end);
        EXPECT_EQ(controller.m_nWallStretchSegments, c.end != 0 ? 3 : 0);
        EXPECT_EQ(controller.m_vWallStretchStart.y, c.end != 0 ? 2.0f : 0.0f);
        EXPECT_EQ(controller.m_vWallStretchSegmentStart.x, c.end != 0 ? c.segment->m_vPos.x : 0.0f);
    }
}

// A steam pipe of three objects, each on the post's model with its points, under the placed
// elements at (1, 1), with that many objects.
M3DOMObject* AddSteamPipe(const RODALevel& level, int32_t type, int objects) {
    M3DOMObject* pipe = level.m_pElements->m_pTree->CreateMO("tmo_steam_pipe_test");
    pipe->m_nTypeID = type;
    M3DOMTree::Reparent(level.m_pElements, pipe);
    const float x[] = {0.0f, -0.5f, 0.5f};
    for (int i = 0; i < objects; ++i)
        EXPECT_NE(pipe->AddO(kPostModel, CVector3(x[i], 0.0f, 0.0f)), nullptr);
    pipe->m_vPos = CVector3(1.0f, 1.0f, 0.0f);
    pipe->m_vTarget = pipe->m_vPos;
    pipe->m_pTree->PlaceSubtree(pipe);
    return pipe;
}

// Nearer than 0.1 to the pointer, the first point of the second or third object is taken; the
// pipe then follows the pointer and the hand stands reset.
TEST_F(HeldReachTest, PickUpByEndTakesAPipeByTheEndUnderThePointer) {
    const struct {
        const char* name;
        int32_t type;
        int objects;
        int end;  // the object whose first point the pointer is near
        float away;
        bool taken;
    } cases[] = {
        {"second at 0.09", element_type::kSteamPipe, 3, 1, 0.09f, true},
        {"third at 0.09", element_type::kSteamPipe, 3, 2, 0.09f, true},
        {"second at 0.1", element_type::kSteamPipe, 3, 1, 0.1f, false},
        {"first object", element_type::kSteamPipe, 3, 0, 0.0f, false},
        {"another type", element_type::kSteamPipe + 1, 3, 1, 0.0f, false},
        {"two objects", element_type::kSteamPipe, 2, 1, 0.0f, false},
    };
    Load(LinkedExperiment());
    RODALevel& level = Level();
    RODAGame& controller = Controller();
    M3DOMObject* pointer = controller.m_pMOCursor;
    M3DOMObject* hand = controller.m_pMOSelection;
    ASSERT_NE(pointer, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        M3DOMObject* pipe = AddSteamPipe(level, c.type, c.objects);
        C3DObject* end = pipe->GetO(c.end);
        ASSERT_NE(end, nullptr);
        const CVector3 point = end->GetConnectionPoint(0)->m_vWorldPos;
        pointer->m_vPos = CVector3(point.x + c.away, point.y, point.z);
        hand->m_bRelative = 1;
        hand->m_vPosRel = CVector3(0.5f, 0.5f, 0.0f);

        EXPECT_EQ(level.PickUpByEnd(pipe), c.taken ? pipe : nullptr);
        EXPECT_EQ(pipe->m_pGrabbedEnd, c.taken ? end : nullptr);
        EXPECT_EQ(pipe->m_bRelative, c.taken ? 1 : 0);
        if (c.taken) {
            EXPECT_FLOAT_EQ(pipe->m_vPosRel.x, 1.0f - pointer->m_vPos.x);
            EXPECT_FLOAT_EQ(pipe->m_vTargetRel.y, 1.0f - pointer->m_vPos.y);
            EXPECT_EQ(pipe->m_vGrabScale.x, pipe->m_vScale.x);
            EXPECT_EQ(hand->m_bRelative, 0);
            EXPECT_EQ(hand->m_vPosRel.x, 0.0f);
            EXPECT_EQ(hand->m_vTargetRel.x, 0.0f);
            EXPECT_EQ(pointer->m_vTargetRel.x, pointer->m_vPos.x);
        } else {
            EXPECT_EQ(hand->m_vPosRel.x, 0.5f);
        }
        level.m_pElements->RemoveChild(pipe, 1);
    }
    EXPECT_EQ(level.PickUpByEnd(nullptr), nullptr);
}

}  // namespace

}  // namespace held_reach_test
