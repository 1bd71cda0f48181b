// The lamp hanging over the start screen's desk: an element read from its own script, hinged
// to the controller's physics world at its hook, and drawn where its body swings to. Its
// third object is the light it casts, drawn on its own over the scene.
#pragma once

#include "engine/core/Vector3.h"

class M3DOMObject;
class RODAGame;

inline constexpr char kLampScriptPath[] = "scripts/elements/Lamp.fsc";
inline constexpr char kStartScreenLampNode[] = "mo_startscreen_lamp";

class CStartScreenLamp {
public:
    explicit CStartScreenLamp(RODAGame* game) : m_pGame(game) {}
    CStartScreenLamp(const CStartScreenLamp&) = delete;
    CStartScreenLamp& operator=(const CStartScreenLamp&) = delete;
    // The lamp's node belongs to the scene, its body to the physics world: neither goes here.
    virtual ~CStartScreenLamp() = default;

    // Reads the lamp's script under the parent and hangs the lamp by its hook at the position,
    // as a body hinged there, a lamp made before removed first. None, and the parent left as it was,
    // when the script cannot be read or holds no lamp.
    M3DOMObject* Create(M3DOMObject* parent, const CVector3& position);
    // The lamp drawn where its body is, turned as it is.
    void Update();
    // The light drawn once over the scene and hidden again: the draw's result, 0 without it.
    int DrawLight();
    M3DOMObject* GetLamp() const { return m_pLamp; }
    // The lamp deleted and the controller's physics world emptied with it.
    void Remove();

    RODAGame* m_pGame;
    M3DOMObject* m_pParent = nullptr;
    M3DOMObject* m_pLamp = nullptr;
};
