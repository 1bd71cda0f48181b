// What the widgets' pixel tests draw on: a 1024 x 768 window with its Direct3D 9 device
// (llvmpipe under Xvfb) and the game's application object holding the default data set's
// graphics, and a frame cleared to a colour, drawn on and read back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/graphics/RenderCodes.h"
#include "tests/support/PixelFrame.h"
#include "tests/support/SceneWindow.h"
#include "tests/support/WidgetDrawing.h"

class WidgetPixelTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 768;

    void SetUp() override {
        ASSERT_TRUE(m_window.Start(kWidth, kHeight));
        m_game = std::make_unique<CDrawingGame>(&m_window.m_Device);
        std::string error;
        ASSERT_TRUE(m_game->LoadGraphics(BRENLOW_DATA_DIR, &error)) << error;
    }
    void TearDown() override { m_game.reset(); }

    // A frame cleared to the colour (0xRRGGBB), then `draw`, read back.
    PixelFrame DrawOver(uint32_t clearColour, const std::function<void()>& draw) {
        CRenderDevice& device = m_window.m_Device;
        device.BeginScene();
        device.Clear(kClearTarget | kClearDepth, 0xFF000000 | clearColour, 1.0f, 0);
        draw();
        device.EndScene();
        PixelFrame frame = m_window.Grab();
        device.Present();
        return frame;
    }

    CSceneWindow m_window;
    std::unique_ptr<CDrawingGame> m_game;
};
