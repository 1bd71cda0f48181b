/*
 * Drives sound through OpenAL. Init opens a device and context, or takes one kept by a released
 * device, and gives each voice a source and two buffers. Play goes through PrepareVoice, which
 * uploads a whole sound into the first buffer or, for a stream, queues up to two chunks read by
 * FillChunk; Update then swaps each played chunk for the next. All uploads pass through the one
 * scratch buffer, and voice access through VoiceAt makes this device's context current. Release
 * deletes the voices and either destroys the context or keeps it for the next device while tests
 * ask for that.
 */
#include "engine/sound/SoundDeviceOpenAL.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/core/LogFile.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundDeviceOpenALTestHooks.h"
#include "engine/sound/SoundLibraryNoise.h"

namespace {

// The context a released device left open for the next one, while tests ask for that.
struct KeptSoundContext {
    bool keep = false;
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    // The rate the kept context was made with; a device asking for another rate does not reuse it.
    int sampleRate = 0;
};

KeptSoundContext& Kept() {
    static KeptSoundContext kept;
    return kept;
}

void CloseKeptContext() {
    KeptSoundContext& kept = Kept();
    // The context is destroyed before its device is closed; the fields are cleared so a second
    // call does nothing, and the keep flag is left as it is.
    if (kept.context)
        alcDestroyContext(kept.context);
    if (kept.device)
        alcCloseDevice(kept.device);
    kept.device = nullptr;
    kept.context = nullptr;
}

// Hands over the kept context when it runs at the rate asked; one at another rate is closed.
bool TakeKeptContext(int sampleRate, ALCdevice** device, ALCcontext** context) {
    KeptSoundContext& kept = Kept();
    if (!kept.context)
        return false;
    if (kept.sampleRate != sampleRate) {
        CloseKeptContext();
        return false;
    }
    *device = kept.device;
    *context = kept.context;
    // Ownership passes to the caller, so clearing these keeps CloseKeptContext from closing them
    // under the new device.
    kept.device = nullptr;
    kept.context = nullptr;
    return true;
}

// Keeps a released device's context when tests ask for that and none is kept yet.
bool KeepContext(ALCdevice* device, ALCcontext* context, int sampleRate) {
    KeptSoundContext& kept = Kept();
    // Only one context is kept at a time; when this returns false the caller destroys its own.
    if (!kept.keep || kept.context)
        return false;
    kept.device = device;
    kept.context = context;
    kept.sampleRate = sampleRate;
    return true;
}

bool AlFormat(int format, ALenum* out) {
    switch (format) {
    case CSound::kMono8:
        *out = AL_FORMAT_MONO8;
        return true;
    case CSound::kMono16:
        *out = AL_FORMAT_MONO16;
        return true;
    case CSound::kStereo8:
        *out = AL_FORMAT_STEREO8;
        return true;
    case CSound::kStereo16:
        *out = AL_FORMAT_STEREO16;
        return true;
    // Any other format is refused, so PrepareVoice and Upload give up on it.
    default:
        return false;
    }
}

uint32_t FrameBytes(int format) {
    // Bytes per sample frame: 1 for mono8, 4 for stereo16, 2 for mono16 and stereo8.
    return format == CSound::kMono8 ? 1 : (format == CSound::kStereo16 ? 4 : 2);
}

}  // namespace

void KeepSoundContextsBetweenDevices(bool keep) {
    // Registered once, on the first call, so a context still kept at exit is closed then.
    static const bool closedAtExit = std::atexit(CloseKeptContext) == 0;
    (void)closedAtExit;
    Kept().keep = keep;
    if (!keep)
        CloseKeptContext();
}

CSoundDeviceOpenAL::~CSoundDeviceOpenAL() {
    Release();
}

void CSoundDeviceOpenAL::Log(const char* text) {
    if (m_pLog)
        m_pLog->Write(text);
}

CSoundDeviceOpenAL::Voice* CSoundDeviceOpenAL::VoiceAt(int voice) {
    // Out-of-range voices give null, including negative ones such as a failed PrepareVoice result.
    if (voice < 0 || voice >= static_cast<int>(m_Voices.size()))
        return nullptr;
    // Every call works in this device's context, also when another device made its own.
    if (m_pContext && alcGetCurrentContext() != m_pContext)
        alcMakeContextCurrent(m_pContext);
    return &m_Voices[static_cast<size_t>(voice)];
}

