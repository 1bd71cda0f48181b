/*
 * Tests storing a level's nodes and values into a world content record and restoring them into a
 * scene. Each fixture reads a fixture level into a fresh world. Helpers link gear and socket
 * points, set a plug and a target, and then Store writes an experiment body that Walk parses back.
 * Partners, Targets and DescribeScene flatten the scene into strings and vectors, so a test can
 * compare the scene before and after a restore. The hostile fixture builds bodies from the
 * fixture's own stored script and links, then cuts, patches or rewrites them to check two things:
 * refused bodies leave the scene and values as they were, and accepted bodies are mended.
 */
#include "game/scene/LevelRecord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "game/files/ExperimentBody.h"
#include "game/files/WorldContentRecord.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMScripter.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DOMWorld.h"
#include "game/scene/3DObject.h"
#include "game/scene/3DObjectList.h"
#include "tests/support/ExperimentBodyBuilder.h"
#include "tests/support/RecordBodyWorld.h"

namespace level_record_test {

namespace {

using Bytes = std::vector<uint8_t>;
using Field = ExperimentBodyField;

// Every test starts from an initialised world with the fixture level read into m_Level; the
// element-count assertion guards the index constants (kGearA, kBall and the rest) that Element and
// Point rely on.
class LevelRecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(m_World.Init(&error)) << error;
        ASSERT_TRUE(m_World.ReadLevel(FixtureLevelText(), &m_Level));
        ASSERT_EQ(m_Level.m_pElements->m_pList->m_nCount, kFixtureElementCount);
    }

    M3DOMWorld* World() const { return m_World.World(); }
    M3DOMObject* Element(int index) const { return m_Level.m_pElements->GetChild(index); }
    // A point is looked up on the element's first object only, so every point these tests link
    // belongs to GetO(0).
    ConnectionPoint* Point(int element, int index) const {
        return Element(element)->GetO(0)->GetConnectionPoint(index);
    }

    // Gear A and B snapped at Gear01 and belted at Wheel01; the sockets cabled at Power01,
    // socket B's end with the plug; the ball aiming at gear B.
    void LinkFixture() {
        Pair(Point(kGearA, 0), Point(kGearB, 0));
        Pair(Point(kGearA, 1), Point(kGearB, 1));
        Pair(Point(kSocketA, 0), Point(kSocketB, 0));
        // Only socket B's first point gets the plug; the store derives the plug's connector number
        // from it.
        Point(kSocketB, 0)->m_pPlug = Element(kPlug);
        Element(kBall)->m_pTarget = Element(kGearB);
    }

    // Partners later reports a point whose partner does not point back, so links are always set on
    // both sides here.
    static void Pair(ConnectionPoint* a, ConnectionPoint* b) {
        a->m_pPartner = b;
        b->m_pPartner = a;
    }

    // No link-value function is passed, so entries written through this helper get no value from
    // one; LinkEntriesCarryTheLinksValue passes one directly.
    uint32_t Store(CWorldContentRecord* record, CLevelValues* values) {
        return StoreLevelRecord(record, World(), m_Level, values, nullptr);
    }

    // Restores into the scene, the level and values replaced on success.
    int Restore(const CWorldContentRecord& record, CLevelValues* values, int* links = nullptr) {
        // When links is given, it receives the number of link entries the restore accepted: two
        // for one connection, six for the whole fixture.
        return RestoreLevelRecord(&record, World(), &m_Level, values, links);
    }

    RecordBodyWorld m_World;
    // Holds the level, elements and level-bar nodes; restore and store read and replace these
    // pointers.
    CLevelNodes m_Level;
};

// Parses the record as an experiment body, wide or narrow as the record's flag says. A failed read
// is only a non-fatal expectation, so the possibly partial body is still returned.
CExperimentBody Walk(const CWorldContentRecord& record) {
    CExperimentBody body;
    EXPECT_EQ(body.Read(record.GetData(), record.GetSize(), record.m_bWide != 0), 1);
    return body;
}

