// The connection points of subtrees: walked by kind, snapped together, cut loose; cloning a
// subtree into another tree; the bounds and the collision tests between subtrees.
#include "game/scene/3DOMObject.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/graphics/Shader.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DObject.h"
#include "game/scene/3DObjectList.h"
#include "game/scene/ConnectorKinds.h"
#include "game/scene/NamedEntryList.h"
#include "tests/game/scene/ObjectModelFixture.h"

namespace test_3_dom_connections_test {

namespace {

// Serves both as a position and as a zero rotation.
const CVector3 kOrigin(0.0f, 0.0f, 0.0f);
// Half a turn about y: the tag's z axis then faces the other way.
const CVector3 kFacing(0.0f, 3.14159265f, 0.0f);

// Connection kinds as the walkers and SnapConnect compare them; the walker table below also uses
// raw kinds that none of these names cover.
constexpr int kGearKind = 5;
constexpr int kPipeKind = 1;
constexpr int kRopeKind = 253;

// What Collide answered before it met each pair once: the children of a against b, then a
// against the children of b, then the two nodes; never further from a node paired with itself.
int WalkedCollide(const M3DOMObject* a, const M3DOMObject* b, float excludeValue) {
    // A node paired with itself answers 0 and stops there, so Collide(m, m) is 0 and recursion
    // that reaches such a pair adds nothing.
    if (a == b)
        return 0;
    // The condition declares child and ends the loop at the first index where GetChild returns
    // null.
    for (int i = 0; const M3DOMObject* child = a->GetChild(i); ++i) {
        // The first hit returns at once, without trying the remaining pairs.
        if (WalkedCollide(child, b, excludeValue))
            return 1;
    }
    for (int i = 0; const M3DOMObject* child = b->GetChild(i); ++i) {
        if (WalkedCollide(a, child, excludeValue))
            return 1;
    }
    // Only after every child pairing has missed are the two nodes themselves tested.
    return M3DOMTree::Touches(a, b, excludeValue);
}

// What SnapConnectSubtrees did before it met each pair once: each child of m against other's
// subtree, then against each other child of other, snapped and walked down both.
int WalkedSnap(M3DOMObject* m, M3DOMObject* other) {
    // Sums what each SnapConnect returns, which is 2 for a link, so the count is twice the number
    // of links.
    int linked = 0;
    for (int i = 0; M3DOMObject* child = m->GetChild(i); ++i) {
        // The child is first walked against the whole of other, before any pairing with other's
        // children.
        linked += WalkedSnap(child, other);
        for (int j = 0; M3DOMObject* d = other->GetChild(j); ++j) {
            // A node is never snapped with itself, which happens whenever m and other share
            // children.
            if (d == child)
                continue;
            linked += child->SnapConnect(d);
            // Each pair is snapped directly, then walked down both sides, so deeper nodes get
            // their turn after their ancestors.
            linked += WalkedSnap(child, d);
        }
    }
    return linked;
}

class ObjectConnectionTest : public ObjectModelTest {
protected:
    // Indexes into m_Chains; kNodes, 7, is the node count.
    enum Node { kMachine, kA0, kA1, kA2, kBranch, kB0, kB1, kNodes };

    // A machine over two nested chains, a0 > a1 > a2 with a second child "branch" under a1, and
    // b0 > b1; each node one Gear object, in the order of Node.
    void AddNestedChains() {
        // Cleared so the chains can be rebuilt after DeleteAll has freed the previous nodes.
        m_Chains.clear();
        m_Chains.push_back(AddElement("machine", kGearModel, kOrigin));
        const char* const names[] = {"a0", "a1", "a2", "branch", "b0", "b1"};
        // parents[i] is the parent of names[i]; each parent is already in m_Chains when its child
        // is added, e.g. branch (i = 3) goes under m_Chains[kA1].
        const Node parents[] = {kMachine, kA0, kA1, kA1, kMachine, kB0};
        // Six additions, each pushed to index i + 1, which equals its Node value.
        for (int i = 0; i < kNodes - 1; ++i)
            m_Chains.push_back(AddElement(names[i], kGearModel, kOrigin, kOrigin, m_Chains[parents[i]]));
    }

