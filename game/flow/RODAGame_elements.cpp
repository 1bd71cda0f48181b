// The controller's operations on single elements that need its world: the gravity tube's look
// and the hammer's reach.
#include <iterator>

#include "game/files/ExperimentBody.h"
#include "game/flow/elements/ElementHelpers.h"
#include "game/flow/RODAGame.h"
#include "game/flow/SceneNames.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DOMWorld.h"
#include "game/scene/3DObject.h"

namespace {

// By gravity mode: earth, moon, none.
constexpr const char* kGravityShaders[] = {"power_gravity_earth", "power_gravity_moon", "power_gravity_non"};
static_assert(std::size(kGravityShaders) == CExperimentBody::kGravityNone + 1);
// The object of the gravity tube that shows the mode.
constexpr int kGravityTubeLook = 1;
constexpr char kHammerBearingTag[] = "Mechanic02";
constexpr char kHammerNailTag[] = "Nail";

}  // namespace

void RODAGame::SetGravityMaterial(M3DOMObject* element, int mode) {
    C3DObject* look = element ? element->GetO(kGravityTubeLook) : nullptr;
    if (!look)
        return;
    if (mode < 0 || mode >= static_cast<int>(std::size(kGravityShaders)))
        look->SetShader(nullptr);
    else
        SetShaderByName(look, kGravityShaders[mode]);
}

void RODAGame::InitHammerReach() {
    m_fHammerReach = 0.0f;
    M3DOMWorld* world = World();
    M3DOMObject* hammer = world && world->m_pTemplateTree ? world->m_pTemplateTree->FindByName(kHammerTemplate) : nullptr;
    const M3DOMObject* head = hammer ? hammer->FindByName(kHammerHeadTemplate, 0) : nullptr;
    const ConnectionPoint* bearing = head ? head->FindTag(kHammerBearingTag) : nullptr;
    const ConnectionPoint* nail = head ? head->FindTag(kHammerNailTag) : nullptr;
    if (!bearing || !nail)
        return;
    CVector3 between;
    m_fHammerReach = bearing->m_vWorldPos.Subtract(&between, nail->m_vWorldPos)->Length();
}
