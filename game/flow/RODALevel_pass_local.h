// The cases of the per-element pass that the frame (RODALevel_elementpass.cpp) dispatches to,
// by group of elements. Each case acts on one element of the running experiment; a part, tag,
// object or point the element lacks skips the case for the frame, since lab files and exported
// experiments come from outside, and a missing body skips only the call that needs it.
#pragma once

class CPhysicsWorld;
class CScriptSound;
class M3DOMObject;
class RODALevel;

namespace element_pass {

// "now" is the game clock, which the run's start sets to 0; "dt" the step's time. Every element
// timer is written and read on that clock.
struct PassClock {
    double now;
    double dt;
};

// The controller's physics world; none without one.
CPhysicsWorld* WorldOf(const RODALevel& level);

// A looping sound kept on the element's voice (the word after VALN during a run): started on a
// new voice while on and none is held, stopped and the voice given back (-1) once off.
void LoopWhile(bool on, CScriptSound* sound, M3DOMObject* element);
// The same at hertz, started again on the same voice once it has ended.
void LoopAt(bool on, CScriptSound* sound, M3DOMObject* element, int hertz);

// Goal bodies (RODALevel_pass_goalbodies.cpp): a ball closer than 0.1 to the tag reports.
void UpdateGoalBody(RODALevel& level, M3DOMObject* element);

// Levers (RODALevel_pass_levers.cpp): the catapult let go, the push button's spring and press,
// the single swing.
void UpdateCatapult(RODALevel& level, M3DOMObject* element, const PassClock& clock);
void PushButtonSpring(M3DOMObject* element);
void UpdatePushButtonPress(RODALevel& level, M3DOMObject* element);
void UpdateSwing(M3DOMObject* element, const PassClock& clock);

// Launchers (RODALevel_pass_launchers.cpp): the fuse of the cannon, the rocket and the timed
// element running down, the cannon ball's and the rocket's flight, the crossbow's bolt.
void UpdateFusedLauncher(RODALevel& level, M3DOMObject* element, const PassClock& clock);
void UpdateCrossbow(RODALevel& level, M3DOMObject* element, const PassClock& clock);

// Fuzes (RODALevel_pass_fuzes.cpp): the burning sound looped while a front burns and stopped
// when none is left; the fronts moved on by the step's time.
void UpdateFuzeSound(RODALevel& level, M3DOMObject* element);
void BurnFuzeOn(M3DOMObject* element, const PassClock& clock);

// Lift (RODALevel_pass_lift.cpp): the balloon's and the airship's, by the gravity in force.
void UpdateBalloonLift(RODALevel& level, M3DOMObject* element);
void UpdateAirship(RODALevel& level, M3DOMObject* element);

// Belt wheels (RODALevel_pass_wheels.cpp): a wheel turned on its hinge by more than 0.001 takes
// that angle as its speed and drives its belt; not when a walk has driven it this pass.
void UpdateBeltWheel(RODALevel& level, M3DOMObject* element);

// The boiler (RODALevel_pass_boiler.cpp): pass 1 its heat into its steam point, cooling, the goal
// above 1.0, and the steam fed into the pipes or blown out of its own jet; pass 2 an unheated
// boiler (mark 0) losing half its heat a second. A boiler without its heat point does nothing.
void UpdateBoiler(RODALevel& level, M3DOMObject* element, const PassClock& clock);
void CoolUnheatedBoiler(M3DOMObject* element, const PassClock& clock);

// Explosives (RODALevel_pass_explosives.cpp): a lit explosive or bomb (VALF 1) goes off once
// more than its fuse time has passed since its timer, its flame stopped and its VALF 2 after;
// nitro goes off in the turn after it was triggered (VALN 1).
void RunDownExplosiveFuse(RODALevel& level, M3DOMObject* element, const PassClock& clock);
void ExplodeTriggeredNitro(RODALevel& level, M3DOMObject* element);

// Removal (RODALevel_pass_removal.cpp): a spent explosive's body out of the world, and an
// element below the world's floor out of the world and the scene. True when it was deleted.
void RemoveSpentExplosiveBody(RODALevel& level, M3DOMObject* element);
bool RemoveWhenFallenOut(RODALevel& level, M3DOMObject* element);

// Power (RODALevel_power.cpp), each on the power at the element's first cable point, none
// without one: the lamp's goal above 3.0; the indicator's dial running down at 0.25 a second,
// its goal, click and colour once it has; the source's 10.0 fed into its cable; the switch's
// thrown lever out of the world while it swings, at rest at -1.0 with its goal and, powered and
// mirrored, its sparks; the bell's goal, clapper and ring above 1.0; the plugged explosive set off
// at 3.0; the lightning's goal, crackle, arc and fire above 1.0; the gauge's goal above 1.0 and
// its needle easing to its reading.
void ReportLitLamp(RODALevel& level, M3DOMObject* element);
void RunDownIndicator(RODALevel& level, M3DOMObject* element, const PassClock& clock);
void FeedFromSource(RODALevel& level, M3DOMObject* element);
void SettleSwitchLever(RODALevel& level, M3DOMObject* element);
void RingBell(RODALevel& level, M3DOMObject* element, const PassClock& clock);
void SetOffPluggedExplosive(RODALevel& level, M3DOMObject* element);
void StrikeLightning(RODALevel& level, M3DOMObject* element, const PassClock& clock);
void TurnGaugeNeedle(RODALevel& level, M3DOMObject* element, const PassClock& clock);

// Light (RODALevel_light.cpp): the photocell, the burning lens and the light-sensitive element
// gather at their first light point the light of every electric lamp (a tenth of its power over
// five times the distance; the lens through its two cones) and every lit pocket lamp (its cone's
// strength there); the main sum held to 1.0. The sensor's frame eases towards 1 less the light,
// its goal at 0.5 or less; the photocell puts ten times the light into its cable, its goal above
// 1.0; the lens shows each sum on its focus billboard and sets fire at that focus from 0.5 on.
void GatherLight(RODALevel& level, M3DOMObject* element, const PassClock& clock);

// Fire and heat (RODALevel_fire.cpp): the level bar's flames kept at their holders (also while
// stopped); a lit tipped flame pointing down put out; a lit candle's cone heating boilers, flasks
// and the twin rotor, lighting candles and fuses above 0.84, starting fuzes at most every 0.25 s
// and bursting balloons above it; the lit blowtorch's flame filling flasks and lighting candles,
// fuses, fuzes and balloons within its reach; the gas flask venting, its hiss and goal by the
// particles alive.
void KeepLevelBarFlames(RODALevel& level);
void UpdateTippedFlame(RODALevel& level, M3DOMObject* element);
void WalkCandleFlame(RODALevel& level, M3DOMObject* candle, const PassClock& clock);
void WalkBlowtorchFlame(RODALevel& level, M3DOMObject* torch, const PassClock& clock);
void VentGasFlask(RODALevel& level, M3DOMObject* flask, const PassClock& clock);

// Motors and powered mechanisms (RODALevel_motors.cpp), each skipped for a missing part, object
// or point. Pass 1: the gravity tube setting the world's gravity to its preset above 3.0 power
// and back to the level's at or below, with its lamp, goal, sound and growing flash; the
// toaster's lever running down with the power, browning the toast, which pops once at the
// lever's rest; the powered flap's hinge motor turning its part back the way it leans. Pass 2:
// the motor's rotor turned at minus the power, its goal above 0.5, its hum above 1.0 and its
// belt driven; the gramophone's disc turned by its crank, playing forward or backward on one
// voice and reporting at a crank speed of -9.0.
void UpdateGravityTube(RODALevel& level, M3DOMObject* element, const PassClock& clock);
void UpdateToaster(RODALevel& level, M3DOMObject* element, const PassClock& clock);
void DrivePoweredFlap(M3DOMObject* element);
void RunMotor(RODALevel& level, M3DOMObject* element);
void PlayGramophone(RODALevel& level, M3DOMObject* element);

// Wind (RODALevel_wind.cpp), each skipped for a "Wind" point without its cone pair, a windmill
// without its wings or wheel, a wind vane without its lift, follower or flag. Pass 1: the
// windmill, the bellows and the vacuum blower setting their cones' push, turning the windmills
// and blowing out the lit candles in them; the struck bellows running down; the vacuum blower's
// fields by its power; the wind vane summing the wind at its point, raising its lift and
// fluttering its flag. Pass 2: the vacuum blower's wheel, cones, hum, wind effect and goal; the
// windmill's wings slowing by half a second.
void BlowFromWindPoints(RODALevel& level, M3DOMObject* blower, const PassClock& clock);
void RunDownBellows(RODALevel& level, M3DOMObject* bellows, const PassClock& clock);
void SetVacuumFields(RODALevel& level, M3DOMObject* blower, const PassClock& clock);
void RunVacuumBlower(RODALevel& level, M3DOMObject* blower, const PassClock& clock);
void SlowWindmill(M3DOMObject* windmill, const PassClock& clock);
void ReadWindVane(RODALevel& level, M3DOMObject* vane);

}  // namespace element_pass
