// The element type ids (the element script's ID keyword) and the name tests for the elements
// the game knows by name. Element code compares ids with these names only, never with bare
// numbers, so that a search for an element finds every place that treats it.
#pragma once

#include <cstdint>
#include <cstring>

namespace element_type {

inline constexpr int32_t kFreeBodyLight = 0x01;     // bounce 0.2, friction 0.3, density 0.2
inline constexpr int32_t kFreeBodyHeavy = 0x02;     // bounce 0.1, friction 0.3, density 0.3
inline constexpr int32_t kCatapult = 0x03;
inline constexpr int32_t kSingleSwing = 0x04;
inline constexpr int32_t kStaticPartA = 0x05;
inline constexpr int32_t kStaticPartB = 0x06;
inline constexpr int32_t kMagnet = 0x07;
inline constexpr int32_t kGoalZone = 0x08;
inline constexpr int32_t kAuxiliary = 0x09;          // hidden while the game runs
inline constexpr int32_t kFreeBodySmooth = 0x0a;     // bounce 0.1, friction 0.2, density 0.2
inline constexpr int32_t kTrapDoor = 0x0b;
inline constexpr int32_t kRobot = 0x0c;
inline constexpr int32_t kBallFirst = 0x0d;          // balls 0x0d to 0x12, material per id
inline constexpr int32_t kBallLight = 0x0d;          // the wind pushes it
inline constexpr int32_t kBallBouncy = 0x0e;
inline constexpr int32_t kBallSpringy = 0x0f;
inline constexpr int32_t kBallDense = 0x10;
inline constexpr int32_t kBallRebounding = 0x11;     // bounces highest, hardly rubs
inline constexpr int32_t kBallMagnetic = 0x12;       // magnets pull it
inline constexpr int32_t kBallLast = 0x12;
inline constexpr int32_t kBoiler = 0x13;
inline constexpr int32_t kSteamPipe = 0x14;
inline constexpr int32_t kSteamValve = 0x17;
inline constexpr int32_t kSteamEngine = 0x18;
inline constexpr int32_t kSteamWhistle = 0x19;
inline constexpr int32_t kFreeBodyFieldA = 0x1a;     // force-field mask 3
inline constexpr int32_t kHammer = 0x1b;
inline constexpr int32_t kConveyor = 0x1e;
inline constexpr int32_t kPowerSource = 0x20;
inline constexpr int32_t kPowerSwitch = 0x21;
inline constexpr int32_t kStaticPartC = 0x22;
inline constexpr int32_t kMotor = 0x23;
inline constexpr int32_t kDynamo = 0x24;
inline constexpr int32_t kElectricLamp = 0x25;
inline constexpr int32_t kBell = 0x26;
inline constexpr int32_t kPluggedExplosive = 0x27;
inline constexpr int32_t kGauge = 0x28;
inline constexpr int32_t kPhotocell = 0x29;
inline constexpr int32_t kLightning = 0x2a;
inline constexpr int32_t kStaticPowerPart = 0x2b;
inline constexpr int32_t kGravityTube = 0x2c;
inline constexpr int32_t kPushButton = 0x2d;
inline constexpr int32_t kTippedFlame = 0x2e;
inline constexpr int32_t kFlameCarrier = 0x2f;
inline constexpr int32_t kExplosive = 0x30;
inline constexpr int32_t kCannon = 0x31;
inline constexpr int32_t kHeatedSpinner = 0x32;
inline constexpr int32_t kRocket = 0x33;
inline constexpr int32_t kBlowtorch = 0x34;
inline constexpr int32_t kGasFlask = 0x35;
inline constexpr int32_t kBreakable = 0x37;
inline constexpr int32_t kNitro = 0x38;
inline constexpr int32_t kTimedExplosive = 0x39;
inline constexpr int32_t kWindmill = 0x3a;
inline constexpr int32_t kBellows = 0x3b;
inline constexpr int32_t kWindVane = 0x3c;
inline constexpr int32_t kVacuumBlower = 0x3d;
inline constexpr int32_t kAirship = 0x3e;
inline constexpr int32_t kStaticPartD = 0x40;
inline constexpr int32_t kScissors = 0x41;
inline constexpr int32_t kFlap = 0x42;               // hinged at its "MountBar" tag
inline constexpr int32_t kCrossbow = 0x43;
inline constexpr int32_t kGoalBodyCatch = 0x44;
inline constexpr int32_t kFreeBodyFieldB = 0x45;     // force-field mask 3
inline constexpr int32_t kGoalBodyTest = 0x46;
inline constexpr int32_t kBalloon = 0x47;
inline constexpr int32_t kFreeBodyFieldC = 0x48;     // force-field mask 3
inline constexpr int32_t kLens = 0x49;
inline constexpr int32_t kPocketLamp = 0x4a;
inline constexpr int32_t kLightSensitive = 0x4b;
inline constexpr int32_t kBombFirst = 0x4c;          // bombs 0x4c to 0x4e
inline constexpr int32_t kBombMiddle = 0x4d;
inline constexpr int32_t kBombLast = 0x4e;
inline constexpr int32_t kFreeBodyFieldD = 0x4f;     // force-field mask 3
inline constexpr int32_t kVehicle = 0x50;
inline constexpr int32_t kFreeBodyFieldE = 0x51;     // force-field mask 3
inline constexpr int32_t kFreeBodyPlain = 0x52;
inline constexpr int32_t kBeltWheelA = 0x53;
inline constexpr int32_t kArrow = 0x54;              // editor element picked by ray
inline constexpr int32_t kBeltWheelB = 0x55;
inline constexpr int32_t kIndicator = 0x56;
inline constexpr int32_t kToaster = 0x57;
inline constexpr int32_t kGramophone = 0x58;
inline constexpr int32_t kPowerElement = 0x59;
inline constexpr int32_t kDimmer = 0x5a;
inline constexpr int32_t kMotorFlap = 0x5b;          // hinged at its position, moved while powered
inline constexpr int32_t kBallExtra = 0x5c;           // the heaviest ball

// The elements that are one physical body, read back whole after every step.
inline constexpr int32_t kFreeBodies[] = {
    kFreeBodyLight, kFreeBodyHeavy, kFreeBodySmooth, kFreeBodyFieldA, kExplosive, kNitro,
    kBombFirst, kBombMiddle, kBombLast, kGoalBodyCatch, kFreeBodyFieldB, kFreeBodyFieldD,
    kFreeBodyFieldE, kGoalBodyTest, kBalloon, kFreeBodyFieldC, kFreeBodyPlain,
};

inline constexpr bool IsFreeBody(int32_t id)
{
    for (int32_t body : kFreeBodies)
        if (body == id)
            return true;
    return false;
}

inline constexpr bool IsBallId(int32_t id) { return (id >= kBallFirst && id <= kBallLast) || id == kBallExtra; }
inline constexpr bool IsBombId(int32_t id) { return id >= kBombFirst && id <= kBombLast; }

// Elements the game knows by their template's name rather than their id.
inline constexpr int32_t kNamedOnly = 0;             // an element with no type id of its own (the fuze)
inline constexpr char kBallNamePart[] = "tmo_ball_";
inline constexpr char kCandleNamePart[] = "tmo_candle";
inline constexpr char kFuzeName[] = "tmo_fuze";
inline constexpr char kBeltGearNamePart[] = "tmo_belt_gear";
inline constexpr char kPipeNamePart[] = "tmo_pipe";

inline bool IsBallName(const char* name) { return name && std::strstr(name, kBallNamePart) != nullptr; }
inline bool IsCandleName(const char* name) { return name && std::strstr(name, kCandleNamePart) != nullptr; }
inline bool IsFuzeName(const char* name) { return name && std::strcmp(name, kFuzeName) == 0; }
inline bool IsBeltGearName(const char* name) { return name && std::strstr(name, kBeltGearNamePart) != nullptr; }
inline bool IsPipeName(const char* name) { return name && std::strstr(name, kPipeNamePart) != nullptr; }

// Elements the switch, the turn and the flip know by name, and the parts of elements they move.
inline constexpr char kValvePrefix[] = "tmo_pipe_ventil";
inline constexpr char kWhistlePrefix[] = "tmo_pipe_whistle";
inline constexpr char kPipeCornerNamePart[] = "tmo_pipe_corner";
inline constexpr char kPipeDistributorNamePart[] = "tmo_pipe_distributor";
inline constexpr char kWallPrefix[] = "tmo_wall";
inline constexpr char kDisrupterName[] = "tmo_power_disrupter";
inline constexpr char kHeatCannonName[] = "tmo_heat_cannon";
inline constexpr char kBoardName[] = "tmo_board";
inline constexpr char kHeatRocketName[] = "tmo_heat_rocket";
inline constexpr char kRopeSeesawName[] = "tmo_rope_seesaw";
inline constexpr char kZoneName[] = "tmo_zone";
inline constexpr char kSwitchLeverName[] = "tmo_power_switch_lever";
inline constexpr char kPocketLampGlassName[] = "tmo_light_pocketlamp_glass";
inline constexpr char kFlaskAcidName[] = "tmo_flask_acid";

// A no-build area, and parts that the placing, the contacts and the wind know by name.
inline constexpr char kBuildingBanName[] = "tmo_building_ban";
inline constexpr char kWindmillWingsName[] = "tmo_windmill_wings";
inline constexpr char kCrossbowBoltPrefix[] = "tmo_rope_crossbow_arrow";
inline constexpr char kBlowtorchPumpPrefix[] = "tmo_heat_blowtorch_pump";

inline bool NameBeginsWith(const char* name, const char* prefix) {
    return name && std::strncmp(name, prefix, std::strlen(prefix)) == 0;
}
inline bool NameHolds(const char* name, const char* part) { return name && std::strstr(name, part) != nullptr; }
inline bool NameIs(const char* name, const char* other) { return name && std::strcmp(name, other) == 0; }

}  // namespace element_type
