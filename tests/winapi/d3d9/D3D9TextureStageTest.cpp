// The texture-stage cascade of the Direct3D 9 layer against the platform's formulas: every
// colour and alpha operation on one pixel with chosen inputs, argument modifiers and the
// third argument, the temporary register and stage constants, cascades of two, three and
// eight stages with saturation between them, the rule that a stage reading a texture that
// is not bound acts as disabled, the bump operations without bump maps, and the program
// cache that the states select from.
#include "FixedFunctionFixture.h"

namespace d3_d9_texture_stage_test {

namespace {

using namespace fixedfunction;

// The inputs of stage 2 in the one-pixel set-up. Stage 0 puts texture X in the temporary
// register, stage 1 makes texture C current, stage 2 runs the operation under test with
// texture T, and stage 3 holds texture U (disabled, but premodulation reads it).
constexpr D3DCOLOR kTemp = 0x593399E6;      // (0.200, 0.600, 0.902, 0.349)
// Each constant is a packed ARGB colour and its comment gives (r, g, b, a) in 0..1; for kCurrent
// the alpha byte 0xC0 is 192/255 = 0.753 and the red byte 0x40 is 64/255 = 0.251.
constexpr D3DCOLOR kCurrent = 0xC04080C0;   // (0.251, 0.502, 0.753, 0.753)
constexpr D3DCOLOR kTexel = 0x40996633;     // (0.600, 0.400, 0.200, 0.251)
constexpr D3DCOLOR kDiffuse = 0x99CC3380;   // (0.800, 0.200, 0.502, 0.600)
constexpr D3DCOLOR kFactor = 0xB31AE64D;    // (0.102, 0.902, 0.302, 0.702)
constexpr D3DCOLOR kSpecular = 0xCC4D1A99;  // (0.302, 0.102, 0.600, 0.800)
constexpr D3DCOLOR kConstant = 0x5AB34DE6;  // (0.702, 0.302, 0.902, 0.353)
constexpr D3DCOLOR kNext = 0xE6CC8040;      // (0.800, 0.502, 0.251, 0.902)

// Short names for the argument selectors keep the case tables on one line; COMP and REP are
// modifier bits OR'd onto a selector, as in T | COMP.
constexpr DWORD T = D3DTA_TEXTURE, C = D3DTA_CURRENT, D = D3DTA_DIFFUSE, F = D3DTA_TFACTOR, S = D3DTA_SPECULAR,
                M = D3DTA_TEMP, K = D3DTA_CONSTANT, COMP = D3DTA_COMPLEMENT, REP = D3DTA_ALPHAREPLICATE;

// Every source a stage argument can name, plus next, the texel of the stage after the one under
// test, which only premodulation reads.
struct Inputs {
    Rgba diffuse, current, texel, factor, specular, temp, constant, next;
};

// The braces fill the fields in declaration order (diffuse, current, texel, factor, specular,
// temp, constant, next), so the arguments must keep that order.
Inputs OnePixelInputs() {
    return Inputs{RgbaOf(kDiffuse), RgbaOf(kCurrent), RgbaOf(kTexel), RgbaOf(kFactor),
                  RgbaOf(kSpecular), RgbaOf(kTemp), RgbaOf(kConstant), RgbaOf(kNext)};
}

// Channel 0 to 2 give r, g, b; any other index, 3 in practice, gives alpha.
float Component(const Rgba& c, int i) {
    return i == 0 ? c.r : (i == 1 ? c.g : (i == 2 ? c.b : c.a));
}

// An argument as the platform reads it: the source, complemented, then alpha replicated.
Rgba Argument(DWORD arg, const Inputs& in) {
    // A selector not listed below leaves the argument as transparent black.
    Rgba v{0, 0, 0, 0};
    // The mask keeps only the source bits, so the complement and replicate modifiers do not
    // disturb the choice of source.
    switch (arg & D3DTA_SELECTMASK) {
    case D3DTA_DIFFUSE: v = in.diffuse; break;
    case D3DTA_CURRENT: v = in.current; break;
    case D3DTA_TEXTURE: v = in.texel; break;
    case D3DTA_TFACTOR: v = in.factor; break;
    case D3DTA_SPECULAR: v = in.specular; break;
    case D3DTA_TEMP: v = in.temp; break;
    case D3DTA_CONSTANT: v = in.constant; break;
    default: break;
    }
    // Complementing happens before replication, so S | COMP | REP puts 1 - 0.800 = 0.200 in all
    // four channels.
    if (arg & D3DTA_COMPLEMENT)
        v = Rgba{1 - v.r, 1 - v.g, 1 - v.b, 1 - v.a};
    if (arg & D3DTA_ALPHAREPLICATE)
        v = Rgba{v.a, v.a, v.a, v.a};
    return v;
}

// The platform's formula for component i (3 for alpha) of an operation; for alpha the
// arguments' alpha components are the values.
float Formula(DWORD op, int i, const Rgba& a1, const Rgba& a2, const Rgba& a0, const Inputs& in) {
    // Only component i of each argument is read here; callers pass the alpha arguments for the
    // alpha half, so alpha uses the alpha operation's own inputs.
    const float x1 = Component(a1, i), x2 = Component(a2, i), x0 = Component(a0, i);
    switch (op) {
    case D3DTOP_SELECTARG1: return x1;
    case D3DTOP_SELECTARG2: return x2;
    case D3DTOP_MODULATE: return x1 * x2;
    case D3DTOP_MODULATE2X: return 2 * x1 * x2;
    case D3DTOP_MODULATE4X: return 4 * x1 * x2;
    case D3DTOP_ADD: return x1 + x2;
    // Example: texel red 0.600 plus factor red 0.102 minus 0.5 gives 0.202.
    case D3DTOP_ADDSIGNED: return x1 + x2 - 0.5f;
    case D3DTOP_ADDSIGNED2X: return 2 * (x1 + x2 - 0.5f);
    case D3DTOP_SUBTRACT: return x1 - x2;
    case D3DTOP_ADDSMOOTH: return x1 + x2 - x1 * x2;
    case D3DTOP_BLENDDIFFUSEALPHA: return x1 * in.diffuse.a + x2 * (1 - in.diffuse.a);
    case D3DTOP_BLENDTEXTUREALPHA: return x1 * in.texel.a + x2 * (1 - in.texel.a);
    case D3DTOP_BLENDFACTORALPHA: return x1 * in.factor.a + x2 * (1 - in.factor.a);
    // Unlike the plain texture-alpha blend, the first argument is taken unscaled, as if already
    // multiplied by the texture alpha.
    case D3DTOP_BLENDTEXTUREALPHAPM: return x1 + x2 * (1 - in.texel.a);
    case D3DTOP_BLENDCURRENTALPHA: return x1 * in.current.a + x2 * (1 - in.current.a);
    // The factor is the next stage's texel, stage 3's texture in the one-pixel set-up, which is
    // bound there even though stage 3 is disabled.
    case D3DTOP_PREMODULATE: return x1 * Component(in.next, i);
    // These four read the first argument's alpha whatever i is, which is why the test runs them as
    // colour operations only.
    case D3DTOP_MODULATEALPHA_ADDCOLOR: return x1 + a1.a * x2;
    case D3DTOP_MODULATECOLOR_ADDALPHA: return x1 * x2 + a1.a;
    case D3DTOP_MODULATEINVALPHA_ADDCOLOR: return (1 - a1.a) * x2 + x1;
    case D3DTOP_MODULATEINVCOLOR_ADDALPHA: return (1 - x1) * x2 + a1.a;
    case D3DTOP_DOTPRODUCT3:
        // Every channel gets the same value from the rgb of both arguments; with T and C it is 4 x
        // (0.1 x -0.249 + -0.1 x 0.002 + -0.3 x 0.253) = -0.404, saturated to 0 later.
        return 4 * ((a1.r - 0.5f) * (a2.r - 0.5f) + (a1.g - 0.5f) * (a2.g - 0.5f) + (a1.b - 0.5f) * (a2.b - 0.5f));
    case D3DTOP_MULTIPLYADD: return x0 + x1 * x2;
    case D3DTOP_LERP: return x0 * x1 + (1 - x0) * x2;
    // Any operation not listed, the bump ones included, yields 0.
    default: return 0;
    }
}

// Aggregate order is op, arg1, arg2, arg0 for colour and then for alpha; the case tables rely on
// it.
struct StageSetting {
    DWORD colorOp, colorArg1, colorArg2, colorArg0;
    DWORD alphaOp, alphaArg1, alphaArg2, alphaArg0;
};

// One stage's saturated result.
Rgba StageResult(const StageSetting& s, const Inputs& in) {
    // All six arguments are computed even when the operation ignores some of them; ignored ones
    // cost nothing but a lookup.
    const Rgba c1 = Argument(s.colorArg1, in), c2 = Argument(s.colorArg2, in), c0 = Argument(s.colorArg0, in);
    const Rgba a1 = Argument(s.alphaArg1, in), a2 = Argument(s.alphaArg2, in), a0 = Argument(s.alphaArg0, in);
    Rgba out{Formula(s.colorOp, 0, c1, c2, c0, in), Formula(s.colorOp, 1, c1, c2, c0, in),
             Formula(s.colorOp, 2, c1, c2, c0, in), Formula(s.alphaOp, 3, a1, a2, a0, in)};
    // The dot product goes to all four channels.
    if (s.colorOp == D3DTOP_DOTPRODUCT3)
        out.a = out.r;
    // Clamping models the saturation between stages; add signed 2x of diffuse and specular red
    // gives 2 x (0.800 + 0.302 - 0.5) = 1.204, stored as 1.
    return Rgba{std::clamp(out.r, 0.0f, 1.0f), std::clamp(out.g, 0.0f, 1.0f), std::clamp(out.b, 0.0f, 1.0f),
                std::clamp(out.a, 0.0f, 1.0f)};
}

class D3D9TextureStageTest : public CFixedFunctionTest {
protected:
    // Applies both halves of a setting to the device; arg0 is passed as the last argument of each
    // call.
    void SetStageSetting(DWORD stage, const StageSetting& s) {
        SetColorStage(stage, s.colorOp, s.colorArg1, s.colorArg2, s.colorArg0);
        SetAlphaStage(stage, s.alphaOp, s.alphaArg1, s.alphaArg2, s.alphaArg0);
    }

