// The object model's trees: finding nodes by name, path, ancestry and index, changing the
// tree, and the world that holds two trees over one set of entries and emitters.
#include "game/scene/3DOMObject.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "game/scene/3DOMScripter.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DOMWorld.h"
#include "game/scene/3DObject.h"
#include "game/scene/3DObjectList.h"
#include "game/scene/ConnectorKinds.h"
#include "game/scene/EmitterList.h"
#include "game/scene/NamedEntryList.h"
#include "tests/game/scene/ObjectModelFixture.h"

namespace test_3_dom_tree_test {

namespace {

// Shared zero vector, used both as the placement of new objects and as the expected value of
// cleared vectors.
const CVector3 kOrigin(0.0f, 0.0f, 0.0f);

// Walks the node's child list from head to tail through m_pNext and casts each entry to a node.
// The result keeps list order, which the tests compare against the order the children were added
// in. A node with no children gives an empty vector.
std::vector<M3DOMObject*> Children(const M3DOMObject* mo) {
    std::vector<M3DOMObject*> children;
    for (CPointerList::Node* node = mo->m_pList->m_pHead; node; node = node->m_pNext)
        children.push_back(static_cast<M3DOMObject*>(node->m_data));
    return children;
}

// root
//   A (BKS 3)
//     A1 (BKS 1)
//       A11
//         X        found first: depth 3 under the first child
//     A2 (link 7)
//   X
//   C
//     Y
class ObjectTreeTest : public ObjectModelTest {
protected:
    // Builds the tree drawn above. The early return on a fatal base failure keeps the node
    // pointers null rather than touching a tree that was never made. The root's children are added
    // in the order A, X, C, which the index and search tests rely on.
    void SetUp() override {
        ObjectModelTest::SetUp();
        if (HasFatalFailure())
            return;
        root = m_pTree->m_pRoot;
        a = AddMO("A");
        a1 = AddMO("A1", a);
        a11 = AddMO("A11", a1);
        deepX = AddMO("X", a11);
        a2 = AddMO("A2", a);
        x = AddMO("X");
        c = AddMO("C");
        y = AddMO("Y", c);
        // BKS and link values are set after all nodes exist. Every node not set here keeps its
        // default, which the BKS and link lookups below match on.
        a->m_nBKS = 3;
        a1->m_nBKS = 1;
        a2->m_nLink = 7;
    }

public:
    // Public so that tables can name them as members.
    M3DOMObject* root = nullptr;
    M3DOMObject* a = nullptr;
    M3DOMObject* a1 = nullptr;
    M3DOMObject* a11 = nullptr;
    // deepX is the X under A11 and x is the root's direct child. The two share a name so that the
    // searches can show which one is found first.
    M3DOMObject* deepX = nullptr;
    M3DOMObject* a2 = nullptr;
    M3DOMObject* x = nullptr;
    M3DOMObject* c = nullptr;
    M3DOMObject* y = nullptr;
};

// FindByName searches depth first among the children starting at the given index. An index outside
// 0..count-1 finds nothing. ".." gives the parent whatever the index, and nothing at the root.
TEST_F(ObjectTreeTest, FindByNameSearchesDepthFirstFromTheStartIndex) {
    using T = ObjectTreeTest;
    // Pointers to members let the table be a constant array written before SetUp has made the
    // nodes. Each one is resolved against the running fixture with this->*.
    struct Case {
        M3DOMObject* ObjectTreeTest::*from;
        const char* name;
        int start;
        M3DOMObject* ObjectTreeTest::*expected;  // none: not found
    };
    const Case cases[] = {
        {&T::root, "X", 0, &T::deepX},  // deep under the first child before the direct second child
        {&T::root, "X", 1, &T::x},
        {&T::root, "Y", 2, &T::y},
        {&T::root, "Y", 3, nullptr},  // start index equal to the child count
        {&T::root, "X", 3, nullptr},
        {&T::root, "A11", 0, &T::a11},
        {&T::root, "A", 1, nullptr},  // the start child and what follows only
        {&T::a, "X", 1, nullptr},
        {&T::a, "X", 0, &T::deepX},
        {&T::root, "x", 0, nullptr},  // case counts
        {&T::root, "a1", 0, nullptr},
        {&T::root, "", 0, nullptr},
        {&T::root, "#root", 0, nullptr},  // never the node searched from
        {&T::root, "A", -1, nullptr},
        {&T::root, "A", INT_MIN, nullptr},
        {&T::root, "A", INT_MAX, nullptr},
        {&T::a1, "..", 0, &T::a},
        {&T::a1, "..", 5, &T::a},
        {&T::a1, "..", -1, &T::a},
        {&T::a, "..", 0, &T::root},
        {&T::root, "..", 0, nullptr},
    };
    // A null expected member stands for "not found" and is mapped to nullptr before comparing.
    for (const Case& k : cases) {
        M3DOMObject* from = this->*k.from;
        // The trace names the start node, the searched name and the index, so a failing row can be
        // identified.
        SCOPED_TRACE(std::string(from->m_szName) + " " + k.name + " " + std::to_string(k.start));
        EXPECT_EQ(from->FindByName(k.name, k.start), k.expected ? this->*k.expected : nullptr);
    }
    // The tree-level FindByName takes no index and searches from the root. "X" therefore finds the
    // deep X under A before the root's own X.
    EXPECT_EQ(root->FindByName(nullptr, 0), nullptr);
    EXPECT_EQ(m_pTree->FindByName("X"), deepX);
    EXPECT_EQ(m_pTree->FindByName("Y"), y);
    EXPECT_EQ(m_pTree->FindByName("Z"), nullptr);
}

// FindByPath resolves each '/'-separated name with a FindByName step, treating ".." as the parent.
// Empty names between separators are skipped. The out-parameter receives the node found by the
// first non-empty step.
TEST_F(ObjectTreeTest, FindByPathWalksEveryNameAndSkipsEmptyOnes) {
    struct Case {
        const char* from;
        const char* path;
        M3DOMObject* ObjectTreeTest::*expected;  // none: not found
        // Null when the path has no step at all, or when its first step finds nothing.
        M3DOMObject* ObjectTreeTest::*first;     // none: no first step
    };
    using T = ObjectTreeTest;
    // An empty start path resolves to the root itself. In "A/../C/Y" the walk goes root, A, back
    // to root, C, Y, giving y, with a as the first step.
    const Case cases[] = {
        {"", "A/A1/A11", &T::a11, &T::a},
        {"", "A/A2", &T::a2, &T::a},  // the last name needs no separator behind it
        {"", "A//A1/", &T::a1, &T::a},
        {"", "/A/A1", &T::a1, &T::a},
        {"", "//C//Y", &T::y, &T::c},
        {"", "A/../C/Y", &T::y, &T::a},
        {"", "A/A1/A11/X", &T::deepX, &T::a},
        {"", "X", &T::deepX, &T::deepX},
        {"", "C/X", nullptr, &T::c},  // a step that finds nothing ends the walk
        {"", "A/Missing/A1", nullptr, &T::a},
        {"", "Missing", nullptr, nullptr},
        {"", "", &T::root, nullptr},
        {"", "//", &T::root, nullptr},
        {"A/A1", "..", &T::a, &T::a},
        {"A/A1", "../..", &T::root, &T::a},
        {"A/A1", "../../..", nullptr, &T::a},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.from) + " : " + k.path);
        // A null out-parameter shows that the first-step result is optional.
        M3DOMObject* from = root->FindByPath(nullptr, k.from);
        ASSERT_NE(from, nullptr);
        // Preset to a non-null node so the check proves FindByPath writes the first step even when
        // the walk fails or has no step.
        M3DOMObject* first = deepX;  // overwritten whatever the result
        EXPECT_EQ(from->FindByPath(&first, k.path), k.expected ? this->*k.expected : nullptr);
        EXPECT_EQ(first, k.first ? this->*k.first : nullptr);
    }
    // A name longer than any node's matches none.
    EXPECT_EQ(root->FindByPath(nullptr, std::string(200, 'A').c_str()), nullptr);
    EXPECT_EQ(root->FindByPath(nullptr, nullptr), nullptr);
}

