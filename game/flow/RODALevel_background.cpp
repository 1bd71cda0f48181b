// The wall behind the board: one of the background templates, instanced under the level's
// "mo_background" and stored with the experiment.
#include <cstdio>
#include <cstring>
#include <iterator>

#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/flow/SceneNames.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMScripter.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DOMWorld.h"
#include "game/scene/3DObjectList.h"

namespace {

constexpr int kBackgroundCount = static_cast<int>(std::size(kBackgroundTemplates));
// The editor's key steps through the walls in this order of their indices, then starts again.
constexpr int kCyclingOrder[] = {1, 0, 2, 4, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13};
static_assert(std::size(kCyclingOrder) == std::size(kBackgroundTemplates));
// The script that clones a template of that name with nothing of its own.
constexpr char kInstanceScript[] = "%s {      } ";
constexpr int kScriptSize = 256;

}  // namespace

M3DOMObject* RODALevel::BackgroundNode() const {
    return m_pLevelMO ? m_pLevelMO->FindByName(kBackgroundNode, 0) : nullptr;
}

int RODALevel::CurrentBackground() const {
    const M3DOMObject* holder = BackgroundNode();
    const M3DOMObject* shown = holder ? holder->GetChild(0) : nullptr;
    if (!shown)
        return -1;
    for (int i = 0; i < kBackgroundCount; ++i) {
        if (strcmp(shown->m_szName, kBackgroundTemplates[i]) == 0)
            return i;
    }
    return -1;
}

void RODALevel::SetBackground(int index) {
    M3DOMWorld* world = World();
    M3DOMObject* holder = BackgroundNode();
    if (!world || !holder || index < 0 || index >= kBackgroundCount)
        return;
    holder->DeleteChildren();
    char text[kScriptSize];
    const int length = snprintf(text, sizeof text, kInstanceScript, kBackgroundTemplates[index]);
    world->m_pScripter->AddScriptMOsFromMemory(holder, text, length, 1);
    M3DOMTree* tree = world->m_pInstanceTree;
    tree->UpdateTransforms(nullptr);
    // Drawn first, behind everything.
    const M3DOMObject* shown = holder->GetChild(0);
    if (shown && shown->GetO(0))
        tree->m_pOList->MoveToFront(shown->GetO(0));
    if (m_pGame && m_pGame->m_bModeGame == 0)
        bChanged = 1;
}

void RODALevel::NextBackground() {
    const int current = CurrentBackground();
    for (int i = 0; i < kBackgroundCount; ++i) {
        if (kCyclingOrder[i] == current) {
            SetBackground(kCyclingOrder[(i + 1) % kBackgroundCount]);
            return;
        }
    }
}
