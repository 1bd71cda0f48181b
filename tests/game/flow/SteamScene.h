// The steam elements on the machine scene: the game root's boiler, and a pipe piece, a T-piece,
// a valve, a whistle and a steam engine as test elements on models of their own, and a belted
// pulley for the engine to drive. The tests join pipe points by hand after the run's start (the elements
// stand apart, so nothing snaps), and feed the network from the boiler's steam point.
#pragma once

#include "tests/game/flow/MechanicalScene.h"

struct ConnectionPoint;

namespace steam_parts {

// The spread stops at a part of exactly this name: the boiler of the game root's templates,
// which hold one per element row.
inline constexpr char kBoilerName[] = "tmo_boiler";
inline constexpr char kPipeName[] = "tmo_pipe_steam_test";
inline constexpr char kTeeName[] = "tmo_pipe_steam_test_tee";
inline constexpr char kValveName[] = "tmo_pipe_steam_test_valve";
inline constexpr char kWhistleName[] = "tmo_pipe_steam_test_whistle";
inline constexpr char kEngineName[] = "tmo_steam_test_engine";
inline constexpr char kPulleyName[] = "tmo_steam_test_pulley";
// A boiler without its heat point and an engine without its parts, as a file may bring them.
inline constexpr char kBareBoilerName[] = "tmo_steam_test_bare_boiler";
inline constexpr char kBareEngineName[] = "tmo_steam_test_bare_engine";

}  // namespace steam_parts

class SteamSceneTest : public MechanicalSceneTest {
protected:
    void WriteRootFiles() override;
    void SetUp() override;

    // The element's pipe point at index, its heat point.
    static ConnectionPoint* PipePoint(const M3DOMObject* element, int index);
    static ConnectionPoint* HeatPoint(const M3DOMObject* element);
    // The two points joined, as snapping joins them.
    static void Join(ConnectionPoint* a, ConnectionPoint* b);
    // The frame time every call after this one reads.
    void SetFrameTime(double seconds);
    // One frame of the boiler's spread, as its pass-1 turn starts it: the marks cleared, the
    // boiler marked, and the steam from its steam point into its partner.
    void Spread(M3DOMObject* boiler);
};
