// The burning fuze in the per-element pass: its sound loops on a voice of its own while a front
// burns, and its fronts move on by the step's time.
#include "game/flow/FuzePath.h"
#include "game/flow/RODALevel.h"
#include "game/flow/RODALevel_pass_local.h"
#include "game/scene/3DOMObject.h"

namespace {

constexpr char kSoundFuze[] = "SOUND_FX_FUZE";

}  // namespace

CScriptSound* RODALevel::FuzeSound() {
    return KeptSound(&m_pFuzeSound, kSoundFuze);
}

void element_pass::UpdateFuzeSound(RODALevel& level, M3DOMObject* element) {
    const CFuzePath* path = element->m_pFuzePath;
    if (!path)
        return;
    LoopWhile(path->m_pList->m_nCount > 0, level.FuzeSound(), element);
}

void element_pass::BurnFuzeOn(M3DOMObject* element, const PassClock& clock) {
    if (element->m_pFuzePath)
        element->m_pFuzePath->Update(clock.dt);
}
