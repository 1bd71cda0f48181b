// The professor's clips in a game root, for the tests that check a root whole: a short tone
// made by sox and oggenc under every clip the game picks, one clip in each folder whose clips
// it counts.
#pragma once

#include <string>

class GameRoot;

// false with the reason when a tool fails.
bool WriteFixtureVoiceClips(const GameRoot& root, std::string* error);
