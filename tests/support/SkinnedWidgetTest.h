// The fixture of the skinned widgets' tests: the game on the recording device with the default
// data set's graphics (BRENLOW_DATA_DIR), an input device whose pointer, keys and left button
// the test sets, and a visible parent that records what its children tell it.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "engine/graphics/Font.h"
#include "engine/graphics/Gfx.h"
#include "engine/gui/Wnd.h"
#include "tests/support/ExpectedWidgetCalls.h"
#include "tests/support/GuiTestGame.h"
#include "tests/support/WidgetDrawing.h"

// A mouse event at a pointer, and whether the widget should hold the focus after it.
struct HoverCase {
    const char* name;
    int type;
    POINT pointer;
    bool focused;
};

// Without an application, or with an application without its render device, the window answers
// 0 and the drawing's device records nothing.
inline void ExpectNothingDrawnWithoutDevice(CWnd* window, CRecordedDrawing& drawing) {
    drawing.device.m_Calls.clear();
    EXPECT_EQ(window->Draw(nullptr), 0);
    drawing.game->m_pRenderDevice = nullptr;
    EXPECT_EQ(window->Draw(drawing.game.get()), 0);
    drawing.game->m_pRenderDevice = &drawing.device;
    EXPECT_TRUE(drawing.device.m_Calls.empty());
}

class SkinnedWidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(m_drawing.Start(BRENLOW_DATA_DIR, &error)) << error;
        m_input = new FakeInputDevice;
        Game()->m_pInputDevice = m_input;  // the game deletes it
        m_parent.m_rcBase = {0.0f, 0.0f, CDrawingGame::kReferenceWidth, CDrawingGame::kReferenceHeight};
        m_parent.SetGameRecursive(Game());
        m_parent.Show();
    }
    void TearDown() override { ResetWindowGlobals(); }

    CDrawingGame* Game() const { return m_drawing.game.get(); }

    // The widget as the parent's child of that ID and base rectangle, visible, for the game at
    // its GUI scale.
    template <class Widget>
    Widget* Add(Widget* widget, int id, const CWndRect& base) {
        widget->m_rcBase = base;
        widget->m_rcScreen = base;
        m_parent.AddChild(widget, id);
        widget->OnCreate();
        widget->SetGameRecursive(Game());
        widget->SetScale(Game()->m_fGuiScaleX, Game()->m_fGuiScaleY);
        widget->Show();
        return widget;
    }

    // The event as the window tree hands it on: keys to OnKey, the mouse to OnMouse.
    static void Deliver(CWnd* window, int type, int param) {
        CInputEvent event = {type, param};
        if (type <= CInputDevice::kCharacter)
            window->OnKey(&event);
        else
            window->OnMouse(&event);
    }

    // Each event handed to the widget while another window holds the focus (and nothing the
    // capture), with the focus checked after it.
    void ExpectHoverFocus(CWnd* widget, CWnd* other, std::span<const HoverCase> cases) {
        for (const HoverCase& c : cases) {
            SCOPED_TRACE(c.name);
            g_pFocusWindow = other;
            g_pCaptureWindow = nullptr;
            m_input->pointer = c.pointer;
            Deliver(widget, c.type, c.type == CInputDevice::kButtonDown ? 0 : 1);
            EXPECT_EQ(g_pFocusWindow == widget, c.focused);
        }
    }

    // The text's width in the menu font at that scale, in reference pixels.
    float TextWidth(const char* text, float scale) {
        return m_drawing.device.GetTextWidth(text, static_cast<int>(strlen(text)), Game()->m_pMenuFont->GetFont(),
                                             scale, 0.0f);
    }
    std::vector<std::string> Calls() const { return m_drawing.Calls(); }
    void ClearCalls() { m_drawing.device.m_Calls.clear(); }

    CRecordedDrawing m_drawing;
    FakeInputDevice* m_input = nullptr;
    NotifiedParent m_parent;
};
