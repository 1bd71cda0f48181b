#include "game/flow/elements/PocketLamp.h"

#include "game/flow/ElementTypes.h"
#include "game/flow/ShaderValues.h"
#include "game/scene/3DOMObject.h"

namespace {

// The lamp's body lit: warm white.
constexpr float kLitRed = 0.5f;
constexpr float kLitGreen = 0.5f;
constexpr float kLitBlue = 0.4f;
// The glass: blue at this share of the brightness, and a glow that never goes out entirely.
constexpr float kGlassBlue = 0.8f;
constexpr float kGlowPerBrightness = 0.7f;
constexpr float kGlowAtDark = 0.3f;

}  // namespace

void UpdatePocketLampLight(M3DOMObject* lamp) {
    if (!lamp)
        return;
    const float v = lamp->m_fValF;
    if (v != 0.0f)
        SetShaderColor(lamp->GetO(1), kLitRed, kLitGreen, kLitBlue);
    else
        SetShaderColor(lamp->GetO(1), 0.0f, 0.0f, 0.0f);
    M3DOMObject* glass = lamp->FindByName(element_type::kPocketLampGlassName, 0);
    if (!glass)
        return;
    SetShaderColor(glass->GetO(0), v, v, kGlassBlue * v);
    SetShaderGlow(glass->GetO(0), kGlowPerBrightness * v + kGlowAtDark);
}