uint32_t CSoundDeviceOpenAL::ChunkSize() const {
    // For example, 16 bits at 44100 Hz gives 4 × 44100 × 4 = 705600 bytes; zero or tiny settings
    // fall to the 4096-byte floor.
    const uint32_t size = static_cast<uint32_t>(std::max(m_nBitsPerSample / 4, 1)) *
                          static_cast<uint32_t>(std::max(m_nSampleRate, 1)) * 4;
    return std::max<uint32_t>(size, 4096);
}

void CSoundDeviceOpenAL::GrowScratch(uint32_t size) {
    // Only grows, so after a whole sound was prepared the buffer stays that large.
    if (m_Scratch.size() < size)
        m_Scratch.resize(size);
}

int CSoundDeviceOpenAL::Init(int /*b3DPossible*/, CViewport* /*viewport*/, int /*zero*/, int /*channels*/,
                             int samplesPerSecond, int bitsPerSample, CLogFile* log) {
    // Release comes first, so a second Init frees the previous device's voices and context.
    Release();
    m_pLog = log;
    m_nSampleRate = samplesPerSecond;
    m_nBitsPerSample = bitsPerSample;
    Log("creating SoundDevice...\n");
    QuietSoundLibraries();
    if (!TakeKeptContext(samplesPerSecond, &m_pDevice, &m_pContext)) {
        // A device is first asked for by name, then the default device is tried.
        m_pDevice = alcOpenDevice("DirectSound");
        if (!m_pDevice)
            m_pDevice = alcOpenDevice(nullptr);
        if (!m_pDevice) {
            Log("\tCould not open AL Sound Device.\n");
            Log("failed creating SoundDevice...\n");
            return 0;
        }
        // The attribute list ends with 0.
        const ALCint attributes[] = {ALC_FREQUENCY, samplesPerSecond, 0};
        m_pContext = alcCreateContext(m_pDevice, attributes);
        if (!m_pContext) {
            Log("\tCould not create AL Context.\n");
            Log("failed creating SoundDevice...\n");
            // The opened device stays in m_pDevice, for Release or the next Init to close.
            return 0;
        }
    }
    // A failure here is recorded against no device, so only the result tells.
    if (alcMakeContextCurrent(m_pContext) != ALC_TRUE) {
        Log("\tCould not make AL Context current.\n");
        Log("failed creating SoundDevice...\n");
        return 0;
    }
    // Each voice gets new buffers and a source; a null pSound marks it free.
    m_Voices.clear();
    for (int i = 0; i < kVoiceCount; ++i) {
        Voice voice{nullptr, 0, 0, 0, 0, 0, 0};
        alGenBuffers(1, &voice.nBuffer1);
        alGenBuffers(1, &voice.nBuffer2);
        alGenSources(1, &voice.nSource);
        m_Voices.push_back(voice);
    }
    Log("SoundDevice ok\n");
    m_Scratch.clear();
    // The scratch buffer goes back to m_nScratchCapacity bytes, whatever it grew to before.
    m_Scratch.resize(m_nScratchCapacity);
    return 1;
}

// A source must let go of its buffers (stopped, then no buffer attached) before they can be
// deleted: otherwise every re-preparation would leave two buffers behind.
static void DeleteVoiceObjects(CSoundDeviceOpenAL::Voice* voice) {
    alSourceStop(voice->nSource);
    alSourcei(voice->nSource, AL_BUFFER, 0);
    alDeleteSources(1, &voice->nSource);
    alDeleteBuffers(1, &voice->nBuffer1);
    alDeleteBuffers(1, &voice->nBuffer2);
}

void CSoundDeviceOpenAL::Release() {
    if (m_pContext) {
        // Made current so the deletions apply to this context's objects, then unset before the
        // context is kept or destroyed.
        alcMakeContextCurrent(m_pContext);
        for (Voice& voice : m_Voices)
            DeleteVoiceObjects(&voice);
        alcMakeContextCurrent(nullptr);
        // When kept, the device is also handed over and so is not closed below.
        if (KeepContext(m_pDevice, m_pContext, m_nSampleRate))
            m_pDevice = nullptr;
        else
            alcDestroyContext(m_pContext);
        m_pContext = nullptr;
    }
    if (m_pDevice) {
        alcCloseDevice(m_pDevice);
        m_pDevice = nullptr;
    }
    m_Voices.clear();
    m_Scratch.clear();
    // Gives back the scratch memory, not just its size.
    m_Scratch.shrink_to_fit();
}