// GetTopAncestor gives the tree's root for any node inside the tree. It gives nothing for the root
// itself and for a node that was never linked in.
TEST_F(ObjectTreeTest, AncestorLookupsStartAtTheNodeItself) {
    EXPECT_EQ(root->GetTopAncestor(), nullptr);
    EXPECT_EQ(a->GetTopAncestor(), root);
    EXPECT_EQ(deepX->GetTopAncestor(), root);
    // CreateMO returns a parentless node that the caller owns, hence the explicit delete.
    M3DOMObject* free = m_pTree->CreateMO("free");
    EXPECT_EQ(free->GetTopAncestor(), nullptr);
    delete free;

    struct Case {
        const char* name;
        M3DOMObject* ObjectTreeTest::*expected;
    };
    using T = ObjectTreeTest;
    // FindAncestorByName checks the node itself first, then each parent up to and including #root.
    // Siblings (A2) and descendants (X) are never found, and matching is case-sensitive.
    const Case byName[] = {{"A11", &T::a11}, {"A", &T::a},    {"#root", &T::root},
                           {"a", nullptr},   {"A2", nullptr}, {"X", nullptr}};
    for (const Case& k : byName) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(a11->FindAncestorByName(k.name), k.expected ? this->*k.expected : nullptr);
    }
    EXPECT_EQ(a11->FindAncestorByName(nullptr), nullptr);

    // FindByBKS also starts at the node. A11 keeps the default BKS of 0 and so matches 0 itself; 1
    // climbs to A1 and 3 to A.
    const std::pair<int32_t, M3DOMObject*> byBKS[] = {{0, a11}, {1, a1}, {3, a}, {7, nullptr}};
    for (const auto& [bks, expected] : byBKS) {
        SCOPED_TRACE(bks);
        EXPECT_EQ(a11->FindByBKS(bks), expected);
    }
    // A1's link is still the default 0, so asking A for link 0 returns A1, the first child with
    // that value.
    EXPECT_EQ(a->FindChildByLink(7), a2);
    EXPECT_EQ(a->FindChildByLink(0), a1);
    EXPECT_EQ(a->FindChildByLink(8), nullptr);
    EXPECT_EQ(root->FindChildByLink(7), nullptr);  // direct children only
}

