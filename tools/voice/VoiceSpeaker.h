// eSpeak NG in this process, speaking text into memory at its own sample rate with a voice and
// its settings. The library is one per process and does not start again once ended, so a
// process has one speaker, which speaks once: each clip comes from a fresh start, since what
// the library spoke before changes what it speaks next.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/voice/VoiceList.h"

class CVoiceSpeaker {
public:
    CVoiceSpeaker() = default;
    CVoiceSpeaker(const CVoiceSpeaker&) = delete;
    CVoiceSpeaker& operator=(const CVoiceSpeaker&) = delete;
    ~CVoiceSpeaker();

    // Starts the library with the voice and the settings; false with a message when it does
    // not start, has no such language or variant, or takes a setting not.
    bool Start(const CVoiceSettings& settings, std::string* error);
    // The text's samples, mono at SampleRate(); false with a message when the library fails.
    bool Speak(const std::string& text, std::vector<int16_t>* samples, std::string* error);
    int SampleRate() const { return m_nSampleRate; }

private:
    int m_nSampleRate = 0;
    bool m_bStarted = false;
    bool m_bSpoken = false;
};
