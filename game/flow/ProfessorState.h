// What the professor figure keeps from frame to frame while it slides in, talks and looks
// about, and the voice-clip folders it talks from.
#pragma once

#include <cstdint>

// Under the game root; each clip is "<folder>/NN.ogg".
inline constexpr char kLevelStartClips[] = "data/sounds/level_start";
inline constexpr char kSimulationStartClips[] = "data/sounds/simulation_start";
inline constexpr char kSimulationStopClips[] = "data/sounds/simulation_stop";
// With the rating 0 to 4.
inline constexpr char kResultClipsFormat[] = "data/sounds/result_%02d";
inline constexpr char kMenuClips[] = "data/sounds/menu";
inline constexpr char kIdleClips[] = "data/sounds/idle";

// How many files of the folder end in ".<ext>" (without regard to case); folders are not
// counted. 0 for a folder that is not there.
int CountFiles(const char* dir, const char* ext);

struct ProfessorState {
    // The relative x the figure rests at out of view, where the set-up left it.
    float fRestX = 0.0f;
    // The pending clip has been started on the voice stream.
    int32_t bClipStarted = 0;
    // The mouth's blend between its two frames, 0 to 1.
    float fMouthPhase = 0.0f;
    // Where the head turns to (about x and y), and the eyes (pitch and yaw).
    float fLookTarget[2] = {};
    float fEyeTarget[2] = {};
    // Seconds since the eyes last got new targets.
    double dEyeTimer = 0.0;
};
