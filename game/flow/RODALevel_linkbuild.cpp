// The drawn links made: one link between two partner points, every link of a restored level
// made anew from its partners, and the cables' plugs found again by the numbers the store gave
// them.
#include <cmath>
#include <cstring>

#include "engine/graphics/ShaderHandler.h"
#include "game/app/Game.h"
#include "game/flow/Connection.h"
#include "game/flow/ConnectionList.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/flow/SceneNames.h"
#include "game/machines/RopeSim.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DOMWorld.h"
#include "game/scene/3DObject.h"
#include "game/scene/3DObjectList.h"
#include "game/scene/NamedEntryList.h"

namespace {

// A cable made anew hangs this long between its plugs.
constexpr float kRebuiltCableLength = 3.0f;
// The cables settle before the level is shown: this many steps, stopped.
constexpr int kSettleSteps = 200;
constexpr double kSettleStep = 0.01;
// Beyond this a value has no 32-bit whole part.
constexpr float kWholePartOrZeroLimit = 2147483648.0f;

int32_t WholePartOrZero(float value) {
    if (!std::isfinite(value) || std::fabs(value) >= kWholePartOrZeroLimit)
        return 0;
    return static_cast<int32_t>(value);
}

}  // namespace

CConnection* RODALevel::CreateLink(ConnectionPoint* first, ConnectionPoint* second, CShader* shader) {
    CConnectionList* list = Connections();
    // The second end of a pair finds the link its first end made.
    if (!list || !first || !second || !first->m_pKind || !second->m_pKind || first->m_pLink)
        return nullptr;
    CConnection* link = list->Create(first, second, shader);
    if (!link)
        return nullptr;
    link->m_nValue = WholePartOrZero(second->m_fValue);
    if (CRopeSim* cable = link->GetRopeSim())
        cable->SetLength(kRebuiltCableLength);
    first->m_pLink = link;
    second->m_pLink = link;
    return link;
}

uint32_t RODALevel::RebuildLinks() {
    M3DOMWorld* world = World();
    if (!world)
        return 0;
    M3DOMTree* tree = world->m_pInstanceTree;
    const CShaderHandler* shaders = m_pGame && m_pGame->m_pGame ? m_pGame->m_pGame->m_pShaderHandler : nullptr;
    tree->UpdateTransforms(nullptr);
    uint32_t linked = 0;
    for (CPointerList::Node* node = tree->m_pOList->m_pList->m_pHead; node; node = node->m_pNext) {
        const auto* o = static_cast<const C3DObject*>(node->m_data);
        for (int i = 0; i < o->m_nPoints; ++i) {
            ConnectionPoint* point = &o->m_pPoints[i];
            ConnectionPoint* partner = point->m_pPartner;
            const char* shaderName = partner && partner->m_pKind ? LinkShaderName(partner->m_pKind->m_nID) : nullptr;
            if (!shaderName)
                continue;
            ++linked;
            CreateLink(point, partner, shaders ? shaders->GetShader(shaderName) : nullptr);
        }
    }
    tree->UpdateTransforms(nullptr);
    if (CConnectionList* list = Connections()) {
        // The first places the ends, the second lays the belts between placed wheels.
        list->Update(0);
        list->Update(0);
        for (int step = 0; step < kSettleSteps; ++step)
            list->Step(kSettleStep, 0);
    }
    return linked;
}

void RODALevel::ReadPlugNumbers(M3DOMObject* mo) {
    if (!mo || !m_pElements)
        return;
    for (CPointerList::Node* node = mo->m_pList->m_pHead; node; node = node->m_pNext) {
        auto* child = static_cast<M3DOMObject*>(node->m_data);
        if (strcmp(child->m_szName, kPowerPlugTemplate) == 0) {
            // The number comes from a file: only a connector that exists takes the plug.
            const float number = child->m_fValF;
            const int connectors = m_pElements->CountConnectionsOfKind(kConnectionCable);
            if (std::isfinite(number) && number >= 0.0f && number < static_cast<float>(connectors)) {
                if (ConnectionPoint* connector = m_pElements->GetConnection(kConnectionCable, static_cast<int>(number)))
                    connector->m_pPlug = child;
            }
        }
        ReadPlugNumbers(child);
    }
}
