// The hover hint over the test's clock with the default data set's menu font on the recording
// device: when it shows (a table of keys held over time), where its box goes (below the
// pointer, left of it at the right edge, above it at the bottom, at GUI scale 1 and at
// 800 x 600), its lines, the depth states around the draw, and the bounds of its key and text.
#include "game/ui/HoverHint.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/graphics/Font.h"
#include "engine/graphics/Gfx.h"
#include "engine/graphics/RenderCodes.h"
#include "game/files/StringTable.h"
#include "game/flow/RODAGame.h"
#include "tests/support/WidgetDrawing.h"

namespace hover_hint_test {

namespace {

// The fixture adds this key to the string table with kText as its answer. kOtherKey gets a second
// text, so that moving from one known key to another can be timed.
constexpr const char* kKey = "mo_button_clear";
constexpr const char* kText = "Clear the experiment";
constexpr const char* kOtherKey = "mo_button_save";
// The scale the controller draws the hint at.
constexpr float kScale = 0.4f;

// One Update call: the key, the value passed as Update's restart argument, and the clock value
// whose address is passed.
struct HeldKey {
    const char* key;
    int restart;
    double time;
};

// The updates run in order on a fresh hint. shows is compared with what the last update returns,
// and also with whether the hint then holds a text.
struct TimingCase {
    const char* name;
    std::vector<HeldKey> updates;
    int shows;  // the last update's answer
};

const TimingCase kTimingCases[] = {
    {"TheSameKeyFor0_9sShowsNothing", {{kKey, 0, 10.0}, {kKey, 0, 10.9}}, 0},
    {"TheSameKeyFor1_1sShows", {{kKey, 0, 10.0}, {kKey, 0, 10.5}, {kKey, 0, 11.1}}, 1},
    {"ExactlyOneSecondIsNotEnough", {{kKey, 0, 10.0}, {kKey, 0, 11.0}}, 0},
    {"AnotherKeyRestartsTheCount", {{kKey, 0, 10.0}, {kOtherKey, 0, 10.5}, {kOtherKey, 0, 11.4}}, 0},
    {"TheOtherKeyShowsASecondAfterItCame", {{kKey, 0, 10.0}, {kOtherKey, 0, 10.5}, {kOtherKey, 0, 11.6}}, 1},
    {"RestartStartsTheCountAgain", {{kKey, 0, 10.0}, {kKey, 1, 10.5}, {kKey, 0, 11.4}}, 0},
    {"AnEmptyKeyShowsNothing", {{"", 0, 10.0}, {"", 0, 12.0}}, 0},
    {"AKeyTheTableLacksShowsNothing", {{"mo_nothing_here", 0, 10.0}, {"mo_nothing_here", 0, 12.0}}, 0},
};

// A quad line of the recording device: where and how large.
struct Quad {
    // Read from a recorded "DrawQuad2D" call; the z value between y and w is dropped.
    float x, y, w, h;
    unsigned colour;
};

class HoverHintTest : public ::testing::Test {
protected:
    // Start loads the default data set and reports its error text on failure. Both keys are then
    // added, so every test can look them up through Table().
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(m_drawing.Start(BRENLOW_DATA_DIR, &error)) << error;
        Game()->AddString(kKey, kText);
        Game()->AddString(kOtherKey, "Save the experiment");
    }

    CDrawingGame* Game() const { return m_drawing.game.get(); }
    CStringTable* Table() const { return &Game()->m_pController->m_StringTable; }
    CFont* Font() const { return Game()->m_pMenuFont->GetFont(); }
    // Width at kScale alone, without the GUI scale; the placement tests multiply it by sx
    // themselves.
    float Width(const char* text) {
        return m_drawing.device.GetTextWidth(text, static_cast<int>(strlen(text)), Font(), kScale, 0.0f);
    }

