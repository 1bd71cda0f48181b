// The fixture of the fuze path's tests: the controller set up on the fixture game root with the
// test elements, on the recording render device, its level's elements placed by hand and fuzes
// laid as straight paths whose fraction f lies at f of the way from their start to their end.
#pragma once

#include <vector>

#include "engine/core/Vector3.h"
#include "game/flow/FuzePath.h"
#include "tests/support/GameFlowFixture.h"

class CEmitterList;
class CShader;
class RODALevel;
struct ConnectionPoint;

class FuzePathTest : public GameFlowTest {
protected:
    // How long one update of the tests' paths and emitters lasts, in seconds.
    static constexpr double kStep = 0.02;

    void SetUp() override;

    RODALevel& Level() const;
    CEmitterList& Emitters() const;
    int EmitterCount() const;
    // A clone of the template placed among the level's elements at where, its points in world
    // space.
    M3DOMObject* Place(const char* name, const CVector3& where);
    // A path for element from a to b, given to the element; its tangents are the chord, so that
    // the fraction f lies at a + f (b - a).
    CFuzePath* LayFuze(M3DOMObject* element, const CVector3& a, const CVector3& b, CShader* shader = nullptr);
    // LayFuze on a new post, along x from the origin, with the {from, to} stretches marked
    // burnt; none when the path refuses one.
    CFuzePath* LayFuzeOfLength(float length, CShader* shader = nullptr,
                               const std::vector<std::vector<float>>& burnt = {});
    // One update of the path and of the world's emitters.
    void Step(CFuzePath* path);
    // Steps until every front has gone (at most a minute of steps): false when one is left.
    bool BurnOut(CFuzePath* path);
};

// The fronts in list order.
std::vector<CFuzePath::Front*> FrontsOf(const CFuzePath* path);
// The active intervals in slot order as {from, to} pairs.
std::vector<std::vector<float>> ActiveIntervals(const CFuzePath* path);
// The element's flame holder, its first point of kind 3.
ConnectionPoint* FlameHolderOf(const M3DOMObject* element);
