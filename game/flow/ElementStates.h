// What the values of an element (the script's VALN and VALF) mean, and which of its parts show
// or hold its state, where more than one part of the flow reads or writes them; and the goal kind
// of a zone.
#pragma once

#include <cstdint>

// VALF of a fuse (an explosive's, a bomb's, a launcher's): burning, then burnt down.
inline constexpr float kLit = 1.0f;
inline constexpr float kBurntDown = 2.0f;

// VALN of an explosive: 0 idle, 1 triggered, 2 gone off.
inline constexpr int32_t kTriggered = 1;
inline constexpr int32_t kSpent = 2;

// VALN of a balloon: 0 whole, 2 burst.
inline constexpr int32_t kBalloonWhole = 0;
inline constexpr int32_t kBalloonBurst = 2;

// VALN of the indicator while it shows red, its goal not reached.
inline constexpr int32_t kIndicatorRed = 1;

// A full gas flask holds this much gas.
inline constexpr float kFullGas = 10.0f;

// The goal kind of a zone that elements must reach; a zone is always some goal.
inline constexpr uint8_t kGoalToReach = 1;

// A candle's second object is its glow, shown while it burns.
inline constexpr int kCandleGlowObject = 1;
// The object that shows the state of the indicator, and of the power element.
inline constexpr int kIndicatorLamp = 2;
inline constexpr int kPowerElementLamp = 5;

// A magnet pulls through its first two magnetic points.
inline constexpr int kMagneticPoints = 2;
inline constexpr int kRobotWheels = 3;
inline constexpr int kVehicleWheels = 2;

// The power switch's lever thrown all the way, one way (or minus the other).
inline constexpr float kLeverThrown = 1.0f;
// A push button is pressed while its lever stands within this angle of its rest.
inline constexpr float kButtonPressed = 0.01f;
