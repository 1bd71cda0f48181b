/*
 * A fixture that starts a game on the recording device with its controller and shows the game
 * scene, so paths can be laid and drawn. Helpers place template elements into the level's element
 * list, lay straight two-key fuzes on them with burnt stretches, and step a path together with the
 * world's emitters. Free helpers read a path's fronts in list order, its active intervals, and an
 * element's connection.
 */
#include "tests/game/flow/FuzePathFixture.h"

#include "engine/graphics/RenderDevice.h"
#include "game/app/Game.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DOMWorld.h"
#include "game/scene/EmitterList.h"
#include "tests/support/TestElements.h"

namespace {

constexpr int kFlameHolderKind = 3;
// The most simulated seconds BurnOut steps, so a path whose fronts never die still ends the loop.
constexpr double kLongestBurn = 60.0;

}  // namespace

void FuzePathTest::SetUp() {
    GameFlowTest::SetUp();
    if (HasFatalFailure())
        return;
    // The recording device is chosen before the start, so the started application draws on it.
    UseRecordingDevice();
    ASSERT_TRUE(StartWithController());
    ASSERT_NE(Level().m_pElements, nullptr);
    // Started by the application, the recording device makes no vertex pools; the ribbons need
    // them.
    CRenderDevice* device = m_game->m_pRenderDevice;
    // Pools are created only when missing, so a device that already has them keeps its own.
    if (!device->m_pPoolPCT2) {
        ASSERT_EQ(device->CreateDynamicBuffers(), 1);
    }
    // Shown as when an experiment is played, so that the scene's placement reaches the level.
    M3DOMObject* scene = Controller().m_pMOGame;
    ASSERT_NE(scene, nullptr);
    scene->SetVisible(1);
    scene->m_bHold = 0;
}

RODALevel& FuzePathTest::Level() const {
    return *Controller().m_pLevel;
}

CEmitterList& FuzePathTest::Emitters() const {
    return *m_game->m_pWorld->m_pEmitters;
}

int FuzePathTest::EmitterCount() const {
    return Emitters().m_pList->m_nCount;
}

// Clones the named template into the instance tree and hangs it under the level's elements at an
// absolute position. Position and target are set to the same point, so it stands still. A missing
// template fails the test and returns null.
M3DOMObject* FuzePathTest::Place(const char* name, const CVector3& where) {
    M3DOMTree* tree = m_game->m_pWorld->m_pInstanceTree;
    M3DOMObject* mo = M3DOMTree::CloneMO(m_game->m_pWorld->m_pTemplateTree->FindByName(name), tree);
    EXPECT_NE(mo, nullptr) << name;
    if (!mo)
        return nullptr;
    M3DOMTree::Reparent(Level().m_pElements, mo);
    mo->m_bRelative = 0;
    mo->m_vPos = where;
    mo->m_vTarget = where;
    tree->PlaceSubtree(mo);
    return mo;
}

// Both keys take the chord b - a as their tangents, so the spline runs straight; a from 0 to b at
// (2, 0, 0) gives tangents (2, 0, 0). The element holds the path, and the level frees it.
CFuzePath* FuzePathTest::LayFuze(M3DOMObject* element, const CVector3& a, const CVector3& b, CShader* shader) {
    auto* path = new CFuzePath(&Level(), element, shader);
    CVector3 chord;
    b.Subtract(&chord, a);
    path->m_Spline.AddKey(a, chord, chord, 0);
    path->m_Spline.AddKey(b, chord, chord, 0);
    element->m_pFuzePath = path;
    return path;
}

CFuzePath* FuzePathTest::LayFuzeOfLength(float length, CShader* shader,
                                         const std::vector<std::vector<float>>& burnt) {
    // The fuze hangs on a post placed below the course, at y -3.
    M3DOMObject* post = Place(test_elements::kPost, CVector3(0.0f, -3.0f, 0.0f));
    if (!post)
        return nullptr;
    CFuzePath* path = LayFuze(post, CVector3(0.0f, 0.0f, 0.0f), CVector3(length, 0.0f, 0.0f), shader);
    for (const std::vector<float>& stretch : burnt) {
        // A refused stretch fails the test and returns null, leaving the path on the post.
        if (!path->AddInterval(stretch[0], stretch[1], nullptr)) {
            ADD_FAILURE() << "the path refuses the stretch from " << stretch[0];
            return nullptr;
        }
    }
    return path;
}

void FuzePathTest::Step(CFuzePath* path) {
    // The path steps before the emitters, by the same step, so the sparks it makes this step are
    // updated too.
    path->Update(kStep);
    Emitters().Update(kStep);
}

bool FuzePathTest::BurnOut(CFuzePath* path) {
    for (double t = 0.0; t < kLongestBurn && path->m_pList->m_nCount > 0; t += kStep)
        Step(path);
    return path->m_pList->m_nCount == 0;
}

std::vector<CFuzePath::Front*> FrontsOf(const CFuzePath* path) {
    std::vector<CFuzePath::Front*> fronts;
    for (CPointerList::Node* node = path->m_pList->m_pHead; node; node = node->m_pNext)
        fronts.push_back(static_cast<CFuzePath::Front*>(node->m_data));
    return fronts;
}

std::vector<std::vector<float>> ActiveIntervals(const CFuzePath* path) {
    std::vector<std::vector<float>> intervals;
    // Inactive intervals are skipped; each active one is given as {from, to}.
    for (const CFuzePath::Interval& i : path->m_Intervals) {
        if (i.bActive)
            intervals.push_back({i.fFrom, i.fTo});
    }
    return intervals;
}

ConnectionPoint* FlameHolderOf(const M3DOMObject* element) {
    // A null element gives null.
    return element ? element->GetConnection(kFlameHolderKind, 0) : nullptr;
}
