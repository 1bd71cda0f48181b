// The sound libraries' own lines on stderr while a device is looked for (OpenAL Soft's log,
// ALSA's errors when there is no card) say nothing a player can act on: the device says what
// it found in one line of its own. Quieted through the libraries' documented means: OpenAL
// Soft's ALSOFT_LOGLEVEL and ALSA's error handler. A user who sets ALSOFT_LOGLEVEL asks for
// the libraries' messages, and gets both as the libraries write them.
#pragma once

// Once per process, before the first device is opened.
void QuietSoundLibraries();
