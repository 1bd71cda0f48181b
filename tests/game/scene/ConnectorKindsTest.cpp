// The connector kinds: registered in their order into the world's named entries (how a tag
// finds its kind among them is tested with the world lists).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <iterator>

#include "game/scene/ConnectorKinds.h"
#include "game/scene/NamedEntryList.h"

namespace connector_kinds_test {

namespace {

// These three ids come from the top of the byte range and are shared between kinds below.
constexpr uint8_t kDriveBelt = 255;
constexpr uint8_t kPowerCable = 254;
constexpr uint8_t kRope = 253;

TEST(ConnectorKindsTest, RegistersEveryKindInOrderWithWordZero) {
    struct Expected {
        const char* name;
        uint8_t id;
    };
    // Pipe appears twice and Fire takes the rope's id. Both entries are expected as they stand, in
    // table order.
    const Expected expected[] = {
        {"Pipe", 1},     {"Pipe", 1},            {"Gear", 5},     {"Mechanic", 10},      {"Magnetic", 11},
        {"Fire", kRope}, {"Power", kPowerCable}, {"Rope", kRope}, {"Wheel", kDriveBelt}, {"Light", 2},
        {"Heat", 3},     {"Wind", 4},            {"Force", 12},
    };
    // Pinning the table's length means any new kind forces this list to be updated too.
    ASSERT_EQ(std::size(CONNECTOR_KIND_TABLE), std::size(expected));

    CNamedEntryList list;
    ASSERT_EQ(RegisterConnectorKinds(&list), 1);
    // The count includes both Pipe entries, so registration keeps duplicate names as separate
    // entries.
    ASSERT_EQ(list.m_pList->m_nCount, static_cast<int32_t>(std::size(expected)));
    size_t i = 0;
    for (CPointerList::Node* node = list.m_pList->m_pHead; node; node = node->m_pNext, ++i) {
        SCOPED_TRACE(i);
        const auto* entry = static_cast<const CNamedEntry*>(node->m_data);
        EXPECT_STREQ(entry->m_szName, expected[i].name);
        EXPECT_EQ(entry->m_nID, expected[i].id);
        // Each kind is registered with a value of 0.
        EXPECT_EQ(entry->m_nValue, 0u);
    }
}

TEST(ConnectorKindsTest, NoListRegistersNothing) {
    // A null list is refused with 0 before anything is added.
    EXPECT_EQ(RegisterConnectorKinds(nullptr), 0);
}

}  // namespace

}  // namespace connector_kinds_test
