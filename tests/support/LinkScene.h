// A small scene of elements that belts, cables and ropes hang on, for the tests and the
// benchmark of the connection list: on the recording device, a tree of the object model with
// the connector kinds and four models made by the model tool, each with one point. No test
// framework, so that the benchmark builds it too.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Vector3.h"
#include "engine/graphics/GfxHandler.h"
#include "game/scene/EmitterList.h"
#include "game/scene/NamedEntryList.h"
#include "tools/render/RecordingRenderDevice.h"

class M3DOMObject;
class M3DOMTree;
struct ConnectionPoint;

// The models: a wheel with its belt point "Wheel01" at its centre, a socket with its cable
// point "Power01" 0.25 above it, a hook with its rope point "Rope01" 0.2 below it, and a pin
// whose point "Pin01" has no kind.
inline constexpr char kLinkWheel[] = "LinkWheel";
inline constexpr char kLinkSocket[] = "LinkSocket";
inline constexpr char kLinkHook[] = "LinkHook";
inline constexpr char kLinkPin[] = "LinkPin";

class LinkScene {
public:
    // Vertices of the device's position-colour pool: enough for the ribbon of any link here.
    static constexpr uint32_t kRibbonVertices = 1024;

    LinkScene();
    LinkScene(const LinkScene&) = delete;
    LinkScene& operator=(const LinkScene&) = delete;
    ~LinkScene();

    // The device, the models and the tree: false with the reason when something fails.
    bool Init(std::string* error);
    // An element holding one object of the model, placed at pos, whose VALF is valf; none
    // when the model is unknown.
    M3DOMObject* AddElement(const char* model, const CVector3& pos, float valf);
    // The element placed anew at pos, its point with it.
    void Move(M3DOMObject* element, const CVector3& pos);
    // The element's one point.
    static ConnectionPoint* PointOf(const M3DOMObject* element);

    CRecordingRenderDevice m_Device;
    CGfxHandler m_Gfx;
    CNamedEntryList m_Entries;
    CEmitterList m_Emitters;
    double m_FrameTime = 0.0;
    double m_RunTime = 0.0;
    std::unique_ptr<M3DOMTree> m_pTree;  // goes before the resources it points into
};
