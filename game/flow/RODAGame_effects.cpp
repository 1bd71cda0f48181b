// The controller's effect set-up and the elements' effect spawners: the shared particle
// modifiers, the effect sprites, the shaders its drawing uses, and one particle system per
// effect, each made by its row of the spawners' table.
#include <cstdint>
#include <iterator>
#include <string_view>

#include "engine/core/Random.h"
#include "engine/graphics/Gfx.h"
#include "engine/graphics/GfxHandler.h"
#include "engine/graphics/ParticleConeEmitter.h"
#include "engine/graphics/ParticleEmitter.h"
#include "engine/graphics/ShaderHandler.h"
#include "game/app/Game.h"
#include "game/app/GraphicsNames.h"
#include "game/flow/ConnectionList.h"
#include "game/flow/RODAGame.h"
#include "game/flow/elements/ElementAngles.h"
#include "game/machines/ForceCone.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMWorld.h"
#include "game/scene/3DObject.h"
#include "game/scene/EmitterList.h"

namespace {

// The effect sprites follow the focus glow in the game's graphics.
constexpr size_t kFirstEffectSprite = 1;
// LoadEffectTextures reads kGameGraphics[kFirstEffectSprite + i] for each i below
// kEffectTextureCount. This check keeps that index inside the table and makes the table end at the
// last effect sprite, so adding a sprite to the table or to EEffectTexture without the other fails
// to compile.
static_assert(std::size(kGameGraphics) == kFirstEffectSprite + RODAGame::kEffectTextureCount,
              "the glow, then every effect sprite");
// These two name checks pin the order at two points, so a sprite inserted ahead of the sparkle or
// the contact shifts the index and fails here. The sprites between them are not checked by name.
static_assert(std::string_view(kGameGraphics[kFirstEffectSprite + RODAGame::kSparkleTexture].name) ==
                  "TEXTURE_SPARKLE",
              "the sprites in the order of EEffectTexture");
static_assert(std::string_view(kGameGraphics[kFirstEffectSprite + RODAGame::kContactTexture].name) ==
                  "TEXTURE_CONTACT",
              "the sprites in the order of EEffectTexture");

// A colour affector's set-up: its alpha mode, three colours 0xAARRGGBB with the age fraction
// of the middle one, the particles' life (a float, widened), and three sizes with theirs.
struct ColorRow {
    // Which modifier the row sets up. SetUpEffectModifiers casts whatever EffectModifier returns
    // for it to CColorAffector, so it must be kSparkleColor or an id from kFlameColor to
    // kContactColor.
    RODAGame::EEffectModifier affector;
    int alphaMode;
    uint32_t colors[3];
    // Where the middle colour sits in a particle's age, from 0 to 1; the sparkle's 0.5 puts it
    // halfway through the particle's life.
    double colorMid;
    // Stored as a double in m_dLife and used for m_dInvLife, e.g. 0.3f gives an inverse of about
    // 3.333.
    float life;
    // Passed to SetSizes by address, together with sizeMid, in the same way the colours and
    // colorMid go to SetColors.
    float sizes[3];
    double sizeMid;
};

// Short names for the two alpha modes, so each row fits on a line.
constexpr int kGradient = CColorAffector::kAlphaGradient;
constexpr int kFading = CColorAffector::kAlphaFading;

// One row for the sparkle colour, followed by one row for each of the m_EffectColors entries.
// SetUpEffectModifiers applies the rows in this order, and each row reaches its affector through
// EffectModifier.
const ColorRow kColorRows[] = {
    {RODAGame::kSparkleColor, kGradient, {0xFFFF3F00, 0xFFFFFF7F, 0x00000000}, 0.5, 0.3f, {0.05f, 0.05f, 0.0f}, 0.7},
    {RODAGame::kFlameColor, kGradient, {0x004F1F1F, 0xFF001FAF, 0x00000000}, 0.25, 0.3f, {0.1f, 0.15f, 0.1f}, 0.15},
    {RODAGame::kFuzeSparksColor, kGradient, {0x00FFFFAF, 0xFFFF3F00, 0x00000000}, 0.5, 0.5f, {0.05f, 0.06f, 0.0f},
     0.15},
    {RODAGame::kGasColor, kFading, {0x0000FF00, 0xFF00FF00, 0x00000000}, 0.25, 2.0f, {0.2f, 0.4f, 0.5f}, 0.5},
    {RODAGame::kRocketFlameColor, kGradient, {0x00FFFFAF, 0xFFFF0000, 0x00000000}, 0.7, 0.3f, {0.2f, 0.2f, 0.1f},
     0.15},
    {RODAGame::kRocketExhaustColor, kGradient, {0xFFFFFFFF, 0xFFFFFFFF, 0x00000000}, 0.3, 2.0f, {0.3f, 0.2f, 0.0f},
     0.25},
    {RODAGame::kSteamJetColor, kFading, {0x007F7F7F, 0xFFFFFFFF, 0x007F7F7F}, 0.5, 1.0f, {0.1f, 0.4f, 0.6f}, 0.75},
    {RODAGame::kExplosionColor, kFading, {0xFFFFFFFF, 0xFFFFFFCF, 0xFFFF0000}, 0.1, 0.3f, {1.0f, 0.1f, 0.0f}, 0.5},
    {RODAGame::kExplosionSmokeColor, kFading, {0xFF7F7F7F, 0xFF9F9F9F, 0x007F7F7F}, 0.8, 0.5f, {0.5f, 2.0f, 3.0f},
     0.5},
    {RODAGame::kBalloonColor, kFading, {0xFFFF0000, 0xFFFF0000, 0x00FF0000}, 0.5, 0.2f, {0.3f, 0.2f, 0.1f}, 0.5},
    {RODAGame::kWindColor, kFading, {0x00FFFFFF, 0xFF7F7F7F, 0x007F7F7F}, 0.5, 2.0f, {0.1f, 0.05f, 0.0f}, 0.5},
    {RODAGame::kBrickColor, kFading, {0xFFFFFFFF, 0xFFFFFFFF, 0x00FFFFFF}, 0.5, 0.3f, {0.2f, 0.4f, 0.6f}, 0.5},
    {RODAGame::kSteamCloudColor, kFading, {0xFFFFFFFF, 0x7FFFFFFF, 0x00FFFFFF}, 0.5, 2.0f, {1.0f, 1.5f, 2.0f}, 0.5},
    {RODAGame::kContactColor, kFading, {0xFFFFFFFF, 0xFFFFFFFF, 0x00000000}, 0.5, 0.2f, {0.05f, 0.04f, 0.02f}, 0.5},
};
// The sparkle colour is kept apart from the kEffectColorCount affectors in m_EffectColors, hence
// the 1 +. A row missing or added here fails this check.
static_assert(std::size(kColorRows) == 1 + RODAGame::kEffectColorCount, "every colour affector");

// The candle's flicker, the exhaust's slowing and sinking, the contact sparks' fall.
const CVector3 kWobbleAmplitude(0.0015f, 0.0f, 0.002f);
// Copied into m_Wobble, the candle flame's second modifier, together with kWobbleAmplitude.
constexpr float kWobbleFrequency = 10.0f;
// Copied into m_ExhaustScale, which only kRocketExhaust attaches, as its m_fFactor.
constexpr float kExhaustSlowing = 0.95f;
// Becomes m_ExhaustScale's m_fRise.
constexpr float kExhaustRise = -0.7f;
// Becomes m_ContactGravity's m_fRate; only kContactSparks attaches that modifier.
constexpr float kContactPull = 20.0f;

// The shaders the controller's drawing uses, each into its field.
struct ShaderRow {
    // The name GetShader is asked for.
    const char* name;
    // A pointer to the RODAGame member that receives the shader; LookUpEffectShaders writes it
    // through this->*field.
    CShader* RODAGame::*field;
};
// Adding a shader to the drawing takes a field and a row here. Nothing else has to change, because
// the loop covers every row.
const ShaderRow kEffectShaders[] = {
    {"selection_valid", &RODAGame::m_pShaderSelectionValid},
    {"selection_invalid", &RODAGame::m_pShaderSelectionInvalid},
    {"selected_element", &RODAGame::m_pShaderSelectedElement},
    {"target_line", &RODAGame::m_pShaderTargetLine},
    {"lightning", &RODAGame::m_pShaderLightning},
    {"fuze", &RODAGame::m_pShaderFuze},
    {"symbol_goal", &RODAGame::m_pShaderSymbolGoal},
    {"symbol_anti_goal", &RODAGame::m_pShaderSymbolAntiGoal},
    {"symbol_unlock", &RODAGame::m_pShaderSymbolUnlock},
    {"symbol_stretch_1", &RODAGame::m_pShaderSymbolStretch1},
    {"symbol_stretch_2", &RODAGame::m_pShaderSymbolStretch2},
};

// The candle flame's updraft: each change of the cone's shape places its apex anew.
constexpr float kCandleConeStrength = 1.0f;
// Set between UpdateTransform calls in CreateCandleFlame, like the strength and the length below.
constexpr float kCandleConeHalfAngle = 0.296706f;
constexpr float kCandleConeAngleScale = 3.3703399f;
constexpr float kCandleConeLength = 0.2f;
constexpr float kCandleConeReach = 0.8f;  // beyond where the field begins
// The candle cone's direction, and the emit direction of the explosion smoke and the steam cloud.
const CVector3 kUp(0.0f, 1.0f, 0.0f);

// The rocket exhaust's burst: one step of this length at 10000 a second.
constexpr double kExhaustBurstStep = 0.025;

// Entries of effects that stand on their own (gas, blasts, smoke, wind, bursts, clouds) carry
// this flag in the emitter list; flames and sparks carry 0.
constexpr uint32_t kStandalone = 1;

}  // namespace

