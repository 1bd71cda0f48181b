/*
 * Sorts elements into those that give a flame, those a flame lights, and those that show a spark
 * glow. Each test takes a candle by its name and any other element by its type id in one of three
 * fixed tables. The explosive and the three bombs are in all three tables; the cannon and the
 * rocket both give and catch flame, the blowtorch only gives it, and the gas flask only catches
 * it. ShowsFlameGlow adds the visibility and VALF checks to HasFlameGlow.
 */
#include "game/flow/FlameSources.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "game/flow/ElementStates.h"
#include "game/flow/ElementTypes.h"
#include "game/scene/3DOMObject.h"

namespace {

constexpr int32_t kFlameTypes[] = {element_type::kExplosive, element_type::kCannon,   element_type::kRocket,
                                   element_type::kBlowtorch, element_type::kBombFirst, element_type::kBombMiddle,
                                   element_type::kBombLast};
constexpr int32_t kFlammableTypes[] = {element_type::kExplosive, element_type::kCannon,   element_type::kRocket,
                                       element_type::kGasFlask,  element_type::kBombFirst, element_type::kBombMiddle,
                                       element_type::kBombLast};
constexpr int32_t kSparkTypes[] = {element_type::kExplosive, element_type::kBombFirst, element_type::kBombMiddle,
                                   element_type::kBombLast};

// A null element is none of these. The name is tested first, so a candle counts whatever its type
// id.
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
    // A null element fails HasFlameGlow before its visibility is read.
    if (!HasFlameGlow(element) || !element->m_bVisible)
        return false;
    // A spent explosive's VALF of 2 is no burning fuse.
    return element_type::IsCandleName(element->m_szName) ? element->m_fValF != 0.0f : element->m_fValF == kLit;
}
