// The rates and limits that more than one family of machines shares: the power a cable carries
// at most, a driven surface's speed, a steam jet's strength, and the pitch of a hum.
#pragma once

#include <algorithm>
#include <cmath>

// A powered machine takes at most this much of the power at its cable point.
inline constexpr float kMostPower = 10.0f;
// A driven gear's, wheel's or conveyor's body carries things on its surface at this part of
// its turning speed.
inline constexpr float kSurfacePerSpeed = 0.1f;
// A steam jet blows by the pressure behind it.
inline constexpr float kJetRatePerPressure = 5.0f;

// A hum's frequency rises from base by perSpeed for each unit of speed, up to the highest
// pitch the sound device plays.
inline constexpr float kHighestPitch = 100000.0f;
inline int HumPitch(float perSpeed, float base, float speed) {
    return static_cast<int>(std::min(base + perSpeed * std::fabs(speed), kHighestPitch));
}