TEST_F(ObjectTreeTest, IndicesOutsideTheListsGiveNone) {
    EXPECT_EQ(Children(root), (std::vector<M3DOMObject*>{a, x, c}));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(root->GetChild(i), Children(root)[static_cast<size_t>(i)]);
    // AddElement makes a node holding one object of the given model, so a second AddO puts the
    // hook at index 1.
    M3DOMObject* element = AddElement("element", kGearModel, kOrigin);
    C3DObject* second = element->AddO(kHookModel, kOrigin);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(element->GetO(1), second);
    // Negative values, the child count and the extremes all fall outside the lists and must give
    // null rather than wrap or read past the end.
    for (const int index : {-1, -2, INT_MIN, 4, INT_MAX}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(root->GetChild(index), nullptr);
        EXPECT_EQ(element->GetO(index), nullptr);
    }
    EXPECT_EQ(element->GetO(2), nullptr);
    EXPECT_EQ(a11->GetChild(0), deepX);
    EXPECT_EQ(deepX->GetChild(0), nullptr);

    // IndexOfChild and HasChild look at direct children only. HasChild returns the child itself,
    // so y under C is absent from the root.
    EXPECT_EQ(root->IndexOfChild(c), 2);
    EXPECT_EQ(root->IndexOfChild(y), -1);
    EXPECT_EQ(root->IndexOfChild(nullptr), -1);
    EXPECT_EQ(root->HasChild(x), x);
    EXPECT_EQ(root->HasChild(y), nullptr);
    EXPECT_EQ(root->HasChild(nullptr), nullptr);
    // CountMOs counts every descendant but not the node itself. Root has the eight diagram nodes
    // plus the element added above, giving 9; A has A1, A11, deepX and A2, giving 4.
    EXPECT_EQ(root->CountMOs(), 9);
    EXPECT_EQ(a->CountMOs(), 4);
    EXPECT_EQ(deepX->CountMOs(), 0);
}

