// The drawn links' objects under the level: made anew from the partners of a restored level,
// unplugged by kind with their plugs, locked or left free by their stored value, stored and
// restored with their plugs and values, and given back to the level bar as dummies.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "game/files/WorldContent.h"
#include "game/flow/Connection.h"
#include "game/flow/ConnectionList.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/flow/SceneNames.h"
#include "game/machines/RopeSim.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DObject.h"
#include "tests/game/flow/ExperimentFixture.h"
#include "tests/support/TestElements.h"

namespace link_objects_test {

namespace {

using namespace test_elements;

class LinkObjectsTest : public ExperimentTest {
protected:
    CConnectionList& List() const { return *Controller().m_pConnections; }
    int LinkCount() const { return List().m_pList->m_nCount; }
    // The link on the first post's point named tag.
    CConnection* LinkAt(const char* tag) const { return PointOf(ElementAt(Level(), kPostA), tag)->m_pLink; }
    // A plug on each post's cable point, as the cable's ends carry them.
    void PlugTheCable() const {
        for (int post : {kPostA, kPostB}) {
            M3DOMObject* element = ElementAt(Level(), post);
            PointOf(element, kPostCableTag)->m_pPlug = AddPlugNode(element, 0.0f);
        }
    }
};

// The second end of a pair finds the link its first end made: one object per pair.
TEST_F(LinkObjectsTest, ARestoreMakesOneLinkPerPairSharedByBothEnds) {
    ASSERT_NE(Controller().m_pConnections, nullptr);
    Load(LinkedExperiment());
    RODALevel& level = Level();
    EXPECT_EQ(LinkCount(), kLinkedLinks);
    const uint8_t kinds[kLinkedLinks] = {kConnectionBelt, kConnectionCable, kConnectionRope};
    for (int i = 0; i < kLinkedLinks; ++i) {
        SCOPED_TRACE(kDrawnTags[i]);
        const ConnectionPoint* a = PointOf(ElementAt(level, kPostA), kDrawnTags[i]);
        const ConnectionPoint* b = PointOf(ElementAt(level, kPostB), kDrawnTags[i]);
        ASSERT_NE(a->m_pLink, nullptr);
        EXPECT_EQ(a->m_pLink, b->m_pLink);
        EXPECT_EQ(a->m_pLink->GetKind(), kinds[i]);
        EXPECT_EQ(a->m_pLink->m_pEndA, a);
        EXPECT_EQ(a->m_pLink->m_pEndB, b);
    }
    EXPECT_FLOAT_EQ(LinkAt(kPostCableTag)->GetRopeSim()->m_fLength, 3.0f);
    EXPECT_EQ(level.m_nConnections, 2 * kLinkedLinks);
    // Again: every linked point is counted, nothing new is made.
    EXPECT_EQ(level.RebuildLinks(), static_cast<uint32_t>(2 * kLinkedLinks));
    EXPECT_EQ(LinkCount(), kLinkedLinks);
}

TEST_F(LinkObjectsTest, CreateLinkRefusesPointsWithoutKindOrWithALink) {
    Load(LinkedExperiment());
    RODALevel& level = Level();
    ConnectionPoint* a = PointOf(ElementAt(level, kPostA), kPostBeltTag);
    ConnectionPoint* b = PointOf(ElementAt(level, kPostB), kPostBeltTag);
    ConnectionPoint* pipe = PointOf(ElementAt(level, kPipeA), kPipeEndTag);
    EXPECT_EQ(level.CreateLink(a, b, nullptr), nullptr);
    EXPECT_EQ(level.CreateLink(nullptr, b, nullptr), nullptr);
    a->m_pLink = nullptr;
    CNamedEntry* kind = b->m_pKind;
    b->m_pKind = nullptr;
    EXPECT_EQ(level.CreateLink(a, b, nullptr), nullptr);
    b->m_pKind = kind;
    // The stored value is the whole part of the second point's value.
    b->m_fValue = 5.75f;
    CConnection* link = level.CreateLink(a, b, nullptr);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->m_nValue, 5);
    EXPECT_EQ(a->m_pLink, link);
    EXPECT_EQ(b->m_pLink, link);
    EXPECT_EQ(LinkCount(), kLinkedLinks + 1);
    EXPECT_EQ(pipe->m_pLink, nullptr);
}

struct UnplugCase {
    const char* tag;
    int32_t flags[RODALevel::kLinkCountSize];
    int plugsLeft;
};

// Each kind: both ends free and without the link, the link gone from the list, two ends fewer,
// its flag; a cable's plugs go with it, the others leave them.
TEST_F(LinkObjectsTest, UnplugConnectionTakesEachKindApart) {
    const UnplugCase cases[] = {
        {kPostBeltTag, {1, 0, 0}, 2},
        {kPostCableTag, {0, 1, 0}, 0},
        {kPostRopeTag, {0, 0, 1}, 2},
    };
    for (const UnplugCase& c : cases) {
        SCOPED_TRACE(c.tag);
        Load(LinkedExperiment());
        RODALevel& level = Level();
        PlugTheCable();
        M3DOMObject* postA = ElementAt(level, kPostA);
        M3DOMObject* postB = ElementAt(level, kPostB);
        ConnectionPoint* a = PointOf(postA, c.tag);
        ConnectionPoint* b = PointOf(postB, c.tag);
        CConnection* link = a->m_pLink;
        Controller().m_pHoveredLink = link;
        Controller().m_pMenuLink = link;

        int32_t out[RODALevel::kLinkCountSize] = {7, 7, 7};
        level.UnplugConnection(out, link);

        EXPECT_EQ(std::vector<int32_t>(out, out + 3), std::vector<int32_t>(c.flags, c.flags + 3));
        EXPECT_EQ(a->m_pPartner, nullptr);
        EXPECT_EQ(b->m_pPartner, nullptr);
        EXPECT_EQ(a->m_pLink, nullptr);
        EXPECT_EQ(b->m_pLink, nullptr);
        EXPECT_EQ(LinkCount(), kLinkedLinks - 1);
        EXPECT_EQ(level.m_nConnections, 2 * kLinkedLinks - 2);
        EXPECT_EQ(CountChildrenNamed(postA, kPowerPlugTemplate) + CountChildrenNamed(postB, kPowerPlugTemplate),
                  c.plugsLeft);
        // The controller keeps no freed link.
        EXPECT_EQ(Controller().m_pHoveredLink, nullptr);
        EXPECT_EQ(Controller().m_pMenuLink, nullptr);
    }
}

TEST_F(LinkObjectsTest, UnplugConnectionLeavesALinkWhoseFirstEndHasNoPartner) {
    Load(LinkedExperiment());
    RODALevel& level = Level();
    ConnectionPoint* a = PointOf(ElementAt(level, kPostA), kPostRopeTag);
    CConnection* link = a->m_pLink;
    ConnectionPoint* b = a->m_pPartner;
    a->m_pPartner = nullptr;

    int32_t out[RODALevel::kLinkCountSize] = {7, 7, 7};
    level.UnplugConnection(out, link);
    EXPECT_EQ(std::vector<int32_t>(out, out + 3), std::vector<int32_t>(3, 0));
    EXPECT_EQ(a->m_pLink, link);
    EXPECT_EQ(b->m_pLink, link);
    EXPECT_EQ(b->m_pPartner, a);
    EXPECT_EQ(LinkCount(), kLinkedLinks);
    EXPECT_EQ(level.m_nConnections, 2 * kLinkedLinks);
    level.UnplugConnection(nullptr, nullptr);
    EXPECT_EQ(LinkCount(), kLinkedLinks);
}

// One post taken away alone: the plugs at both ends of its cable go, every link object with it.
TEST_F(LinkObjectsTest, DisconnectingAnElementDeletesThePlugsOfBothEnds) {
    Load(LinkedExperiment());
    RODALevel& level = Level();
    PlugTheCable();
    M3DOMObject* postA = ElementAt(level, kPostA);
    const M3DOMObject* postB = ElementAt(level, kPostB);
    ASSERT_EQ(M3DOMTree::Reparent(Controller().m_pMOSelection, postA), 1);

    int32_t counts[RODALevel::kLinkCountSize] = {};
    level.DisconnectAll(counts, Controller().m_pMOSelection);

    EXPECT_EQ(std::vector<int32_t>(counts, counts + 3), std::vector<int32_t>(3, 1));
    EXPECT_EQ(CountChildrenNamed(postA, kPowerPlugTemplate), 0);
    EXPECT_EQ(CountChildrenNamed(postB, kPowerPlugTemplate), 0);
    EXPECT_EQ(PointOf(postB, kPostCableTag)->m_pPlug, nullptr);
    EXPECT_EQ(LinkCount(), 0);
    EXPECT_EQ(level.m_nConnections, 0);
}

// An element whose links are removed, as before it is deleted, leaves no link hanging on its
// points, nor its cable's plugs.
TEST_F(LinkObjectsTest, RemovingAnElementsLinksUnplugsEveryDrawnLink) {
    Load(LinkedExperiment());
    RODALevel& level = Level();
    PlugTheCable();
    M3DOMObject* postA = ElementAt(level, kPostA);
    const M3DOMObject* postB = ElementAt(level, kPostB);
    ASSERT_EQ(M3DOMTree::Reparent(Controller().m_pMOSelection, postA), 1);

    level.RemoveElementLinks(Controller().m_pMOSelection);

    EXPECT_EQ(LinkCount(), 0);
    EXPECT_EQ(level.m_nConnections, 0);
    for (const char* tag : kDrawnTags) {
        SCOPED_TRACE(tag);
        EXPECT_EQ(PointOf(postA, tag)->m_pLink, nullptr);
        EXPECT_EQ(PointOf(postB, tag)->m_pLink, nullptr);
        EXPECT_EQ(PointOf(postB, tag)->m_pPartner, nullptr);
    }
    EXPECT_EQ(CountChildrenNamed(postB, kPowerPlugTemplate), 0);
    // The element can go now; the list steps and draws without it.
    Controller().m_pMOSelection->RemoveChild(postA, 1);
    List().Step(0.01, 0);
}

// A locked element's cable stays locked at both ends, unless its link carries a stored value.
TEST_F(LinkObjectsTest, AStoredValueKeepsALockedElementsLinkFree) {
    for (int32_t value : {0, 1}) {
        SCOPED_TRACE(value);
        Load(LinkedExperiment());
        RODALevel& level = Level();
        LinkAt(kPostCableTag)->m_nValue = value;
        level.RefreshLockFlags();
        const float expected = value != 0 ? 0.0f : 1.0f;
        for (int post : {kPostA, kPostB}) {
            EXPECT_EQ(PointOf(ElementAt(level, post), kPostCableTag)->m_fValue2, expected);
            EXPECT_EQ(PointOf(ElementAt(level, post), kPostBeltTag)->m_fValue2, 1.0f);
        }
    }
}

// Stored and restored: the plugs at their connectors again by their numbers, the cable hanging
// between its plugs, the stored value kept.
TEST_F(LinkObjectsTest, AStoreAndRestoreKeepsPlugsAndValuesAndSettlesTheCable) {
    Load(LinkedExperiment());
    RODALevel& level = Level();
    PlugTheCable();
    LinkAt(kPostBeltTag)->m_nValue = 3;

    CWorldContentRecord* record = Controller().m_pLab->AddRecord("stored");
    ASSERT_GT(level.Store(record), 0u);
    ASSERT_NE(level.Restore(record), 0u);

    EXPECT_EQ(LinkCount(), kLinkedLinks);
    EXPECT_EQ(LinkAt(kPostBeltTag)->m_nValue, 3);
    EXPECT_EQ(LinkAt(kPostCableTag)->m_nValue, 0);
    for (int post : {kPostA, kPostB}) {
        SCOPED_TRACE(post);
        const M3DOMObject* element = ElementAt(level, post);
        const auto* plug = static_cast<const M3DOMObject*>(PointOf(element, kPostCableTag)->m_pPlug);
        ASSERT_NE(plug, nullptr);
        EXPECT_STREQ(plug->m_szName, kPowerPlugTemplate);
        EXPECT_EQ(plug->GetParent(), element);
    }
    CConnection* cable = LinkAt(kPostCableTag);
    CRopeSim* sim = cable->GetRopeSim();
    ASSERT_NE(sim, nullptr);
    const CVector3 middle = sim->GetPoint(0.5f);
    EXPECT_TRUE(std::isfinite(middle.y));
    EXPECT_LT(middle.y, std::min(sim->m_vStart.y, sim->m_vEnd.y) - 0.1f);
    EXPECT_FLOAT_EQ(sim->m_vStart.y, cable->m_pEndA->m_vWorldPos.y);
}

// Plug numbers come from files: only one naming a connector that exists finds one.
TEST_F(LinkObjectsTest, PlugNumbersThatNameNoConnectorAreIgnored) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float number;
        int post;  // the post whose connector takes the plug; -1 none
    } cases[] = {{-1.0f, -1}, {nan, -1}, {1e30f, -1}, {inf, -1}, {2.0f, -1}, {-0.5f, -1}, {0.5f, kPostA}, {1.0f, kPostB},
                 {1.9f, kPostB}};
    Load(LinkedExperiment());
    RODALevel& level = Level();
    ASSERT_EQ(level.m_pElements->CountConnectionsOfKind(kConnectionCable), 2);
    M3DOMObject* plank = ElementAt(level, kLoosePlank);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        M3DOMObject* plug = AddPlugNode(plank, c.number);
        level.ReadPlugNumbers(level.m_pElements);
        for (int post : {kPostA, kPostB}) {
            ConnectionPoint* connector = PointOf(ElementAt(level, post), kPostCableTag);
            EXPECT_EQ(connector->m_pPlug, post == c.post ? plug : nullptr);
            connector->m_pPlug = nullptr;
        }
        plank->RemoveChild(plug, 1);
    }
}

// The bar gets back a dummy for every link the player may move: one whose element went to the
// bar, or one with a stored value between elements that stay.
TEST_F(LinkObjectsTest, ReturnPlayerElementsGivesBackTheEditableLinks) {
    Load(LinkedExperiment());
    RODALevel& level = Level();
    LinkAt(kPostBeltTag)->m_nValue = 1;
    level.ReturnPlayerElements();
    std::vector<std::pair<std::string, int>> expected = {{kBall, 2}, {kBeltDummyTemplate, 1}};
    std::vector<std::pair<std::string, int>> bar = EntriesOf(level.m_pLevelBar);
    std::sort(bar.begin(), bar.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(bar, expected);
    // The fixed links stay where they are.
    EXPECT_NE(LinkAt(kPostCableTag), nullptr);
    EXPECT_NE(LinkAt(kPostRopeTag), nullptr);
}

}  // namespace

}  // namespace link_objects_test
