// The dark box with a rounded frame that lists and memos sit in: half-transparent black over
// the window's screen rectangle grown by 2 reference pixels, and 16-pixel corners and edges
// around its base rectangle reaching 3 pixels beside it and 23 above and below.
#pragma once

#include "game/app/GraphicsNames.h"
#include "game/ui/WidgetResources.h"

class CGuiPainter;
class CTexture2D;
class CWnd;

// The frame's pieces: the sheet of four corners and the edge strips along x and along y.
struct CBoxFrameTextures {
    CTexture2D* corners;
    CTexture2D* edgeH;
    CTexture2D* edgeV;
};

// The pieces' names in the interface's graphics, in the order above, to begin a widget's
// resource table with.
inline constexpr CWidgetTexture kBoxFrameTextureNames[] = {
    {EGfxScript::kInterface, kBoxCornersName},
    {EGfxScript::kInterface, kBoxEdgeHName},
    {EGfxScript::kInterface, kBoxEdgeVName},
};

// The pieces of resources whose table begins with kBoxFrameTextureNames.
CBoxFrameTextures BoxFrameTextures(const CWidgetResources& resources);

// Leaves blending on (source alpha, inverse source alpha) with the edge texture last drawn; a
// missing piece is left out.
void DrawBoxFrame(const CGuiPainter& painter, const CWnd& window, const CBoxFrameTextures& textures);