    // Stages 0 and 1 fill the temporary and current registers; stage 2's texture, constant
    // and the texture factor are the other inputs; stage 3 is off but holds a texture.
    void SetUpOnePixel() {
        // Indexed by stage, so stage 0 gets the temporary colour, 1 the current, 2 the texel under
        // test and 3 the next texel.
        const D3DCOLOR textures[4] = {kTemp, kCurrent, kTexel, kNext};
        for (DWORD stage = 0; stage < 4; ++stage)
            ASSERT_EQ(m_device->SetTexture(stage, SolidTexture(textures[stage])), D3D_OK);
        // Stage 0 writes to the temporary register, so stage 1 starts from diffuse and its
        // selection makes kCurrent the current colour that reaches stage 2.
        SetColorStage(0, D3DTOP_SELECTARG1, T);
        SetAlphaStage(0, D3DTOP_SELECTARG1, T);
        SetStage(0, D3DTSS_RESULTARG, D3DTA_TEMP);
        SetColorStage(1, D3DTOP_SELECTARG1, T);
        SetAlphaStage(1, D3DTOP_SELECTARG1, T);
        // The constant is a per-stage state, so it is set on stage 2, the only stage that reads K.
        SetStage(2, D3DTSS_CONSTANT, kConstant);
        // Disabling stage 3 ends the cascade after stage 2, so the pixel shows stage 2's result
        // while stage 3's texture stays bound for premodulation.
        SetStage(3, D3DTSS_COLOROP, D3DTOP_DISABLE);
        SetRender(D3DRS_TEXTUREFACTOR, kFactor);
    }

