// The belt-driven elements on the machine scene: test elements with wheels, gears, a power
// point and a hammer's arm, nail and pulley, on models of their own, each part's radius in its
// VALF. Belts are joined between the elements' first "Wheel" points before the run starts;
// the start stores and restores the experiment, so the run's belts are those a restored
// experiment makes.
#pragma once

#include "tests/game/flow/MechanicalScene.h"

struct ConnectionPoint;

namespace belt_parts {

inline constexpr char kDriverName[] = "tmo_belt_test_driver";
inline constexpr char kPulleyName[] = "tmo_belt_test_pulley";
inline constexpr char kWheelName[] = "tmo_belt_test_wheel";
inline constexpr char kFirstKindWheelName[] = "tmo_belt_test_wheel_first";
inline constexpr char kWindmillName[] = "tmo_belt_test_windmill";
inline constexpr char kWingsName[] = "tmo_windmill_wings";
inline constexpr char kDynamoName[] = "tmo_belt_test_dynamo";
inline constexpr char kReceiverName[] = "tmo_belt_test_receiver";
inline constexpr char kHammerName[] = "tmo_belt_test_hammer";
inline constexpr char kConveyorName[] = "tmo_belt_test_conveyor";
inline constexpr char kCrateName[] = "tmo_belt_test_crate";
// Contains the name the game knows belt gears by.
inline constexpr char kGearName[] = "tmo_belt_gear_test";

// The hammer's arm turns about its origin; its "Nail" tag strikes the nail's "Nail" tag, level
// with it while the arm lies flat, this far from the bearing.
inline constexpr float kArmReach = 0.4f;
inline constexpr float kArmDrop = 0.05f;
// Meshing gears stand this far apart.
inline constexpr float kGearSpacing = 0.4f;

}  // namespace belt_parts

class BeltSceneTest : public MechanicalSceneTest {
protected:
    void WriteRootFiles() override;
    void SetUp() override;

    // The element's first belt point.
    static ConnectionPoint* WheelPoint(const M3DOMObject* element);
    // The two elements' first belt points joined, as a drawn belt joins them.
    static void Belt(const M3DOMObject* a, const M3DOMObject* b);
    // The placed driver turned at speed, and its belt run once.
    void Drive(M3DOMObject* driver, float speed);
};
