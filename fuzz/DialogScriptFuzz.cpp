// GUI-script text from anywhere, loaded into a dialog with every window class registered:
// whatever it names, only windows join the tree, a child added after them takes the next ID,
// and the tree survives scaling, drawing for the game (captions through its string table, the
// lists' rows and the choosers' items on whatever rectangles the script gives, with the arrows
// the choosers make themselves), the mouse and keys routed at it, the held buttons' timers,
// showing, the focus walk, hiding and deletion; a memo holds the script's text as its own,
// wrapped and edited on whatever rectangle the script gives.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/SaturatingCast.h"
#include "engine/graphics/GraphicsClasses.h"
#include "engine/gui/Dlg.h"
#include "engine/gui/GuiClasses.h"
#include "engine/gui/ListBox.h"
#include "engine/sound/SoundClasses.h"
#include "game/app/Game.h"
#include "game/flow/RODAGame.h"
#include "game/ui/BtnChoose.h"
#include "game/ui/MemoField.h"
#include "game/ui/UiClasses.h"
#include "tests/support/GuiTestGame.h"
#include "tools/render/RecordingRenderDevice.h"

namespace {

constexpr int kListItems = 20;

// The game the dialogs draw for: a render device that records nothing, an input device whose
// pointer the target sets, and a string table with a few captions. It lives for the whole run,
// as the game does for its dialogs.
struct FuzzGame {
    FuzzGame() {
        device.m_bRecordCalls = false;
        device.InitForTest(64, 64, 64);
        game.m_pRenderDevice = &device;
        game.m_pInputDevice = input;  // the game deletes it
        game.m_fReferenceWidth = 1024.0f;
        game.m_fReferenceHeight = 768.0f;
        game.m_fGuiScaleX = 1.25f;
        game.m_fGuiScaleY = 0.75f;
        game.m_pController = new RODAGame(&game);
        for (const char* key : {"options", "Close", "No", ""})
            game.m_pController->m_StringTable.AddString(key, "caption", 7);
    }
    ~FuzzGame() { game.m_pRenderDevice = nullptr; }

    CRecordingRenderDevice device;
    FakeInputDevice* input = new FakeInputDevice;
    CGame game;
};

// Every event a dialog hears, at the pointer given.
void RouteInput(CWnd* root, FakeInputDevice* input, POINT pointer) {
    input->pointer = pointer;
    const CInputEvent events[] = {
        {CInputDevice::kButtonDown, 0}, {CInputDevice::kMoveX, 7},     {CInputDevice::kMoveY, -5},
        {CInputDevice::kButtonUp, 0},   {CInputDevice::kDoubleClick, 0}, {CInputDevice::kKeyDown, 28},
        {CInputDevice::kKeyDown, 211},  {CInputDevice::kKeyUp, 15},    {CInputDevice::kButtonDown, 1},
        {CInputDevice::kKeyDown, 205},  {CInputDevice::kKeyDown, 203}, {CInputDevice::kKeyDown, 208},
    };
    for (CInputEvent event : events) {
        input->leftHeld = event.m_nType == CInputDevice::kButtonDown || event.m_nType == CInputDevice::kMoveX ||
                          event.m_nType == CInputDevice::kMoveY;
        root->DispatchEvent(&event);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool registered = [] {
        RegisterGraphicsClasses();
        RegisterSoundClasses();
        RegisterGuiClasses();
        RegisterUiClasses();
        return true;
    }();
    (void)registered;
    static FuzzGame fuzz;

    const std::string input(reinterpret_cast<const char*>(data), size);
    CWnd root;
    auto* dialog = new CDlg;
    dialog->m_nFlags |= CWnd::kModal;
    root.AddChild(dialog, 1);
    dialog->LoadScriptText(input.c_str());
    // The next ID counts on from whatever the script set last.
    const int64_t last = dialog->m_nLastChildID;
    auto* next = new CWnd;
    dialog->AddChildNextID(next);
    if (next->m_nID != last + 1)
        abort();
    for (auto* node = dialog->m_pChildren->m_pHead; node; node = node->m_pNext) {
        auto* window = dynamic_cast<CWnd*>(static_cast<CObject*>(node->m_data));
        if (!window)
            abort();
        if (auto* chooser = dynamic_cast<CBtnChoose*>(window)) {
            for (int i = 0; i < kListItems; ++i)
                chooser->AddItem(i % 3 ? input.substr(0, static_cast<size_t>(i)).c_str() : nullptr, i, i);
            chooser->SelectByText(input.c_str());
        }
        if (auto* list = dynamic_cast<CListBox*>(window)) {
            for (int i = 0; i < kListItems; ++i)
                list->AddItem({nullptr, nullptr}, input.substr(0, static_cast<size_t>(i)).c_str(), i, i);
            list->SelectFirst();
            list->Scroll(1);
            list->EnsureSelectionVisible();
        }
        if (auto* memo = dynamic_cast<CMemoField*>(window)) {
            memo->SetRenderDevice(&fuzz.device);
            memo->SetEditable(1);
            memo->SetText(input.c_str());
        }
    }
    root.SetGameRecursive(&fuzz.game);
    root.SetScale(1.5f, 2.0f);
    dialog->Show();
    root.Draw(&fuzz.game);
    const CWndRect& screen = dialog->m_rcScreen;
    RouteInput(&root, fuzz.input,
               POINT{SaturatingTruncate((screen.left + screen.right) / 2), SaturatingTruncate(screen.top + 20)});
    root.Update(0.6);
    root.Draw(&fuzz.game);
    dialog->FocusFirst();
    dialog->FocusNext();
    dialog->Hide();
    dialog->Show();
    root.DeleteChildren();
    if (g_nModalCount != 0 || g_pCurrentModalWindow || g_pFocusWindow || g_pCaptureWindow)
        abort();
    return 0;
}
