// The fixture of the switch, turn, flip and context-action tests: an empty experiment loaded
// on the run's fixture, and elements built in code from the test models, placed or held.
#pragma once

#include <cstdint>

#include "tests/game/flow/RunFixture.h"

class CShader;
class M3DOMObject;
class M3DOMTree;

class ElementActionTest : public RunTest {
protected:
    void SetUp() override;

public:
    M3DOMTree* Tree() const;
    // An element placed at the origin: BKS 1, the type and BITS given, `objects` objects and
    // `parts` child nodes (each relative, with one object), all of the model, placed.
    M3DOMObject* Build(const char* name, int32_t type, int32_t bits, int objects = 1, int parts = 0,
                       const char* model = nullptr);
    // The element picked up into the hand with the cursor where it stands.
    void Hold(M3DOMObject* element);
    // The element moved to x, y on the board and placed there.
    M3DOMObject* PlaceAt(M3DOMObject* element, float x, float y);
    // A new element of that name built and held at x, y as taken from source (the palette or
    // the level bar): the cursor there and the held group looking valid.
    M3DOMObject* HoldNew(const char* name, M3DOMObject* source, float x = 0.0f, float y = 0.0f);
    const CShader* Shader(const char* name) const;
};
