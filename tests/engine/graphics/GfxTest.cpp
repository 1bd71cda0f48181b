/*
 * Tests for the graphics resource handler, which loads models, textures and fonts named by script
 * blocks or by file and keeps them in one list that is walked from its head. Each test works on a
 * temporary directory that SetUp fills with one model, one texture, one font and one unreadable
 * model. It uses a recording render device whose log and buffer records show what was read and
 * what is still held. Several tests compare that log line for line, so the order of loads matters
 * as much as their results.
 */
#include "engine/graphics/Gfx.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/LogFile.h"
#include "engine/core/ValueScript.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/GfxHandler.h"
#include "engine/graphics/Model.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/Texture2D.h"
#include "tests/engine/graphics/ModelBytes.h"
#include "tests/support/TempDir.h"
#include "tools/render/RecordingRenderDevice.h"

namespace gfx_test {

namespace {

// 2 x 1 pixels, 24 bits.
std::vector<uint8_t> SmallTga() {
    // Eighteen header bytes, then 2 × 1 pixels × 3 bytes gives the six pixel bytes pushed below;
    // the script test later reads the width 2 back.
    std::vector<uint8_t> file(18, 0);
    file[2] = 2;
    file[12] = 2;
    file[14] = 1;
    file[16] = 24;
    for (uint8_t b : {10, 20, 30, 40, 50, 60})
        file.push_back(b);
    return file;
}

// A font of 256 cells on a texture of its own: a size, then x, y and width of every cell.
std::vector<uint8_t> CellFont(uint16_t size) {
    // Every value is written low byte first: size 17 gives the bytes 17 and 0, and the font test
    // expects 17.0f back.
    std::vector<uint8_t> file = {static_cast<uint8_t>(size), static_cast<uint8_t>(size >> 8)};
    for (int cell = 0; cell < 256; ++cell) {
        // Cells lie on a 16 × 16 grid, 16 pixels apart, each 9 wide: cell 17 gets x = 16 and y =
        // 16. The file is 2 + 256 × 3 × 2 = 1538 bytes.
        for (const int value : {(cell % 16) * 16, (cell / 16) * 16, 9}) {
            file.push_back(static_cast<uint8_t>(value));
            file.push_back(static_cast<uint8_t>(value >> 8));
        }
    }
    return file;
}

class GfxTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The log has to exist before the device starts, because the device writes its loading
        // lines to it and the tests read them back through Log().
        m_log = std::make_unique<CLogFile>(m_dir.File("device.log").c_str());
        ASSERT_EQ(m_device.InitForTest(0, 0, 0, m_log.get()), 1);
        // The handler is bound to the device only after the device has started, and every resource
        // it loads goes through this device.
        ASSERT_EQ(m_handler.Init(&m_device), 1);
        const std::vector<uint8_t> model = TwoFrameSquare().Bytes();
        WriteBytes(m_dir.File("square.uzq"), model.data(), model.size());
        const std::vector<uint8_t> tga = SmallTga();
        WriteBytes(m_dir.File("small.tga"), tga.data(), tga.size());
        const std::vector<uint8_t> font = CellFont(17);
        WriteBytes(m_dir.File("cells.fnt"), font.data(), font.size());
        // Fifty bytes of the same value exist as a model file and are read, but do not load as a
        // model.
        const std::vector<uint8_t> broken(50, 7);
        WriteBytes(m_dir.File("broken.uzq"), broken.data(), broken.size());
    }

    // Resources are released here, before the handler and device members are destroyed, so every
    // test ends with the list emptied.
    void TearDown() override { m_handler.FreeAll(); }

    // A graphics script of the blocks given as "[name]" lines and "Key = value" lines.
    std::string Script(const std::string& blocks) {
        const std::string path = m_dir.File("gfx.vsc");
        // Every call writes the same gfx.vsc, so a later script replaces an earlier one.
        WriteText(path, std::string(CValueScript::kHeader) + "\r\n\r\n" + blocks);
        return path;
    }
    // LoadScript joins this prefix with each File value; the tests expect the result to equal
    // m_dir.File(name).
    std::string Prefix() const { return m_dir.Path() + "/"; }
    std::string Log() const { return ReadText(m_dir.File("device.log")); }
    // Gives the line the device logs for one attempted load, so a test can build its whole
    // expected log in order.
    std::string Loading(const std::string& file, bool ok) const {
        return "loading " + m_dir.File(file) + (ok ? "... ok\n" : "... failed\n");
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        // Names are collected from head to tail, so the vector shows the order in which resources
        // were added.
        for (auto* node = m_handler.m_pResources->m_pHead; node; node = node->m_pNext)
            names.push_back(static_cast<CGfx*>(node->m_data)->m_sName.GetText());
        return names;
    }
    // Counts vertex and index buffers that have not been released; a loaded square model holds
    // two.
    int LiveBuffers() const {
        int live = 0;
        for (const auto& record : m_device.m_VertexBuffers)
            live += record.released ? 0 : 1;
        for (const auto& record : m_device.m_IndexBuffers)
            live += record.released ? 0 : 1;
        return live;
    }

