// What a blade cuts along its line, on the run's fixture with real ODE: the gap it leaves in a
// fuze, a rope freed in a run and restored by the stop, a power cable whose cut takes the power
// from what lies behind it, a drive belt it leaves alone, and the reach of the flying bolt.
#include <gtest/gtest.h>

#include <ode/ode.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/graphics/Polyline.h"
#include "game/flow/Connection.h"
#include "game/flow/ConnectionList.h"
#include "game/flow/ElementTypes.h"
#include "game/flow/FuzePath.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/machines/PhysicsBody.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DObject.h"
#include "tests/game/flow/MachineScene.h"
#include "tests/game/flow/RunFixture.h"
#include "tests/game/flow/TemplateScene.h"
#include "tests/game/flow/WalkFixture.h"
#include "tests/support/TestElements.h"

namespace cutting_test {

namespace {

using namespace test_elements;

constexpr uint8_t kGoalToReach = 1;
// The fuze runs along y = 0 from x = -1 to x = 1; the blade crosses it upright at x = 0.02.
const CVector3 kBladeFrom(0.02f, -0.5f, 0.0f);
const CVector3 kBladeTo(0.02f, 0.5f, 0.0f);

// Named apart from the fuze path fixture's ActiveIntervals, which a batch may declare beside it.
std::vector<const CFuzePath::Interval*> ActiveIntervalRecords(const CFuzePath* path) {
    std::vector<const CFuzePath::Interval*> active;
    for (const CFuzePath::Interval& i : path->m_Intervals) {
        if (i.bActive)
            active.push_back(&i);
    }
    return active;
}

class FuzeCutTest : public RunTest {
protected:
    M3DOMObject* StraightFuze() {
        LoadPlaced(FuzeText({{-1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}}));
        PlaceScene();
        M3DOMObject* fuze = ElementAt(Level(), 0);
        fuze->m_nGoal = kGoalToReach;
        return fuze;
    }
};

// The gap is 0.1 length units long, centred on a sample of the path (every 0.05 units) that lies
// within 0.05 of the blade; the goal is reported.
TEST_F(FuzeCutTest, ABladeAcrossAFuzeLeavesAGapCentredOnASample) {
    M3DOMObject* fuze = StraightFuze();
    CFuzePath* path = fuze->m_pFuzePath;
    const float length = path->GetLength();
    ASSERT_NEAR(length, 2.0f, 0.01f);
    EXPECT_EQ(Level().CutFuzes(kBladeFrom, kBladeTo), 0u);
    const std::vector<const CFuzePath::Interval*> gaps = ActiveIntervalRecords(path);
    ASSERT_EQ(gaps.size(), 1u);
    EXPECT_NEAR((gaps[0]->fTo - gaps[0]->fFrom) * length, 0.1f, 1e-4f);
    EXPECT_EQ(gaps[0]->pFront, nullptr);
    const float centre = (gaps[0]->fFrom + gaps[0]->fTo) / 2.0f;
    const float samples = centre * length / 0.05f;
    EXPECT_NEAR(samples, std::round(samples), 1e-3f);
    CVector3 cut;
    path->m_Spline.GetPoint(&cut, centre);
    EXPECT_LT(std::fabs(cut.x - kBladeFrom.x), 0.05f);
    EXPECT_EQ(fuze->m_bGoalReached, 1u);
    // Cut again at the same place, it keeps its one gap.
    Level().CutFuzes(kBladeFrom, kBladeTo);
    EXPECT_EQ(ActiveIntervalRecords(path).size(), 1u);
}

// With all 20 intervals in use the cut leaves no gap, but the fuze still reports its goal.
TEST_F(FuzeCutTest, ATwentyFirstCutLeavesNoGapButReportsTheGoal) {
    M3DOMObject* fuze = StraightFuze();
    CFuzePath* path = fuze->m_pFuzePath;
    for (int i = 0; i < CFuzePath::kIntervalCount; ++i) {
        const float from = 0.8f + 0.009f * static_cast<float>(i);
        ASSERT_NE(path->AddInterval(from, from + 0.001f, nullptr), nullptr);
    }
    Level().CutFuzes(kBladeFrom, kBladeTo);
    EXPECT_EQ(ActiveIntervalRecords(path).size(), static_cast<size_t>(CFuzePath::kIntervalCount));
    EXPECT_EQ(path->FindIncluding(0.5f), nullptr);
    EXPECT_EQ(fuze->m_bGoalReached, 1u);
}

// A fuze of no length is not cut; a blade or a fuze of ten million units is left alone and the
// walk returns.
TEST_F(FuzeCutTest, ZeroAndRunawayLengthsAreNotCut) {
    LoadPlaced(FuzeText({{0.02f, 0.0f, 0.0f}, {0.02f, 0.0f, 0.0f}}) +
               FuzeText({{-1.0f, 0.1f, 0.0f}, {1.0e7f, 0.1f, 0.0f}}) + FuzeText({{-1.0f, 0.2f, 0.0f}, {1.0f, 0.2f, 0.0f}}));
    PlaceScene();
    for (int i = 0; i < 3; ++i)
        ElementAt(Level(), i)->m_nGoal = kGoalToReach;
    Level().CutFuzes(CVector3(0.02f, -1.0e7f, 0.0f), CVector3(0.02f, 1.0e7f, 0.0f));
    Level().CutFuzes(kBladeFrom, kBladeTo);
    Level().CutConnections(CVector3(0.02f, -1.0e7f, 0.0f), CVector3(0.02f, 1.0e7f, 0.0f));
    EXPECT_TRUE(ActiveIntervalRecords(ElementAt(Level(), 0)->m_pFuzePath).empty());
    EXPECT_TRUE(ActiveIntervalRecords(ElementAt(Level(), 1)->m_pFuzePath).empty());
    EXPECT_EQ(ElementAt(Level(), 0)->m_bGoalReached, 0u);
    EXPECT_EQ(ElementAt(Level(), 1)->m_bGoalReached, 0u);
    // The ordinary fuze beside them is cut by the ordinary blade only.
    EXPECT_EQ(ActiveIntervalRecords(ElementAt(Level(), 2)->m_pFuzePath).size(), 1u);
}

// A rope cut in a run: its record freed, neither end keeping it, their partners kept; the stop
// restores the experiment with its rope.
TEST_F(FuzeCutTest, ARopeCutInARunIsFreedAndTheStopRestoresIt) {
    SetTemplateValue(kPost, 1.0f);
    ExperimentText experiment;
    experiment.name = "Rope";
    const std::vector<std::string> freeBody{"ID " + std::to_string(element_type::kFreeBodyPlain)};
    experiment.elements = PlacedAt(kPost, -1.0f, 1.0f, freeBody) + PlacedAt(kPost, -1.0f, 0.0f, freeBody);
    experiment.links.push_back(std::string("0 ") + kPostRopeTag + " 1 " + kPostRopeTag);
    Load(experiment);
    Level().StartStop();
    ASSERT_EQ(Level().m_bRunning, 1u);
    Controller().m_bStartScreen = 0;
    m_game->m_fStepTime = 0.01;
    Controller().Step();
    ConnectionPoint* upper = PointOf(ElementAt(Level(), 0), kPostRopeTag);
    ConnectionPoint* lower = PointOf(ElementAt(Level(), 1), kPostRopeTag);
    CConnection* rope = upper->m_pLink;
    ASSERT_NE(rope, nullptr);
    ASSERT_GE(rope->m_pPath->m_Points.m_nCount, 2);
    const CVector3 a = rope->m_pPath->m_Points.m_pPoints[0];
    const CVector3 b = rope->m_pPath->m_Points.m_pPoints[rope->m_pPath->m_Points.m_nCount - 1];
    const float y = (a.y + b.y) / 2.0f;
    EXPECT_EQ(Level().CutConnections(CVector3(a.x - 0.5f, y, 0.0f), CVector3(a.x + 0.5f, y, 0.0f)), 1u);
    EXPECT_EQ(upper->m_pLink, nullptr);
    EXPECT_EQ(lower->m_pLink, nullptr);
    EXPECT_EQ(upper->m_pPartner, lower);
    EXPECT_EQ(lower->m_pPartner, upper);
    EXPECT_EQ(Controller().m_pConnections->m_pList->m_nCount, 0);
    Controller().Step();

    Level().StartStop();
    ASSERT_EQ(Level().m_bRunning, 0u);
    EXPECT_NE(PointOf(ElementAt(Level(), 0), kPostRopeTag)->m_pLink, nullptr);
}

// --- cables and belts ---------------------------------------------------------------------------

class LinkCutTest : public WalkTest {
protected:
    // The drawn link between the points, its path the straight line between them.
    CConnection* StraightLink(ConnectionPoint* a, ConnectionPoint* b) {
        Join(a, b);
        CConnection* link = Level().CreateLink(a, b, nullptr);
        EXPECT_NE(link, nullptr);
        if (!link)
            return nullptr;
        CPointArray& points = link->m_pPath->m_Points;
        points.SetCapacity(0);
        const int first = points.AddPoints(2);
        points.m_pPoints[first] = a->m_vWorldPos;
        points.m_pPoints[first + 1] = b->m_vWorldPos;
        return link;
    }
    static CVector3 Across(const CConnection* link, float dy) {
        const CVector3& a = link->m_pPath->m_Points.m_pPoints[0];
        const CVector3& b = link->m_pPath->m_Points.m_pPoints[1];
        return CVector3((a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f + dy, 0.0f);
    }
};

// A source cabled to a lamp cabled on to a second lamp: cutting the first cable takes the power
// from both lamps at once, and the cable is unplugged.
TEST_F(LinkCutTest, ACutCableTakesThePowerFromEverythingBehindItInTheSameFrame) {
    using namespace walk_parts;
    M3DOMObject* source = PowerPart(element_type::kPowerSource, 1);
    M3DOMObject* lamp = PowerPart(element_type::kElectricLamp, 2);
    M3DOMObject* last = PowerPart(element_type::kElectricLamp, 1);
    source->m_vPos = CVector3(-1.0f, 0.0f, 0.0f);
    lamp->m_vPos = CVector3(1.0f, 0.0f, 0.0f);
    last->m_vPos = CVector3(2.0f, 1.0f, 0.0f);
    PlaceScene();
    CConnection* cable = StraightLink(PowerPoint(source, 0), PowerPoint(lamp, 0));
    ASSERT_NE(cable, nullptr);
    Join(PowerPoint(lamp, 1), PowerPoint(last, 0));
    PowerPoint(source, 0)->m_fValue = kSourcePower;
    ClearMarks();
    Level().PropagatePower(PowerPoint(source, 0), PowerPoint(lamp, 0));
    ASSERT_FLOAT_EQ(PowerPoint(last, 0)->m_fValue, kSourcePower);
    const int connections = Level().m_nConnections;

    EXPECT_EQ(Level().CutConnections(Across(cable, -0.3f), Across(cable, 0.3f)), 1u);
    EXPECT_EQ(PowerPoint(lamp, 0)->m_fValue, 0.0f);
    EXPECT_EQ(PowerPoint(lamp, 1)->m_fValue, 0.0f);
    EXPECT_EQ(PowerPoint(last, 0)->m_fValue, 0.0f);
    EXPECT_EQ(PowerPoint(source, 0)->m_bCut, 1);
    EXPECT_EQ(PowerPoint(lamp, 0)->m_bCut, 1);
    EXPECT_EQ(PowerPoint(source, 0)->m_pLink, nullptr);
    EXPECT_EQ(PowerPoint(source, 0)->m_pPartner, nullptr);
    EXPECT_EQ(Level().m_nConnections, connections - 2);
    EXPECT_EQ(Controller().m_pConnections->m_pList->m_nCount, 0);
}

// A blade over a drive belt leaves it; a blade beside a cable leaves that too.
TEST_F(LinkCutTest, ABladeLeavesADriveBeltAndMissesWhatItDoesNotCross) {
    M3DOMObject* driver = Gear(10, 0.0f);
    M3DOMObject* driven = Gear(10, 2.0f);
    PlaceScene();
    CConnection* belt = StraightLink(PointOf(driver, "Wheel01"), PointOf(driven, "Wheel01"));
    ASSERT_NE(belt, nullptr);
    ASSERT_EQ(belt->GetKind(), kConnectionBelt);
    EXPECT_EQ(Level().CutConnections(Across(belt, -0.3f), Across(belt, 0.3f)), 0u);
    EXPECT_EQ(belt->m_bActive, 1);
    EXPECT_EQ(PointOf(driver, "Wheel01")->m_pLink, belt);

    M3DOMObject* source = PowerPart(element_type::kPowerSource, 1);
    M3DOMObject* lamp = PowerPart(element_type::kElectricLamp, 1);
    source->m_vPos = CVector3(-1.0f, 3.0f, 0.0f);
    lamp->m_vPos = CVector3(1.0f, 3.0f, 0.0f);
    PlaceScene();
    CConnection* cable = StraightLink(PowerPoint(source, 0), PowerPoint(lamp, 0));
    ASSERT_NE(cable, nullptr);
    EXPECT_EQ(Level().CutConnections(Across(cable, 0.1f), Across(cable, 0.5f)), 0u);
    EXPECT_EQ(cable->m_bActive, 1);
}

// --- the scissors in a run ----------------------------------------------------------------------

constexpr char kBladeModel[] = "MODEL_CUT_BLADE";
constexpr char kUncutBladeModel[] = "MODEL_CUT_BLADE_UNCUT";
constexpr int32_t kScissorsCut = 2;

// The scissors' first blade cuts along its tags "Cut01" at its centre and "Cut02" 0.6 below; the
// uncut blade has no such tags.
class ScissorsCutTest : public MachineSceneTest {
protected:
    void WriteRootFiles() override {
        MachineSceneTest::WriteRootFiles();
        std::string error;
        ASSERT_TRUE(WriteTestModel(m_root, kBladeModel, "data/models/cut_blade.uzq",
                                   "part box size 0.2 0.2 0.5\nend\n\ntag Cut01\nend\ntag Cut02\n"
                                   "    translate 0 -0.6 0\nend\n\nbox 0 0 0 0.1 0.1 0.25\n",
                                   &error))
            << error;
        ASSERT_TRUE(WriteTestModel(m_root, kUncutBladeModel, "data/models/cut_blade_uncut.uzq",
                                   "part box size 0.2 0.2 0.5\nend\n\nbox 0 0 0 0.1 0.1 0.25\n", &error))
            << error;
    }
    // A fuze laid across where the scissors' first blade (of the model given) closes, both goals,
    // and the run stepped until they have closed, the fuze whole until then; the scissors.
    const M3DOMObject* CloseScissorsOverAFuze(const char* firstBladeModel) {
        LoadPlaced(FuzeText({{-0.5f, 1.0f, 0.0f}, {1.0f, 1.0f, 0.0f}}));
        DefineElements(MachineElement(
            "tmo_cut_scissors", element_type::kScissors, {MachineObject(kMachineBlock, 0.0f)},
            MachinePart("tmo_cut_scissors_blade_a", 0.3f, 0.3f, {MachineObject(firstBladeModel, 1.5f)}) +
                MachinePart("tmo_cut_scissors_blade_b", 0.3f, -0.3f, {MachineObject(kMachineBlock, 1.5f)})));
        Place(PlacedAtWorld("tmo_cut_scissors", 0.0f, 1.0f));
        StartRun();
        const M3DOMObject* scissors = Placed(1);
        Placed(0)->m_nGoal = kGoalToReach;
        Placed(1)->m_nGoal = kGoalToReach;
        const M3DOMObject* second = scissors->GetChild(1);
        EXPECT_NE(second->m_pBody, nullptr);
        for (int frame = 0; second->m_pBody && frame < 100 && scissors->m_nValN == 0; ++frame) {
            dBodySetAngularVel(second->m_pBody->m_Body, 0.0, 0.0, 3.0);
            EXPECT_TRUE(ActiveIntervalRecords(Placed(0)->m_pFuzePath).empty()) << "frame " << frame;
            Steps(1);
        }
        return scissors;
    }
};

// Closing across a fuze, the scissors leave a gap in it in the frame they cut, where their first
// blade's line crosses it.
TEST_F(ScissorsCutTest, ClosingScissorsCutTheFuzeAcrossTheirFirstBlade) {
    const M3DOMObject* scissors = CloseScissorsOverAFuze(kBladeModel);
    ASSERT_EQ(scissors->m_nValN, kScissorsCut);
    M3DOMObject* fuze = Placed(0);
    const std::vector<const CFuzePath::Interval*> gaps = ActiveIntervalRecords(fuze->m_pFuzePath);
    ASSERT_EQ(gaps.size(), 1u);
    CVector3 cut;
    fuze->m_pFuzePath->m_Spline.GetPoint(&cut, (gaps[0]->fFrom + gaps[0]->fTo) / 2.0f);
    EXPECT_NEAR(cut.x, 0.3f, 0.1f);
    EXPECT_EQ(fuze->m_bGoalReached, 1u);
    StopRun();
}

// Scissors whose first blade has no "Cut01" still close and report their goal, but cut nothing.
TEST_F(ScissorsCutTest, ScissorsWithoutTheirBladePointCloseButCutNothing) {
    const M3DOMObject* scissors = CloseScissorsOverAFuze(kUncutBladeModel);
    ASSERT_EQ(scissors->m_nValN, kScissorsCut);
    EXPECT_EQ(scissors->m_bGoalReached, 1u);
    EXPECT_TRUE(ActiveIntervalRecords(Placed(0)->m_pFuzePath).empty());
    EXPECT_EQ(Placed(0)->m_bGoalReached, 0u);
    StopRun();
}

// --- the flying bolt ----------------------------------------------------------------------------

// The game root's crossbow at the origin: its bolt's "Cut" point lies at the bolt's tip, here,
// and points along +x.
const CVector3 kBoltTip(0.22f, 0.05f, 0.0f);
constexpr int32_t kBoltFlying = 2;

struct BoltCutCase {
    const char* name;
    // How far ahead of the bolt's tip the rope crosses its line.
    float ahead;
    bool cut;
};

class BoltCutTest : public TemplateSceneTest, public ::testing::WithParamInterface<BoltCutCase> {};

// The flying bolt cuts along its "Cut" point and a quarter of a unit further along the point's
// direction: a rope hung upright across that stretch is freed in the frame, one beyond it or
// behind the tip is left.
TEST_P(BoltCutTest, TheFlyingBoltCutsARopeWithinAQuarterUnitAheadOfItsTip) {
    SetTemplateValue(kPost, 1.0f);
    const float x = kBoltTip.x + GetParam().ahead;
    const std::vector<std::string> freeBody{"ID " + std::to_string(element_type::kFreeBodyPlain)};
    ExperimentText experiment;
    experiment.name = "Bolt";
    experiment.elements = PlacedAt("tmo_rope_crossbow", 0.0f, 0.0f) + PlacedAt(kPost, x, 1.1f, freeBody) +
                          PlacedAt(kPost, x, -0.9f, freeBody);
    experiment.links.push_back(std::string("1 ") + kPostRopeTag + " 2 " + kPostRopeTag);
    Load(experiment);
    StartRun();
    M3DOMObject* crossbow = Placed(0);
    ConnectionPoint* upper = PointOf(Placed(1), kPostRopeTag);
    ConnectionPoint* lower = PointOf(Placed(2), kPostRopeTag);
    ASSERT_NE(upper->m_pLink, nullptr);
    const ConnectionPoint* edge = crossbow->GetChild(0)->FindTag("Cut");
    ASSERT_NE(edge, nullptr);
    EXPECT_NEAR(edge->m_vWorldPos.x, kBoltTip.x, 1e-4f);
    EXPECT_NEAR(edge->m_vWorldPos.y, kBoltTip.y, 1e-4f);
    EXPECT_NEAR(edge->m_vWorldDir.x, 1.0f, 1e-4f);
    // Flying, as the pass leaves it once it shot; the bolt still lies on the stock.
    crossbow->m_nValN = kBoltFlying;
    Steps(1);
    EXPECT_EQ(upper->m_pLink == nullptr, GetParam().cut);
    EXPECT_EQ(lower->m_pLink == nullptr, GetParam().cut);
    EXPECT_EQ(Controller().m_pConnections->m_pList->m_nCount, GetParam().cut ? 0 : 1);
    StopRun();
}

INSTANTIATE_TEST_SUITE_P(Ropes, BoltCutTest,
                         ::testing::Values(BoltCutCase{"WithinTheQuarter", 0.2f, true},
                                           BoltCutCase{"BeyondTheQuarter", 0.3f, false},
                                           BoltCutCase{"BehindTheTip", -0.05f, false}),
                         [](const ::testing::TestParamInfo<BoltCutCase>& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace cutting_test
