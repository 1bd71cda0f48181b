// The fixture of the professor's tests: the run's fixture with speech on at full volume, every
// comment let through, and voice clips made at test time in the game root, each clip number
// of its own length, so that the clip open on the voice stream tells its number.
#pragma once

#include "tests/game/flow/RunFixture.h"

class VoiceTest : public RunTest {
protected:
    void SetUp() override;

    // Clips first to first + count - 1 written into the folder under the game root.
    void WriteClips(const char* folder, int count, int first = 0);
    // Clip number of the folder, with the length of clip lengthOf.
    void WriteClip(const char* folder, int number, int lengthOf);
    // The number of the clip ready on the voice stream; -1 when none is ready.
    int ReadyClip() const;
    // The voice stream stopped, as when its clip has played to its end.
    void EndClip();
};
