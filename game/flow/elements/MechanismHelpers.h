// Small operations of the machines on pipes and connectors: counting the open ends of a pipe
// network, whether a connector faces a point, and the steam engine's crank and rod.
#pragma once

class M3DOMObject;
struct ConnectionPoint;

// The steam engine's parts, found among its children by name.
inline constexpr char kSteamWheelPart[] = "tmo_steam_wheel";
inline constexpr char kSteamPistonPart[] = "tmo_steam_piston";
inline constexpr char kSteamRodPart[] = "tmo_steam_pleul";

// A valve is shut while its handle (its first part) stands within 0.3 in sine of the valve's
// own angle; one without its handle never is.
bool IsShutValve(const M3DOMObject* valve);

// The open pipe ends of the network behind element: its own unpartnered pipe points, and
// those of every element its points lead to that is not marked yet (each marked 1 as it is
// reached, in m_nPowerMark). A boiler counts none and goes no further, an engine counts one;
// a closed valve counts none. The caller marks the element it starts from: unmarked, it is
// reached again through its neighbours and counted twice.
int CountOpenPipeEnds(M3DOMObject* element);

// 1 when q lies in the strip 0.4 long and 0.14 high in front of p, by the sign of p's world
// direction along x; the strip's near edge and its lower edge belong to it.
int IsWithinConnectorReach(const ConnectionPoint* p, const ConnectionPoint* q);

// The piston and the rod follow the wheel's turn: both slide with the crank pin along x, and
// the rod leans by the crank's height over its own length.
void UpdateSteamEngineLinkage(M3DOMObject* engine);
