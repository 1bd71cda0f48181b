// The world's lists: named entries looked up by the names inside tag names, and particle
// systems created by kind, stepped together and removed one by one or all at once.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/core/Random.h"
#include "engine/graphics/ParticleConeEmitter.h"
#include "engine/graphics/ParticleEmitter.h"
#include "engine/graphics/ParticleGravityModifier.h"
#include "game/scene/ConnectorKinds.h"
#include "game/scene/EmitterList.h"
#include "game/scene/NamedEntryList.h"

namespace world_lists_test {

namespace {

// --- named entries ----------------------------------------------------------------------------------

TEST(NamedEntryListTest, TagsTakeTheFirstRegisteredNameTheyContain) {
    CNamedEntryList list;
    // RegisterConnectorKinds answers 1 and leaves 13 entries, and Find below searches them in that
    // registration order.
    ASSERT_EQ(RegisterConnectorKinds(&list), 1);
    EXPECT_EQ(list.m_pList->m_nCount, 13);
    struct Case {
        const char* tag;
        int id;  // -1: no entry
    };
    // Find answers the first entry whose name occurs anywhere inside the tag, and the match is
    // case-sensitive: "GearFire" and "FireGear" both land on 5, "gear" and "PIPE" find nothing,
    // and an empty tag matches none of these names.
    const Case cases[] = {
        {"Pipe1", 1},         {"Gear", 5},          {"GearFire", 5},       {"FireGear", 5},
        {"left_Wheel_02", 255}, {"PowerIn", 254},   {"RopeEnd", 253},      {"MagneticPole", 11},
        {"Lightbulb", 2},     {"WindOut", 4},       {"HeatPlate", 3},      {"ForceCone", 12},
        {"gear", -1},         {"PIPE", -1},         {"Flag", -1},          {"", -1},
        {"MechanicPowerRope", 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        const CNamedEntry* entry = list.Find(c.tag);
        if (c.id < 0) {
            EXPECT_EQ(entry, nullptr);
            continue;
        }
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->m_nID, c.id);
        // The answer is also checked by containment itself: the entry's stored name must be a
        // substring of the tag, whatever its id.
        EXPECT_NE(strstr(c.tag, entry->m_szName), nullptr);
    }
    // Of two entries with the same name the first answers.
    EXPECT_EQ(list.Find("Pipe"), list.m_pList->m_pHead->m_data);
    // A null tag answers null rather than being searched.
    EXPECT_EQ(list.Find(nullptr), nullptr);
}

TEST(NamedEntryListTest, EntriesKeepAShortNameTheLowByteAndTheWord) {
    CNamedEntryList list;
    struct Case {
        const char* name;
        uint32_t id;
        uint32_t value;
        const char* stored;
        uint8_t storedId;
    };
    // Worked cases of the storage rules: "ExactlyFifteen!" fits whole, "SixteenCharacter" keeps
    // its first 15 characters, id 0x1FF keeps its low byte 0xFF and 0x12345678 keeps 0x78, while
    // the value is kept whole, even 0xFFFFFFFF.
    const Case cases[] = {
        {"Pipe", 1, 0, "Pipe", 1},
        {"Belt", 0x1FF, 7, "Belt", 0xFF},
        {"ExactlyFifteen!", 250, 0xFFFFFFFF, "ExactlyFifteen!", 250},
        {"SixteenCharacter", 3, 1, "SixteenCharacte", 3},
        {"AVeryLongCategoryName", 0x12345678, 2, "AVeryLongCatego", 0x78},
    };
    std::vector<CNamedEntry*> entries;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CNamedEntry* entry = list.Add(c.name, c.id, c.value);
        ASSERT_NE(entry, nullptr);
        EXPECT_STREQ(entry->m_szName, c.stored);
        EXPECT_EQ(entry->m_nID, c.storedId);
        EXPECT_EQ(entry->m_nValue, c.value);
        entries.push_back(entry);
    }
    // In registration order.
    size_t i = 0;
    // Walks the pointer list from head to tail: each node's data must be the entry Add returned,
    // in Add order, and the walk must stop after exactly five.
    for (CPointerList::Node* node = list.m_pList->m_pHead; node; node = node->m_pNext, ++i)
        EXPECT_EQ(node->m_data, entries[i]);
    EXPECT_EQ(i, entries.size());
    // The cut name is what matches.
    EXPECT_EQ(list.Find("xxSixteenCharactexx"), entries[3]);
    // A null name adds nothing: Add answers null and the count stays at the five added above.
    EXPECT_EQ(list.Add(nullptr, 1, 1), nullptr);
    EXPECT_EQ(list.m_pList->m_nCount, 5);
}

TEST(NamedEntryListTest, AnEmptyNameMatchesEveryTagAndClearForgetsAll) {
    CNamedEntryList list;
    list.Add("Gear", 5, 0);
    // An empty name is contained in every tag, so it catches whatever no earlier entry matches,
    // the empty tag included.
    CNamedEntry* empty = list.Add("", 9, 0);
    // "Gear" was added before the empty entry, so it still wins for "Gear2".
    EXPECT_EQ(list.Find("Gear2")->m_nID, 5);
    EXPECT_EQ(list.Find("Anything"), empty);
    EXPECT_EQ(list.Find(""), empty);
    // Clear drops every entry, and the list object stays usable for later Add calls.
    list.Clear();
    EXPECT_EQ(list.m_pList->m_nCount, 0);
    EXPECT_EQ(list.Find("Gear2"), nullptr);
    // Usable again afterwards.
    list.Add("Rope", 253, 1);
    EXPECT_EQ(list.Find("RopeA")->m_nValue, 1u);
}

// --- emitters -------------------------------------------------------------------------------------------

class EmitterListTest : public ::testing::Test {
protected:
    // Reseeds the random generator to 1 after each test, so the tests that follow start from the
    // same sequence whatever was drawn here.
    void TearDown() override { SeedRandomNumbers(1); }

