/*
 * Builds the busy experiment by cloning templates from the world's template tree into its instance
 * tree, at grid places of ten columns filled left to right, then downward. BuildBusyExperiment
 * first takes the controller off the start screen and the certificate into the shown, unheld game
 * view. It then adds, in this order, the links, the fuzes, the lightning, the balls up to the
 * element count, the level-bar items and the sparks. The first failing step ends the build with
 * false, some with a reason in error. The connection list is updated once at the end.
 */
#include "tests/support/BusyExperiment.h"

#include "engine/graphics/ParticleSystem.h"
#include "engine/graphics/ShaderHandler.h"
#include "game/app/Game.h"
#include "game/flow/Connection.h"
#include "game/flow/ConnectionList.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/flow/StartScreenLamp.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DOMWorld.h"
#include "game/scene/3DObject.h"
#include "game/scene/EmitterList.h"

namespace {

constexpr int kColumns = 10;
constexpr float kLeft = -3.0f;
constexpr float kTop = 1.6f;
constexpr float kStepX = 0.62f;
constexpr float kStepY = 0.4f;
constexpr int kFuzePoints = 4;
constexpr int kBarItems = 3;
constexpr float kLightningPower = 5.0f;

struct Builder {
    CGame* game;
    RODAGame* controller;
    M3DOMTree* tree;
    int placed = 0;
    std::string* error;

    // Each call takes the next slot, even when the placing after it fails. For example, slot 0 is
    // (-3, 1.6) and slot 13 is column 3, row 1: (-1.14, 1.2).
    CVector3 NextPlace() {
        const int i = placed++;
        return CVector3(kLeft + static_cast<float>(i % kColumns) * kStepX,
                        kTop - static_cast<float>(i / kColumns) * kStepY, 0.0f);
    }
    M3DOMObject* Place(const char* name, const CVector3& at, M3DOMObject* parent) {
        M3DOMObject* mo = M3DOMTree::CloneMO(game->m_pWorld->m_pTemplateTree->FindByName(name), tree);
        // A null clone is reported as a missing template.
        if (!mo) {
            *error = std::string("no template ") + name;
            return nullptr;
        }
        M3DOMTree::Reparent(parent, mo);
        mo->m_bRelative = 0;
        mo->m_vPos = mo->m_vTarget = at;
        // Each placed element counts one.
        mo->m_nCount = 1;
        tree->PlaceSubtree(mo);
        return mo;
    }
    // Places both ends in consecutive slots under the level's elements and joins the first
    // connection point of `kind` on each with the kind's shader. The second end takes a slot only
    // when the first was placed.
    bool Link(const char* first, const char* second, int kind) {
        M3DOMObject* elements = controller->m_pLevel->m_pElements;
        M3DOMObject* a = Place(first, NextPlace(), elements);
        M3DOMObject* b = a ? Place(second, NextPlace(), elements) : nullptr;
        ConnectionPoint* endA = b ? a->GetConnection(kind, 0) : nullptr;
        ConnectionPoint* endB = b ? b->GetConnection(kind, 0) : nullptr;
        CShader* shader = game->m_pShaderHandler->GetShader(LinkShaderName(kind));
        CConnection* link = endA && endB ? controller->m_pConnections->Create(endA, endB, shader) : nullptr;
        if (!link) {
            *error = std::string("no link between ") + first + " and " + second;
            return false;
        }
        // The link and both of its points are pointed at each other after Create.
        link->m_pEndB = endB;
        endA->m_pLink = link;
        endB->m_pLink = link;
        return true;
    }
};

}  // namespace

