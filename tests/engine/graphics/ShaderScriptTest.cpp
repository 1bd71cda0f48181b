// The shader script on the recording device: its tokens, every keyword and value word, the
// forgiving grammar (skipped words, missing braces, line ends that are no separators, cut
// tokens), broken texts, textures through the graphics handler, copies of shaders, what
// applying and resetting a pass tells the device, and the script the build ships.
#include "engine/graphics/ShaderHandler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/graphics/Gfx.h"
#include "engine/graphics/GfxHandler.h"
#include "engine/graphics/RenderTypes.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/Texture2D.h"
#include "tests/engine/graphics/ShaderSceneFixture.h"
#include "tests/support/TempDir.h"
#include "tools/render/RecordingRenderDevice.h"

namespace shader_script_test {

namespace {

// Tokens of a text held in a buffer of exactly its size, so that a read past it is caught.
std::vector<std::string> Tokens(const std::string& text, int size = CShaderHandler::kValueSize) {
    // The text is copied into a vector of exactly its length with no terminating NUL, so any read
    // past the last byte leaves the allocation; the cursor and end pair are all NextToken gets to
    // find the text's limits.
    const std::vector<char> bytes(text.begin(), text.end());
    const char* cursor = bytes.data();
    const char* end = bytes.data() + bytes.size();
    // The token buffer holds size bytes; as the cutting test shows, NextToken keeps at most size -
    // 1 characters plus a terminator, so a 32-byte buffer yields 31 characters.
    std::vector<char> token(static_cast<size_t>(size));
    std::vector<std::string> tokens;
    // Each true return leaves one NUL-terminated token in the buffer, which is copied out before
    // the next call overwrites it; false means the text is used up.
    while (CShaderHandler::NextToken(&cursor, end, token.data(), size))
        tokens.push_back(token.data());
    // Every case must consume the whole text, including trailing separators, comments and an
    // unterminated last word that is read but not returned.
    EXPECT_EQ(cursor, end);
    return tokens;
}

// Each word is wrapped in brackets so that splits and embedded line ends show in a failure
// message: {"a", "b"} gives "[a][b]", while {"ab"} gives "[ab]" and {"x\ny"} keeps its line feed
// inside one pair.
std::string Joined(const std::vector<std::string>& words) {
    std::string out;
    for (const std::string& word : words)
        out += "[" + word + "]";
    return out;
}

// The evaluator is compared exactly; the four floats use EXPECT_FLOAT_EQ's few-ulp tolerance, so a
// parsed "0.1" matches the literal 0.1f.
void ExpectWave(const CShaderWaveform& wave, uint32_t evaluator, float amplitude, float period, float phase,
                float base) {
    EXPECT_EQ(wave.nEvaluator, evaluator);
    EXPECT_FLOAT_EQ(wave.fAmplitude, amplitude);
    EXPECT_FLOAT_EQ(wave.fPeriod, period);
    EXPECT_FLOAT_EQ(wave.fPhase, phase);
    EXPECT_FLOAT_EQ(wave.fBase, base);
}

// A plain number is stored as a constant waveform whose amplitude carries the value, with period 1
// and phase and base 0; "diffuse 0.1 ..." gives {kWaveConstant, 0.1, 1, 0, 0} for its first
// component.
void ExpectConstant(const CShaderWaveform& wave, float value) {
    ExpectWave(wave, kWaveConstant, value, 1.0f, 0.0f, 0.0f);
}

// The twelve numeric stage fields sit in two arrays of the same order, so a mismatch reports its
// index; the texture is compared as a pointer, so a copy that shares the texture passes.
void ExpectSameStage(const CShaderStage& a, const CShaderStage& b) {
    EXPECT_EQ(a.m_pTexture, b.m_pTexture);
    const uint32_t fieldsA[] = {a.m_nAddressU,  a.m_nAddressV,  a.m_nTexCoordGen, a.m_bTransform,
                                a.m_nColorOp,   a.m_nColorArg1, a.m_nColorArg2,   a.m_nColorArg0,
                                a.m_nAlphaOp,   a.m_nAlphaArg1, a.m_nAlphaArg2,   a.m_nAlphaArg0};
    const uint32_t fieldsB[] = {b.m_nAddressU,  b.m_nAddressV,  b.m_nTexCoordGen, b.m_bTransform,
                                b.m_nColorOp,   b.m_nColorArg1, b.m_nColorArg2,   b.m_nColorArg0,
                                b.m_nAlphaOp,   b.m_nAlphaArg1, b.m_nAlphaArg2,   b.m_nAlphaArg0};
    // The element count is computed from the array, so adding a field to both lists needs no other
    // change.
    for (size_t i = 0; i < sizeof fieldsA / sizeof fieldsA[0]; ++i)
        EXPECT_EQ(fieldsA[i], fieldsB[i]) << "field " << i;
    // All kWaveCount transform waveforms are compared field by field, with b taken as the expected
    // side.
    for (uint32_t i = 0; i < CShaderStage::kWaveCount; ++i)
        ExpectWave(a.m_Transform[i], b.m_Transform[i].nEvaluator, b.m_Transform[i].fAmplitude,
                   b.m_Transform[i].fPeriod, b.m_Transform[i].fPhase, b.m_Transform[i].fBase);
}

// ---------------------------------------------------------------------------------------------
// Tokens

TEST(ShaderTokenTest, SplitsAtTheSixSeparatorsOnly) {
    // Each case names itself for SCOPED_TRACE and lists the tokens the text must yield, in order.
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> tokens;
    };
    // The separators are space, tab, the CR LF pair, the two round brackets and the comma. A lone
    // LF or CR stays inside its token, braces split only where a separator stands around them, and
    // a final word with no separator after it is dropped, so "a b" yields only "a". A comment
    // needs "//" at the start of a token and runs to the LF.
    const Case cases[] = {
        {"spaces, tabs and CR LF", "a b\tc\r\nd ", {"a", "b", "c", "d"}},
        {"runs of separators", "  a \t\r\n\r\n  b\r\n", {"a", "b"}},
        {"brackets and commas", "blend(one,zero) ", {"blend", "one", "zero"}},
        {"a lone line feed is no separator", "x\ny ", {"x\ny"}},
        {"a lone carriage return is no separator", "x\ry ", {"x\ry"}},
        {"a line feed before a carriage return", "x\n\ry ", {"x\n\ry"}},
        {"braces only apart", "pass{ { } ", {"pass{", "{", "}"}},
        {"the last token needs a separator", "a b", {"a"}},
        {"nothing", "", {}},
        {"separators only", " \t\r\n(),", {}},
        {"a comment to the line feed", "// one two\na ", {"a"}},
        {"a comment before CR LF", "// one two\r\na ", {"a"}},
        {"a comment after a token", "a // b c\nd ", {"a", "d"}},
        {"comments in a row", "// x\n// y\n  // z\nw ", {"w"}},
        {"a comment without a line end", "a // b c", {"a"}},
        {"slashes inside a token", "a//b c/d ", {"a//b", "c/d"}},
        {"a single slash", "/ a ", {"/", "a"}},
        {"a comment right after a separator run", "a\t//b\nc ", {"a", "c"}},
    };
    // One fixture-free loop covers every case; the trace names the failing case, because the
    // bracketed strings alone can look alike.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Joined(Tokens(c.text)), Joined(c.tokens));
    }
}

// A word longer than the buffer keeps its first size - 1 characters; the rest of it is dropped,
// not returned as a further token, so "next" still comes second.
TEST(ShaderTokenTest, CutsLongTokensToTheBufferAndPassesThemWhole) {
    const std::string longWord(40, 'w');
    EXPECT_EQ(Joined(Tokens(longWord + " next ", 32)), Joined({std::string(31, 'w'), "next"}));
    // A 41-byte buffer fits all 40 characters plus the terminator, so the word passes whole.
    EXPECT_EQ(Joined(Tokens(longWord + " next ", 41)), Joined({longWord, "next"}));
    // With a 2-byte buffer each token keeps one character: "ab" becomes "a" and "cd" becomes "c".
    EXPECT_EQ(Joined(Tokens("ab cd ", 2)), Joined({"a", "c"}));
    // A one-byte buffer still ends; the tokens are counted all the same.
    EXPECT_EQ(Tokens("ab cd ", 1).size(), 2u);
}

// ---------------------------------------------------------------------------------------------
// The script

class ShaderScriptTest : public ::testing::Test {
public:  // the case tables reach the fixture through a pointer
    // The graphics handler and the shader handler share the recording device, so every state
    // change made while loading and applying lands in m_device.m_Calls, which the apply tests
    // read.
    void SetUp() override {
        ASSERT_EQ(m_device.InitForTest(0, 0, 0), 1);
        m_gfx.Init(&m_device);
        m_handler.Init(&m_device);
    }

    // Parses a text held in a buffer of exactly its size.
    void Load(const std::string& text) {
        // A failed ASSERT here ends only this helper, and the calling test goes on to its own
        // checks; LoadScriptFromMemory returns 1 even for text that defines nothing.
        const std::vector<char> bytes(text.begin(), text.end());
        ASSERT_EQ(m_handler.LoadScriptFromMemory(bytes.data(), bytes.size(), &m_gfx), 1);
    }

