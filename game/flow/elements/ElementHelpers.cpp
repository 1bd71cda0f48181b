/*
 * Helpers on single scene nodes that take a node that may be null and then do nothing or return a
 * neutral value. They set a steered element's child spin and heading, look up a shader through the
 * object's owner and tree, flag a subtree's objects as changed, map a dummy's name to a link kind,
 * and place a node at either end of its parent's children.
 */
#include "game/flow/elements/ElementHelpers.h"

#include <cstring>

#include "engine/graphics/ShaderHandler.h"
#include "game/flow/Connection.h"
#include "game/flow/ElementPoints.h"
#include "game/flow/SceneNames.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DObject.h"
#include "game/scene/3DObjectList.h"

namespace {

// A steered element's first child turns at this while it runs.
constexpr float kEmissionValue = 30.0f;

// A loose-end dummy's template name and the connection kind it stands for; the names are compared
// exactly and the first match wins.
struct DummyKind {
    const char* name;
    int kind;
};
constexpr DummyKind kDummyKinds[] = {
    {kPowerPlugDummyTemplate, kConnectionCable},
    {kBeltDummyTemplate, kConnectionBelt},
    {kRopeDummyTemplate, kConnectionRope},
};

}  // namespace

void SetDirectionFromTag(M3DOMObject* element) {
    M3DOMObject* child = element ? element->GetChild(0) : nullptr;
    if (!child)
        return;
    // The comparison is exact, so a VALF of 0.999 counts as off and the child's x spin is set to
    // 0.
    if (element->m_fValF != 1.0f) {
        child->m_vAngularVelocity.x = 0.0f;
        return;
    }
    child->m_vAngularVelocity.x = kEmissionValue;
    if (const ConnectionPoint* tag = element->FindTag(kDirectionTag))
        element->m_vSteering = tag->m_vWorldDir;
}

void SetShaderByName(C3DObject* o, const char* name) {
    if (!o || !o->m_pOwner || !o->m_pOwner->m_pTree)
        return;
    // The handler is reached through owner, tree and object list; without a handler the shader
    // stays as it is.
    const CShaderHandler* shaders = o->m_pOwner->m_pTree->m_pOList->m_pShaderHandler;
    if (CShader* shader = shaders ? shaders->GetShader(name) : nullptr)
        o->SetShader(shader);
}

void MarkObjectsChanged(const M3DOMObject* mo) {
    if (!mo)
        return;
    // This node's own objects are flagged first, then each child node through recursion, so the
    // call depth follows the tree's depth.
    for (CPointerList::Node* node = mo->m_pOList->m_pHead; node; node = node->m_pNext)
        static_cast<C3DObject*>(node->m_data)->m_bMatrixChanged = 1;
    for (CPointerList::Node* node = mo->m_pList->m_pHead; node; node = node->m_pNext)
        MarkObjectsChanged(static_cast<const M3DOMObject*>(node->m_data));
}

int GetDummyConnectorKind(const M3DOMObject* mo) {
    if (!mo)
        return -1;
    for (const DummyKind& dummy : kDummyKinds) {
        if (strcmp(mo->m_szName, dummy.name) == 0)
            return dummy.kind;
    }
    return -1;
}

int GetChainEndFlags(const M3DOMObject* mo) {
    const M3DOMObject* parent = mo ? mo->GetParent() : nullptr;
    // A node without a parent, or a parent with no children, gives 0.
    if (!parent || !parent->m_pList->m_pHead)
        return 0;
    // The head is tested before the tail, so an only child (both head and tail) gets 8, never 8 |
    // 4 = 12.
    if (parent->m_pList->m_pHead->m_data == mo)
        return kChainFirstEnd;
    if (parent->m_pList->m_pTail && parent->m_pList->m_pTail->m_data == mo)
        return kChainLastEnd;
    return 0;
}
