// The pipe and linkage helpers on elements cloned from the test elements in a level of the
// controller set up on the fixture game root: open pipe ends counted through networks of
// pipes, tees, valves, boilers and engines whose points are partnered by hand; a connector's
// reach on points placed by hand; the steam engine's crank and rod on parts made in code.
#include "game/flow/elements/MechanismHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <vector>

#include "game/app/Game.h"
#include "game/flow/RODALevel.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DOMWorld.h"
#include "game/scene/3DObject.h"
#include "tests/game/flow/ExperimentFixture.h"
#include "tests/support/TestElements.h"

namespace mechanism_helpers_test {

namespace {

using namespace test_elements;

constexpr int kPipeKind = 1;
constexpr int kBoilerType = 19;
constexpr int kValveType = 23;
constexpr int kEngineType = 24;
constexpr char kPipeModel[] = "MODEL_TEST_PIPE";

class MechanismHelpersTest : public ExperimentTest {
public:
    void SetUp() override {
        ExperimentTest::SetUp();
        if (HasFatalFailure())
            return;
        ExperimentText experiment;
        experiment.name = "Pipes";
        Load(experiment);
    }

    M3DOMTree* Tree() const { return m_game->m_pWorld->m_pInstanceTree; }
    // A pipe placed in the level, of the type given: two pipe points, "Pipe01" then "Pipe02".
    M3DOMObject* Pipe(int type = kPipeType) {
        M3DOMObject* pipe = M3DOMTree::CloneMO(m_game->m_pWorld->m_pTemplateTree->FindByName(kPipe), Tree());
        pipe->m_nTypeID = type;
        M3DOMTree::Reparent(Level().m_pElements, pipe);
        return pipe;
    }
    // A pipe with a second pipe object: four pipe points.
    M3DOMObject* Tee() {
        M3DOMObject* tee = Pipe();
        EXPECT_NE(tee->AddO(kPipeModel, CVector3(0.0f, 0.5f, 0.0f)), nullptr);
        return tee;
    }
    // A valve: a pipe with its handle as its first child, the handle at the turn given.
    M3DOMObject* Valve(float handleTurn) {
        M3DOMObject* valve = Pipe(kValveType);
        M3DOMObject* handle = Tree()->CreateMO("handle");
        M3DOMTree::Reparent(valve, handle);
        handle->m_vRot.z = handleTurn;
        return valve;
    }
    static ConnectionPoint* PipePoint(const M3DOMObject* element, int index) {
        return element->GetConnection(kPipeKind, index);
    }
    static void Join(const M3DOMObject* a, int pointA, const M3DOMObject* b, int pointB) {
        ConnectionPoint* p = PipePoint(a, pointA);
        ConnectionPoint* q = PipePoint(b, pointB);
        ASSERT_NE(p, nullptr);
        ASSERT_NE(q, nullptr);
        p->m_pPartner = q;
        q->m_pPartner = p;
    }
protected:
    // Every mark cleared, the start marked as the steam spread marks it, then the count.
    int CountFrom(M3DOMObject* start) {
        ClearMarks(Level().m_pElements);
        start->m_nPowerMark = 2;
        return CountOpenPipeEnds(start);
    }
    static void ClearMarks(M3DOMObject* mo) {
        mo->m_nPowerMark = 0;
        for (CPointerList::Node* node = mo->m_pList->m_pHead; node; node = node->m_pNext)
            ClearMarks(static_cast<M3DOMObject*>(node->m_data));
    }
};

struct PipeCase {
    const char* name;
    // Builds the network and answers the element the count starts from.
    std::function<M3DOMObject*(MechanismHelpersTest*)> build;
    int open;

