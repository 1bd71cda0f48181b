#include "engine/sound/SoundLibraryNoise.h"

#include <dlfcn.h>

#include <cstdlib>

namespace {

// OpenAL Soft's log level: 0 writes nothing, 1 (its default) its errors.
constexpr char kOpenALLogLevel[] = "ALSOFT_LOGLEVEL";

// ALSA's error handler, as its library declares snd_lib_error_handler_t.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int error, const char* format,
                                  ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler handler);

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// ALSA writes its errors to stderr unless given a handler. The library OpenAL loads is the one
// loaded here (the same file, so the same copy), which keeps the handler; it is never unloaded.
void QuietAlsa() {
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!alsa)
        return;
    auto setHandler = reinterpret_cast<SetAlsaErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (setHandler)
        setHandler(&IgnoreAlsaError);
}

}  // namespace

void QuietSoundLibraries() {
    static bool done = false;
    if (done)
        return;
    done = true;
    if (getenv(kOpenALLogLevel))
        return;
    setenv(kOpenALLogLevel, "0", 0);
    QuietAlsa();
}
