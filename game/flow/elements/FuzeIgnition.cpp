#include "game/flow/elements/FuzeIgnition.h"

#include <cmath>

#include "game/flow/FuzePath.h"

int IgniteFuzeAt(CFuzePath* fuze, float position, const CVector3& sparkPosition) {
    if (!fuze || !std::isfinite(position) || fuze->FindAt(position))
        return 0;
    // A path of no (or no finite) length never burns: it is not lit.
    const float length = fuze->GetLength();
    if (!(length > 0.0f) || !std::isfinite(length))
        return 0;
    // The position is a fraction: its end is 1.0 whatever the path's length.
    if (position < 1.0f)
        fuze->AddFront(position, kFuzeBurnSpeed, &sparkPosition);
    if (position > 0.0f)
        fuze->AddFront(position, -kFuzeBurnSpeed, &sparkPosition);
    return 1;
}
