// One clip of the professor's list made into the Ogg Vorbis file the game plays: the list
// read whole, the clip's text spoken by eSpeak NG with the list's voice, its peak set to one
// level for every clip, and encoded mono at 22050 samples a second by the sound tool's
// encoder. One clip a process (see CVoiceSpeaker).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The clips' common peak, as a fraction of full scale.
inline constexpr double kVoicePeak = 0.8;

// The file of clip `number` ("NN") of `folder` in the list's text; false with the list's line
// (0 when no line is at fault) and a message on any refusal.
bool MakeVoiceClip(const std::string& listText, const std::string& folder, const std::string& number,
                   std::vector<uint8_t>* file, int* line, std::string* error);
