#include "game/flow/FlameSources.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "game/flow/ElementTypes.h"
#include "game/scene/3DOMObject.h"

namespace {

using namespace element_type;
constexpr int32_t kFlameTypes[] = {kExplosive, kCannon, kRocket, kBlowtorch, kBombFirst, kBombMiddle, kBombLast};
constexpr int32_t kFlammableTypes[] = {kExplosive, kCannon, kRocket, kGasFlask, kBombFirst, kBombMiddle, kBombLast};
constexpr int32_t kSparkTypes[] = {kExplosive, kBombFirst, kBombMiddle, kBombLast};
constexpr float kFuseBurning = 1.0f;

template <size_t N>
bool IsCandleOrOfType(const M3DOMObject* element, const int32_t (&types)[N]) {
    if (!element)
        return false;
    return element_type::IsCandleName(element->m_szName) ||
           std::find(std::begin(types), std::end(types), element->m_nTypeID) != std::end(types);
}

}  // namespace

bool IsFlameSource(const M3DOMObject* element) {
    return IsCandleOrOfType(element, kFlameTypes);
}

bool CatchesFire(const M3DOMObject* element) {
    return IsCandleOrOfType(element, kFlammableTypes);
}

bool HasFlameGlow(const M3DOMObject* element) {
    return IsCandleOrOfType(element, kSparkTypes);
}

bool ShowsFlameGlow(const M3DOMObject* element) {
    if (!HasFlameGlow(element) || !element->m_bVisible)
        return false;
    // A spent explosive's VALF of 2 is no burning fuse.
    return IsCandleName(element->m_szName) ? element->m_fValF != 0.0f : element->m_fValF == kFuseBurning;
}
