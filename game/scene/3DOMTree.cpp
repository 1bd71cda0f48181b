#include "game/scene/3DOMTree.h"

#include "game/scene/3DOMObject.h"
#include "game/scene/3DObject.h"
#include "game/scene/3DObjectList.h"
#include "game/scene/ListNodes.h"
#include "game/scene/Subtree_local.h"

namespace {

// Calls visit(node) on the nodes of top's subtree, depth first, but those of skip's subtree,
// until it returns true; true when it did.
template <class Visit>
bool AnyNodeOutside(const M3DOMObject* top, const M3DOMObject* skip, Visit& visit) {
    if (top == skip)
        return false;
    if (visit(top))
        return true;
    for (CPointerList::Node* node = top->m_pList->m_pHead; node; node = node->m_pNext) {
        if (AnyNodeOutside(ChildOf(node), skip, visit))
            return true;
    }
    return false;
}

// Stops the clock of the tree for a placement: with no time passing, the motion pass only
// places, moving and turning nothing.
class CStoppedClock {
public:
    explicit CStoppedClock(double* frameTime) : m_pFrameTime(frameTime), m_fSaved(frameTime ? *frameTime : 0.0) {
        if (m_pFrameTime)
            *m_pFrameTime = 0.0;
    }
    CStoppedClock(const CStoppedClock&) = delete;
    CStoppedClock& operator=(const CStoppedClock&) = delete;
    ~CStoppedClock() {
        if (m_pFrameTime)
            *m_pFrameTime = m_fSaved;
    }

private:
    double* m_pFrameTime;
    double m_fSaved;
};

// The node the root's pass hands mo as its parent: its own, or the root for a top-level node
// that hangs in the root's list without one; none for the root and for a node outside the tree.
M3DOMObject* PassParent(const M3DOMTree* tree, M3DOMObject* mo) {
    if (mo->m_pParent)
        return mo->m_pParent;
    if (mo == tree->m_pRoot || !tree->m_pRoot->HasChild(mo))
        return nullptr;
    return tree->m_pRoot;
}

// Whether the root's pass reaches mo: up to the root, with no held node on the way.
bool PassReaches(const M3DOMTree* tree, M3DOMObject* mo) {
    for (; mo; mo = PassParent(tree, mo)) {
        if (mo->m_bHold)
            return false;
        if (mo == tree->m_pRoot)
            return true;
    }
    return false;
}

// The own step of mo and of every node above it, from the root down.
void StepFromRoot(const M3DOMTree* tree, M3DOMObject* mo) {
    M3DOMObject* parent = PassParent(tree, mo);
    if (parent)
        StepFromRoot(tree, parent);
    mo->UpdateOwnTransform(parent);
}

void UpdateSubtreeMatrices(const M3DOMObject* mo) {
    for (CPointerList::Node* node = mo->m_pOList->m_pHead; node; node = node->m_pNext) {
        C3DObject* o = ObjectOf(node);
        if (!o->m_bVisible)
            continue;
        o->UpdateMatrix();
        o->UpdateConnectionPoints();
    }
    for (CPointerList::Node* node = mo->m_pList->m_pHead; node; node = node->m_pNext)
        UpdateSubtreeMatrices(ChildOf(node));
}

void Unlink(M3DOMObject* mo) {
    M3DOMObject* parent = mo->m_pParent;
    if (!parent)
        return;
    for (CPointerList::Node* node = parent->m_pList->m_pHead; node; node = node->m_pNext) {
        if (node->m_data == mo) {
            parent->m_pList->RemoveAt(CPointerList::Position{parent->m_pList, node});
            break;
        }
    }
    mo->m_pParent = nullptr;
}

}  // namespace

M3DOMTree::M3DOMTree(CGfxHandler* gfxHandler, CShaderHandler* shaderHandler, CRenderDevice* device, CLogFile* log,
                     double* frameTime, double* runTime, CNamedEntryList* namedEntries, CEmitterList* emitters)
    : m_pLog(log), m_pRoot(nullptr), m_pOList(nullptr), m_pEmitters(emitters) {
    m_pRoot = new M3DOMObject(this);
    m_pRoot->SetName(kRootName);
    m_pRoot->m_pFrameTime = frameTime;
    m_pRoot->m_pRunTime = runTime;
    m_pOList = new C3DObjectList(gfxHandler, shaderHandler, device, namedEntries);
}

M3DOMTree::~M3DOMTree() {
    // The nodes take their objects out of the list, so the list goes last.
    delete m_pRoot;
    delete m_pOList;
}