    // Walks the handler's list from head to tail, so the names come in list order; the
    // redefinition test relies on this to see a replaced shader move to the end.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (auto* node = m_handler.m_Shaders.m_pHead; node; node = node->m_pNext)
            names.push_back(static_cast<CShaderHandler::CEntry*>(node->m_data)->szName);
        return names;
    }

    // Gives null when no shader has that name, and otherwise whatever GetPass returns for the
    // index.
    CShaderPass* Pass(const char* shader, uint32_t pass) {
        CShader* found = m_handler.GetShader(shader);
        return found ? found->GetPass(pass) : nullptr;
    }

    // Chains the same lookup one level down; GetStage returns null past the last stage, as the
    // nesting test checks.
    CShaderStage* Stage(const char* shader, uint32_t pass, uint32_t stage) {
        CShaderPass* found = Pass(shader, pass);
        return found ? found->GetStage(stage) : nullptr;
    }

    // A TGA of 4 x 4 texels made by convert.
    std::string MakeTexture(const std::string& name) {
        const std::string path = m_dir.File(name);
        std::string diagnostics;
        EXPECT_TRUE(WriteTgaWithConvert(path, 4, 4, [](int x, int y) { return 0xFF000000u | (x * 40 + y); },
                                        &diagnostics))
            << diagnostics;
        return path;
    }

    // Finds the resource the graphics handler loaded for this file and returns its CTexture2D;
    // gives null when the file was never loaded or has no texture, which is what a stage holds
    // after a failed load.
    CTexture2D* Loaded(const std::string& path) {
        CGfx* gfx = m_gfx.FindByFile(path.c_str());
        return gfx && gfx->GetTexture() ? gfx->GetTexture()->m_pTexture : nullptr;
    }

    // Callers record m_Calls.size() before an action, so only that action's calls are compared.
    std::vector<std::string> CallsSince(size_t first) const {
        return std::vector<std::string>(m_device.m_Calls.begin() + static_cast<std::ptrdiff_t>(first),
                                        m_device.m_Calls.end());
    }

    // Members are destroyed in reverse order: the shader handler first, then the graphics handler,
    // then the device, and the temporary folder last.
    TempDir m_dir;
    CRecordingRenderDevice m_device;
    CGfxHandler m_gfx;
    CShaderHandler m_handler;
};

// Crlf turns the text's line ends into CR LF pairs; the tokenizer needs these, because a lone LF
// is no separator.
TEST_F(ShaderScriptTest, EveryPassKeywordFillsItsField) {
    Load(Crlf("s\n{\n pass\n {\n"
              "  blend srcalpha invsrcalpha\n"
              "  fill wireframe\n"
              "  shade flat\n"
              "  lighting off\n"
              "  diffuse 0.1 0.2 0.3 0.4\n"
              "  specular 0.5 0.6 0.7 0.8\n"
              "  ambient 0.9 1.5 -2 3\n"
              "  emissive 4 5 6 7\n"
              "  power sawtooth 8 9 10 11\n"
              " }\n}\n"));
    ASSERT_EQ(Joined(Names()), "[s]");
    CShader* shader = m_handler.GetShader("s");
    ASSERT_EQ(shader->GetPassCount(), 1u);
    // The shader's device comes from the handler's Init in SetUp, not from the script.
    EXPECT_EQ(shader->m_pDevice, &m_device);
    const CShaderPass* pass = Pass("s", 0);
    // The blend keyword alone switches blending on; its two words set the source and destination
    // factors.
    EXPECT_EQ(pass->m_bBlend, 1u);
    EXPECT_EQ(pass->m_nSourceBlend, static_cast<uint32_t>(kBlendSourceAlpha));
    EXPECT_EQ(pass->m_nDestinationBlend, static_cast<uint32_t>(kBlendInverseSourceAlpha));
    EXPECT_EQ(pass->m_nFillMode, static_cast<uint32_t>(kFillWireframe));
    EXPECT_EQ(pass->m_nShadeMode, static_cast<uint32_t>(kShadeFlat));
    EXPECT_EQ(pass->m_bLighting, 0u);
    // The colour rows run diffuse, specular, ambient and emissive, each with four components; -2
    // and 3 show that values are not clamped to 0..1.
    const float expected[4][4] = {
        {0.1f, 0.2f, 0.3f, 0.4f}, {0.5f, 0.6f, 0.7f, 0.8f}, {0.9f, 1.5f, -2, 3}, {4, 5, 6, 7}};
    const CShaderWaveform* colours[4] = {pass->m_Diffuse, pass->m_Specular, pass->m_Ambient, pass->m_Emissive};
    for (int c = 0; c < 4; ++c) {
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE("colour " + std::to_string(c) + " component " + std::to_string(i));
            ExpectConstant(colours[c][i], expected[c][i]);
        }
    }
    // Power takes a full waveform: the evaluator word, then amplitude 8, period 9, phase 10 and
    // base 11, in that order.
    ExpectWave(pass->m_Power, kWaveSawtooth, 8, 9, 10, 11);
    // No stage keyword appears, so the pass has an empty stage list.
    EXPECT_EQ(pass->m_Stages.m_nCount, 0);
}

TEST_F(ShaderScriptTest, EveryStageKeywordFillsItsField) {
    // The texture has to exist on disk, because the graphics handler loads it while the script is
    // parsed.
    const std::string texture = MakeTexture("stone.tga");
    // tcmod reads five waveforms in this order: scale U, scale V, rotation, translate U, translate
    // V. Each is one number or an evaluator word with four numbers, so here "2", "sin 1 4 0.5
    // 0.25", "0.3", "rectangle ..." and "triangle ..." fill the five slots.
    Load(Crlf("s {\n pass {\n  stage {\n"
              "   texture " + texture + "\n"
              "   address mirror clamp\n"
              "   tcgen reflection\n"
              "   tcmod 2 sin 1 4 0.5 0.25 0.3 rectangle 1 2 3 4 triangle 5 6 7 8\n"
              "   colorop add diffuse tfactor\n"
              "   alphaop modulate current specular\n"
              "  }\n }\n}\n"));
    const CShaderStage* stage = Stage("s", 0, 0);
    ASSERT_NE(stage, nullptr);
    ASSERT_NE(Loaded(texture), nullptr);
    // The stage holds the very texture object the graphics handler keeps for that file.
    EXPECT_EQ(stage->m_pTexture, Loaded(texture));
    EXPECT_EQ(stage->m_nAddressU, static_cast<uint32_t>(kAddressMirror));
    EXPECT_EQ(stage->m_nAddressV, static_cast<uint32_t>(kAddressClamp));
    // Named generators are stored as values apart from the plain indices 0 to 7; the
    // coordinate-index test lists the accepted ones.
    EXPECT_EQ(stage->m_nTexCoordGen, 0x30000u);
    // Reading all five tcmod waveforms switches the transform on.
    EXPECT_EQ(stage->m_bTransform, 1u);
    ExpectConstant(stage->m_Transform[CShaderStage::kScaleU], 2);
    ExpectWave(stage->m_Transform[CShaderStage::kScaleV], kWaveSin, 1, 4, 0.5f, 0.25f);
    ExpectConstant(stage->m_Transform[CShaderStage::kRotation], 0.3f);
    ExpectWave(stage->m_Transform[CShaderStage::kTranslateU], kWaveRectangle, 1, 2, 3, 4);
    ExpectWave(stage->m_Transform[CShaderStage::kTranslateV], kWaveTriangle, 5, 6, 7, 8);
    EXPECT_EQ(stage->m_nColorOp, static_cast<uint32_t>(kOpAdd));
    EXPECT_EQ(stage->m_nColorArg1, 0u);  // diffuse
    EXPECT_EQ(stage->m_nColorArg2, 3u);  // tfactor
    EXPECT_EQ(stage->m_nColorArg0, 1u);  // no keyword sets it
    EXPECT_EQ(stage->m_nAlphaOp, static_cast<uint32_t>(kOpModulate));
    EXPECT_EQ(stage->m_nAlphaArg1, 1u);  // current
    EXPECT_EQ(stage->m_nAlphaArg2, 4u);  // specular
    EXPECT_EQ(stage->m_nAlphaArg0, 1u);
}

