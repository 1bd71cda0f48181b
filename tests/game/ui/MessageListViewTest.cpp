// The drawn message list on the recording device with the default data set's menu font: the
// messages oldest first, each a line step lower, with their scale, spacing and colour at GUI
// scale 1 and at 800 x 600, the states around them, and nothing without a font, its texture
// or a device.
#include "game/ui/MessageListView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/graphics/Gfx.h"
#include "engine/graphics/RenderCodes.h"
#include "game/app/GraphicsNames.h"
#include "tests/support/WidgetDrawing.h"

namespace message_list_view_test {

namespace {

// Where the controller draws its messages, in reference pixels.
constexpr int kLeft = 0;
constexpr int kTop = 16;
constexpr int kStep = 16;

std::string State(uint32_t state, uint32_t value) {
    return "SetRenderState " + std::to_string(state) + " " + std::to_string(value);
}

class MessageListViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(m_drawing.Start(BRENLOW_DATA_DIR, &error)) << error;
    }

    CDrawingGame* Game() const { return m_drawing.game.get(); }
    void Draw(const CMessageListView& view) {
        float metrics[4];
        Game()->GetGuiMetrics(metrics);
        m_drawing.device.m_Calls.clear();
        m_drawing.device.m_Texts.clear();
        view.Draw(kLeft, kTop, kStep, metrics);
    }

    double m_clock = 3.0;
    CRecordedDrawing m_drawing;
};

TEST_F(MessageListViewTest, DrawsTheMessagesOldestFirstOneStepApart) {
    for (const int height : {768, 600}) {
        SCOPED_TRACE(height);
        const int width = height == 768 ? 1024 : 800;
        Game()->SetScreenSize(width, height);
        const float sx = static_cast<float>(width) / 1024.0f;
        const float sy = static_cast<float>(height) / 768.0f;
        CMessageListView view(&m_drawing.device, Game()->m_pMenuFont, Game()->m_pMenuFontTexture, 10, 5.0f, &m_clock);
        for (const char* text : {"lab saved", "experiment exported", "lab deleted"})
            view.Add(text, 0);
        Draw(view);

        const std::vector<CDrawnText>& texts = m_drawing.device.m_Texts;
        ASSERT_EQ(texts.size(), 3u);
        const char* const order[] = {"lab saved", "experiment exported", "lab deleted"};
        for (size_t k = 0; k < texts.size(); ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(texts[k].text, order[k]);
            EXPECT_FALSE(texts[k].transformed);
            EXPECT_FLOAT_EQ(texts[k].position.x, 0.0f);
            EXPECT_FLOAT_EQ(texts[k].position.y, static_cast<float>(16 * (k + 1)) * sy);
            EXPECT_FLOAT_EQ(texts[k].position.z, 0.5f);
            EXPECT_FLOAT_EQ(texts[k].scaleX, 0.5f * sx);
            EXPECT_FLOAT_EQ(texts[k].scaleY, 0.5f * sy);
            EXPECT_FLOAT_EQ(texts[k].spacing, 1.0f);
            EXPECT_EQ(texts[k].colour, 0xFFFFFFFFu);
        }
    }
}

TEST_F(MessageListViewTest, TurnsTheDepthTestOffForTheTextsAndOnAgain) {
    CMessageListView view(&m_drawing.device, Game()->m_pMenuFont, Game()->m_pMenuFontTexture, 10, 5.0f, &m_clock);
    view.Add("one", 0);
    view.Add("two", 0);
    Draw(view);
    std::vector<std::string> calls = m_drawing.Calls();
    ASSERT_EQ(calls.size(), 10u);
    // The texts' lines are checked above; here only their place among the states.
    for (size_t i : {5u, 6u}) {
        EXPECT_EQ(calls[i].rfind("DrawText2D ", 0), 0u) << calls[i];
        calls[i] = "text";
    }
    const std::vector<std::string> expected = {
        State(kRenderAlphaBlendEnable, 1),
        State(kRenderSourceBlend, kBlendSourceAlpha),
        State(kRenderDestinationBlend, kBlendInverseSourceAlpha),
        State(kRenderDepthTest, kDepthOff),
        std::string("SetTexture 0 ") + kMenuFontTextureName,
        "text",
        "text",
        "SetTexture 0 none",
        State(kRenderDepthTest, kDepthOn),
        State(kRenderAlphaBlendEnable, 0),
    };
    EXPECT_EQ(calls, expected);
}

TEST_F(MessageListViewTest, DrawsNothingWithoutItsFontTextureOrDevice) {
    struct Case {
        const char* name;
        CRenderDevice* device;
        CGfx* font;
        CGfx* texture;
    };
    CGfx* font = Game()->m_pMenuFont;
    CGfx* texture = Game()->m_pMenuFontTexture;
    const Case cases[] = {
        {"NoFont", &m_drawing.device, nullptr, texture},
        {"NoTexture", &m_drawing.device, font, nullptr},
        {"NoDevice", nullptr, font, texture},
        // A graphic of another kind answers neither as font nor as texture.
        {"TheTextureForTheFont", &m_drawing.device, texture, texture},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMessageListView view(c.device, c.font, c.texture, 10, 5.0f, &m_clock);
        view.Add("message", 0);
        Draw(view);
        EXPECT_TRUE(m_drawing.device.m_Calls.empty());
    }
}

}  // namespace

}  // namespace message_list_view_test
