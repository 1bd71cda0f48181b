// Renders one particle system of each of the controller's effect spawners side by side, with
// the default data set's effect sprites, for a person to look at: the game started on a copy of
// the pristine set, its effects spawned at points laid out in two rows and stepped, then drawn
// through the render device under the game's camera, each run long enough to show its
// shape (the bursts only a few frames, before they fill the picture). Top row, left to right:
// candle flame (lit), rocket flame (lit), rocket exhaust burst, fuze sparks, steam jet, gas
// (given a rate), burner flame (lit); bottom row: explosion with its smoke, wind (given a rate),
// balloon burst, brick burst, steam cloud, contact sparks, fuze sparks attached unlit.
// effect_spawners_png <out.png>.
#include <iterator>
#include <string>
#include <vector>

#include "engine/graphics/Camera.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/graphics/RenderCodes.h"
#include "game/flow/RODAGame.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DOMWorld.h"
#include "game/scene/3DObject.h"
#include "game/scene/EmitterList.h"
#include "tests/game/app/GameFramePicture.h"
#include "tests/game/app/GameRenderScene.h"
#include "tests/support/GameRoot.h"
#include "tests/support/ParticlePicture.h"
#include "tests/support/PixelFrame.h"
#include "tests/support/SceneWindow.h"

namespace {

constexpr int kColumns = 7;
constexpr float kColumnSpacing = 1.5f;
constexpr float kTopRow = 1.8f;
constexpr float kBottomRow = -1.8f;
constexpr double kFrame = 0.02;
// The frames each system runs, in the order of Spawn's systems (the explosion's smoke last).
constexpr int kFrames[] = {15, 15, 2, 15, 25, 25, 15, 3, 25, 2, 8, 3, 6, 15, 3};
// The elements give gas and wind their rate.
constexpr float kGasRate = 40.0f;
constexpr float kWindRate = 30.0f;
const CVector3 kEye(0.0f, 0.0f, -16.0f);
const CVector3 kTarget(0.0f, 0.0f, 0.0f);
constexpr uint32_t kBackground = 0xFF1C2433;

CVector3 Slot(int index) {
    const int column = index % kColumns;
    const float x = (static_cast<float>(column) - (kColumns - 1) * 0.5f) * kColumnSpacing;
    return CVector3(x, index < kColumns ? kTopRow : kBottomRow, 0.0f);
}


// Every spawner's system, switched on where an element would switch it on.
bool Spawn(RODAGame* c, M3DOMTree* tree, std::vector<ConnectionPoint>* tags, std::vector<CEmitterEntry*>* out) {
    const CVector3 down(0.0f, -1.0f, 0.0f);
    const CVector3 up(0.0f, 1.0f, 0.0f);
    tags->assign(2 * kColumns, ConnectionPoint{});
    for (int i = 0; i < 2 * kColumns; ++i) {
        (*tags)[i].m_vWorldPos = Slot(i);
        (*tags)[i].m_vWorldDir = up;
    }
    // The gas and the burner point down, as from a pipe's end above them.
    (*tags)[5].m_vWorldDir = down;
    (*tags)[6].m_vWorldDir = down;
    auto* holder = new M3DOMObject(tree);
    M3DOMTree::Reparent(tree->m_pRoot, holder);
    auto* brick = new M3DOMObject(tree);
    M3DOMTree::Reparent(tree->m_pRoot, brick);
    brick->m_vPos = Slot(kColumns + 3);

    ConnectionPoint* t = tags->data();
    CEmitterEntry* entries[] = {
        c->CreateCandleFlame(&t[0], 0),
        c->CreateRocketFlame(&t[1]),
        c->CreateRocketExhaust(&t[2]),
        c->CreateFuzeSparks(Slot(3)),
        c->CreateSteamJet(holder, Slot(4), CVector3(1.0f, 1.0f, 0.0f), 1),
        c->CreateSteamEffect(&t[5]),
        c->CreateBurnerFlame(&t[6]),
        c->CreateExplosion(&t[7]),
        c->CreateWindEffect(&t[8]),
        c->CreateBalloonBurst(&t[9]),
        c->CreateBrickExplosion(brick),
        c->CreateSteamCloud(&t[11]),
        c->CreateContactSparks(&t[12]),
        c->AttachFuzeSparks(&t[13]),
    };
    for (CEmitterEntry* entry : entries) {
        if (!entry)
            return false;
        out->push_back(entry);
    }
    // Lit, and given their rates.
    for (int lit : {0, 1, 6})
        SystemOf(entries[lit])->m_bEmitting = 1;
    SystemOf(entries[5])->m_fRate = kGasRate;
    SystemOf(entries[8])->m_fRate = kWindRate;
    out->push_back(static_cast<CEmitterEntry*>(t[7].m_pPlug));
    return true;
}

bool RenderFrame(CSceneWindow* window, PixelFrame* frame, std::string* error) {
    CSceneWindowGame game(window);
    if (!game.StartEngine() || game.Init() != 1 || !game.m_pController || !game.m_pWorld) {
        *error = "the game did not start (is there a display?)";
        return false;
    }
    std::vector<ConnectionPoint> tags;
    std::vector<CEmitterEntry*> entries;
    if (!Spawn(game.m_pController, game.m_pWorld->m_pInstanceTree, &tags, &entries)) {
        *error = "a spawner made nothing";
        return false;
    }
    if (entries.size() != std::size(kFrames)) {
        *error = "a system without its frame count";
        return false;
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        for (int frame = 0; frame < kFrames[i]; ++frame)
            SystemOf(entries[i])->Step(&kFrame);
    }

    CRenderDevice* device = &window->m_Device;
    CCamera* camera = game.m_pCamera;
    camera->SetEye(kEye);
    camera->SetTarget(kTarget);
    device->Clear(kClearTarget | kClearDepth, kBackground, 1.0f, 0);
    device->BeginScene();
    camera->Apply(device);
    const CMatrix identity = CMatrix::Identity();
    device->SetTransform(kTransformWorld, &identity);
    bool drawn = true;
    for (CEmitterEntry* entry : entries) {
        BeginParticles(device, entry->m_pTexture);
        drawn &= SystemOf(entry)->Render(device, 1.0f, 1.0f, camera) != 0;
    }
    EndParticles(device);
    device->EndScene();
    if (!drawn) {
        *error = "a system could not be drawn";
        return false;
    }
    *frame = window->Grab();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const auto copyPristineSet = [](const GameRoot& root, std::string* error) {
        return root.CopyFrom(BRENLOW_DATA_DIR, error);
    };
    return RunGameFramePicture("effect_spawners_png", argc, argv, copyPristineSet, &RenderFrame);
}
