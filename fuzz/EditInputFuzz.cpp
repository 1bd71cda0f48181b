// Bytes from anywhere as the keys, characters and mouse events a player gives an edit field of
// each kind, with a field rectangle read from the bytes and drawn on the recording device: the
// text never grows past the maximum length, holds only allowed characters, and the input box's
// field keeps its bound string equal to its text after every event.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/gui/Edit.h"
#include "engine/platform/InputDevice.h"
#include "game/ui/EditBound.h"
#include "game/ui/EditSkinWood.h"
#include "tests/support/GuiTestGame.h"
#include "tools/render/RecordingRenderDevice.h"

namespace {

// The device and the application the fields draw for, made once.
struct FuzzGame {
    FuzzGame() {
        device.m_bRecordCalls = false;
        if (!device.InitForTest(64, 64, 64))
            abort();
        game.m_pRenderDevice = &device;
    }
    ~FuzzGame() { game.m_pRenderDevice = nullptr; }

    CRecordingRenderDevice device;
    FakeGame game;
};

CEditSkinWood* MakeField(uint8_t kind, CDynString* bound) {
    switch (kind % 4) {
    case 0:
        return new CEditSkinWood;
    case 1:
        return new CEditNumber;
    case 2:
        return new CEditString;
    default: {
        auto* field = new CEditBound;
        field->SetBoundText(bound);
        return field;
    }
    }
}

void Check(const CEditSkinWood& field, int longest, const CDynString* bound) {
    const int length = field.m_sText.GetLength();
    if (length > longest)
        abort();
    for (int i = 0; i < length; ++i) {
        if (CEdit::FindChar(field.m_sAllowedChars, field.m_sText.GetText()[i], 0) < 0)
            abort();
    }
    if (bound && strcmp(bound->GetText(), field.m_sText.GetText()) != 0)
        abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzGame fuzz;
    if (size < 1 + 4 * sizeof(float))
        return 0;
    ResetWindowGlobals();
    CDynString bound;
    const bool isBound = data[0] % 4 == 3;
    NotifiedParent parent;
    parent.SetGameRecursive(&fuzz.game);
    CEditSkinWood* field = MakeField(data[0], &bound);
    parent.AddChild(field, 1);
    field->SetGameRecursive(&fuzz.game);
    memcpy(&field->m_rcBase, data + 1, 4 * sizeof(float));
    field->SetScale(1.0f, 1.0f);
    g_pFocusWindow = field;
    const int longest = field->m_nMaxLength;
    for (size_t i = 1 + 4 * sizeof(float); i + 1 < size; i += 2) {
        CInputEvent event = {data[i] % 9, data[i + 1]};
        // Now and then a parameter with high bits or a sign, as no device sends.
        if (data[i] >= 0xF0)
            event.m_nParam = static_cast<int32_t>(static_cast<uint32_t>(data[i + 1]) * 0x01010101u);
        if (event.m_nType <= CInputDevice::kCharacter)
            field->OnKey(&event);
        else
            field->OnMouse(&event);
        Check(*field, longest, isBound ? &bound : nullptr);
    }
    field->Draw(&fuzz.game);
    ResetWindowGlobals();
    return 0;
}
