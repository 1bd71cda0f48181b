// How element code finds an element's connection points: the kinds of the pipes' and the
// gears' points (the links' kinds are in Connection.h, the effects' in ElementEffects.h), and
// the words the tags of the points hold.
#pragma once

// The ids of the connector kinds "Pipe" and "Gear".
inline constexpr int kPipeKind = 1;
inline constexpr int kGearKind = 5;

inline constexpr char kDirectionTag[] = "Direction";
inline constexpr char kEngineTag[] = "Engine";
inline constexpr char kExplodeTag[] = "Explode";
inline constexpr char kFlagTag[] = "Flag";
inline constexpr char kGasTag[] = "Gas";
