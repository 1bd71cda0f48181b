// Where an element's run-time effects sit on its connection points. The emitter entry of a
// point is its m_pEffect; the second record a point may carry (a flame holder's or light's
// cone, a wind maker's cone pair, a flag's cloth) sits in its m_pPlug, which only the drawn
// links use otherwise. Create and release through these accessors, never through the field.
#pragma once

#include "engine/core/Vector3.h"

struct CAttachedEffectRecord;
class CParticleSystem;
class CElementEffectPair;
class CForceCone;
struct ConnectionPoint;
class M3DOMObject;

// The connection-point kinds that carry effects, as the controller registers them.
enum EEffectPointKind : int {
    kLightPointKind = 2,
    kFlameHolderKind = 3,
    kWindPointKind = 4,
    kMagneticPointKind = 11,
};

// The cone of a flame holder, a light point or a magnetic point; none for no point.
CForceCone* ConeAt(const ConnectionPoint* point);
void SetConeAt(ConnectionPoint* point, CForceCone* cone);
// Whether the point lies in the cone in the board plane, with the cone's strength there;
// outside or without a cone, not and 0.
bool InCone(const CForceCone* cone, const CVector3& point, float* strength);
// The cone pair of a wind maker's point.
CElementEffectPair* EffectPairAt(const ConnectionPoint* point);
void SetEffectPairAt(ConnectionPoint* point, CElementEffectPair* pair);
// The cloth record of a flag's tag.
CAttachedEffectRecord* ClothAt(const ConnectionPoint* point);
void SetClothAt(ConnectionPoint* point, CAttachedEffectRecord* record);

// The windmill, the bellows and the vacuum blower: elements whose "Wind" points blow through a
// cone pair.
bool IsWindMaker(const M3DOMObject* element);

// The particle system of the emitter at the element's flame holder; none without either.
CParticleSystem* FlameAtHolder(const M3DOMObject* element);
// Where a flame burns at its holder: just below it, towards the viewer.
CVector3 FlamePositionAt(const ConnectionPoint* holder);
