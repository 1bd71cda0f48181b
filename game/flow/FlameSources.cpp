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