    TempDir m_dir;
    std::unique_ptr<CLogFile> m_log;
    CRecordingRenderDevice m_device;
    CGfxHandler m_handler;
};

// ---------------------------------------------------------------------------------------------
// Scripts

TEST_F(GfxTest, EachBlockLoadsItsResourceByName) {
    const std::string script = Script(
        "[square]\r\nType = \"TOLP3D_GFX_MODEL\"\r\nFile = \"square.uzq\"\r\n\r\n"
        "[small]\r\nType = \"TOLP3D_GFX_TEXTURE\"\r\nFile = \"small.tga\"\r\n\r\n"
        "[cells]\r\nType = \"TOLP3D_GFX_FONT\"\r\nFile = \"cells.fnt\"\r\n");
    ASSERT_EQ(m_handler.LoadScript(script.c_str(), Prefix().c_str()), 1);
    // The list keeps the order of the blocks in the script.
    EXPECT_EQ(Names(), (std::vector<std::string>{"square", "small", "cells"}));

    CGfx* square = m_handler.Find("square");
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(square->m_nKind, static_cast<uint32_t>(kGfxModel));
    EXPECT_EQ(square->m_bLoaded, 1u);
    EXPECT_EQ(std::string(square->m_sFile.GetText()), m_dir.File("square.uzq"));
    EXPECT_EQ(square->m_pDevice, &m_device);
    ASSERT_NE(square->GetModel(), nullptr);
    EXPECT_EQ(square->GetModel()->GetFrameCount(), 2u);
    EXPECT_EQ(square->GetTexture(), nullptr);
    EXPECT_EQ(square->GetFont(), nullptr);

    CGfx* small = m_handler.Find("small");
    ASSERT_NE(small, nullptr);
    ASSERT_NE(small->GetTexture(), nullptr);
    ASSERT_NE(small->GetTexture()->m_pTexture, nullptr);
    EXPECT_EQ(small->GetTexture()->m_pTexture->GetWidth(), 2u);
    EXPECT_EQ(small->GetModel(), nullptr);

    CGfx* cells = m_handler.Find("cells");
    ASSERT_NE(cells, nullptr);
    ASSERT_NE(cells->GetFont(), nullptr);
    EXPECT_EQ(cells->GetFont()->m_fSize, 17.0f);
    EXPECT_EQ(cells->GetTexture(), nullptr);

    EXPECT_EQ(m_handler.FindByFile(m_dir.File("small.tga").c_str()), small);
    // A name must match exactly, so a change of case finds nothing.
    EXPECT_EQ(m_handler.Find("Square"), nullptr);
    // A file is matched by its full path, so the bare file name finds nothing.
    EXPECT_EQ(m_handler.FindByFile("small.tga"), nullptr);
    // The handler writes nothing of its own: only the device's loading lines.
    EXPECT_EQ(Log(), Loading("square.uzq", true) + Loading("small.tga", true) + Loading("cells.fnt", true));
}

TEST_F(GfxTest, TwoBlocksNamingOneFileLoadItTwice) {
    const std::string script = Script(
        "[first]\r\nType = \"TOLP3D_GFX_MODEL\"\r\nFile = \"square.uzq\"\r\n\r\n"
        "[first]\r\nType = \"TOLP3D_GFX_MODEL\"\r\nFile = \"square.uzq\"\r\n");
    ASSERT_EQ(m_handler.LoadScript(script.c_str(), Prefix().c_str()), 1);
    // A block's name and file are not checked for duplicates, so both blocks are added, each with
    // a model of its own.
    ASSERT_EQ(m_handler.m_pResources->m_nCount, 2);
    auto* a = static_cast<CGfx*>(m_handler.m_pResources->m_pHead->m_data);
    auto* b = static_cast<CGfx*>(m_handler.m_pResources->m_pTail->m_data);
    EXPECT_NE(a->GetModel(), b->GetModel());
    // Find stops at the first match from the head.
    EXPECT_EQ(m_handler.Find("first"), a);
    EXPECT_EQ(Log(), Loading("square.uzq", true) + Loading("square.uzq", true));
}