    friend void PrintTo(const PipeCase& c, std::ostream* out) { *out << c.name; }
};

// A boiler, a pipe, a valve with its handle at the turn given, and a pipe with an open end;
// the count starts at the first pipe.
M3DOMObject* ValveLine(MechanismHelpersTest* t, float handleTurn) {
    M3DOMObject* boiler = t->Pipe(kBoilerType);
    M3DOMObject* first = t->Pipe();
    M3DOMObject* valve = t->Valve(handleTurn);
    M3DOMObject* last = t->Pipe();
    MechanismHelpersTest::Join(boiler, 1, first, 0);
    MechanismHelpersTest::Join(first, 1, valve, 0);
    MechanismHelpersTest::Join(valve, 1, last, 0);
    return first;
}

const PipeCase kPipeCases[] = {
    {"EveryEndPlugged",
     [](MechanismHelpersTest* t) {
         M3DOMObject* a = t->Pipe();
         M3DOMObject* b = t->Pipe();
         M3DOMObject* c = t->Pipe();
         MechanismHelpersTest::Join(a, 1, b, 0);
         MechanismHelpersTest::Join(b, 1, c, 0);
         MechanismHelpersTest::Join(c, 1, a, 0);
         return a;
     },
     0},
    {"OneOpenEndBehindAPipe",
     [](MechanismHelpersTest* t) {
         M3DOMObject* boiler = t->Pipe(kBoilerType);
         M3DOMObject* a = t->Pipe();
         M3DOMObject* b = t->Pipe();
         MechanismHelpersTest::Join(boiler, 0, a, 0);
         MechanismHelpersTest::Join(a, 1, b, 0);
         return a;
     },
     1},
    {"TeeWithTwoOpenEnds",
     [](MechanismHelpersTest* t) {
         M3DOMObject* tee = t->Tee();
         MechanismHelpersTest::Join(tee, 0, t->Pipe(kBoilerType), 0);
         MechanismHelpersTest::Join(tee, 3, t->Pipe(kBoilerType), 0);
         return tee;
     },
     2},
    // Two ways lead from the first tee to the second: its open ends count once.
    {"EachElementCountedOnce",
     [](MechanismHelpersTest* t) {
         M3DOMObject* start = t->Tee();
         M3DOMObject* a = t->Pipe();
         M3DOMObject* b = t->Pipe();
         M3DOMObject* end = t->Tee();
         MechanismHelpersTest::Join(start, 0, a, 0);
         MechanismHelpersTest::Join(start, 1, b, 0);
         MechanismHelpersTest::Join(a, 1, end, 0);
         MechanismHelpersTest::Join(b, 1, end, 1);
         return start;
     },
     4},
    {"ShutValveInLine", [](MechanismHelpersTest* t) { return ValveLine(t, 0.0f); }, 0},
    {"ValveTurnedAQuarter", [](MechanismHelpersTest* t) { return ValveLine(t, static_cast<float>(M_PI / 2)); }, 1},
    {"BoilerAlone", [](MechanismHelpersTest* t) { return t->Pipe(kBoilerType); }, 0},
    {"EngineAlone", [](MechanismHelpersTest* t) { return t->Pipe(kEngineType); }, 1},
    {"NoPipePoints",
     [](MechanismHelpersTest* t) {
         M3DOMObject* pipe = t->Pipe();
         pipe->RemoveAllOs();
         return pipe;
     },
     0},
    // A valve whose handle is missing stands open.
    {"ValveWithoutItsHandle",
     [](MechanismHelpersTest* t) {
         return t->Pipe(kValveType);
     },
     2},
};

class PipeCountTest : public MechanismHelpersTest, public ::testing::WithParamInterface<PipeCase> {};

TEST_P(PipeCountTest, CountsTheOpenEndsOfTheNetwork) {
    M3DOMObject* start = GetParam().build(this);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(CountFrom(start), GetParam().open);
}

INSTANTIATE_TEST_SUITE_P(Networks, PipeCountTest, ::testing::ValuesIn(kPipeCases),
                         [](const ::testing::TestParamInfo<PipeCase>& info) { return info.param.name; });

// The caller marks the start: unmarked, the start is reached again through its neighbour and
// its own ends are counted a second time.
TEST_F(MechanismHelpersTest, AnUnmarkedStartIsCountedAgainThroughItsNeighbours) {
    M3DOMObject* a = Pipe();
    M3DOMObject* b = Pipe();
    Join(a, 1, b, 0);
    ClearMarks(Level().m_pElements);
    EXPECT_EQ(CountOpenPipeEnds(a), 3);
    EXPECT_EQ(a->m_nPowerMark, 1);
    EXPECT_EQ(b->m_nPowerMark, 1);
}

// The marks are the walks' own: a transform pass, which clears the frame marks, keeps them.
TEST_F(MechanismHelpersTest, ATransformPassLeavesTheMarks) {
    M3DOMObject* a = Pipe();
    M3DOMObject* b = Pipe();
    M3DOMObject* c = Pipe();
    Join(a, 1, b, 0);
    Join(b, 1, c, 0);
    EXPECT_EQ(CountFrom(a), 2);
    Tree()->UpdateTransforms(nullptr);
    EXPECT_EQ(a->m_nPowerMark, 2);
    EXPECT_EQ(b->m_nPowerMark, 1);
    EXPECT_EQ(c->m_nPowerMark, 1);
    EXPECT_EQ(CountOpenPipeEnds(a), 1) << "its own open end: everything behind it is marked already";
}

// Reset clears the mark; a clone copies it with the other values.
TEST_F(MechanismHelpersTest, ResetClearsTheMark) {
    M3DOMObject* pipe = Pipe();
    pipe->m_nPowerMark = 2;
    M3DOMObject* clone = M3DOMTree::CloneMO(pipe, Tree());
    EXPECT_EQ(clone->m_nPowerMark, 2);
    clone->Reset(nullptr);
    EXPECT_EQ(clone->m_nPowerMark, 0);
    M3DOMTree::Reparent(Level().m_pElements, clone);
}

struct ReachCase {
    const char* name;
    float facing;  // the sign of p's world direction along x
    float dx;      // q's offset from p
    float dy;
    bool inReach;

