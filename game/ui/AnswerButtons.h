// What the message box and the input box lay out alike: the word-wrapped text above and the
// row of answer buttons along the bottom.
#pragma once

#include <cstdint>

class CBaseGame;
class CFont;
class CTextBlock;
class CWidgetResources;
class CWnd;

// In reference pixels: the wrap width of a box's text and the answer buttons' size.
inline constexpr float kBoxTextWidth = 400.0f;
inline constexpr float kAnswerButtonWidth = 120.0f;
inline constexpr float kAnswerButtonHeight = 30.0f;
// How far above the box's bottom the buttons' tops stand.
inline constexpr float kAnswerButtonRise = 60.0f;
// The text scale of a box's text, and its inset from the box's top left corner.
inline constexpr float kBoxTextScale = 0.5f;
inline constexpr float kBoxTextInset = 30.0f;

// The block given the text wrapped at the box's text width in the menu font: the text's height.
float SetWrappedText(CBaseGame* game, CTextBlock* block, const char* text, CFont* font);
// After the box's skin: its text block drawn at the text's inset with the menu font's glyphs in
// the blend given, then the box's children on top; 0 without the application or its device.
int DrawBoxText(CBaseGame* game, CWidgetResources& resources, CWnd* box, CTextBlock* block, uint32_t source,
                uint32_t destination);
// One button per answer flag in the box's base rectangle, Cancel only while fewer than three
// others exist, each with its flag as its ID, in a row centred above the bottom edge.
void AddAnswerButtons(CWnd* box, uint32_t flags, CBaseGame* game);
// Whether the ID is one of the answer buttons'.
bool IsAnswerButton(int childId);