void CSoundDeviceOpenAL::ReplaceBuffers(Voice* voice) {
    // A new source starts from OpenAL's defaults, so any pitch, gain or position set on the voice
    // before is gone.
    DeleteVoiceObjects(voice);
    alGenBuffers(1, &voice->nBuffer1);
    alGenBuffers(1, &voice->nBuffer2);
    alGenSources(1, &voice->nSource);
}

bool CSoundDeviceOpenAL::Upload(ALuint buffer, CSound* sound, uint32_t size) {
    ALenum format;
    // An unknown format or a sample rate of 0 or less leaves the buffer untouched.
    if (!AlFormat(sound->GetFormat(), &format) || sound->GetSampleRate() <= 0)
        return false;
    // Whole sample frames only.
    size -= size % FrameBytes(sound->GetFormat());
    alBufferData(buffer, format, m_Scratch.data(), static_cast<ALsizei>(size), sound->GetSampleRate());
    return true;
}

uint32_t CSoundDeviceOpenAL::FillChunk(Voice* voice, uint32_t size, bool* ended) {
    *ended = false;
    GrowScratch(size);
    uint8_t* out = m_Scratch.data();
    // A negative result from Read counts as nothing read.
    const int first = voice->pSound->Read(out, voice->nPosition, static_cast<int>(size));
    uint32_t got = first > 0 ? static_cast<uint32_t>(first) : 0;
    voice->nPosition += static_cast<int>(got);
    if (got == size)
        return got;
    // For example, size 4096 with 1000 bytes left of a 3000-byte looping sound: 1000 are read,
    // then 3000 from the start (position 3000), then 96 (position 96), filling all 4096.
    if (voice->bLoop) {
        // Round again from the start; a sound with nothing in it ends instead of looping on.
        while (got < size) {
            voice->pSound->Rewind();
            const int more = voice->pSound->Read(out + got, 0, static_cast<int>(size - got));
            if (more <= 0) {
                *ended = true;
                break;
            }
            got += static_cast<uint32_t>(more);
            voice->nPosition = more;
        }
    } else {
        *ended = true;
    }
    // The tail past the data is zeroed and callers upload the whole chunk, so the end of a stream
    // carries silence.
    memset(out + got, 0, size - got);
    return got;
}

int CSoundDeviceOpenAL::PrepareVoice(CSound* sound, int bStream, int voice, int bLoop) {
    if (!sound || m_Voices.empty())
        return -1;
    const bool anyVoice = voice == kAnyVoice;
    // kAnyVoice takes the first voice that is neither playing nor marked streaming; a voice that
    // once streamed stays skipped until it is asked for by number and prepared again.
    if (anyVoice) {
        voice = -1;
        for (int i = 0; i < static_cast<int>(m_Voices.size()); ++i) {
            if (!IsPlaying(i) && !m_Voices[static_cast<size_t>(i)].bStreaming) {
                voice = i;
                break;
            }
        }
        if (voice < 0)
            return -1;
    }
    Voice* record = VoiceAt(voice);
    if (!record)
        return -1;
    // A whole sound asked again on the voice that holds it plays the upload it has; a voice
    // found free, or one asked to stream, is prepared anew.
    if (!anyVoice && !bStream && record->pSound == sound && !record->bStreaming)
        return voice;
    ALenum format;
    if (!AlFormat(sound->GetFormat(), &format))
        return -1;
    const uint32_t chunk = ChunkSize();
    const int dataSize = sound->GetDataSize();
    // A stream needs room for two chunks; a negative data size counts as 0.
    const uint32_t size = bStream ? 2 * chunk : static_cast<uint32_t>(std::max(dataSize, 0));
    GrowScratch(size);

    record->pSound = sound;
    record->bStreaming = bStream ? 1 : 0;
    record->nPosition = 0;  // streaming starts at the first byte
    record->bLoop = bLoop ? 1 : 0;
    ReplaceBuffers(record);

    if (bStream) {
        ALuint filled[2];
        ALsizei count = 0;
        for (ALuint buffer : {record->nBuffer1, record->nBuffer2}) {
            bool ended = false;
            const uint32_t got = FillChunk(record, chunk, &ended);
            // The first buffer is always queued, even when empty; the second is skipped once the
            // first reached the end, so a non-looping 1000-byte sound queues one chunk of 1000
            // bytes followed by silence.
            if (got == 0 && ended && count > 0)
                break;
            Upload(buffer, sound, chunk);
            filled[count++] = buffer;
            if (ended)
                break;
        }
        alSourceQueueBuffers(record->nSource, count, filled);
        return voice;
    }
    // The whole sound is read from its first byte; a failed read uploads an empty buffer.
    const int read = sound->Read(m_Scratch.data(), 0, static_cast<int>(size));
    Upload(record->nBuffer1, sound, read > 0 ? static_cast<uint32_t>(read) : 0);
    return voice;
}

