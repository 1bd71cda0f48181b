// One link between two connection points of two elements: a drive belt between two wheels, a
// power cable between two plugs or a rope between two hooks. It owns its drawn path and, by
// kind, the cable's simulation or the rope's chain; a belt's path comes from its two wheels.
#pragma once

#include <cstdint>

#include "engine/core/Vector3.h"

class CPhysicsChain;
class CPolyline;
class CRopeSim;
class CShader;
struct CNamedEntry;
struct ConnectionPoint;

// The kind of a link: the id byte of its first end's kind entry.
enum EConnectionKind : uint8_t {
    kConnectionRope = 0xfd,
    kConnectionCable = 0xfe,
    kConnectionBelt = 0xff,
};

// The kinds of the links that are drawn, in the order they are cut, counted and kept within
// reach.
inline constexpr int kDrawnLinkKinds[] = {kConnectionBelt, kConnectionCable, kConnectionRope};

class CConnection {
public:
    CConnection() = default;
    // Frees the path and the simulation object.
    ~CConnection();
    CConnection(const CConnection&) = delete;
    CConnection& operator=(const CConnection&) = delete;

    uint8_t GetKind() const;
    // The simulation object as its kind has it; none for the other kinds.
    CRopeSim* GetRopeSim() const;
    CPhysicsChain* GetChain() const;

    CPolyline* m_pPath = nullptr;  // owned
    ConnectionPoint* m_pEndA = nullptr;
    ConnectionPoint* m_pEndB = nullptr;  // none for a link with a loose end
    CVector3 m_vLastA{0.0f, 0.0f, 0.0f};  // the ends' world positions at the last path update
    CVector3 m_vLastB{0.0f, 0.0f, 0.0f};
    float m_fRadiusA = 0.0f;  // the wheels' radii, the VALF of each end's element
    float m_fRadiusB = 0.0f;
    void* m_pLink = nullptr;  // owned: a cable's CRopeSim, a rope's CPhysicsChain
    CShader* m_pShader = nullptr;
    CNamedEntry* m_pKind = nullptr;  // end A's kind entry
    int32_t m_bVisible = 1;
    int32_t m_nValue = 0;   // the stored value
    int32_t m_bActive = 1;  // cleared when the link is cut
};

// A link whose ends the player may take off: neither of its ends is fixed.
bool IsEditableLink(const CConnection* link);
// The shader a link of the kind is drawn with: "rope", "power_cable" or "drive_belt"; none for
// another kind.
const char* LinkShaderName(int kind);
// The plug model of the point's cable end taken from its parent and deleted; the point forgets
// it. A plug without a parent is only forgotten.
void DeleteLinkPlug(ConnectionPoint* point);