TEST_F(GfxTest, AFailingBlockEndsTheScriptAndKeepsWhatCameBefore) {
    struct Case {
        const char* what;
        const char* third;
        std::string log;
    };
    // Each case fills the third of four blocks; the fourth block is never reached, so only the
    // first two survive. A block with no type attempts no load and logs nothing.
    const Case cases[] = {
        {"a missing file", "Type = \"TOLP3D_GFX_MODEL\"\r\nFile = \"missing.uzq\"\r\n",
         Loading("missing.uzq", false)},
        {"a file that does not load", "Type = \"TOLP3D_GFX_MODEL\"\r\nFile = \"broken.uzq\"\r\n",
         Loading("broken.uzq", false)},
        {"a missing texture", "Type = \"TOLP3D_GFX_TEXTURE\"\r\nFile = \"missing.tga\"\r\n",
         Loading("missing.tga", false)},
        {"a missing font", "Type = \"TOLP3D_GFX_FONT\"\r\nFile = \"missing.fnt\"\r\n", Loading("missing.fnt", false)},
        {"no type", "File = \"square.uzq\"\r\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the last case loaded, and the log length taken next limits the comparison to
        // this case's lines.
        m_handler.FreeAll();
        const size_t logged = Log().size();
        const std::string script = Script(
            "[one]\r\nType = \"TOLP3D_GFX_MODEL\"\r\nFile = \"square.uzq\"\r\n\r\n"
            "[two]\r\nType = \"TOLP3D_GFX_TEXTURE\"\r\nFile = \"small.tga\"\r\n\r\n"
            "[three]\r\n" + std::string(c.third) + "\r\n"
            "[four]\r\nType = \"TOLP3D_GFX_TEXTURE\"\r\nFile = \"small.tga\"\r\n");
        EXPECT_EQ(m_handler.LoadScript(script.c_str(), Prefix().c_str()), 0);
        EXPECT_EQ(Names(), (std::vector<std::string>{"one", "two"}));
        EXPECT_NE(m_handler.Find("one")->GetModel(), nullptr);
        EXPECT_NE(m_handler.Find("two")->GetTexture(), nullptr);
        EXPECT_EQ(Log().substr(logged), Loading("square.uzq", true) + Loading("small.tga", true) + c.log);
    }
    // What the failed blocks made is gone with them: only the first block's buffers live.
    m_handler.FreeAll();
    // Once the kept blocks are freed no buffer is left, so the failed blocks kept none.
    EXPECT_EQ(LiveBuffers(), 0);
}

TEST_F(GfxTest, BlocksWithoutAFileFailAndUnknownTypesHoldNothing) {
    // Without a prefix the file is read as given: a block without one fails.
    const std::string noFile = Script("[a]\r\nType = \"TOLP3D_GFX_MODEL\"\r\n");
    // Without a prefix this load writes nothing to the log, since the only line expected below
    // comes from the second call.
    EXPECT_EQ(m_handler.LoadScript(noFile.c_str(), nullptr), 0);
    EXPECT_EQ(m_handler.m_pResources->m_nCount, 0);
    // With a prefix the missing file becomes the prefix and a marker, which does not load.
    EXPECT_EQ(m_handler.LoadScript(noFile.c_str(), Prefix().c_str()), 0);
    EXPECT_EQ(Log(), Loading("Err::NoGfxFile", false));

    const std::string unknown = Script("[odd]\r\nType = \"TOLP3D_GFX_SOUND\"\r\nFile = \"square.uzq\"\r\n");
    // A type the handler does not know still adds a named block with no resource, and the script
    // succeeds.
    ASSERT_EQ(m_handler.LoadScript(unknown.c_str(), Prefix().c_str()), 1);
    CGfx* odd = m_handler.Find("odd");
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->m_bLoaded, 0u);
    EXPECT_EQ(odd->m_nKind, static_cast<uint32_t>(kGfxNone));
    EXPECT_EQ(odd->GetModel(), nullptr);
    EXPECT_EQ(odd->GetTexture(), nullptr);
    EXPECT_EQ(odd->GetFont(), nullptr);
}