    friend void PrintTo(const ReachCase& c, std::ostream* out) { *out << c.name; }
};

const ReachCase kReachCases[] = {
    {"AheadAt0_39", 1.0f, 0.39f, 0.0f, true},    {"AheadAt0_4", 1.0f, 0.4f, 0.0f, false},
    {"AtThePoint", 1.0f, 0.0f, 0.0f, true},      {"Behind", 1.0f, -0.1f, 0.0f, false},
    {"AtTheLowerEdge", 1.0f, 0.2f, -0.07f, true}, {"AtTheUpperEdge", 1.0f, 0.2f, 0.07f, false},
    {"BelowTheStrip", 1.0f, 0.2f, -0.08f, false}, {"BackwardsAt0_39", -1.0f, -0.39f, 0.0f, true},
    {"BackwardsAt0_4", -1.0f, -0.4f, 0.0f, true}, {"BackwardsAt0_41", -1.0f, -0.41f, 0.0f, false},
    {"BackwardsAtThePoint", -1.0f, 0.0f, 0.0f, false}, {"BackwardsInFront", -1.0f, 0.1f, 0.0f, false},
    {"BackwardsAtTheLowerEdge", -1.0f, -0.2f, -0.07f, true},
    {"BackwardsAtTheUpperEdge", -1.0f, -0.2f, 0.07f, false},
};

class ConnectorReachTest : public ::testing::TestWithParam<ReachCase> {};

TEST_P(ConnectorReachTest, TheStripInFrontOfTheConnector) {
    const ReachCase& c = GetParam();
    ConnectionPoint p{};
    ConnectionPoint q{};
    p.m_vWorldPos = CVector3(1.0f, 2.0f, 0.0f);
    p.m_vWorldDir = CVector3(c.facing * 0.5f, 0.2f, 0.0f);
    // The offsets as the connector's own bounds are worked out, so that the edges are exact.
    q.m_vWorldPos = CVector3(p.m_vWorldPos.x + c.dx, p.m_vWorldPos.y + c.dy, 5.0f);
    EXPECT_EQ(IsWithinConnectorReach(&p, &q), c.inReach ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Points, ConnectorReachTest, ::testing::ValuesIn(kReachCases),
                         [](const ::testing::TestParamInfo<ReachCase>& info) { return info.param.name; });

TEST(ConnectorReachNullTest, NoPointIsInNoReach) {
    ConnectionPoint p{};
    EXPECT_EQ(IsWithinConnectorReach(nullptr, &p), 0);
    EXPECT_EQ(IsWithinConnectorReach(&p, nullptr), 0);
}

class SteamEngineTest : public MechanismHelpersTest {
protected:
    void SetUp() override {
        MechanismHelpersTest::SetUp();
        if (HasFatalFailure())
            return;
        m_engine = Tree()->CreateMO("tmo_steam_machine");
        M3DOMTree::Reparent(Level().m_pElements, m_engine);
        for (const char* name : {kSteamWheelPart, kSteamPistonPart, kSteamRodPart}) {
            M3DOMObject* part = Tree()->CreateMO(name);
            part->m_bRelative = 1;
            M3DOMTree::Reparent(m_engine, part);
        }
        Wheel()->m_vPosRel.x = 0.25f;
        Rod()->m_vTargetRel = CVector3(3.0f, 3.0f, 3.0f);
    }
    M3DOMObject* Part(const char* name) const { return m_engine->FindByName(name, 0); }
    M3DOMObject* Wheel() const { return Part(kSteamWheelPart); }
    M3DOMObject* Piston() const { return Part(kSteamPistonPart); }
    M3DOMObject* Rod() const { return Part(kSteamRodPart); }

    M3DOMObject* m_engine = nullptr;
};

// The crank pin 0.13 from the wheel's axle drives a rod 0.47 long; the slide rests 0.46 behind
// the axle.
TEST_F(SteamEngineTest, PistonAndRodFollowTheCrank) {
    for (const double angle : {0.0, M_PI / 2, M_PI, 3 * M_PI / 2}) {
        SCOPED_TRACE(angle);
        Wheel()->m_vRot.z = static_cast<float>(angle);
        UpdateSteamEngineLinkage(m_engine);
        const double slide = 0.13 * std::cos(angle) + 0.25 - 0.46;
        EXPECT_NEAR(Piston()->m_vPosRel.x, slide, 1e-6);
        EXPECT_NEAR(Rod()->m_vPosRel.x, slide, 1e-6);
        EXPECT_NEAR(Rod()->m_vRot.z, std::asin(0.13 * std::sin(angle) / 0.47), 1e-6);
        EXPECT_EQ(Rod()->m_vTargetRel.x, Rod()->m_vPosRel.x) << "the rod stops where it is put";
        EXPECT_EQ(Rod()->m_vTargetRel.y, Rod()->m_vPosRel.y);
    }
}

TEST_F(SteamEngineTest, WithoutItsWheelNothingMoves) {
    Wheel()->SetName("tmo_other_wheel");
    Piston()->m_vPosRel.x = 1.5f;
    UpdateSteamEngineLinkage(m_engine);
    EXPECT_EQ(Piston()->m_vPosRel.x, 1.5f);
    EXPECT_EQ(Rod()->m_vTargetRel.x, 3.0f);
    UpdateSteamEngineLinkage(nullptr);
}

}  // namespace

}  // namespace mechanism_helpers_test
