// The controller's effect set-up and its effect spawners, on the application started on the
// fixture game root with the recording render device: the sprites, shaders and connection list
// the set-up finds and makes, a missing sprite, what each shared modifier does to a particle;
// every spawner's system against its row, placed at a tag of a model the model tool makes
// (tags named as the elements name them) and stored in it; the bursts; the steam jet and the
// brick in their object's own emitter list; the candle's cone; pointing along a tag; spawners
// without a tag; and the controller deleted with systems that keep its modifiers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <iterator>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/graphics/Gfx.h"
#include "engine/graphics/GfxHandler.h"
#include "engine/graphics/ParticleConeEmitter.h"
#include "engine/graphics/ParticleEmitter.h"
#include "engine/graphics/ShaderHandler.h"
#include "game/flow/ConnectionList.h"
#include "game/flow/RODAGame.h"
#include "game/machines/AttachedEffectList.h"
#include "game/machines/ForceCone.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DOMWorld.h"
#include "game/scene/3DObject.h"
#include "game/scene/EmitterList.h"
#include "tests/support/FixtureGameRoot.h"
#include "tests/support/GameFlowFixture.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestElements.h"
#include "tests/support/ToolModel.h"

namespace roda_game_effects_test {

namespace {

// Float pi for the cone angles in the spawner rows, so they compare exactly with what the spawners
// store.
constexpr float kPi = std::numbers::pi_v<float>;

// The effect sprites by EEffectTexture, as the game's graphics name them.
const char* const kSpriteNames[] = {
    "TEXTURE_SPARKLE",          "TEXTURE_FLAME2",         "TEXTURE_FUZE",
    "TEXTURE_ROCKET_EFFECT",    "TEXTURE_STEAM_EFFECT",   "TEXTURE_EXPLOSION_EFFECT",
    "TEXTURE_BALLOON_EXPLODE_EFFECT", "TEXTURE_WIND_EFFECT", "TEXTURE_BRICK_EXPL_EFFECT",
    "TEXTURE_CONTACT",
};
// Keeps one sprite name for each texture slot, so index i in the set-up tests names the slot it
// checks; a texture added to the enum without a name here stops the build.
static_assert(std::size(kSpriteNames) == RODAGame::kEffectTextureCount);

// The shaders the controller's drawing keeps, and their fields.
struct ShaderField {
    // The name the shader handler is asked for.
    const char* name;
    // A pointer to the controller member that should hold that shader, read as controller.*field
    // so one loop covers every shader.
    CShader* RODAGame::*field;
};
// Each shader the set-up must find, with the controller field it must land in; a shader added to
// the controller needs a row here to be checked.
const ShaderField kShaders[] = {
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

// A part of the model tool with a tag of each name the effects sit at, each facing along its
// z axis: up the candle's holder, the rocket's engine and exhaust down, the pipe's end down.
constexpr const char* kTagModelName = "MODEL_TEST_EFFECT_TAGS";
// Only the Heat and Pipe01 directions are checked later: Heat, with no rotation, faces (0, 0, 1)
// in the world, and Pipe01, turned 90 about x, faces (0, -1, 0).
constexpr const char* kTagModel =
    "part box size 0.4 0.4 0.2\nend\n\n"
    "tag Heat\n    translate 0 0.25 0\nend\n"
    "tag Engine\n    rotate x 90\n    translate 0 -0.2 0\nend\n"
    "tag Explode\n    rotate x 90\n    translate 0.1 -0.2 0\nend\n"
    "tag Pipe01\n    rotate x 90\n    translate -0.2 0.1 0\nend\n"
    "tag Smoke\n    translate 0.2 0.1 0\nend\n"
    "tag Wind\n    rotate y 90\n    translate 0.2 0 0\nend\n"
    "tag Spark01\n    translate 0 0.1 0.05\nend\n"
    "tag Fuze\n    translate -0.1 -0.1 0\nend\n\n"
    "box 0 0 0 0.2 0.2 0.25\n";
// Where the element with the tags stands.
const CVector3 kElementPlace(1.5f, 0.5f, 0.0f);

// Compares each component on its own against an absolute tolerance, not the distance between the
// vectors.
bool Near(const CVector3& a, const CVector3& b, float tolerance = 1e-5f) {
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance &&
           std::fabs(a.z - b.z) <= tolerance;
}

// Only for failure messages; std::to_string prints six decimals, so values closer than that read
// the same.
std::string Text(const CVector3& v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}


// Walks the system's modifier list from its head, so comparing with an expected vector checks
// order as well as membership.
std::vector<const CParticleModifier*> ModifiersOf(const CParticleSystem* system) {
    std::vector<const CParticleModifier*> modifiers;
    for (CPointerList::Node* node = system->m_pModifiers->m_pHead; node; node = node->m_pNext)
        modifiers.push_back(static_cast<const CParticleModifier*>(node->m_data));
    return modifiers;
}

// Linear search by pointer identity in the world's emitter list; false for an empty list.
bool Listed(const CEmitterList* list, const CEmitterEntry* entry) {
    for (CPointerList::Node* node = list->m_pList->m_pHead; node; node = node->m_pNext) {
        if (node->m_data == entry)
            return true;
    }
    return false;
}

// Runs on the fixture game root with the recording render device, so textures and shaders come
// from the data the fixture writes.
class RODAGameEffectsTest : public GameFlowTest {
protected:
    void SetUp() override {
        GameFlowTest::SetUp();
        // The base set-up failing fatally leaves no game to give a device to.
        if (HasFatalFailure())
            return;
        UseRecordingDevice();
    }

    // The application started with its controller, and an element with the effect tags placed.
    void Start() {
        // The tool model must be registered before Place, because Place adds an object by
        // kTagModelName; a failed add reports the tool's error text.
        ASSERT_TRUE(StartWithController());
        std::string error;
        ASSERT_NE(AddToolModelResource(m_game->m_pGameGfx, m_game->m_pRenderDevice, kTagModelName, kTagModel, &error),
                  nullptr)
            << error;
        m_element = Place(kElementPlace);
        ASSERT_NE(m_element, nullptr);
    }
    // The instance tree holds the placed elements; the template tree is only cloned from.
    M3DOMTree* Tree() const { return m_game->m_pWorld->m_pInstanceTree; }
    // The world's emitter list, where every spawner must register its entry.
    CEmitterList* Emitters() const { return m_game->m_pWorld->m_pEmitters; }
    // A test ball with the tag model added, at the place, its tags in world space.
    M3DOMObject* Place(const CVector3& where) {
        // A clone of the template ball; null when the template is not found or cloning fails, and
        // callers assert on that.
        M3DOMObject* mo =
            M3DOMTree::CloneMO(m_game->m_pWorld->m_pTemplateTree->FindByName(test_elements::kBall), Tree());
        if (!mo)
            return nullptr;
        // Hung under the root so the tree's transform update reaches it.
        M3DOMTree::Reparent(Tree()->m_pRoot, mo);
        mo->m_vPosRel = where;
        // The world position is set as well as the relative one so the element is already in place
        // before the update below runs.
        mo->m_vPos = where;
        C3DObject* o = mo->AddO(kTagModelName, CVector3(0.0f, 0.0f, 0.0f));
        EXPECT_NE(o, nullptr);
        // Transforms first, then the tags: the tags' world positions and directions are built from
        // the matrices this update gives.
        Tree()->UpdateTransforms(nullptr);
        RefreshTags(mo);
        return mo;
    }
    // Rebuilds each object's matrix and then its connection points, the tags; needed again
    // whenever an object's scale or place changes after placing.
    static void RefreshTags(M3DOMObject* mo) {
        for (CPointerList::Node* node = mo->m_pOList->m_pHead; node; node = node->m_pNext) {
            auto* o = static_cast<C3DObject*>(node->m_data);
            o->UpdateMatrix();
            o->UpdateConnectionPoints();
        }
    }
    ConnectionPoint* Tag(const char* name) const {
        // Null when Start has not placed an element; a missing tag also records a failure naming
        // it, so a test goes on to its null check with a readable message.
        ConnectionPoint* tag = m_element ? m_element->FindTag(name) : nullptr;
        EXPECT_NE(tag, nullptr) << name;
        return tag;
    }

    M3DOMObject* m_element = nullptr;
};

// --- The set-up -------------------------------------------------------------------------------

TEST_F(RODAGameEffectsTest, TheControllerMakesItsFlagListAndHoldsTheFlagsGravity) {
    // The controller is built directly here, without the effect set-up: its attached effect list
    // exists, the connection list does not yet, gravity is -9.81 and every texture slot is empty.
    ASSERT_TRUE(StartWithGameObjects());
    const RODAGame controller(m_game.get());
    EXPECT_NE(controller.m_pAttachedEffects, nullptr);
    EXPECT_EQ(controller.m_pConnections, nullptr) << "made by the effect set-up";
    EXPECT_EQ(controller.m_fGravity, -9.81f);
    for (CTexture2D* texture : controller.m_pEffectTextures)
        EXPECT_EQ(texture, nullptr);
}

TEST_F(RODAGameEffectsTest, TheSetUpFindsEverySpriteAndShaderAndMakesTheConnectionList) {
    Start();
    const RODAGame& controller = Controller();
    // Each sprite is looked up by name in the game's graphics; its device texture must exist and
    // be the very pointer in slot i.
    for (int i = 0; i < RODAGame::kEffectTextureCount; ++i) {
        CTexture2D* expected = DeviceTextureOf(m_game->m_pGameGfx->Find(kSpriteNames[i]));
        ASSERT_NE(expected, nullptr) << kSpriteNames[i];
        EXPECT_EQ(controller.m_pEffectTextures[i], expected) << kSpriteNames[i];
    }
    for (const ShaderField& shader : kShaders) {
        CShader* expected = m_game->m_pShaderHandler->GetShader(shader.name);
        ASSERT_NE(expected, nullptr) << shader.name;
        // Reads the controller field through the member pointer and compares pointer identity with
        // the handler's shader.
        EXPECT_EQ(controller.*shader.field, expected) << shader.name;
    }
    // The plain selection shader stays null after set-up, unlike the named selection shaders
    // above.
    EXPECT_EQ(controller.m_pShaderSelection, nullptr) << "the held group's look is chosen when it is drawn";
    // The connection list is made by the set-up and given the game's render device and camera.
    ASSERT_NE(controller.m_pConnections, nullptr);
    EXPECT_EQ(controller.m_pConnections->m_pDevice, m_game->m_pRenderDevice);
    EXPECT_EQ(controller.m_pConnections->m_pCamera, m_game->m_pCamera);
    EXPECT_NE(controller.m_pMessageList, nullptr);
}

TEST_F(RODAGameEffectsTest, AMissingSpriteLeavesItsTextureNoneAndNothingElse) {
    // The wind's sprite under another name.
    const std::string script = m_root.File(fixture::kGameGfxScript);
    std::string text = ReadText(script);
    const std::string block = "[TEXTURE_WIND_EFFECT]";
    const size_t at = text.find(block);
    ASSERT_NE(at, std::string::npos) << text;
    // Only the block's header changes, so the sprite still loads, under a name the set-up does not
    // ask for.
    text.replace(at, block.size(), "[TEXTURE_WIND_EFFECT_ELSEWHERE]");
    WriteText(script, text);

    Start();
    const RODAGame& controller = Controller();
    for (int i = 0; i < RODAGame::kEffectTextureCount; ++i) {
        // Only the wind's slot is empty; every other sprite, every shader and the connection list
        // are still made.
        if (i == RODAGame::kWindTexture)
            EXPECT_EQ(controller.m_pEffectTextures[i], nullptr);
        else
            EXPECT_NE(controller.m_pEffectTextures[i], nullptr) << kSpriteNames[i];
    }
    for (const ShaderField& shader : kShaders)
        EXPECT_NE(controller.*shader.field, nullptr) << shader.name;
    EXPECT_NE(controller.m_pConnections, nullptr);

    // The wind is still made, drawn without a sprite.
    CEmitterEntry* wind = Controller().CreateWindEffect(Tag("Wind"));
    ASSERT_NE(wind, nullptr);
    EXPECT_EQ(wind->m_pTexture, nullptr);
}

// A colour affector's row: what a particle born (t = 1) and dying (t = 0) gets from it.
struct ColorRow {
    // Which affector the row checks; found through ColorAffector below.
    RODAGame::EEffectModifier affector;
    const char* name;
    bool fading;  // alpha mode 2: alpha halved with 255 t³ added
    uint32_t birth;
    uint32_t death;
    // The born particle's life; with its full life left it is at t = 1, and a life of 0 is t = 0.
    double life;
    // Sizes compared exactly after Apply, at birth and at death.
    float birthSize;
    float deathSize;
};
// The colours are compared as written, after the fading step and the packing in Expected.
const ColorRow kColorRows[] = {
    {RODAGame::kSparkleColor, "sparkle", false, 0xFFFF3F00, 0x00000000, 0.3f, 0.05f, 0.0f},
    {RODAGame::kFlameColor, "flame", false, 0x004F1F1F, 0x00000000, 0.3f, 0.1f, 0.1f},
    {RODAGame::kFuzeSparksColor, "fuze sparks", false, 0x00FFFFAF, 0x00000000, 0.5f, 0.05f, 0.0f},
    {RODAGame::kGasColor, "gas", true, 0x0000FF00, 0x00000000, 2.0f, 0.2f, 0.5f},
    {RODAGame::kRocketFlameColor, "rocket flame", false, 0x00FFFFAF, 0x00000000, 0.3f, 0.2f, 0.1f},
    {RODAGame::kRocketExhaustColor, "rocket exhaust", false, 0xFFFFFFFF, 0x00000000, 2.0f, 0.3f, 0.0f},
    {RODAGame::kSteamJetColor, "steam jet", true, 0x007F7F7F, 0x007F7F7F, 1.0f, 0.1f, 0.6f},
    {RODAGame::kExplosionColor, "explosion", true, 0xFFFFFFFF, 0xFFFF0000, 0.3f, 1.0f, 0.0f},
    {RODAGame::kExplosionSmokeColor, "explosion smoke", true, 0xFF7F7F7F, 0x007F7F7F, 0.5f, 0.5f, 3.0f},
    {RODAGame::kBalloonColor, "balloon", true, 0xFFFF0000, 0x00FF0000, 0.2f, 0.3f, 0.1f},
    {RODAGame::kWindColor, "wind", true, 0x00FFFFFF, 0x007F7F7F, 2.0f, 0.1f, 0.0f},
    {RODAGame::kBrickColor, "brick", true, 0xFFFFFFFF, 0x00FFFFFF, 0.3f, 0.2f, 0.6f},
    {RODAGame::kSteamCloudColor, "steam cloud", true, 0xFFFFFFFF, 0x00FFFFFF, 2.0f, 1.0f, 2.0f},
    {RODAGame::kContactColor, "contact", true, 0xFFFFFFFF, 0x00000000, 0.2f, 0.05f, 0.02f},
};

// The sparkle affector has its own field; every other colour id indexes m_EffectColors from
// kFlameColor, so those ids must stay contiguous and in the array's order.
const CColorAffector& ColorAffector(const RODAGame& controller, RODAGame::EEffectModifier id) {
    return id == RODAGame::kSparkleColor ? controller.m_SparkleColor
                                         : controller.m_EffectColors[id - RODAGame::kFlameColor];
}

// A colour as the affector packs it: fading halves the alpha after adding 255 t³.
uint32_t Expected(uint32_t argb, bool fading, double t) {
    if (fading) {
        // The cast truncates 255 t³ before the add, and the shift halves the sum.
        const uint32_t alpha = ((argb >> 24) + static_cast<uint32_t>(255.0 * t * t * t)) >> 1;
        argb = (argb & 0x00FFFFFFu) | (alpha << 24);
    }
    // Packed the way the particle system stores colours, so the result compares directly with
    // nColor.
    return CParticleSystem::PackColor(argb);
}

TEST_F(RODAGameEffectsTest, EveryColourAffectorTakesABornParticleToItsFirstRowAndADyingOneToItsLast) {
    Start();
    const double dt = 0.01;
    for (const ColorRow& row : kColorRows) {
        // Apply changes the affector's own state, so the const reference ColorAffector gives is
        // cast back.
        auto& affector = const_cast<CColorAffector&>(ColorAffector(Controller(), row.affector));
        CParticle born{};
        born.dLife = row.life;
        // Colour affectors are applied here without a particle system.
        affector.Apply(&born, &dt, nullptr);
        EXPECT_EQ(born.nColor, Expected(row.birth, row.fading, 1.0)) << row.name;
        EXPECT_FLOAT_EQ(born.fSize, row.birthSize) << row.name;
        CParticle dying{};
        dying.dLife = 0.0;
        // The same affector is applied to a particle with no life left, giving the row's death
        // colour and size.
        affector.Apply(&dying, &dt, nullptr);
        EXPECT_EQ(dying.nColor, Expected(row.death, row.fading, 0.0)) << row.name;
        EXPECT_FLOAT_EQ(dying.fSize, row.deathSize) << row.name;
    }
}

TEST_F(RODAGameEffectsTest, TheWobbleScaleAndPullModifiersHoldTheirSettings) {
    Start();
    RODAGame& controller = Controller();
    const double dt = 0.1;

    // The wobble: along (0.0015, 0, 0.002) by r sin(10 life r), r the system's next random.
    CParticleConeEmitter system;
    // Seeded with 3, so the wobble's random number is known before Apply.
    ASSERT_TRUE(system.Init(10, 3));
    // Read before Apply because the wobble takes the system's next random number.
    const float r = system.m_fRandom[system.m_nRandomIndex];
    CParticle shaken{};
    shaken.dLife = 0.25;
    controller.m_Wobble.Apply(&shaken, &dt, &system);
    // With life 0.25 the factor is r sin(2.5 r); the offset is that factor times 0.0015 on x and
    // 0.002 on z, and y stays 0.
    const float w = r * std::sin(10.0f * 0.25f * r);
    EXPECT_TRUE(Near(shaken.vPosition, CVector3(0.0015f * w, 0.0f, 0.002f * w), 1e-7f)) << Text(shaken.vPosition);

    // The exhaust's slowing: velocity x 0.95 a step, sinking 0.7 a second.
    CParticle slowed{};
    slowed.vVelocity = CVector3(2.0f, 4.0f, -1.0f);
    // Velocity times 0.95: (2, 4, -1) becomes (1.9, 3.8, -0.95).
    controller.m_ExhaustScale.Apply(&slowed, &dt, &system);
    EXPECT_TRUE(Near(slowed.vVelocity, CVector3(1.9f, 3.8f, -0.95f))) << Text(slowed.vVelocity);
    // The particle starts at y = 0 and sinks 0.7 a second for 0.1 s: 0.7 × 0.1 = 0.07, so it ends
    // at y = -0.07.
    EXPECT_NEAR(slowed.vPosition.y, -0.07f, 1e-6f);

    // The contact sparks' pull: 20 a second downwards.
    CParticle pulled{};
    // A particle at rest pulled at 20 a second for 0.1 s: its y velocity becomes -2.
    controller.m_ContactGravity.Apply(&pulled, &dt, &system);
    EXPECT_NEAR(pulled.vVelocity.y, -2.0f, 1e-5f);
}

// --- The spawners -------------------------------------------------------------------------------

// A spawner's row: what it makes and with what. Cone rows give the angles, standard rows the
// sphere's extent and the direction particles leave along.
struct SpawnerRow {
    const char* name;
    const char* tag;  // where it is made; none for a spawner given a position or an object
    // Called with the controller, the row's tag (null when the row has none) and the placed
    // element.
    std::function<CEmitterEntry*(RODAGame&, ConnectionPoint*, M3DOMObject*)> spawn;
    // True when the entry must hold a cone emitter, false for a standard sphere emitter; exactly
    // one of the two is set.
    bool cone;
    RODAGame::EEffectTexture texture;
    // Compared with the entry's first parameter; the second must always be 0.
    uint32_t flag;
    uint32_t capacity;
    float life, rate, size, sizeVar, speed, speedVar;
    // Checked on cone emitters only.
    float angleA, angleB, spreadA, spreadB;
    // The sphere's x extent; this and the direction are checked on standard emitters only.
    float extent;
    CVector3 emitDirection;
    // The emitter's own colour, on either kind; 0 on most cone rows.
    uint32_t color;
    // The modifiers the system must carry, in the order listed.
    std::vector<RODAGame::EEffectModifier> modifiers;
    bool emitting;
};

// Filler direction for cone rows, where the direction is not read.
const CVector3 kNone3(0.0f, 0.0f, 0.0f);
// The fuze sparks take a world position rather than a tag.
const CVector3 kFuzeSparksPlace(-1.0f, 0.25f, 0.0f);
const CVector3 kSteamJetPlace(0.5f, -0.5f, 0.0f);
const CVector3 kSteamJetDirection(1.0f, 1.0f, 0.0f);
// The steam jet's id on its object, through which FindEmitter finds it.
constexpr uint32_t kSteamJetID = 7;

// Built freshly on each call because the rows hold lambdas.
std::vector<SpawnerRow> SpawnerRows() {
    using R = RODAGame;
    // Turns a spawner that takes only a tag into the three-argument form of the rows.
    auto atTag = [](CEmitterEntry* (RODAGame::*spawner)(ConnectionPoint*)) {
        return [spawner](RODAGame& c, ConnectionPoint* tag, M3DOMObject*) { return (c.*spawner)(tag); };
    };
    return {
        {"candle flame", "Heat", [](RODAGame& c, ConnectionPoint* tag, M3DOMObject*) {
             // Called with 0, the form that leaves the holder without a force cone, as the candle
             // tests further down check.
             return c.CreateCandleFlame(tag, 0);
         }, true, R::kSparkleTexture, 0, 100, 0.3f, 100.0f, 0.1f, 1.0f, 0.5f, 1.0f, kPi / 2, kPi / 2, 0.0f, 0.0f,
         0.0f, kNone3, 0, {R::kSparkleColor, R::kWobble}, false},
        {"rocket flame", "Engine", atTag(&RODAGame::CreateRocketFlame), true, R::kRocketTexture, 0, 2000, 0.3f,
         500.0f, 1.0f, 0.0f, 6.0f, 1.0f, kPi / 2, kPi, 0.0f, 0.2f, 0.0f, kNone3, 0, {R::kRocketFlameColor}, false},
        {"rocket exhaust", "Explode", atTag(&RODAGame::CreateRocketExhaust), true, R::kRocketTexture, 0, 2000, 2.0f,
         10000.0f, 1.0f, 0.0f, 10.0f, 0.75f, kPi, kPi, kPi, kPi, 0.0f, kNone3, 0,
         {R::kRocketExhaustColor, R::kExhaustScale}, false},
        {"fuze sparks", nullptr, [](RODAGame& c, ConnectionPoint*, M3DOMObject*) {
             return c.CreateFuzeSparks(kFuzeSparksPlace);
         }, true, R::kFuzeTexture, 0, 1000, 0.5f, 150.0f, 0.1f, 0.0f, 0.3f, 0.5f, kPi / 2, kPi, kPi, kPi, 0.0f,
         kNone3, 0, {R::kFuzeSparksColor}, true},
        {"steam jet", nullptr, [](RODAGame& c, ConnectionPoint*, M3DOMObject* element) {
             return c.CreateSteamJet(element, kSteamJetPlace, kSteamJetDirection, kSteamJetID);
         }, true, R::kSteamTexture, 1, 1000, 1.0f, 25.0f, 0.0f, 0.0f, 1.0f, 0.25f, kPi / 2, kPi, 0.0f, 0.1f, 0.0f,
         kNone3, 0, {R::kSteamJetColor}, true},
        {"gas", "Pipe01", atTag(&RODAGame::CreateSteamEffect), true, R::kSteamTexture, 1, 1000, 2.0f, 0.0f, 0.0f,
         0.0f, 0.0f, 0.25f, kPi / 2, kPi, 0.0f, 0.0f, 0.0f, kNone3, 0, {R::kGasColor}, true},
        {"burner flame", "Pipe01", atTag(&RODAGame::CreateBurnerFlame), true, R::kFlameTexture, 0, 1000, 0.3f,
         250.0f, 0.1f, 0.0f, 1.0f, 0.1f, kPi / 2, kPi, 0.0f, 0.0f, 0.0f, kNone3, 0, {R::kFlameColor}, false},
        {"explosion", "Explode", atTag(&RODAGame::CreateExplosion), true, R::kExplosionTexture, 1, 1000, 0.3f,
         2500.0f, 0.0f, 0.0f, 4.0f, 1.0f, kPi / 2, 0.0f, 0.0f, kPi, 0.0f, kNone3, 0, {R::kExplosionColor}, true},
        {"wind", "Wind", atTag(&RODAGame::CreateWindEffect), false, R::kWindTexture, 1, 200, 2.0f, 0.0f, 0.0f, 0.0f,
         0.0f, 0.5f, 0.0f, 0.0f, 0.0f, 0.0f, 0.5f, CVector3(1.0f, 0.0f, 0.0f), 0, {R::kWindColor}, true},
        {"balloon burst", "Explode", atTag(&RODAGame::CreateBalloonBurst), true, R::kBalloonTexture, 1, 1000, 0.1f,
         2500.0f, 0.3f, 1.0f, 8.0f, 1.0f, kPi / 2, 0.0f, 0.0f, kPi, 0.0f, kNone3, 0x9FCF0000, {}, true},
        {"brick explosion", nullptr, [](RODAGame& c, ConnectionPoint*, M3DOMObject* element) {
             return c.CreateBrickExplosion(element);
         }, false, R::kBrickTexture, 1, 1000, 0.3f, 300.0f, 1.0f, 1.0f, 0.1f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.05f,
         CVector3(0.0f, -1.0f, 0.0f), 0xFFFFFFFF, {R::kBrickColor}, true},
        {"steam cloud", "Smoke", atTag(&RODAGame::CreateSteamCloud), false, R::kSteamTexture, 1, 1000, 2.0f,
         1500.0f, 1.0f, 1.0f, 0.5f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.25f, CVector3(0.0f, 1.0f, 0.0f), 0xFFFFFFFF,
         {R::kSteamCloudColor}, true},
        {"contact sparks", "Spark01", atTag(&RODAGame::CreateContactSparks), true, R::kContactTexture, 0, 1000, 0.2f,
         500.0f, 0.0f, 0.0f, 2.0f, 1.0f, kPi / 2, 0.0f, 0.0f, kPi, 0.0f, kNone3, 0,
         {R::kContactColor, R::kContactGravity}, true},
        {"attached fuze sparks", "Fuze", atTag(&RODAGame::AttachFuzeSparks), true, R::kFuzeTexture, 0, 1000, 0.5f,
         150.0f, 0.1f, 0.0f, 0.3f, 0.5f, kPi / 2, kPi, kPi, kPi, 0.0f, kNone3, 0, {R::kFuzeSparksColor}, false},
    };
}

// Maps a modifier id to the controller member it names; the default reaches m_EffectColors from
// kFlameColor, as ColorAffector does.
const CParticleModifier* Modifier(const RODAGame& c, RODAGame::EEffectModifier id) {
    switch (id) {
    case RODAGame::kSparkleColor:
        return &c.m_SparkleColor;
    case RODAGame::kWobble:
        return &c.m_Wobble;
    case RODAGame::kContactGravity:
        return &c.m_ContactGravity;
    case RODAGame::kExhaustScale:
        return &c.m_ExhaustScale;
    default:
        return &c.m_EffectColors[id - RODAGame::kFlameColor];
    }
}

TEST_F(RODAGameEffectsTest, EverySpawnerMakesItsRowsSystemAtItsPlace) {
    Start();
    RODAGame& controller = Controller();
    for (const SpawnerRow& row : SpawnerRows()) {
        // Names the row in every failure inside the loop.
        SCOPED_TRACE(row.name);
        // Rows without a tag pass null; their spawners take a position or the element instead.
        ConnectionPoint* tag = row.tag ? Tag(row.tag) : nullptr;
        CEmitterEntry* entry = row.spawn(controller, tag, m_element);
        ASSERT_NE(entry, nullptr);
        // Every spawned entry must be registered in the world's emitter list.
        EXPECT_TRUE(Listed(Emitters(), entry));
        EXPECT_EQ(entry->m_pConeEmitter != nullptr, row.cone);
        EXPECT_EQ(entry->m_pEmitter != nullptr, !row.cone);
        EXPECT_EQ(entry->m_nParam1, row.flag);
        EXPECT_EQ(entry->m_nParam2, 0u);
        // The entry's sprite is the controller's own slot, and a non-null one, since every sprite
        // is present in the fixture.
        EXPECT_EQ(entry->m_pTexture, controller.m_pEffectTextures[row.texture]);
        EXPECT_NE(entry->m_pTexture, nullptr);

        const CParticleSystem* system = SystemOf(entry);
        // Exact float compares hold because each row copies the literals the spawner uses.
        EXPECT_EQ(system->m_nCapacity, row.capacity);
        EXPECT_EQ(system->m_fLife, row.life);
        EXPECT_EQ(system->m_fRate, row.rate);
        EXPECT_EQ(system->m_fSize, row.size);
        EXPECT_EQ(system->m_fSizeVar, row.sizeVar);
        EXPECT_EQ(system->m_fSpeed, row.speed);
        EXPECT_EQ(system->m_fSpeedVar, row.speedVar);
        EXPECT_EQ(system->m_bEmitting != 0, row.emitting);
        // Angles, spreads and colour for cone emitters; the else branch checks shape, extent,
        // direction and colour for standard ones.
        if (const CParticleConeEmitter* cone = entry->m_pConeEmitter) {
            EXPECT_EQ(cone->m_fAngleA, row.angleA);
            EXPECT_EQ(cone->m_fAngleB, row.angleB);
            EXPECT_EQ(cone->m_fSpreadA, row.spreadA);
            EXPECT_EQ(cone->m_fSpreadB, row.spreadB);
            EXPECT_EQ(cone->m_nColor, row.color);
        } else {
            const CParticleEmitter* standard = entry->m_pEmitter;
            EXPECT_EQ(standard->m_nShape, CParticleEmitter::kShapeSphere);
            EXPECT_EQ(standard->m_vExtent.x, row.extent);
            EXPECT_TRUE(Near(standard->m_vDirection, row.emitDirection)) << Text(standard->m_vDirection);
            EXPECT_EQ(standard->m_nColor, row.color);
        }
        std::vector<const CParticleModifier*> expected;
        for (RODAGame::EEffectModifier id : row.modifiers)
            expected.push_back(Modifier(controller, id));
        // Pointer identity with the controller's members, and the same order.
        EXPECT_EQ(ModifiersOf(system), expected);

        // A tagged spawner also stores its entry in the tag and places its system at the tag's
        // world position.
        if (tag) {
            EXPECT_EQ(tag->m_pEffect, entry);
            EXPECT_TRUE(Near(system->m_vPosition, tag->m_vWorldPos)) << Text(system->m_vPosition);
        }
    }
}

// A spawner's seed: the generator's next number modulo the range, or a fixed one (range 0).
struct SeedRow {
    const char* name;
    std::function<CEmitterEntry*(RODAGame&)> spawn;
    // 0 means the spawner does not draw from the generator and uses the fixed seed.
    uint32_t range;
    uint32_t fixed;
};

// The system's whole random table, copied so two systems compare element by element.
std::vector<float> RandomTable(const CParticleSystem* system) {
    return std::vector<float>(std::begin(system->m_fRandom), std::end(system->m_fRandom));
}

TEST_F(RODAGameEffectsTest, TheSpawnersSeedTheirSystemsFromTheProjectsGenerator) {
    Start();
    const SeedRow rows[] = {
        {"fuze sparks", [](RODAGame& c) { return c.CreateFuzeSparks(kFuzeSparksPlace); }, 100, 0},
        {"rocket exhaust", [this](RODAGame& c) { return c.CreateRocketExhaust(Tag("Explode")); }, 1000, 0},
        {"candle flame", [this](RODAGame& c) { return c.CreateCandleFlame(Tag("Heat"), 0); }, 0, 2},
    };
    // Any fixed start works; the expected seed and the spawner must begin from the same generator
    // state.
    constexpr unsigned kStart = 4242;
    for (const SeedRow& row : rows) {
        SCOPED_TRACE(row.name);
        SeedRandomNumbers(kStart);
        // For example the fuze sparks expect the generator's next number modulo 100; the candle
        // always expects 2.
        const uint32_t seed = row.range ? static_cast<uint32_t>(NextRandomNumber()) % row.range : row.fixed;
        // Reseeded so the spawner draws the same number just taken for the expected seed, not the
        // one after it.
        SeedRandomNumbers(kStart);
        CEmitterEntry* entry = row.spawn(Controller());
        ASSERT_NE(entry, nullptr);
        CParticleConeEmitter reference;
        // A system seeded with the expected seed gives the random table the spawner's system must
        // have.
        ASSERT_TRUE(reference.Init(1, seed));
        EXPECT_EQ(RandomTable(SystemOf(entry)), RandomTable(&reference));
    }
}

TEST_F(RODAGameEffectsTest, TheSpawnersWithoutAPlaceGiveTheirsOrTheObjects) {
    Start();
    RODAGame& controller = Controller();
    // The fuze sparks sit at the position given.
    CEmitterEntry* sparks = controller.CreateFuzeSparks(kFuzeSparksPlace);
    ASSERT_NE(sparks, nullptr);
    EXPECT_TRUE(Near(sparks->m_pConeEmitter->m_vPosition, kFuzeSparksPlace));

    // The brick explosion takes the element's world position and is stored on the element under id
    // 0.
    CEmitterEntry* brick = controller.CreateBrickExplosion(m_element);
    ASSERT_NE(brick, nullptr);
    EXPECT_TRUE(Near(brick->m_pEmitter->m_vPosition, m_element->m_vPos));
    ASSERT_NE(m_element->FindEmitter(0), nullptr);
    EXPECT_EQ(m_element->FindEmitter(0)->m_pEntry, brick);
}

TEST_F(RODAGameEffectsTest, TheSteamJetGoesWithItsObject) {
    Start();
    M3DOMObject* boiler = Place(CVector3(-1.0f, 0.0f, 0.0f));
    ASSERT_NE(boiler, nullptr);
    // Counted before the jet, so the check is for exactly one new entry.
    const int before = Emitters()->m_pList->m_nCount;
    CEmitterEntry* jet = Controller().CreateSteamJet(boiler, kSteamJetPlace, kSteamJetDirection, kSteamJetID);
    ASSERT_NE(jet, nullptr);
    EXPECT_EQ(Emitters()->m_pList->m_nCount, before + 1);
    ASSERT_NE(boiler->FindEmitter(kSteamJetID), nullptr);
    EXPECT_EQ(boiler->FindEmitter(kSteamJetID)->m_pEntry, jet);
    EXPECT_TRUE(Near(jet->m_pConeEmitter->m_vPosition, kSteamJetPlace));

    // Removing the boiler from the tree also takes its jet out of the world's emitter list.
    Tree()->m_pRoot->RemoveChild(boiler, 1);
    EXPECT_EQ(Emitters()->m_pList->m_nCount, before);
    EXPECT_FALSE(Listed(Emitters(), jet));
}

// The exhaust makes its 250 sparks at creation and is not left emitting.
TEST_F(RODAGameEffectsTest, TheRocketExhaustBurstsOnceWith250Sparks) {
    Start();
    CEmitterEntry* exhaust = Controller().CreateRocketExhaust(Tag("Explode"));
    ASSERT_NE(exhaust, nullptr);
    CParticleConeEmitter* system = exhaust->m_pConeEmitter;
    EXPECT_EQ(system->m_nLive, 250u);
    EXPECT_EQ(system->m_bEmitting, 0);
    // The sparks live 2 s: ten steps later the same ones are there, and no others.
    const double dt = 0.01;
    // Ten steps of 0.01 s make 0.1 s, far within the 2 s life, so no spark dies and none is born.
    for (int i = 0; i < 10; ++i)
        system->Step(&dt);
    EXPECT_EQ(system->m_nLive, 250u);
}

TEST_F(RODAGameEffectsTest, TheExplosionsSmokePuffsOnceOverTheFrameAndSitsInThePlug) {
    Start();
    // The smoke's burst is sized by the step time, so it is set before the explosion is made.
    m_game->m_fStepTime = 0.02;
    ConnectionPoint* tag = Tag("Explode");
    CEmitterEntry* blast = Controller().CreateExplosion(tag);
    ASSERT_NE(blast, nullptr);
    // The smoke is a second entry kept in the tag's plug, apart from the blast in the tag's
    // effect.
    ASSERT_NE(tag->m_pPlug, nullptr);
    auto* smoke = static_cast<CEmitterEntry*>(tag->m_pPlug);
    EXPECT_NE(smoke, blast);
    EXPECT_TRUE(Listed(Emitters(), smoke));
    ASSERT_NE(smoke->m_pEmitter, nullptr);
    EXPECT_EQ(smoke->m_nParam1, 1u);
    EXPECT_EQ(smoke->m_pTexture, Controller().m_pEffectTextures[RODAGame::kSteamTexture]);
    CParticleEmitter* system = smoke->m_pEmitter;
    EXPECT_EQ(system->m_nCapacity, 1000u);
    EXPECT_EQ(system->m_fLife, 0.5f);
    EXPECT_EQ(system->m_fRate, 500.0f);
    EXPECT_EQ(system->m_fSpeed, 0.5f);
    EXPECT_EQ(system->m_fSpeedVar, 1.0f);
    EXPECT_EQ(system->m_vExtent.x, 0.5f);
    EXPECT_TRUE(Near(system->m_vDirection, CVector3(0.0f, 1.0f, 0.0f)));
    EXPECT_EQ(ModifiersOf(system),
              std::vector<const CParticleModifier*>{&Controller().m_EffectColors[RODAGame::kExplosionSmokeColor -
                                                                                 RODAGame::kFlameColor]});
    // 500 a second over the 0.02 s frame, then no more.
    EXPECT_EQ(system->m_nLive, 10u);
    // Its emitting is off after the burst, so stepping adds nothing and the 0.5 s life keeps all
    // 10 alive after 0.01 s.
    EXPECT_EQ(system->m_bEmitting, 0);
    const double dt = 0.01;
    system->Step(&dt);
    EXPECT_EQ(system->m_nLive, 10u);
}

TEST_F(RODAGameEffectsTest, ACandleWithoutACandleConeStillGetsItsFlameUnlit) {
    Start();
    ConnectionPoint* holder = Tag("Heat");
    // With 0 the flame is still made and stored in the holder, unlit, and the plug stays empty.
    CEmitterEntry* flame = Controller().CreateCandleFlame(holder, 0);
    ASSERT_NE(flame, nullptr);
    EXPECT_EQ(holder->m_pEffect, flame);
    EXPECT_EQ(flame->m_pConeEmitter->m_bEmitting, 0);
    EXPECT_EQ(holder->m_pPlug, nullptr);
}

TEST_F(RODAGameEffectsTest, ACandlesConePushesFullyAtTheHolderAndNotAtItsReach) {
    Start();
    ConnectionPoint* holder = Tag("Heat");
    // With 1 the holder's plug holds a force cone as well as the unlit flame.
    CEmitterEntry* flame = Controller().CreateCandleFlame(holder, 1);
    ASSERT_NE(flame, nullptr);
    EXPECT_EQ(flame->m_pConeEmitter->m_bEmitting, 0);
    auto* cone = static_cast<CForceCone*>(holder->m_pPlug);
    ASSERT_NE(cone, nullptr);
    EXPECT_EQ(cone->m_fStrength, 1.0f);
    EXPECT_TRUE(Near(cone->m_vAnchor, holder->m_vWorldPos));
    // The cone's axis is world up, though the Heat tag itself faces (0, 0, 1).
    EXPECT_TRUE(Near(cone->m_vAxis, CVector3(0.0f, 1.0f, 0.0f))) << Text(cone->m_vAxis);
    // The apex lies below the holder, the field begins at the holder and reaches 0.8 above it.
    EXPECT_LT(cone->m_vApex.y, holder->m_vWorldPos.y);
    EXPECT_NEAR(holder->m_vWorldPos.y - cone->m_vApex.y, cone->m_fMinDist, 1e-5f);
    EXPECT_NEAR(cone->m_fReach - cone->m_fMinDist, 0.8f, 1e-5f);

    float strength = 0.0f;
    // Just beyond the apex's minimum distance, which lies at the holder, the strength is full.
    const CVector3 start(holder->m_vWorldPos.x, cone->m_vApex.y + cone->m_fMinDist * 1.0001f, holder->m_vWorldPos.z);
    EXPECT_EQ(cone->Influence(&start, &strength, nullptr), 1);
    EXPECT_NEAR(strength, 1.0f, 1e-3f);
    // At the full reach above the apex the strength has fallen to 0.
    const CVector3 reach(holder->m_vWorldPos.x, cone->m_vApex.y + cone->m_fReach, holder->m_vWorldPos.z);
    cone->Influence(&reach, &strength, nullptr);
    EXPECT_NEAR(strength, 0.0f, 1e-5f);
    // The element's release frees the cone; here the test does.
    delete cone;
    // Cleared so nothing later reaches the freed cone through the tag.
    holder->m_pPlug = nullptr;
}

// A pointed spawner's particles and the direction they leave along, within the cone's spread.
struct PointedRow {
    const char* name;
    std::function<CEmitterEntry*(RODAGame&, M3DOMObject*)> spawn;
    // The unit direction the particles must leave along.
    CVector3 direction;
    // The largest angle, in radians, between a particle's velocity and the direction; 0 means
    // parallel.
    float spread;
};

TEST_F(RODAGameEffectsTest, PointedSpawnersSendTheirParticlesAlongTheirDirection) {
    Start();
    ConnectionPoint* pipe = Tag("Pipe01");
    // The expected directions below rest on these two tag directions.
    ASSERT_TRUE(Near(pipe->m_vWorldDir, CVector3(0.0f, -1.0f, 0.0f))) << Text(pipe->m_vWorldDir);
    ASSERT_TRUE(Near(Tag("Heat")->m_vWorldDir, CVector3(0.0f, 0.0f, 1.0f))) << Text(Tag("Heat")->m_vWorldDir);
    // The steam jet's (1, 1, 0) direction normalised is (√0.5, √0.5, 0).
    const float diagonal = std::sqrt(0.5f);
    const PointedRow rows[] = {
        {"burner flame along its pipe's end", [pipe](RODAGame& c, M3DOMObject*) { return c.CreateBurnerFlame(pipe); },
         CVector3(0.0f, -1.0f, 0.0f), 0.0f},
        {"gas along its pipe's end", [pipe](RODAGame& c, M3DOMObject*) { return c.CreateSteamEffect(pipe); },
         CVector3(0.0f, -1.0f, 0.0f), 0.0f},
        {"rocket flame down, whatever its tag", [this](RODAGame& c, M3DOMObject*) {
             // Given the Heat tag, which faces +z, the rocket flame still sends its particles
             // down.
             return c.CreateRocketFlame(Tag("Heat"));
         }, CVector3(0.0f, -1.0f, 0.0f), 0.2f},
        {"steam jet along its direction", [](RODAGame& c, M3DOMObject* element) {
             return c.CreateSteamJet(element, kSteamJetPlace, kSteamJetDirection, kSteamJetID);
         }, CVector3(diagonal, diagonal, 0.0f), 0.1f},
    };
    for (const PointedRow& row : rows) {
        SCOPED_TRACE(row.name);
        CEmitterEntry* entry = row.spawn(Controller(), m_element);
        ASSERT_NE(entry, nullptr);
        CParticleConeEmitter* system = entry->m_pConeEmitter;
        // Lit, and given the rate and speed (the gas has none of its own) its element gives.
        system->m_bEmitting = 1;
        system->m_fRate = 500.0f;
        if (system->m_fSpeed == 0.0f)
            system->m_fSpeed = 1.0f;
        // At 500 a second, 0.02 s makes about ten particles to check.
        const double dt = 0.02;
        system->Step(&dt);
        ASSERT_GT(system->m_nLive, 0u);
        for (uint32_t i = 0; i < system->m_nLive; ++i) {
            const CVector3& v = system->m_pParticles[i].vVelocity;
            const float speed = v.Length();
            ASSERT_GT(speed, 0.0f);
            // The cosine of the angle between the velocity and the direction; within the spread it
            // is at least cos(spread), less a small slack.
            const float along = (v.x * row.direction.x + v.y * row.direction.y + v.z * row.direction.z) / speed;
            EXPECT_GE(along, std::cos(row.spread) - 1e-5f) << Text(v);
        }
    }
}

TEST_F(RODAGameEffectsTest, ATagWithoutADirectionKeepsTheOrientationTheSystemWasMadeWith) {
    Start();
    // The element scaled to nothing: its tags have no direction.
    C3DObject* o = m_element->FindOByName(kTagModelName);
    ASSERT_NE(o, nullptr);
    // Scaled to nothing, and the tags rebuilt, so every tag's world direction is the zero vector.
    o->m_vOwnScale = CVector3(0.0f, 0.0f, 0.0f);
    RefreshTags(m_element);
    ConnectionPoint* pipe = Tag("Pipe01");
    ASSERT_EQ(pipe->m_vWorldDir.Length(), 0.0f);
    CEmitterEntry* gas = Controller().CreateSteamEffect(pipe);
    ASSERT_NE(gas, nullptr);
    // With no direction to follow, the system keeps the identity orientation, (0, 0, 0, 1).
    const CQuaternion& q = gas->m_pConeEmitter->m_qOrientation;
    EXPECT_EQ(q.x, 0.0f);
    EXPECT_EQ(q.y, 0.0f);
    EXPECT_EQ(q.z, 0.0f);
    EXPECT_EQ(q.w, 1.0f);
}

TEST_F(RODAGameEffectsTest, ASpawnerWithoutATagOrObjectMakesNothing) {
    Start();
    RODAGame& c = Controller();
    // Counted once; every null call must leave it as it was.
    const int before = Emitters()->m_pList->m_nCount;
    // Every spawner taking a tag or an object, each given null; the fuze sparks are left out
    // because they take a position.
    const std::function<CEmitterEntry*()> spawners[] = {
        [&] { return c.CreateCandleFlame(nullptr, 1); },
        [&] { return c.CreateRocketFlame(nullptr); },
        [&] { return c.CreateRocketExhaust(nullptr); },
        [&] { return c.CreateSteamJet(nullptr, kSteamJetPlace, kSteamJetDirection, kSteamJetID); },
        [&] { return c.CreateSteamEffect(nullptr); },
        [&] { return c.CreateBurnerFlame(nullptr); },
        [&] { return c.CreateExplosion(nullptr); },
        [&] { return c.CreateWindEffect(nullptr); },
        [&] { return c.CreateBalloonBurst(nullptr); },
        [&] { return c.CreateBrickExplosion(nullptr); },
        [&] { return c.CreateSteamCloud(nullptr); },
        [&] { return c.CreateContactSparks(nullptr); },
        [&] { return c.AttachFuzeSparks(nullptr); },
    };
    for (const auto& spawn : spawners) {
        EXPECT_EQ(spawn(), nullptr);
        EXPECT_EQ(Emitters()->m_pList->m_nCount, before);
    }
}

TEST_F(RODAGameEffectsTest, AControllerWithoutAWorldMakesNoEffect) {
    Start();
    // A controller made without a game; its effect set-up still runs.
    RODAGame lone(nullptr);
    lone.InitEffects();
    ConnectionPoint* heat = Tag("Heat");
    const int before = Emitters()->m_pList->m_nCount;
    // The tag is real here, yet nothing is made and the tag's effect and plug are left empty.
    EXPECT_EQ(lone.CreateCandleFlame(heat, 1), nullptr);
    EXPECT_EQ(lone.CreateExplosion(heat), nullptr);
    EXPECT_EQ(lone.CreateFuzeSparks(kFuzeSparksPlace), nullptr);
    EXPECT_EQ(heat->m_pEffect, nullptr);
    EXPECT_EQ(heat->m_pPlug, nullptr);
    EXPECT_EQ(Emitters()->m_pList->m_nCount, before);
    // No sprite slot is filled, and the connection list is made with no device.
    for (CTexture2D* texture : lone.m_pEffectTextures)
        EXPECT_EQ(texture, nullptr);
    ASSERT_NE(lone.m_pConnections, nullptr);
    EXPECT_EQ(lone.m_pConnections->m_pDevice, nullptr);
}

TEST_F(RODAGameEffectsTest, DeletingTheControllerUnlinksItsModifiersFromTheSystemsThatStay) {
    Start();
    // Both systems carry the controller's modifiers, the sparks their colour and pull, the exhaust
    // its colour and slowing.
    CEmitterEntry* sparks = Controller().CreateContactSparks(Tag("Spark01"));
    CEmitterEntry* exhaust = Controller().CreateRocketExhaust(Tag("Explode"));
    ASSERT_NE(sparks, nullptr);
    ASSERT_NE(exhaust, nullptr);
    // An attached effect pointing at the controller's gravity is pending when the controller is
    // deleted.
    Controller().m_pAttachedEffects->Add(CVector3(0.0f, 0.0f, 0.0f), nullptr, &Controller().m_fGravity);
    delete m_game->m_pController;
    // Cleared so the game holds no pointer to the freed controller.
    m_game->m_pController = nullptr;
    // The systems stay in the world, their modifiers gone, and step on their own.
    EXPECT_TRUE(ModifiersOf(sparks->m_pConeEmitter).empty());
    EXPECT_TRUE(ModifiersOf(exhaust->m_pConeEmitter).empty());
    const double dt = 0.01;
    // The systems are stepped once more after the controller is gone; the test asks nothing more
    // of the update than that it returns.
    Emitters()->Update(dt);
}

}  // namespace

}  // namespace roda_game_effects_test
