// The game tests' fixture root on a started frame: each of its scripts is taken whole by the
// loader the game's start-up hands it to, on the frame's real devices, and each file a test
// may remove fails the one script that names it.
#include "tests/support/FixtureGameRoot.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/ValueScript.h"
#include "engine/graphics/Gfx.h"
#include "engine/graphics/GfxHandler.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/ShaderHandler.h"
#include "engine/graphics/Texture.h"
#include "engine/gui/Dlg.h"
#include "engine/gui/GuiClasses.h"
#include "engine/sound/ScriptSound.h"
#include "engine/sound/SoundHandler.h"
#include "tests/engine/core/frame/FrameTest.h"
#include "tests/support/GameRoot.h"
#include "tests/support/TempDir.h"
#include "winapi/window/WinWindow.h"

namespace fixture_game_root_test {

namespace {

using FixtureGameRootTest = FrameTest;

// The start-up's loaders on the started frame's devices, each keeping what it loaded.
struct Loaders {
    // The game must already be started, because every handler is bound to the game's render or
    // sound device here.
    explicit Loaders(CTestGame& game) {
        for (CGfxHandler* handler : {&loading, &gui, &graphics})
            handler->Init(game.m_pRenderDevice);
        shaders.Init(game.m_pRenderDevice);
        sounds.Init(game.m_pSoundDevice);
    }

    // The scripts that did not load, in the start-up's order.
    std::vector<std::string> Load() {
        std::vector<std::string> failed;
        // Records the script path whenever its loader returns 0, so the result lists failures in
        // the order the loads run.
        const auto note = [&failed](int loaded, const char* script) {
            if (!loaded)
                failed.push_back(script);
        };
        note(loading.LoadScript(fixture::kLoadingGfxScript, nullptr), fixture::kLoadingGfxScript);
        note(gui.LoadScript(fixture::kGuiGfxScript, nullptr), fixture::kGuiGfxScript);
        note(graphics.LoadScript(fixture::kGameGfxScript, nullptr), fixture::kGameGfxScript);
        // The shader handler is given the graphics handler, and the graphics script is loaded
        // first; the test checks that a shader stage uses the very texture the game script loaded.
        note(shaders.LoadScript(fixture::kShaderScript, &graphics), fixture::kShaderScript);
        note(sounds.LoadScript(fixture::kSoundScript), fixture::kSoundScript);
        return failed;
    }

    // Three separate graphics handlers, so each keeps only what its own script loaded and a
    // texture can be looked up in the handler that should own it.
    CGfxHandler loading;
    CGfxHandler gui;
    CGfxHandler graphics;
    CShaderHandler shaders;
    CSoundHandler sounds;
};

// The texture the handler loaded under that name from that file, or none.
CTexture2D* FoundTexture(const CGfxHandler& handler, const fixture::Resource& resource) {
    // Returns null when the name is missing, when it was loaded from a different file than
    // expected, or when the entry holds no texture; a name alone would also match a wrong file.
    const CGfx* gfx = handler.Find(resource.name);
    if (!gfx || strcmp(gfx->m_sFile.GetText(), resource.file) != 0 || !gfx->GetTexture())
        return nullptr;
    return gfx->GetTexture()->m_pTexture;
}

TEST_F(FixtureGameRootTest, EveryScriptLoadsWholeOnTheStartedFrame) {
    std::string error;
    // The fixture files are written into the test's root before the game starts; the error text
    // explains a failed write.
    ASSERT_TRUE(WriteFixtureGameRoot(m_root, &error)) << error;
    // Interface classes are registered before anything loads; the dialog checks at the end compare
    // a child's class record with CWnd's.
    RegisterGuiClasses();
    CTestGame game(m_record);
    ASSERT_EQ(game.Init(), 1);
    RECT client{};
    GetClientRect(game.m_pViewport->GetWindowHandle(), &client);
    // The window's client area is exactly the fixture's size.
    EXPECT_EQ(client.right - client.left, fixture::kWidth);
    EXPECT_EQ(client.bottom - client.top, fixture::kHeight);
    float metrics[4] = {};
    game.GetGuiMetrics(metrics);
    const float width = static_cast<float>(fixture::kWidth);
    const float height = static_cast<float>(fixture::kHeight);
    // With the reference size equal to the window's size, both scales are 1.
    EXPECT_EQ(std::vector<float>(metrics, metrics + 4), (std::vector<float>{width, height, 1.0f, 1.0f}))
        << "the interface's reference size is the window's";

    Loaders loaders(game);
    // An empty list means every script loaded.
    ASSERT_EQ(loaders.Load(), std::vector<std::string>{});

    // Pairs a loaded handler with the textures its script must have produced.
    struct Script {
        const CGfxHandler& handler;
        std::vector<fixture::Resource> textures;
    };
    // The interface script's textures: the menu font's texture, the pointer and every part of the
    // dialog skin.
    std::vector<fixture::Resource> guiTextures = {fixture::kMenuFontTexture, fixture::kPointerTexture};
    guiTextures.insert(guiTextures.end(), std::begin(fixture::kDialogSkin), std::end(fixture::kDialogSkin));
    const Script scripts[] = {
        {loaders.loading, {std::begin(fixture::kLoadingTextures), std::end(fixture::kLoadingTextures)}},
        {loaders.gui, guiTextures},
        {loaders.graphics, {fixture::kGameTexture}},
    };
    // Each texture must be found under its name and come from its own file.
    for (const Script& script : scripts) {
        for (const fixture::Resource& texture : script.textures)
            EXPECT_NE(FoundTexture(script.handler, texture), nullptr) << texture.name;
    }
    // The font and the model are checked separately, because FoundTexture finds only textures.
    const CGfx* font = loaders.gui.Find(fixture::kMenuFont.name);
    ASSERT_NE(font, nullptr);
    EXPECT_NE(font->GetFont(), nullptr);
    const CGfx* model = loaders.graphics.Find(fixture::kGameModel.name);
    ASSERT_NE(model, nullptr);
    EXPECT_NE(model->GetModel(), nullptr);

    // The shader has exactly one pass, and the stage checked is stage 0 of pass 0.
    const CShader* shader = loaders.shaders.GetShader(fixture::kShaderName);
    ASSERT_NE(shader, nullptr);
    ASSERT_EQ(shader->GetPassCount(), 1u);
    const CShaderStage* stage = shader->GetPass(0)->GetStage(0);
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->m_pTexture, FoundTexture(loaders.graphics, fixture::kGameTexture))
        << "the stage shares the game script's texture";