TEST_F(GfxTest, FindWithoutANameGivesTheFirst) {
    // With an empty list there is no first resource.
    EXPECT_EQ(m_handler.Find(nullptr), nullptr);
    const std::string script = Script(
        "[b]\r\nType = \"TOLP3D_GFX_TEXTURE\"\r\nFile = \"small.tga\"\r\n\r\n"
        "[a]\r\nType = \"TOLP3D_GFX_TEXTURE\"\r\nFile = \"small.tga\"\r\n");
    ASSERT_EQ(m_handler.LoadScript(script.c_str(), Prefix().c_str()), 1);
    // With no name the head of the list is returned, which is the first block, "b", not the first
    // in alphabetical order.
    EXPECT_EQ(m_handler.Find(nullptr), m_handler.Find("b"));
}

TEST_F(GfxTest, AMissingScriptLoadsNothing) {
    // A script that does not exist counts as success and adds nothing.
    EXPECT_EQ(m_handler.LoadScript(m_dir.File("none.vsc").c_str(), nullptr), 1);
    EXPECT_EQ(m_handler.m_pResources->m_nCount, 0);
}

TEST_F(GfxTest, ProgressIsReportedForEachResourceAdded) {
    int calls = 0;
    m_handler.m_pfnProgress = [](void* argument) { ++*static_cast<int*>(argument); };
    m_handler.m_pProgressArgument = &calls;
    const std::string script = Script(
        "[one]\r\nType = \"TOLP3D_GFX_MODEL\"\r\nFile = \"square.uzq\"\r\n\r\n"
        "[two]\r\nType = \"TOLP3D_GFX_MODEL\"\r\nFile = \"missing.uzq\"\r\n");
    EXPECT_EQ(m_handler.LoadScript(script.c_str(), Prefix().c_str()), 0);
    // Only the block that loaded was reported; the failed second block was not.
    EXPECT_EQ(calls, 1);
    const std::string tga = m_dir.File("small.tga");
    EXPECT_NE(m_handler.LoadOne(tga.c_str(), kGfxTexture), nullptr);
    // LoadOne names a resource after its path, so the second call finds the first resource by that
    // name, and Find with the path gives the same one. Reuse is not reported.
    EXPECT_EQ(m_handler.LoadOne(tga.c_str(), kGfxTexture), m_handler.Find(tga.c_str()));
    EXPECT_EQ(calls, 2);
    // Without its argument the callback is not run.
    m_handler.m_pProgressArgument = nullptr;
    // The font is loaded and added, but with no argument the count stays at 2.
    EXPECT_NE(m_handler.LoadOne(m_dir.File("cells.fnt").c_str(), kGfxFont), nullptr);
    EXPECT_EQ(calls, 2);
}

// ---------------------------------------------------------------------------------------------
// One at a time

TEST_F(GfxTest, LoadOneSharesAResourceByFileAndKind) {
    const std::string square = m_dir.File("square.uzq");
    CGfx* first = m_handler.LoadOne(square.c_str(), kGfxModel);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(std::string(first->m_sName.GetText()), square);
    ASSERT_NE(first->GetModel(), nullptr);
    // The same file and kind give back the first resource with no second read, as the single log
    // line shows.
    EXPECT_EQ(m_handler.LoadOne(square.c_str(), kGfxModel), first);
    EXPECT_EQ(Log(), Loading("square.uzq", true));

    // The same file as another kind is another resource: it is read again (and here it is
    // no texture at all).
    EXPECT_EQ(m_handler.LoadOne(square.c_str(), kGfxTexture), nullptr);
    EXPECT_EQ(Log(), Loading("square.uzq", true) + Loading("square.uzq", false));
    // The failed texture load adds nothing to the list.
    EXPECT_EQ(m_handler.m_pResources->m_nCount, 1);

    const std::string tga = m_dir.File("small.tga");
    CGfx* texture = m_handler.LoadOne(tga.c_str(), kGfxTexture);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(m_handler.LoadOne(tga.c_str(), kGfxTexture), texture);
    // The texture's file asked for as a model is read again, as a model (and is none).
    EXPECT_EQ(m_handler.LoadOne(tga.c_str(), kGfxModel), nullptr);
    // The failed model load of the texture file leaves the earlier model resource as it was.
    EXPECT_EQ(m_handler.LoadOne(square.c_str(), kGfxModel), first);
    EXPECT_EQ(m_handler.m_pResources->m_nCount, 2);

    // A null file gives no resource.
    EXPECT_EQ(m_handler.LoadOne(nullptr, kGfxModel), nullptr);
}

