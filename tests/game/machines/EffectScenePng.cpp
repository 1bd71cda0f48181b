// Renders the elements' effects through the Direct3D 9 render device and writes the frame as a
// PNG for a person to look at: a cloth flag in the wind, lit through a shader; a candle flame
// (sparkle colours, wobble, drawn up by its cone); an explosion (fading alpha); a steam jet;
// and a rocket's exhaust burst, slowed and tinted by slot. effect_scene_png [out.png]
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>

#include "bench/GameCamera.h"
#include "bench/GameLight.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/ParticleConeEmitter.h"
#include "engine/graphics/RenderDeviceDX9.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/Texture2D.h"
#include "game/machines/AttachedEffectList.h"
#include "game/machines/ColorAffector.h"
#include "game/machines/ForceCone.h"
#include "game/machines/ForceConeAffector.h"
#include "game/machines/ParticleEffect.h"
#include "game/machines/ScaleAffector.h"
#include "game/machines/WobbleAffector.h"
#include "tests/support/PictureDevice.h"
#include "tests/support/ParticlePicture.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr float kPi = std::numbers::pi_v<float>;
constexpr double kStep = 0.01;

// The colour affectors of the effect table that the picture uses.
void Configure(CColorAffector* affector, int alphaMode, uint32_t c0, uint32_t c1, uint32_t c2, double mid,
               float life, float s0, float s1, float s2, double sizeMid) {
    affector->m_dLife = life;
    affector->m_dInvLife = 1.0 / static_cast<double>(life);
    affector->m_nAlphaMode = alphaMode;
    affector->SetColors(c0, c1, c2, mid);
    affector->SetSizes(&s0, &s1, &s2, &sizeMid);
}

void SetCone(CParticleConeEmitter* system, const CVector3& where, float life, float rate, float size, float sizeVar,
             float speed, float speedVar, float angleA, float angleB, float spreadA, float spreadB) {
    system->m_vPosition = where;
    system->m_fLife = life;
    system->m_fRate = rate;
    system->m_fSize = size;
    system->m_fSizeVar = sizeVar;
    system->m_fSpeed = speed;
    system->m_fSpeedVar = speedVar;
    system->m_fAngleA = angleA;
    system->m_fAngleB = angleB;
    system->m_fSpreadA = spreadA;
    system->m_fSpreadB = spreadB;
    system->m_nColor = 0;
}

struct Scene {
    float gravity = -9.81f;
    CShader flagShader;
    CAttachedEffectList flags;
    CColorAffector sparkle, explosion, steamJet, exhaustColor;
    CWobbleAffector wobble;
    CScaleAffector scale;
    CForceCone candleCone;
    CForceConeAffector candlePush;
    CParticleConeEmitter candle, blast, steam, exhaust;
};

