// The message list with what it takes to draw itself: the render device, the font and its
// glyph texture, none owned. The controller's messages show in the screen's top-left corner.
#pragma once

#include "game/ui/MessageList.h"

class CGfx;
class CRenderDevice;

class CMessageListView : public CMessageList {
public:
    // Without the device, the font or its texture the view draws nothing.
    CMessageListView(CRenderDevice* device, CGfx* font, CGfx* fontTexture, int maxCount, float duration,
                     const double* clock);

    // The messages from the oldest down, the first at (x, y) and each next `lineStep` lower,
    // in reference pixels; `metrics` are the application's GUI metrics (reference width and
    // height, scale x and y). Depth testing is off while they draw and on afterwards.
    void Draw(int x, int y, int lineStep, const float metrics[4]) const;

    CRenderDevice* m_pRenderDevice;
    CGfx* m_pFont;
    CGfx* m_pFontTexture;
};
