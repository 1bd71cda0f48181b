// Pointing at the game's scene as a player does: the node the game's own pick ray through a
// pixel hits, and a pixel near a given one where the pick finds what is wanted. For the tests
// that drive the game by injected input.
#pragma once

#include <functional>

#include "winapi/base/WinTypes.h"

class C3DObject;
class CGame;
class M3DOMObject;

// The first object of the node's subtree, the node's own first.
const C3DObject* FirstObjectOf(const M3DOMObject* node);
// Whether the node is `ancestor` or lies below it.
bool IsWithin(const M3DOMObject* node, const M3DOMObject* ancestor);
// The node whose object the game's pick ray through the pixel hits first; none.
const M3DOMObject* PickedAt(const CGame& game, POINT pixel);
// The first pixel, in rings of growing distance from `from` (up to `radius`, every `step`
// pixels), for which `fits` holds; false when none does.
bool PixelAround(POINT from, int radius, int step, const std::function<bool(POINT)>& fits, POINT* pixel);
// A pixel whose pick hits the node's subtree, looked for outwards from the middle of its first
// object's world box; false when none.
bool PixelShowing(const CGame& game, const M3DOMObject* node, int radius, int step, POINT* pixel);