    // The key held long enough for the hint to show.
    static void Rest(CHoverHint* hint, const char* key) {
        // 11.5 is 1.5 s after 10.0, past the one-second threshold, so the second update must
        // answer 1. A failed ASSERT here only leaves this helper, not the calling test.
        const double start = 10.0;
        const double later = 11.5;
        hint->Update(key, 0, 0, &start);
        ASSERT_EQ(hint->Update(key, 0, 0, &later), 1);
    }
    // The recording is cleared first, so Quads() and m_Texts hold only this draw. The metrics come
    // from the game's current screen size, which is why SetScreenSize must come before Draw.
    void Draw(CHoverHint* hint, int x, int y, const char* extra = "") {
        float metrics[4];
        Game()->GetGuiMetrics(metrics);
        m_drawing.device.m_Calls.clear();
        m_drawing.device.m_Texts.clear();
        hint->Draw(x, y, extra, metrics, &m_drawing.device, Font(), Game()->m_pMenuFontTexture, kScale, kScale);
    }
    // The quads drawn by the last Draw.
    std::vector<Quad> Quads() const {
        // Recorded calls that are not quads do not match all six fields of the format and are
        // skipped.
        std::vector<Quad> quads;
        for (const std::string& call : m_drawing.device.m_Calls) {
            Quad q{};
            float z = 0.0f;
            if (sscanf(call.c_str(), "DrawQuad2D %f %f %f %f %f %x", &q.x, &q.y, &z, &q.w, &q.h, &q.colour) == 6)
                quads.push_back(q);
        }
        return quads;
    }

