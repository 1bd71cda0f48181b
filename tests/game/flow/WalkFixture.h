// The fixture of the walks through the connections: an empty experiment loaded into the level
// of the controller on real ODE, and parts made in it from models the model tool makes: gears
// whose teeth point outwards from both sides, power parts with one or two cable points and
// the static power part's spark tags. Gears snap where they meet; cables are two points made
// each other's partners, as a cable's link makes them.
#pragma once

#include "tests/game/flow/RunFixture.h"

class M3DOMTree;
struct ConnectionPoint;

namespace walk_parts {

inline constexpr int kGearKind = 5;
inline constexpr int kPowerKind = 254;
// A gear's teeth meet a neighbour's this far apart; its own body has this radius.
inline constexpr float kGearSpacing = 0.4f;
inline constexpr float kGearRadius = 0.2f;
// What a power source puts into its cable.
inline constexpr float kSourcePower = 10.0f;

}  // namespace walk_parts

class WalkTest : public RunTest {
protected:
    void SetUp() override;

public:
    M3DOMTree* Tree() const;
    // A gear of that many teeth at x with a body, its points "Gear01" on the left and
    // "Gear02" on the right, and a belt point at its axle.
    M3DOMObject* Gear(int teeth, float x);
    // A power part of the level of that type with one or two cable points ("Power01",
    // "Power02") and the spark tags; a second object without points and a first child, which
    // the gates read. Named name, or a name no walk treats alike.
    M3DOMObject* PowerPart(int type, int points, const char* name = nullptr);
    // The element's power point n.
    static ConnectionPoint* PowerPoint(const M3DOMObject* element, int n);
    static ConnectionPoint* GearPoint(const M3DOMObject* element, int n);
    // a and b partners, as a cable or a snap makes them.
    static void Join(ConnectionPoint* a, ConnectionPoint* b);
    // Every placed part unmarked, as the caller of a walk leaves them.
    void ClearMarks() const;
    // The scene placed and every pair of placed parts whose points meet snapped: the ends linked.
    int SnapPlaced();
};