// How a spawner's system is made: its kind and sprite, the emitter list's flag, its capacity
// and seed (rand() % seedRange, or the fixed seed), the emission, the cone's angles or the
// standard shape, the colour, where it points, its modifiers and whether it starts emitting.
struct RODAGame::SpawnerRow {
    // kUnpointed leaves the system's direction as it is, kDown turns it to kDownwards, and
    // kAlongDirection turns it to the direction the spawner passes in.
    enum EPointing { kUnpointed, kDown, kAlongDirection };

    // Passed to CEmitterList::Create or to AddEmitter, and decides whether the entry carries a
    // cone emitter or a standard one. Only the fields of that emitter are read.
    uint32_t kind;
    // An index into m_pEffectTextures, which LoadEffectTextures fills.
    EEffectTexture texture;
    uint32_t flag;
    // Passed to the system's Init together with the seed; a failing Init abandons the effect.
    uint32_t capacity;
    // When nonzero, the seed is NextRandomNumber() % seedRange, e.g. 0 to 99 for 100. Zero uses
    // the fixed seed and leaves the random sequence untouched.
    uint32_t seedRange;
    uint32_t seed;
    float life;
    float rate;
    float size;
    float sizeVar;
    float speed;
    float speedVar;
    // The four angles and spreads are read only when the entry has a cone emitter.
    float angleA;
    float angleB;
    float spreadA;
    float spreadB;
    // Used on all three axes of the sphere's m_vExtent, so 0.5 gives (0.5, 0.5, 0.5).
    float extent;  // of the standard kind's sphere
    // Read only for the standard kind, so cone rows carry kNoDirection.
    CVector3 emitDirection;
    // Written to whichever emitter the entry has; most rows leave it 0.
    uint32_t color;
    EPointing pointing;
    // Attached in order through EffectModifier. Rows that need only one modifier carry kNone as
    // the second.
    EEffectModifier modifiers[2];
    // Becomes m_bEmitting. A row with 0 is made idle, with its system set up but emitting nothing.
    int emitting;
};

