// The element rows of the default data set: every element template it ships, with its type id,
// its parts and its connection points, as the element work orders add them. The data check
// holds the element script to them, and the tests' fixture game root ships a template per row.
#pragma once

#include "game/flow/ElementTypes.h"
#include "tools/datacheck/GameLookups.h"

namespace element_rows {

// The goal bodies' points, plain named points without a connector kind.
inline constexpr CElementPoint kCatchPoint[] = {{"Catch", ""}};
inline constexpr CElementPoint kTestPoint[] = {{"Test", ""}};
// The mechanics' parts and points: their hinges at "Mechanic" points.
inline constexpr const char* kPushButtonParts[] = {"tmo_power_pushbutton_lever"};
inline constexpr CElementPoint kPushButtonPoints[] = {{"Mechanic01", "Mechanic"}, {"Push", ""}};

inline constexpr const char* kFlapParts[] = {"tmo_flap_board"};
inline constexpr CElementPoint kFlapPoints[] = {{"MountBar", ""}};
inline constexpr const char* kTrapDoorParts[] = {"tmo_trap_door_lever", "tmo_trap_door_board"};
inline constexpr CElementPoint kTrapDoorPoints[] = {{"Mechanic01", "Mechanic"}, {"Mechanic02", "Mechanic"}};
inline constexpr const char* kCatapultParts[] = {"tmo_catapult_sling"};
inline constexpr CElementPoint kCatapultPoints[] = {{"Button", ""}, {"Mechanic01", "Mechanic"}, {"Ammo", ""}};
inline constexpr const char* kScissorsParts[] = {"tmo_rope_scissors_blade01", "tmo_rope_scissors_blade02"};
inline constexpr CElementPoint kScissorsPoints[] = {{"Mechanic01", "Mechanic"}, {"Cut01", ""}, {"Cut02", ""}};
inline constexpr const char* kCrossbowParts[] = {"tmo_rope_crossbow_arrow", "tmo_rope_crossbow_trigger"};
inline constexpr CElementPoint kCrossbowPoints[] = {{"Direction", ""}, {"Cut", ""}, {"Mechanic01", "Mechanic"}};
inline constexpr CElementPoint kMagnetPoints[] = {{"Magnetic01", "Magnetic"}, {"Magnetic02", "Magnetic"}};
inline constexpr const char* kVehicleParts[] = {"tmo_vehicle_wheel_rear", "tmo_vehicle_wheel_front"};
inline constexpr const char* kRobotParts[] = {"tmo_robot_wheel_rear", "tmo_robot_wheel_middle",
                                              "tmo_robot_wheel_front"};
inline constexpr CElementPoint kRobotPoints[] = {{"Button", ""}};
// The belt-driven elements: a belt joins their "Wheel" points; the hammer's arm strikes at its
// "Nail" point and turns about "Mechanic02", the nail is struck at its own "Nail" point.
inline constexpr CElementPoint kBeltWheelPoints[] = {{"Wheel", "Wheel"}};
inline constexpr const char* kHammerParts[] = {"tmo_hammer_hammer", "tmo_hammer_nail", "tmo_hammer_pulley"};
inline constexpr CElementPoint kHammerPoints[] = {
    {"Mechanic02", "Mechanic"}, {"Nail", ""}, {"Pike", ""}, {"Wheel", "Wheel"}};
inline constexpr const char* kConveyorParts[] = {"tmo_conveyor_roller01", "tmo_conveyor_roller02"};
inline constexpr CElementPoint kBeltGearPoints[] = {{"Gear01", "Gear"}, {"Gear02", "Gear"}, {"Wheel", "Wheel"}};
inline constexpr const char* kDynamoParts[] = {"tmo_dynamo_rotor"};
inline constexpr CElementPoint kDynamoPoints[] = {{"Wheel", "Wheel"}, {"Power", "Power"}};
// The balloon: the lift acts at its "Wind" point, it bursts at "Explode", a rope ties on at its
// "Rope" point.
inline constexpr CElementPoint kBalloonPoints[] = {{"Explode", ""}, {"Rope01", "Rope"}, {"Wind", "Wind"}};
// The steam elements: pipes join their "Pipe" points, numbered in the order of their index;
// the boiler is heated at its "Heat" point, the engine's wheel carries its belt's "Wheel" point.
inline constexpr CElementPoint kBoilerPoints[] = {{"Heat", "Heat"}, {"Pipe01", "Pipe"}};
inline constexpr CElementPoint kPipePoints[] = {{"Pipe01", "Pipe"}, {"Pipe02", "Pipe"}};
inline constexpr CElementPoint kPipeDistributorPoints[] = {{"Pipe01", "Pipe"}, {"Pipe02", "Pipe"}, {"Pipe03", "Pipe"}};
inline constexpr const char* kValveParts[] = {"tmo_pipe_ventil_handle"};
inline constexpr CElementPoint kHandledPipePoints[] = {{"Mechanic01", "Mechanic"}, {"Pipe01", "Pipe"}, {"Pipe02", "Pipe"}};
inline constexpr const char* kWhistleParts[] = {"tmo_pipe_whistle_lever"};
inline constexpr const char* kSteamEngineParts[] = {"tmo_steam_wheel", "tmo_steam_piston", "tmo_steam_pleul"};
inline constexpr CElementPoint kSteamEnginePoints[] = {{"Pipe01", "Pipe"}, {"Wheel", "Wheel"}};
// The fire elements: a flame catches at a candle's "Heat" point; a fuze's one part is the first
// point of its path, which laying clones for every further point.
inline constexpr CElementPoint kCandlePoints[] = {{"Heat", "Heat"}};
inline constexpr const char* kFuzeParts[] = {"tmo_fuze_point"};
// The explosives go off at "Explode"; a fuse catches at "Heat", a cable plugs in at "Power". The
// brick wall's parts are its bricks.
inline constexpr CElementPoint kFusedExplosivePoints[] = {{"Explode", ""}, {"Heat", "Heat"}};
inline constexpr CElementPoint kExplodePoint[] = {{"Explode", ""}};
inline constexpr CElementPoint kPluggedExplosivePoints[] = {{"Explode", ""}, {"Power", "Power"}};
inline constexpr const char* kBrickWallParts[] = {
    "tmo_brick01", "tmo_brick02", "tmo_brick03", "tmo_brick04",
    "tmo_brick05", "tmo_brick06", "tmo_brick07", "tmo_brick08"};
// The powered elements: cables plug in at "Power" points, one or two; the switch and the static
// power part spark at "Spark01" and "Spark02"; the lamp shines from "Light". The part a gate or a
// meter reads comes first.
inline constexpr CElementPoint kOnePowerPoint[] = {{"Power", "Power"}};
inline constexpr CElementPoint kTwoPowerPoints[] = {{"Power01", "Power"}, {"Power02", "Power"}};
inline constexpr CElementPoint kSparkingPowerPoints[] = {
    {"Power01", "Power"}, {"Power02", "Power"}, {"Spark01", ""}, {"Spark02", ""}};
inline constexpr CElementPoint kLampPoints[] = {{"Power", "Power"}, {"Light", "Light"}};
inline constexpr const char* kSwitchParts[] = {"tmo_power_switch_lever"};
inline constexpr const char* kLampParts[] = {"tmo_power_lamp_socket"};
inline constexpr const char* kBellParts[] = {"tmo_power_bell_clapper"};
inline constexpr const char* kGaugeParts[] = {"tmo_power_gauge_needle"};
inline constexpr const char* kDisrupterParts[] = {"tmo_power_disrupter_rotor"};
inline constexpr const char* kDimmerParts[] = {"tmo_power_dimmer_knob"};
inline constexpr CElementPoint kLightPoint[] = {{"Light", "Light"}};
inline constexpr CElementPoint kPhotocellPoints[] = {{"Light", "Light"}, {"Power", "Power"}};
inline constexpr CElementPoint kLensPoints[] = {{"Light01", "Light"}, {"Light02", "Light"}};
inline constexpr const char* kPocketLampParts[] = {"tmo_light_pocketlamp_glass"};
inline constexpr CElementPoint kPocketLampPoints[] = {{"Button", ""}, {"Light", "Light"}};
// The heat elements: the flame sources catch at "Heat"; the cannon's barrel aims and smokes, its
// ball is its second part; the rocket flies along its stand's "Direction" with its engine at
// "Engine" and bursts at "Explode"; the twin rotor's first rotor takes the belt; the flask's gas
// streams from "Gas".
inline constexpr const char* kHeatCannonParts[] = {"tmo_heat_cannon_barrel", "tmo_heat_cannon_ball"};
inline constexpr CElementPoint kHeatCannonPoints[] = {{"Heat", "Heat"}, {"Direction", ""}, {"Smoke", ""}};
inline constexpr const char* kTwinRotorParts[] = {"tmo_heat_twin_rotor_upper", "tmo_heat_twin_rotor_lower"};
inline constexpr CElementPoint kTwinRotorPoints[] = {{"Heat", "Heat"}, {"Wheel", "Wheel"}};
inline constexpr const char* kHeatRocketParts[] = {"tmo_heat_rocket_rocket"};
inline constexpr CElementPoint kHeatRocketPoints[] = {{"Heat", "Heat"}, {"Direction", ""}, {"Engine", ""}, {"Explode", ""}};
inline constexpr const char* kBlowtorchParts[] = {"tmo_heat_blowtorch_pump"};
inline constexpr const char* kGasFlaskParts[] = {"tmo_flask_acid"};
inline constexpr CElementPoint kGasFlaskPoints[] = {{"Heat", "Heat"}, {"Gas", ""}};
// The motors and powered mechanisms: the motor's and the gramophone's belts run on their
// pulley's and crank's "Wheel" points; the powered ones plug in at "Power".
inline constexpr const char* kMotorParts[] = {"tmo_power_motor_rotor"};
inline constexpr CElementPoint kMotorPoints[] = {{"Power", "Power"}, {"Wheel", "Wheel"}};
inline constexpr const char* kToasterParts[] = {"tmo_power_toaster_toast", "tmo_power_toaster_dummy"};
inline constexpr const char* kGramophoneParts[] = {"tmo_power_gramophone_arm", "tmo_power_gramophone_crank",
                                                   "tmo_power_gramophone_disc"};
inline constexpr const char* kPoweredFlapParts[] = {"tmo_power_flap_board"};
// The wind elements: the blowers blow through their "Wind" points, the vacuum blower through
// both by the power at its "Power" point; the windmill's wheel takes the belt; the wind vane's
// flag flies at "Flag"; the airship is lifted and pushed at "Force", pushed against its gondola's
// "Direction", the gondola hanging at its "Mechanic" point.
inline constexpr const char* kWindmillParts[] = {"tmo_windmill_wings", "tmo_windmill_wheel"};
inline constexpr CElementPoint kWindmillPoints[] = {{"Wind", "Wind"}, {"Wheel", "Wheel"}};
inline constexpr const char* kBellowsParts[] = {"tmo_wind_bellows_lever"};
inline constexpr CElementPoint kBellowsPoints[] = {{"Wind", "Wind"}};
inline constexpr const char* kWindVaneParts[] = {"tmo_wind_vane_mast", "tmo_wind_vane_crank"};
inline constexpr CElementPoint kWindVanePoints[] = {{"Wind", "Wind"}, {"Flag", ""}};
inline constexpr const char* kVacuumParts[] = {"tmo_wind_vacuum_fan"};
inline constexpr CElementPoint kVacuumPoints[] = {{"Wind01", "Wind"}, {"Wind02", "Wind"}, {"Power", "Power"}};
inline constexpr const char* kAirshipParts[] = {"tmo_airship_gondola"};
inline constexpr CElementPoint kAirshipPoints[] = {{"Force", "Force"}, {"Mechanic", "Mechanic"}, {"Direction", ""}};
inline constexpr CElementRow kRows[] = {
    {"tmo_crate", element_type::kFreeBodyLight, {}, {}},
    {"tmo_domino", element_type::kFreeBodyHeavy, {}, {}},
    {"tmo_ice_block", element_type::kFreeBodySmooth, {}, {}},
    {"tmo_paint_can", element_type::kFreeBodyFieldA, {}, {}},
    {"tmo_tin_box", element_type::kFreeBodyFieldC, {}, {}},
    {"tmo_anvil", element_type::kFreeBodyFieldD, {}, {}},
    {"tmo_weight", element_type::kFreeBodyFieldB, {}, {}},
    {"tmo_cage", element_type::kFreeBodyFieldE, {}, {}},
    {"tmo_bonus_bird", element_type::kFreeBodyPlain, {}, {}},
    {"tmo_ball_beach", element_type::kBallLight, {}, {}},
    {"tmo_ball_basket", element_type::kBallBouncy, {}, {}},
    {"tmo_ball_tennis", element_type::kBallSpringy, {}, {}},
    {"tmo_ball_billiard", element_type::kBallDense, {}, {}},
    {"tmo_ball_table_tennis", element_type::kBallRebounding, {}, {}},
    {"tmo_ball_steel", element_type::kBallMagnetic, {}, {}},
    {"tmo_ball_bowling", element_type::kBallExtra, {}, {}},
    {"tmo_goal_cage", element_type::kGoalBodyCatch, {}, kCatchPoint},
    {"tmo_goal_bucket", element_type::kGoalBodyTest, {}, kTestPoint},
    {"tmo_plank", element_type::kStaticPartA, {}, {}},
    {"tmo_ramp", element_type::kStaticPartB, {}, {}},
    {"tmo_wall", element_type::kStaticPartC, {}, {}},
    {"tmo_beam", element_type::kStaticPartD, {}, {}},
    {"tmo_power_pushbutton", element_type::kPushButton, kPushButtonParts, kPushButtonPoints},
    {"tmo_flap", element_type::kFlap, kFlapParts, kFlapPoints},
    {"tmo_trap_door", element_type::kTrapDoor, kTrapDoorParts, kTrapDoorPoints},
    {"tmo_catapult", element_type::kCatapult, kCatapultParts, kCatapultPoints},
    {"tmo_spring", element_type::kSingleSwing, {}, {}},
    {"tmo_rope_scissors", element_type::kScissors, kScissorsParts, kScissorsPoints},
    {"tmo_rope_crossbow", element_type::kCrossbow, kCrossbowParts, kCrossbowPoints},
    {"tmo_vehicle", element_type::kVehicle, kVehicleParts, {}},
    {"tmo_magnet", element_type::kMagnet, {}, kMagnetPoints},
    {"tmo_robot", element_type::kRobot, kRobotParts, kRobotPoints},
    {"tmo_belt_wheel", element_type::kBeltWheelA, {}, kBeltWheelPoints},
    {"tmo_belt_wheel_large", element_type::kBeltWheelB, {}, kBeltWheelPoints},
    {"tmo_hammer", element_type::kHammer, kHammerParts, kHammerPoints},
    {"tmo_conveyor", element_type::kConveyor, kConveyorParts, kBeltWheelPoints},
    {"tmo_belt_gear_small", element_type::kStaticPartA, {}, kBeltGearPoints},
    {"tmo_belt_gear_large", element_type::kStaticPartA, {}, kBeltGearPoints},
    {"tmo_dynamo", element_type::kDynamo, kDynamoParts, kDynamoPoints},
    {"tmo_balloon", element_type::kBalloon, {}, kBalloonPoints},
    {"tmo_boiler", element_type::kBoiler, {}, kBoilerPoints},
    {"tmo_pipe", element_type::kSteamPipe, {}, kPipePoints},
    {"tmo_pipe_corner", element_type::kSteamPipe, {}, kPipePoints},
    {"tmo_pipe_distributor", element_type::kSteamPipe, {}, kPipeDistributorPoints},
    {"tmo_pipe_ventil", element_type::kSteamValve, kValveParts, kHandledPipePoints},
    {"tmo_pipe_whistle", element_type::kSteamWhistle, kWhistleParts, kHandledPipePoints},
    {"tmo_steam_machine", element_type::kSteamEngine, kSteamEngineParts, kSteamEnginePoints},
    {"tmo_candle", element_type::kTippedFlame, {}, kCandlePoints},
    {"tmo_candle_stick", element_type::kFlameCarrier, {}, kCandlePoints},
    {"tmo_fuze", element_type::kNamedOnly, kFuzeParts, {}},
    {"tmo_dynamite", element_type::kExplosive, {}, kFusedExplosivePoints},
    {"tmo_nitro", element_type::kNitro, {}, kExplodePoint},
    {"tmo_bomb_slow", element_type::kBombFirst, {}, kFusedExplosivePoints},
    {"tmo_bomb", element_type::kBombMiddle, {}, kFusedExplosivePoints},
    {"tmo_bomb_quick", element_type::kBombLast, {}, kFusedExplosivePoints},
    {"tmo_power_dynamite", element_type::kPluggedExplosive, {}, kPluggedExplosivePoints},
    {"tmo_brick_wall", element_type::kBreakable, kBrickWallParts, {}},
    {"tmo_fuse_timer", element_type::kTimedExplosive, {}, kCandlePoints},
    {"tmo_power_battery", element_type::kPowerSource, {}, kOnePowerPoint},
    {"tmo_power_switch", element_type::kPowerSwitch, kSwitchParts, kSparkingPowerPoints},
    {"tmo_power_lamp", element_type::kElectricLamp, kLampParts, kLampPoints},
    {"tmo_power_bell", element_type::kBell, kBellParts, kOnePowerPoint},
    {"tmo_power_gauge", element_type::kGauge, kGaugeParts, kTwoPowerPoints},
    {"tmo_power_lightning", element_type::kLightning, {}, kOnePowerPoint},
    {"tmo_power_disrupter", element_type::kStaticPowerPart, kDisrupterParts, kSparkingPowerPoints},
    {"tmo_power_indicator", element_type::kIndicator, {}, kTwoPowerPoints},
    {"tmo_power_element", element_type::kPowerElement, {}, kTwoPowerPoints},
    {"tmo_power_dimmer", element_type::kDimmer, kDimmerParts, kTwoPowerPoints},
    {"tmo_light_photocell", element_type::kPhotocell, {}, kPhotocellPoints},
    {"tmo_light_lens", element_type::kLens, {}, kLensPoints},
    {"tmo_light_pocketlamp", element_type::kPocketLamp, kPocketLampParts, kPocketLampPoints},
    {"tmo_light_sensor", element_type::kLightSensitive, {}, kLightPoint},
    {"tmo_heat_cannon", element_type::kCannon, kHeatCannonParts, kHeatCannonPoints},
    {"tmo_heat_twin_rotor", element_type::kHeatedSpinner, kTwinRotorParts, kTwinRotorPoints},
    {"tmo_heat_rocket", element_type::kRocket, kHeatRocketParts, kHeatRocketPoints},
    {"tmo_heat_blowtorch", element_type::kBlowtorch, kBlowtorchParts, kCandlePoints},
    {"tmo_heat_gas_flask", element_type::kGasFlask, kGasFlaskParts, kGasFlaskPoints},
    {"tmo_power_motor", element_type::kMotor, kMotorParts, kMotorPoints},
    {"tmo_power_gravity_tube", element_type::kGravityTube, {}, kOnePowerPoint},
    {"tmo_power_toaster", element_type::kToaster, kToasterParts, kOnePowerPoint},
    {"tmo_power_gramophone", element_type::kGramophone, kGramophoneParts, kBeltWheelPoints},
    {"tmo_power_flap", element_type::kMotorFlap, kPoweredFlapParts, kOnePowerPoint},
    {"tmo_windmill", element_type::kWindmill, kWindmillParts, kWindmillPoints},
    {"tmo_wind_bellows", element_type::kBellows, kBellowsParts, kBellowsPoints},
    {"tmo_wind_vane", element_type::kWindVane, kWindVaneParts, kWindVanePoints},
    {"tmo_wind_vacuum", element_type::kVacuumBlower, kVacuumParts, kVacuumPoints},
    {"tmo_airship", element_type::kAirship, kAirshipParts, kAirshipPoints},
};

}  // namespace element_rows
