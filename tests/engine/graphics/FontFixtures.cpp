/*
 * Builds test fonts. One is a bitmap-cell conversion of DejaVu Sans, made on first use and then
 * shared; it aborts the run if conversion fails. The others are outline glyphs built from
 * axis-aligned rectangles.
 */
#include "tests/engine/graphics/FontFixtures.h"

#include <cstdio>
#include <cstdlib>

#include "tools/font/FontConverter.h"

const CCellFont& DejaVuCellFont() {
    static const CCellFont font = [] {
        CCellFont cells;
        std::string error;
        if (!MakeCellFont(kDejaVuSansPath, 40, &cells, &error)) {
            fprintf(stderr, "cannot convert %s: %s\n", kDejaVuSansPath, error.c_str());
            abort();
        }
        return cells;
    }();
    return font;
}

COutlineGlyph RectangleGlyph(int32_t code, const std::vector<std::vector<float>>& rectangles) {
    COutlineGlyph glyph;
    glyph.code = code;
    for (const std::vector<float>& r : rectangles) {
        // Each rectangle needs at least four values. Its corners go bottom-left, top-left,
        // top-right, bottom-right, and its contour ends at its own last point index.
        const float corners[4][2] = {{r[0], r[1]}, {r[0], r[3]}, {r[2], r[3]}, {r[2], r[1]}};
        for (const auto& corner : corners) {
            glyph.points.push_back(corner[0]);
            glyph.points.push_back(corner[1]);
            glyph.tags.push_back(1);
        }
        glyph.contourEnds.push_back(static_cast<uint16_t>(glyph.tags.size() - 1));
    }
    return glyph;
}
