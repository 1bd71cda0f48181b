// The label on the recording device with the default data set's menu font: its text through
// the caption lookup, its whole call list at GUI scale 1 and at 800 x 600, what it draws
// without a font, a texture or a device, and the labels of every default dialog script
// made as labels.
#include "game/ui/StaticText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Class.h"
#include "engine/graphics/RenderCodes.h"
#include "engine/gui/Dlg.h"
#include "engine/gui/GuiClasses.h"
#include "game/app/GameFiles.h"
#include "game/app/GraphicsNames.h"
#include "game/ui/UiClasses.h"
#include "game/ui/WidgetResources.h"
#include "tests/support/WidgetDrawing.h"

namespace static_text_test {

namespace {

// The colour every expected label line is drawn in.
constexpr uint32_t kLabelColour = 0xFFC0C0C0;

// Formats a render-state call the way the recording device lists it.
std::string State(uint32_t state, uint32_t value) {
    return "SetRenderState " + std::to_string(state) + " " + std::to_string(value);
}

class StaticTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(m_drawing.Start(BRENLOW_DATA_DIR, &error)) << error;
        // A key the caption lookup resolves, so a label named label_folder shows "Folder:".
        Game()->AddString("label_folder", "Folder:");
        // A key lying inside a path: the path must not take its text.
        Game()->AddString("Notes", "Notebook");
        // Every expected call is computed from this rectangle: the text goes at left 48 and at top
        // 64 + 1.
        m_label.m_rcBase = {48, 64, 128, 89};
    }
    void TearDown() override { ForgetWidgetResources(); }

    CDrawingGame* Game() const { return m_drawing.game.get(); }
    // The calls of a label drawing `text` at the base rectangle, at the game's GUI scale.
    std::vector<std::string> Expected(const char* text, float sx, float sy) const {
        // At scale 1 the line reads "at 48 65" with text scale 0.5 0.5. %g prints each float in
        // its shortest form.
        char line[256];
        snprintf(line, sizeof line, "DrawText2D %s 0x%08x at %g %g scale %g %g", text, kLabelColour,
                 static_cast<double>(m_label.m_rcBase.left * sx), static_cast<double>((m_label.m_rcBase.top + 1) * sy),
                 static_cast<double>(0.5f * sx), static_cast<double>(0.5f * sy));
        // The order is fixed: blending on with the zero and inverse-source-colour factors, the
        // font texture, the text, the texture cleared, then blending off.
        return {State(kRenderAlphaBlendEnable, 1),
                State(kRenderSourceBlend, kBlendZero),
                State(kRenderDestinationBlend, kBlendInverseSourceColor),
                std::string("SetTexture 0 ") + kMenuFontTextureName,
                line,
                "SetTexture 0 none",
                State(kRenderAlphaBlendEnable, 0)};
    }

    CRecordedDrawing m_drawing;
    CStaticText m_label;
};

TEST_F(StaticTextTest, ShowsTheTablesTextOrTheNameThatIsNoKey) {
    struct Case {
        const char* name;
        const char* shown;
    };
    // A key shows its table text. A path that merely contains the key Notes, and a name not in the
    // table, both show unchanged.
    const Case cases[] = {
        {"label_folder", "Folder:"},
        {"../Notes/", "../Notes/"},
        {"label_not_in_the_table", "label_not_in_the_table"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_label.SetName(CDynString(c.name, 0));
        // The recording is cleared so each case compares only its own drawing.
        m_drawing.device.m_Calls.clear();
        EXPECT_EQ(m_label.Draw(Game()), 1);
        EXPECT_EQ(m_drawing.Calls(), Expected(c.shown, 1.0f, 1.0f));
    }
}

TEST_F(StaticTextTest, ScalesItsPlaceAndSizeAt800By600) {
    Game()->SetScreenSize(800, 600);
    m_label.SetName(CDynString("label_folder", 0));
    EXPECT_EQ(m_label.Draw(Game()), 1);
    // At 800 by 600 both scales are 0.78125, so the text goes at 37.5, 50.78125 with scale
    // 0.390625.
    EXPECT_EQ(m_drawing.Calls(), Expected("Folder:", 800.0f / 1024.0f, 600.0f / 768.0f));
}

TEST_F(StaticTextTest, DrawsNothingWithoutTheFontItsTextureOrTheDevice) {
    m_label.SetName(CDynString("label_folder", 0));
    // A null game answers 0, and so does a game without a device.
    EXPECT_EQ(m_label.Draw(nullptr), 0);
    CRenderDevice* device = Game()->m_pRenderDevice;
    Game()->m_pRenderDevice = nullptr;
    EXPECT_EQ(m_label.Draw(Game()), 0);
    Game()->m_pRenderDevice = device;
    for (CGfx** missing : {&Game()->m_pMenuFont, &Game()->m_pMenuFontTexture}) {
        CGfx* kept = *missing;
        *missing = nullptr;
        // Widget resources are forgotten after each pointer is cleared. The pointer is put back
        // afterwards, so the next case lacks only its own resource.
        ForgetWidgetResources();
        // Without the font or without its texture, the label still answers 1 but draws nothing.
        EXPECT_EQ(m_label.Draw(Game()), 1);
        *missing = kept;
    }
    // One check covers all four draws, because the recording was never cleared between them.
    EXPECT_TRUE(m_drawing.device.m_Calls.empty());
}

TEST(StaticTextScriptsTest, EveryLabelOfTheDefaultDialogsIsMadeAsALabel) {
    RegisterGuiClasses();
    RegisterUiClasses();
    for (const CDialogScript& script : kDialogScripts) {
        SCOPED_TRACE(script.path);
        const std::string path = std::string(BRENLOW_DATA_DIR) + "/" + script.path;
        std::ifstream file(path);
        std::stringstream text;
        text << file.rdbuf();
        // Each label block names its class once.
        int scripted = 0;
        // Counts the quoted class name in the script text, resuming one character past each hit.
        for (size_t at = text.str().find("\"CStaticText\""); at != std::string::npos;
             at = text.str().find("\"CStaticText\"", at + 1))
            ++scripted;

        CDlg dialog;
        ASSERT_EQ(dialog.LoadScript(path.c_str()), 1);
        int made = 0;
        // Counts only children whose class pointer is exactly CStaticText's, so subclasses are not
        // counted.
        for (const CPointerList::Node* node = dialog.m_pChildren->m_pHead; node; node = node->m_pNext) {
            const auto* child = static_cast<const CWnd*>(node->m_data);
            made += child->m_pClass == CStaticText::GetStaticClass() ? 1 : 0;
        }
        // Every label in the script must have been made as a label.
        EXPECT_EQ(made, scripted);
    }
}

TEST(StaticTextScriptsTest, TheFileDialogsPathIsItsChildFive) {
    RegisterGuiClasses();
    RegisterUiClasses();
    CDlg dialog;
    ASSERT_EQ(dialog.LoadScript((std::string(BRENLOW_DATA_DIR) + "/scripts/gui/fileopen.vsc").c_str()), 1);
    // In the file dialog, the path label is child 5.
    const CWnd* path = dialog.GetChildByID(5);
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->m_pClass, CStaticText::GetStaticClass());
}

}  // namespace

}  // namespace static_text_test