namespace {

using Row = RODAGame::SpawnerRow;
constexpr uint32_t kCone = CEmitterList::kKindCone;
constexpr uint32_t kStandard = CEmitterList::kKindStandard;
constexpr RODAGame::EEffectModifier kNone = RODAGame::kNoEffectModifier;
// The only direction CreateFuzeSparks and CreateBrickExplosion pass. Both rows are kUnpointed, so
// SetUpEffect never applies it.
const CVector3 kNoDirection(0.0f, 0.0f, 0.0f);
const CVector3 kDownwards(0.0f, -1.0f, 0.0f);
const CVector3 kRightwards(1.0f, 0.0f, 0.0f);

// The only row with a zero seedRange, so every candle flame starts from seed 2. It also has the
// only second colour-free modifier, the wobble.
const Row kCandleFlame = {.kind = kCone, .texture = RODAGame::kSparkleTexture, .flag = 0, .capacity = 100,
                          .seedRange = 0, .seed = 2, .life = 0.3f, .rate = 100.0f, .size = 0.1f, .sizeVar = 1.0f,
                          .speed = 0.5f, .speedVar = 1.0f, .angleA = element_angles::kPi / 2,
                          .angleB = element_angles::kPi / 2, .spreadA = 0.0f, .spreadB = 0.0f, .extent = 0.0f,
                          .emitDirection = kNoDirection, .color = 0, .pointing = Row::kUnpointed,
                          .modifiers = {RODAGame::kSparkleColor, RODAGame::kWobble}, .emitting = 0};
const Row kRocketFlame = {.kind = kCone, .texture = RODAGame::kRocketTexture, .flag = 0, .capacity = 2000,
                          .seedRange = 100, .seed = 0, .life = 0.3f, .rate = 500.0f, .size = 1.0f, .sizeVar = 0.0f,
                          .speed = 6.0f, .speedVar = 1.0f, .angleA = element_angles::kPi / 2,
                          .angleB = element_angles::kPi, .spreadA = 0.0f, .spreadB = 0.2f, .extent = 0.0f,
                          .emitDirection = kNoDirection, .color = 0, .pointing = Row::kDown,
                          .modifiers = {RODAGame::kRocketFlameColor, kNone}, .emitting = 0};
// CreateRocketExhaust runs one 0.025 step at this rate, which comes to 250 particles' worth,
// within the capacity of 2000. After that the system stays idle.
const Row kRocketExhaust = {.kind = kCone, .texture = RODAGame::kRocketTexture, .flag = 0, .capacity = 2000,
                            .seedRange = 1000, .seed = 0, .life = 2.0f, .rate = 10000.0f, .size = 1.0f, .sizeVar = 0.0f,
                            .speed = 10.0f, .speedVar = 0.75f, .angleA = element_angles::kPi,
                            .angleB = element_angles::kPi, .spreadA = element_angles::kPi,
                            .spreadB = element_angles::kPi, .extent = 0.0f, .emitDirection = kNoDirection, .color = 0,
                            .pointing = Row::kDown,
                            .modifiers = {RODAGame::kRocketExhaustColor, RODAGame::kExhaustScale}, .emitting = 0};
// Shared by CreateFuzeSparks, which leaves it emitting in the world, and by AttachFuzeSparks,
// which stops it at a tag.
const Row kFuzeSparks = {.kind = kCone, .texture = RODAGame::kFuzeTexture, .flag = 0, .capacity = 1000,
                         .seedRange = 100, .seed = 0, .life = 0.5f, .rate = 150.0f, .size = 0.1f, .sizeVar = 0.0f,
                         .speed = 0.3f, .speedVar = 0.5f, .angleA = element_angles::kPi / 2,
                         .angleB = element_angles::kPi, .spreadA = element_angles::kPi, .spreadB = element_angles::kPi,
                         .extent = 0.0f, .emitDirection = kNoDirection, .color = 0, .pointing = Row::kUnpointed,
                         .modifiers = {RODAGame::kFuzeSparksColor, kNone}, .emitting = 1};
// Made on an object through SpawnOnObject and pointed along the direction the caller gives.
const Row kSteamJet = {.kind = kCone, .texture = RODAGame::kSteamTexture, .flag = kStandalone, .capacity = 1000,
                       .seedRange = 100, .seed = 0, .life = 1.0f, .rate = 25.0f, .size = 0.0f, .sizeVar = 0.0f,
                       .speed = 1.0f, .speedVar = 0.25f, .angleA = element_angles::kPi / 2,
                       .angleB = element_angles::kPi, .spreadA = 0.0f, .spreadB = 0.1f, .extent = 0.0f,
                       .emitDirection = kNoDirection, .color = 0, .pointing = Row::kAlongDirection,
                       .modifiers = {RODAGame::kSteamJetColor, kNone}, .emitting = 1};
// Rate and speed are zero, so as set up here it spawns nothing by rate.
const Row kGas = {.kind = kCone, .texture = RODAGame::kSteamTexture, .flag = kStandalone, .capacity = 1000,
                  .seedRange = 100, .seed = 0, .life = 2.0f, .rate = 0.0f, .size = 0.0f, .sizeVar = 0.0f, .speed = 0.0f,
                  .speedVar = 0.25f, .angleA = element_angles::kPi / 2, .angleB = element_angles::kPi, .spreadA = 0.0f,
                  .spreadB = 0.0f, .extent = 0.0f, .emitDirection = kNoDirection, .color = 0,
                  .pointing = Row::kAlongDirection, .modifiers = {RODAGame::kGasColor, kNone}, .emitting = 1};
const Row kBurnerFlame = {.kind = kCone, .texture = RODAGame::kFlameTexture, .flag = 0, .capacity = 1000,
                          .seedRange = 100, .seed = 0, .life = 0.3f, .rate = 250.0f, .size = 0.1f, .sizeVar = 0.0f,
                          .speed = 1.0f, .speedVar = 0.1f, .angleA = element_angles::kPi / 2,
                          .angleB = element_angles::kPi, .spreadA = 0.0f, .spreadB = 0.0f, .extent = 0.0f,
                          .emitDirection = kNoDirection, .color = 0, .pointing = Row::kAlongDirection,
                          .modifiers = {RODAGame::kFlameColor, kNone}, .emitting = 0};
// Paired with kExplosionSmoke by CreateExplosion, which keeps this one as the tag's effect.
const Row kExplosion = {.kind = kCone, .texture = RODAGame::kExplosionTexture, .flag = kStandalone, .capacity = 1000,
                        .seedRange = 100, .seed = 0, .life = 0.3f, .rate = 2500.0f, .size = 0.0f, .sizeVar = 0.0f,
                        .speed = 4.0f, .speedVar = 1.0f, .angleA = element_angles::kPi / 2, .angleB = 0.0f,
                        .spreadA = 0.0f, .spreadB = element_angles::kPi, .extent = 0.0f, .emitDirection = kNoDirection,
                        .color = 0, .pointing = Row::kUnpointed, .modifiers = {RODAGame::kExplosionColor, kNone},
                        .emitting = 1};
// A standard sphere puffing upwards. CreateExplosion steps it once and then stops its emission.
const Row kExplosionSmoke = {.kind = kStandard, .texture = RODAGame::kSteamTexture, .flag = kStandalone,
                             .capacity = 1000, .seedRange = 100, .seed = 0, .life = 0.5f, .rate = 500.0f,
                             .size = 0.0f, .sizeVar = 0.0f, .speed = 0.5f, .speedVar = 1.0f, .angleA = 0.0f,
                             .angleB = 0.0f, .spreadA = 0.0f, .spreadB = 0.0f, .extent = 0.5f, .emitDirection = kUp,
                             .color = 0, .pointing = Row::kUnpointed,
                             .modifiers = {RODAGame::kExplosionSmokeColor, kNone}, .emitting = 1};
// Rate 0 and drifting rightwards, with a capacity of 200, the lowest of the rows.
const Row kWind = {.kind = kStandard, .texture = RODAGame::kWindTexture, .flag = kStandalone, .capacity = 200,
                   .seedRange = 100, .seed = 0, .life = 2.0f, .rate = 0.0f, .size = 0.0f, .sizeVar = 0.0f,
                   .speed = 0.0f, .speedVar = 0.5f, .angleA = 0.0f, .angleB = 0.0f, .spreadA = 0.0f, .spreadB = 0.0f,
                   .extent = 0.5f, .emitDirection = kRightwards, .color = 0, .pointing = Row::kUnpointed,
                   .modifiers = {RODAGame::kWindColor, kNone}, .emitting = 1};
// The one row with no modifier at all; its look comes only from its fixed colour on the cone
// emitter.
const Row kBalloonBurstEffect = {.kind = kCone, .texture = RODAGame::kBalloonTexture, .flag = kStandalone,
                                 .capacity = 1000, .seedRange = 100, .seed = 0, .life = 0.1f, .rate = 2500.0f,
                                 .size = 0.3f, .sizeVar = 1.0f, .speed = 8.0f, .speedVar = 1.0f,
                                 .angleA = element_angles::kPi / 2, .angleB = 0.0f, .spreadA = 0.0f,
                                 .spreadB = element_angles::kPi, .extent = 0.0f, .emitDirection = kNoDirection,
                                 .color = 0x9FCF0000, .pointing = Row::kUnpointed, .modifiers = {kNone, kNone},
                                 .emitting = 1};
// Made on the element itself at id 0, emitting downwards from a small sphere.
const Row kBrickBurst = {.kind = kStandard, .texture = RODAGame::kBrickTexture, .flag = kStandalone,
                         .capacity = 1000, .seedRange = 100, .seed = 0, .life = 0.3f, .rate = 300.0f, .size = 1.0f,
                         .sizeVar = 1.0f, .speed = 0.1f, .speedVar = 1.0f, .angleA = 0.0f, .angleB = 0.0f,
                         .spreadA = 0.0f, .spreadB = 0.0f, .extent = 0.05f, .emitDirection = kDownwards,
                         .color = 0xFFFFFFFF, .pointing = Row::kUnpointed, .modifiers = {RODAGame::kBrickColor, kNone},
                         .emitting = 1};
const Row kSteamCloud = {.kind = kStandard, .texture = RODAGame::kSteamTexture, .flag = kStandalone,
                         .capacity = 1000, .seedRange = 100, .seed = 0, .life = 2.0f, .rate = 1500.0f, .size = 1.0f,
                         .sizeVar = 1.0f, .speed = 0.5f, .speedVar = 1.0f, .angleA = 0.0f, .angleB = 0.0f,
                         .spreadA = 0.0f, .spreadB = 0.0f, .extent = 0.25f, .emitDirection = kUp,
                         .color = 0xFFFFFFFF, .pointing = Row::kUnpointed,
                         .modifiers = {RODAGame::kSteamCloudColor, kNone}, .emitting = 1};
// The one row besides the candle with two real modifiers: a colour and the contact gravity.
const Row kContactSparks = {.kind = kCone, .texture = RODAGame::kContactTexture, .flag = 0, .capacity = 1000,
                            .seedRange = 100, .seed = 0, .life = 0.2f, .rate = 500.0f, .size = 0.0f, .sizeVar = 0.0f,
                            .speed = 2.0f, .speedVar = 1.0f, .angleA = element_angles::kPi / 2, .angleB = 0.0f,
                            .spreadA = 0.0f, .spreadB = element_angles::kPi, .extent = 0.0f,
                            .emitDirection = kNoDirection, .color = 0, .pointing = Row::kUnpointed,
                            .modifiers = {RODAGame::kContactColor, RODAGame::kContactGravity}, .emitting = 1};

// The standard kind's life variance, which its systems do not read, as the effects set it.
constexpr float kStandardLifeVar = 1.0f;

}  // namespace