    CRecordedDrawing m_drawing;
};

// Each case gets a fresh hint, so no key or start time carries over from the case before. shows
// starts at -1, so a case that never updates fails.
TEST_F(HoverHintTest, ShowsOnlyAfterTheKeyRestedForMoreThanASecond) {
    for (const TimingCase& c : kTimingCases) {
        SCOPED_TRACE(c.name);
        CHoverHint hint(Table());
        int shows = -1;
        for (const HeldKey& held : c.updates)
            shows = hint.Update(held.key, 0, held.restart, &held.time);
        EXPECT_EQ(shows, c.shows);
        EXPECT_EQ(hint.m_pText != nullptr, c.shows == 1);
    }
}

// With no table, no key can find a text, so the hint never shows and Draw records no call at all.
TEST_F(HoverHintTest, WithoutATableNoHintShows) {
    CHoverHint hint(nullptr);
    const double start = 0.0;
    const double later = 5.0;
    hint.Update(kKey, 0, 0, &start);
    EXPECT_EQ(hint.Update(kKey, 0, 0, &later), 0);
    Draw(&hint, 100, 100);
    EXPECT_TRUE(m_drawing.device.m_Calls.empty());
}

// Worked numbers at scale 1 for a pointer at (100, 200): the box's left is 96 and its top is 246,
// which is 48 below the pointer less a margin of 2. Its width is the text width plus 4 on each
// side, and its height is one 12-pixel line plus 4. The text sits at y 244, and the box colour has
// alpha 0x80.
TEST_F(HoverHintTest, TheBoxOpensBelowThePointerAndStaysWhereTheKeyBegan) {
    CHoverHint hint(Table());
    Rest(&hint, kKey);
    Draw(&hint, 100, 200);
    const float width = Width(kText);
    std::vector<Quad> quads = Quads();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_FLOAT_EQ(quads[0].x, 100 - 4);
    EXPECT_FLOAT_EQ(quads[0].y, 200 + 48 - 2);
    EXPECT_FLOAT_EQ(quads[0].w, width + 8);
    EXPECT_FLOAT_EQ(quads[0].h, 12 + 4);
    EXPECT_EQ(quads[0].colour, 0x80101010u);
    ASSERT_EQ(m_drawing.device.m_Texts.size(), 1u);
    const CDrawnText& text = m_drawing.device.m_Texts[0];
    EXPECT_EQ(text.text, kText);
    EXPECT_FLOAT_EQ(text.position.x, 100);
    EXPECT_FLOAT_EQ(text.position.y, 200 + 48 - 4);
    EXPECT_FLOAT_EQ(text.scaleX, kScale);
    EXPECT_EQ(text.colour, 0xFFFFFFFFu);

    // The pointer moves on over the same key: the box stays.
    const double now = 12.0;
    // Holding the same key leaves the anchor where the key began, so drawing at (400, 300) still
    // puts the box at 96.
    hint.Update(kKey, 0, 0, &now);
    Draw(&hint, 400, 300);
    EXPECT_FLOAT_EQ(Quads().at(0).x, 100 - 4);

    // Another key: the count starts again, and its first draw moves the anchor.
    const double times[] = {12.1, 13.2};
    // The new key restarts the count, so nothing draws. At 13.2, which is 1.1 s later, the hint
    // shows, and this first draw anchors the box at the new pointer.
    hint.Update(kOtherKey, 0, 0, &times[0]);
    Draw(&hint, 400, 300);
    EXPECT_TRUE(Quads().empty()) << "no hint during the count";
    ASSERT_EQ(hint.Update(kOtherKey, 0, 0, &times[1]), 1);
    Draw(&hint, 400, 300);
    EXPECT_FLOAT_EQ(Quads().at(0).x, 400 - 4);
    EXPECT_FLOAT_EQ(Quads().at(0).y, 300 + 48 - 2);
}

// Where the box goes near the edges, at scale 1 and at 800 x 600, where the edges lie at
// 1024 and 768 times the GUI scale.
struct PlacementCase {
    const char* name;
    int width;
    int height;
    int x;
    int y;
    bool opensLeft;
    bool movesAbove;
};

// At 800 x 600 both sx and sy are 0.78125, so the edges lie at 800 and 600. For example, x 780
// plus the scaled text width passes 800, so the box opens to the left.
const PlacementCase kPlacements[] = {
    {"InTheMiddle", 1024, 768, 500, 300, false, false},
    {"NearTheRightEdgeItOpensLeft", 1024, 768, 1000, 300, true, false},
    {"NearTheBottomItMovesAbove", 1024, 768, 500, 715, false, true},
    {"InTheBottomRightCornerBoth", 1024, 768, 1000, 740, true, true},
    {"NearTheRightEdgeAt800By600", 800, 600, 780, 300, true, false},
    {"NearTheBottomAt800By600", 800, 600, 300, 560, false, true},
    {"InTheMiddleAt800By600", 800, 600, 400, 300, false, false},
};

TEST_F(HoverHintTest, KeepsItsBoxOnTheScreen) {
    for (const PlacementCase& c : kPlacements) {
        SCOPED_TRACE(c.name);
        Game()->SetScreenSize(c.width, c.height);
        const float sx = static_cast<float>(c.width) / 1024.0f;
        const float sy = static_cast<float>(c.height) / 768.0f;
        CHoverHint hint(Table());
        Rest(&hint, kKey);
        Draw(&hint, c.x, c.y);
        // The expected box: the text width and the line height are both scaled by sx. It opens
        // left by its width, or moves above by its height, or else lies 48 * sy below the pointer.
        const float width = Width(kText) * sx;
        const float height = 12 * sx;
        const float left = c.opensLeft ? static_cast<float>(c.x) - width : static_cast<float>(c.x);
        const float top = c.movesAbove ? static_cast<float>(c.y) - height : static_cast<float>(c.y) + 48 * sy;
        const std::vector<Quad> quads = Quads();
        ASSERT_EQ(quads.size(), 1u);
        // The margins scale too: 4 * sx across and 2 * sy down.
        EXPECT_NEAR(quads[0].x, left - 4 * sx, 1e-3f);
        EXPECT_NEAR(quads[0].y, top - 2 * sy, 1e-3f);
        EXPECT_NEAR(quads[0].w, width + 8 * sx, 1e-3f);
        EXPECT_NEAR(quads[0].h, height + 4 * sy, 1e-3f);
        ASSERT_EQ(m_drawing.device.m_Texts.size(), 1u);
        EXPECT_NEAR(m_drawing.device.m_Texts[0].position.x, left, 1e-3f);
        EXPECT_NEAR(m_drawing.device.m_Texts[0].scaleY, kScale * sy, 1e-6f);
        // The box lies on the screen in the direction it was moved.
        if (c.opensLeft) {
            EXPECT_LE(left + width, 1024 * sx);
        }
        if (c.movesAbove) {
            EXPECT_LE(top + height, 768 * sy);
        }
    }
}

// The leading newline puts the extra text on a second line. At 800 x 600 that line lies 28 * 0.4 *
// 0.78125 = 8.75 lower. The box grows to 2 * 12 * 0.78125 + 4 * 0.78125 = 21.875 high.
TEST_F(HoverHintTest, TheExtraTextAddsItsLinesBelow) {
    Game()->SetScreenSize(800, 600);
    const float sx = 800.0f / 1024.0f;
    const float sy = 600.0f / 768.0f;
    CHoverHint hint(Table());
    Rest(&hint, kKey);
    Draw(&hint, 100, 100, "\n(3/5)");
    const std::vector<CDrawnText>& texts = m_drawing.device.m_Texts;
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, kText);
    EXPECT_EQ(texts[1].text, "(3/5)");
    EXPECT_NEAR(texts[1].position.y - texts[0].position.y, kScale * sy * 28, 1e-3f);
    EXPECT_NEAR(Quads().at(0).h, 12 * 2 * sx + 4 * sy, 1e-3f);
    // The box is as wide as the wider line.
    EXPECT_NEAR(Quads().at(0).w, Width(kText) * sx + 8 * sx, 1e-3f);
}

