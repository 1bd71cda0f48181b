// The font converter on DejaVu Sans (Debian's fonts-dejavu-core): the Windows-1252 set and its
// empty codes, the outline form in font units with its fallback box, the advances, the empty
// CR and the descent as the vertical offset, the file layout field by field, the bitmap-cell
// form and its texture as the engine reads them, the make_font command line, and the fonts
// the build ships.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include "engine/graphics/Font.h"
#include "engine/graphics/Texture2D.h"
#include "tests/support/TempDir.h"
#include "tests/support/ToolRun.h"
#include "tools/font/FontConverter.h"
#include "tools/render/RecordingRenderDevice.h"

namespace font_converter_test {

namespace {

// The tests read this font from a fixed system path, so the font must be installed there for them
// to run.
const char* const kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// These are the five codes Windows-1252 leaves undefined. Together with the codes below 0x20 and
// 0x7F, they are the codes the converter gives no character.
const uint8_t kEmptyCodes[] = {0x81, 0x8D, 0x8F, 0x90, 0x9D};

// These are little-endian reads that match the file formats. The caller must keep offset + 1
// (offset + 3 for U32) inside bytes, since operator[] does no bound check.
uint16_t U16(const std::vector<uint8_t>& bytes, size_t offset) {
    return static_cast<uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}
uint32_t U32(const std::vector<uint8_t>& bytes, size_t offset) {
    return static_cast<uint32_t>(bytes[offset]) | static_cast<uint32_t>(bytes[offset + 1]) << 8 |
           static_cast<uint32_t>(bytes[offset + 2]) << 16 | static_cast<uint32_t>(bytes[offset + 3]) << 24;
}
// memcpy reinterprets the four bytes as a float without breaking aliasing rules. The tests compare
// the result with EXPECT_EQ, so the bits must match exactly.
float F32(const std::vector<uint8_t>& bytes, size_t offset) {
    const uint32_t bits = U32(bytes, offset);
    float value;
    memcpy(&value, &bits, sizeof value);
    return value;
}

// This is true for the 32 control codes, DEL and the five undefined codes, which is 38 of 256
// codes and leaves 218 that carry a character.
bool IsEmptyCode(int code) {
    return code < 0x20 || code == 0x7F ||
           std::find(std::begin(kEmptyCodes), std::end(kEmptyCodes), code) != std::end(kEmptyCodes);
}

// The font is built once, on the first call, and shared by every later test in the process. A
// build failure is reported in whichever test calls first, and later calls get the same, possibly
// empty, font.
const COutlineFont& Outline() {
    static const COutlineFont font = [] {
        COutlineFont made;
        std::string error;
        if (!MakeOutlineFont(kDejaVuSans, &made, &error))
            ADD_FAILURE() << error;
        return made;
    }();
    return font;
}

// The cell form is built once in the same way, asking for a cell height of 40.
const CCellFont& Cells() {
    static const CCellFont font = [] {
        CCellFont made;
        std::string error;
        if (!MakeCellFont(kDejaVuSans, 40, &made, &error))
            ADD_FAILURE() << error;
        return made;
    }();
    return font;
}

// Points are stored as x,y pairs, so the odd indexes are the y values. Because the search starts
// at 0, a glyph with no points, or with nothing below the baseline, gives 0; HighestY works the
// same way from above.
float LowestY(const COutlineGlyph& glyph) {
    float lowest = 0.0f;
    for (size_t i = 1; i < glyph.points.size(); i += 2)
        lowest = std::min(lowest, glyph.points[i]);
    return lowest;
}
float HighestY(const COutlineGlyph& glyph) {
    float highest = 0.0f;
    for (size_t i = 1; i < glyph.points.size(); i += 2)
        highest = std::max(highest, glyph.points[i]);
    return highest;
}

// --- Windows-1252 ----------------------------------------------------------------------------------

TEST(FontConverterCodePage, MapsThroughUnicodeAndLeavesTheEmptyCodesOut) {
    struct Case {
        uint8_t code;
        uint32_t unicode;
    };
    // Controls, DEL and the five gaps map to 0. The codes from 0x80 to 0x9F map to scattered
    // characters such as 0x80 to U+20AC, while 0xA0 to 0xFF map to themselves.
    const Case cases[] = {{0x20, 0x20},   {0x41, 0x41},     {0x7E, 0x7E},     {0x7F, 0},        {0x00, 0},
                          {0x0A, 0},      {0x1F, 0},        {0x80, 0x20AC},   {0x81, 0},        {0x82, 0x201A},
                          {0x8C, 0x0152}, {0x8D, 0},        {0x8E, 0x017D},   {0x8F, 0},        {0x90, 0},
                          {0x93, 0x201C}, {0x99, 0x2122},   {0x9D, 0},        {0x9F, 0x0178},   {0xA0, 0xA0},
                          {0xE9, 0xE9},   {0xFF, 0xFF}};
    for (const Case& c : cases)
        EXPECT_EQ(Cp1252ToUnicode(c.code), c.unicode) << "code " << static_cast<int>(c.code);
}

// --- The outline form ----------------------------------------------------------------------------

TEST(FontConverterOutline, HoldsTheFallbackBoxThenEveryCharacterOfTheCodePageInOrder) {
    const COutlineFont& font = Outline();
    ASSERT_FALSE(font.glyphs.empty());
    // Two rectangles, then the advance along the baseline with the box's margin on each side.
    const COutlineGlyph& fallback = font.glyphs[0];
    EXPECT_EQ(fallback.code, 0);
    // The ends {3, 7, 9} read as two four-point rectangles (points 0–3 and 4–7) and a two-point
    // contour (points 8–9). That makes 10 points, or 20 floats, and floats 16–19 are that last
    // pair.
    EXPECT_EQ(fallback.contourEnds, (std::vector<uint16_t>{3, 7, 9}));
    ASSERT_EQ(fallback.points.size(), 20u);
    // The first rectangle's first x is taken as the margin. With margin m, the box's advance is
    // 1024 + 2m, so m = 50 gives 1124.
    const float margin = fallback.points[0];
    EXPECT_GT(margin, 0.0f);
    EXPECT_EQ(std::vector<float>(fallback.points.begin() + 16, fallback.points.end()),
              (std::vector<float>{0.0f, 0.0f, 2.0f * margin + 1024.0f, 0.0f}));
    // CR, then every character of the code page: DejaVu Sans has them all.
    std::vector<int32_t> codes;
    // Glyph 0, the fallback box, is left out of the comparison; the glyphs after it must follow in
    // code order.
    for (size_t i = 1; i < font.glyphs.size(); ++i)
        codes.push_back(font.glyphs[i].code);
    std::vector<int32_t> expected{'\r'};
    for (int code = 0; code < 256; ++code)
        if (!IsEmptyCode(code))
            expected.push_back(code);
    EXPECT_EQ(codes, expected);
    // 1 + 256 − 32 − 1 − 5 = 219: this is CR, then all 256 codes less the 32 controls, DEL and the
    // five empty codes.
    EXPECT_EQ(expected.size(), 1u + 256u - 32u - 1u - 5u);
    // CR draws nothing and has no advance of its own.
    const COutlineGlyph& carriageReturn = font.glyphs[1];
    EXPECT_TRUE(carriageReturn.points.empty());
    EXPECT_TRUE(carriageReturn.tags.empty());
    EXPECT_TRUE(carriageReturn.contourEnds.empty());
    // The space is there with only its advance, which draws nothing.
    const COutlineGlyph& space = font.glyphs[2];
    EXPECT_EQ(space.code, 0x20);
    // The space has no contour of its own, only the advance pair, so its single contour ends at
    // index 1. 651 is in font units, on a scale of 2048 per em.
    EXPECT_EQ(space.points, (std::vector<float>{0.0f, 0.0f, 651.0f, 0.0f})) << "DejaVu's space advance";
    EXPECT_EQ(space.tags, (std::vector<uint8_t>{FT_CURVE_TAG_ON, FT_CURVE_TAG_ON}));
    EXPECT_EQ(space.contourEnds, (std::vector<uint16_t>{1}));
    // These two values go straight into the file header: flags are 0 and headerValue holds the
    // units per em.
    EXPECT_EQ(font.flags, 0u);
    EXPECT_EQ(font.headerValue, 2048u) << "DejaVu's units per em";
}

TEST(FontConverterOutline, OutlinesAreTheFontsOwnInFontUnitsWithCurveTagsOnly) {
    const COutlineFont& font = Outline();
    // FreeType loads each glyph again, straight from the font file, to compare against.
    // FT_LOAD_NO_SCALE keeps font units, so every coordinate must match exactly.
    FT_Library library;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    FT_Face face;
    ASSERT_EQ(FT_New_Face(library, kDejaVuSans, 0, &face), 0);
    for (size_t i = 1; i < font.glyphs.size(); ++i) {
        const COutlineGlyph& glyph = font.glyphs[i];
        SCOPED_TRACE(testing::Message() << "code " << glyph.code);
        // CR maps to Unicode 0 and has no outline in the font to compare with.
        if (glyph.code == '\r')
            continue;
        ASSERT_EQ(FT_Load_Char(face, Cp1252ToUnicode(static_cast<uint8_t>(glyph.code)), FT_LOAD_NO_SCALE), 0);
        const FT_Outline& outline = face->glyph->outline;
        // The font's contours, then the advance: from the origin along the baseline and back.
        ASSERT_EQ(glyph.tags.size(), static_cast<size_t>(outline.n_points) + 2);
        ASSERT_EQ(glyph.points.size(), 2 * glyph.tags.size());
        const size_t advance = 2 * static_cast<size_t>(outline.n_points);
        EXPECT_EQ(std::vector<float>(glyph.points.begin() + static_cast<ptrdiff_t>(advance), glyph.points.end()),
                  (std::vector<float>{0.0f, 0.0f, static_cast<float>(face->glyph->metrics.horiAdvance), 0.0f}));
        EXPECT_GT(face->glyph->metrics.horiAdvance, 0);
        EXPECT_EQ(glyph.tags[glyph.tags.size() - 2], FT_CURVE_TAG_ON);
        EXPECT_EQ(glyph.tags.back(), FT_CURVE_TAG_ON);
        for (int p = 0; p < outline.n_points; ++p) {
            EXPECT_EQ(glyph.points[2 * p], static_cast<float>(outline.points[p].x));
            EXPECT_EQ(glyph.points[2 * p + 1], static_cast<float>(outline.points[p].y));
            // Only the two low tag bits are kept, leaving on-curve, conic or cubic and dropping
            // FreeType's other flag bits.
            EXPECT_EQ(glyph.tags[p], outline.tags[p] & 3);
            EXPECT_LE(glyph.tags[p], 3);
        }
        ASSERT_EQ(glyph.contourEnds.size(), static_cast<size_t>(outline.n_contours) + 1);
        // The ends must rise strictly, including the step from the font's last contour to the
        // advance contour.
        for (size_t c = 0; c < glyph.contourEnds.size(); ++c) {
            if (c < static_cast<size_t>(outline.n_contours)) {
                EXPECT_EQ(glyph.contourEnds[c], outline.contours[c]);
            }
            if (c > 0) {
                EXPECT_GT(glyph.contourEnds[c], glyph.contourEnds[c - 1]);
            }
        }
        EXPECT_EQ(glyph.contourEnds.back(), glyph.tags.size() - 1);
        EXPECT_EQ(glyph.contourEnds.back(), outline.n_points + 1);
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}

TEST(FontConverterOutline, TheDeepestDescentLiftsEveryGlyphIntoTheFallbacksHeight) {
    const COutlineFont& font = Outline();
    float deepest = 0.0f;
    float highest = 0.0f;
    // Index 0 is skipped because the fallback box is built from these very extremes.
    for (size_t i = 1; i < font.glyphs.size(); ++i) {
        deepest = std::min(deepest, LowestY(font.glyphs[i]));
        highest = std::max(highest, HighestY(font.glyphs[i]));
    }
    EXPECT_LT(deepest, 0.0f);
    // The vertical offset is the deepest descent itself, kept negative rather than turned into a
    // positive distance.
    EXPECT_EQ(font.verticalOffset, deepest);
    // The box reaches from the deepest descent to the highest ascent: the tallest glyph.
    EXPECT_EQ(LowestY(font.glyphs[0]), deepest);
    EXPECT_EQ(HighestY(font.glyphs[0]), highest);
    // No single character spans it: without the box the cell would cut some glyph off.
    float tallestCharacter = 0.0f;
    for (size_t i = 1; i < font.glyphs.size(); ++i)
        tallestCharacter = std::max(tallestCharacter, HighestY(font.glyphs[i]) - LowestY(font.glyphs[i]));
    EXPECT_LT(tallestCharacter, highest - deepest);
}

TEST(FontConverterOutline, TheFileIsLaidOutFieldByFieldLittleEndian) {
    const COutlineFont& font = Outline();
    // The header is 26 bytes: a u16 of 0xFFFF, u32 flags, the f32 40.0, u32 headerValue, f32
    // verticalOffset, u32 glyph count and a u32 of 0. The space glyph then takes a 12-byte head, 2
    // points × 9 bytes, a 2-byte count and one 2-byte end, which is 34 bytes.
    const std::vector<uint8_t> file = EncodeOutlineFont(font);
    EXPECT_EQ(U16(file, 0), 0xFFFFu);
    EXPECT_EQ(U32(file, 2), font.flags);
    // 40.0 is written as a fixed value; it is taken from no field of the font struct.
    EXPECT_EQ(F32(file, 6), 40.0f);
    EXPECT_EQ(U32(file, 10), font.headerValue);
    EXPECT_EQ(F32(file, 14), font.verticalOffset);
    EXPECT_EQ(U32(file, 18), font.glyphs.size());
    EXPECT_EQ(U32(file, 22), 0u);
    size_t offset = 26;
    for (const COutlineGlyph& glyph : font.glyphs) {
        SCOPED_TRACE(testing::Message() << "code " << glyph.code);
        ASSERT_LE(offset + 12, file.size());
        EXPECT_EQ(static_cast<int32_t>(U32(file, offset)), glyph.code);
        // Three u16 fields between the code and the point count are written as zero for every
        // glyph.
        EXPECT_EQ(U16(file, offset + 4), 0u);
        EXPECT_EQ(U16(file, offset + 6), 0u);
        EXPECT_EQ(U16(file, offset + 8), 0u);
        const uint16_t points = U16(file, offset + 10);
        ASSERT_EQ(points, glyph.tags.size());
        offset += 12;
        // Each point takes 9 bytes, unpadded: x and y as f32, then the tag byte.
        for (size_t p = 0; p < points; ++p, offset += 9) {
            EXPECT_EQ(F32(file, offset), glyph.points[2 * p]);
            EXPECT_EQ(F32(file, offset + 4), glyph.points[2 * p + 1]);
            EXPECT_EQ(file[offset + 8], glyph.tags[p]);
        }
        const uint16_t contours = U16(file, offset);
        ASSERT_EQ(contours, glyph.contourEnds.size());
        offset += 2;
        for (size_t c = 0; c < contours; ++c, offset += 2)
            EXPECT_EQ(U16(file, offset), glyph.contourEnds[c]);
    }
    // The walk must use up the file exactly, with nothing after the last glyph.
    EXPECT_EQ(offset, file.size());
}

// --- The bitmap-cell form ------------------------------------------------------------------------

struct CellBox {
    int left, top, right, bottom;  // right and bottom exclusive
};

// A cell's own x and width combine with the shared cellHeight. A cell at (10, 20) of width 12 with
// height 38 gives right 22 and bottom 58.
CellBox BoxOf(const CCellFont& font, int code) {
    const CCellFont::Cell& cell = font.cells[code];
    return CellBox{cell.x, cell.y, cell.x + cell.width, cell.y + font.cellHeight};
}

// The first and last inked rows of a cell, relative to its top; -1 when it has no ink.
std::pair<int, int> InkRows(const CCellFont& font, int code) {
    const CellBox box = BoxOf(font, code);
    int first = -1;
    int last = -1;
    for (int y = box.top; y < box.bottom; ++y) {
        for (int x = box.left; x < box.right; ++x) {
            // grey holds one byte per texel, in rows of textureWidth bytes; 0 means no coverage.
            if (font.grey[static_cast<size_t>(y) * font.textureWidth + x] == 0)
                continue;
            if (first < 0)
                first = y - box.top;
            last = y - box.top;
        }
    }
    return {first, last};
}

TEST(FontConverterCells, CellsLieApartOnAPowerOfTwoTextureAndEmptyCodesShowTheBox) {
    const CCellFont& font = Cells();
    // Height 40 is requested, and the converter may settle on any height from 36 to 40 rows.
    EXPECT_LE(font.cellHeight, 40);
    EXPECT_GE(font.cellHeight, 36);
    for (const uint32_t side : {font.textureWidth, font.textureHeight}) {
        EXPECT_GT(side, 0u);
        // side & (side − 1) clears the lowest set bit, so it is 0 only for a power of two: 512 &
        // 511 = 0, but 384 & 383 = 256.
        EXPECT_EQ(side & (side - 1), 0u) << side;
    }
    EXPECT_EQ(font.grey.size(), size_t{font.textureWidth} * font.textureHeight);
    // 0x81 is an empty code, so its cell is the fallback box's. A code counts as showing the box
    // when its cell starts at the same x and y.
    const CCellFont::Cell& box = font.cells[0x81];
    for (int code = 0; code < 256; ++code) {
        SCOPED_TRACE(testing::Message() << "code " << code);
        const CellBox cell = BoxOf(font, code);
        EXPECT_GT(cell.right, cell.left);
        EXPECT_LE(cell.right, static_cast<int>(font.textureWidth));
        EXPECT_LE(cell.bottom, static_cast<int>(font.textureHeight));
        const bool isBox = font.cells[code].x == box.x && font.cells[code].y == box.y;
        EXPECT_EQ(isBox, IsEmptyCode(code));
        if (IsEmptyCode(code))
            continue;
        for (int other = code + 1; other < 256; ++other) {
            if (IsEmptyCode(other))
                continue;
            const CellBox b = BoxOf(font, other);
            // With right and bottom exclusive, strict < demands at least one empty column or row
            // between two cells. A cell whose right is 22 next to another whose left is 22 touches
            // it and fails.
            const bool apart = cell.right < b.left || b.right < cell.left || cell.bottom < b.top || b.bottom < cell.top;
            EXPECT_TRUE(apart) << "overlaps code " << other;
        }
        const std::pair<int, int> rows = InkRows(font, code);
        // Space and no-break space must have no ink at all; every other character must show some.
        if (code == 0x20 || code == 0xA0)
            EXPECT_EQ(rows.first, -1);
        else
            EXPECT_GE(rows.first, 0);
    }
    // The box is the tallest glyph: it spans the cell from its top row to its bottom row.
    EXPECT_EQ(InkRows(font, 0x81), std::make_pair(0, font.cellHeight - 1));
}

TEST(FontConverterCells, EveryGlyphSharesOneBaselineAndFitsItsCell) {
    const CCellFont& font = Cells();
    // Flat-bottomed capitals end on the same row; a descender reaches below it.
    const int baseline = InkRows(font, 'H').second;
    for (const int code : {int{'E'}, int{'L'}, int{'Z'}, 0xC9, int{'1'}})
        EXPECT_NEAR(InkRows(font, code).second, baseline, 1) << "code " << code;
    // A descender must reach more than four rows below that baseline.
    EXPECT_GT(InkRows(font, 'g').second, baseline + 4);
    EXPECT_LT(InkRows(font, 0xC9).first, InkRows(font, 'E').first) << "the accent sits above";
    EXPECT_GT(InkRows(font, 0xC7).second, baseline) << "the cedilla hangs below";
}

TEST(FontConverterCells, TheEngineReadsTheCellTableAndTheTexture) {
    const CCellFont& font = Cells();
    const std::vector<uint8_t> table = EncodeCellFont(font);
    // The table is 2 bytes of cell height, then 6 bytes per code: 2 + 256 × 6 = 1538. Code c's x,
    // y and width sit at 2 + 6c, 4 + 6c and 6 + 6c.
    ASSERT_EQ(table.size(), 2u + 256u * 6u);
    EXPECT_EQ(U16(table, 0), font.cellHeight);
    for (int code = 0; code < 256; ++code) {
        EXPECT_EQ(U16(table, 2 + 6 * code), font.cells[code].x);
        EXPECT_EQ(U16(table, 4 + 6 * code), font.cells[code].y);
        EXPECT_EQ(U16(table, 6 + 6 * code), font.cells[code].width);
    }
    CRecordingRenderDevice device;
    ASSERT_EQ(device.InitForTest(0, 0, 0), 1);
    CTexture2D texture;
    const std::vector<uint8_t> tga = EncodeCellTexture(font);
    ASSERT_EQ(texture.LoadTga(tga.data(), tga.size(), 0, 0, &device), 1);
    EXPECT_EQ(texture.GetWidth(), font.textureWidth);
    EXPECT_EQ(texture.GetHeight(), font.textureHeight);
    EXPECT_EQ(texture.GetFormat(), static_cast<uint32_t>(kFormatA8R8G8B8));
    size_t mismatches = 0;
    // Each grey byte must appear in all four bytes of its pixel, with the pixels in texture order.
    // Rows stored bottom first would show here as mismatches.
    for (size_t i = 0; i < font.grey.size(); ++i) {
        for (int channel = 0; channel < 4; ++channel)
            mismatches += texture.m_pPixels[4 * i + channel] != font.grey[i] ? 1 : 0;
    }
    EXPECT_EQ(mismatches, 0u) << "rows top first, the coverage in colour and alpha";
}

TEST(FontConverter, RefusesWhatIsNoFontAndCellsTooSmall) {
    TempDir dir;
    WriteText(dir.File("not-a-font.ttf"), "plain text, no font");
    COutlineFont outline;
    CCellFont cells;
    std::string error;
    // error is reused across these calls, and only the first call checks that a message was set.
    EXPECT_FALSE(MakeOutlineFont(dir.File("not-a-font.ttf").c_str(), &outline, &error));
    EXPECT_NE(error, "");
    EXPECT_FALSE(MakeOutlineFont(dir.File("missing.ttf").c_str(), &outline, &error));
    EXPECT_FALSE(MakeCellFont(dir.File("not-a-font.ttf").c_str(), 40, &cells, &error));
    // 3 and 2000 lie outside 4 to 1024, the range that make_font's message gives.
    EXPECT_FALSE(MakeCellFont(kDejaVuSans, 3, &cells, &error));
    EXPECT_FALSE(MakeCellFont(kDejaVuSans, 2000, &cells, &error));
}

// --- The command line ----------------------------------------------------------------------------

// The exit status; the messages go to the file `messages` names.
int RunMakeFont(const std::string& arguments, const std::string& messages = "/dev/null") {
    // The message file is passed on to RunProgram; the default, /dev/null, discards the messages.
    return RunProgram(MAKE_FONT_PATH, arguments, messages);
}

TEST(MakeFont, WritesBothFormsThatTheEngineLoads) {
    TempDir dir;
    const std::string outline = dir.File("menu.fnt");
    const std::string cells = dir.File("menu_cells.fnt");
    const std::string texture = dir.File("menu_cells.tga");
    ASSERT_EQ(RunMakeFont("outline " + Quoted(kDejaVuSans) + " " + Quoted(outline)), 0);
    ASSERT_EQ(RunMakeFont("cells " + Quoted(kDejaVuSans) + " 40 " + Quoted(cells) + " " + Quoted(texture)), 0);
    // The tool's files must match, byte for byte, what the in-process encoders make from the
    // shared fonts.
    EXPECT_EQ(ReadBytes(outline), EncodeOutlineFont(Outline()));
    EXPECT_EQ(ReadBytes(cells), EncodeCellFont(Cells()));
    EXPECT_EQ(ReadBytes(texture), EncodeCellTexture(Cells()));

    CRecordingRenderDevice device;
    ASSERT_EQ(device.InitForTest(0, 0, 0), 1);
    CFont outlineFont;
    EXPECT_EQ(outlineFont.LoadFile(outline.c_str(), &device), 1);
    // m_bOutline is 1 for the outline file and 0 for the cell table, so the engine tells the two
    // forms apart from the file alone.
    EXPECT_EQ(outlineFont.m_bOutline, 1);
    CFont cellFont;
    EXPECT_EQ(cellFont.LoadFile(cells.c_str(), &device), 1);
    EXPECT_EQ(cellFont.m_bOutline, 0);
    CTexture2D cellTexture;
    EXPECT_EQ(cellTexture.LoadFile(texture.c_str(), 0, 0, &device), 1);
}

TEST(MakeFont, BadCommandLinesFailAndWriteNothing) {
    TempDir dir;
    const std::string out = dir.File("out.fnt");
    const std::string tga = dir.File("out.tga");
    const std::string messages = dir.File("messages.txt");
    const std::string missing = dir.File("missing.ttf");
    const std::string notFont = dir.File("not-a-font.ttf");
    const std::string empty = dir.File("empty.ttf");
    WriteText(notFont, "plain text, no font");
    WriteText(empty, "");
    struct Case {
        const char* name;
        std::string arguments;
        int status;
        std::string message;  // the start of what it says
    };
    // Status 2 marks a command line that fits no usage, and 1 marks input the tool cannot use.
    // message is only a prefix, so for the write case whatever follows "cannot write" and the path
    // still matches.
    const Case cases[] = {
        {"no arguments", "", 2, "usage: make_font outline"},
        {"unknown form", "bold " + Quoted(kDejaVuSans) + " " + Quoted(out), 2, "usage: make_font outline"},
        {"cells without the texture", "cells " + Quoted(kDejaVuSans) + " 40 " + Quoted(out), 2,
         "usage: make_font outline"},
        {"missing font", "outline " + Quoted(missing) + " " + Quoted(out), 1,
         "make_font: cannot read " + missing + ": " + strerror(ENOENT) + "\n"},
        {"missing font for cells", "cells " + Quoted(missing) + " 40 " + Quoted(out) + " " + Quoted(tga), 1,
         "make_font: cannot read " + missing + ": " + strerror(ENOENT) + "\n"},
        {"folder for a font", "outline " + Quoted(dir.Path()) + " " + Quoted(out), 1,
         "make_font: cannot read " + dir.Path() + ": " + strerror(EISDIR) + "\n"},
        {"no font", "outline " + Quoted(notFont) + " " + Quoted(out), 1,
         "make_font: " + notFont + " is not a font FreeType can read\n"},
        {"no font for cells", "cells " + Quoted(notFont) + " 40 " + Quoted(out) + " " + Quoted(tga), 1,
         "make_font: " + notFont + " is not a font FreeType can read\n"},
        {"empty font", "outline " + Quoted(empty) + " " + Quoted(out), 1,
         "make_font: " + empty + " is not a font FreeType can read\n"},
        {"cell height not a number", "cells " + Quoted(kDejaVuSans) + " big " + Quoted(out) + " " + Quoted(tga), 1,
         "make_font: the cell height must be a number from 4 to 1024, not big\n"},
        {"cell height too small", "cells " + Quoted(kDejaVuSans) + " 3 " + Quoted(out) + " " + Quoted(tga), 1,
         "make_font: the cell height must be a number from 4 to 1024, not 3\n"},
        {"folder missing", "outline " + Quoted(kDejaVuSans) + " " + Quoted(dir.File("none/out.fnt")), 1,
         "make_font: cannot write " + dir.File("none/out.fnt")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RunMakeFont(c.arguments, messages), c.status);
        const std::string said = ReadText(messages);
        // compare(0, n, message) == 0 is a prefix test, so output shorter than the expected
        // message fails.
        EXPECT_EQ(said.compare(0, c.message.size(), c.message), 0) << said;
        // Nothing written, not even a temporary file: only the inputs and the messages.
        EXPECT_EQ(dir.Names(), (std::vector<std::string>{"empty.ttf", "messages.txt", "not-a-font.ttf"}));
    }
}

// --- The fonts the build ships -------------------------------------------------------------------

TEST(ShippedFonts, TheGameRootHoldsBothFormsAndDejaVusLicence) {
    // The folder comes from the build through BRENLOW_FONTS_DIR, and the test reads the files the
    // build placed there.
    const std::string folder = BRENLOW_FONTS_DIR;
    CRecordingRenderDevice device;
    ASSERT_EQ(device.InitForTest(0, 0, 0), 1);
    CFont outline;
    EXPECT_EQ(outline.LoadFile((folder + "/menu.fnt").c_str(), &device), 1);
    EXPECT_EQ(outline.m_bOutline, 1);
    CFont cells;
    EXPECT_EQ(cells.LoadFile((folder + "/menu_cells.fnt").c_str(), &device), 1);
    EXPECT_EQ(cells.m_bOutline, 0);
    CTexture2D texture;
    EXPECT_EQ(texture.LoadFile((folder + "/menu_cells.tga").c_str(), 0, 0, &device), 1);
    // The licence text is searched for the two names it must contain.
    const std::string licence = ReadText(folder + "/dejavu-licence.txt");
    EXPECT_NE(licence.find("Bitstream Vera"), std::string::npos);
    EXPECT_NE(licence.find("DejaVu"), std::string::npos);
}

}  // namespace

}  // namespace font_converter_test