// Keywords, value words and shader names are all matched without regard to case; the shader keeps
// the spelling of its definition.
TEST_F(ShaderScriptTest, KeywordsAndWordsIgnoreCase) {
    // "Diffuse SIN 1 1 0 0" fills only the first component as a sine; 0.5 0.5 1 then fill the
    // other three as constants.
    Load(Crlf("Mixed {\n PASS {\n  Blend SrcColor ONE\n  FILL Point\n  Shade FLAT\n  LIGHTING Off\n"
              "  Diffuse SIN 1 1 0 0 0.5 0.5 1\n"
              "  STAGE {\n   ColorOp ADDSIGNED2X TFactor TEMP\n   ALPHAOP SelectArg2 Diffuse CURRENT\n"
              "   Address BORDER Mirror\n   TcGen NORMAL\n   TCMOD 1 1 0 0 0\n  }\n }\n}\n"));
    ASSERT_NE(m_handler.GetShader("mixed"), nullptr);
    EXPECT_EQ(m_handler.GetShader("MIXED"), m_handler.GetShader("Mixed"));
    const CShaderPass* pass = Pass("mixed", 0);
    ASSERT_NE(pass, nullptr);
    EXPECT_EQ(pass->m_nSourceBlend, static_cast<uint32_t>(kBlendSourceColor));
    EXPECT_EQ(pass->m_nDestinationBlend, static_cast<uint32_t>(kBlendOne));
    EXPECT_EQ(pass->m_nFillMode, static_cast<uint32_t>(kFillPoint));
    EXPECT_EQ(pass->m_nShadeMode, static_cast<uint32_t>(kShadeFlat));
    EXPECT_EQ(pass->m_bLighting, 0u);
    EXPECT_EQ(pass->m_Diffuse[0].nEvaluator, static_cast<uint32_t>(kWaveSin));
    const CShaderStage* stage = pass->GetStage(0);
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->m_nColorOp, static_cast<uint32_t>(kOpAddSigned2x));
    // Argument codes follow the word order diffuse 0, current 1, texture 2, tfactor 3, specular 4,
    // temp 5, so TFactor gives 3 and TEMP gives 5.
    EXPECT_EQ(stage->m_nColorArg1, 3u);
    EXPECT_EQ(stage->m_nColorArg2, 5u);
    EXPECT_EQ(stage->m_nAlphaOp, static_cast<uint32_t>(kOpSelectArgument2));
    EXPECT_EQ(stage->m_nAlphaArg1, 0u);
    EXPECT_EQ(stage->m_nAlphaArg2, 1u);
    EXPECT_EQ(stage->m_nAddressU, static_cast<uint32_t>(kAddressBorder));
    EXPECT_EQ(stage->m_nAddressV, static_cast<uint32_t>(kAddressMirror));
    EXPECT_EQ(stage->m_nTexCoordGen, 0x10000u);
    // Five plain numbers are a full tcmod, so the transform goes on.
    EXPECT_EQ(stage->m_bTransform, 1u);
}

// Each word of each list, one pass or stage apiece, gives its code.
TEST_F(ShaderScriptTest, EveryValueWordGivesItsCode) {
    // The index of a word in words is its expected code, and read pulls the field that the word
    // should set from a pass.
    struct List {
        const char* line;  // %s stands for the word, twice where a keyword takes two
        std::vector<std::string> words;
        std::function<uint32_t(const CShaderPass&)> read;
    };
    // Both blend factors get the same word, so read returns the code only when source and
    // destination agree; otherwise it returns 99, which no index equals.
    const List lists[] = {
        {"pass { blend %s %s }",
         {"zero", "one", "srccolor", "invsrccolor", "srcalpha", "invsrcalpha", "dstalpha", "invdstalpha", "dstcolor",
          "invdstcolor", "srcalphasat"},
         [](const CShaderPass& p) { return p.m_nSourceBlend == p.m_nDestinationBlend ? p.m_nSourceBlend : 99u; }},
        {"pass { fill %s }", {"point", "wireframe", "solid"}, [](const CShaderPass& p) { return p.m_nFillMode; }},
        {"pass { shade %s }", {"flat", "gouraud"}, [](const CShaderPass& p) { return p.m_nShadeMode; }},
        {"pass { lighting %s }", {"off", "on"}, [](const CShaderPass& p) { return p.m_bLighting; }},
        {"pass { stage { address %s %s } }",
         {"wrap", "mirror", "clamp", "border"},
         [](const CShaderPass& p) {
             // The address keyword takes two words, U then V; both must come out as the same code.
             const CShaderStage* s = p.GetStage(0);
             return s->m_nAddressU == s->m_nAddressV ? s->m_nAddressU : 99u;
         }},
        {"pass { stage { colorop %s texture current } }",
         {"disable",
          "selectarg1",
          "selectarg2",
          "modulate",
          "modulate2x",
          "modulate4x",
          "add",
          "addsigned",
          "addsigned2x",
          "subtract",
          "addsmooth",
          "blenddiffusealpha",
          "blendtexturealpha",
          "blendfactoralpha",
          "blendtexturealphapm",
          "blendcurrentalpha",
          "premodulate",
          "modulatealphaaddcolor",
          "modulatecoloraddalpha",
          "modulateinvalphaaddcolor",
          "modulateinvcoloraddalpha",
          "bumpenvmap",
          "bumpenvmapluminance",
          "dotproduct3",
          "multiplyadd",
          "lerp"},
         [](const CShaderPass& p) { return p.GetStage(0)->m_nColorOp; }},
        {"pass { stage { alphaop disable %s %s } }",
         {"diffuse", "current", "texture", "tfactor", "specular", "temp"},
         [](const CShaderPass& p) {
             // The alpha op is always disable, so only the two argument words vary; both must
             // yield the same code.
             const CShaderStage* s = p.GetStage(0);
             return s->m_nAlphaArg1 == s->m_nAlphaArg2 ? s->m_nAlphaArg1 : 99u;
         }},
    };
    // Each list becomes one shader with one pass per word; the fill list, for example, gives "pass
    // { fill point }", then "pass { fill wireframe }", then "pass { fill solid }", and pass i must
    // read back code i.
    for (const List& list : lists) {
        std::string script = "s {\r\n";
        for (const std::string& word : list.words) {
            std::string line = list.line;
            // Every %s is replaced, so the two-word keywords get the word twice.
            for (size_t at; (at = line.find("%s")) != std::string::npos;)
                line.replace(at, 2, word);
            script += line + "\r\n";
        }
        script += "}\r\n";
        // Each list starts from an empty handler.
        m_handler.FreeAll();
        Load(script);
        CShader* shader = m_handler.GetShader("s");
        ASSERT_NE(shader, nullptr);
        // An unknown word would still make a pass, so the count alone does not prove a word was
        // recognised; the read check does.
        ASSERT_EQ(shader->GetPassCount(), list.words.size()) << script;
        for (uint32_t code = 0; code < list.words.size(); ++code) {
            SCOPED_TRACE(list.line + std::string(" with ") + list.words[code]);
            const CShaderPass* pass = shader->GetPass(code);
            // A stage list guards against a missing stage before read dereferences GetStage(0).
            if (std::string(list.line).find("stage") != std::string::npos) {
                ASSERT_NE(pass->GetStage(0), nullptr);
            }
            // For example, "srcalpha" is the fifth blend word and so must give code 4.
            EXPECT_EQ(list.read(*pass), code);
        }
    }
}

// An unknown keyword in a body is skipped one token at a time, so "shine 1 2" drops all three
// words; an unknown value word leaves its field at the default.
TEST_F(ShaderScriptTest, UnknownWordsAreSkippedOrLeaveTheField) {
    Load(Crlf("s {\n"
              " bogus {\n"  // a stray brace in the body is skipped too
              " pass {\n"
              "  shine 1 2\n"
              "  blend nothing one\n"
              "  fill cubes\n"
              "  shade phong\n"
              "  lighting maybe\n"
              "  stage {\n"
              "   sparkle\n"
              "   colorop frobnicate diffuse nowhere\n"
              "   alphaop add nowhere texture\n"
              "   address none clamp\n"
              "   tcgen junk\n"
              "  }\n"
              " }\n"
              "}\n"));
    const CShaderPass* pass = Pass("s", 0);
    ASSERT_NE(pass, nullptr);
    EXPECT_EQ(m_handler.GetShader("s")->GetPassCount(), 1u);
    EXPECT_EQ(pass->m_bBlend, 1u);  // the keyword alone turns blending on
    // "nothing" is no factor, so the source keeps its default one; the destination is set by the
    // word one.
    EXPECT_EQ(pass->m_nSourceBlend, static_cast<uint32_t>(kBlendOne));
    EXPECT_EQ(pass->m_nDestinationBlend, static_cast<uint32_t>(kBlendOne));
    EXPECT_EQ(pass->m_nFillMode, static_cast<uint32_t>(kFillSolid));
    EXPECT_EQ(pass->m_nShadeMode, static_cast<uint32_t>(kShadeGouraud));
    // Lighting defaults to on, and "maybe" leaves it there.
    EXPECT_EQ(pass->m_bLighting, 1u);
    const CShaderStage* stage = pass->GetStage(0);
    ASSERT_NE(stage, nullptr);
    // "frobnicate" leaves the first stage's colour op at modulate and "nowhere" leaves argument 2
    // at 1; argument 1 is set by diffuse to 0.
    EXPECT_EQ(stage->m_nColorOp, static_cast<uint32_t>(kOpModulate));
    EXPECT_EQ(stage->m_nColorArg1, 0u);
    EXPECT_EQ(stage->m_nColorArg2, 1u);
    EXPECT_EQ(stage->m_nAlphaOp, static_cast<uint32_t>(kOpAdd));
    // Argument 1 keeps its default of 2 because "nowhere" is unknown; argument 2 is set by
    // texture, which is also 2.
    EXPECT_EQ(stage->m_nAlphaArg1, 2u);
    EXPECT_EQ(stage->m_nAlphaArg2, 2u);
    // "none" leaves U at 0, the code of wrap; V is set by clamp.
    EXPECT_EQ(stage->m_nAddressU, 0u);
    EXPECT_EQ(stage->m_nAddressV, static_cast<uint32_t>(kAddressClamp));
    EXPECT_EQ(stage->m_nTexCoordGen, 0u);  // read as a number: 0, "leave"
}