// The second argument of RemoveChild chooses between unlinking (0) and deleting the subtree (1),
// as the later call on C shows.
TEST_F(ObjectTreeTest, RemovingReparentingAndMovingChildren) {
    // Unlinked without deleting: the node lives on, parentless.
    root->RemoveChild(c, 0);
    EXPECT_EQ(Children(root), (std::vector<M3DOMObject*>{a, x}));
    EXPECT_EQ(c->m_pParent, nullptr);
    EXPECT_EQ(c->GetChild(0), y);
    // Not a child: nothing happens.
    root->RemoveChild(y, 1);
    EXPECT_EQ(c->GetChild(0), y);

    // Reparent takes the new parent first and the moved node second, returning 1 on success and 0
    // when refused.
    EXPECT_EQ(M3DOMTree::Reparent(x, c), 1);
    EXPECT_EQ(c->m_pParent, x);
    EXPECT_EQ(Children(x), (std::vector<M3DOMObject*>{c}));
    EXPECT_EQ(M3DOMTree::Reparent(a2, a1), 1);
    EXPECT_EQ(Children(a), (std::vector<M3DOMObject*>{a2}));
    EXPECT_EQ(a1->m_pParent, a2);
    // A node cannot go under itself or its own subtree.
    EXPECT_EQ(M3DOMTree::Reparent(a11, a), 0);
    EXPECT_EQ(M3DOMTree::Reparent(a, a), 0);
    EXPECT_EQ(M3DOMTree::Reparent(nullptr, a), 0);
    EXPECT_EQ(a->m_pParent, root);

    // root: a (a2 (a1 (a11 (deepX)))), x (c (y))
    EXPECT_EQ(M3DOMTree::MoveChildren(x, root), 0);
    // A2's only child A1 is appended after the root's existing children and now has the root as
    // its parent.
    EXPECT_EQ(M3DOMTree::MoveChildren(root, a2), 1);
    EXPECT_EQ(Children(root), (std::vector<M3DOMObject*>{a, x, a1}));
    EXPECT_EQ(a1->m_pParent, root);
    EXPECT_TRUE(Children(a2).empty());
    EXPECT_EQ(M3DOMTree::MoveChildren(a2, x), 1);
    EXPECT_EQ(Children(a2), (std::vector<M3DOMObject*>{c}));
    EXPECT_EQ(c->m_pParent, a2);

    // Deleting takes the subtree's objects out of the tree's list.
    AddElement("e1", kGearModel, kOrigin, kOrigin, c);
    AddElement("e2", kGearModel, kOrigin, kOrigin, y);
    AddElement("kept", kGearModel, kOrigin, kOrigin, x);
    EXPECT_EQ(TreeObjectCount(), 3);
    a2->RemoveChild(c, 1);
    EXPECT_TRUE(Children(a2).empty());
    EXPECT_EQ(TreeObjectCount(), 1);
    // DeleteAll empties the root but keeps it, so the root remains a valid node with no
    // descendants.
    m_pTree->DeleteAll();
    EXPECT_TRUE(Children(root).empty());
    EXPECT_EQ(TreeObjectCount(), 0);
    EXPECT_EQ(root->CountMOs(), 0);
}

TEST_F(ObjectTreeTest, ObjectsAreAddedAndRemovedWithTheTreesList) {
    M3DOMObject* element = AddMO("element");
    // A model name with no loaded model yields no object and adds nothing to the node.
    EXPECT_EQ(element->AddO("Crate", kOrigin), nullptr);
    EXPECT_EQ(element->GetO(0), nullptr);
    C3DObject* gear = element->AddO(kGearModel, CVector3(1.0f, 2.0f, 3.0f));
    C3DObject* billboard = element->AddO(C3DObjectList::kBillboardName, kOrigin);
    C3DObject* rope = element->AddO(kRopeModel, kOrigin);
    ASSERT_NE(gear, nullptr);
    ASSERT_NE(billboard, nullptr);
    ASSERT_NE(rope, nullptr);
    EXPECT_EQ(gear->m_pOwner, element);
    EXPECT_EQ(TreeObjectCount(), 3);
    // FindOByName matches the model name exactly, so "rope" misses "Rope".
    EXPECT_EQ(element->FindOByName("Rope"), rope);
    EXPECT_EQ(element->FindOByName("rope"), nullptr);
    EXPECT_EQ(element->FindOByName(nullptr), nullptr);

    // An object of another node is not this node's to remove.
    M3DOMObject* other = AddElement("other", kHookModel, kOrigin);
    // The object belongs to another node, so removing it here is ignored and the tree's list still
    // counts four.
    element->RemoveO(other->GetO(0));
    EXPECT_NE(other->GetO(0), nullptr);
    EXPECT_EQ(TreeObjectCount(), 4);

    // Removing the middle object shifts the rope down to index 1. RemoveAllOs then clears this
    // node's objects but leaves the other node's one.
    element->RemoveO(billboard);
    EXPECT_EQ(element->GetO(0), gear);
    EXPECT_EQ(element->GetO(1), rope);
    EXPECT_EQ(TreeObjectCount(), 3);
    element->RemoveAllOs();
    EXPECT_EQ(element->GetO(0), nullptr);
    EXPECT_EQ(TreeObjectCount(), 1);
}