M3DOMObject* M3DOMTree::CreateMO(const char* name) {
    auto* mo = new M3DOMObject(this);
    mo->SetName(name);
    return mo;
}

M3DOMObject* M3DOMTree::CloneMO(const M3DOMObject* mo, M3DOMTree* tree) {
    return mo ? mo->Clone(tree, nullptr) : nullptr;
}

void M3DOMTree::DeleteAll() {
    m_pRoot->DeleteChildren();
}

M3DOMObject* M3DOMTree::FindByName(const char* name) const {
    return m_pRoot->FindByName(name, 0);
}

int M3DOMTree::MoveChildren(M3DOMObject* to, M3DOMObject* from) {
    if (!to || !from || IsInSubtree(to, from))
        return 0;
    for (CPointerList::Node* node = from->m_pList->m_pHead; node; node = node->m_pNext) {
        ChildOf(node)->m_pParent = to;
        to->m_pList->Append(node->m_data);
    }
    from->m_pList->Empty();
    return 1;
}

int M3DOMTree::Reparent(M3DOMObject* newParent, M3DOMObject* mo) {
    if (!newParent || !mo || IsInSubtree(newParent, mo))
        return 0;
    Unlink(mo);
    newParent->m_pList->Append(mo);
    mo->m_pParent = newParent;
    return 1;
}

int M3DOMTree::Touches(const M3DOMObject* a, const M3DOMObject* b, float excludeValue) {
    if (!a || !b || a == b)
        return 0;
    for (CPointerList::Node* na = a->m_pOList->m_pHead; na; na = na->m_pNext) {
        for (CPointerList::Node* nb = b->m_pOList->m_pHead; nb; nb = nb->m_pNext) {
            if (C3DObject::Touches(ObjectOf(na), ObjectOf(nb), excludeValue))
                return 1;
        }
    }
    return 0;
}

int M3DOMTree::CollidesWithList(const M3DOMObject* mo, const C3DObject* o, float excludeValue) {
    if (!mo || !o)
        return 0;
    for (CPointerList::Node* child = mo->m_pList->m_pHead; child; child = child->m_pNext) {
        for (CPointerList::Node* node = ChildOf(child)->m_pOList->m_pHead; node; node = node->m_pNext) {
            if (C3DObject::Touches(o, ObjectOf(node), excludeValue))
                return 1;
        }
    }
    return 0;
}

int M3DOMTree::Collide(const M3DOMObject* a, const M3DOMObject* b, float excludeValue) {
    if (!a || !b || a == b)
        return 0;
    // Each pair of nodes once, and the pairs a walk down both subtrees in every order meets
    // when it goes no further from a node paired with itself: where one subtree holds the
    // other, a node of the inner one meets every node of the outer one but itself and those
    // below it. The arguments keep their sides.
    const bool bInnerB = IsInSubtree(b, a);
    const M3DOMObject* inner = bInnerB ? b : a;
    const M3DOMObject* outer = bInnerB ? a : b;
    auto meetsOuter = [&](const M3DOMObject* i) {
        auto touches = [&](const M3DOMObject* o) {
            return (bInnerB ? Touches(o, i, excludeValue) : Touches(i, o, excludeValue)) != 0;
        };
        return AnyNodeOutside(outer, i, touches);
    };
    return AnyNodeOutside(inner, nullptr, meetsOuter) ? 1 : 0;
}

void M3DOMTree::Draw(double time) {
    m_pOList->DrawPass(time, 0);
    m_pOList->DrawShadowVolumes();
}

void M3DOMTree::UpdateAll() {
    m_pRoot->UpdateTransform(nullptr);
    m_pOList->UpdateMatrices();
}

void M3DOMTree::UpdateTransforms(M3DOMObject* mo) {
    const CStoppedClock stopped(m_pRoot->m_pFrameTime);
    if (mo)
        mo->UpdateTransform(mo->m_pParent);
    else
        m_pRoot->UpdateTransform(nullptr);
    m_pOList->UpdateMatrices();
}

void M3DOMTree::PlaceSubtree(M3DOMObject* mo) {
    if (!mo)
        return;
    const CStoppedClock stopped(m_pRoot->m_pFrameTime);
    if (PassReaches(this, mo)) {
        M3DOMObject* parent = PassParent(this, mo);
        if (parent)
            StepFromRoot(this, parent);
        mo->UpdateTransform(parent);
    }
    UpdateSubtreeMatrices(mo);
}
