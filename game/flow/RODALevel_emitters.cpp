// Before the world's emitter list is emptied, every node lets go of what it holds in it, so
// that no element, palette entry or held element reads or frees an emitter that is gone.
#include "game/flow/FuzePath.h"
#include "game/flow/RODALevel.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMWorld.h"
#include "game/scene/3DObject.h"
#include "game/scene/EmitterList.h"

void RODALevel::ReleaseEmitters(M3DOMObject* root) {
    if (!root)
        return;
    ReleaseAttachments(root);
    // Effects placed at points outside the attachments' tags: sparks, contacts, steam.
    for (CPointerList::Node* node = root->m_pOList->m_pHead; node; node = node->m_pNext) {
        const auto* o = static_cast<const C3DObject*>(node->m_data);
        for (int i = 0; i < o->m_nPoints; ++i)
            ReleaseEmitterAt(&o->m_pPoints[i]);
    }
    root->RemoveAllEmitters();
    if (CFuzePath* path = root->m_pFuzePath) {
        for (CPointerList::Node* node = path->m_pList->m_pHead; node; node = node->m_pNext) {
            auto* front = static_cast<CFuzePath::Front*>(node->m_data);
            if (front->pSparks && path->m_pEmitters)
                path->m_pEmitters->Remove(front->pSparks);
            front->pSparks = nullptr;
        }
    }
    for (CPointerList::Node* node = root->m_pList->m_pHead; node; node = node->m_pNext)
        ReleaseEmitters(static_cast<M3DOMObject*>(node->m_data));
}
