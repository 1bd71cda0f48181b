// What the fixed step's tests run and read back: sub-steps of the application's fixed step,
// and the value a score counter's rollers stand on.
#pragma once

#include "game/app/Game.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/FlipCounter.h"

inline constexpr double kFixedSubStep = 0.01;

// Sub-steps of 0.01 s of the application's fixed step, as its update runs them.
inline void RunSubSteps(CGame* game, int count) {
    for (int i = 0; i < count; ++i)
        game->FixedStep(kFixedSubStep);
}

// The value the counter's rollers stand on, the units on the last.
inline unsigned ShownOn(const CFlipCounter* counter) {
    unsigned value = 0;
    for (int i = 0; i < counter->m_nCount; ++i)
        value = value * 10 + static_cast<unsigned>(counter->m_pParent->GetChild(i)->m_nValN);
    return value;
}
