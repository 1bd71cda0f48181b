#include "game/flow/ShaderValues.h"

#include "engine/graphics/Shader.h"
#include "game/scene/3DObject.h"

namespace {

// The first pass of the object's own shader, the copy made when it has none; none for no
// object, no shader or a shader without passes, which are left as they are.
CShaderPass* OwnFirstPass(C3DObject* o) {
    if (!o || !o->m_pShader || !o->m_pShader->GetPass(0))
        return nullptr;
    if (!o->m_bShaderOwned)
        o->CopyShader();
    return o->m_pShader->GetPass(0);
}

}  // namespace

void SetShaderColor(C3DObject* o, float r, float g, float b) {
    if (CShaderPass* pass = OwnFirstPass(o)) {
        pass->m_Diffuse[0] = CShaderWaveform::Constant(r);
        pass->m_Diffuse[1] = CShaderWaveform::Constant(g);
        pass->m_Diffuse[2] = CShaderWaveform::Constant(b);
    }
}

void SetShaderGlow(C3DObject* o, float glow) {
    if (CShaderPass* pass = OwnFirstPass(o))
        pass->m_Diffuse[3] = CShaderWaveform::Constant(glow);
}

void SetShaderSpecular(C3DObject* o, float a, float b) {
    if (CShaderPass* pass = OwnFirstPass(o)) {
        pass->m_Specular[3] = CShaderWaveform::Constant(a);
        pass->m_Power = CShaderWaveform::Constant(b);
    }
}