// Specular shows number formats: 2.5e-1 is read as 0.25, the word "abc" as a constant 0, and 1e1
// as 10.
TEST_F(ShaderScriptTest, WaveformsTakeFourNumbersOrOne) {
    Load(Crlf("s { pass {\n"
              "  diffuse sin 1 2 3 4 sawtooth 5 6 7 8 invsawtooth 9 10 11 12 rectangle 13 14 15 16\n"
              "  specular triangle -1 0.5 2.5e-1 -3 abc 0.5 1e1\n"
              "  power 7\n"
              "} }\n"));
    const CShaderPass* pass = Pass("s", 0);
    ASSERT_NE(pass, nullptr);
    ExpectWave(pass->m_Diffuse[0], kWaveSin, 1, 2, 3, 4);
    ExpectWave(pass->m_Diffuse[1], kWaveSawtooth, 5, 6, 7, 8);
    ExpectWave(pass->m_Diffuse[2], kWaveInvSawtooth, 9, 10, 11, 12);
    ExpectWave(pass->m_Diffuse[3], kWaveRectangle, 13, 14, 15, 16);
    ExpectWave(pass->m_Specular[0], kWaveTriangle, -1, 0.5f, 0.25f, -3);
    ExpectConstant(pass->m_Specular[1], 0);  // a word that is no number
    ExpectConstant(pass->m_Specular[2], 0.5f);
    ExpectConstant(pass->m_Specular[3], 10);
    ExpectConstant(pass->m_Power, 7);
    // Untouched colours keep their defaults.
    ExpectConstant(pass->m_Ambient[3], 0);
}

