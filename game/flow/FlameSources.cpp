#include "game/flow/FlameSources.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "game/scene/3DOMObject.h"

namespace {

constexpr char kCandleName[] = "tmo_candle";
constexpr int32_t kFlameTypes[] = {0x30, 0x31, 0x33, 0x34, 0x4c, 0x4d, 0x4e};

}  // namespace

bool IsFlameSource(const M3DOMObject* element) {
    if (!element)
        return false;
    return strstr(element->m_szName, kCandleName) != nullptr ||
           std::find(std::begin(kFlameTypes), std::end(kFlameTypes), element->m_nTypeID) != std::end(kFlameTypes);
}
