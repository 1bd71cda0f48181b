// The fuze drawn on the recording device: one ribbon of 32 samples a piece over each stretch
// that has not burnt, through every pass of its shader, or once without one.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/graphics/RenderCodes.h"
#include "engine/graphics/RenderDevice.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/VertexBuffer.h"
#include "game/app/Game.h"
#include "game/flow/FuzePath.h"
#include "tests/game/flow/FuzePathFixture.h"
#include "tests/support/RibbonVertex.h"
#include "tools/render/RecordingRenderDevice.h"

namespace fuze_path_draw_test {

namespace {

using Intervals = std::vector<std::vector<float>>;

constexpr float kLength = 2.0f;
constexpr int kSamples = 32;

// The points a piece from start to end has on the straight fuze, whose fraction is its spline's
// parameter: both ends, and every one of the 32 samples from the start up to the end.
int PiecePoints(float start, float end) {
    int points = 2;
    for (int j = 0; j < kSamples; ++j) {
        const float s = static_cast<float>(j) / kSamples;
        points += s >= start && s < end ? 1 : 0;
    }
    return points;
}

std::string Ribbon(int points) {
    return "DrawPrimitive " + std::to_string(kPrimitiveTriangleStrip) + " 0 " + std::to_string(2 * points - 2);
}

struct DrawCase {
    const char* name;
    float keyGap;  // the second key's distance from the first
    Intervals burnt;
    Intervals pieces;  // {start, end} in drawing order
    friend void PrintTo(const DrawCase& c, std::ostream* out) { *out << c.name; }
};

class FuzeDrawTest : public FuzePathTest, public ::testing::WithParamInterface<DrawCase> {
protected:
    void SetUp() override {
        FuzePathTest::SetUp();
        if (HasFatalFailure())
            return;
        // Two passes, each leaving its own mark: wireframe fill, then lighting off.
        m_pShader = std::make_unique<CShader>(m_game->m_pRenderDevice);
        m_pShader->AppendPass()->m_nFillMode = kFillWireframe;
        m_pShader->AppendPass()->m_bLighting = 0;
    }

    CRecordingRenderDevice& Device() const { return *RecordingDevice(); }

    // The draws and render states asked for by the path's Draw.
    std::vector<std::string> DrawCalls(CFuzePath* path) {
        const size_t mark = Device().m_Calls.size();
        path->Draw();
        std::vector<std::string> kept;
        for (size_t i = mark; i < Device().m_Calls.size(); ++i) {
            const std::string& call = Device().m_Calls[i];
            if (call.rfind("SetRenderState ", 0) == 0 || call.rfind("DrawPrimitive ", 0) == 0)
                kept.push_back(call);
        }
        return kept;
    }

    std::unique_ptr<CShader> m_pShader;
};

TEST_P(FuzeDrawTest, DrawsEveryUnburntPieceThroughEachPass) {
    const DrawCase& c = GetParam();
    CFuzePath* path = LayFuzeOfLength(c.keyGap, m_pShader.get(), c.burnt);
    ASSERT_NE(path, nullptr);

    std::vector<std::string> expected;
    for (const std::vector<float>& piece : c.pieces) {
        const std::string ribbon = Ribbon(PiecePoints(piece[0], piece[1]));
        expected.insert(expected.end(), {"SetRenderState 1 1", ribbon, "SetRenderState 1 2", "SetRenderState 40 0",
                                         ribbon, "SetRenderState 40 1"});
    }
    EXPECT_EQ(DrawCalls(path), expected);
    EXPECT_EQ(path->m_nPiecesDrawn, c.pieces.size());
}

INSTANTIATE_TEST_SUITE_P(
    Pieces, FuzeDrawTest,
    ::testing::Values(DrawCase{"Unburnt", kLength, {}, {{0.0f, 1.0f}}},
                      DrawCase{"GapInTheMiddle", kLength, {{0.4f, 0.6f}}, {{0.0f, 0.4f}, {0.6f, 1.0f}}},
                      DrawCase{"BurntStart", kLength, {{0.0f, 0.3f}}, {{0.3f, 1.0f}}},
                      DrawCase{"AllBurnt", kLength, {{0.0f, 1.0f}}, {}},
                      // Two stretches that touch draw nothing between them.
                      DrawCase{"TouchingStretches", kLength, {{0.2f, 0.5f}, {0.5f, 0.7f}}, {{0.0f, 0.2f}, {0.7f, 1.0f}}},
                      DrawCase{"TwoKeysAtOnePlace", 0.0f, {}, {}}),
    [](const ::testing::TestParamInfo<DrawCase>& info) { return info.param.name; });

TEST_P(FuzeDrawTest, WithoutAShaderEachPieceIsDrawnOncePlainly) {
    const DrawCase& c = GetParam();
    CFuzePath* path = LayFuzeOfLength(c.keyGap, nullptr, c.burnt);
    ASSERT_NE(path, nullptr);

    std::vector<std::string> expected;
    for (const std::vector<float>& piece : c.pieces)
        expected.push_back(Ribbon(PiecePoints(piece[0], piece[1])));
    EXPECT_EQ(DrawCalls(path), expected);
    EXPECT_EQ(path->m_nPiecesDrawn, c.pieces.size());
}

TEST_F(FuzePathTest, WithAllOfItBurntNothingStartsBeyondTheEnd) {
    CFuzePath* path = LayFuzeOfLength(kLength);
    ASSERT_NE(path, nullptr);
    const CFuzePath::Interval* all = path->AddInterval(0.0f, 1.0f, nullptr);
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(path->NextStart(1.0f, all), 1.0f);
    EXPECT_EQ(path->NextStart(0.0f, nullptr), 0.0f);
}

// The last piece's ribbon runs from its start to its end, 0.03 wide and white.
TEST_F(FuzePathTest, APieceRunsFromItsStartToItsEndWhiteAndThreeHundredthsWide) {
    CFuzePath* path = LayFuzeOfLength(kLength);
    ASSERT_NE(path, nullptr);
    ASSERT_NE(path->AddInterval(0.0f, 0.3f, nullptr), nullptr);
    ASSERT_NE(path->AddInterval(0.7f, 1.0f, nullptr), nullptr);
    path->Draw();
    ASSERT_EQ(path->m_nPiecesDrawn, 1u);

    CRecordingRenderDevice* device = RecordingDevice();
    CRecordingRenderDevice::BufferRecord* pool = device->VertexBuffer(device->m_pPoolPCT2->GetHandle());
    ASSERT_NE(pool, nullptr);
    const int points = PiecePoints(0.3f, 0.7f);
    ASSERT_GE(pool->bytes.size(), 2 * points * sizeof(RibbonVertex));
    std::vector<RibbonVertex> v(2 * points);
    std::memcpy(v.data(), pool->bytes.data(), v.size() * sizeof(RibbonVertex));
    const float ends[2] = {0.3f * kLength, 0.7f * kLength};
    for (int end = 0; end < 2; ++end) {
        const RibbonVertex& a = v[end == 0 ? 0 : 2 * points - 2];
        const RibbonVertex& b = v[end == 0 ? 1 : 2 * points - 1];
        EXPECT_NEAR((a.x + b.x) / 2, ends[end], 1e-5f) << "end " << end;
        EXPECT_NEAR(std::hypot(a.x - b.x, a.y - b.y, a.z - b.z), 0.03f, 1e-6f) << "end " << end;
        EXPECT_EQ(a.color, 0xFFFFFFFFu);
    }
}

}  // namespace

}  // namespace fuze_path_draw_test