    // Walks the list from head to tail and casts each node's data back to the emitter entry it was
    // stored as.
    std::vector<CEmitterEntry*> Entries() const {
        std::vector<CEmitterEntry*> entries;
        for (CPointerList::Node* node = m_list.m_pList->m_pHead; node; node = node->m_pNext)
            entries.push_back(static_cast<CEmitterEntry*>(node->m_data));
        return entries;
    }

    CEmitterList m_list;
};

TEST_F(EmitterListTest, CreateMakesTheSystemOfTheKind) {
    struct Case {
        uint32_t kind;
        bool standard;
        bool cone;
    };
    // Kind 1 gives a standard emitter, kind 2 a cone emitter, and kinds 3 and 0 an entry with
    // neither; each kind still gets an entry.
    const Case cases[] = {{1, true, false}, {2, false, true}, {3, false, false}, {0, false, false}};
    std::vector<CEmitterEntry*> created;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind);
        // The parameters 100 + kind and 200 + kind make each entry's stored pair distinct.
        CEmitterEntry* entry = m_list.Create(c.kind, 100 + c.kind, 200 + c.kind);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->m_pEmitter != nullptr, c.standard);
        EXPECT_EQ(entry->m_pConeEmitter != nullptr, c.cone);
        EXPECT_EQ(entry->m_nParam1, 100 + c.kind);
        EXPECT_EQ(entry->m_nParam2, 200 + c.kind);
        EXPECT_EQ(entry->m_pTexture, nullptr) << "drawn with no sprite until its effect gives one";
        // The system of either kind, none for another kind.
        const CParticleSystem* system = c.standard ? static_cast<CParticleSystem*>(entry->m_pEmitter)
                                        : c.cone   ? static_cast<CParticleSystem*>(entry->m_pConeEmitter)
                                                   : nullptr;
        // SystemOf answers whichever system the entry holds, seen through its particle-system
        // base, and null when it holds neither.
        EXPECT_EQ(SystemOf(entry), system);
        created.push_back(entry);
    }
    EXPECT_EQ(Entries(), created) << "in creation order";
}

TEST(EmitterEntryTest, NoEntryHasNoSystem) {
    EXPECT_EQ(SystemOf(nullptr), nullptr);
}

TEST_F(EmitterListTest, UpdateStepsEverySystemAndSkipsEntriesWithout) {
    CEmitterEntry* standard = m_list.Create(CEmitterList::kKindStandard, 0, 0);
    // An entry of kind 3 sits between the two, so Update has to walk past an entry with no system.
    CEmitterEntry* nothing = m_list.Create(3, 0, 0);
    CEmitterEntry* cone = m_list.Create(CEmitterList::kKindCone, 0, 0);
    ASSERT_EQ(standard->m_pEmitter->Init(100, 1), 1);
    ASSERT_EQ(cone->m_pConeEmitter->Init(100, 2), 1);
    // Worked numbers for four steps of 0.0625: the standard emitter at rate 32 emits 32 * 0.0625 =
    // 2 a step, each living 0.125, which is two steps, so 4 are live at the end; the cone at rate
    // 16 emits 1 a step with life 100, so all 4 of its particles live.
    standard->m_pEmitter->m_fRate = 32.0f;
    cone->m_pConeEmitter->m_fRate = 16.0f;
    cone->m_pConeEmitter->m_fLife = 100.0f;
    standard->m_pEmitter->m_fLife = 0.125f;
    for (int i = 0; i < 4; ++i)
        m_list.Update(0.0625);
    // Two a step living two steps; one a step living on.
    EXPECT_EQ(standard->m_pEmitter->m_nLive, 4u);
    EXPECT_EQ(cone->m_pConeEmitter->m_nLive, 4u);
    EXPECT_EQ(nothing->m_pEmitter, nullptr);
    EXPECT_EQ(nothing->m_pConeEmitter, nullptr);
    // Moved by the time step: the cone's first particle rose 4/16 at speed 1.
    EXPECT_NEAR(cone->m_pConeEmitter->m_pParticles[0].vPosition.Length(), 0.25f, 1e-5f);
}

