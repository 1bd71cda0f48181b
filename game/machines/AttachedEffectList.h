// The cloth flags of the running experiment. The controller owns one: flag elements add
// their flag when placed and remove it when removed; every frame it steps them and draws the
// visible ones through their shaders. The list owns its records and their flags.
#pragma once

#include <cstdint>

#include "engine/core/ObjectList.h"

class CParticleEffect;
class CRenderDevice;
class CShader;
class CVector3;

struct CAttachedEffectRecord {
    CShader* pShader;         // not owned
    CParticleEffect* pEffect;  // owned
    uint32_t bVisible;
};

class CAttachedEffectList : public CObjectList {
public:
    CAttachedEffectList();
    ~CAttachedEffectList() override;

    // A 7 x 7 flag with points 0.07 apart, pinned at `position`, reading gravity through the
    // pointer, appended visible with the shader. A null shader draws it without shader states.
    CAttachedEffectRecord* Add(const CVector3& position, CShader* shader, float* gravity);
    // Frees a listed record and its flag; nothing for one not listed.
    void Remove(CAttachedEffectRecord* record);
    // Steps every flag by dt seconds.
    void Update(double dt);
    // Every visible flag, through each pass of its shader at `time`.
    void Draw(CRenderDevice* device, double time);
    // Frees every record and flag.
    void Clear();
};
