// Test switch of the OpenAL sound device: while set, a device that is released keeps its
// OpenAL device and context open, without its sources and buffers, and the next device
// started at the same rate takes them instead of opening its own. Test programs start a
// game, and with it a sound device, in nearly every test: under the sanitizers a context's
// creation was a sixth of a game test's time. Clearing it closes a kept context.
#pragma once

void KeepSoundContextsBetweenDevices(bool keep);
