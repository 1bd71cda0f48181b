// Elements for the game's tests, beside the game root's own: a ball, a plank, pipes that snap
// end to end, a gear, a goal zone, a candle, a post that belts, cables and ropes hang on, an
// airship, an arrow and a bonus bird, each of a model the model tool makes, in an element script
// of their own that is read after "elements.fsc". Written into the fixture game
// root or a copy of the default data set alike, so that lab texts and the running game know
// the same templates.
#pragma once

#include <string>

class GameRoot;
class M3DOMWorld;

namespace test_elements {

inline constexpr const char* kScript = "scripts/elements/test_elements.fsc";

// The templates and the type ids their scripts give them.
inline constexpr const char* kBall = "tmo_ball_test";
inline constexpr int kBallType = 13;
inline constexpr const char* kPlank = "tmo_test_plank";
inline constexpr int kPlankType = 5;
inline constexpr const char* kPipe = "tmo_test_pipe";
inline constexpr int kPipeType = 20;
inline constexpr const char* kGear = "tmo_test_gear";
inline constexpr int kGearType = 6;
inline constexpr int kGearTeeth = 12;
// Its one point, at its axle.
inline constexpr const char* kGearTag = "Gear";
inline constexpr const char* kGoalZone = "tmo_test_goal_zone";
inline constexpr int kGoalZoneType = 8;
// A lit candle: its flame holder (type 3) carries the flame, its "Heat" point the heat.
inline constexpr const char* kCandle = "tmo_candle_test";
inline constexpr const char* kCandleFlameHolder = "tmo_candle_test_flame";

// A post with a point of each drawn link's kind.
inline constexpr const char* kPost = "tmo_test_post";
inline constexpr const char* kPostBeltTag = "Wheel01";
inline constexpr const char* kPostCableTag = "Power01";
inline constexpr const char* kPostRopeTag = "Rope01";
// An airship: its first part, the gondola, turns about x while it runs.
inline constexpr const char* kAirship = "tmo_airship_test";
inline constexpr int kAirshipType = 0x3e;
inline constexpr const char* kAirshipGondola = "tmo_airship_test_gondola";
// An arrow, which marks the board and is no part of the machine, and a bonus bird.
inline constexpr const char* kArrow = "tmo_arrow_test";
inline constexpr int kArrowType = 0x54;
inline constexpr const char* kBonusBird = "tmo_bonus_bird_test";
// The game root's fuze, whose template both roots ship (the fixture's from its element row): its
// parts are the points of its path, each named like the template's one part.
inline constexpr const char* kFuze = "tmo_fuze";
inline constexpr const char* kFuzePoint = "tmo_fuze_point";

// The models' shapes as bodies and pickers see them.
inline constexpr float kBallRadius = 0.2f;
inline constexpr float kPlankHalfLength = 1.0f;
inline constexpr float kPlankHalfThickness = 0.1f;
// A pipe runs along x with a "Pipe" point at each end, facing outwards.
inline constexpr float kPipeHalfLength = 0.5f;
inline constexpr const char* kPipeStartTag = "Pipe01";
inline constexpr const char* kPipeEndTag = "Pipe02";
// The goal zone and the arrow are squares in the board's plane.
inline constexpr float kZoneHalfSide = 0.4f;

// The graphics resource of each model, found in the game's graphics script.
inline constexpr const char* kBallModel = "MODEL_TEST_BALL";
inline constexpr const char* kPlankModel = "MODEL_TEST_PLANK";
inline constexpr const char* kPostModel = "MODEL_TEST_POST";
// The end of a pipe made of parts: a "Pipe" point 0.1665 along +x, facing along +x.
inline constexpr const char* kPipeEndModel = "MODEL_TEST_PIPE_END";
inline constexpr float kPipeEndReach = 0.1665f;
// A pointing part: a "Direction" point and a flame holder ("Heat01"), both 0.3 along +x and
// facing along +x.
inline constexpr const char* kPointerModel = "MODEL_TEST_POINTER";

}  // namespace test_elements

// Writes the models into data/models/, names them in the game's graphics script and writes the
// element script: false with the file and the reason when the model tool refuses a model or a
// file cannot be written.
bool WriteTestElements(const GameRoot& root, std::string* error);
// Reads the element script into the world's templates: false when it cannot be read.
bool LoadTestElements(M3DOMWorld* world);
// The model tool's text written as file and named name in the game's graphics script: false
// with the reason when the tool refuses it or the script cannot be written.
bool WriteTestModel(const GameRoot& root, const char* name, const char* file, const char* text, std::string* error);
