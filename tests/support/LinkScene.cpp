/*
 * Builds a scene for connection tests in a fixed order. Init starts the device, the graphics
 * handler and the connector kinds, loads the four tool models, then makes the tree over them.
 * AddElement and Move then place elements, and PointOf returns each element's one point.
 */
#include "tests/support/LinkScene.h"

#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DObject.h"
#include "game/scene/ConnectorKinds.h"
#include "tests/support/ToolModel.h"

namespace {

struct LinkModel {
    const char* name;
    const char* text;
};

const LinkModel kModels[] = {
    {kLinkWheel,
     "part cylinder radius 0.5 length 0.2\nend\n"
     "tag Wheel01\nend\n"
     "sphere 0 0 0 0.5\n"},
    {kLinkSocket,
     "part box size 0.3 0.3 0.2\nend\n"
     "tag Power01\n    translate 0 0.25 0\nend\n"
     "box 0 0 0 0.15 0.15 0.1\n"},
    {kLinkHook,
     "part box size 0.2 0.2 0.2\nend\n"
     "tag Rope01\n    translate 0 -0.2 0\nend\n"
     "box 0 0 0 0.1 0.1 0.1\n"},
    {kLinkPin,
     "part box size 0.1 0.1 0.1\nend\n"
     "tag Pin01\nend\n"
     "sphere 0 0 0 0.1\n"},
};

}  // namespace

LinkScene::LinkScene() = default;

LinkScene::~LinkScene() = default;

bool LinkScene::Init(std::string* error) {
    if (!m_Device.InitForTest(64, kRibbonVertices, 0) || !m_Gfx.Init(&m_Device) ||
        !RegisterConnectorKinds(&m_Entries)) {
        *error = "the recording device, the graphics handler or the connector kinds would not start";
        return false;
    }
    // Stops at the first model that fails, with its reason left in error by AddToolModelResource.
    for (const LinkModel& model : kModels) {
        if (!AddToolModelResource(&m_Gfx, &m_Device, model.name, model.text, error))
            return false;
    }
    m_pTree = std::make_unique<M3DOMTree>(&m_Gfx, nullptr, &m_Device, nullptr, &m_FrameTime, &m_RunTime, &m_Entries,
                                          &m_Emitters);
    return true;
}

M3DOMObject* LinkScene::AddElement(const char* model, const CVector3& pos, float valf) {
    M3DOMObject* element = m_pTree->CreateMO(model);
    // Attached under the root before its object is added, so a failed add detaches it from there
    // again.
    M3DOMTree::Reparent(m_pTree->m_pRoot, element);
    if (!element->AddO(model, CVector3(0.0f, 0.0f, 0.0f))) {
        m_pTree->m_pRoot->RemoveChild(element, 1);
        return nullptr;
    }
    element->m_fValF = valf;
    Move(element, pos);
    return element;
}

void LinkScene::Move(M3DOMObject* element, const CVector3& pos) {
    // Position and target both take pos, then the subtree is placed from them.
    element->m_vPos = element->m_vTarget = pos;
    m_pTree->PlaceSubtree(element);
}

ConnectionPoint* LinkScene::PointOf(const M3DOMObject* element) {
    // A null element, or one without objects, gives null; only the first object's first point is
    // read, the one point each model here has.
    C3DObject* o = element ? element->GetO(0) : nullptr;
    return o ? o->GetConnectionPoint(0) : nullptr;
}
