/*
 * Holds the experiment's links as heap CConnection records in the base class's pointer list, and
 * frees them. Create builds a link, together with the simulation its kind needs. Each frame,
 * Update fits the paths to where the ends are now; Step then advances the cable simulations or
 * reads the rope chains; Draw renders every visible path. Update and Step receive the same running
 * flag: cables move only while the machine is stopped, and ropes follow their chain only while it
 * runs. Links that lack either end stay listed but are never updated or stepped.
 */
#include "game/flow/ConnectionList.h"

#include "engine/core/MatrixStack.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Polyline.h"
#include "engine/graphics/RenderCodes.h"
#include "engine/graphics/RenderDevice.h"
#include "engine/graphics/Shader.h"
#include "game/flow/Connection.h"
#include "game/machines/BeltPath.h"
#include "game/machines/PhysicsChain.h"
#include "game/machines/RopeSim.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DObject.h"
#include "game/scene/NamedEntryList.h"

namespace {

constexpr int kNodesPerBlock = 20;
constexpr float kCableLength = 3.0f;
constexpr uint32_t kCableSegments = 16;
// The plugs sit in front of their sockets.
constexpr float kPlugDepth = 0.1f;
constexpr float kRopeDepth = 0.0f;
constexpr uint32_t kLinkRibbonColor = 0xFFFFFFFF;

// The VALF of the element that holds the point's object.
float RadiusOf(const ConnectionPoint* point) {
    // An end whose object or owner element is missing counts as radius 0.
    const C3DObject* o = point->m_pO;
    return o && o->m_pOwner ? o->m_pOwner->m_fValF : 0.0f;
}

bool SamePoint(const CVector3& a, const CVector3& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

CVector3 Lowered(const CVector3& p) {
    // Example: a socket at z 1.0 gives a plug end at z 0.9.
    return CVector3(p.x, p.y, p.z - kPlugDepth);
}

CConnection* RecordOf(const CPointerList::Node* node) {
    return static_cast<CConnection*>(node->m_data);
}

}  // namespace

CConnectionList::CConnectionList(CRenderDevice* device, CCamera* camera)
    : CObjectList(kNodesPerBlock), m_pDevice(device), m_pCamera(camera) {}

CConnectionList::~CConnectionList() {
    Clear();
}

CConnection* CConnectionList::Create(ConnectionPoint* endA, ConnectionPoint* endB, CShader* shader) {
    // The kind is end A's.
    if (!endA || !endA->m_pKind)
        return nullptr;
    auto* connection = new CConnection;
    connection->m_pPath = new CPolyline;
    connection->m_pEndA = endA;
    connection->m_pEndB = endB;
    connection->m_pShader = shader;
    connection->m_fRadiusA = RadiusOf(endA);
    // A loose end B gets kLooseEndRadius (0.125) in place of a wheel radius.
    connection->m_fRadiusB = endB ? RadiusOf(endB) : kLooseEndRadius;
    connection->m_pKind = endA->m_pKind;
    switch (connection->GetKind()) {
    case kConnectionCable: {
        auto* cable = new CRopeSim;
        cable->Init(kCableLength, kCableSegments);
        connection->m_pLink = cable;
        break;
    }
    case kConnectionRope:
        // The controller builds its bodies when the machine starts.
        connection->m_pLink = new CPhysicsChain;
        break;
    default:
        break;
    }
    // The record is listed only after it is complete; from here on the list owns it.
    m_pList->Append(connection);
    return connection;
}

void CConnectionList::Remove(CConnection* connection) {
    for (CPointerList::Node* node = m_pList->m_pHead; node; node = node->m_pNext) {
        if (RecordOf(node) == connection) {
            // The record is freed before its node is unlinked; the node only holds the pointer, so
            // the order does not matter.
            delete connection;
            m_pList->RemoveAt(CPointerList::Position{m_pList, node});
            return;
        }
    }
}

void CConnectionList::Clear() {
    for (CPointerList::Node* node = m_pList->m_pHead; node; node = node->m_pNext)
        delete RecordOf(node);
    m_pList->Empty();
}

void CConnectionList::Update(int running) {
    for (CPointerList::Node* node = m_pList->m_pHead; node; node = node->m_pNext) {
        CConnection* c = RecordOf(node);
        if (!c->m_pEndA || !c->m_pEndB)
            continue;
        const CVector3& a = c->m_pEndA->m_vWorldPos;
        const CVector3& b = c->m_pEndB->m_vWorldPos;
        const uint8_t kind = c->GetKind();
        // Exact comparison: any change in either end triggers a rebuild. For example, if end A
        // moves, the belt is rebuilt with 10 points round A and 20 round B, and both positions are
        // stored so an unmoved belt is skipped next frame.
        if (!SamePoint(a, c->m_vLastA) || !SamePoint(b, c->m_vLastB)) {
            if (kind == kConnectionBelt)
                BuildBeltPath(c->m_pPath, a, c->m_fRadiusA, kBeltPointsOnA, b, c->m_fRadiusB, kBeltPointsOnB);
            c->m_vLastA = a;
            c->m_vLastB = b;
        }
        // Belts are fitted in both states; cable and rope ends are set only while stopped.
        if (running)
            continue;
        if (CRopeSim* cable = c->GetRopeSim()) {
            cable->SetStart(Lowered(a));
            cable->SetEnd(Lowered(b));
        } else if (kind == kConnectionRope) {
            // A stopped rope is the straight line between its hooks.
            CPointArray& points = c->m_pPath->m_Points;
            // The old points are dropped, so AddPoints(2) returns 0 and the path holds exactly the
            // two hooks.
            points.m_nCount = 0;
            const int first = points.AddPoints(2);
            points.m_pPoints[first] = a;
            points.m_pPoints[first + 1] = b;
        }
    }
}

void CConnectionList::Step(double dt, int running) {
    for (CPointerList::Node* node = m_pList->m_pHead; node; node = node->m_pNext) {
        CConnection* c = RecordOf(node);
        if (!c->m_pEndA || !c->m_pEndB)
            continue;
        // A cable settles under its own simulation only while the machine is stopped; a running
        // rope takes its points from the chain, with end B's position passed first.
        if (CRopeSim* cable = c->GetRopeSim(); cable && !running) {
            cable->Step(dt);
            cable->BuildSpline(c->m_pPath);
        } else if (CPhysicsChain* chain = c->GetChain(); chain && running) {
            chain->BuildPath(&c->m_pPath->m_Points, c->m_pEndB->m_vWorldPos, c->m_pEndA->m_vWorldPos, kRopeDepth);
        }
    }
}

void CConnectionList::Draw() {
    if (!m_pDevice)
        return;
    const CMatrixStack* stack = m_pDevice->m_pWorldStack;
    // The world transform is set once for every link: the top of the device's world stack, or
    // identity without a stack.
    m_pDevice->SetTransform(kTransformWorld, stack ? &stack->GetTop() : &CMatrix::Identity());
    const CVector3* eye = m_pCamera ? &m_pCamera->m_vPosition : nullptr;
    // Every shader pass receives time 0.
    const double time = 0.0;
    for (CPointerList::Node* node = m_pList->m_pHead; node; node = node->m_pNext) {
        CConnection* c = RecordOf(node);
        if (!c->m_bVisible)
            continue;
        CShader* shader = c->m_pShader;
        // The shader comes from a data file by name and may be missing: the plain ribbon then.
        if (!shader) {
            c->m_pPath->Draw(m_pDevice, eye, kRibbonWidth, kLinkRibbonColor);
            continue;
        }
        // Each pass applies its states, draws the ribbon, then resets its states, so the next pass
        // or link starts clean.
        for (uint32_t i = 0; i < shader->GetPassCount(); ++i) {
            const CShaderPass* pass = shader->GetPass(i);
            shader->Apply(pass, &time);
            c->m_pPath->Draw(m_pDevice, eye, kRibbonWidth, kLinkRibbonColor);
            shader->ResetShaderStates(pass);
        }
    }
}
