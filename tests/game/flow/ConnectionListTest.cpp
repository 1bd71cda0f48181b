/*
 * Exercises CConnectionList over belts, cables and ropes between link-scene elements. Create takes
 * a link's kind, radii and simulation from its end points. Update rebuilds each path from its
 * ends, Step advances the simulations, and Remove and Clear take links out. Update and Step both
 * take a running flag, and the tests show what it changes. Stopped, cables settle toward their
 * plugs and ropes are straight lines. Running, cables freeze and ropes follow a physics chain.
 * Paths are compared bit for bit where they must stay untouched, and within a tolerance where they
 * are recomputed.
 */
#include "game/flow/ConnectionList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/graphics/Gfx.h"
#include "engine/graphics/Polyline.h"
#include "engine/graphics/Shader.h"
#include "game/flow/Connection.h"
#include "game/machines/PhysicsChain.h"
#include "game/machines/RopeSim.h"
#include "game/scene/NamedEntryList.h"
#include "tests/game/flow/ConnectionFixture.h"

namespace connection_list_test {

namespace {

// The belt path's point count after Update, for each wheel placement tried below.
constexpr int kBeltPoints = 32;
constexpr uint32_t kCableSegments = 16;
constexpr float kCableLength = 3.0f;
// A cable path has two points per segment plus the last one: 2 * 16 + 1 = 33.
constexpr int kCablePoints = 2 * kCableSegments + 1;
// 200 steps of 0.01 give a cable two simulated seconds to settle.
constexpr int kSettleSteps = 200;
constexpr double kStepDt = 0.01;

// Which simulation Create should attach: none for a belt, a rope sim for a cable, a physics chain
// for a rope.
enum ELink { kNoLink, kCableLink, kChainLink };

float Distance(const CVector3& a, const CVector3& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

::testing::AssertionResult Near(const CVector3& actual, const CVector3& expected, float tolerance = 1e-5f) {
    if (Distance(actual, expected) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") instead of ("
                                         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// Stricter than ==: 0 and -0 differ, and only an exact match of bits passes, which is how the
// tests prove a value was left alone.
bool SameBits(const CVector3& a, const CVector3& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Copies the points, so a later Update cannot change what a test compares.
std::vector<CVector3> PointsOf(const CConnection* c) {
    const CPointArray& points = c->m_pPath->m_Points;
    return std::vector<CVector3>(points.m_pPoints, points.m_pPoints + points.m_nCount);
}

bool SamePoints(const std::vector<CVector3>& a, const std::vector<CVector3>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(CVector3)) == 0;
}

// Where a stopped cable pins its ends: 0.1 below the plug in z.
CVector3 Lowered(const CVector3& p) {
    return CVector3(p.x, p.y, p.z - 0.1f);
}

TEST_F(ConnectionListTest, CreateTakesItsKindRadiiAndSimulationFromItsEnds) {
    struct Case {
        const char* name;
        const char* modelA;
        const char* modelB;  // none for a loose end
        uint8_t kind;
        ELink link;
        float radiusB;
    };
    // Wheel A's VALF of 0.5 is radius A in every case. Radius B is end B's VALF of 0.3, or 0.125
    // when there is no end B. The last case shows end A's kind wins over a socket at B.
    const Case cases[] = {
        {"belt", kLinkWheel, kLinkWheel, kConnectionBelt, kNoLink, 0.3f},
        {"belt with a loose end", kLinkWheel, nullptr, kConnectionBelt, kNoLink, 0.125f},
        {"cable", kLinkSocket, kLinkSocket, kConnectionCable, kCableLink, 0.3f},
        {"rope", kLinkHook, kLinkHook, kConnectionRope, kChainLink, 0.3f},
        {"end A decides", kLinkWheel, kLinkSocket, kConnectionBelt, kNoLink, 0.3f},
    };
    CShader shader;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConnectionPoint* a = AddPoint(c.modelA, CVector3(0.0f, 0.0f, 0.0f), 0.5f);
        ConnectionPoint* b = c.modelB ? AddPoint(c.modelB, CVector3(2.0f, 0.0f, 0.0f), 0.3f) : nullptr;
        const int before = Count();
        CConnection* link = m_pList->Create(a, b, &shader);
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(Count(), before + 1);
        // Create appends, so the new record is the tail node.
        EXPECT_EQ(m_pList->m_pList->m_pTail->m_data, link) << "appended";

        EXPECT_EQ(link->GetKind(), c.kind);
        EXPECT_EQ(link->m_pKind, a->m_pKind);
        EXPECT_EQ(link->m_pEndA, a);
        EXPECT_EQ(link->m_pEndB, b);
        EXPECT_EQ(link->m_pShader, &shader);
        EXPECT_FLOAT_EQ(link->m_fRadiusA, 0.5f);
        EXPECT_FLOAT_EQ(link->m_fRadiusB, c.radiusB);
        // Nothing is tracked yet: the last positions start at zero and the path stays empty until
        // Update.
        EXPECT_TRUE(SameBits(link->m_vLastA, CVector3(0.0f, 0.0f, 0.0f)));
        EXPECT_TRUE(SameBits(link->m_vLastB, CVector3(0.0f, 0.0f, 0.0f)));
        EXPECT_EQ(link->m_bVisible, 1);
        EXPECT_EQ(link->m_nValue, 0);
        EXPECT_EQ(link->m_bActive, 1);
        ASSERT_NE(link->m_pPath, nullptr);
        EXPECT_EQ(link->m_pPath->m_Points.m_nCount, 0);

        // At most one of the rope sim and the chain exists, chosen by kind, and m_pLink is set
        // whenever either one is.
        EXPECT_EQ(link->GetRopeSim() != nullptr, c.link == kCableLink);
        EXPECT_EQ(link->GetChain() != nullptr, c.link == kChainLink);
        EXPECT_EQ(link->m_pLink != nullptr, c.link != kNoLink);
        if (CRopeSim* cable = link->GetRopeSim()) {
            EXPECT_EQ(cable->m_nSegments, kCableSegments);
            EXPECT_FLOAT_EQ(cable->m_fLength, kCableLength);
            // Laid out in a line at the cable's default depth.
            for (uint32_t i = 0; i <= kCableSegments; ++i) {
                EXPECT_FLOAT_EQ(cable->m_pPoints[i].y, 0.0f);
                EXPECT_FLOAT_EQ(cable->m_pPoints[i].z, -0.25f);
                EXPECT_NEAR(cable->m_pPoints[i].x, kCableLength * static_cast<float>(i) / kCableSegments, 1e-5f);
            }
        }
        if (CPhysicsChain* chain = link->GetChain()) {
            EXPECT_EQ(chain->m_nSegments, 0u) << "built when the machine starts";
        }
    }
}

TEST_F(ConnectionListTest, CreateRefusesALinkWithoutEndAOrItsKind) {
    ConnectionPoint* wheel = AddPoint(kLinkWheel, CVector3(0.0f, 0.0f, 0.0f));
    ConnectionPoint* pin = AddPoint(kLinkPin, CVector3(1.0f, 0.0f, 0.0f));
    // A pin's point has no kind, and Create refuses it just as it refuses a missing end A.
    ASSERT_EQ(pin->m_pKind, nullptr);
    CShader shader;
    EXPECT_EQ(m_pList->Create(nullptr, wheel, &shader), nullptr);
    EXPECT_EQ(m_pList->Create(nullptr, nullptr, &shader), nullptr);
    EXPECT_EQ(m_pList->Create(pin, wheel, &shader), nullptr);
    EXPECT_EQ(Count(), 0);
}

TEST_F(ConnectionListTest, ABeltIsRebuiltOnlyWhenAWheelMoves) {
    ConnectionPoint* a = AddPoint(kLinkWheel, CVector3(0.0f, 0.0f, 0.0f), 0.5f);
    ConnectionPoint* b = AddPoint(kLinkWheel, CVector3(2.0f, 1.0f, 0.0f), 0.3f);
    CConnection* belt = m_pList->Create(a, b, nullptr);
    ASSERT_NE(belt, nullptr);
    m_pList->Update(0);
    // The first Update builds the path; its array pointer is kept to check that later rebuilds
    // reuse the same array.
    ASSERT_EQ(belt->m_pPath->m_Points.m_nCount, kBeltPoints);
    const CVector3* array = belt->m_pPath->m_Points.m_pPoints;

    // A mark that only a rebuild would overwrite.
    const CVector3 mark(99.0f, 99.0f, 99.0f);
    belt->m_pPath->m_Points.m_pPoints[0] = mark;
    // Neither a stopped frame nor a running one rebuilds while both wheels stay where the last
    // build saw them.
    for (int running : {0, 1}) {
        m_pList->Update(running);
        m_pList->Step(kStepDt, running);
    }
    EXPECT_TRUE(SameBits(belt->m_pPath->m_Points.m_pPoints[0], mark)) << "wheels that stand keep the path";
    EXPECT_EQ(belt->m_pPath->m_Points.m_nCount, kBeltPoints);

    struct Case {
        const char* name;
        ConnectionPoint* moved;
        CVector3 to;
        int running;
    };
    const Case cases[] = {
        {"wheel A, stopped", a, CVector3(-1.0f, 0.5f, 0.0f), 0},
        {"wheel B, stopped", b, CVector3(1.0f, 2.5f, 0.0f), 0},
        {"wheel A, running", a, CVector3(0.0f, -1.0f, 0.0f), 1},
        {"wheel B, running", b, CVector3(3.0f, -1.0f, 0.0f), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The mark is reset in each case, so each case proves its own rebuild.
        belt->m_pPath->m_Points.m_pPoints[0] = mark;
        MoveElement(c.moved, c.to);
        m_pList->Update(c.running);
        ASSERT_EQ(belt->m_pPath->m_Points.m_nCount, kBeltPoints);
        EXPECT_EQ(belt->m_pPath->m_Points.m_pPoints, array) << "the array is kept";
        const CVector3* p = belt->m_pPath->m_Points.m_pPoints;
        for (int i = 0; i < kBeltPoints; ++i) {
            // The first 11 points lie on wheel A's circle of radius 0.5, and the other 21 lie on
            // wheel B's circle of radius 0.3.
            const bool onA = i <= 10;
            EXPECT_NEAR(Distance(p[i], (onA ? a : b)->m_vWorldPos), onA ? 0.5f : 0.3f, 1e-5f) << "point " << i;
        }
        // The rebuild records the ends' current positions, bit for bit.
        EXPECT_TRUE(SameBits(belt->m_vLastA, a->m_vWorldPos));
        EXPECT_TRUE(SameBits(belt->m_vLastB, b->m_vWorldPos));
    }
}

TEST_F(ConnectionListTest, AStoppedCableFollowsItsPlugsALittleLower) {
    ConnectionPoint* a = AddPoint(kLinkSocket, CVector3(0.0f, 0.0f, 0.0f));
    ConnectionPoint* b = AddPoint(kLinkSocket, CVector3(1.5f, 0.0f, 0.0f));
    CConnection* link = m_pList->Create(a, b, nullptr);
    ASSERT_NE(link, nullptr);
    CRopeSim* cable = link->GetRopeSim();
    ASSERT_NE(cable, nullptr);
    // As the controller settles new links.
    m_pList->Update(0);
    m_pList->Update(0);
    // While stopped, each step draws the cable's ends toward the lowered plug points, which they
    // reach within 1e-6.
    for (int i = 0; i < kSettleSteps; ++i)
        m_pList->Step(kStepDt, 0);

    EXPECT_TRUE(Near(cable->m_vStart, Lowered(a->m_vWorldPos), 1e-6f));
    EXPECT_TRUE(Near(cable->m_vEnd, Lowered(b->m_vWorldPos), 1e-6f));
    std::vector<CVector3> path = PointsOf(link);
    ASSERT_EQ(static_cast<int>(path.size()), kCablePoints);
    EXPECT_TRUE(Near(path.front(), cable->m_vStart));
    EXPECT_TRUE(Near(path.back(), cable->m_vEnd));
    // The middle point, index 16, hangs below the plugs' height.
    EXPECT_LT(path[kCableSegments].y, a->m_vWorldPos.y) << "sags";

    // One stopped frame is enough for the cable's end to follow a moved plug.
    MoveElement(b, CVector3(1.0f, 1.0f, 0.0f));
    m_pList->Update(0);
    m_pList->Step(kStepDt, 0);
    EXPECT_TRUE(Near(cable->m_vEnd, Lowered(b->m_vWorldPos), 1e-6f));
    path = PointsOf(link);
    EXPECT_TRUE(Near(path.back(), cable->m_vEnd));
}

TEST_F(ConnectionListTest, WhileRunningACableKeepsItsShape) {
    ConnectionPoint* a = AddPoint(kLinkSocket, CVector3(0.0f, 0.0f, 0.0f));
    ConnectionPoint* b = AddPoint(kLinkSocket, CVector3(1.5f, 0.0f, 0.0f));
    CConnection* link = m_pList->Create(a, b, nullptr);
    ASSERT_NE(link, nullptr);
    m_pList->Update(0);
    // Only 20 steps, so the cable is still moving when its shape is taken; the frozen shape below
    // therefore cannot be just a cable at rest.
    for (int i = 0; i < 20; ++i)
        m_pList->Step(kStepDt, 0);  // still swinging
    const std::vector<CVector3> shape = PointsOf(link);
    const CVector3 start = link->GetRopeSim()->m_vStart;
    const CVector3 end = link->GetRopeSim()->m_vEnd;

    MoveElement(b, CVector3(2.0f, -1.0f, 0.0f));
    for (int i = 0; i < 20; ++i) {
        m_pList->Update(1);
        m_pList->Step(kStepDt, 1);
    }
    // While running, the moved plug is ignored and the swinging stops: the path and both ends keep
    // their exact bits.
    EXPECT_TRUE(SamePoints(PointsOf(link), shape));
    EXPECT_TRUE(SameBits(link->GetRopeSim()->m_vStart, start));
    EXPECT_TRUE(SameBits(link->GetRopeSim()->m_vEnd, end));
}

TEST_F(ConnectionListTest, AStoppedRopeIsTheLineBetweenItsHooks) {
    ConnectionPoint* a = AddPoint(kLinkHook, CVector3(0.0f, 2.0f, 0.0f));
    ConnectionPoint* b = AddPoint(kLinkHook, CVector3(2.0f, 1.0f, 0.0f));
    CConnection* rope = m_pList->Create(a, b, nullptr);
    ASSERT_NE(rope, nullptr);
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        // B moves 0.5 in x on each frame, and the path must follow it at once.
        MoveElement(b, CVector3(2.0f + 0.5f * static_cast<float>(frame), 1.0f, 0.0f));
        m_pList->Update(0);
        m_pList->Step(kStepDt, 0);
        const std::vector<CVector3> path = PointsOf(rope);
        ASSERT_EQ(path.size(), 2u);
        // These are exactly the hook positions, not lowered the way cable ends are.
        EXPECT_TRUE(SameBits(path[0], a->m_vWorldPos));
        EXPECT_TRUE(SameBits(path[1], b->m_vWorldPos));
    }
}

TEST_F(ConnectionListTest, ARunningRopeFollowsItsChain) {
    m_pWorld = std::make_unique<CPhysicsWorld>();
    ConnectionPoint* a = AddPoint(kLinkHook, CVector3(0.0f, 3.0f, 0.0f));
    ConnectionPoint* b = AddPoint(kLinkHook, CVector3(2.0f, 3.0f, 0.0f));
    CConnection* rope = m_pList->Create(a, b, nullptr);
    ASSERT_NE(rope, nullptr);
    m_pList->Update(0);
    CPhysicsChain* chain = rope->GetChain();
    ASSERT_NE(chain, nullptr);
    // Hung from the static world, from end B to end A, as the path is read.
    constexpr uint32_t kInner = 4;
    // Built from B to A with four inner joints, giving five segment bodies, indexed 0 to 4.
    ASSERT_EQ(chain->Build(m_pWorld->m_World, b->m_vWorldPos, a->m_vWorldPos, nullptr, nullptr, kInner), 1);
    // A body far off keeps the world stepping.
    CMatrix far;
    far.SetTranslation(20.0f, 0.0f, 0.0f);
    ASSERT_NE(m_pWorld->AddBody(m_Scene.m_Gfx.Find(kLinkHook)->GetModel(), nullptr, 0, &far, -1, 0), nullptr);

    CVector3 middle(0.0f, 0.0f, 0.0f);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        for (int i = 0; i < 40; ++i)
            m_pWorld->Step(0.005);
        m_pList->Update(1);
        m_pList->Step(kStepDt, 1);
        // End B's key, then one key per segment, 8 points a segment of the curve.
        const std::vector<CVector3> path = PointsOf(rope);
        // Five segments of 8 curve points each, plus B's key: 8 * 5 + 1 = 41.
        ASSERT_EQ(static_cast<int>(path.size()), 8 * static_cast<int>(kInner + 1) + 1);
        EXPECT_TRUE(Near(path[0], CVector3(b->m_vWorldPos.x, b->m_vWorldPos.y, 0.0f)));
        for (uint32_t i = 0; i <= kInner; ++i) {
            const dReal* segment = dBodyGetPosition(chain->m_pSegments[i]);
            const CVector3 expected(static_cast<float>(segment[0]), static_cast<float>(segment[1]), 0.0f);
            // Every eighth point is a key at a segment body's position, flattened to z 0.
            EXPECT_TRUE(Near(path[8 * (i + 1)], expected)) << "segment " << i;
        }
        // The rope sags, and the curve goes with it.
        const CVector3 now = path[8 * (kInner / 2 + 1)];
        EXPECT_LT(now.y, a->m_vWorldPos.y);
        // The middle key, index 24, must move between rounds, so the path tracks the chain live
        // rather than a copy taken once.
        EXPECT_FALSE(SameBits(now, middle));
        middle = now;
    }
}

TEST_F(ConnectionListTest, LinksWithALooseEndAreLeftAsTheyAre) {
    ConnectionPoint* wheel = AddPoint(kLinkWheel, CVector3(0.0f, 0.0f, 0.0f), 0.5f);
    ConnectionPoint* socket = AddPoint(kLinkSocket, CVector3(1.0f, 0.0f, 0.0f));
    ConnectionPoint* hook = AddPoint(kLinkHook, CVector3(2.0f, 0.0f, 0.0f));
    // End B is null in each of these, giving a loose end of every kind.
    CConnection* belt = m_pList->Create(wheel, nullptr, nullptr);
    CConnection* cable = m_pList->Create(socket, nullptr, nullptr);
    CConnection* rope = m_pList->Create(hook, nullptr, nullptr);
    ASSERT_TRUE(belt && cable && rope);
    const CVector3 start = cable->GetRopeSim()->m_vStart;
    for (int running : {0, 1}) {
        m_pList->Update(running);
        m_pList->Step(kStepDt, running);
    }
    // Update and Step, stopped and running, left each path empty and its end unrecorded.
    for (const CConnection* c : {belt, cable, rope}) {
        EXPECT_EQ(c->m_pPath->m_Points.m_nCount, 0);
        EXPECT_TRUE(SameBits(c->m_vLastA, CVector3(0.0f, 0.0f, 0.0f)));
    }
    // The cable's rope sim was not moved toward its plug either.
    EXPECT_TRUE(SameBits(cable->GetRopeSim()->m_vStart, start));
}

TEST_F(ConnectionListTest, RemoveFreesAListedLinkAndIgnoresOthers) {
    ConnectionPoint* wheelA = AddPoint(kLinkWheel, CVector3(0.0f, 0.0f, 0.0f), 0.5f);
    ConnectionPoint* wheelB = AddPoint(kLinkWheel, CVector3(2.0f, 0.0f, 0.0f), 0.5f);
    ConnectionPoint* socketA = AddPoint(kLinkSocket, CVector3(0.0f, 2.0f, 0.0f));
    ConnectionPoint* socketB = AddPoint(kLinkSocket, CVector3(2.0f, 2.0f, 0.0f));
    ConnectionPoint* hookA = AddPoint(kLinkHook, CVector3(0.0f, 4.0f, 0.0f));
    ConnectionPoint* hookB = AddPoint(kLinkHook, CVector3(2.0f, 4.0f, 0.0f));
    CConnection* belt = m_pList->Create(wheelA, wheelB, nullptr);
    CConnection* cable = m_pList->Create(socketA, socketB, nullptr);
    CConnection* rope = m_pList->Create(hookA, hookB, nullptr);
    ASSERT_TRUE(belt && cable && rope);
    m_pList->Update(0);
    m_pList->Step(kStepDt, 0);

    auto order = [&] {
        std::vector<void*> records;
        for (auto* node = m_pList->m_pList->m_pHead; node; node = node->m_pNext)
            records.push_back(node->m_data);
        return records;
    };
    // A record of another list, and none.
    CConnectionList other(&m_Scene.m_Device, &m_Camera);
    // It uses the same sockets as cable but belongs to another list, so Remove must go by its own
    // list's records, not by the end points.
    CConnection* stranger = other.Create(socketA, socketB, nullptr);
    ASSERT_NE(stranger, nullptr);
    m_pList->Remove(stranger);
    m_pList->Remove(nullptr);
    // Neither the stranger nor null changes this list or its order.
    EXPECT_EQ(order(), (std::vector<void*>{belt, cable, rope}));
    // The other list keeps its record.
    EXPECT_EQ(other.m_pList->m_nCount, 1);

    // Taking out the middle link keeps the others in their order.
    m_pList->Remove(cable);
    EXPECT_EQ(order(), (std::vector<void*>{belt, rope}));
    m_pList->Remove(belt);
    m_pList->Remove(rope);
    EXPECT_EQ(Count(), 0);

    // The list takes links again after Clear; the destructor frees what is left.
    ASSERT_NE(m_pList->Create(socketA, socketB, nullptr), nullptr);
    ASSERT_NE(m_pList->Create(hookA, hookB, nullptr), nullptr);
    m_pList->Clear();
    EXPECT_EQ(Count(), 0);
    // Two links are left for the destructor, which runs in TearDown's reset.
    ASSERT_NE(m_pList->Create(wheelA, wheelB, nullptr), nullptr);
    ASSERT_NE(m_pList->Create(socketA, socketB, nullptr), nullptr);
    EXPECT_EQ(Count(), 2);
}

}  // namespace

}  // namespace connection_list_test