    // Stage states persist between calls; each call draws one frame with the one-pixel diffuse and
    // specular and reads the centre pixel.
    D3DCOLOR DrawAndRead() {
        BeginFrame();
        DrawFullScreen(kDiffuse, kSpecular);
        EndFrame();
        return Pixel(32, 32);
    }
};

TEST_F(D3D9TextureStageTest, EveryOperationMatchesItsFormula) {
    SetUpOnePixel();
    struct Case {
        const char* name;
        DWORD op, arg1, arg2, arg0;
        bool alphaToo;  // the platform offers these as alpha operations too
    };
    const Case cases[] = {
        {"select arg 1", D3DTOP_SELECTARG1, D, C, C, true},
        {"select arg 2", D3DTOP_SELECTARG2, T, S, C, true},
        {"modulate", D3DTOP_MODULATE, T, C, C, true},
        {"modulate 2x", D3DTOP_MODULATE2X, T, D, C, true},
        {"modulate 4x", D3DTOP_MODULATE4X, F, S, C, true},
        {"add", D3DTOP_ADD, T, C, C, true},
        {"add signed", D3DTOP_ADDSIGNED, T, F, C, true},
        {"add signed 2x", D3DTOP_ADDSIGNED2X, D, S, C, true},
        {"subtract", D3DTOP_SUBTRACT, C, T, C, true},
        {"add smooth", D3DTOP_ADDSMOOTH, T, D, C, true},
        {"blend by diffuse alpha", D3DTOP_BLENDDIFFUSEALPHA, T, C, C, true},
        {"blend by texture alpha", D3DTOP_BLENDTEXTUREALPHA, F, C, C, true},
        {"blend by factor alpha", D3DTOP_BLENDFACTORALPHA, T, S, C, true},
        {"blend by premultiplied texture alpha", D3DTOP_BLENDTEXTUREALPHAPM, F, C, C, true},
        {"blend by current alpha", D3DTOP_BLENDCURRENTALPHA, T, D, C, true},
        {"premodulate with the next stage's texture", D3DTOP_PREMODULATE, T, C, C, true},
        {"modulate alpha, add colour", D3DTOP_MODULATEALPHA_ADDCOLOR, T, C, C, false},
        {"modulate colour, add alpha", D3DTOP_MODULATECOLOR_ADDALPHA, T, C, C, false},
        {"modulate inverse alpha, add colour", D3DTOP_MODULATEINVALPHA_ADDCOLOR, F, C, C, false},
        {"modulate inverse colour, add alpha", D3DTOP_MODULATEINVCOLOR_ADDALPHA, T, C, C, false},
        {"dot product, also into alpha", D3DTOP_DOTPRODUCT3, T, C, C, false},
        {"multiply-add", D3DTOP_MULTIPLYADD, T, C, D, true},
        {"lerp by the factor", D3DTOP_LERP, T, C, F, true},
        {"lerp by a replicated texture alpha", D3DTOP_LERP, D, S, T | REP, true},
        {"multiply-add with a complemented third argument", D3DTOP_MULTIPLYADD, T, F, C | COMP, true},
        {"the temporary register", D3DTOP_SELECTARG1, M, C, C, true},
        {"the stage constant", D3DTOP_SELECTARG1, K, C, C, true},
        {"temporary times constant", D3DTOP_MODULATE, M, K, C, true},
        {"complement", D3DTOP_SELECTARG1, T | COMP, C, C, true},
        {"alpha replicate", D3DTOP_SELECTARG1, D | REP, C, C, true},
        {"complement of the replicated specular alpha", D3DTOP_SELECTARG1, S | COMP | REP, C, C, true},
        {"add of complements", D3DTOP_ADD, F | COMP, M | COMP, C, true},
    };
    // The reference inputs are the same values SetUpOnePixel put on the device.
    const Inputs in = OnePixelInputs();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Colour-only operations leave alpha to a plain selection of the texture.
        StageSetting setting{c.op, c.arg1, c.arg2, c.arg0, c.op, c.arg1, c.arg2, c.arg0};
        // For colour-only operations alpha selects the texel, 0.251 for every such case.
        if (!c.alphaToo)
            setting = StageSetting{c.op, c.arg1, c.arg2, c.arg0, D3DTOP_SELECTARG1, T, C, C};
        SetStageSetting(2, setting);
        // The expected colour comes from the same setting sent to the device, so the table and the
        // reference cannot drift apart.
        const D3DCOLOR expected = ColorOf(StageResult(setting, in));
        EXPECT_TRUE(ColourNear(DrawAndRead(), expected, 2, true));
    }
}

// With the alpha operation disabled on stage 2 the pixel must keep the current alpha, 0.753 from
// kCurrent, beside the factor's colour.
TEST_F(D3D9TextureStageTest, DisabledAlphaOperationPassesTheCurrentAlphaOn) {
    SetUpOnePixel();
    SetColorStage(2, D3DTOP_SELECTARG1, F);
    SetStage(2, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    const Rgba factor = RgbaOf(kFactor);
    EXPECT_TRUE(ColourNear(DrawAndRead(), ColorOf(Rgba{factor.r, factor.g, factor.b, RgbaOf(kCurrent).a}), 2, true));
}

TEST_F(D3D9TextureStageTest, BumpOperationsWithoutBumpMapsPassCurrentAndScaleTheNextTexel) {
    // No bump-map formats: the perturbation is zero, the bump stage writes nothing, and the
    // luminance a colour texture lacks reads as 1, scaling the next texel by
    // saturate(scale + offset).
    SetUpOnePixel();
    // The bump stage is stage 2; stage 3 is re-enabled per case, so the pixel shows stage 3's
    // result.
    const Rgba current = RgbaOf(kCurrent), next = RgbaOf(kNext);
    struct Case {
        const char* name;
        DWORD op;
        float scale, offset;
        DWORD nextArg;
        Rgba expected;
    };
    // Scale 0.5 plus offset 0.25 scales rgb of the next texel by 0.75, scale 2 saturates to 1 and
    // leaves it whole; alpha is never scaled.
    const Case cases[] = {
        {"bump map, next stage selects current", D3DTOP_BUMPENVMAP, 0, 0, C, current},
        {"bump map, next stage selects its texel", D3DTOP_BUMPENVMAP, 0, 0, T, next},
        {"luminance 0.5 + 0.25", D3DTOP_BUMPENVMAPLUMINANCE, 0.5f, 0.25f, T,
         Rgba{next.r * 0.75f, next.g * 0.75f, next.b * 0.75f, next.a}},
        {"luminance saturates at 1", D3DTOP_BUMPENVMAPLUMINANCE, 2.0f, 0.0f, T, next},
        {"luminance leaves current alone", D3DTOP_BUMPENVMAPLUMINANCE, 0.5f, 0.0f, C, current},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetColorStage(2, c.op, T);
        SetAlphaStage(2, D3DTOP_SELECTARG1, T);
        // Bump scale and offset are float stage states, set through the float helper.
        SetStageFloat(2, D3DTSS_BUMPENVLSCALE, c.scale);
        SetStageFloat(2, D3DTSS_BUMPENVLOFFSET, c.offset);
        // Selecting C shows that current passes through the bump stage unchanged; selecting T
        // shows the next texel, scaled only for luminance.
        SetColorStage(3, D3DTOP_SELECTARG1, c.nextArg);
        SetAlphaStage(3, D3DTOP_SELECTARG1, c.nextArg);
        EXPECT_TRUE(ColourNear(DrawAndRead(), ColorOf(c.expected), 2, true));
    }
}

TEST_F(D3D9TextureStageTest, CascadesChainSaturatedStageResults) {
    // Each stage's result, saturated, is the next stage's current; the reference runs the
    // same chain on the platform's formulas.
    const D3DCOLOR textures[3] = {0xC0A06040, 0x60C03090, 0x80405060};
    for (DWORD stage = 0; stage < 3; ++stage)
        ASSERT_EQ(m_device->SetTexture(stage, SolidTexture(textures[stage])), D3D_OK);
    SetRender(D3DRS_TEXTUREFACTOR, kFactor);
    struct Case {
        const char* name;
        std::vector<StageSetting> stages;
        // The default of 8 never equals a stage index 0 to 2, so no stage writes the temporary
        // register.
        DWORD tempStage = 8;  // the stage that writes the temporary register, 8 for none
    };
    // Two-stage cases leave stage 2 disabled; in the first, stage 0 red 0.627 x 0.800 = 0.502 plus
    // stage 1 red 0.753 gives 1.255, saturated to 1.
    const Case cases[] = {
        {"two stages: texture times diffuse, plus texture",
         {{D3DTOP_MODULATE, T, D, C, D3DTOP_MODULATE, T, D, C}, {D3DTOP_ADD, T, C, C, D3DTOP_ADD, T, C, C}}},
        {"three stages: a sum above one, a subtraction, a doubling",
         {{D3DTOP_ADD, T, D, C, D3DTOP_ADD, T, D, C},
          {D3DTOP_SUBTRACT, C, T, C, D3DTOP_SUBTRACT, C, T, C},
          {D3DTOP_MODULATE2X, C, F, C, D3DTOP_MODULATE2X, C, F, C}}},
        {"three stages: a difference below zero, then additions",
         {{D3DTOP_SUBTRACT, D, T, C, D3DTOP_SUBTRACT, T, D, C},
          {D3DTOP_ADD, C, T, C, D3DTOP_ADD, C, T, C},
          {D3DTOP_ADDSIGNED, C, F, C, D3DTOP_ADDSMOOTH, C, F, C}}},
        {"three stages through the temporary register",
         {{D3DTOP_MODULATE, T, D, C, D3DTOP_SELECTARG1, T, C, C},
          {D3DTOP_SELECTARG1, T | COMP, C, C, D3DTOP_SELECTARG1, F, C, C},
          {D3DTOP_LERP, C, M, D | REP, D3DTOP_MULTIPLYADD, C, M, T}},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Stage 0's current input is diffuse and the temporary register starts at zero; texel is
        // filled per stage, and constant and next are never read.
        Inputs in{RgbaOf(kDiffuse), RgbaOf(kDiffuse), {}, RgbaOf(kFactor), RgbaOf(kSpecular), {0, 0, 0, 0}, {}, {}};
        for (DWORD stage = 0; stage < 3; ++stage) {
            if (stage < c.stages.size()) {
                SetStageSetting(stage, c.stages[stage]);
                // Only the case's chosen stage writes the temporary register; every other stage
                // writes current.
                const bool toTemp = stage == c.tempStage;
                SetStage(stage, D3DTSS_RESULTARG, toTemp ? D3DTA_TEMP : D3DTA_CURRENT);
                // The texel must be replaced before the reference runs so each stage reads its own
                // texture.
                in.texel = RgbaOf(textures[stage]);
                (toTemp ? in.temp : in.current) = StageResult(c.stages[stage], in);
            } else {
                // A case with fewer stages disables the stage after its last one so the cascade
                // stops there.
                SetStage(stage, D3DTSS_COLOROP, D3DTOP_DISABLE);
            }
        }
        BeginFrame();
        DrawFullScreen(kDiffuse, kSpecular);
        EndFrame();
        // Only current reaches the pixel; a result written to the temporary register shows only
        // through later stages that read it.
        EXPECT_TRUE(ColourNear(Pixel(32, 32), ColorOf(in.current), 2, true));
    }
}

TEST_F(D3D9TextureStageTest, AllEightStagesRun) {
    // Each stage adds its own texel of 16/255 to black: 128 after eight.
    for (DWORD stage = 0; stage < 8; ++stage) {
        // Every channel of each texture is 0x10, that is 16/255.
        ASSERT_EQ(m_device->SetTexture(stage, SolidTexture(0x10101010)), D3D_OK);
        SetColorStage(stage, D3DTOP_ADD, T, C);
        SetAlphaStage(stage, D3DTOP_ADD, T, C);
    }
    // The 8-stage run comes first; disabling stage 5 then leaves stages 0 to 4, and that state is
    // not undone afterwards.
    for (const DWORD stages : {8u, 5u}) {
        SCOPED_TRACE(::testing::Message() << stages << " stages");
        if (stages < 8)
            SetStage(stages, D3DTSS_COLOROP, D3DTOP_DISABLE);
        BeginFrame();
        // Black with zero alpha, so both colour and alpha start at 0.
        DrawFullScreen(0x00000000);
        EndFrame();
        const int value = static_cast<int>(16 * stages);
        // Rgb's own top byte is masked off and the count goes into alpha; for 5 stages, 16 x 5 =
        // 80 = 0x50 gives 0x50505050.
        const D3DCOLOR expected = (static_cast<DWORD>(value) << 24) | (Rgb(value, value, value) & 0xFFFFFFu);
        EXPECT_TRUE(ColourNear(Pixel(32, 32), expected, 2, true));
    }
}

TEST_F(D3D9TextureStageTest, StageReadingAnUnboundTextureEndsTheCascade) {
    // Stage 0 selects its texture; stage 1 is the stage under test, without a texture
    // unless the case binds one; stage 2 doubles whatever reaches it.
    const D3DCOLOR first = 0xFF406080;
    ASSERT_EQ(m_device->SetTexture(0, SolidTexture(first)), D3D_OK);
    SetColorStage(0, D3DTOP_SELECTARG1, T);
    SetAlphaStage(0, D3DTOP_SELECTARG1, T);
    // With the factor set to white this doubles current; it never applies when the cascade has
    // already ended at stage 1.
    SetColorStage(2, D3DTOP_MODULATE2X, C, D3DTA_TFACTOR);
    SetAlphaStage(2, D3DTOP_SELECTARG1, C);
    SetRender(D3DRS_TEXTUREFACTOR, 0xFFFFFFFF);
    // The grey texture is made once and bound only in the bound case.
    IDirect3DTexture9* grey = SolidTexture(0xFF202020);
    struct Case {
        const char* name;
        bool bound;
        StageSetting stage1;
        D3DCOLOR expected;
    };
    // When stage 1 acts as disabled, stage 2 does not run either, so the pixel is stage 0's texel
    // undoubled.
    const D3DCOLOR ended = first;
    const Case cases[] = {
        {"texture as a colour argument", false, {D3DTOP_ADD, T, C, C, D3DTOP_SELECTARG1, C, C, C}, ended},
        {"texture as an alpha argument only", false, {D3DTOP_SELECTARG1, D, C, C, D3DTOP_SELECTARG1, T, C, C}, ended},
        {"blending by the texture's alpha", false, {D3DTOP_BLENDTEXTUREALPHA, D, C, C, D3DTOP_SELECTARG1, C, C, C},
         ended},
        {"texture as the third argument", false, {D3DTOP_LERP, D, C, T, D3DTOP_SELECTARG1, C, C, C}, ended},
        // Not read, so not needed: 2 x diffuse (0x10, 0x20, 0x30).
        {"texture in an argument the operation ignores", false,
         {D3DTOP_SELECTARG1, D, T, C, D3DTOP_SELECTARG2, T, C, C}, Rgb(0x20, 0x40, 0x60)},
        // Bound: 2 x (first + grey).
        {"the texture bound", true, {D3DTOP_ADD, T, C, C, D3DTOP_SELECTARG1, C, C, C}, Rgb(0xC0, 0xFF, 0xFF)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Stage 1's binding is set on every case, unbinding it when not wanted, because a binding
        // from an earlier case would otherwise stay.
        ASSERT_EQ(m_device->SetTexture(1, c.bound ? grey : nullptr), D3D_OK);
        SetStageSetting(1, c.stage1);
        BeginFrame();
        DrawFullScreen(0xFF102030);
        EndFrame();
        EXPECT_TRUE(ColourNear(Pixel(32, 32), c.expected));
    }
}

// Nothing is bound and stage states are left as the fixture sets them; with specular on, each
// channel adds specular: 0x40 + 0x30, 0x50 + 0x20, 0x60 + 0x10, all 0x70.
TEST_F(D3D9TextureStageTest, StageZeroWithoutATextureShowsDiffuseAndSpecularIsAddedAfterwards) {
    const D3DCOLOR diffuse = 0xFF405060;
    const D3DCOLOR specular = 0xFF302010;
    for (const BOOL add : {FALSE, TRUE}) {
        SCOPED_TRACE(add ? "specular on" : "specular off");
        SetRender(D3DRS_SPECULARENABLE, add);
        BeginFrame();
        DrawFullScreen(diffuse, specular);
        EndFrame();
        EXPECT_TRUE(ColourNear(Pixel(32, 32), add ? Rgb(0x70, 0x70, 0x70) : diffuse));
    }
}

TEST_F(D3D9TextureStageTest, ProgramsAreMadeOncePerStateCombination) {
    IDirect3DTexture9* red = SolidTexture(0xFFFF0000);
    IDirect3DTexture9* blue = SolidTexture(0xFF0000FF);
    auto draw = [&] {
        BeginFrame();
        DrawFullScreen(0xFFFFFFFF);
        EndFrame();
    };
    ASSERT_EQ(m_device->SetTexture(0, red), D3D_OK);
    draw();
    // The count after the first draw is the baseline; at least one program must exist by then.
    const size_t first = winapi::d3d::PipelineProgramCount(m_device);
    EXPECT_GE(first, 1u);
    // Another texture, another factor, another blend: the same code.
    ASSERT_EQ(m_device->SetTexture(0, blue), D3D_OK);
    SetRender(D3DRS_TEXTUREFACTOR, 0xFF123456);
    SetRender(D3DRS_ALPHABLENDENABLE, TRUE);
    draw();
    EXPECT_EQ(winapi::d3d::PipelineProgramCount(m_device), first);
    EXPECT_TRUE(ColourNear(Pixel(32, 32), Rgb(0, 0, 255)));
    // Another operation: a new program, and the old one again when the operation returns.
    SetColorStage(0, D3DTOP_ADD, T, D3DTA_TFACTOR);
    draw();
    EXPECT_EQ(winapi::d3d::PipelineProgramCount(m_device), first + 1);
    EXPECT_TRUE(ColourNear(Pixel(32, 32), Rgb(0x12, 0x34, 0xFF)));
    // Back to texture times current: the program from the first draws is reused, so the count
    // stays one above the baseline.
    SetColorStage(0, D3DTOP_MODULATE, T, C);
    draw();
    EXPECT_EQ(winapi::d3d::PipelineProgramCount(m_device), first + 1);
    EXPECT_TRUE(ColourNear(Pixel(32, 32), Rgb(0, 0, 255)));
}

}  // namespace

}  // namespace d3_d9_texture_stage_test