// The second tree shares this world's entries and emitters. Only the nodes below A move to it; A
// and the nodes outside A's subtree keep the original tree.
TEST_F(ObjectTreeTest, SetOwnerTreeChangesEveryNodeBelowButNotTheNodeItself) {
    M3DOMTree other(&m_Gfx, nullptr, &m_Device, nullptr, &m_FrameTime, &m_RunTime, &m_Entries, &m_Emitters);
    a->SetOwnerTree(&other);
    EXPECT_EQ(a->m_pTree, m_pTree.get());
    for (M3DOMObject* mo : {a1, a11, deepX, a2})
        EXPECT_EQ(mo->m_pTree, &other);
    for (M3DOMObject* mo : {root, x, c, y})
        EXPECT_EQ(mo->m_pTree, m_pTree.get());
}

TEST_F(ObjectModelTest, ANewNodeHasTheDefaultsAndTheRootsTimes) {
    // A 100-character name is cut to 79 characters.
    M3DOMObject* mo = m_pTree->CreateMO(std::string(100, 'n').c_str());
    EXPECT_EQ(strlen(mo->m_szName), 79u);
    EXPECT_EQ(mo->m_pTree, m_pTree.get());
    EXPECT_EQ(mo->m_pParent, nullptr);
    EXPECT_EQ(mo->m_pFrameTime, &m_FrameTime);
    EXPECT_EQ(mo->m_pRunTime, &m_RunTime);
    // A new node starts with a count of 1, no connection (-1), visible and at unit scale. Reset
    // below restores these values.
    EXPECT_EQ(mo->m_nCount, 1);
    EXPECT_EQ(mo->m_nConnectedTo, -1);
    EXPECT_EQ(mo->m_bVisible, 1);
    ExpectNear(mo->m_vScale, CVector3(1.0f, 1.0f, 1.0f), 0.0f);
    EXPECT_EQ(mo->m_fVelocity, 0.0f);
    EXPECT_EQ(mo->m_bRelative, 0);

    mo->m_nTypeID = 5;
    mo->m_nBKS = 3;
    mo->m_nCount = 4;
    mo->m_vPos = CVector3(1.0f, 2.0f, 3.0f);
    mo->m_vScale = CVector3(2.0f, 2.0f, 2.0f);
    mo->m_fVelocity = 1.0f;
    mo->m_bHold = 1;
    mo->m_nGoal = 2;
    mo->m_nConnectedTo = 9;
    mo->m_nSortKey = 7;
    mo->m_vSteering = CVector3(0.0f, 1.0f, 0.0f);
    // Clone copies the sort key along with the other fields.
    M3DOMObject* copy = mo->Clone(m_pTree.get(), nullptr);
    EXPECT_EQ(copy->m_nSortKey, 7);
    delete copy;
    // Reset returns every field set above to its default, empties the name and takes its argument
    // as the new parent.
    mo->Reset(m_pTree->m_pRoot);
    EXPECT_EQ(mo->m_nSortKey, 0);
    ExpectNear(mo->m_vSteering, kOrigin, 0.0f);
    EXPECT_EQ(mo->m_nTypeID, 0);
    EXPECT_EQ(mo->m_nBKS, 0);
    EXPECT_EQ(mo->m_nCount, 1);
    ExpectNear(mo->m_vPos, kOrigin, 0.0f);
    ExpectNear(mo->m_vScale, CVector3(1.0f, 1.0f, 1.0f), 0.0f);
    EXPECT_EQ(mo->m_fVelocity, 0.0f);
    EXPECT_EQ(mo->m_bHold, 0);
    EXPECT_EQ(mo->m_nGoal, 0);
    EXPECT_EQ(mo->m_nConnectedTo, -1);
    EXPECT_EQ(mo->m_pParent, m_pTree->m_pRoot);
    EXPECT_STREQ(mo->m_szName, "");
    delete mo;

    EXPECT_STREQ(m_pTree->m_pRoot->m_szName, "#root");
    M3DOMObject* unnamed = m_pTree->CreateMO(nullptr);
    EXPECT_STREQ(unnamed->m_szName, "");
    delete unnamed;
}