// --- The set-up -----------------------------------------------------------------------------

void RODAGame::InitEffects() {
    // InitEffects must run before any Create or Attach spawner, because SetUpEffect reads the
    // textures, the modifiers and the rows set up here.
    CreateMessageList();
    // The connection list is made once. A later call keeps the existing list and still reloads
    // textures, modifiers and shaders.
    if (!m_pConnections)
        m_pConnections = new CConnectionList(m_pGame ? m_pGame->m_pRenderDevice : nullptr,
                                             m_pGame ? m_pGame->m_pCamera : nullptr);
    LoadEffectTextures();
    SetUpEffectModifiers();
    LookUpEffectShaders();
}

void RODAGame::LoadEffectTextures() {
    // Without a game or its graphics handler, every effect texture is left null.
    CGfxHandler* gfx = m_pGame ? m_pGame->m_pGameGfx : nullptr;
    for (int i = 0; i < kEffectTextureCount; ++i)
        m_pEffectTextures[i] = gfx ? DeviceTextureOf(gfx->Find(kGameGraphics[kFirstEffectSprite + i].name)) : nullptr;
}

void RODAGame::SetUpEffectModifiers() {
    for (const ColorRow& row : kColorRows) {
        // EffectModifier maps the row's id onto m_SparkleColor or an m_EffectColors slot, so this
        // loop covers every colour affector.
        auto* affector = static_cast<CColorAffector*>(EffectModifier(row.affector));
        affector->m_nAlphaMode = row.alphaMode;
        // The three colours and the middle's age fraction go in one call.
        affector->SetColors(row.colors[0], row.colors[1], row.colors[2], row.colorMid);
        affector->SetSizes(&row.sizes[0], &row.sizes[1], &row.sizes[2], &row.sizeMid);
        // The life is a float widened, and so is the inverse the particles' age is taken by.
        affector->m_dLife = static_cast<double>(row.life);
        affector->m_dInvLife = 1.0 / static_cast<double>(row.life);
    }
    // The three non-colour modifiers get their single fields here, after the loop.
    m_Wobble.m_vAmplitude = kWobbleAmplitude;
    m_Wobble.m_fFrequency = kWobbleFrequency;
    m_ExhaustScale.m_fFactor = kExhaustSlowing;
    m_ExhaustScale.m_fRise = kExhaustRise;
    m_ContactGravity.m_fRate = kContactPull;
}

