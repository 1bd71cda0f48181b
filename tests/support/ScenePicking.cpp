/*
 * Finds what a pixel shows by the game's own pick ray, and a pixel that shows a wanted node.
 * PickedAt asks the render device for the ray through the camera at the pixel, asks the instance
 * tree's object list for the object hit, and answers that object's owner node. PixelAround tries
 * square rings outward from a start pixel. PixelShowing starts those rings at the screen pixel of
 * the centre of a node's first object's world box, and accepts a pixel whose pick lands in the
 * node's subtree.
 */
#include "tests/support/ScenePicking.h"

#include <cstdlib>

#include "engine/core/Vector3.h"
#include "game/app/Game.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DOMWorld.h"
#include "game/scene/3DObject.h"
#include "game/scene/3DObjectList.h"
#include "tests/support/ScreenPixel.h"

const C3DObject* FirstObjectOf(const M3DOMObject* node) {
    if (!node)
        return nullptr;
    if (const C3DObject* own = node->GetO(0))
        return own;
    // Depth first: the first child subtree that holds any object wins, so a node with no object of
    // its own answers with a descendant's.
    for (int i = 0; const M3DOMObject* child = node->GetChild(i); ++i) {
        if (const C3DObject* o = FirstObjectOf(child))
            return o;
    }
    return nullptr;
}

bool IsWithin(const M3DOMObject* node, const M3DOMObject* ancestor) {
    for (; node; node = node->GetParent()) {
        if (node == ancestor)
            return true;
    }
    return false;
}

const M3DOMObject* PickedAt(const CGame& game, POINT pixel) {
    CVector3 origin;
    CVector3 direction;
    if (!game.m_pRenderDevice->GetPickRay(game.m_pCamera, static_cast<float>(pixel.x), static_cast<float>(pixel.y),
                                          &origin, &direction))
        return nullptr;
    const C3DObject* hit = game.m_pWorld->m_pInstanceTree->m_pOList->Pick(origin, direction);
    return hit ? hit->m_pOwner : nullptr;
}

bool PixelAround(POINT from, int radius, int step, const std::function<bool(POINT)>& fits, POINT* pixel) {
    // Ring 0 is the start pixel itself, and rings stop below the radius: radius 80 with step 2
    // tries rings 0, 2, … 78.
    for (int ring = 0; ring < radius; ring += step) {
        for (int dy = -ring; dy <= ring; dy += step) {
            for (int dx = -ring; dx <= ring; dx += step) {
                // Only the border of each ring is tried, since the pixels inside it belong to
                // smaller rings when ring is a multiple of step.
                if (std::abs(dx) != ring && std::abs(dy) != ring)
                    continue;
                const POINT at{from.x + dx, from.y + dy};
                if (fits(at)) {
                    *pixel = at;
                    return true;
                }
            }
        }
    }
    return false;
}

bool PixelShowing(const CGame& game, const M3DOMObject* node, int radius, int step, POINT* pixel) {
    CVector3 min;
    CVector3 max;
    const C3DObject* o = FirstObjectOf(node);
    POINT centre = {0, 0};
    // No object, no world bounds, or a box centre that does not project (behind the eye) gives
    // false before any pick is made.
    if (!o || !o->GetWorldBounds(&min, &max) ||
        !ScreenPixelOf(game.m_pRenderDevice,
                       CVector3((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f, (min.z + max.z) * 0.5f), &centre))
        return false;
    return PixelAround(
        centre, radius, step, [&](POINT at) { return IsWithin(PickedAt(game, at), node); }, pixel);
}