int CSoundDeviceOpenAL::Play(int voice, CSound* sound, int bLoop, int bStream) {
    if (!sound)
        return -1;
    if (voice == kRestartAll) {
        // Restarts each voice that holds a whole sound and is not playing, paused ones included,
        // from its uploaded buffer with the new loop setting.
        for (int i = 0; i < static_cast<int>(m_Voices.size()); ++i) {
            Voice* record = VoiceAt(i);
            if (!record->pSound || IsPlaying(i) || record->bStreaming)
                continue;
            // A paused source takes no buffer; the voice starts over anyway.
            alSourceStop(record->nSource);
            alSourcei(record->nSource, AL_BUFFER, static_cast<ALint>(record->nBuffer1));
            alSourcei(record->nSource, AL_LOOPING, bLoop == 1 ? AL_TRUE : AL_FALSE);
            alSourcePlay(record->nSource);
            record->bLoop = bLoop ? 1 : 0;
        }
        return kRestartAll;
    }
    if (voice != kAnyVoice && !VoiceAt(voice))
        return -1;
    const int prepared = PrepareVoice(sound, bStream, voice, bLoop);
    Voice* record = VoiceAt(prepared);
    if (!record)
        return -1;
    // Streamed voices keep the queue PrepareVoice built and loop through FillChunk rather than
    // AL_LOOPING.
    if (!record->bStreaming) {
        // A reused voice may still be playing, and a playing source takes no buffer.
        alSourceStop(record->nSource);
        alSourcei(record->nSource, AL_BUFFER, static_cast<ALint>(record->nBuffer1));
        alSourcei(record->nSource, AL_LOOPING, bLoop == 1 ? AL_TRUE : AL_FALSE);
    }
    alSourcePlay(record->nSource);
    record->bLoop = bLoop ? 1 : 0;
    return prepared;
}

int CSoundDeviceOpenAL::Stop(int voice, int bRewind) {
    Voice* record = VoiceAt(voice);
    if (!record || !record->pSound)
        return 0;
    alSourceStop(record->nSource);
    // Rewinding resets both the source and the sound's own reading; the voice keeps its sound, so
    // it can be played again.
    if (bRewind) {
        alSourceRewind(record->nSource);
        record->pSound->Rewind();
    }
    return 1;
}

int CSoundDeviceOpenAL::StopSound(CSound* sound, int bRewind) {
    if (!sound)
        return 0;
    for (int i = 0; i < static_cast<int>(m_Voices.size()); ++i) {
        // Every voice holding the sound is stopped, not just the first.
        if (m_Voices[static_cast<size_t>(i)].pSound == sound && !Stop(i, bRewind))
            return 0;
    }
    return 1;
}

int CSoundDeviceOpenAL::Pause(int voice) {
    Voice* record = VoiceAt(voice);
    if (!record)
        return 0;
    // Returns 1 for any valid voice, whether or not anything was paused.
    if (record->pSound && IsPlaying(voice))
        alSourcePause(record->nSource);
    return 1;
}

int CSoundDeviceOpenAL::Resume(int voice) {
    Voice* record = VoiceAt(voice);
    if (!record)
        return 0;
    if (record->pSound && !IsPlaying(voice))
        alSourcePlay(record->nSource);
    return 1;
}

int CSoundDeviceOpenAL::SetFrequency(int voice, int hertz) {
    Voice* record = VoiceAt(voice);
    if (!record || !record->pSound)
        return 0;
    float pitch = 1.0f;
    if (hertz != 0) {
        const int rate = record->pSound->GetSampleRate();
        // Pitch is the asked rate over the sound's rate: 22050 Hz on a 44100 Hz sound gives 0.5; 0
        // resets it to 1; a negative rate, or a sound whose rate is not positive, gives the floor
        // of 0.001, so pitch stays positive.
        pitch = rate > 0 ? static_cast<float>(hertz) / static_cast<float>(rate) : 0.0f;
        if (!(pitch > 0.0f))
            pitch = 0.001f;
    }
    alSourcef(record->nSource, AL_PITCH, pitch);
    return 1;
}