void RODAGame::LookUpEffectShaders() {
    CShaderHandler* shaders = m_pGame ? m_pGame->m_pShaderHandler : nullptr;
    for (const ShaderRow& row : kEffectShaders)
        this->*row.field = shaders ? shaders->GetShader(row.name) : nullptr;
}

// Maps an id onto a member modifier. Colour ids from kFlameColor to kContactColor index
// m_EffectColors by their distance from kFlameColor, so the ids must stay contiguous. For example
// kFlameColor gives slot 0. Ids outside the ones tested give nullptr.
CParticleModifier* RODAGame::EffectModifier(EEffectModifier id) {
    if (id == kSparkleColor)
        return &m_SparkleColor;
    if (id == kWobble)
        return &m_Wobble;
    if (id >= kFlameColor && id <= kContactColor)
        return &m_EffectColors[id - kFlameColor];
    if (id == kContactGravity)
        return &m_ContactGravity;
    if (id == kExhaustScale)
        return &m_ExhaustScale;
    return nullptr;
}

// --- Making one system ------------------------------------------------------------------------

int RODAGame::SetUpEffect(const SpawnerRow& row, CEmitterEntry* entry, const CVector3& position,
                          const CVector3& direction) {
    CParticleSystem* system = SystemOf(entry);
    // The seed is chosen before Init, and the random number generator advances only for rows with
    // a seedRange.
    const uint32_t seed = row.seedRange ? static_cast<uint32_t>(NextRandomNumber()) % row.seedRange : row.seed;
    // A missing system or a failed Init returns 0, and the caller then removes the entry.
    if (!system || !system->Init(row.capacity, seed))
        return 0;
    // The sprite comes from the row's texture index, whatever kind the entry is.
    entry->m_pTexture = m_pEffectTextures[row.texture];
    system->m_fLife = row.life;
    system->m_fRate = row.rate;
    system->m_fSize = row.size;
    system->m_fSizeVar = row.sizeVar;
    system->m_fSpeed = row.speed;
    system->m_fSpeedVar = row.speedVar;
    // Only the emitter the entry's kind created is present, so at most one of these two blocks
    // runs in practice.
    if (CParticleConeEmitter* cone = entry->m_pConeEmitter) {
        cone->m_fAngleA = row.angleA;
        cone->m_fAngleB = row.angleB;
        cone->m_fSpreadA = row.spreadA;
        cone->m_fSpreadB = row.spreadB;
        cone->m_nColor = row.color;
    }
    if (CParticleEmitter* standard = entry->m_pEmitter) {
        standard->m_fLifeVar = kStandardLifeVar;
        standard->m_nShape = CParticleEmitter::kShapeSphere;
        // A sphere with equal extent on each axis, from the row's single extent.
        standard->m_vExtent = CVector3(row.extent, row.extent, row.extent);
        standard->SetEmitDirection(row.emitDirection);
        standard->m_nColor = row.color;
    }
    // The position is always set, while the direction follows the row's pointing below.
    system->m_vPosition = position;
    // A zero direction (a tag of an object scaled to nothing) keeps the orientation.
    if (row.pointing == SpawnerRow::kDown)
        system->SetDirection(kDownwards);
    else if (row.pointing == SpawnerRow::kAlongDirection)
        system->SetDirection(direction);
    // Both slots are passed, including a kNone slot.
    for (EEffectModifier id : row.modifiers)
        system->AttachModifier(EffectModifier(id));
    // Setting emission comes last, after the position, the direction and the modifiers are in
    // place.
    system->m_bEmitting = row.emitting;
    return 1;
}

