// Elements that carry effects, for the tests of what elements carry: one model with a tag of
// every name the effects sit at, shared by a template per kind. Written and read with the
// other test elements.
#pragma once

#include <string>

class GameRoot;
class M3DOMWorld;

namespace effect_elements {

inline constexpr const char* kScript = "scripts/elements/test_effect_elements.fsc";

// Each template by name and type id.
struct Kind {
    const char* name;
    int type;
};
inline constexpr Kind kMagnet = {"tmo_test_magnet", 0x07};
inline constexpr Kind kHelper = {"tmo_test_helper", 0x09};
inline constexpr Kind kPowerSource = {"tmo_test_power_source", 0x20};
inline constexpr Kind kElectricLamp = {"tmo_test_electric_lamp", 0x25};
inline constexpr Kind kStaticPowerPart = {"tmo_test_static_power", 0x2b};
inline constexpr Kind kDynamite = {"tmo_test_dynamite", 0x30};
inline constexpr Kind kCannon = {"tmo_test_cannon", 0x31};
inline constexpr Kind kRocket = {"tmo_test_rocket", 0x33};
inline constexpr Kind kBlowtorch = {"tmo_test_blowtorch", 0x34};
inline constexpr Kind kGasFlask = {"tmo_test_gas_flask", 0x35};
inline constexpr Kind kBreakable = {"tmo_test_breakable", 0x37};
inline constexpr Kind kWindmill = {"tmo_test_windmill", 0x3a};
inline constexpr Kind kBellows = {"tmo_test_bellows", 0x3b};
inline constexpr Kind kWindVane = {"tmo_test_wind_vane", 0x3c};
inline constexpr Kind kBlower = {"tmo_test_blower", 0x3d};
inline constexpr Kind kBalloon = {"tmo_test_balloon", 0x47};
inline constexpr Kind kLens = {"tmo_test_lens", 0x49};
inline constexpr Kind kPocketLamp = {"tmo_test_pocket_lamp", 0x4a};
inline constexpr Kind kAllKinds[] = {kMagnet,  kHelper,      kPowerSource, kElectricLamp, kStaticPowerPart, kDynamite,
                                     kCannon,  kRocket,      kBlowtorch,   kGasFlask,     kBreakable,       kWindmill,
                                     kBellows, kWindVane,    kBlower,      kBalloon,      kLens,            kPocketLamp};

// The tags of the shared model: the flame holder 0.25 above the centre, the light and the
// first wind point blowing along +x from 0.3 right of it, the second wind point along -x from
// 0.3 left, two magnetic points, the tags named by kind, and a power point.
inline constexpr const char* kHeatTag = "Heat";
inline constexpr const char* kLightTag = "Light01";
inline constexpr const char* kWindTags[2] = {"Wind01", "Wind02"};
inline constexpr const char* kMagneticTags[2] = {"Magnetic01", "Magnetic02"};
inline constexpr const char* kNamedTags[] = {"Flag", "Gas", "Engine", "Explode", "Smoke", "Spark01", "Spark02"};
inline constexpr const char* kPowerTag = "Power01";
inline constexpr float kHeatHeight = 0.25f;
inline constexpr float kWindOffset = 0.3f;

}  // namespace effect_elements

// Writes the model, names it in the game's graphics script and writes the element script:
// false with the reason when the model tool refuses it or a file cannot be written.
bool WriteEffectTestElements(const GameRoot& root, std::string* error);
// Reads the element script into the world's templates: false when it cannot be read.
bool LoadEffectTestElements(M3DOMWorld* world);