    // Pointers into the fixture's tree; they go stale after DeleteAll until AddNestedChains runs
    // again.
    std::vector<M3DOMObject*> m_Chains;
};

TEST_F(ObjectConnectionTest, WalkersVisitOwnObjectsThenChildrenByKind) {
    // top: Kinds, Gear; child: Kinds; grandchild: Rope, Hook
    M3DOMObject* top = AddElement("top", kKindsModel, kOrigin);
    // A second object on top, so the top node carries a Gear point outside the Kinds model.
    ASSERT_NE(top->AddO(kGearModel, kOrigin), nullptr);
    M3DOMObject* child = AddElement("child", kKindsModel, kOrigin, kOrigin, top);
    M3DOMObject* grandchild = AddElement("grandchild", kRopeModel, kOrigin, kOrigin, child);
    ASSERT_NE(grandchild->AddO(kHookModel, kOrigin), nullptr);
    C3DObject* kinds = top->GetO(0);
    C3DObject* gear = top->GetO(1);
    C3DObject* childKinds = child->GetO(0);
    C3DObject* rope = grandchild->GetO(0);
    // The Kinds model's points sorted by name: Gear, Pipe, Power, Rope, Wheel.
    ASSERT_EQ(kinds->m_nPoints, 5);

    struct Case {
        int kind;
        std::vector<ConnectionPoint*> points;  // in the walkers' order
    };
    // The expected order is a node's own objects, in order, before its children's, going down
    // depth first: top's Kinds and Gear, then child's Kinds.
    const Case cases[] = {
        {kGearKind, {&kinds->m_pPoints[0], &gear->m_pPoints[0], &childKinds->m_pPoints[0]}},
        {kPipeKind, {&kinds->m_pPoints[1], &childKinds->m_pPoints[1]}},
        {254, {&kinds->m_pPoints[2], &childKinds->m_pPoints[2]}},
        {kRopeKind, {&kinds->m_pPoints[3], &childKinds->m_pPoints[3], &rope->m_pPoints[0]}},
        {255, {&kinds->m_pPoints[4], &childKinds->m_pPoints[4]}},
        {2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const int count = static_cast<int>(c.points.size());
        // The count of each kind equals the number of points listed for it; the last kind has
        // none.
        EXPECT_EQ(top->CountConnectionsOfKind(c.kind), count);
        for (int n = 0; n < count; ++n) {
            EXPECT_EQ(top->GetConnection(c.kind, n), c.points[static_cast<size_t>(n)]);
            // GetConnectionIndex inverts GetConnection for every listed point.
            EXPECT_EQ(top->GetConnectionIndex(c.kind, c.points[static_cast<size_t>(n)]), n);
        }
        // Any index outside 0 to count - 1, the extremes included, returns null.
        for (const int n : {count, -1, INT_MIN, INT_MAX})
            EXPECT_EQ(top->GetConnection(c.kind, n), nullptr);
    }
    // Counted from the node walked, and only among the kind asked.
    EXPECT_EQ(child->CountConnectionsOfKind(kGearKind), 1);
    // From child, rope's point is the second of its kind, after childKinds' Rope point, so its
    // index is 1.
    EXPECT_EQ(child->GetConnectionIndex(kRopeKind, &rope->m_pPoints[0]), 1);
    // A point above the node walked is not counted, even though it has the right kind.
    EXPECT_EQ(child->GetConnectionIndex(kGearKind, &kinds->m_pPoints[0]), -1);
    // A point of another kind is not found, even though it belongs to the subtree.
    EXPECT_EQ(top->GetConnectionIndex(kPipeKind, &kinds->m_pPoints[0]), -1);
    EXPECT_EQ(top->GetConnectionIndex(kGearKind, nullptr), -1);

    // A fragment of the name finds the Pipe point; the lower-case "gear" miss below shows the
    // match is case-sensitive.
    EXPECT_EQ(top->FindTag("ipe"), &kinds->m_pPoints[1]);
    // The search goes down to the grandchild's second object.
    EXPECT_EQ(top->FindTag("Hook"), &grandchild->GetO(1)->m_pPoints[0]);
    // Searching from child starts at child's own objects, so top's Gear point is never reached.
    EXPECT_EQ(child->FindTag("Gear"), &childKinds->m_pPoints[0]);
    EXPECT_EQ(top->FindTag("gear"), nullptr);
    EXPECT_EQ(top->FindTag(nullptr), nullptr);
}

TEST_F(ObjectConnectionTest, SnapConnectLinksFacingPointsOfTheSameKindCloserThanTheSnapDistance) {
    struct Case {
        const char* name;
        const char* otherModel;
        float apart;
        CVector3 otherRot;
        int linked;
    };
    // Links need a distance strictly below the snap distance (0.03 links, 0.04 does not), points
    // turned to face each other, and the same kind on both sides.
    const Case cases[] = {
        {"close and facing", kGearModel, 0.03f, kFacing, 2},
        {"on the same spot", kGearModel, 0.0f, kFacing, 2},
        {"at the snap distance", kGearModel, 0.04f, kFacing, 0},
        {"farther", kGearModel, 0.05f, kFacing, 0},
        {"same way", kGearModel, 0.03f, kOrigin, 0},
        {"other kind", kRopeModel, 0.03f, kFacing, 0},
        {"no kind", kHookModel, 0.03f, kFacing, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty tree, so earlier links and nodes cannot interfere.
        m_pTree->DeleteAll();
        M3DOMObject* a = AddElement("a", kGearModel, kOrigin);
        M3DOMObject* b = AddElement("b", c.otherModel, CVector3(c.apart, 0.0f, 0.0f), c.otherRot);
        // Transforms are refreshed after placing and before snapping, so the snap sees b's offset
        // and turn.
        m_pTree->UpdateTransforms(nullptr);
        EXPECT_EQ(a->SnapConnect(b), c.linked);
        ConnectionPoint* pa = a->GetO(0)->GetConnectionPoint(0);
        ConnectionPoint* pb = b->GetO(0)->GetConnectionPoint(0);
        // A link is stored on both sides, each point naming the other.
        EXPECT_EQ(pa->m_pPartner, c.linked ? pb : nullptr);
        EXPECT_EQ(pb->m_pPartner, c.linked ? pa : nullptr);
        // Linked points are taken.
        EXPECT_EQ(b->SnapConnect(a), 0);
        // A null partner node links nothing.
        EXPECT_EQ(a->SnapConnect(nullptr), 0);
    }
}

TEST_F(ObjectConnectionTest, SnapConnectSubtreesLinksChildrenOfDifferentBranches) {
    struct Case {
        const char* name;
        bool grandchild;  // the second gear one level deeper
        bool third;       // a third gear beside the second, left over
        int linked;
    };
    // In the third case, first has two facing gears within reach, yet it takes only one partner,
    // so the count stays 2 and one gear is left over.
    const Case cases[] = {
        {"siblings", false, false, 2},
        {"a sibling's child", true, false, 2},
        {"one point, two candidates", false, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_pTree->DeleteAll();
        // Holds the gears without an object of its own.
        M3DOMObject* machine = AddMO("machine");
        AddElement("first", kGearModel, kOrigin, kOrigin, machine);
        // The second gear goes under the machine itself, or one level down under branch.
        M3DOMObject* branch = machine;
        if (c.grandchild)
            branch = AddMO("branch", machine);
        AddElement("second", kGearModel, CVector3(0.02f, 0.0f, 0.0f), kFacing, branch);
        if (c.third)
            AddElement("third", kGearModel, CVector3(0.01f, 0.0f, 0.0f), kFacing, machine);
        m_pTree->UpdateTransforms(nullptr);
        EXPECT_EQ(machine->SnapConnectSubtrees(machine), c.linked);
        // A second pass links nothing, since every point that could link already has a partner.
        EXPECT_EQ(machine->SnapConnectSubtrees(machine), 0);
    }
    // A null other links nothing.
    EXPECT_EQ(m_pTree->m_pRoot->SnapConnectSubtrees(nullptr), 0);
}

TEST_F(ObjectConnectionTest, DisconnectAllCutsSnapLinksToWholeElementsOnly) {
    // Each of the Kinds model's points linked to the same point of a partner's object.
    enum Owner { kWhole, kInsideWhole, kLoose };
    struct Case {
        const char* name;
        Owner partnerOwner;
        std::vector<bool> cut;  // Gear, Pipe, Power, Rope, Wheel
        int result;
    };
    // Even with a whole-element partner only the Gear and Pipe links are cut; 4 is the count for
    // those two links.
    const Case cases[] = {
        {"partner is a whole element", kWhole, {true, true, false, false, false}, 4},
        {"partner lies inside one", kInsideWhole, {true, true, false, false, false}, 4},
        {"partner belongs to none", kLoose, {false, false, false, false, false}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_pTree->DeleteAll();
        M3DOMObject* own = AddElement("own", kKindsModel, kOrigin);
        M3DOMObject* holder = AddMO("holder");
        // The holder becomes a whole element through its m_nBKS; 1 leaves the partner belonging to
        // none.
        holder->m_nBKS = c.partnerOwner == kLoose ? 1 : M3DOMObject::kWholeElementBKS;
        // The partner is either the holder itself or a node two levels inside it.
        M3DOMObject* partner = c.partnerOwner == kWhole ? holder : AddMO("part", AddMO("group", holder));
        ASSERT_NE(partner->AddO(kKindsModel, kOrigin), nullptr);
        C3DObject* mine = own->GetO(0);
        C3DObject* theirs = partner->GetO(0);
        // All five links are made by hand on both sides; the partner's m_fValue is set to 6 so a
        // cut can be seen as a reset to 0.
        for (int i = 0; i < 5; ++i) {
            mine->m_pPoints[i].m_pPartner = &theirs->m_pPoints[i];
            theirs->m_pPoints[i].m_pPartner = &mine->m_pPoints[i];
            theirs->m_pPoints[i].m_fValue = 6.0f;
        }
        EXPECT_EQ(own->DisconnectAll(), c.result);
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(mine->m_pPoints[i].m_szName);
            const bool cut = c.cut[static_cast<size_t>(i)];
            EXPECT_EQ(mine->m_pPoints[i].m_pPartner, cut ? nullptr : &theirs->m_pPoints[i]);
            EXPECT_EQ(theirs->m_pPoints[i].m_pPartner, cut ? nullptr : &mine->m_pPoints[i]);
            // Cutting a link also zeroes the partner point's m_fValue.
            EXPECT_EQ(theirs->m_pPoints[i].m_fValue, cut ? 0.0f : 6.0f);
        }
        // Nothing is left to cut on the second call.
        EXPECT_EQ(own->DisconnectAll(), 0);
    }
}

TEST_F(ObjectConnectionTest, ValuesGoToLinkedPointsOfTheKindAndLinksClearOnBothSides) {
    M3DOMObject* a = AddElement("a", kGearModel, kOrigin);
    // b sits 0.01 away and turned to face a, so the snap below links a and b.
    M3DOMObject* b = AddElement("b", kGearModel, CVector3(0.01f, 0.0f, 0.0f), kFacing);
    // A child of a placed far from everything, so its point stays without a partner.
    M3DOMObject* loose = AddElement("loose", kGearModel, CVector3(5.0f, 0.0f, 0.0f), kOrigin, a);
    m_pTree->UpdateTransforms(nullptr);
    // Snapping the root with itself links the one facing pair: 2.
    ASSERT_EQ(m_pTree->m_pRoot->SnapConnectSubtrees(m_pTree->m_pRoot), 2);
    ConnectionPoint* pa = a->GetO(0)->GetConnectionPoint(0);
    ConnectionPoint* pb = b->GetO(0)->GetConnectionPoint(0);
    ConnectionPoint* pl = loose->GetO(0)->GetConnectionPoint(0);

    // a has no linked points of this kind, so nothing is written.
    a->SetConnectionsValue(kPipeKind, 2.0f);
    EXPECT_EQ(pa->m_fValue2, 0.0f);
    // Values go to m_fValue2 of the linked points of that kind inside a's subtree.
    a->SetConnectionsValue(kGearKind, 3.5f);
    EXPECT_EQ(pa->m_fValue2, 3.5f);
    EXPECT_EQ(pl->m_fValue2, 0.0f);  // no partner
    // The partner point is outside a's subtree and does not receive the value.
    EXPECT_EQ(pb->m_fValue2, 0.0f);  // not in the subtree

    // Clearing from a also clears the partner's side of the link.
    a->ClearConnectionLinks();
    EXPECT_EQ(pa->m_pPartner, nullptr);
    EXPECT_EQ(pb->m_pPartner, nullptr);
}

TEST_F(ObjectConnectionTest, FindNearestConnectionPointTakesTheClosestPointThatMaySnap) {
    M3DOMObject* query = AddElement("query", kGearModel, kOrigin);
    M3DOMObject* group = AddMO("group");
    // Four candidates: a facing gear at 0.5, a facing gear at 0.2, a gear at 0.1 turned the same
    // way as the query, and a facing rope at 0.01.
    AddElement("far", kGearModel, CVector3(0.5f, 0.0f, 0.0f), kFacing, group);
    M3DOMObject* nearer = AddElement("near", kGearModel, CVector3(0.0f, 0.2f, 0.0f), kFacing, group);
    AddElement("nearest but same way", kGearModel, CVector3(0.1f, 0.0f, 0.0f), kOrigin, group);
    AddElement("rope", kRopeModel, CVector3(0.01f, 0.0f, 0.0f), kFacing, group);
    m_pTree->UpdateTransforms(nullptr);
    const ConnectionPoint* q = query->GetO(0)->GetConnectionPoint(0);

    ConnectionPoint* point = nullptr;
    C3DObject* o = nullptr;
    // The answer is 0.2, beyond the 0.04 where SnapConnect stops linking, so only kind and facing
    // filter candidates here, not distance.
    EXPECT_NEAR(group->FindNearestConnectionPoint(&point, &o, q), 0.2f, 1e-5f);
    EXPECT_EQ(o, nearer->GetO(0));
    EXPECT_EQ(point, nearer->GetO(0)->GetConnectionPoint(0));

    M3DOMObject* empty = AddMO("empty");
    // An empty subtree returns 100000 and sets both outputs to null.
    EXPECT_EQ(empty->FindNearestConnectionPoint(&point, &o, q), 100000.0f);
    EXPECT_EQ(point, nullptr);
    EXPECT_EQ(o, nullptr);
    // Null outputs and a null query are accepted and give the same 100000.
    EXPECT_EQ(group->FindNearestConnectionPoint(nullptr, nullptr, nullptr), 100000.0f);
}

TEST_F(ObjectConnectionTest, CloneCopiesTheSubtreeIntoTheOtherTreeAgainstItsEntries) {
    CNamedEntryList otherEntries;
    // The other tree's own entry list, with the connector kinds registered; registration reports
    // 1.
    ASSERT_EQ(RegisterConnectorKinds(&otherEntries), 1);
    // Shares the fixture's devices, time and emitters, but looks kinds up in its own entries.
    M3DOMTree other(&m_Gfx, nullptr, &m_Device, nullptr, &m_FrameTime, &m_RunTime, &otherEntries, &m_Emitters);

    M3DOMObject* source = AddElement("source", kGearModel, CVector3(1.0f, 2.0f, 3.0f));
    ASSERT_NE(source->AddO(kKindsModel, CVector3(0.5f, 0.0f, 0.0f)), nullptr);
    ASSERT_NE(source->AddO(C3DObjectList::kBillboardName, kOrigin), nullptr);
    M3DOMObject* left = AddElement("left", kRopeModel, kOrigin, kOrigin, source);
    M3DOMObject* right = AddMO("right", source);
    AddMO("leaf", right);
    // Fields set to values other than their defaults, so the copy can be shown to carry each one.
    source->m_nTypeID = 17;
    source->m_nBKS = 3;
    source->m_fVelocity = 1.5f;
    source->m_vScale = CVector3(2.0f, 2.0f, 2.0f);
    source->m_nConnectedTo = 4;
    source->m_nGoal = 1;
    left->m_bRelative = 1;
    left->m_vPosRel = CVector3(0.0f, 1.0f, 0.0f);
    // One shader is shared by both source objects; object 1 then takes a private copy of its own.
    CShader shared(&m_Device);
    source->GetO(0)->SetShader(&shared);
    source->GetO(1)->SetShader(&shared);
    source->GetO(1)->CopyShader();
    // An emitter on the source, used to show below that it is not copied.
    source->AddEmitter(1, 1, 0, 0);
    const int sourceObjects = TreeObjectCount();
    // Four objects: gear, Kinds and billboard on the source, and the rope on left.
    ASSERT_EQ(sourceObjects, 4);

    M3DOMObject* parent = other.m_pRoot;
    M3DOMObject* clone = source->Clone(&other, parent);
    ASSERT_NE(clone, nullptr);
    // Clone sets the parent pointer but does not add the copy to the parent's children.
    EXPECT_EQ(parent->CountMOs(), 0);  // the caller links it
    EXPECT_EQ(clone->m_pParent, parent);
    EXPECT_EQ(clone->m_pTree, &other);
    EXPECT_STREQ(clone->m_szName, "source");
    EXPECT_EQ(clone->m_nTypeID, 17);
    EXPECT_EQ(clone->m_nBKS, 3);
    EXPECT_EQ(clone->m_fVelocity, 1.5f);
    ExpectNear(clone->m_vPos, CVector3(1.0f, 2.0f, 3.0f), 0.0f);
    ExpectNear(clone->m_vScale, CVector3(2.0f, 2.0f, 2.0f), 0.0f);
    EXPECT_EQ(clone->m_nConnectedTo, 4);
    EXPECT_EQ(clone->m_nGoal, 1);
    EXPECT_EQ(clone->m_pFrameTime, &m_FrameTime);
    // The emitter stays with the source.
    EXPECT_EQ(clone->FindEmitter(1), nullptr);

    // Both children, in order, each a copy with the new node as parent.
    ASSERT_EQ(clone->CountMOs(), 3);
    // The direct children, in their original order.
    M3DOMObject* leftCopy = clone->GetChild(0);
    M3DOMObject* rightCopy = clone->GetChild(1);
    EXPECT_STREQ(leftCopy->m_szName, "left");
    EXPECT_STREQ(rightCopy->m_szName, "right");
    EXPECT_STREQ(rightCopy->GetChild(0)->m_szName, "leaf");
    EXPECT_NE(leftCopy, left);
    EXPECT_EQ(leftCopy->m_pParent, clone);
    EXPECT_EQ(rightCopy->GetChild(0)->m_pParent, rightCopy);
    EXPECT_EQ(leftCopy->m_pTree, &other);
    EXPECT_EQ(leftCopy->m_bRelative, 1);
    ExpectNear(leftCopy->m_vPosRel, CVector3(0.0f, 1.0f, 0.0f), 0.0f);

    // Three new objects, in order, all in the other tree's list with points on its entries.
    EXPECT_EQ(other.m_pOList->m_pList->m_nCount, 4);
    // The three copies of the source's own objects; the fourth object in the other list is the
    // rope under leftCopy.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        C3DObject* copy = clone->GetO(i);
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy, source->GetO(i));
        EXPECT_STREQ(copy->m_szName, source->GetO(i)->m_szName);
        EXPECT_EQ(copy->m_pOwner, clone);
        ExpectNear(copy->m_vPosRel, source->GetO(i)->m_vPosRel, 0.0f);
        EXPECT_EQ(copy->m_nPoints, source->GetO(i)->m_nPoints);
        for (int p = 0; p < copy->m_nPoints; ++p) {
            EXPECT_EQ(copy->m_pPoints[p].m_pO, copy);
            // Each kind is looked up again in otherEntries by the point's name, so no point refers
            // to the source tree's entries.
            EXPECT_EQ(copy->m_pPoints[p].m_pKind, otherEntries.Find(copy->m_pPoints[p].m_szName));
            EXPECT_NE(copy->m_pPoints[p].m_pKind, nullptr);
        }
    }
    // Only three objects were copied onto the clone.
    EXPECT_EQ(clone->GetO(3), nullptr);
    EXPECT_EQ(leftCopy->GetO(0)->m_pOwner, leftCopy);
    // A shared record stays shared, a private one is copied again.
    EXPECT_EQ(clone->GetO(0)->m_pShader, &shared);
    // The shared shader is not owned by the copy.
    EXPECT_EQ(clone->GetO(0)->m_bShaderOwned, 0);
    EXPECT_NE(clone->GetO(1)->m_pShader, source->GetO(1)->m_pShader);
    // The private shader is copied again and owned by the copy.
    EXPECT_EQ(clone->GetO(1)->m_bShaderOwned, 1);

    // The source is unchanged.
    EXPECT_EQ(source->m_pTree, m_pTree.get());
    // The source keeps its tree and parent.
    EXPECT_EQ(source->m_pParent, m_pTree->m_pRoot);
    EXPECT_EQ(source->CountMOs(), 3);
    // The fixture tree's object count is unchanged: the copies went into the other tree's list.
    EXPECT_EQ(TreeObjectCount(), sourceObjects);
    EXPECT_EQ(source->GetO(0)->m_pOwner, source);
    // The source's points still use the fixture's entries.
    EXPECT_EQ(source->GetO(1)->m_pPoints[0].m_pKind, m_Entries.Find("Gear"));

    // Linking the clone under the root puts it in what other.DeleteAll frees.
    M3DOMTree::Reparent(parent, clone);
    // A null source gives null.
    EXPECT_EQ(M3DOMTree::CloneMO(nullptr, &other), nullptr);
    // A null tree gives null.
    EXPECT_EQ(source->Clone(nullptr, nullptr), nullptr);
    // A copy with no parent belongs to no node of the other tree, so the test deletes it itself.
    M3DOMObject* free = M3DOMTree::CloneMO(left, &other);
    EXPECT_EQ(free->m_pParent, nullptr);
    delete free;
    // The source gives its shader back before the record goes.
    source->GetO(0)->SetShader(nullptr);
    // Deleting everything in the other tree empties its object list.
    other.DeleteAll();
    EXPECT_EQ(other.m_pOList->m_pList->m_nCount, 0);
}

TEST_F(ObjectConnectionTest, DeletingAnElementFreesItsNeighboursPoints) {
    struct Case {
        const char* name;
        int how;  // 0 RemoveChild with delete, 1 the parent's DeleteChildren, 2 RemoveAllOs, 3 RemoveO
    };
    const Case cases[] = {{"removed child", 0}, {"deleted children", 1}, {"objects removed", 2}, {"object removed", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_pTree->DeleteAll();
        // neighbour at the origin; part is 0.01 away, facing it, two levels down under holder and
        // element.
        M3DOMObject* neighbour = AddElement("neighbour", kGearModel, kOrigin);
        M3DOMObject* holder = AddMO("holder");
        M3DOMObject* element = AddMO("element", holder);
        M3DOMObject* part = AddElement("part", kGearModel, CVector3(0.01f, 0.0f, 0.0f), kFacing, element);
        m_pTree->UpdateTransforms(nullptr);
        // One link, reported as 2.
        ASSERT_EQ(neighbour->SnapConnect(part), 2);
        ConnectionPoint* free = neighbour->GetO(0)->GetConnectionPoint(0);
        ASSERT_NE(free->m_pPartner, nullptr);
        if (c.how == 0)
            holder->RemoveChild(element, 1);
        else if (c.how == 1)
            holder->DeleteChildren();
        else if (c.how == 2)
            part->RemoveAllOs();
        else
            part->RemoveO(part->GetO(0));
        // Every way of removal leaves the neighbour's point without a partner.
        EXPECT_EQ(free->m_pPartner, nullptr);
        // Only the neighbour's gear is left in the tree.
        EXPECT_EQ(TreeObjectCount(), 1);
    }
}

TEST_F(ObjectConnectionTest, BoundsAndCentreCoverEveryModelOfTheSubtree) {
    M3DOMObject* top = AddElement("top", kGearModel, CVector3(2.0f, 0.0f, 0.0f));
    AddElement("child", kGearModel, CVector3(4.0f, 1.0f, -1.0f), kOrigin, top);
    ASSERT_NE(top->AddO(C3DObjectList::kBillboardName, kOrigin), nullptr);
    m_pTree->UpdateTransforms(nullptr);
    CVector3 modelMin, modelMax;
    // The gear model reports bounds; the billboard is expected to add nothing to the box.
    ASSERT_EQ(top->GetO(0)->GetBounds(&modelMin, &modelMax), 1);
    // The gear's half-size, read along x from its max with top at x = 2; the expectations below
    // use it on every axis.
    const float half = modelMax.x - 2.0f;

    // An inverted starting box, so the first model's bounds replace both corners.
    CVector3 min(100.0f, 100.0f, 100.0f);
    CVector3 max(-100.0f, -100.0f, -100.0f);
    top->GetBounds(&min, &max);
    // top at (2, 0, 0) and child at (4, 1, -1) span min (2 - half, -half, -1 - half) and max (4 +
    // half, 1 + half, half).
    ExpectNear(min, CVector3(2.0f - half, -half, -1.0f - half));
    ExpectNear(max, CVector3(4.0f + half, 1.0f + half, half));
    // The centre is the box's midpoint: x (2 - half + 4 + half) / 2 = 3, likewise 0.5 and -0.5.
    ExpectNear(top->GetCenter(), CVector3(3.0f, 0.5f, -0.5f));
    // Nothing with a model: the starting box's centre.
    ExpectNear(AddMO("empty")->GetCenter(), kOrigin, 0.0f);

    CVector3 a(1.0f, 5.0f, -2.0f);
    // With 1 the larger of each component is kept: (1, 5, -2) and (3, 0, -2) give (3, 5, -2).
    M3DOMObject::MinMaxVector(&a, CVector3(3.0f, 0.0f, -2.0f), 1);
    ExpectNear(a, CVector3(3.0f, 5.0f, -2.0f), 0.0f);
    // With 0 the smaller: (3, 5, -2) and (0, 7, -9) give (0, 5, -9).
    M3DOMObject::MinMaxVector(&a, CVector3(0.0f, 7.0f, -9.0f), 0);
    ExpectNear(a, CVector3(0.0f, 5.0f, -9.0f), 0.0f);
}

TEST_F(ObjectConnectionTest, CollideComparesEveryPairOfNodesButNeverANodeWithItself) {
    // Passed as the exclude value; an object whose m_fValue equals it does not touch anything.
    constexpr float kExcluded = 7.0f;
    struct Case {
        const char* name;
        float apart;        // b's own object along x
        float childApart;   // a's child's object along x, none when 0
        float valueA;
        float valueB;
        int touches;
        int collides;
        int collidesWithList;  // b's object against a's children
    };
    // The child at 2.5 overlaps b's object at 3 while a's own object does not, so Touches misses
    // but Collide finds it; marking only one side as excluded is enough to stop a touch.
    const Case cases[] = {
        {"overlapping", 0.8f, 0.0f, 0.0f, 0.0f, 1, 1, 0},
        {"apart", 3.0f, 0.0f, 0.0f, 0.0f, 0, 0, 0},
        {"a child overlaps", 3.0f, 2.5f, 0.0f, 0.0f, 0, 1, 1},
        {"never touches", 0.8f, 0.0f, C3DObject::kNeverTouches, C3DObject::kNeverTouches, 0, 0, 0},
        {"excluded", 0.8f, 0.0f, 0.0f, kExcluded, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_pTree->DeleteAll();
        M3DOMObject* a = AddElement("a", kGearModel, kOrigin);
        M3DOMObject* b = AddElement("b", kGearModel, CVector3(c.apart, 0.0f, 0.0f));
        // The child is added only when its offset is non-zero.
        if (c.childApart != 0.0f)
            AddElement("child", kGearModel, CVector3(c.childApart, 0.0f, 0.0f), kOrigin, a);
        a->GetO(0)->m_fValue = c.valueA;
        b->GetO(0)->m_fValue = c.valueB;
        m_pTree->UpdateTransforms(nullptr);
        EXPECT_EQ(M3DOMTree::Touches(a, b, kExcluded), c.touches);
        EXPECT_EQ(M3DOMTree::Collide(a, b, kExcluded), c.collides);
        // Swapping the two subtrees gives the same answer in every case.
        EXPECT_EQ(M3DOMTree::Collide(b, a, kExcluded), c.collides);
        EXPECT_EQ(M3DOMTree::CollidesWithList(a, b->GetO(0), kExcluded), c.collidesWithList);
        // A subtree is never compared with itself, even though its objects overlap themselves.
        EXPECT_EQ(M3DOMTree::Collide(a, a, kExcluded), 0);
        EXPECT_EQ(M3DOMTree::Touches(a, a, kExcluded), 0);
    }
    // A null on either side answers 0.
    EXPECT_EQ(M3DOMTree::Collide(nullptr, m_pTree->m_pRoot, 0.0f), 0);
    EXPECT_EQ(M3DOMTree::CollidesWithList(m_pTree->m_pRoot, nullptr, 0.0f), 0);
}

TEST_F(ObjectConnectionTest, CollideOfNestedChainsAnswersAsTheWalkDownBothSubtrees) {
    constexpr float kExcluded = 7.0f;
    AddNestedChains();
    // Every node 3 apart along x, so that only a node moved onto another touches it.
    auto moveOnto = [&](Node moved, Node onto) {
        // Nodes at x = 0, 3, 6, 9, 12, 15 and 18 in Node order, so only the moved node shares a
        // place.
        for (int i = 0; i < kNodes; ++i)
            m_Chains[i]->m_vPos = CVector3(3.0f * static_cast<float>(i), 0.0f, 0.0f);
        // The moved node is placed at the other's position, and only that pair touches.
        m_Chains[moved]->m_vPos = m_Chains[onto]->m_vPos;
        m_pTree->UpdateTransforms(nullptr);
    };

    struct Case {
        const char* name;
        Node moved, onto;
        Node a, b;
        int collides;
    };
    // E.g. a2 on b0: Collide(a0, b0) finds a2 inside a0's subtree, but Collide(a0, b1) does not,
    // since b1 is alone at its own place.
    const Case cases[] = {
        {"deepest of one chain on the top of the other", kA2, kB0, kA0, kB0, 1},
        {"the other way round", kA2, kB0, kB0, kA0, 1},
        {"the pair outside b's subtree", kA2, kB0, kA0, kB1, 0},
        {"inner subtree's node on the node above it", kA2, kA0, kA0, kA1, 1},
        {"outer subtree second", kA2, kA0, kA1, kA0, 1},
        {"both nodes inside a's subtree", kBranch, kA2, kA1, kB0, 0},
        {"a node of a's below the inner b", kA2, kA1, kMachine, kA1, 1},
        {"a subtree with itself", kA2, kA0, kMachine, kMachine, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        moveOnto(c.moved, c.onto);
        EXPECT_EQ(M3DOMTree::Collide(m_Chains[c.a], m_Chains[c.b], kExcluded), c.collides);
    }

    // Every touching pair against every pair of subtrees, nested ones and a node with its own
    // subtree among them.
    int collided = 0;
    int calls = 0;
    // 42 ordered moved/onto pairs, each checked against all 49 ordered pairs of nodes: 2058 calls
    // in all.
    for (int moved = 0; moved < kNodes; ++moved) {
        for (int onto = 0; onto < kNodes; ++onto) {
            if (moved == onto)
                continue;
            moveOnto(static_cast<Node>(moved), static_cast<Node>(onto));
            for (const M3DOMObject* a : m_Chains) {
                for (const M3DOMObject* b : m_Chains) {
                    SCOPED_TRACE(std::string(m_Chains[moved]->m_szName) + " on " + m_Chains[onto]->m_szName +
                                 ", Collide(" + a->m_szName + ", " + b->m_szName + ")");
                    // The walk is the reference answer for this placement and pair.
                    const int walked = WalkedCollide(a, b, kExcluded);
                    EXPECT_EQ(M3DOMTree::Collide(a, b, kExcluded), walked);
                    collided += walked;
                    ++calls;
                }
            }
        }
    }
    // The sweep must contain both hits and misses, so a Collide that always answers the same
    // fails.
    EXPECT_GT(collided, 0);
    EXPECT_LT(collided, calls);
}

TEST_F(ObjectConnectionTest, SnapConnectSubtreesOfNestedChainsLinksAsTheWalkDownBothSubtrees) {
    // Where a point has more than one candidate nearer than the snap distance, the order of the
    // pairs decides the links. Positions along x in the order of Node; turned nodes face the
    // others.
    struct Case {
        const char* name;
        float x[kNodes];
        bool turned[kNodes];
        // What SnapConnectSubtrees returns when the machine is snapped with itself.
        int machineLinks;  // snapping the machine with itself, as the game does
    };
    const Case cases[] = {
        {"all within 0.06, every other one turned",
         {0.0f, 0.01f, 0.02f, 0.03f, 0.04f, 0.05f, 0.06f},
         {false, true, false, true, false, true, false},
         6},
        // Snapped with itself, the machine meets a1 with a0 before a2 with a1.
        {"a1 between a0 and a2",
         {0.0f, 0.0f, 0.01f, 0.02f, 1.0f, 2.0f, 3.0f},
         {false, false, true, false, false, false, false},
         2},
        // The machine snapped with a0 meets a2 with the branch from a1 on both sides; snapped
        // with itself it never pairs two nodes of one of its branches.
        {"a2 beside the branch, a1 away",
         {0.0f, 1.0f, 0.06f, 0.01f, 0.0f, 2.0f, 3.0f},
         {false, true, false, false, true, false, false},
         0},
    };
    // For each node, the partner of the first point of its first object, in Node order.
    auto partners = [&] {
        std::vector<const ConnectionPoint*> partner;
        for (const M3DOMObject* mo : m_Chains)
            partner.push_back(mo->GetO(0)->GetConnectionPoint(0)->m_pPartner);
        return partner;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_pTree->DeleteAll();
        AddNestedChains();
        for (int i = 0; i < kNodes; ++i) {
            m_Chains[i]->m_vPos = CVector3(c.x[i], 0.0f, 0.0f);
            m_Chains[i]->m_vRot = c.turned[i] ? kFacing : kOrigin;
        }
        m_pTree->UpdateTransforms(nullptr);
        // Every ordered pair of nodes, a node with itself and nested pairs included.
        for (M3DOMObject* m : m_Chains) {
            for (M3DOMObject* other : m_Chains) {
                SCOPED_TRACE(std::string(m->m_szName) + "->SnapConnectSubtrees(" + other->m_szName + ")");
                // Links are cleared before the reference walk and again after it, so the real call
                // starts from the same unlinked state.
                m_pTree->m_pRoot->ClearConnectionLinks();
                const int walked = WalkedSnap(m, other);
                const std::vector<const ConnectionPoint*> walkedPartners = partners();
                m_pTree->m_pRoot->ClearConnectionLinks();
                EXPECT_EQ(m->SnapConnectSubtrees(other), walked);
                // The same partners, not just the same count: which links form depends on the
                // order of the pairs.
                EXPECT_EQ(partners(), walkedPartners);
            }
        }
        m_pTree->m_pRoot->ClearConnectionLinks();
        // Snapping the machine with itself from a clean state gives the case's expected link
        // count.
        EXPECT_EQ(m_Chains[kMachine]->SnapConnectSubtrees(m_Chains[kMachine]), c.machineLinks);
    }
}

}  // namespace

}  // namespace test_3_dom_connections_test