CEmitterEntry* RODAGame::SpawnInWorld(const SpawnerRow& row, const CVector3& position, const CVector3& direction) {
    M3DOMWorld* world = World();
    CEmitterList* emitters = world ? world->m_pEmitters : nullptr;
    // Without a world or its emitter list, nothing is made.
    if (!emitters)
        return nullptr;
    CEmitterEntry* entry = emitters->Create(row.kind, row.flag, 0);
    // A failed set-up removes the fresh entry, so no uninitialised emitter stays in the world's
    // list.
    if (!SetUpEffect(row, entry, position, direction)) {
        emitters->Remove(entry);
        return nullptr;
    }
    return entry;
}

CEmitterEntry* RODAGame::SpawnAtTag(const SpawnerRow& row, ConnectionPoint* tag) {
    if (!tag)
        return nullptr;
    // The effect starts at the tag's world position and points along the tag's world direction.
    CEmitterEntry* entry = SpawnInWorld(row, tag->m_vWorldPos, tag->m_vWorldDir);
    if (entry)
        tag->m_pEffect = entry;
    return entry;
}

CEmitterEntry* RODAGame::SpawnOnObject(const SpawnerRow& row, M3DOMObject* object, uint32_t id,
                                       const CVector3& position, const CVector3& direction) {
    // The emitter hangs on the object under the caller's id rather than in the world list.
    CEmitterLink* link = object ? object->AddEmitter(id, row.kind, row.flag, 0) : nullptr;
    if (!link)
        return nullptr;
    if (!SetUpEffect(row, link->m_pEntry, position, direction)) {
        // A failed set-up unlinks the emitter from the object again.
        object->RemoveEmitter(link);
        return nullptr;
    }
    return link->m_pEntry;
}