TEST_F(ObjectModelTest, EmittersLeaveTheWorldsListWithTheirNode) {
    M3DOMObject* element = AddMO("element");
    M3DOMObject* part = AddMO("part", element);
    // AddEmitter takes an ID, a kind and two parameters. The standard kind builds m_pEmitter and
    // the cone kind m_pConeEmitter, while kind 9 still yields a link. Every call adds one entry to
    // the world's list.
    CEmitterLink* smoke = element->AddEmitter(4, CEmitterList::kKindStandard, 10, 20);
    CEmitterLink* cone = part->AddEmitter(5, CEmitterList::kKindCone, 0, 0);
    CEmitterLink* bare = part->AddEmitter(6, 9, 0, 0);
    ASSERT_NE(smoke, nullptr);
    ASSERT_NE(cone, nullptr);
    ASSERT_NE(bare, nullptr);
    EXPECT_NE(smoke->m_pEntry->m_pEmitter, nullptr);
    EXPECT_EQ(smoke->m_pEntry->m_nParam1, 10u);
    EXPECT_EQ(smoke->m_nID, 4u);
    EXPECT_EQ(smoke->m_nReserved, 0u);
    EXPECT_NE(cone->m_pEntry->m_pConeEmitter, nullptr);
    EXPECT_EQ(m_Emitters.m_pList->m_nCount, 3);
    // FindEmitter searches only the node's own links, so ID 4 on part is not found.
    EXPECT_EQ(part->FindEmitter(5), cone);
    EXPECT_EQ(part->FindEmitter(6), bare);
    EXPECT_EQ(part->FindEmitter(4), nullptr);
    EXPECT_EQ(element->FindEmitter(4), smoke);

    // Clones carry no emitters.
    M3DOMObject* copy = element->Clone(m_pTree.get(), nullptr);
    EXPECT_EQ(copy->FindEmitter(4), nullptr);
    EXPECT_EQ(m_Emitters.m_pList->m_nCount, 3);
    delete copy;

    // Deleting part removes its two emitters from the world's list, leaving only smoke's entry.
    element->RemoveChild(part, 1);
    EXPECT_EQ(m_Emitters.m_pList->m_nCount, 1);
    EXPECT_EQ(m_Emitters.m_pList->m_pHead->m_data, smoke->m_pEntry);
    element->RemoveAllEmitters();
    EXPECT_EQ(element->FindEmitter(4), nullptr);
    EXPECT_EQ(m_Emitters.m_pList->m_nCount, 0);

    // A tree without the world's list makes none.
    M3DOMTree lone(&m_Gfx, nullptr, &m_Device, nullptr, nullptr, nullptr, &m_Entries, nullptr);
    EXPECT_EQ(lone.m_pRoot->AddEmitter(1, CEmitterList::kKindStandard, 0, 0), nullptr);
}