TEST_F(HoverHintTest, DepthTestAndWritesAreOffWhileItDrawsAndOnAfterwards) {
    CHoverHint hint(Table());
    Rest(&hint, kKey);
    Draw(&hint, 100, 100);
    const std::vector<std::string> calls = m_drawing.Calls();
    // at finds the first exact match of a recorded call, last finds the final match, and state
    // builds the text that the device records for a render state.
    const auto at = [&](const std::string& call) {
        for (size_t i = 0; i < calls.size(); ++i) {
            if (calls[i] == call)
                return static_cast<int>(i);
        }
        return -1;
    };
    const auto last = [&](const std::string& call) {
        for (size_t i = calls.size(); i-- > 0;) {
            if (calls[i] == call)
                return static_cast<int>(i);
        }
        return -1;
    };
    const auto state = [](uint32_t which, uint32_t value) {
        return "SetRenderState " + std::to_string(which) + " " + std::to_string(value);
    };
    int quad = -1;
    int lastText = -1;
    // quad is the first quad drawn and lastText the last text; rfind with position 0 is a prefix
    // test.
    for (size_t i = 0; i < calls.size(); ++i) {
        if (calls[i].rfind("DrawQuad2D", 0) == 0 && quad < 0)
            quad = static_cast<int>(i);
        if (calls[i].rfind("DrawText2D", 0) == 0)
            lastText = static_cast<int>(i);
    }
    ASSERT_GE(quad, 0);
    ASSERT_GT(lastText, quad);
    // Both depth states must be turned off before the box and back on after the last text, and
    // must end at 1. Alpha blending is enabled around the box and the text, the same way.
    for (uint32_t depth : {kRenderDepthTest, kRenderDepthWrite}) {
        SCOPED_TRACE(depth);
        const int off = at(state(depth, 0));
        const int on = at(state(depth, 1));
        EXPECT_GE(off, 0);
        EXPECT_LT(off, quad);
        EXPECT_GT(on, lastText);
        EXPECT_EQ(m_drawing.device.m_RenderStates[depth], 1u);
    }
    EXPECT_LT(at(state(kRenderAlphaBlendEnable, 1)), quad);
    EXPECT_GT(at(state(kRenderAlphaBlendEnable, 0)), lastText);
    // The box has no texture; the glyphs' texture is unbound after the text.
    EXPECT_LT(at("SetTexture 0 none"), quad);
    EXPECT_GT(last("SetTexture 0 none"), lastText);
    EXPECT_LT(at(std::string("SetTexture 0 ") + "FONT_MENU_TEXTURE"), lastText);
}

