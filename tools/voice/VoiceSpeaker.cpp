/*
 * Runs eSpeak NG in this process for a single synthesis. Start initializes the library in
 * synchronous mode, installs OnSamples, and sets the language, the optional variant, and the rate,
 * pitch and range. Speak then synthesizes one text. While espeak_Synth and espeak_Synchronize run,
 * OnSamples appends samples to the caller's vector through g_pSpoken. A process-wide flag refuses
 * a second Start by any speaker, and m_bSpoken refuses a second Speak.
 */
#include "tools/voice/VoiceSpeaker.h"

#include <espeak-ng/speak_lib.h>

#include <cstdlib>

namespace {

// The library hands its samples to one callback for the whole process.
std::vector<int16_t>* g_pSpoken = nullptr;
// Set before initializing, so even a failed start uses up the process's one start.
bool g_bLibraryStarted = false;

// Returning 0 lets synthesis go on. Samples that arrive while g_pSpoken is null, outside Speak,
// are dropped.
int OnSamples(short* samples, int count, espeak_EVENT*) {
    if (g_pSpoken && samples && count > 0)
        g_pSpoken->insert(g_pSpoken->end(), samples, samples + count);
    return 0;
}

// Whether the library ships this variant: it takes an unknown one without a word.
bool HasVariant(const std::string& variant) {
    // Lists the library's voices under the "variant" language and looks for the identifier "!v/"
    // plus the name, such as "!v/grandpa" for "en+grandpa".
    espeak_VOICE wanted{};
    wanted.languages = "variant";
    const espeak_VOICE** voices = espeak_ListVoices(&wanted);
    const std::string identifier = "!v/" + variant;
    for (int i = 0; voices && voices[i]; ++i) {
        if (voices[i]->identifier && identifier == voices[i]->identifier)
            return true;
    }
    return false;
}

}  // namespace

CVoiceSpeaker::~CVoiceSpeaker() {
    // Only a successful initialize sets m_bStarted, so after a failed start nothing is terminated.
    if (m_bStarted)
        espeak_Terminate();
}

bool CVoiceSpeaker::Start(const CVoiceSettings& settings, std::string* error) {
    if (g_bLibraryStarted) {
        *error = "eSpeak NG starts once a process";
        return false;
    }
    g_bLibraryStarted = true;
    // Without this option a failed start ends the process.
    m_nSampleRate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
    if (m_nSampleRate <= 0) {
        *error = "eSpeak NG does not start: its data (Debian's espeak-ng-data) is missing";
        return false;
    }
    m_bStarted = true;
    espeak_SetSynthCallback(OnSamples);
    const size_t plus = settings.voice.find('+');
    const std::string language = settings.voice.substr(0, plus);
    // The language is set alone first, so an unknown language and an unknown variant get separate
    // messages. The full "language+variant" name is set only once the variant is found.
    if (espeak_SetVoiceByName(language.c_str()) != EE_OK) {
        *error = "eSpeak NG has no voice \"" + language + "\" (espeak-ng --voices lists them)";
        return false;
    }
    if (plus != std::string::npos) {
        const std::string variant = settings.voice.substr(plus + 1);
        if (!HasVariant(variant)) {
            *error = "eSpeak NG has no variant \"" + variant + "\" (espeak-ng --voices=variant lists them)";
            return false;
        }
        if (espeak_SetVoiceByName(settings.voice.c_str()) != EE_OK) {
            *error = "eSpeak NG takes no voice \"" + settings.voice + "\"";
            return false;
        }
    }
    if (espeak_SetParameter(espeakRATE, settings.rate, 0) != EE_OK ||
        espeak_SetParameter(espeakPITCH, settings.pitch, 0) != EE_OK ||
        espeak_SetParameter(espeakRANGE, settings.range, 0) != EE_OK) {
        *error = "eSpeak NG takes the voice's rate, pitch or range not";
        return false;
    }
    return true;
}

bool CVoiceSpeaker::Speak(const std::string& text, std::vector<int16_t>* samples, std::string* error) {
    samples->clear();
    if (!m_bStarted || m_bSpoken) {
        *error = m_bStarted ? "eSpeak NG speaks once a process" : "eSpeak NG has not started";
        return false;
    }
    m_bSpoken = true;
    // The library draws on the C library's generator: seeded, it speaks alike on every run.
    srand(1);
    g_pSpoken = samples;
    const espeak_ERROR spoken =
        espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
    const espeak_ERROR finished = espeak_Synchronize();
    // Cleared only after synchronizing, so no later callback writes into the caller's vector.
    g_pSpoken = nullptr;
    if (spoken != EE_OK || finished != EE_OK) {
        *error = "eSpeak NG does not speak the text";
        return false;
    }
    return true;
}