bool BuildScene(Scene* s) {
    // A red cloth, lit.
    CShaderPass* pass = s->flagShader.AppendPass();
    for (int i = 0; i < 3; ++i) {
        const float red[3] = {0.85f, 0.2f, 0.15f};
        pass->m_Diffuse[i] = CShaderWaveform::Constant(red[i]);
        pass->m_Ambient[i] = CShaderWaveform::Constant(red[i] * 0.6f);
    }
    CAttachedEffectRecord* flag = s->flags.Add(CVector3(-1.3f, 0.95f, 0.0f), &s->flagShader, &s->gravity);
    flag->pEffect->m_vWind = CVector3(3.0f, 0.0f, 0.8f);

    Configure(&s->sparkle, 1, 0xFFFF3F00, 0xFFFFFF7F, 0x00000000, 0.5, 0.3f, 0.05f, 0.05f, 0.0f, 0.7);
    Configure(&s->explosion, 2, 0xFFFFFFFF, 0xFFFFFFCF, 0xFFFF0000, 0.1, 0.3f, 1.0f, 0.1f, 0.0f, 0.5);
    Configure(&s->steamJet, 2, 0x007F7F7F, 0xFFFFFFFF, 0x007F7F7F, 0.5, 1.0f, 0.1f, 0.4f, 0.6f, 0.75);
    Configure(&s->exhaustColor, 1, 0xFFFFFFFF, 0xFFFFFFFF, 0x00000000, 0.3, 2.0f, 0.3f, 0.2f, 0.0f, 0.25);
    s->wobble.m_vAmplitude = CVector3(0.0015f, 0.0f, 0.002f);
    s->wobble.m_fFrequency = 10.0f;
    s->scale.m_fFactor = 0.95f;
    s->scale.m_fRise = -0.7f;

    // The candle's flame, drawn up by the cone above its holder.
    const CVector3 holder(-0.3f, -0.8f, 0.0f);
    s->candleCone.m_fHalfAngle = 0.296706f;
    s->candleCone.m_fAngleScale = 3.3703399f;
    s->candleCone.m_fLength = 0.2f;
    s->candleCone.UpdateTransform();
    s->candleCone.SetReach(0.8f);
    const CVector3 up(0.0f, 1.0f, 0.0f);
    s->candleCone.SetDirection(&up);
    s->candleCone.SetPosition(&holder);
    // A faint pull: the push is added every step, not scaled by its length.
    s->candleCone.m_fStrength = 0.02f;
    s->candlePush.m_pCone = &s->candleCone;
    if (!s->candle.Init(100, 2) || !s->blast.Init(1000, 5) || !s->steam.Init(1000, 9) || !s->exhaust.Init(2000, 17))
        return false;
    SetCone(&s->candle, holder, 0.3f, 100.0f, 0.1f, 1.0f, 0.5f, 1.0f, kPi / 2, kPi / 2, 0.0f, 0.0f);
    s->candle.AttachModifier(&s->sparkle);
    s->candle.AttachModifier(&s->wobble);
    s->candle.AttachModifier(&s->candlePush);

    SetCone(&s->blast, CVector3(0.6f, 0.55f, 0.0f), 0.3f, 2500.0f, 0.0f, 0.0f, 4.0f, 1.0f, kPi / 2, 0.0f, 0.0f, kPi);
    s->blast.AttachModifier(&s->explosion);

    SetCone(&s->steam, CVector3(-0.5f, -0.2f, 0.0f), 1.0f, 25.0f, 0.0f, 0.0f, 1.0f, 0.25f, kPi / 2, kPi, 0.0f, 0.1f);
    s->steam.AttachModifier(&s->steamJet);

    SetCone(&s->exhaust, CVector3(0.9f, -0.5f, 0.0f), 2.0f, 10000.0f, 1.0f, 0.0f, 10.0f, 0.75f, kPi, kPi, kPi, kPi);
    s->exhaust.AttachModifier(&s->exhaustColor);
    s->exhaust.AttachModifier(&s->scale);
    // The burst: a quarter of a tenth of a second's emission, then none.
    const double burst = 0.025;
    s->exhaust.Step(&burst);
    s->exhaust.m_bEmitting = 0;

    for (int i = 0; i < 150; ++i) {
        s->flags.Update(kStep);
        s->candle.Step(&kStep);
        s->steam.Step(&kStep);
        if (i < 12)
            s->exhaust.Step(&kStep);
        if (i >= 144)
            s->blast.Step(&kStep);
    }
    return true;
}

bool DrawScene(CRenderDeviceDX9* device, CCamera* camera, Scene* s, CTexture2D* dot) {
    device->Clear(kClearTarget | kClearDepth, 0xFF1C2433, 1.0f, 0);
    device->BeginScene();
    camera->Apply(device);
    const CMatrix identity = CMatrix::Identity();
    device->SetTransform(kTransformWorld, &identity);

    const CLight light = GameLight();
    device->SetLight(0, &light);
    device->LightEnable(0, 1);
    device->SetRenderState(kRenderLighting, 1);
    device->SetRenderState(kRenderAmbient, 0xFF606060);
    device->SetRenderState(kRenderCullMode, kCullCounterClockwise);
    device->SetTexture(0, nullptr);
    s->flags.Draw(device, 0.0);

    // The steam and the blast over the scene, the sparks lighting it up.
    BeginParticles(device, dot);
    bool drawn = s->steam.Render(device, 1.0f, 1.0f, camera) != 0;
    drawn &= s->blast.Render(device, 1.0f, 1.0f, camera) != 0;
    Additive(device);
    drawn &= s->exhaust.Render(device, 1.0f, 1.0f, camera) != 0;
    drawn &= s->candle.Render(device, 1.0f, 1.0f, camera) != 0;
    EndParticles(device);
    device->EndScene();
    return drawn;
}

}  // namespace

int main(int argc, char** argv) {
    const char* out = argc > 1 ? argv[1] : "effect-scene.png";
    CPictureDevice picture;
    if (!picture.Open("effect_scene_png", kWidth, kHeight, 1024, 16384, 64))
        return 1;
    CRenderDeviceDX9& device = picture.device;
    // The game's camera, nearer: the effects are small.
    CCamera camera;
    SetUpGameCamera(&camera);
    camera.SetEye(CVector3(0.0f, 0.0f, -4.5f));
    camera.SetTarget(CVector3(0.0f, 0.0f, 0.0f));

    Scene scene;
    scene.flagShader.m_pDevice = &device;
    CTexture2D dot;
    const bool drawn = BuildScene(&scene) && dot.Create(32, 32, 1, kFormatA8R8G8B8, 0, 0, &device) &&
                       FillSoftDot(&dot, 32) && DrawScene(&device, &camera, &scene, &dot);
    return picture.WriteFrame("effect_scene_png", out, drawn);
}