TEST_F(ObjectModelTest, OneEmitterLeavesItsNodeAndTheWorldsListAlone) {
    M3DOMObject* element = AddMO("element");
    M3DOMObject* other = AddMO("other");
    CEmitterLink* first = element->AddEmitter(1, CEmitterList::kKindCone, 0, 0);
    CEmitterLink* second = element->AddEmitter(2, CEmitterList::kKindStandard, 0, 0);
    CEmitterLink* elsewhere = other->AddEmitter(1, CEmitterList::kKindCone, 0, 0);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(elsewhere, nullptr);
    CEmitterEntry* kept = second->m_pEntry;

    // Another node's link is not this node's to free.
    element->RemoveEmitter(elsewhere);
    element->RemoveEmitter(nullptr);
    EXPECT_EQ(m_Emitters.m_pList->m_nCount, 3);
    EXPECT_EQ(other->FindEmitter(1), elsewhere);

    // Removing one link keeps the rest of the world's list in order, with the kept entry at the
    // head and the other node's at the tail.
    element->RemoveEmitter(first);
    EXPECT_EQ(element->FindEmitter(1), nullptr);
    EXPECT_EQ(element->FindEmitter(2), second);
    EXPECT_EQ(element->m_pEmitterList->m_nCount, 1);
    EXPECT_EQ(m_Emitters.m_pList->m_nCount, 2);
    EXPECT_EQ(m_Emitters.m_pList->m_pHead->m_data, kept);
    EXPECT_EQ(m_Emitters.m_pList->m_pTail->m_data, elsewhere->m_pEntry);
}

TEST_F(ObjectModelTest, TheWorldBuildsTwoTreesOverItsEntriesAndEmitters) {
    // The world is built on the heap and deleted explicitly, so its teardown of both trees runs
    // inside this test.
    auto* world = new M3DOMWorld(&m_Gfx, nullptr, &m_Device, nullptr, &m_FrameTime, &m_RunTime);
    // RegisterConnectorKinds reports success with 1 on the world's named entries.
    ASSERT_EQ(RegisterConnectorKinds(world->m_pNamedEntries), 1);
    ASSERT_NE(world->m_pScripter, nullptr);
    EXPECT_EQ(world->m_pScripter->m_pWorld, world);
    // Both trees share the world's frame and run times, named entries and emitter list, yet remain
    // distinct trees.
    for (M3DOMTree* tree : {world->m_pInstanceTree, world->m_pTemplateTree}) {
        EXPECT_STREQ(tree->m_pRoot->m_szName, "#root");
        EXPECT_EQ(tree->m_pRoot->m_pTree, tree);
        EXPECT_EQ(tree->m_pRoot->m_pFrameTime, &m_FrameTime);
        EXPECT_EQ(tree->m_pRoot->m_pRunTime, &m_RunTime);
        EXPECT_EQ(tree->m_pOList->m_pNamedEntries, world->m_pNamedEntries);
        EXPECT_EQ(tree->m_pEmitters, world->m_pEmitters);
    }
    EXPECT_NE(world->m_pInstanceTree, world->m_pTemplateTree);

    // A template cloned into the instance tree, snapped to an instance, with emitters: the
    // world comes down cleanly in its own order.
    M3DOMTree* templates = world->m_pTemplateTree;
    M3DOMObject* gear = templates->CreateMO("GEAR");
    // The template is linked under the template root before being cloned; Reparent takes the
    // parent first.
    M3DOMTree::Reparent(templates->m_pRoot, gear);
    ASSERT_NE(gear->AddO(kGearModel, kOrigin), nullptr);
    gear->AddEmitter(1, CEmitterList::kKindStandard, 0, 0);
    M3DOMTree* instances = world->m_pInstanceTree;
    M3DOMObject* first = M3DOMTree::CloneMO(gear, instances);
    M3DOMObject* second = M3DOMTree::CloneMO(gear, instances);
    M3DOMTree::Reparent(instances->m_pRoot, first);
    M3DOMTree::Reparent(instances->m_pRoot, second);
    // The second clone is moved 0.02 along x and turned by about pi about y. UpdateTransforms then
    // refreshes the positions SnapConnect reads.
    second->m_vPos = CVector3(0.02f, 0.0f, 0.0f);
    second->m_vRot.y = 3.14159265f;
    first->AddEmitter(2, CEmitterList::kKindCone, 0, 0);
    instances->UpdateTransforms(nullptr);
    EXPECT_EQ(first->SnapConnect(second), 2);
    // Two entries remain, the template's and first's, since clones carry no emitters.
    EXPECT_EQ(world->m_pEmitters->m_pList->m_nCount, 2);
    delete world;
}

}  // namespace

}  // namespace test_3_dom_tree_test
