// The links of the running experiment: drive belts, power cables and ropes. The controller owns
// one; it creates links as they are made, brings their paths up to date with their ends and
// steps their simulations every frame, and draws them in its scene pass. The list owns its
// records. It must go before the physics world its ropes' chains live in.
#pragma once

#include <cstdint>

#include "engine/core/ObjectList.h"

class CCamera;
class CConnection;
class CRenderDevice;
class CShader;
struct ConnectionPoint;

class CConnectionList : public CObjectList {
public:
    // A link with a loose end takes this radius for the missing wheel; a belt goes round its
    // first wheel in kBeltPointsOnA segments and round its second in kBeltPointsOnB.
    static constexpr float kLooseEndRadius = 0.125f;
    static constexpr uint32_t kBeltPointsOnA = 10;
    static constexpr uint32_t kBeltPointsOnB = 20;
    // Every link is drawn as a ribbon this wide, the selected one too.
    static constexpr float kRibbonWidth = 0.03f;
    CConnectionList(CRenderDevice* device, CCamera* camera);
    ~CConnectionList() override;

    // A new link appended at the tail, its kind that of end A: a cable gets a simulation of
    // length 3 in 16 segments, a rope an empty chain (built when the machine starts), a belt
    // nothing. None, and nothing appended, without end A or when end A has no kind. A null
    // shader draws the path once without shader states.
    CConnection* Create(ConnectionPoint* endA, ConnectionPoint* endB, CShader* shader);
    // Frees a listed link with its path and simulation object; nothing for one not listed.
    void Remove(CConnection* connection);
    // Frees every link.
    void Clear();
    // Brings the paths up to date with links whose two ends are set: a belt is rebuilt when an
    // end has moved; while stopped (running 0) a cable's plugs follow the ends and a rope is
    // the straight line between them.
    void Update(int running);
    // While stopped, steps every cable by dt and takes its shape into its path; while running,
    // takes every rope's path from its chain.
    void Step(double dt, int running);
    // Every visible link's path as a ribbon, through each pass of its shader.
    void Draw();

    CRenderDevice* m_pDevice;  // not owned
    CCamera* m_pCamera;        // not owned; its eye faces the ribbons
};