bool BuildBusyExperiment(CGame* game, const BusyExperiment& busy, std::string* error) {
    RODAGame* controller = game ? game->m_pController : nullptr;
    RODALevel* level = controller ? controller->m_pLevel : nullptr;
    // The level, its elements, its level bar, the connection list and the world must all exist
    // before anything is touched.
    if (!level || !level->m_pElements || !level->m_pLevelBar || !controller->m_pConnections || !game->m_pWorld) {
        *error = "the game has no level to build in";
        return false;
    }
    if (controller->m_pStartScreenLamp)
        controller->m_pStartScreenLamp->Remove();
    controller->m_bStartScreen = 0;
    if (controller->m_pMOMenu)
        controller->m_pMOMenu->SetVisible(0);
    controller->m_pMOGame->SetVisible(1);
    controller->m_pMOGame->m_bHold = 0;
    if (controller->m_pMOCertificate)
        controller->m_pMOCertificate->SetVisible(0);
    // The rest of the build runs in the editor with the experiment stopped.
    controller->m_bModeGame = 0;

    Builder b{game, controller, game->m_pWorld->m_pInstanceTree, 0, error};
    // Every third link a cable between a battery and a lamp, the others belts between gears.
    for (int i = 0; i < busy.links; ++i) {
        // Links 0, 3, 6 and so on are cables. With the default 20 links that makes 7 cables and 13
        // belts, which use 40 slots.
        const bool cable = i % 3 == 0;
        if (!b.Link(cable ? "tmo_power_battery" : "tmo_belt_gear_small", cable ? "tmo_power_lamp" : "tmo_belt_gear_large",
                    cable ? kConnectionCable : kConnectionBelt))
            return false;
    }
    M3DOMObject* elements = level->m_pElements;
    for (int i = 0; i < busy.fuzes; ++i) {
        const CVector3 at = b.NextPlace();
        M3DOMObject* fuze = b.Place("tmo_fuze", at, elements);
        M3DOMObject* first = fuze ? fuze->GetChild(0) : nullptr;
        if (!first)
            return false;
        // The fuze's first point is cloned three more times, making four points.
        for (int k = 1; k < kFuzePoints; ++k)
            M3DOMTree::Reparent(fuze, M3DOMTree::CloneMO(first, b.tree));
        for (int k = 0; k < kFuzePoints; ++k) {
            M3DOMObject* point = fuze->GetChild(k);
            point->m_bRelative = 0;
            // The points step 0.15 to the right, and every second one sits 0.1 lower.
            point->m_vPos = CVector3(at.x + 0.15f * static_cast<float>(k), at.y - 0.1f * static_cast<float>(k % 2), 0.0f);
        }
        // The goal mark alternates 0, 1, 0 and so on across the fuzes.
        fuze->m_nGoal = i % 2 ? 1 : 0;
    }
    // Laid once, after every fuze point has its position.
    level->LayFuzePaths();
    M3DOMObject* lightning = b.Place("tmo_power_lightning", b.NextPlace(), elements);
    ConnectionPoint* power = lightning ? lightning->GetConnection(kConnectionCable, 0) : nullptr;
    if (!power) {
        *error = "no powered lightning";
        return false;
    }
    // The lightning's first cable point is given a power of 5.
    power->m_fValue = kLightningPower;
    M3DOMObject* previous = nullptr;
    // Balls fill the remaining slots. With the defaults, 40 + 5 + 1 = 46 are used, so 54 balls. No
    // ball is added when the count is already reached.
    while (b.placed < busy.elements) {
        M3DOMObject* ball = b.Place("tmo_ball_tennis", b.NextPlace(), elements);
        if (!ball)
            return false;
        // `placed` has already been advanced by NextPlace. Every 7th slot is goal 1, otherwise
        // every 11th is goal 2.
        ball->m_nGoal = b.placed % 7 == 0 ? 1 : b.placed % 11 == 0 ? 2 : 0;
        ball->m_nUnlocked = b.placed % 5 == 0 ? 1 : 0;
        // Every 9th ball targets the ball placed before it.
        if (previous && b.placed % 9 == 0)
            ball->m_pTarget = previous;
        previous = ball;
    }
    for (int i = 0; i < kBarItems; ++i) {
        // The bar items share one point outside the grid and take no slot. Their counts are 3, 8
        // and 13.
        M3DOMObject* item = b.Place("tmo_ball_tennis", CVector3(3.5f, 0.0f, 0.0f), level->m_pLevelBar);
        if (!item)
            return false;
        item->m_nCount = 3 + 5 * i;
    }
    if (controller->m_pMOLevelBarPlank)
        controller->m_pMOLevelBarPlank->m_vRot.x = -1.0f;
    for (int i = 0; i < busy.sparks; ++i) {
        // The sparks sit at x = -2, -1, 0 and so on.
        CEmitterEntry* sparks = controller->CreateFuzeSparks(CVector3(-2.0f + static_cast<float>(i), 0.0f, 0.0f));
        if (!sparks) {
            *error = "no sparks";
            return false;
        }
        SystemOf(sparks)->m_bEmitting = 1;
    }
    controller->m_pConnections->Update(0);
    return true;
}
