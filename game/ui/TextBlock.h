// A text word-wrapped into lines inside a maximum width and height, drawn line by line through
// a transform that turns the block about its centre. The message and input boxes show their
// messages with it.
#pragma once

#include <cstdint>

#include "engine/core/DynString.h"
#include "engine/core/PointerList.h"

class CBaseGame;
class CFont;
class CRenderDevice;

struct CTextLine {
    CDynString m_sText;
    int m_nLength = 0;
    float m_fWidth = 0.0f;  // pixels, at the block's scale x and spacing
};

class CTextBlock {
public:
    CTextBlock();
    CTextBlock(const CTextBlock&) = delete;
    CTextBlock& operator=(const CTextBlock&) = delete;
    ~CTextBlock();

    // Splits the text into words at spaces (a run of spaces is one separator) and fills lines
    // no wider than `maxWidth` at the scale x given (no GUI scale): a word wider than the block
    // keeps its longest beginning that fits. A line that would no longer fit the height ends
    // the wrapping; the rest of the text is not shown. No lines for a width or height of 0 or
    // less, a height not above one line, or without a device or font.
    void SetText(CRenderDevice* device, const char* text, CFont* font, float scaleX, float scaleY, float spacing,
                 float lineGap, float maxWidth, float maxHeight);
    void ClearLines();
    // Every line through the device's transformed text at (0, 0, z): the block's top-left
    // corner lands at (x, y) and it turns by `angle` about its centre. The lines step down by
    // the GUI scale y times the line height, plus the line gap. The caller binds the glyph
    // texture; nothing without the application's device.
    void Render(CBaseGame* game, float x, float y, float angle, int textureWidth, int textureHeight, float z,
                uint32_t colour, float scaleX, float scaleY);

    // CTextLine pointers, owned.
    CPointerList* m_pLines;
    CFont* m_pFont = nullptr;
    float m_fScaleX = 1.0f;
    float m_fScaleY = 1.0f;
    float m_fSpacing = 0.0f;
    float m_fLineGap = 0.0f;  // glyph units, times scale y
    float m_fMaxWidth = 0.0f;
    float m_fMaxHeight = 0.0f;
    float m_fLineHeight = 0.0f;  // the font's height truncated, times scale y
};

// The font's height truncated to whole pixels, the interface's line height at scale 1; 0
// without a font or for a height that is no count of pixels.
float FontLineHeight(const CFont* font);
