// The level bar's orders: by sort key then name without regard to case, and by type id; keys at
// the ends of the int range still give one consistent order.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <vector>

#include "game/flow/ElementOrder.h"
#include "game/scene/3DOMObject.h"

namespace element_order_test {

namespace {

std::unique_ptr<M3DOMObject> Entry(int32_t key, const char* name, int32_t type = 0) {
    auto mo = std::make_unique<M3DOMObject>(nullptr);
    mo->m_nSortKey = key;
    mo->m_nTypeID = type;
    mo->SetName(name);
    return mo;
}

int Sign(int value) {
    return (value > 0) - (value < 0);
}

TEST(ElementOrderTest, SortKeyFirstThenTheNameWithoutCase) {
    const auto low = Entry(INT_MIN, "z");
    const auto high = Entry(INT_MAX, "a");
    const auto upper = Entry(3, "Ball");
    const auto lower = Entry(3, "ball");
    const auto later = Entry(3, "CART");
    EXPECT_LT(CompareBySortKeyThenName(low.get(), high.get()), 0);
    EXPECT_GT(CompareBySortKeyThenName(high.get(), low.get()), 0);
    EXPECT_EQ(CompareBySortKeyThenName(upper.get(), lower.get()), 0);
    EXPECT_LT(CompareBySortKeyThenName(lower.get(), later.get()), 0);
    EXPECT_GT(CompareBySortKeyThenName(later.get(), upper.get()), 0);
}

TEST(ElementOrderTest, TypeIdsAtTheEndsOfTheRange) {
    const auto low = Entry(0, "a", INT_MIN);
    const auto zero = Entry(0, "a", 0);
    const auto high = Entry(0, "a", INT_MAX);
    EXPECT_LT(CompareByTypeId(low.get(), high.get()), 0);
    EXPECT_GT(CompareByTypeId(high.get(), low.get()), 0);
    EXPECT_LT(CompareByTypeId(low.get(), zero.get()), 0);
    EXPECT_EQ(CompareByTypeId(zero.get(), zero.get()), 0);
}

// Every pair of extreme keys is ordered antisymmetrically and transitively, so a sort over
// them is sound and ends ascending.
TEST(ElementOrderTest, ExtremeKeysGiveOneConsistentOrder) {
    const int32_t keys[] = {INT_MAX, INT_MIN, 0, -1, 1, INT_MAX - 1, INT_MIN + 1};
    std::vector<std::unique_ptr<M3DOMObject>> owned;
    std::vector<const M3DOMObject*> entries;
    for (const int32_t key : keys) {
        owned.push_back(Entry(key, "e", key));
        entries.push_back(owned.back().get());
    }
    for (const M3DOMObject* a : entries) {
        for (const M3DOMObject* b : entries) {
            EXPECT_EQ(Sign(CompareBySortKeyThenName(a, b)), -Sign(CompareBySortKeyThenName(b, a)));
            EXPECT_EQ(Sign(CompareByTypeId(a, b)), -Sign(CompareByTypeId(b, a)));
            EXPECT_EQ(CompareByTypeId(a, b) < 0, a->m_nTypeID < b->m_nTypeID);
        }
    }
    std::stable_sort(entries.begin(), entries.end(), [](const M3DOMObject* a, const M3DOMObject* b) {
        return CompareBySortKeyThenName(a, b) < 0;
    });
    for (size_t i = 1; i < entries.size(); ++i)
        EXPECT_LT(entries[i - 1]->m_nSortKey, entries[i]->m_nSortKey);
}

}  // namespace

}  // namespace element_order_test