// --- The spawners -----------------------------------------------------------------------------

CEmitterEntry* RODAGame::CreateCandleFlame(ConnectionPoint* tag, int withCone) {
    CEmitterEntry* entry = SpawnAtTag(kCandleFlame, tag);
    // Returns the flame alone when the flame fails or when no cone is asked for.
    if (!entry || !withCone)
        return entry;
    // The updraft cone goes to the tag's m_pPlug, so the tag holds both the flame and its cone.
    auto* cone = new CForceCone;
    cone->m_fStrength = kCandleConeStrength;
    cone->UpdateTransform();
    cone->m_fHalfAngle = kCandleConeHalfAngle;
    cone->UpdateTransform();
    cone->m_fAngleScale = kCandleConeAngleScale;
    cone->UpdateTransform();
    cone->m_fLength = kCandleConeLength;
    cone->UpdateTransform();
    cone->SetReach(kCandleConeReach);
    // Points straight up whatever the tag's direction, and sits at the tag's world position.
    cone->SetDirection(&kUp);
    cone->SetPosition(&tag->m_vWorldPos);
    tag->m_pPlug = cone;
    return entry;
}

CEmitterEntry* RODAGame::CreateRocketFlame(ConnectionPoint* tag) {
    return SpawnAtTag(kRocketFlame, tag);
}

