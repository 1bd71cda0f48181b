// The string-table text of the thing under the pointer, shown in a dark box once the pointer
// has rested on the same key for more than a second. The box stays where the pointer was when
// the key changed, and opens to the left or above where it would leave the screen.
#pragma once

#include <cstddef>

class CFont;
class CGfx;
class CRenderDevice;
class CStringTable;

class CHoverHint {
public:
    // Room for the key, the shown text and its lines; what goes beyond is cut off.
    static constexpr size_t kKeySize = 128;
    static constexpr size_t kTextSize = 1024;
    static constexpr int kMaxLines = 10;
    static constexpr size_t kLineSize = 256;

    // The table answers the keys and stays the caller's; without one no hint shows.
    explicit CHoverHint(CStringTable* table);

    // The key under the pointer now (empty for none; the second argument is not read): a
    // new key, or `restart`, starts the count again and moves the anchor at the next draw.
    // 1 when the key has rested for more than a second and the table has a text for it.
    int Update(const char* key, int unused, int restart, const double* now);
    // The hint's text followed by `extra`, one line for each "\n", in a box below the anchor
    // in screen pixels; `metrics` are the application's GUI metrics (reference width and
    // height, scale x and y). Depth test and depth writes are off while it draws and on
    // afterwards. Nothing without a hint due, the device, the font or its texture.
    void Draw(int x, int y, const char* extra, const float metrics[4], CRenderDevice* device, CFont* font,
              CGfx* fontTexture, float scaleX, float scaleY);

    double m_dStartTime = 0.0;
    char m_szKey[kKeySize] = {};
    const char* m_pText = nullptr;  // the table's, while a hint is due
    CStringTable* m_pStringTable;
    int m_bKeyChanged = 0;
    int m_nAnchorX = 0;
    int m_nAnchorY = 0;
};
