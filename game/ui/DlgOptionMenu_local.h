// What the options dialog's sources share.
#pragma once

// The volume sliders' step: a position is this many hundredths of a decibel, the top one
// full volume.
inline constexpr int kVolumePerPosition = 100;