TEST_F(EmitterListTest, RemoveDeletesOneEntryOnce) {
    CParticleGravityModifier gravity;
    CEmitterEntry* first = m_list.Create(CEmitterList::kKindCone, 1, 0);
    CEmitterEntry* second = m_list.Create(CEmitterList::kKindStandard, 2, 0);
    CEmitterEntry* third = m_list.Create(3, 3, 0);
    ASSERT_EQ(second->m_pEmitter->Init(10, 1), 1);
    second->m_pEmitter->AttachModifier(&gravity);
    first->m_pConeEmitter->AttachModifier(&gravity);
    // One modifier attached to two systems; its own list of systems counts each attachment, and
    // that count shows when a deleted system lets go.
    EXPECT_EQ(gravity.m_pSystems->m_nCount, 2);

    m_list.Remove(second);
    EXPECT_EQ(Entries(), (std::vector<CEmitterEntry*>{first, third}));
    EXPECT_EQ(gravity.m_pSystems->m_nCount, 1) << "the deleted system let go of its modifier";
    // Removing an entry that is already gone, a null entry, or an entry this list never made must
    // leave the list as it is.
    m_list.Remove(second);  // already gone
    m_list.Remove(nullptr);
    CEmitterEntry stranger{};
    m_list.Remove(&stranger);
    EXPECT_EQ(Entries(), (std::vector<CEmitterEntry*>{first, third}));
    // Update after the removals must still step the cone's system and pass over the entry that has
    // none.
    m_list.Update(0.01);

    // Removing the last two, one of them with no system, empties the list and detaches the cone
    // from the modifier.
    m_list.Remove(third);
    m_list.Remove(first);
    EXPECT_TRUE(Entries().empty());
    EXPECT_EQ(gravity.m_pSystems->m_nCount, 0);
    // The list goes on after being emptied.
    CEmitterEntry* again = m_list.Create(CEmitterList::kKindCone, 4, 0);
    EXPECT_EQ(Entries(), std::vector<CEmitterEntry*>{again});
}

TEST_F(EmitterListTest, DeleteAllAndTheDestructorDeleteEverySystem) {
    CParticleGravityModifier gravity;
    // Of kinds 1 to 3 only kind 2 makes a cone, so the modifier holds one system before DeleteAll.
    for (uint32_t kind = 1; kind <= 3; ++kind) {
        CEmitterEntry* entry = m_list.Create(kind, kind, 0);
        if (entry->m_pConeEmitter)
            entry->m_pConeEmitter->AttachModifier(&gravity);
    }
    // DeleteAll removes every entry and deletes their systems, and the Create and Update after it
    // show the list stays usable.
    m_list.DeleteAll();
    EXPECT_TRUE(Entries().empty());
    EXPECT_EQ(gravity.m_pSystems->m_nCount, 0);
    m_list.Create(CEmitterList::kKindStandard, 0, 0);
    m_list.Update(0.01);

    // A list going away takes its systems with it, and they let go of their modifiers.
    auto owned = std::make_unique<CEmitterList>();
    CEmitterEntry* entry = owned->Create(CEmitterList::kKindStandard, 0, 0);
    entry->m_pEmitter->AttachModifier(&gravity);
    owned->Create(CEmitterList::kKindCone, 0, 0)->m_pConeEmitter->AttachModifier(&gravity);
    EXPECT_EQ(gravity.m_pSystems->m_nCount, 2);
    // Destroying the owning list deletes both of its systems, which brings the modifier's count
    // from 2 back to 0.
    owned.reset();
    EXPECT_EQ(gravity.m_pSystems->m_nCount, 0);
}

}  // namespace

}  // namespace world_lists_test
