/*
 * Three-way comparisons for sorting level-bar elements; each returns only -1, 0 or 1.
 */
#include "game/flow/ElementOrder.h"

#include <strings.h>

#include "game/scene/3DOMObject.h"

namespace {

int Compare(int32_t a, int32_t b) {
    return (a > b) - (a < b);
}

}  // namespace

int CompareBySortKeyThenName(const M3DOMObject* a, const M3DOMObject* b) {
    const int byKey = Compare(a->m_nSortKey, b->m_nSortKey);
    if (byKey != 0)
        return byKey;
    const int byName = strcasecmp(a->m_szName, b->m_szName);
    // Case-insensitive, so "Ball" and "ball" with equal keys compare as 0.
    return (byName > 0) - (byName < 0);
}

int CompareByTypeId(const M3DOMObject* a, const M3DOMObject* b) {
    return Compare(a->m_nTypeID, b->m_nTypeID);
}