// Each call leaves out one input, and the last leaves out both the extra text and the metrics.
// None of them may record a call.
TEST_F(HoverHintTest, NothingIsDrawnWithoutTheFontItsTextureOrTheDevice) {
    CHoverHint hint(Table());
    Rest(&hint, kKey);
    float metrics[4];
    Game()->GetGuiMetrics(metrics);
    m_drawing.device.m_Calls.clear();
    hint.Draw(1, 2, "", metrics, &m_drawing.device, nullptr, Game()->m_pMenuFontTexture, kScale, kScale);
    hint.Draw(1, 2, "", metrics, &m_drawing.device, Font(), nullptr, kScale, kScale);
    hint.Draw(1, 2, "", metrics, nullptr, Font(), Game()->m_pMenuFontTexture, kScale, kScale);
    hint.Draw(1, 2, nullptr, nullptr, &m_drawing.device, Font(), Game()->m_pMenuFontTexture, kScale, kScale);
    EXPECT_TRUE(m_drawing.device.m_Calls.empty());
}

TEST_F(HoverHintTest, ALongKeyIsCutAndStillHeld) {
    // A 300-character key: the hint keeps only its first kKeySize - 1 characters. Updates 0.6 s
    // apart make the cut key held for 1.2 s, so it still counts as the same key.
    const std::string longKey = std::string(100, 'a') + "long_key" + std::string(192, 'a');
    ASSERT_EQ(longKey.size(), 300u);
    Game()->AddString("long_key", "Long");
    CHoverHint hint(Table());
    const double times[] = {1.0, 1.6, 2.2};
    for (double time : times)
        hint.Update(longKey.c_str(), 0, 0, &time);
    EXPECT_EQ(strlen(hint.m_szKey), CHoverHint::kKeySize - 1);
    EXPECT_EQ(hint.m_szKey, longKey.substr(0, CHoverHint::kKeySize - 1));
    ASSERT_NE(hint.m_pText, nullptr) << "the same long key counts as held";
    EXPECT_STREQ(hint.m_pText, "Long");

    // What lies beyond the kept part of a key does not answer it.
    const std::string tail = std::string(296, 'b') + "tail";
    Game()->AddString("tail", "Tail");
    CHoverHint cut(Table());
    for (double time : times)
        EXPECT_EQ(cut.Update(tail.c_str(), 0, 0, &time), 0);
}

// A text of many long lines is cut at the room the hint has.
TEST_F(HoverHintTest, ALongTextIsCutToItsRoom) {
    struct Case {
        const char* name;
        std::string text;
        std::string extra;
        size_t lines;
    };
    std::string fortyLines;
    // Forty lines of 74 letters and a newline make exactly 3000 characters. Only 10 lines fit in
    // the hint's room.
    for (int i = 0; i < 40; ++i)
        fortyLines += std::string(74, static_cast<char>('a' + i % 26)) + "\n";
    const Case cases[] = {
        {"FortyLines", fortyLines.substr(0, 3000), "", 10},
        {"OneLongLine", std::string(3000, 'x'), "", 1},
        // The third line lies beyond the room of the whole text.
        {"ALongExtraText", "short", "\n" + std::string(3000, 'y') + "\nz", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CStringTable table;
        table.AddString("long_text", c.text.c_str(), static_cast<int>(c.text.size()));
        CHoverHint hint(&table);
        Rest(&hint, "long_text");
        Draw(&hint, 10, 10, c.extra.c_str());
        const std::vector<CDrawnText>& texts = m_drawing.device.m_Texts;
        EXPECT_EQ(texts.size(), c.lines);
        size_t total = 0;
        for (const CDrawnText& text : texts) {
            // Each line fits kLineSize, and the lines plus the newlines between them fit
            // kTextSize.
            EXPECT_LE(text.text.size(), CHoverHint::kLineSize - 1);
            total += text.text.size();
        }
        EXPECT_LE(total + texts.size() - 1, CHoverHint::kTextSize - 1);
        // The first line runs to its first newline, or is cut at kLineSize - 1 when there is none,
        // as in OneLongLine.
        EXPECT_EQ(texts.at(0).text, c.text.substr(0, std::min(c.text.find('\n'), CHoverHint::kLineSize - 1)));
        // The box is 12 per drawn line at scale 1, plus the margins of 4.
        EXPECT_NEAR(Quads().at(0).h, 12.0f * static_cast<float>(c.lines) + 4, 1e-3f);
    }
}

}  // namespace

}  // namespace hover_hint_test