TEST_F(ShaderScriptTest, WaveformsEvaluateOverTheirPeriod) {
    // Amplitude 2, period 4, phase 0.25, base 1: at t = 0, 1, 2 the fraction is 0.25, 0.5, 0.75.
    struct Case {
        uint32_t evaluator;
        float values[3];
    };
    const Case cases[] = {
        {kWaveConstant, {2, 2, 2}},      {kWaveSin, {2, 3, 2}},       {kWaveSawtooth, {1.5f, 2, 2.5f}},
        {kWaveInvSawtooth, {2.5f, 2, 1.5f}}, {kWaveRectangle, {1, 1, 3}}, {kWaveTriangle, {2, 3, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("evaluator " + std::to_string(c.evaluator));
        // The field order in the braces is amplitude, period, phase, base, evaluator.
        CShaderWaveform wave{2.0f, 4.0f, 0.25f, 1.0f, c.evaluator};
        for (int t = 0; t < 3; ++t)
            EXPECT_NEAR(wave.Evaluate(static_cast<float>(t)), c.values[t], 1e-5f) << "t = " << t;
    }
    // The sine starts at its base on whole periods and peaks half a period later.
    const CShaderWaveform sine{3.0f, 2.0f, 0.0f, 0.5f, kWaveSin};
    // With period 2 and phase 0, t = 0 is a whole period and gives the base of 0.5; t = 1 is half
    // a period and gives base + amplitude = 3.5.
    EXPECT_NEAR(sine.Evaluate(0.0f), 0.5f, 1e-5f);
    EXPECT_NEAR(sine.Evaluate(1.0f), 3.5f, 1e-5f);
    // t = 4 is two whole periods again; the wider tolerance allows for the float error of the
    // larger argument.
    EXPECT_NEAR(sine.Evaluate(4.0f), 0.5f, 1e-4f);
}

// A stage's defaults depend on its place: the first stage of a pass starts at colour op modulate
// and alpha op select-argument-1, while later stages start at disable for both, with argument 1 at
// 2 and argument 2 at 1.
TEST_F(ShaderScriptTest, PassesAndStagesNestAndTakeTheDefaultsOfTheirPlace) {
    Load(Crlf("two {\n"
              " pass {\n"
              "  stage { colorop add texture current }\n"
              "  stage { }\n"
              "  stage { alphaop modulate texture current }\n"
              " }\n"
              " pass { fill point }\n"
              "}\n"
              "three { pass { } }\n"));
    EXPECT_EQ(Joined(Names()), "[two][three]");
    CShader* two = m_handler.GetShader("two");
    ASSERT_EQ(two->GetPassCount(), 2u);
    const CShaderPass* first = two->GetPass(0);
    ASSERT_EQ(first->m_Stages.m_nCount, 3);
    EXPECT_EQ(first->GetStage(0)->m_nColorOp, static_cast<uint32_t>(kOpAdd));
    // The first stage's alpha op was never set, so it shows the first-stage default.
    EXPECT_EQ(first->GetStage(0)->m_nAlphaOp, static_cast<uint32_t>(kOpSelectArgument1));
    for (uint32_t i = 1; i < 3; ++i) {
        EXPECT_EQ(first->GetStage(i)->m_nColorOp, static_cast<uint32_t>(kOpDisable)) << "stage " << i;
        EXPECT_EQ(first->GetStage(i)->m_nColorArg1, 2u);
        EXPECT_EQ(first->GetStage(i)->m_nColorArg2, 1u);
    }
    EXPECT_EQ(first->GetStage(1)->m_nAlphaOp, static_cast<uint32_t>(kOpDisable));
    EXPECT_EQ(first->GetStage(2)->m_nAlphaOp, static_cast<uint32_t>(kOpModulate));
    // Past the last stage GetStage returns null rather than a default stage.
    EXPECT_EQ(first->GetStage(3), nullptr);
    EXPECT_EQ(two->GetPass(1)->m_Stages.m_nCount, 0);
    EXPECT_EQ(two->GetPass(1)->m_nFillMode, static_cast<uint32_t>(kFillPoint));
    // A second shader after a multi-pass one is parsed as a sibling at the top level.
    EXPECT_EQ(m_handler.GetShader("three")->GetPassCount(), 1u);
}

TEST_F(ShaderScriptTest, CommentsRunToTheLineFeed) {
    // The braces and keywords in the first comment do nothing. The last comment ends the text with
    // no line end, and "  // and more" is appended outside Crlf, so a comment at the very end must
    // still be consumed.
    Load(Crlf("// a heading that names { pass { fill point } }\n"
              "c { // the shader\n"
              " pass { // its pass\n"
              "  fill point // fill wireframe\n"
              "  shade//flat\n"  // no comment inside a word: one unknown token
              " }\n"
              "}\n"
              "// the end, without a line end") +
         "  // and more");
    EXPECT_EQ(Joined(Names()), "[c]");
    const CShaderPass* pass = Pass("c", 0);
    ASSERT_NE(pass, nullptr);
    EXPECT_EQ(pass->m_nFillMode, static_cast<uint32_t>(kFillPoint));
    // "shade//flat" is one unknown token that is skipped, so the shade mode keeps its default,
    // gouraud.
    EXPECT_EQ(pass->m_nShadeMode, static_cast<uint32_t>(kShadeGouraud));
}

TEST_F(ShaderScriptTest, LineFeedsAloneRunWordsTogether) {
    const std::string text = "a {\n pass {\n  fill wireframe\n }\n}\n";
    Load(Crlf(text));
    EXPECT_EQ(Joined(Names()), "[a]");
    ASSERT_NE(Pass("a", 0), nullptr);
    EXPECT_EQ(Pass("a", 0)->m_nFillMode, static_cast<uint32_t>(kFillWireframe));

    // The same with line feeds only: "{\n" is no brace, so every name goes without its body
    // and takes the word after it along; the last word, "}\n}\n", reaches the end and is no
    // token at all.
    m_handler.FreeAll();
    Load(text);
    // The tokens run "a", "{\n", "pass", "{\n", "fill", "wireframe\n"; each name swallows the next
    // word, which is not a brace.
    EXPECT_EQ(Joined(Names()), "[a][pass][fill]");
    for (const char* name : {"a", "pass", "fill"}) {
        ASSERT_NE(m_handler.GetShader(name), nullptr) << name;
        // None of the three got a body, so each shader is empty.
        EXPECT_EQ(m_handler.GetShader(name)->GetPassCount(), 0u) << name;
    }

    // And with carriage returns only.
    m_handler.FreeAll();
    // A lone CR is no separator either, so the same three empty shaders appear.
    std::string returns = text;
    for (char& c : returns)
        c = c == '\n' ? '\r' : c;
    Load(returns);
    EXPECT_EQ(Joined(Names()), "[a][pass][fill]");
}

TEST_F(ShaderScriptTest, LongTokensAreCut) {
    // A name keeps 63 characters.
    const std::string longName(70, 'n');
    // A value keeps 31 characters: here 31 of 34 digits.
    const std::string digits = "1234567890123456789012345678901234";
    // A texture file name keeps 259 characters: a real path of that length with more after it.
    std::string folder = m_dir.Path();
    // Adds folders of up to 40 'd' characters until the path reaches 200 characters; the last
    // folder is shortened so that it stops at exactly 200 when the rest allows.
    while (folder.size() < 200)
        folder += "/" + std::string(std::min<size_t>(40, 200 - folder.size()), 'd');
    // mkdir -p builds the nested folders in one call; the quotes keep the shell from splitting the
    // path.
    ASSERT_EQ(std::system(("mkdir -p '" + folder + "'").c_str()), 0);
    std::string path = folder + "/";
    // The padding is chosen so that folder, slash, the 't' run and ".tga" come to exactly 259
    // characters.
    path += std::string(259 - path.size() - 4, 't') + ".tga";
    ASSERT_EQ(path.size(), 259u);
    std::string diagnostics;
    ASSERT_TRUE(WriteTgaWithConvert(path, 2, 2, [](int, int) { return 0xFF102030u; }, &diagnostics)) << diagnostics;

    // "EXTRA" is glued onto the path in the same token, so the texture word is 264 characters long
    // and only the first 259, the real path, survive the cut.
    Load(Crlf(longName + " {\n pass {\n  power " + digits + "\n  blend " + std::string(40, 'z') +
              " one\n  stage {\n   texture " + path + "EXTRA\n  }\n }\n}\n"));
    // The 70-character name is kept as 63 characters, and lookups then use the cut name.
    EXPECT_EQ(Joined(Names()), "[" + std::string(63, 'n') + "]");
    const CShaderPass* pass = Pass(std::string(63, 'n').c_str(), 0);
    ASSERT_NE(pass, nullptr);
    // The value is the first 31 digits read as a float, computed the same way here with strtof.
    EXPECT_FLOAT_EQ(pass->m_Power.fAmplitude, strtof(digits.substr(0, 31).c_str(), nullptr));
    EXPECT_EQ(pass->m_nSourceBlend, static_cast<uint32_t>(kBlendOne));  // the cut word is still no factor
    EXPECT_EQ(pass->m_nDestinationBlend, static_cast<uint32_t>(kBlendOne));
    ASSERT_NE(Loaded(path), nullptr);
    // The cut texture word names an existing file, so the stage gets that texture.
    EXPECT_EQ(pass->GetStage(0)->m_pTexture, Loaded(path));
}

TEST_F(ShaderScriptTest, CoordinateIndicesNameOneOfTheEightSets) {
    struct Case {
        const char* value;
        uint32_t stored;
    };
    // The plain indices 0 to 7 are kept and 8 and 255 are refused; 65543 is kept and 65544 is not;
    // negative, overflowing and huge numbers are refused. The named words store their own values,
    // and "3.9" is read as 3.
    const Case cases[] = {
        {"0", 0},          {"7", 7},         {"8", 0},          {"255", 0},        {"-1", 0},
        {"65543", 65543},  {"65544", 0},     {"4294967296", 0}, {"99999999999999999999", 0},
        {"position", 0x20000}, {"Reflection", 0x30000}, {"3.9", 3},
    };
    std::string script = "s { pass {\r\n";
    for (const Case& c : cases)
        script += std::string("stage { tcgen 5 tcgen ") + c.value + " }\r\n";
    Load(script + "} }\r\n");
    for (uint32_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        SCOPED_TRACE(cases[i].value);
        const CShaderStage* stage = Stage("s", 0, i);
        ASSERT_NE(stage, nullptr);
        // A refused number leaves the 5 read before it.
        EXPECT_EQ(stage->m_nTexCoordGen, cases[i].stored == 0 && std::string(cases[i].value) != "0" ? 5u
                                                                                                  : cases[i].stored);
    }
}

TEST_F(ShaderScriptTest, AShaderDefinedTwiceKeepsTheSecondAtTheEnd) {
    // "A" matches "a" without regard to case, so the first definition is dropped and the new one
    // goes to the end of the list under its new spelling: [b][A][c].
    Load(Crlf("a { pass { fill point } }\nb { }\nA { pass { } pass { shade flat } }\nc { }\n"));
    EXPECT_EQ(Joined(Names()), "[b][A][c]");
    CShader* a = m_handler.GetShader("a");
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->GetPassCount(), 2u);
    // The first definition's fill point is gone, so pass 0 is a fresh pass at the default fill.
    EXPECT_EQ(a->GetPass(0)->m_nFillMode, static_cast<uint32_t>(kFillSolid));
    EXPECT_EQ(a->GetPass(1)->m_nShadeMode, static_cast<uint32_t>(kShadeFlat));

    // A second script adds to the list and replaces by name in the same way.
    Load(Crlf("b { pass { } }\nd { }\n"));
    EXPECT_EQ(Joined(Names()), "[A][c][b][d]");
    EXPECT_EQ(m_handler.GetShader("b")->GetPassCount(), 1u);
}

TEST_F(ShaderScriptTest, BracesAreRequiredWhereTheGrammarSaysAndValuesConsumeWhatFollows) {
    struct Case {
        const char* name;
        std::string text;
        std::function<void(ShaderScriptTest*)> check;
    };
    // Each case is parsed on an empty handler and then checked through the fixture pointer; the
    // expectations trace how many tokens each missing brace consumes.
    const Case cases[] = {
        {"a name without a brace loses its body and the word after it",
         "a b c { pass { fill point } }\n",
         [](ShaderScriptTest* t) {
             // "a" swallows "b" in place of its brace, so b never becomes a shader, and "c" parses
             // normally.
             EXPECT_EQ(Joined(t->Names()), "[a][c]");
             EXPECT_EQ(t->m_handler.GetShader("a")->GetPassCount(), 0u);
             ASSERT_NE(t->Pass("c", 0), nullptr);
             EXPECT_EQ(t->Pass("c", 0)->m_nFillMode, static_cast<uint32_t>(kFillPoint));
         }},
        {"a pass without a brace stays at its defaults",
         "s { pass x pass { fill point } }\n",
         [](ShaderScriptTest* t) {
             // The unbraced pass swallows "x" and still counts as a pass, left at its defaults.
             ASSERT_EQ(t->m_handler.GetShader("s")->GetPassCount(), 2u);
             EXPECT_EQ(t->Pass("s", 0)->m_nFillMode, static_cast<uint32_t>(kFillSolid));
             EXPECT_EQ(t->Pass("s", 1)->m_nFillMode, static_cast<uint32_t>(kFillPoint));
         }},
        {"a stage without a brace stays at its defaults and the pass goes on",
         "s { pass { stage fill wireframe stage { colorop add texture current } } }\n",
         [](ShaderScriptTest* t) {
             ASSERT_EQ(t->Pass("s", 0)->m_Stages.m_nCount, 2);
             // The unbraced stage swallows "fill", so "wireframe" is an unknown word in the pass
             // and is skipped.
             EXPECT_EQ(t->Pass("s", 0)->m_nFillMode, static_cast<uint32_t>(kFillSolid));  // "fill" was taken
             EXPECT_EQ(t->Stage("s", 0, 0)->m_nColorOp, static_cast<uint32_t>(kOpModulate));
             EXPECT_EQ(t->Stage("s", 0, 1)->m_nColorOp, static_cast<uint32_t>(kOpAdd));
         }},
        {"stray braces inside a body are skipped",
         "s { { pass { stage { { colorop add texture current } } } t { }\n",
         [](ShaderScriptTest* t) {
             // The extra braces after "s" and "stage" are skipped, and none of them needs a
             // closing brace; the three closing braces end the stage, the pass and s, so t is a
             // top-level shader.
             EXPECT_EQ(Joined(t->Names()), "[s][t]");
             ASSERT_NE(t->Stage("s", 0, 0), nullptr);
             EXPECT_EQ(t->Stage("s", 0, 0)->m_nColorOp, static_cast<uint32_t>(kOpAdd));
         }},
        {"an address before the brace takes the brace as its second value",
         "s { pass { stage { address clamp } colorop add texture current } } }\nt { }\n",
         [](ShaderScriptTest* t) {
             EXPECT_EQ(Joined(t->Names()), "[s][t]");
             ASSERT_EQ(t->Pass("s", 0)->m_Stages.m_nCount, 1);
             const CShaderStage* stage = t->Stage("s", 0, 0);
             EXPECT_EQ(stage->m_nAddressU, static_cast<uint32_t>(kAddressClamp));
             // V took "}" as its word and stays at 0, so the stage stays open for colorop, and the
             // next three braces close the stage, the pass and s.
             EXPECT_EQ(stage->m_nAddressV, 0u);
             EXPECT_EQ(stage->m_nColorOp, static_cast<uint32_t>(kOpAdd));
         }},
        {"a texture transform of fewer than five waveforms stays off",
         "s { pass { stage { tcmod 2 2 0 0 0 } stage { tcmod 1 sin 1 1 0 ",
         [](ShaderScriptTest* t) {
             EXPECT_EQ(t->Stage("s", 0, 0)->m_bTransform, 1u);
             const CShaderStage* stage = t->Stage("s", 0, 1);
             ASSERT_NE(stage, nullptr);
             // The text ends after "sin 1 1 0", so only two of the five waveforms are read; the
             // base was never read and stays 0.
             EXPECT_EQ(stage->m_bTransform, 0u);
             // What was read is kept.
             ExpectWave(stage->m_Transform[CShaderStage::kScaleV], kWaveSin, 1, 1, 0, 0);
         }},
        {"a name at the end makes an empty shader", "lonely ",
         [](ShaderScriptTest* t) {
             // A name with nothing after it still makes a shader with no passes.
             EXPECT_EQ(Joined(t->Names()), "[lonely]");
             EXPECT_EQ(t->m_handler.GetShader("lonely")->GetPassCount(), 0u);
         }},
        {"nothing but comments and space", "// none\n\t \n// here\n",
         [](ShaderScriptTest* t) { EXPECT_TRUE(t->Names().empty()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // FreeAll runs before each case, so Names shows only that case's shaders.
        m_handler.FreeAll();
        Load(Crlf(c.text));
        c.check(this);
    }
}

TEST_F(ShaderScriptTest, TheTextEndsAtANulByte) {
    // The NUL lies inside the size passed to the loader, yet everything from it onward is ignored.
    const std::string text = std::string("a { pass { } }\r\n") + '\0' + "b { pass { } }\r\n";
    Load(text);
    EXPECT_EQ(Joined(Names()), "[a]");
}

// Every cut of a full script, and every script with one byte changed, parses without reading
// past its text (the sanitizer build checks) and gives shaders that apply and reset.
TEST_F(ShaderScriptTest, BrokenScriptsParseSafely) {
    // "missing.tga" names no file, so the stage ends up without a texture; the rest uses every
    // keyword at least once.
    const std::string full = Crlf(
        "// all of it\n"
        "s {\n pass {\n  blend srcalpha one\n  fill wireframe\n  shade flat\n  lighting off\n"
        "  diffuse sin 1 2 3 4 0.5 0.5 1\n  specular 1 1 1 1\n  ambient 0 0 0 0\n  emissive 0 0 0 0\n  power 3\n"
        "  stage {\n   texture missing.tga\n   address clamp clamp\n   tcgen 1\n   tcmod 1 1 sin 1 1 0 0 0 0\n"
        "   colorop add texture current\n   alphaop modulate texture current\n  }\n }\n}\n"
        "t { pass { stage { } stage { } } }\n");
    // The replacement bytes are the grammar's braces, separators and comment slash, plus
    // characters found in numbers.
    const std::string alphabet = "{} \r\n/\t(),0-.e";
    // Every prefix length from 0 to the full size is tried with 15 variants: 14 with one byte
    // replaced and one left unchanged, the last value of change.
    for (size_t length = 0; length <= full.size(); ++length) {
        for (size_t change = 0; change <= alphabet.size(); ++change) {
            std::string text = full.substr(0, length);
            if (change < alphabet.size() && length > 0)
                text[(length * 7 + change * 13) % length] = alphabet[change];
            m_handler.FreeAll();
            Load(text);
            // Every surviving shader must have a name under 64 bytes, and each of its passes must
            // go through Apply at t = 0.5 and then ResetShaderStates.
            for (auto* node = m_handler.m_Shaders.m_pHead; node; node = node->m_pNext) {
                auto* entry = static_cast<CShaderHandler::CEntry*>(node->m_data);
                ASSERT_LT(strlen(entry->szName), 64u);
                for (uint32_t i = 0; i < entry->shader.GetPassCount(); ++i) {
                    const double t = 0.5;
                    entry->shader.Apply(entry->shader.GetPass(i), &t);
                    entry->shader.ResetShaderStates(entry->shader.GetPass(i));
                }
            }
        }
    }
}

TEST_F(ShaderScriptTest, LoadScriptFailsOnlyForAFileItCannotRead) {
    // A missing file, a folder and a null path each return 0.
    EXPECT_EQ(m_handler.LoadScript(m_dir.File("missing.shd").c_str(), &m_gfx), 0);
    EXPECT_EQ(m_handler.LoadScript(m_dir.Path().c_str(), &m_gfx), 0);  // a folder
    EXPECT_EQ(m_handler.LoadScript(nullptr, &m_gfx), 0);
    // None of the failed loads added a shader.
    EXPECT_TRUE(Names().empty());

    WriteText(m_dir.File("empty.shd"), "");
    // An empty file is readable and returns 1 while defining nothing.
    EXPECT_EQ(m_handler.LoadScript(m_dir.File("empty.shd").c_str(), &m_gfx), 1);
    // The text ends at the NUL; "{{}}" is no brace, so the first word names an empty shader.
    const std::string junk = std::string("\x01\xff {{}} \0x { } ", 15);
    WriteBytes(m_dir.File("junk.shd"), junk.data(), junk.size());
    EXPECT_EQ(m_handler.LoadScript(m_dir.File("junk.shd").c_str(), &m_gfx), 1);
    WriteText(m_dir.File("one.shd"), "one { pass { fill point } }\r\n");
    EXPECT_EQ(m_handler.LoadScript(m_dir.File("one.shd").c_str(), &m_gfx), 1);
    // The junk file's first word becomes a shader name, and one.shd adds "one" after it in the
    // same list.
    EXPECT_EQ(Joined(Names()), "[\x01\xff][one]");
    ASSERT_NE(Pass("one", 0), nullptr);
    // Without a graphics handler the script still loads; stages just get no texture.
    m_handler.FreeAll();
    // With a null graphics handler the load still succeeds; only the textures are skipped.
    EXPECT_EQ(m_handler.LoadScript(m_dir.File("one.shd").c_str(), nullptr), 1);
    EXPECT_EQ(Joined(Names()), "[one]");
}

TEST_F(ShaderScriptTest, TexturesComeFromTheGraphicsHandlerAndAFailedLoadKeepsTheStagesTexture) {
    const std::string first = MakeTexture("first.tga");
    const std::string second = MakeTexture("second.tga");
    Load(Crlf("s { pass {\n"
              " stage { texture " + first + " }\n"
              " stage { texture " + first + " texture " + m_dir.File("missing.tga") + " }\n"
              " stage { texture " + first + " texture " + second + " }\n"
              " stage { texture " + m_dir.File("missing.tga") + " }\n"
              "} }\n"));
    // Both files loaded, and the missing one did not stop the rest of the script.
    ASSERT_NE(Loaded(first), nullptr);
    ASSERT_NE(Loaded(second), nullptr);
    EXPECT_EQ(Stage("s", 0, 0)->m_pTexture, Loaded(first));
    // The load of the missing file fails, so stage 1 keeps the texture named before it.
    EXPECT_EQ(Stage("s", 0, 1)->m_pTexture, Loaded(first));
    // A later texture word that loads replaces the earlier one.
    EXPECT_EQ(Stage("s", 0, 2)->m_pTexture, Loaded(second));
    // A stage whose only texture fails keeps a null texture.
    EXPECT_EQ(Stage("s", 0, 3)->m_pTexture, nullptr);
    // Shared by file: the handler holds each texture once and no failed load.
    EXPECT_EQ(m_gfx.m_pResources->m_nCount, 2);

    // Without a graphics handler no stage gets a texture.
    m_handler.FreeAll();
    const std::string text = "s { pass { stage { texture " + first + " } } }\r\n";
    const std::vector<char> bytes(text.begin(), text.end());
    // Even a file that exists gives no texture when no graphics handler is passed.
    ASSERT_EQ(m_handler.LoadScriptFromMemory(bytes.data(), bytes.size(), nullptr), 1);
    EXPECT_EQ(Stage("s", 0, 0)->m_pTexture, nullptr);
}

TEST_F(ShaderScriptTest, LookUpIgnoresCaseAndFreeAllEmptiesTheList) {
    Load("Alpha { } beta { } ");
    EXPECT_NE(m_handler.GetShader("ALPHA"), nullptr);
    EXPECT_EQ(m_handler.GetShader("BETA"), m_handler.GetShader("beta"));
    EXPECT_EQ(m_handler.GetShader("gamma"), nullptr);
    // A prefix does not match; the whole name must match, without regard to case.
    EXPECT_EQ(m_handler.GetShader("alph"), nullptr);
    // A null name finds nothing.
    EXPECT_EQ(m_handler.GetShader(nullptr), nullptr);
    m_handler.FreeAll();
    EXPECT_EQ(m_handler.GetShader("alpha"), nullptr);
    // FreeAll leaves an empty list, and the handler then takes a new script.
    EXPECT_EQ(m_handler.m_Shaders.m_nCount, 0);
    Load("again { } ");
    EXPECT_NE(m_handler.GetShader("again"), nullptr);
}

TEST_F(ShaderScriptTest, AssignMakesACopyWithListsOfItsOwn) {
    const std::string texture = MakeTexture("copy.tga");
    Load(Crlf("s { pass { fill point stage { texture " + texture + " colorop add texture current } stage { } }\n"
              "pass { lighting off diffuse sin 1 2 3 4 0 0 0 } }\n"));
    CShader* source = m_handler.GetShader("s");
    // This shader is built with a null device and filled with a pass and a stage, so the test can
    // see that Assign replaces both its device and its contents.
    CShader copy(nullptr);
    {
        // Whatever the copy held before goes.
        copy.AppendPass()->AppendStage();
    }
    copy.Assign(*source);
    // The device is copied from the source.
    EXPECT_EQ(copy.m_pDevice, &m_device);
    ASSERT_EQ(copy.GetPassCount(), 2u);
    for (uint32_t i = 0; i < 2; ++i) {
        const CShaderPass* from = source->GetPass(i);
        const CShaderPass* to = copy.GetPass(i);
        // Passes and stages are new objects, not the source's pointers.
        EXPECT_NE(from, to);
        EXPECT_EQ(to->m_nFillMode, from->m_nFillMode);
        EXPECT_EQ(to->m_bLighting, from->m_bLighting);
        ExpectWave(to->m_Diffuse[0], from->m_Diffuse[0].nEvaluator, from->m_Diffuse[0].fAmplitude,
                   from->m_Diffuse[0].fPeriod, from->m_Diffuse[0].fPhase, from->m_Diffuse[0].fBase);
        ASSERT_EQ(to->m_Stages.m_nCount, from->m_Stages.m_nCount);
        for (uint32_t s = 0; s < static_cast<uint32_t>(from->m_Stages.m_nCount); ++s) {
            EXPECT_NE(to->GetStage(s), from->GetStage(s));
            ExpectSameStage(*to->GetStage(s), *from->GetStage(s));
        }
    }
    // The texture pointer is shared with the source, so both point to the graphics handler's
    // texture.
    EXPECT_EQ(copy.GetPass(0)->GetStage(0)->m_pTexture, Loaded(texture));
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(copy.m_mToCentre.m_f[i], source->m_mToCentre.m_f[i]);

    // Changing the copy leaves the source alone, and the source may go first.
    copy.GetPass(0)->m_nFillMode = kFillWireframe;
    copy.GetPass(0)->AppendStage();
    EXPECT_EQ(source->GetPass(0)->m_nFillMode, static_cast<uint32_t>(kFillPoint));
    EXPECT_EQ(source->GetPass(0)->m_Stages.m_nCount, 2);
    // After the source is freed, the copy still holds its two copied stages and the one appended,
    // 3 in all.
    m_handler.FreeAll();
    EXPECT_EQ(copy.GetPass(0)->m_Stages.m_nCount, 3);
    // Assigning a shader to itself keeps its two passes.
    copy.Assign(copy);
    EXPECT_EQ(copy.GetPassCount(), 2u);
}

// ---------------------------------------------------------------------------------------------
// Applying and resetting

TEST_F(ShaderScriptTest, ApplyAndResetTellTheDeviceWhatThePassChanges) {
    const std::string texture = MakeTexture("apply.tga");
    // Stage 0 sets every kind of state; stage 1 sets only its colour op; stage 2 is at the
    // later-stage defaults.
    Load(Crlf("s { pass {\n"
              " blend srcalpha invsrcalpha\n fill wireframe\n shade flat\n lighting off\n"
              " stage { texture " + texture + " address clamp mirror tcgen 1 tcmod 2 2 0 0.25 0\n"
              "   colorop add diffuse tfactor alphaop modulate current specular }\n"
              " stage { colorop modulate2x texture current }\n"
              " stage { }\n"
              "} }\n"));
    CShader* shader = m_handler.GetShader("s");
    const CShaderPass* pass = shader->GetPass(0);
    // SetTexture is recorded with the texture's handle, so the expected calls are built from it.
    const uint32_t handle = Loaded(texture)->GetHandle();
    const std::string h = std::to_string(handle);

    size_t first = m_device.m_Calls.size();
    const double t = 0.0;
    EXPECT_EQ(shader->Apply(pass, &t), 1);
    // The values are the script's codes: srcalpha 4, invsrcalpha 5, wireframe 1, flat 0 and
    // lighting off 0, then clamp 2, mirror 1, add 6, diffuse 0, tfactor 3, modulate 3, current 1
    // and specular 4. Stage 1 sends only modulate2x, 4, because texture and current equal its
    // defaults; stage 2 sends nothing, and no SetMaterial is sent while lighting is off.
    const std::vector<std::string> applied = {
        "SetRenderState 13 1", "SetRenderState 6 4", "SetRenderState 7 5", "SetRenderState 1 1",
        "SetRenderState 2 0", "SetRenderState 40 0", "SetTexture 0 " + h, "SetTextureStageState 0 11 2",
        "SetTextureStageState 0 12 1", "SetTextureStageState 0 10 1", "SetTextureStageState 0 22 2",
        "SetTransform 3", "SetTextureStageState 0 0 6", "SetTextureStageState 0 1 0", "SetTextureStageState 0 2 3",
        "SetTextureStageState 0 3 3", "SetTextureStageState 0 4 1", "SetTextureStageState 0 5 4",
        "SetTextureStageState 1 0 4",
    };
    EXPECT_EQ(Joined(CallsSince(first)), Joined(applied));

    first = m_device.m_Calls.size();
    shader->ResetShaderStates(pass);
    // Reset sends the defaults back: solid 2, gouraud 1, lighting on 1 and a null texture. Stage 0
    // returns to modulate, texture and current with select-argument-1, and stage 1 returns to
    // disable.
    const std::vector<std::string> reset = {
        "SetRenderState 13 0", "SetRenderState 1 2", "SetRenderState 2 1", "SetRenderState 40 1",
        "SetTexture 0 0", "SetTextureStageState 0 11 0", "SetTextureStageState 0 12 0",
        "SetTextureStageState 0 10 0", "SetTextureStageState 0 22 0", "SetTransform 3",
        "SetTextureStageState 0 0 3", "SetTextureStageState 0 1 2", "SetTextureStageState 0 2 1",
        "SetTextureStageState 0 3 1", "SetTextureStageState 0 4 2", "SetTextureStageState 0 5 1",
        "SetTextureStageState 1 0 0",
    };
    EXPECT_EQ(Joined(CallsSince(first)), Joined(reset));
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(m_device.m_Transforms[3].m_f[i], CMatrix::Identity().m_f[i]);
    // Nothing reset the blend factors: they stay for the next pass that blends.
    EXPECT_EQ(m_device.m_RenderStates[6], 4u);
    EXPECT_EQ(m_device.m_RenderStates[7], 5u);
}

TEST_F(ShaderScriptTest, AFirstStageModulatesOnEveryApply) {
    // Both shaders are lit with no settings changed, so SetMaterial is the only pass-level call.
    Load("bare { pass { } } staged { pass { stage { } } } ");
    for (const char* name : {"bare", "staged"}) {
        SCOPED_TRACE(name);
        CShader* shader = m_handler.GetShader(name);
        // Two rounds give the same calls, so Apply does not skip a state it has sent before, and a
        // null time pointer is accepted.
        for (int round = 0; round < 2; ++round) {
            size_t first = m_device.m_Calls.size();
            shader->Apply(shader->GetPass(0), nullptr);
            std::vector<std::string> expected = {"SetMaterial"};
            // A first stage sends its colour op of modulate, 3, on every apply, although that is
            // its default; the reset sends nothing for it.
            if (std::string(name) == "staged")
                expected.push_back("SetTextureStageState 0 0 3");
            EXPECT_EQ(Joined(CallsSince(first)), Joined(expected));
            first = m_device.m_Calls.size();
            shader->ResetShaderStates(shader->GetPass(0));
            EXPECT_EQ(Joined(CallsSince(first)), "[SetMaterial]");
        }
    }
}

TEST_F(ShaderScriptTest, TheMaterialMapsColoursByNameAndFollowsTheTime) {
    Load(Crlf("m { pass {\n"
              " diffuse 0.1 0.2 0.3 0.4\n specular 0.5 0.6 0.7 0.8\n ambient 0.9 0.15 0.25 0.35\n"
              " emissive 0.45 0.55 0.65 0.75\n power sin 10 2 0 1\n"
              "} }\n"
              "dark { pass { lighting off diffuse 1 1 1 1 } }\n"));
    CShader* shader = m_handler.GetShader("m");
    struct Case {
        double t;
        float power;
    };
    // The sine starts at its base and peaks half a period later.
    for (const Case& c : {Case{0.0, 1.0f}, Case{0.5, 6.0f}, Case{1.0, 11.0f}, Case{3.0, 11.0f}}) {
        SCOPED_TRACE("t = " + std::to_string(c.t));
        shader->Apply(shader->GetPass(0), &c.t);
        const CMaterial& m = m_device.m_Material;
        EXPECT_FLOAT_EQ(m.Diffuse.r, 0.1f);
        EXPECT_FLOAT_EQ(m.Diffuse.a, 0.4f);
        EXPECT_FLOAT_EQ(m.Ambient.r, 0.9f);
        EXPECT_FLOAT_EQ(m.Ambient.g, 0.15f);
        EXPECT_FLOAT_EQ(m.Specular.r, 0.5f);
        EXPECT_FLOAT_EQ(m.Specular.a, 0.8f);
        EXPECT_FLOAT_EQ(m.Emissive.b, 0.65f);
        EXPECT_NEAR(m.fPower, c.power, 1e-4f);
    }
    shader->ResetShaderStates(shader->GetPass(0));
    const CMaterial& reset = m_device.m_Material;
    // After a reset the diffuse is 1 in all four components, the other colours are 0 and the power
    // is 1.
    EXPECT_EQ(reset.Diffuse.r + reset.Diffuse.g + reset.Diffuse.b + reset.Diffuse.a, 4.0f);
    EXPECT_EQ(reset.Ambient.r + reset.Specular.g + reset.Emissive.a, 0.0f);
    EXPECT_EQ(reset.fPower, 1.0f);

    // Without lighting there is no material at all.
    CShader* dark = m_handler.GetShader("dark");
    const size_t first = m_device.m_Calls.size();
    dark->Apply(dark->GetPass(0), nullptr);
    dark->ResetShaderStates(dark->GetPass(0));
    // An unlit pass sends one render state on apply, sets it back on reset, and sends no
    // SetMaterial on either.
    EXPECT_EQ(Joined(CallsSince(first)), "[SetRenderState 40 0][SetRenderState 40 1]");
}

TEST_F(ShaderScriptTest, TheTextureTransformWorksAboutTheTexturesCentre) {
    // Stage 0 scales by (2, 0.5) with no rotation and moves by (0.25, -0.5); stage 1 keeps scale 1
    // and turns by about a quarter turn.
    Load("s { pass { stage { tcmod 2 0.5 0 0.25 -0.5 } stage { tcmod 1 1 1.5707964 0 0 } } } ");
    CShader* shader = m_handler.GetShader("s");
    shader->Apply(shader->GetPass(0), nullptr);
    struct Case {
        int stage;
        CVector3 in;
        CVector3 out;
    };
    // Stage 0: scaled by (2, 0.5) about the centre, then moved by (0.25, -0.5). Stage 1: a
    // quarter turn about the centre keeps it and moves a corner by a quarter turn.
    const Case cases[] = {
        {0, {0.5f, 0.5f, 0}, {0.75f, 0.0f, 0}}, {0, {1.0f, 1.0f, 0}, {1.75f, 0.25f, 0}},
        {0, {0.0f, 0.0f, 0}, {-0.25f, -0.25f, 0}}, {1, {0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stage " + std::to_string(c.stage));
        CVector3 out;
        m_device.m_Transforms[kTransformTexture0 + c.stage].TransformPoint(&out, c.in);
        EXPECT_NEAR(out.x, c.out.x, 1e-5f);
        EXPECT_NEAR(out.y, c.out.y, 1e-5f);
    }
    CVector3 corner;
    // The corner lies 0.5 right of the centre, so a quarter turn puts it 0.5 above or below; the
    // test leaves the direction open, hence the absolute value.
    m_device.m_Transforms[kTransformTexture0 + 1].TransformPoint(&corner, CVector3(1.0f, 0.5f, 0.0f));
    EXPECT_NEAR(corner.x, 0.5f, 1e-5f);
    EXPECT_NEAR(std::fabs(corner.y - 0.5f), 0.5f, 1e-5f);
}

TEST_F(ShaderScriptTest, StagesPastTheEighthAreKeptButNeverApplied) {
    std::string script = "nine { pass {\r\n";
    // Every stage sets its colour op, its address and a transform, so each one would produce calls
    // if it were applied.
    for (int i = 0; i < 9; ++i)
        script += "stage { colorop add texture current address clamp clamp tcmod 1 1 0 0 0 }\r\n";
    Load(script + "} }\r\n");
    CShader* shader = m_handler.GetShader("nine");
    // The parser keeps all nine stages.
    ASSERT_EQ(shader->GetPass(0)->m_Stages.m_nCount, 9);
    const size_t first = m_device.m_Calls.size();
    shader->Apply(shader->GetPass(0), nullptr);
    shader->ResetShaderStates(shader->GetPass(0));
    bool stageSeven = false;
    for (const std::string& call : CallsSince(first)) {
        // No call names a ninth stage's states, and SetTransform 11 is never sent.
        EXPECT_EQ(call.find("SetTextureStageState 8 "), std::string::npos) << call;
        EXPECT_NE(call, "SetTransform 11");
        // The eighth stage, index 7, must still send its colour op add, code 6, so the limit falls
        // after it and not before.
        stageSeven = stageSeven || call == "SetTextureStageState 7 0 6";
    }
    EXPECT_TRUE(stageSeven);
}

// ---------------------------------------------------------------------------------------------
// The shipped script

// The names the game finds its shaders by, the menu sheets apart.
const char* const kGameShaderNames[] = {
    "drive_belt", "power_cable", "rope", "fuze", "selection_valid", "selection_invalid", "selected_element",
    "target_line", "lightning", "symbol_goal", "symbol_anti_goal", "symbol_unlock", "symbol_stretch_1",
    "symbol_stretch_2", "red", "green", "robot_green", "robot_red", "power_gravity_tube_on",
    "power_gravity_tube_off", "power_gravity_earth", "power_gravity_moon", "power_gravity_non",
    "element_bars_gravity_earth", "element_bars_gravity_moon", "element_bars_gravity_non", "flag",
};
// The start screen's menu sheets; each also has "<sheet>_over", its look under the pointer.
const char* const kMenuSheets[] = {
    "clipboard_paper_new_game", "clipboard_paper_start",   "clipboard_paper_continue", "clipboard_paper_select",
    "clipboard_paper_editor",   "clipboard_paper_options", "clipboard_paper_exit",
};
// Drawn as ribbons, which carry no normals: a lit pass shows only its emissive colour.
const char* const kRibbonShaders[] = {"drive_belt", "power_cable", "rope",     "fuze",
                                      "target_line", "lightning",  "selected_element"};

// The shipped script, loaded from its source as the build copies it.
class ShippedShaderScriptTest : public ::testing::Test {
protected:
    // The text is read for the line-end test. The script is then loaded without a graphics
    // handler, so no texture file is needed.
    void SetUp() override {
        m_text = ReadText(m_path);
        ASSERT_FALSE(m_text.empty()) << m_path;
        ASSERT_EQ(m_device.InitForTest(0, 0, 0), 1);
        m_handler.Init(&m_device);
        ASSERT_EQ(m_handler.LoadScript(m_path.c_str(), nullptr), 1);
    }

    // The shader under exactly that name: the game's lookups heed case.
    const CShader* Exact(const std::string& name) const {
        for (auto* node = m_handler.m_Shaders.m_pHead; node; node = node->m_pNext) {
            auto* entry = static_cast<CShaderHandler::CEntry*>(node->m_data);
            if (name == entry->szName)
                return &entry->shader;
        }
        return nullptr;
    }

    // The path is built from a directory the build defines, so the test reads the source copy of
    // the script.
    const std::string m_path = std::string(BRENLOW_CONTENT_DIR) + "/scripts/shaders/shaders.shd";
    std::string m_text;
    CRecordingRenderDevice m_device;
    CShaderHandler m_handler;
};

TEST_F(ShippedShaderScriptTest, KeepsCrLfLineEnds) {
    // Every LF must follow a CR and every CR must precede an LF, because a lone line end would run
    // two words together.
    size_t lineFeeds = 0;
    for (size_t i = 0; i < m_text.size(); ++i) {
        if (m_text[i] == '\n') {
            ++lineFeeds;
            ASSERT_TRUE(i > 0 && m_text[i - 1] == '\r') << "a line feed without a carriage return at byte " << i;
        }
        if (m_text[i] == '\r') {
            ASSERT_TRUE(i + 1 < m_text.size() && m_text[i + 1] == '\n') << "a lone carriage return at byte " << i;
        }
    }
    EXPECT_GT(lineFeeds, 10u);
    // The file must end in CR LF, because a final word without a separator after it is never
    // returned.
    EXPECT_EQ(m_text.substr(m_text.size() - 2), "\r\n");
}

// What the shadow tests and the shadow scene draw with.
TEST_F(ShippedShaderScriptTest, HoldsTheTestScenesShaders) {
    for (const char* name : {"plain", "floor", "red", "green", "glass", "glow"}) {
        const CShader* shader = Exact(name);
        ASSERT_NE(shader, nullptr) << name;
        EXPECT_EQ(shader->GetPassCount(), 1u) << name;
    }
    // Glass blends by source alpha, and its diffuse alpha at t = 0 is below 1.
    const CShaderPass* glass = Exact("glass")->GetPass(0);
    EXPECT_EQ(glass->m_bBlend, 1u);
    EXPECT_EQ(glass->m_nSourceBlend, static_cast<uint32_t>(kBlendSourceAlpha));
    EXPECT_LT(glass->m_Diffuse[3].Evaluate(0.0f), 1.0f);
    const CShaderPass* glow = Exact("glow")->GetPass(0);
    EXPECT_EQ(glow->m_bLighting, 0u);
    EXPECT_EQ(glow->m_nDestinationBlend, static_cast<uint32_t>(kBlendOne));
    const CShaderPass* red = Exact("red")->GetPass(0);
    // At t = 0 red's diffuse red component exceeds its green, and its power is 24.
    EXPECT_GT(red->m_Diffuse[0].Evaluate(0.0f), red->m_Diffuse[1].Evaluate(0.0f));
    EXPECT_FLOAT_EQ(red->m_Power.Evaluate(0.0f), 24.0f);
}

TEST_F(ShippedShaderScriptTest, HoldsEveryShaderTheGameLooksUp) {
    // The list holds the 27 game names plus each of the 7 sheets and its "_over" variant, 41 in
    // all, and each must have at least one pass.
    std::vector<std::string> names(std::begin(kGameShaderNames), std::end(kGameShaderNames));
    for (const char* sheet : kMenuSheets) {
        names.push_back(sheet);
        names.push_back(std::string(sheet) + "_over");
    }
    for (const std::string& name : names) {
        const CShader* shader = Exact(name);
        ASSERT_NE(shader, nullptr) << name;
        EXPECT_GE(shader->GetPassCount(), 1u) << name;
    }

    // A sheet under the pointer lights up.
    const auto brightness = [](const CShader* shader) {
        CMaterial material;
        shader->GetPass(0)->EvaluateMaterial(0.0f, &material);
        return material.Diffuse.r + material.Diffuse.g + material.Diffuse.b + material.Emissive.r +
               material.Emissive.g + material.Emissive.b;
    };
    for (const char* sheet : kMenuSheets)
        EXPECT_GT(brightness(Exact(std::string(sheet) + "_over")), brightness(Exact(sheet))) << sheet;

    // For each ribbon shader, every lit pass must have an emissive sum above zero at t = 0; an
    // unlit pass passes whatever its colours.
    for (const char* name : kRibbonShaders) {
        const CShader* shader = Exact(name);
        for (uint32_t i = 0; i < shader->GetPassCount(); ++i) {
            const CShaderPass* pass = shader->GetPass(i);
            float emissive = 0.0f;
            for (int c = 0; c < 3; ++c)
                emissive += pass->m_Emissive[c].Evaluate(0.0f);
            EXPECT_TRUE(!pass->m_bLighting || emissive > 0.0f) << name << " pass " << i << " draws black";
        }
    }
}

}  // namespace

}  // namespace shader_script_test
