// Zone handles: the edge or corner of a goal zone or arrow a board point takes hold of, a
// band 0.1 wide inside each side of the zone's first object; a stretch begun only on zones and
// arrows; and a rectangle put smaller corner first.
#include <gtest/gtest.h>

#include <array>

#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DObject.h"
#include "tests/game/flow/RunFixture.h"
#include "tests/support/TestElements.h"

namespace held_zone_test {

namespace {

using namespace test_elements;

// The band inside each side that takes hold of it.
constexpr float kBand = 0.1f;
constexpr float kHalf = kZoneHalfSide;
// Well inside a band.
constexpr float kInBand = kHalf - kBand / 2.0f;

struct EdgeCase {
    const char* name;
    float x;
    float y;
    int edge;
};

class ZoneEdgeTest : public RunTest {
protected:
    M3DOMObject* LoadZoneAtOrigin(const char* name = kGoalZone) {
        LoadPlaced(PlacedAt(name, 0.0f, 0.0f));
        PlaceScene();
        return ElementAt(Level(), 0);
    }
};

TEST_F(ZoneEdgeTest, EveryEdgeCodeTheInteriorAndEachBoundary) {
    M3DOMObject* zone = LoadZoneAtOrigin();
    const EdgeCase cases[] = {
        {"interior", 0.0f, 0.0f, RODAGame::kNoEdge},
        {"far outside", 1.0f, 1.0f, RODAGame::kNoEdge},
        {"top left", -kHalf, kInBand, RODAGame::kEdgeTopLeft},
        {"top", 0.0f, kInBand, RODAGame::kEdgeTop},
        {"top right", kInBand, kInBand, RODAGame::kEdgeTopRight},
        {"right", kInBand, 0.0f, RODAGame::kEdgeRight},
        {"bottom right", kInBand, -kHalf, RODAGame::kEdgeBottomRight},
        {"bottom", 0.0f, -kHalf, RODAGame::kEdgeBottom},
        {"bottom left", -kHalf, -kHalf, RODAGame::kEdgeBottomLeft},
        {"left", -kHalf, 0.0f, RODAGame::kEdgeLeft},
        // Each band holds its inner boundary and not its outer one on the right and top, and the
        // other way round on the left and bottom.
        {"exactly 0.1 inside the right edge", kHalf - kBand, 0.0f, RODAGame::kEdgeRight},
        {"on the right edge", kHalf, 0.0f, RODAGame::kNoEdge},
        {"exactly 0.1 inside the top edge", 0.0f, kHalf - kBand, RODAGame::kEdgeTop},
        {"on the top edge", 0.0f, kHalf, RODAGame::kNoEdge},
        {"on the left edge", -kHalf, 0.0f, RODAGame::kEdgeLeft},
        {"exactly 0.1 inside the left edge", -kHalf + kBand, 0.0f, RODAGame::kNoEdge},
        {"on the bottom edge", 0.0f, -kHalf, RODAGame::kEdgeBottom},
        {"exactly 0.1 inside the bottom edge", 0.0f, -kHalf + kBand, RODAGame::kNoEdge},
        {"left of the zone", -kHalf - 0.01f, 0.0f, RODAGame::kNoEdge},
        {"below the zone", 0.0f, -kHalf - 0.01f, RODAGame::kNoEdge},
    };
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Controller().ZoneEdgeAt(zone, c.x, c.y), c.edge);
    }
}

// The world box counts: a zone moved and stretched has its edges where it is drawn.
TEST_F(ZoneEdgeTest, AMovedAndStretchedZoneHasItsEdgesWhereItIsDrawn) {
    M3DOMObject* zone = LoadZoneAtOrigin();
    zone->m_vPosRel.x = 1.0f;
    zone->GetO(0)->m_vOwnScale.x = 2.0f;
    PlaceScene();
    const float right = 1.0f + 2.0f * kHalf;
    EXPECT_EQ(Controller().ZoneEdgeAt(zone, right - kBand / 2.0f, 0.0f), RODAGame::kEdgeRight);
    EXPECT_EQ(Controller().ZoneEdgeAt(zone, 1.0f + kInBand, 0.0f), RODAGame::kNoEdge);
    EXPECT_EQ(Controller().ZoneEdgeAt(zone, 1.0f - 2.0f * kHalf + kBand / 2.0f, 0.0f), RODAGame::kEdgeLeft);
}

