// The parts of elements that more than one part of the flow finds by number or moves: which
// object shows what, how many of a part an element has, and where a moving part stands.
#pragma once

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
