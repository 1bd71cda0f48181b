// What the tests and pictures of the skinned widgets draw with: the game's application object,
// never started, drawing on a render device its creator owns, with a game root's interface and
// game graphics loaded through that device, a GUI scale, and a controller whose string table
// answers the captions; and a recording device whose text lines say where and how large each
// text was drawn, with its calls readable by the names of the graphics.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/app/Game.h"
#include "tools/render/RecordingRenderDevice.h"

// "DrawText2D <text> <colour> at <x> <y> scale <sx> <sy>".
class CTextPlacingDevice : public CRecordingRenderDevice {
public:
    int DrawText2D(const CVector3* position, const char* text, int length, CFont* font, int textureWidth,
                   int textureHeight, uint32_t color, float scaleX, float scaleY, float spacing) override;
};

class CDrawingGame : public CGame {
public:
    // The reference resolution of the game's interface.
    static constexpr float kReferenceWidth = 1024.0f;
    static constexpr float kReferenceHeight = 768.0f;

    // At the reference size, GUI scale 1, with a controller and no graphics yet.
    explicit CDrawingGame(CRenderDevice* device);
    // The graphics go through the device, which stays its owner's.
    ~CDrawingGame() override;

    // The interface script (by default the root's own) and the game's, every file under the
    // root, and the menu font taken from them with every glyph rasterised; false with the
    // reason.
    bool LoadGraphics(const std::string& root, std::string* error, const std::string& interfaceScript = "");
    // The GUI scale of a screen of that size.
    void SetScreenSize(int width, int height);
    // Adds an entry to the controller's string table.
    void AddString(const char* key, const char* text);
};

// A drawing game on a text-placing recording device of its own, declared first so that it
// outlives the game.
struct CRecordedDrawing {
    // The device started, the root's graphics loaded (see LoadGraphics) and the calls so far
    // forgotten; false with the reason.
    bool Start(const std::string& root, std::string* error, const std::string& interfaceScript = "");
    // The calls since, with the textures named.
    std::vector<std::string> Calls() const;

    CTextPlacingDevice device;
    std::unique_ptr<CDrawingGame> game;
};

// The recorded calls with every texture handle named by its graphic ("SetTexture 0
// TEXTURE_GUI_CAPTION", "SetTexture 0 none" for no texture).
std::vector<std::string> NamedCalls(const CRecordingRenderDevice& device, const CGame& game);