    // The sound counts as loaded only if its 2D flag is set to 1.
    const CScriptSound* sound = loaders.sounds.Find(fixture::kSound.name);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->m_bSound2DLoaded, 1);

    // The config script is loaded on its own; FindEntry proves each key exists, and the -1 default
    // makes a missing key show as a wrong value too.
    CValueScript config;
    ASSERT_EQ(config.Load(fixture::kConfigScript, "Config"), 1);
    for (const fixture::NumberSetting& setting : fixture::kConfigSettings) {
        EXPECT_NE(config.FindEntry(setting.key), nullptr) << setting.key;
        EXPECT_EQ(config.GetFloat(setting.key, -1.0f), setting.value) << setting.key;
    }
    // The labs script must hold the game's lab name under its key.
    CValueScript labs;
    ASSERT_EQ(labs.Load(fixture::kLabsScript, "Labs"), 1);
    ASSERT_NE(labs.FindEntry(fixture::kLabNameGameKey), nullptr);
    EXPECT_STREQ(labs.GetString(fixture::kLabNameGameKey, "").GetText(), fixture::kLabNameGame);

    // Each dialog script loads, carries the name it is listed under, and contains a child with the
    // shared child ID whose class is plain CWnd.
    for (const char* name : fixture::kDialogNames) {
        SCOPED_TRACE(name);
        CDlg dialog;
        ASSERT_EQ(dialog.LoadScript(fixture::DialogScriptPath(name).c_str()), 1);
        EXPECT_STREQ(dialog.m_sName.GetText(), name);
        const CWnd* child = dialog.GetChildByID(fixture::kDialogChildID);
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child->m_pClass, CWnd::GetStaticClass());
    }
}

TEST_F(FixtureGameRootTest, EachFileRemovedFailsOnlyTheScriptNamingIt) {
    std::string error;
    ASSERT_TRUE(WriteFixtureGameRoot(m_root, &error)) << error;
    CTestGame game(m_record);
    // The game starts once for all cases; each case builds fresh Loaders, so nothing loaded
    // earlier hides a missing file.
    ASSERT_EQ(game.Init(), 1);

    struct Case {
        const char* file;
        const char* failingScript;
    };
    // Each case removes one file and names the one script that must fail; the shader script names
    // itself, as removing it fails only that script's load.
    const Case cases[] = {
        {fixture::kBigGear.file, fixture::kLoadingGfxScript},
        {fixture::kMenuFont.file, fixture::kGuiGfxScript},
        {fixture::kDialogSkin[8].file, fixture::kGuiGfxScript},
        {fixture::kGameModel.file, fixture::kGameGfxScript},
        {fixture::kShaderScript, fixture::kShaderScript},
        {fixture::kSound.file, fixture::kSoundScript},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The file is renamed aside rather than deleted, so it can be put back before the next
        // case needs the full root.
        const std::string aside = std::string(c.file) + ".aside";
        std::filesystem::rename(c.file, aside);
        Loaders loaders(game);
        EXPECT_EQ(loaders.Load(), std::vector<std::string>{c.failingScript});
        // The file is restored before the next case, which expects every other file in place.
        std::filesystem::rename(aside, c.file);
    }
    // A final load with nothing removed proves every renamed file came back.
    Loaders loaders(game);
    EXPECT_EQ(loaders.Load(), std::vector<std::string>{}) << "every file is back";
}

// A process makes the root's files once and writes the bytes it kept into every new root
// after (the "copy"); a root already holding a file is made afresh by the tools. Both hold
// the same bytes, however often a root is made.
TEST_F(FixtureGameRootTest, ACopiedRootHoldsWhatAWrittenOneHolds) {
    std::string error;
    ASSERT_TRUE(WriteFixtureGameRoot(m_root, &error)) << error;
    // RootContents maps each path in the root to its bytes; this first root is the reference for
    // the other two.
    const auto first = RootContents(m_root);
    {
        // A second root made in the same process is compared whole with the first.
        GameRoot copied;
        ASSERT_TRUE(WriteFixtureGameRoot(copied, &error)) << error;
        EXPECT_TRUE(RootContents(copied) == first);
    }
    // This root already holds a file before the fixture is written, which the comment above says
    // makes the tools write it afresh.
    GameRoot written;
    WriteText(written.File("scripts/marker.txt"), "x");
    ASSERT_TRUE(WriteFixtureGameRoot(written, &error)) << error;
    auto contents = RootContents(written);
    // erase returns 1 only if the marker survived the writing; removing it leaves only fixture
    // files to compare.
    EXPECT_EQ(contents.erase("scripts/marker.txt"), 1u);
    EXPECT_EQ(contents.size(), first.size());
    // A path missing from contents is inserted by operator[] with no bytes, so it cannot match the
    // reference bytes of a non-empty file.
    for (const auto& [path, bytes] : first)
        EXPECT_TRUE(contents[path] == bytes) << path;
}

}  // namespace

}  // namespace fixture_game_root_test
