/*
 * Null-tolerant setters for board scene nodes the flow changes between screens: hiding, leaning
 * the start/stop lever, spinning the button board and moving the experiment counters.
 */
#include "game/flow/BoardControls.h"

#include <initializer_list>

#include "game/flow/RODAGame.h"
#include "game/flow/SceneNames.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/FlipCounter.h"

void HideNode(M3DOMObject* mo) {
    if (mo)
        mo->SetVisible(0);
}

void HideCounter(CFlipCounter* counter) {
    if (counter)
        counter->SetVisible(0);
}

// The lever is the first child of the node named kStartStopSwitch under the game root; if the
// root, that node or the child is missing, nothing changes.
void SetStartStopLever(RODAGame& game, float angle) {
    M3DOMObject* root = game.m_pMOGame;
    M3DOMObject* lever = root ? root->FindByName(kStartStopSwitch, 0) : nullptr;
    lever = lever ? lever->GetChild(0) : nullptr;
    if (lever)
        lever->m_vRot.z = angle;
}

void TurnButtonBoard(RODAGame& game, float rate, const char* shownGroup) {
    M3DOMObject* board = game.m_pMOButtonBoard;
    if (!board)
        return;
    // Only the spin rate is set here; the shown group is found under the board itself, and a
    // missing group is skipped.
    board->m_vAngularVelocity.x = rate;
    if (M3DOMObject* group = board->FindByName(shownGroup, 0))
        group->SetVisible(1);
}

void SetCountersTarget(RODAGame& game, float y) {
    // Only the target height is set, and a missing counter is skipped.
    for (M3DOMObject* counter : {game.m_pMOScoreLevel, game.m_pMOScoreLevelBonus}) {
        if (counter)
            counter->m_vTargetRel.y = y;
    }
}