CEmitterEntry* RODAGame::CreateRocketExhaust(ConnectionPoint* tag) {
    CEmitterEntry* entry = SpawnAtTag(kRocketExhaust, tag);
    if (!entry)
        return nullptr;
    CParticleSystem* system = SystemOf(entry);
    // Emission is turned on for a single step of kExhaustBurstStep and then off, so the exhaust is
    // one burst that then only ages.
    system->m_bEmitting = 1;
    system->Step(&kExhaustBurstStep);
    system->m_bEmitting = 0;
    return entry;
}

CEmitterEntry* RODAGame::CreateFuzeSparks(const CVector3& position) {
    // Placed in the world at a point, not on a tag, and left emitting.
    return SpawnInWorld(kFuzeSparks, position, kNoDirection);
}

CEmitterEntry* RODAGame::CreateSteamJet(M3DOMObject* object, const CVector3& position, const CVector3& direction,
                                        uint32_t id) {
    return SpawnOnObject(kSteamJet, object, id, position, direction);
}

CEmitterEntry* RODAGame::CreateSteamEffect(ConnectionPoint* tag) {
    return SpawnAtTag(kGas, tag);
}

CEmitterEntry* RODAGame::CreateBurnerFlame(ConnectionPoint* tag) {
    return SpawnAtTag(kBurnerFlame, tag);
}

CEmitterEntry* RODAGame::CreateExplosion(ConnectionPoint* tag) {
    if (!tag)
        return nullptr;
    // The blast and the smoke are both world effects at the same point.
    CEmitterEntry* blast = SpawnInWorld(kExplosion, tag->m_vWorldPos, tag->m_vWorldDir);
    if (!blast)
        return nullptr;
    // If the smoke fails, the blast is removed too, so neither is left half made. World() is known
    // to be valid here because the blast was spawned.
    CEmitterEntry* smoke = SpawnInWorld(kExplosionSmoke, tag->m_vWorldPos, tag->m_vWorldDir);
    if (!smoke) {
        World()->m_pEmitters->Remove(blast);
        return nullptr;
    }
    // The smoke puffs out once, over the frame it was made in.
    CParticleSystem* system = SystemOf(smoke);
    // Without a game the step is 0.0 long, so the smoke puffs over nothing.
    const double frame = m_pGame ? m_pGame->m_fStepTime : 0.0;
    system->Step(&frame);
    system->m_bEmitting = 0;
    // The tag holds the blast as its effect and the smoke as its plug. The blast is returned.
    tag->m_pEffect = blast;
    tag->m_pPlug = smoke;
    return blast;
}

CEmitterEntry* RODAGame::CreateWindEffect(ConnectionPoint* tag) {
    return SpawnAtTag(kWind, tag);
}

CEmitterEntry* RODAGame::CreateBalloonBurst(ConnectionPoint* tag) {
    return SpawnAtTag(kBalloonBurstEffect, tag);
}

CEmitterEntry* RODAGame::CreateBrickExplosion(M3DOMObject* element) {
    if (!element)
        return nullptr;
    // Placed at the element's position under id 0.
    return SpawnOnObject(kBrickBurst, element, 0, element->m_vPos, kNoDirection);
}

CEmitterEntry* RODAGame::CreateSteamCloud(ConnectionPoint* tag) {
    return SpawnAtTag(kSteamCloud, tag);
}

CEmitterEntry* RODAGame::CreateContactSparks(ConnectionPoint* tag) {
    return SpawnAtTag(kContactSparks, tag);
}

CEmitterEntry* RODAGame::AttachFuzeSparks(ConnectionPoint* tag) {
    CEmitterEntry* entry = SpawnAtTag(kFuzeSparks, tag);
    // The same sparks as CreateFuzeSparks, but recorded on the tag and stopped at once.
    if (entry)
        SystemOf(entry)->m_bEmitting = 0;
    return entry;
}
