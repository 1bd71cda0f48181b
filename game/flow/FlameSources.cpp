#include "game/flow/FlameSources.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "game/scene/3DOMObject.h"

namespace {

constexpr char kCandleName[] = "tmo_candle";
constexpr int32_t kFlameTypes[] = {0x30, 0x31, 0x33, 0x34, 0x4c, 0x4d, 0x4e};
constexpr int32_t kFlammableTypes[] = {0x30, 0x31, 0x33, 0x35, 0x4c, 0x4d, 0x4e};

template <size_t N>
bool IsCandleOrOfType(const M3DOMObject* element, const int32_t (&types)[N]) {
    if (!element)
        return false;
    return strstr(element->m_szName, kCandleName) != nullptr ||
           std::find(std::begin(types), std::end(types), element->m_nTypeID) != std::end(types);
}

}  // namespace

bool IsFlameSource(const M3DOMObject* element) {
    return IsCandleOrOfType(element, kFlameTypes);
}

bool CatchesFire(const M3DOMObject* element) {
    return IsCandleOrOfType(element, kFlammableTypes);
}