int CSoundDeviceOpenAL::SetPan(int voice, int pan) {
    Voice* record = VoiceAt(voice);
    if (!record || !record->pSound)
        return 0;
    const float x = static_cast<float>(pan) / 10000.0f;
    // For example, pan -10000 places the source at x = -1, z = 1; pan 0 leaves it at the origin.
    const ALfloat position[3] = {x, 0.0f, -x};
    alSourcefv(record->nSource, AL_POSITION, position);
    return 1;
}

int CSoundDeviceOpenAL::SetVolume(int voice, int volume) {
    Voice* record = VoiceAt(voice);
    if (!record || !record->pSound)
        return 0;
    // For example, -2000 gives gain 0.8, +2000 gives the same, and anything beyond 10000 either
    // way is clamped to 0.
    const float gain = 1.0f - std::fabs(static_cast<float>(volume) / 10000.0f);
    alSourcef(record->nSource, AL_GAIN, std::clamp(gain, 0.0f, 1.0f));
    return 1;
}

int CSoundDeviceOpenAL::IsPlaying(int voice) {
    Voice* record = VoiceAt(voice);
    if (!record)
        return 0;
    // A paused source counts as not playing; if the query fails, the stopped default stays.
    ALint state = AL_STOPPED;
    alGetSourcei(record->nSource, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING ? 1 : 0;
}

int CSoundDeviceOpenAL::IsStreaming(int voice) {
    Voice* record = VoiceAt(voice);
    return record ? record->bStreaming : 0;
}

int CSoundDeviceOpenAL::IsSoundPlaying(CSound* sound) {
    const int voice = sound ? FindVoice(sound) : -1;
    return voice >= 0 ? IsPlaying(voice) : 0;
}

int CSoundDeviceOpenAL::IsSoundStreaming(CSound* sound) {
    const int voice = sound ? FindVoice(sound) : -1;
    return voice >= 0 ? IsStreaming(voice) : 0;
}

int CSoundDeviceOpenAL::FindVoice(CSound* sound) {
    // A null sound gives 0 here, which is why IsSoundPlaying and IsSoundStreaming check for null
    // themselves.
    if (!sound)
        return 0;
    // The first voice holding the sound wins.
    for (int i = 0; i < static_cast<int>(m_Voices.size()); ++i) {
        if (m_Voices[static_cast<size_t>(i)].pSound == sound)
            return i;
    }
    return -1;
}

CSound* CSoundDeviceOpenAL::GetVoiceSound(int voice) {
    Voice* record = VoiceAt(voice);
    return record ? record->pSound : nullptr;
}

int CSoundDeviceOpenAL::Update() {
    const uint32_t chunk = ChunkSize();
    GrowScratch(chunk);
    // Becomes 1 when any voice had a finished buffer.
    int serviced = 0;
    for (int i = 0; i < static_cast<int>(m_Voices.size()); ++i) {
        Voice* record = VoiceAt(i);
        // This voice's own state: the sound may also sit, stopped, on an earlier voice.
        if (!record->bStreaming || !record->pSound || !IsPlaying(i))
            continue;
        ALint processed = 0;
        alGetSourcei(record->nSource, AL_BUFFERS_PROCESSED, &processed);
        if (processed < 1)
            continue;
        serviced = 1;
        // Only one buffer per voice is refilled per call, even when both have finished.
        ALuint buffer = 0;
        alSourceUnqueueBuffers(record->nSource, 1, &buffer);
        bool ended = false;
        const uint32_t got = FillChunk(record, chunk, &ended);
        // A non-looping stream first requeues its last partial chunk padded with silence; on the
        // next pass nothing is read, the buffer stays off the queue, and once the source plays out
        // it stops and is skipped here.
        if (got == 0 && ended) {
            // The stream has run out: nothing more is queued for this voice.
            if (processed > 1)
                alSourceUnqueueBuffers(record->nSource, 1, &buffer);
            continue;
        }
        Upload(buffer, record->pSound, chunk);
        alSourceQueueBuffers(record->nSource, 1, &buffer);
    }
    return serviced;
}