TEST_F(ZoneEdgeTest, NoZoneOrNoObjectHasNoEdge) {
    EXPECT_EQ(Controller().ZoneEdgeAt(nullptr, 0.0f, 0.0f), RODAGame::kNoEdge);
    M3DOMObject* zone = LoadZoneAtOrigin();
    zone->RemoveAllOs();
    EXPECT_EQ(Controller().ZoneEdgeAt(zone, kInBand, 0.0f), RODAGame::kNoEdge);
}

struct StretchCase {
    const char* name;
    const char* element;
    float cursorX;
    int edge;  // kNoEdge: refused
};

TEST_F(ZoneEdgeTest, OnlyZonesAndArrowsStretchFromAnEdge) {
    const StretchCase cases[] = {
        {"goal zone at its right edge", kGoalZone, kInBand, RODAGame::kEdgeRight},
        {"arrow at its left edge", kArrow, -kHalf, RODAGame::kEdgeLeft},
        {"goal zone inside", kGoalZone, 0.0f, RODAGame::kNoEdge},
        {"plank at its end", kPlank, kPlankHalfLength - kBand / 2.0f, RODAGame::kNoEdge},
    };
    for (const StretchCase& c : cases) {
        SCOPED_TRACE(c.name);
        M3DOMObject* element = LoadZoneAtOrigin(c.element);
        M3DOMObject* cursor = Controller().m_pMOCursor;
        ASSERT_NE(cursor, nullptr);
        cursor->m_vPos = CVector3(c.cursorX, 0.0f, 0.0f);
        cursor->m_vTarget = CVector3(5.0f, 5.0f, 0.0f);
        element->m_vTargetRel = CVector3(5.0f, 5.0f, 0.0f);
        Controller().ZoneBorder = 0;

        EXPECT_EQ(Controller().StartZoneStretch(element), c.edge);

        EXPECT_EQ(Controller().ZoneBorder, c.edge);
        if (c.edge == RODAGame::kNoEdge)
            continue;
        // Both stand where they are, and the zone's size is kept for the resize.
        EXPECT_EQ(cursor->m_vTarget.x, cursor->m_vPos.x);
        EXPECT_EQ(cursor->m_vTarget.y, cursor->m_vPos.y);
        EXPECT_EQ(element->m_vTargetRel.x, element->m_vPosRel.x);
        EXPECT_EQ(element->m_vTargetRel.y, element->m_vPosRel.y);
        EXPECT_FLOAT_EQ(Controller().m_vZoneStartSize.x, 2.0f * kHalf);
        EXPECT_FLOAT_EQ(Controller().m_vZoneStartSize.y, 2.0f * kHalf);
    }
    EXPECT_EQ(Controller().StartZoneStretch(nullptr), 0);
}

struct RectCase {
    const char* name;
    std::array<int32_t, 4> rect;
};

TEST(NormaliseRectTest, PutsTheSmallerCornerFirstWhateverTheCornerOrder) {
    const std::array<int32_t, 4> normal = {10, 20, 30, 40};
    const RectCase cases[] = {
        {"top left to bottom right", {10, 20, 30, 40}},
        {"top right to bottom left", {30, 20, 10, 40}},
        {"bottom left to top right", {10, 40, 30, 20}},
        {"bottom right to top left", {30, 40, 10, 20}},
    };
    for (const RectCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::array<int32_t, 4> rect = c.rect;
        RODAGame::NormaliseRect(rect.data());
        EXPECT_EQ(rect, normal);
    }
    std::array<int32_t, 4> point = {5, 5, 5, 5};
    RODAGame::NormaliseRect(point.data());
    EXPECT_EQ(point, (std::array<int32_t, 4>{5, 5, 5, 5}));
    RODAGame::NormaliseRect(nullptr);
}

}  // namespace

}  // namespace held_zone_test