TEST_F(GfxTest, LoadAsNamesTheResourceAfterItsFile) {
    CGfx gfx;
    const std::string tga = m_dir.File("small.tga");
    ASSERT_EQ(gfx.LoadAs(tga.c_str(), kGfxTexture, &m_device), 1);
    EXPECT_EQ(std::string(gfx.m_sName.GetText()), tga);
    EXPECT_EQ(gfx.m_nKind, static_cast<uint32_t>(kGfxTexture));
    // A kind of no resource loads nothing and succeeds.
    CGfx other;
    // A kind that no loader handles still succeeds, without loading or keeping a resource.
    EXPECT_EQ(other.LoadAs(tga.c_str(), 9, &m_device), 1);
    EXPECT_EQ(other.m_bLoaded, 0u);
    EXPECT_EQ(other.m_pResource, nullptr);
}

TEST_F(GfxTest, AFailedLoadKeepsNoResource) {
    CGfx gfx;
    gfx.m_pDevice = &m_device;
    ASSERT_EQ(gfx.LoadModel(m_dir.File("square.uzq").c_str()), 1);
    // The square model holds one vertex buffer and one index buffer.
    EXPECT_EQ(LiveBuffers(), 2);
    // A second load through the same handle lets the first resource go, whatever it gives.
    EXPECT_EQ(gfx.LoadModel(m_dir.File("broken.uzq").c_str()), 0);
    EXPECT_EQ(gfx.m_pResource, nullptr);
    EXPECT_EQ(gfx.m_bLoaded, 0u);
    EXPECT_EQ(LiveBuffers(), 0);
    EXPECT_EQ(gfx.LoadTexture(m_dir.File("missing.tga").c_str()), 0);
    EXPECT_EQ(gfx.m_pResource, nullptr);
    EXPECT_EQ(gfx.LoadFont(m_dir.File("missing.fnt").c_str()), 0);
    EXPECT_EQ(gfx.m_pResource, nullptr);
    // The kind is recorded even when the load fails.
    EXPECT_EQ(gfx.m_nKind, static_cast<uint32_t>(kGfxFont));

    CGfx deviceless;
    // With no device every load fails, even for files that load in the tests above.
    EXPECT_EQ(deviceless.LoadModel(m_dir.File("square.uzq").c_str()), 0);
    EXPECT_EQ(deviceless.LoadTexture(m_dir.File("small.tga").c_str()), 0);
    EXPECT_EQ(deviceless.LoadFont(m_dir.File("cells.fnt").c_str()), 0);
    EXPECT_EQ(deviceless.m_pResource, nullptr);
}

TEST_F(GfxTest, FreeAllReleasesEveryResourceAndKeepsTheList) {
    const std::string script = Script(
        "[one]\r\nType = \"TOLP3D_GFX_MODEL\"\r\nFile = \"square.uzq\"\r\n\r\n"
        "[two]\r\nType = \"TOLP3D_GFX_TEXTURE\"\r\nFile = \"small.tga\"\r\n");
    ASSERT_EQ(m_handler.LoadScript(script.c_str(), Prefix().c_str()), 1);
    // Only the model holds buffers; the texture adds none to this count.
    EXPECT_EQ(LiveBuffers(), 2);
    m_handler.FreeAll();
    EXPECT_EQ(LiveBuffers(), 0);
    // The list object stays after FreeAll and is only emptied, so the handler can load again
    // without a new Init.
    ASSERT_NE(m_handler.m_pResources, nullptr);
    EXPECT_EQ(m_handler.m_pResources->m_nCount, 0);
    // The recording device gives no texture for 1 once the texture resource is freed.
    EXPECT_EQ(m_device.Texture(1), nullptr);
    EXPECT_EQ(m_handler.Find("one"), nullptr);
    // The same script loads in full a second time, which shows the emptied list is still usable.
    ASSERT_EQ(m_handler.LoadScript(script.c_str(), Prefix().c_str()), 1);
    EXPECT_EQ(m_handler.m_pResources->m_nCount, 2);
}

}  // namespace

}  // namespace gfx_test
