// The graphics resources the game finds by name in each of its three graphics scripts, with
// the size a texture must have where the drawing reads its regions by texture coordinates or
// draws it texel for pixel (0 by 0 for any size): one list for the game and for the tools
// that check a game root.
#pragma once

#include <cstdint>

#include "engine/graphics/Gfx.h"

struct CLookedUpGraphic {
    const char* name;
    uint32_t kind;  // EGfxKind
    uint32_t width;
    uint32_t height;
};

inline constexpr const char* kLoadingPictureName = "TEXTURE_LOADING";
inline constexpr const char* kBigGearName = "TEXTURE_GEAR_BIG";
inline constexpr const char* kSmallGearName = "TEXTURE_GEAR_SMALL";
inline constexpr const char* kMenuFontName = "FONT_MENU_FONT";
inline constexpr const char* kMenuFontTextureName = "FONT_MENU_TEXTURE";
inline constexpr const char* kPointerTextureName = "MOUSE_POINTER_TEXTURE";
// The glow a focused button or chooser lays over itself, named by its file: the buttons and
// choosers find it among the game's graphics, the slider among the interface's.
inline constexpr const char* kFocusGlowName = "data/textures/light_glow.tga";

// The wooden dialog frame: its tiled background, four border strips, two sheets of two corners
// each, and the caption plate's ends and middle.
inline constexpr const char* kSkinBackgroundName = "TEXTURE_GUI_TOP_BKGND";
inline constexpr const char* kSkinBorderTopName = "TEXTURE_GUI_BORDER_TOP";
inline constexpr const char* kSkinBorderBottomName = "TEXTURE_GUI_BORDER_BOTTOM";
inline constexpr const char* kSkinBorderLeftName = "TEXTURE_GUI_BORDER_LEFT";
inline constexpr const char* kSkinBorderRightName = "TEXTURE_GUI_BORDER_RIGHT";
inline constexpr const char* kSkinTopLeftName = "TEXTURE_GUI_TOP_LEFT";
inline constexpr const char* kSkinTopRightName = "TEXTURE_GUI_TOP_RIGHT";
inline constexpr const char* kSkinCaptionName = "TEXTURE_GUI_CAPTION";
inline constexpr const char* kSkinCaptionMiddleName = "TEXTURE_GUI_CAPTION_MIDDLE";
// The rounded frame of the list and memo boxes: a sheet of four corners and the two edges.
inline constexpr const char* kBoxCornersName = "TEXTURE_GUI_BOX_BORDER_CORNERS";
inline constexpr const char* kBoxEdgeHName = "TEXTURE_GUI_BOX_BORDER_H";
inline constexpr const char* kBoxEdgeVName = "TEXTURE_GUI_BOX_BORDER_V";

// "scripts/gfx/loading.vsc": the picture and the gears of the loading screen.
inline constexpr CLookedUpGraphic kLoadingGraphics[] = {
    {kLoadingPictureName, kGfxTexture, 512, 512},
    {kBigGearName, kGfxTexture, 128, 128},
    {kSmallGearName, kGfxTexture, 64, 64},
};

// "scripts/gfx/gui.vsc": the menu font with the texture bound beside it, the pointer, the
// glow and the dialog skin.
inline constexpr CLookedUpGraphic kInterfaceGraphics[] = {
    {kMenuFontName, kGfxFont, 0, 0},
    {kMenuFontTextureName, kGfxTexture, 0, 0},
    {kPointerTextureName, kGfxTexture, 64, 64},
    {kFocusGlowName, kGfxTexture, 64, 64},
    {kSkinBackgroundName, kGfxTexture, 256, 256},
    {kSkinBorderTopName, kGfxTexture, 64, 32},
    {kSkinBorderBottomName, kGfxTexture, 64, 32},
    {kSkinBorderLeftName, kGfxTexture, 32, 64},
    {kSkinBorderRightName, kGfxTexture, 32, 64},
    {kSkinTopLeftName, kGfxTexture, 64, 64},
    {kSkinTopRightName, kGfxTexture, 64, 64},
    {kSkinCaptionName, kGfxTexture, 32, 32},
    {kSkinCaptionMiddleName, kGfxTexture, 32, 32},
    {"TEXTURE_GUI_BUTTON", kGfxTexture, 32, 32},
    {"TEXTURE_GUI_BUTTON_PRESSED", kGfxTexture, 32, 32},
    {"TEXTURE_GUI_BUTTON_MIDDLE", kGfxTexture, 32, 32},
    {"TEXTURE_GUI_BUTTON_PRESSED_MIDDLE", kGfxTexture, 32, 32},
    {"TEXTURE_GUI_CONTROL_BORDER", kGfxTexture, 32, 32},
    {"TEXTURE_GUI_CONTROL_BORDER_MIDDLE_H", kGfxTexture, 32, 32},
    {"TEXTURE_GUI_CONTROL_BLUE", kGfxTexture, 32, 32},
    {kBoxCornersName, kGfxTexture, 32, 32},
    {kBoxEdgeHName, kGfxTexture, 32, 32},
    {kBoxEdgeVName, kGfxTexture, 32, 32},
};

// "scripts/gfx/gfx.vsc": the glow again and the effect sprites. The scene's models come with
// the scene.
inline constexpr CLookedUpGraphic kGameGraphics[] = {
    {kFocusGlowName, kGfxTexture, 64, 64},
    {"TEXTURE_SPARKLE", kGfxTexture, 0, 0},
    {"TEXTURE_FLAME2", kGfxTexture, 0, 0},
    {"TEXTURE_FUZE", kGfxTexture, 0, 0},
    {"TEXTURE_ROCKET_EFFECT", kGfxTexture, 0, 0},
    {"TEXTURE_STEAM_EFFECT", kGfxTexture, 0, 0},
    {"TEXTURE_EXPLOSION_EFFECT", kGfxTexture, 0, 0},
    {"TEXTURE_BALLOON_EXPLODE_EFFECT", kGfxTexture, 0, 0},
    {"TEXTURE_WIND_EFFECT", kGfxTexture, 0, 0},
    {"TEXTURE_BRICK_EXPL_EFFECT", kGfxTexture, 0, 0},
    {"TEXTURE_CONTACT", kGfxTexture, 0, 0},
};
