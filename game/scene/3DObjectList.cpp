/*
 * Owns every scene object of one tree in a pointer list and creates objects from graphics resource
 * names. Add checks the resource, builds the object's connection points against the named entries
 * given at construction, and appends it. Remove and DeleteAll free objects, so a pointer held
 * elsewhere must not be used after either. Lookups walk the list one node at a time.
 * UpdateMatrices and Pick skip hidden objects, so Pick tests the matrices of the last update.
 */
#include "game/scene/3DObjectList.h"

#include <cstring>

#include "engine/graphics/Gfx.h"
#include "engine/graphics/GfxHandler.h"
#include "game/scene/3DObject.h"
#include "game/scene/ListNodes.h"

namespace {

constexpr int kSceneListNodesPerBlock = 100;
// Where both pick searches start: farther than anything in a scene.
constexpr float kFarthest = 9999.0f;

}  // namespace

C3DObjectList::C3DObjectList(CGfxHandler* gfxHandler, CShaderHandler* shaderHandler, CRenderDevice* device,
                             CNamedEntryList* namedEntries)
    : CObjectList(kSceneListNodesPerBlock),
      m_pGfxHandler(gfxHandler),
      m_pShaderHandler(shaderHandler),
      m_pDevice(device),
      m_pNamedEntries(namedEntries) {}

C3DObjectList::~C3DObjectList() {
    DeleteAll();
}

C3DObject* C3DObjectList::Add(const char* name, const CVector3& posRel, M3DOMObject* owner) {
    if (!name)
        return nullptr;
    // The billboard name needs no resource: such an object keeps a null graphics pointer.
    const bool billboard = strcmp(name, kBillboardName) == 0;
    CGfx* gfx = nullptr;
    if (!billboard) {
        gfx = m_pGfxHandler ? m_pGfxHandler->Find(name) : nullptr;
        // A resource without a model, such as a texture or font, is refused like a missing one.
        if (!gfx || !gfx->GetModel())
            return nullptr;
    }
    auto* object = new C3DObject(m_pDevice, owner);
    // At most 79 characters are copied; the last byte stays zero from the cleared name, so a
    // longer name is cut but still terminated.
    strncpy(object->m_szName, name, sizeof object->m_szName - 1);
    object->m_vPosRel = posRel;
    object->m_bBillboard = billboard ? 1 : 0;
    object->m_pGfx = gfx;
    // Built against the entries given at construction, which the world shares between both of its
    // trees.
    object->BuildConnectionPoints(m_pNamedEntries);
    m_pList->Append(object);
    return object;
}

CPointerList::Node* C3DObjectList::FindNode(const C3DObject* object) const {
    // From both ends at once: a deleted tree's objects go in the order they were made, clones
    // and other late additions from the tail.
    CPointerList::Node* front = m_pList->m_pHead;
    CPointerList::Node* back = m_pList->m_pTail;
    // With nodes A B C D, the first step checks A and D, the second B and C, then front->m_pNext
    // == back stops it; with A B C, the second step meets B from both sides and stops.
    while (front && back) {
        if (front->m_data == object)
            return front;
        if (back->m_data == object)
            return back;
        if (front == back || front->m_pNext == back)
            break;
        front = front->m_pNext;
        back = back->m_pPrev;
    }
    return nullptr;
}

void C3DObjectList::Remove(C3DObject* object) {
    CPointerList::Node* node = FindNode(object);
    if (!node)
        return;
    // Deleted only when found, so an object that is not in this list is left alone.
    m_pList->RemoveAt(CPointerList::Position{m_pList, node});
    delete object;
}

void C3DObjectList::MoveToFront(C3DObject* object) {
    CPointerList::Node* node = FindNode(object);
    if (!node)
        return;
    m_pList->RemoveAt(CPointerList::Position{m_pList, node});
    m_pList->Insert(nullptr, object, CPointerList::Position{m_pList, nullptr}, 0);
}

void C3DObjectList::DeleteAll() {
    // Each object is deleted while its node is still linked; Empty then drops all the nodes at
    // once.
    for (CPointerList::Node* node = m_pList->m_pHead; node; node = node->m_pNext)
        delete ObjectOf(node);
    m_pList->Empty();
}

C3DObject* C3DObjectList::FindByName(const char* name) const {
    if (!name)
        return nullptr;
    for (CPointerList::Node* node = m_pList->m_pHead; node; node = node->m_pNext) {
        // Exact, case-sensitive match; the first of several equal names wins.
        if (strcmp(ObjectOf(node)->m_szName, name) == 0)
            return ObjectOf(node);
    }
    return nullptr;
}

C3DObject* C3DObjectList::FindByID(int32_t id) const {
    for (CPointerList::Node* node = m_pList->m_pHead; node; node = node->m_pNext) {
        // An id of -1 finds the first object without an id, since -1 is the default and what
        // ResetIDs writes.
        if (ObjectOf(node)->m_nID == id)
            return ObjectOf(node);
    }
    return nullptr;
}

void C3DObjectList::ResetIDs() {
    for (CPointerList::Node* node = m_pList->m_pHead; node; node = node->m_pNext)
        ObjectOf(node)->m_nID = -1;
}

void C3DObjectList::SetMatrixChangedAll(int32_t flag) {
    for (CPointerList::Node* node = m_pList->m_pHead; node; node = node->m_pNext)
        ObjectOf(node)->m_bMatrixChanged = flag;
}

void C3DObjectList::UpdateMatrices() {
    for (CPointerList::Node* node = m_pList->m_pHead; node; node = node->m_pNext) {
        C3DObject* object = ObjectOf(node);
        // Hidden objects keep their last matrix and points.
        if (!object->m_bVisible)
            continue;
        object->UpdateMatrix();
        object->UpdateConnectionPoints();
    }
}

// Depth is the object's position z, not the distance RayPick returns, so the front object is the
// hit one with the smallest z.
C3DObject* C3DObjectList::Pick(const CVector3& origin, const CVector3& direction) const {
    C3DObject* front = nullptr;
    C3DObject* frontOrdinary = nullptr;  // VALUE not the picked-last mark
    float frontZ = kFarthest;
    float frontOrdinaryZ = kFarthest;
    for (CPointerList::Node* node = m_pList->m_pHead; node; node = node->m_pNext) {
        C3DObject* object = ObjectOf(node);
        if (!object->m_bVisible || object->m_bBillboard || !object->m_bHit)
            continue;
        float distance;
        if (!object->RayPick(origin, direction, &distance))
            continue;
        // Strict less-than keeps the earlier object on equal z; an object at z 9999 or farther is
        // never chosen.
        if (object->m_vPos.z < frontZ) {
            frontZ = object->m_vPos.z;
            front = object;
        }
        if (object->m_fValue != C3DObject::kPickedLast && object->m_vPos.z < frontOrdinaryZ) {
            frontOrdinaryZ = object->m_vPos.z;
            frontOrdinary = object;
        }
    }
    // A picked-last object wins only when nothing else was hit, e.g. hits at z 2 (VALUE 3) and at
    // z 5 return the one at z 5.
    if (front && front->m_fValue == C3DObject::kPickedLast && frontOrdinary)
        return frontOrdinary;
    return front;
}