// ExpandScript allocates the text, which is released with free. A size of zero or less yields an
// empty string; otherwise every counted byte is kept, so a trailing zero stays in the string.
std::string ExpandedScript(const CWorldContentRecord& record) {
    uint8_t* text = nullptr;
    const int size = Walk(record).ExpandScript(&text);
    std::string script(reinterpret_cast<const char*>(text), size > 0 ? static_cast<size_t>(size) : 0);
    free(text);
    return script;
}

// Replaces the record's bytes verbatim. The wide flag is set independently of the content, which
// lets a narrow body be read as wide. Empty bytes leave the record with no data.
void SetData(CWorldContentRecord* record, const Bytes& bytes, bool wide) {
    record->FreeData();
    record->m_bWide = wide ? 1 : 0;
    if (!bytes.empty())
        record->Append(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

// The element a node belongs to: its ancestor among the elements, as its index.
int ElementIndex(const CLevelNodes& level, const M3DOMObject* mo) {
    // Climbs parents until the parent is the elements node. A node outside the elements reaches
    // the root's null parent and yields -1.
    while (mo && mo->m_pParent != level.m_pElements)
        mo = mo->m_pParent;
    return mo ? level.m_pElements->IndexOfChild(mo) : -1;
}

// "element.object.point>element.object.point" for every point of the elements with a partner.
std::vector<std::string> Partners(const CLevelNodes& level) {
    std::vector<std::string> lines;
    // Builds the label from the element index, the object name and the point index, for example
    // "0.cog.1" for gear A's first object, point 1.
    const auto name = [&level](const ConnectionPoint* point) {
        const M3DOMObject* owner = point->m_pO->m_pOwner;
        return std::to_string(ElementIndex(level, owner)) + "." + point->m_pO->m_szName + "." +
               std::to_string(point->m_nIndex);
    };
    for (CPointerList::Node* node = level.m_pElements->m_pList->m_pHead; node; node = node->m_pNext) {
        const auto* element = static_cast<const M3DOMObject*>(node->m_data);
        // The declaration in the condition ends the loop at the first index where GetO returns
        // null.
        for (int i = 0; const C3DObject* o = element->GetO(i); ++i) {
            for (int p = 0; p < o->m_nPoints; ++p) {
                if (const ConnectionPoint* partner = o->m_pPoints[p].m_pPartner) {
                    // Each linked pair is visited from both sides in element order, so the
                    // fixture's three pairs give six lines.
                    EXPECT_EQ(partner->m_pPartner, &o->m_pPoints[p]) << "one-sided at " << name(partner);
                    lines.push_back(name(&o->m_pPoints[p]) + ">" + name(partner));
                }
            }
        }
    }
    return lines;
}

// Each element's target index, -1 for none.
std::vector<int> Targets(const CLevelNodes& level) {
    std::vector<int> targets;
    for (CPointerList::Node* node = level.m_pElements->m_pList->m_pHead; node; node = node->m_pNext) {
        const auto* element = static_cast<const M3DOMObject*>(node->m_data);
        // The target is turned into its position among the elements; no target gives -1.
        targets.push_back(element->m_pTarget ? level.m_pElements->IndexOfChild(element->m_pTarget) : -1);
    }
    return targets;
}

// Everything of the instance tree a refused read must leave: the script of every top-level
// node, the object count and every partner.
std::string DescribeScene(M3DOMWorld* world, const CLevelNodes& level) {
    std::string text;
    M3DOMTree* tree = world->m_pInstanceTree;
    // Walks the root's children until GetChild returns null, scripting each with WriteMO; the text
    // it allocates is released with free.
    for (int i = 0; const M3DOMObject* mo = tree->m_pRoot->GetChild(i); ++i) {
        char* written = nullptr;
        world->m_pScripter->WriteMO(mo, &written, 0);
        text += written ? written : "";
        free(written);
    }
    // Adding the object count, partners and targets means any extra object, changed link or
    // changed target alters the string, even when the scripts match.
    text += "objects " + std::to_string(tree->m_pOList->m_pList->m_nCount) + "\n";
    for (const std::string& line : Partners(level))
        text += line + "\n";
    for (const int target : Targets(level))
        text += std::to_string(target) + " ";
    return text;
}

// Reset with a null argument must drop the target pointer.
TEST(LevelRecordTargetTest, ResetClearsTheTarget) {
    M3DOMObject target(nullptr);
    M3DOMObject element(nullptr);
    element.m_pTarget = &target;
    element.Reset(nullptr);
    EXPECT_EQ(element.m_pTarget, nullptr);
}

// Shared read check for the narrow and wide empty-description cases.
void ExpectEmptyDescription(const CLevelNodes&, const CLevelValues& values, int) {
    EXPECT_STREQ(values.m_strDescription.GetText(), "");
}

// The edge cases of a store, each checked on the body it writes and on the level read back.
struct EdgeCase {
    const char* name;
    bool wide;
    std::function<void(CLevelNodes&, CLevelValues*)> prepare;
    std::function<void(const CExperimentBody&, const CLevelValues&)> checkBody;
    std::function<void(const CLevelNodes&, const CLevelValues&, int links)> checkRead;
};

TEST_F(LevelRecordTest, EdgeCasesOfAStore) {
    const EdgeCase cases[] = {
        {"an empty description is one zero byte", false, nullptr,
         [](const CExperimentBody& body, const CLevelValues&) {
             // The description length counts characters including the terminator: one for an empty
             // text, taking one byte narrow and two bytes wide.
             EXPECT_EQ(body.GetDescLength(), 1u);
             ASSERT_EQ(body.GetDescriptionBytes(), 1u);
             EXPECT_EQ(body.GetDescription()[0], 0);
         },
         ExpectEmptyDescription},
        {"an empty wide description is two zero bytes", true, nullptr,
         [](const CExperimentBody& body, const CLevelValues&) {
             EXPECT_EQ(body.GetDescLength(), 1u);
             ASSERT_EQ(body.GetDescriptionBytes(), 2u);
             EXPECT_EQ(body.GetDescription()[0] | body.GetDescription()[1], 0);
         },
         ExpectEmptyDescription},
        {"gravity 3 is written as earth", false, [](CLevelNodes&, CLevelValues* values) { values->m_nGravity = 3; },
         [](const CExperimentBody& body, const CLevelValues& values) {
             EXPECT_EQ(body.GetGravity(), CExperimentBody::kGravityEarth);
             EXPECT_EQ(values.m_nGravity, CExperimentBody::kGravityEarth);
         },
         [](const CLevelNodes&, const CLevelValues& values, int) {
             EXPECT_EQ(values.m_nGravity, CExperimentBody::kGravityEarth);
         }},
        {"one connection gives two entries", false,
         [](CLevelNodes& level, CLevelValues*) {
             // Only point 1 of each gear is paired. This gives two entries, one per side, with the
             // object IDs swapped between them and a value of 0.
             Pair(level.m_pElements->GetChild(kGearA)->GetO(0)->GetConnectionPoint(1),
                  level.m_pElements->GetChild(kGearB)->GetO(0)->GetConnectionPoint(1));
         },
         [](const CExperimentBody& body, const CLevelValues&) {
             ASSERT_EQ(body.GetLinkCount(), 2u);
             CExperimentLink first{}, second{};
             body.GetLink(0, &first);
             body.GetLink(1, &second);
             EXPECT_EQ(first.m_nObjectID, second.m_nPartnerObjectID);
             EXPECT_EQ(first.m_nPartnerObjectID, second.m_nObjectID);
             EXPECT_EQ(first.m_nPoint, 1u);
             EXPECT_EQ(first.m_nPartnerPoint, 1u);
             EXPECT_EQ(first.m_fValue, 0.0f);
         },
         [](const CLevelNodes& level, const CLevelValues&, int links) {
             EXPECT_EQ(links, 2);
             EXPECT_EQ(Partners(level), (std::vector<std::string>{"0.cog.1>1.cog.1", "1.cog.1>0.cog.1"}));
         }},
        {"an element without a target is stored as -1", false,
         [](CLevelNodes& level, CLevelValues*) { level.m_pElements->GetChild(kBall)->m_nConnectedTo = 4; },
         [](const CExperimentBody&, const CLevelValues&) {},
         [](const CLevelNodes& level, const CLevelValues&, int) {
             EXPECT_EQ(level.m_pElements->GetChild(kBall)->m_nConnectedTo, -1);
             EXPECT_EQ(Targets(level), std::vector<int>(kFixtureElementCount, -1));
         }},
    };
    for (const EdgeCase& edge : cases) {
        SCOPED_TRACE(edge.name);
        std::string error;
        // A new world and a fresh read per case keep one case's links, values or restore from
        // leaking into the next.
        ASSERT_TRUE(m_World.NewWorld(&error)) << error;
        ASSERT_TRUE(m_World.ReadLevel(FixtureLevelText(), &m_Level));
        CLevelValues values;
        if (edge.prepare)
            edge.prepare(m_Level, &values);
        CWorldContentRecord record(nullptr);
        // The wide flag must be set before Store, which chooses the encoding from it.
        record.m_bWide = edge.wide ? 1 : 0;
        ASSERT_NE(Store(&record, &values), 0u);
        edge.checkBody(Walk(record), values);
        CLevelValues read;
        // Starting at -1 shows whether the restore actually wrote the count.
        int links = -1;
        ASSERT_NE(Restore(record, &read, &links), 0);
        edge.checkRead(m_Level, read, links);
    }
}

TEST_F(LevelRecordTest, StoreNumbersLinkedObjectsPlugsAndTargetsAndDropsTheBoard) {
    LinkFixture();
    // The bar ball's second object is the board, which the store removes from the scene.
    M3DOMObject* barBall = m_Level.m_pLevelBar->GetChild(0);
    ASSERT_STREQ(barBall->GetO(1)->m_szName, kLevelBarBoard);
    CLevelValues values;
    CWorldContentRecord record(nullptr);
    const uint32_t size = Store(&record, &values);
    ASSERT_NE(size, 0u);
    EXPECT_EQ(size, record.GetSize());

    EXPECT_EQ(barBall->GetO(1), nullptr);
    // Only the four elements with partnered points are numbered, 0 to 3 in element order. The plug
    // and the ball have no partners and keep -1.
    const int expectedIDs[kFixtureElementCount] = {0, 1, 2, 3, -1, -1};
    for (int i = 0; i < kFixtureElementCount; ++i)
        EXPECT_EQ(Element(i)->GetO(0)->m_nID, expectedIDs[i]) << i;
    // Socket B's first point is the third power connector.
    EXPECT_EQ(Element(kPlug)->m_fValF, 2.0f);
    // The ball's target is stored as its position among the elements.
    EXPECT_EQ(Element(kBall)->m_nConnectedTo, kGearB);
    EXPECT_EQ(Walk(record).GetLinkCount(), 6u);
    // Three pairs give six entries, and nothing follows the known sections of the body.
    EXPECT_EQ(Walk(record).GetRestSize(), 0u);
}

// A level without its bar is refused: Store returns 0 and the record keeps its previous three
// bytes.
TEST_F(LevelRecordTest, StoreKeepsTheRecordWhenTheLevelIsIncomplete) {
    CWorldContentRecord record(nullptr);
    const Bytes old = {1, 2, 3};
    SetData(&record, old, false);
    CLevelValues values;
    // A copy of the node pointers with only the bar removed, so the fixture's m_Level stays
    // intact.
    CLevelNodes incomplete = m_Level;
    incomplete.m_pLevelBar = nullptr;
    EXPECT_EQ(StoreLevelRecord(&record, World(), incomplete, &values, nullptr), 0u);
    EXPECT_EQ(Bytes(record.GetData(), record.GetData() + record.GetSize()), old);
}

// A link-value function that gives every link object 7.
float LinkValueSeven(const CConnection*) {
    return 7.0f;
}

TEST_F(LevelRecordTest, LinkEntriesCarryTheLinksValue) {
    LinkFixture();
    // Any non-null link object: the function is what reads it.
    Point(kSocketA, 0)->m_pLink = reinterpret_cast<CConnection*>(Element(kPlug));
    CLevelValues values;
    CWorldContentRecord record(nullptr);
    ASSERT_NE(StoreLevelRecord(&record, World(), m_Level, &values, LinkValueSeven), 0u);
    // The fake link pointer is cleared before the restore and teardown touch the point.
    Point(kSocketA, 0)->m_pLink = nullptr;
    const CExperimentBody body = Walk(record);
    int sevens = 0;
    for (uint32_t i = 0; i < body.GetLinkCount(); ++i) {
        CExperimentLink link{};
        body.GetLink(i, &link);
        sevens += link.m_fValue == 7.0f ? 1 : 0;
    }
    // Only socket A's point has a link object, so exactly one of the six entries carries 7.
    EXPECT_EQ(sevens, 1);
    // Read back, the value lands in the partner point: socket B's.
    ASSERT_NE(Restore(record, &values), 0);
    EXPECT_EQ(Point(kSocketB, 0)->m_fValue, 7.0f);
    EXPECT_EQ(Point(kSocketA, 0)->m_fValue, 0.0f);
}

// Runs the round trip once narrow and once wide.
class LevelRecordRoundTripTest : public LevelRecordTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LevelRecordRoundTripTest, AFreshSceneGetsTheSameLevel) {
    const bool wide = GetParam();
    LinkFixture();
    CLevelValues values;
    values.m_strDescription = "Drive the belt, light the lamp \xe9t\xe9.";
    values.m_nTime = 345;
    values.m_nGravity = CExperimentBody::kGravityMoon;
    CWorldContentRecord first(nullptr);
    first.m_bWide = wide ? 1 : 0;
    ASSERT_NE(Store(&first, &values), 0u);
    const std::vector<std::string> partners = Partners(m_Level);
    ASSERT_EQ(partners.size(), 6u);

    std::string error;
    // A new world and an empty CLevelNodes make the restore build the level from nothing.
    ASSERT_TRUE(m_World.NewWorld(&error)) << error;
    m_Level = CLevelNodes();
    CLevelValues read;
    int links = 0;
    ASSERT_NE(Restore(first, &read, &links), 0);
    EXPECT_EQ(links, 6);
    EXPECT_EQ(Partners(m_Level), partners);
    // Only the last element, the ball, has a target: gear B.
    EXPECT_EQ(Targets(m_Level), (std::vector<int>{-1, -1, -1, -1, -1, kGearB}));
    EXPECT_STREQ(read.m_strDescription.GetText(), values.m_strDescription.GetText());
    EXPECT_EQ(read.m_nTime, 345u);
    EXPECT_EQ(read.m_nGravity, CExperimentBody::kGravityMoon);
    // The restored level node can be found by its name in the instance tree, and the bar is placed
    // at the fixed bar position.
    EXPECT_EQ(World()->m_pInstanceTree->FindByName("level"), m_Level.m_pLevelMO);
    EXPECT_EQ(m_Level.m_pLevelBar->m_vTargetRel.x, kLevelBarX);
    EXPECT_EQ(m_Level.m_pLevelBar->m_vTargetRel.y, kLevelBarY);

    // Stored again, the body is the same byte for byte, script text included.
    CWorldContentRecord second(nullptr);
    second.m_bWide = first.m_bWide;
    ASSERT_NE(Store(&second, &read), 0u);
    // The expanded scripts are compared first, so a script difference shows as readable text
    // before the byte comparison.
    EXPECT_EQ(ExpandedScript(second), ExpandedScript(first));
    EXPECT_EQ(Bytes(second.GetData(), second.GetData() + second.GetSize()),
              Bytes(first.GetData(), first.GetData() + first.GetSize()));

    // Read over the level it came from, it takes that level's place.
    const int topLevel = World()->m_pInstanceTree->m_pRoot->m_pList->m_nCount;
    const int objects = World()->m_pInstanceTree->m_pOList->m_pList->m_nCount;
    ASSERT_NE(Restore(second, &read), 0);
    EXPECT_EQ(World()->m_pInstanceTree->m_pRoot->m_pList->m_nCount, topLevel);
    EXPECT_EQ(World()->m_pInstanceTree->m_pOList->m_pList->m_nCount, objects);
    EXPECT_EQ(Partners(m_Level), partners);
}

// Bool supplies false and then true as the wide flag.
INSTANTIATE_TEST_SUITE_P(NarrowAndWide, LevelRecordRoundTripTest, ::testing::Bool());

// Bodies from the shared builder around the fixture's stored script.
class LevelRecordHostileTest : public LevelRecordTest {
protected:
    void SetUp() override {
        LevelRecordTest::SetUp();
        // An assertion failure in the base SetUp returns only from that function, so this check
        // stops the derived setup from running on a broken scene.
        if (HasFatalFailure())
            return;
        LinkFixture();
        CLevelValues values;
        CWorldContentRecord record(nullptr);
        ASSERT_NE(Store(&record, &values), 0u);
        m_Script = ExpandedScript(record);
        ASSERT_FALSE(m_Script.empty());
        m_Script.pop_back();  // the builder adds the zero
        // The six stored link entries are kept, so builder bodies carry the fixture's real links
        // alongside its script.
        const CExperimentBody body = Walk(record);
        for (uint32_t i = 0; i < body.GetLinkCount(); ++i) {
            CExperimentLink link{};
            body.GetLink(i, &link);
            m_Links.push_back(link);
        }
    }

    // Default parts for every hostile body: the fixture script and links, the description "Task",
    // time 60 and moon gravity. The cases compare against these values.
    ExperimentBodyParts Parts() const {
        ExperimentBodyParts parts;
        parts.script = m_Script;
        parts.links = m_Links;
        parts.description = u"Task";
        parts.time = 60;
        parts.gravity = CExperimentBody::kGravityMoon;
        return parts;
    }

    std::string m_Script;
    std::vector<CExperimentLink> m_Links;
};

// Writes the value little-endian over four existing bytes; for example 0x80000000 becomes 00 00 00
// 80.
void PutU32(Bytes* bytes, size_t offset, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        (*bytes)[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

TEST_F(LevelRecordHostileTest, RefusedBodiesLeaveTheSceneAlone) {
    const ExperimentBodyBytes good = BuildExperimentBody(Parts());
    struct Refused {
        std::string name;
        Bytes bytes;
        bool wide;
    };
    std::vector<Refused> cases;
    // Every proper prefix of a good body is tried, from empty to one byte short.
    for (size_t size = 0; size < good.bytes.size(); ++size)
        cases.push_back({"cut to " + std::to_string(size) + " bytes",
                         Bytes(good.bytes.begin(), good.bytes.begin() + static_cast<ptrdiff_t>(size)), false});
    const struct {
        const char* name;
        Field field;
        uint32_t value;
    } sizes[] = {
        {"script size past the end", Field::kScriptSize, 0xFFFFFFFFu},
        {"link size past the end", Field::kLinkSize, 0xFFFFFFF0u},
        {"link size not a multiple of 20", Field::kLinkSize, static_cast<uint32_t>(m_Links.size() * 20 + 1)},
        {"description past the end", Field::kDescLength, 0x80000000u},
    };
    for (const auto& size : sizes) {
        Bytes bytes = good.bytes;
        PutU32(&bytes, good.Offset(size.field), size.value);
        cases.push_back({size.name, bytes, false});
    }
    // Read wide, the narrow description runs past the end.
    cases.push_back({"narrow body read wide", good.bytes, true});
    Bytes garbage = good.bytes;
    // The script bytes become 0xFF while the size fields stay the same, so only the expansion can
    // fail.
    for (size_t i = good.Offset(Field::kScript); i < good.Offset(Field::kLinkSize); ++i)
        garbage[i] = 0xFF;
    cases.push_back({"a script that does not expand", garbage, false});
    const struct {
        const char* name;
        const char* script;
    } scripts[] = {
        {"no level", "stage\r\n{\r\n\tlevel_elements\r\n\t{\r\n\t}\r\n\tlevel_bar\r\n\t{\r\n\t}\r\n}\r\n"},
        {"no level bar", "level\r\n{\r\n\tlevel_elements\r\n\t{\r\n\t}\r\n}\r\n"},
        {"the level bar not a child of the level",
         "level\r\n{\r\n\tlevel_elements\r\n\t{\r\n\t\tlevel_bar\r\n\t\t{\r\n\t\t}\r\n\t}\r\n}\r\n"},
        {"a block without its end", "level\r\n{\r\n\tlevel_elements\r\n\t{\r\n\t}\r\n\tlevel_bar\r\n\t{\r\n"},
        {"an empty script", ""},
    };
    for (const auto& script : scripts) {
        ExperimentBodyParts parts = Parts();
        parts.script = script.script;
        cases.push_back({script.name, BuildExperimentBody(parts).bytes, false});
    }

    // Snapshots of the scene text and the node pointers taken before any refused read, to compare
    // against after each one.
    const std::string scene = DescribeScene(World(), m_Level);
    const CLevelNodes level = m_Level;
    for (const Refused& refused : cases) {
        SCOPED_TRACE(refused.name);
        CWorldContentRecord record(nullptr);
        SetData(&record, refused.bytes, refused.wide);
        CLevelValues values;
        // Values are prefilled so that any write by a refused restore is detected.
        values.m_strDescription = "kept";
        values.m_nTime = 9;
        EXPECT_EQ(Restore(record, &values), 0);
        EXPECT_EQ(m_Level.m_pLevelMO, level.m_pLevelMO);
        EXPECT_EQ(m_Level.m_pElements, level.m_pElements);
        EXPECT_EQ(m_Level.m_pLevelBar, level.m_pLevelBar);
        EXPECT_STREQ(values.m_strDescription.GetText(), "kept");
        EXPECT_EQ(values.m_nTime, 9u);
        EXPECT_EQ(DescribeScene(World(), m_Level), scene);
    }
}

TEST_F(LevelRecordHostileTest, AcceptedBodiesAreMended) {
    // An object ID beyond any numbered object.
    constexpr uint32_t kMissing = 1000;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Mended {
        const char* name;
        std::function<void(ExperimentBodyParts*)> change;
        std::function<void(Bytes*, const ExperimentBodyBytes&)> patch;
        int links;
        std::vector<std::string> partners;
        const char* description;
        uint32_t gravity;
    };
    const std::vector<std::string> cog = {"0.cog.0>1.cog.0", "1.cog.0>0.cog.0"};
    const Mended cases[] = {
        {"entries naming missing objects and points",
         [&](ExperimentBodyParts* parts) {
             // Entries read as object, point, partner object, partner point and value. Only the
             // first names existing objects and points, so exactly one entry is accepted and gears
             // A and B are joined at point 0.
             parts->links = {{0, 0, 1, 0, 0.0f}, {kMissing, 0, 1, 0, 0.0f}, {0, 0, kMissing, 0, 0.0f},
                             {0, 5, 1, 0, 0.0f}, {0, 0, 1, 0xFFFFFFFFu, 0.0f}, {0xFFFFFFFFu, 0, 0, 0, 0.0f}};
         },
         nullptr, 1, cog, "Task", CExperimentBody::kGravityMoon},
        {"an entry linking a point with itself",
         [](ExperimentBodyParts* parts) { parts->links = {{0, 0, 0, 0, 1.0f}}; },
         nullptr, 0, {}, "Task", CExperimentBody::kGravityMoon},
        {"a one-sided entry links both sides",
         [nan](ExperimentBodyParts* parts) { parts->links = {{1, 0, 0, 0, nan}}; },
         nullptr, 1, cog, "Task", CExperimentBody::kGravityMoon},
        {"a point linked twice keeps its last partner",
         [](ExperimentBodyParts* parts) { parts->links = {{0, 0, 1, 0, 0.0f}, {0, 0, 1, 1, 0.0f}}; }, nullptr, 2,
         {"0.cog.0>1.cog.1", "1.cog.1>0.cog.0"}, "Task", CExperimentBody::kGravityMoon},
        {"a description without its zero is cut at the end", nullptr,
         [](Bytes* bytes, const ExperimentBodyBytes& body) {
             (*bytes)[body.Offset(Field::kDescription) + 4] = '!';
         },
         6, {}, "Task!", CExperimentBody::kGravityMoon},
        {"a stored gravity above none reads as earth", [](ExperimentBodyParts* parts) { parts->gravity = 3; },
         nullptr, 6, {}, "Task", CExperimentBody::kGravityEarth},
    };
    for (const Mended& mended : cases) {
        SCOPED_TRACE(mended.name);
        ExperimentBodyParts parts = Parts();
        if (mended.change)
            mended.change(&parts);
        const ExperimentBodyBytes body = BuildExperimentBody(parts);
        Bytes bytes = body.bytes;
        if (mended.patch)
            mended.patch(&bytes, body);
        CWorldContentRecord record(nullptr);
        SetData(&record, bytes, false);
        CLevelValues values;
        int links = -1;
        ASSERT_NE(Restore(record, &values, &links), 0);
        EXPECT_EQ(links, mended.links);
        // Cases that keep the fixture's six links leave the partner list empty, and the comparison
        // is skipped for them.
        if (mended.links != 6) {
            EXPECT_EQ(Partners(m_Level), mended.partners);
        }
        EXPECT_STREQ(values.m_strDescription.GetText(), mended.description);
        EXPECT_EQ(values.m_nGravity, mended.gravity);
        // No case may leave a value on gear A's first point. The self-link's 1.0 goes with its
        // dropped entry, and the NaN of the one-sided entry, which lands on that partner point,
        // must read as 0.
        EXPECT_EQ(Point(kGearA, 0)->m_fValue, 0.0f);
    }
}

TEST_F(LevelRecordHostileTest, TargetsOutsideTheElementListAreNone) {
    std::string script = m_Script;
    const size_t at = script.find("CONNECTED_TO 1");
    ASSERT_NE(at, std::string::npos);
    // 14 is the length of "CONNECTED_TO 1". The ball's target becomes index 99, outside the
    // element list.
    script.replace(at, 14, "CONNECTED_TO 99");
    ExperimentBodyParts parts = Parts();
    parts.script = script;
    CWorldContentRecord record(nullptr);
    SetData(&record, BuildExperimentBody(parts).bytes, false);
    CLevelValues values;
    ASSERT_NE(Restore(record, &values), 0);
    EXPECT_EQ(Targets(m_Level), std::vector<int>(kFixtureElementCount, -1));
    // An out-of-range index reads as no target, for the pointer and for the stored index alike.
    EXPECT_EQ(Element(kBall)->m_nConnectedTo, -1);
}

}  // namespace

}  // namespace level_record_test
