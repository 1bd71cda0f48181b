/*
 * Checks what CConnectionList::Draw asks of the recording device. The call log after a mark must
 * match, in order, one world transform, then for each visible link and each shader pass: the
 * pass's render state set, a triangle-strip ribbon, and the state put back. Ribbon works out the
 * expected strip call from a path's point count. DrawCalls trims the log to the three call kinds
 * the expectations name. The fixture's two-pass shader gives each pass its own state to look for.
 * One further test reads the vertex pool back to check the ribbon's colour and width.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/MatrixStack.h"
#include "engine/graphics/Polyline.h"
#include "engine/graphics/RenderCodes.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/VertexBuffer.h"
#include "game/flow/Connection.h"
#include "game/flow/ConnectionList.h"
#include "tests/game/flow/ConnectionFixture.h"
#include "tests/support/RibbonVertex.h"

namespace connection_list_draw_test {

namespace {

// True only when prefix sits at position 0; rfind starting from 0 cannot match anywhere later in
// the line.
bool StartsWith(const std::string& line, const char* prefix) {
    return line.rfind(prefix, 0) == 0;
}

// The world transforms, render states and draws asked for since the mark.
std::vector<std::string> DrawCalls(const std::vector<std::string>& calls, size_t mark) {
    // Calls before mark come from setup such as building elements and shader passes, so they are
    // skipped; any other kind of recorded call is dropped so the expected lists stay short.
    std::vector<std::string> kept;
    for (size_t i = mark; i < calls.size(); ++i) {
        if (StartsWith(calls[i], "SetTransform ") || StartsWith(calls[i], "SetRenderState ") ||
            StartsWith(calls[i], "DrawPrimitive "))
            kept.push_back(calls[i]);
    }
    return kept;
}

// A triangle strip of the ribbon of a path of that many points.
std::string Ribbon(int points, bool bClosed) {
    // Each path point gives two vertices, a closed loop adds two more, and a strip of n vertices
    // has n - 2 triangles: 32 closed points give 64 + 2 - 2 = 64, and an open two-point rope gives
    // 4 - 2 = 2.
    return "DrawPrimitive " + std::to_string(kPrimitiveTriangleStrip) + " 0 " +
           std::to_string(2 * points + (bClosed ? 2 : 0) - 2);
}

// Compared as a whole entry, so the recorded world-transform call must have nothing after the
// transform code.
const std::string kWorld = "SetTransform " + std::to_string(kTransformWorld);

class ConnectionListDrawTest : public ConnectionListTest {
protected:
    void SetUp() override {
        ConnectionListTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        // Two passes, each leaving its own mark: wireframe fill, then lighting off.
        m_Shader.AppendPass()->m_nFillMode = kFillWireframe;
        m_Shader.AppendPass()->m_bLighting = 0;
    }

    // A stopped rope between two hooks: a path of two points.
    CConnection* AddRope(float y, CShader* shader) {
        ConnectionPoint* a = AddPoint(kLinkHook, CVector3(0.0f, y, 0.0f));
        ConnectionPoint* b = AddPoint(kLinkHook, CVector3(2.0f, y, 0.0f));
        CConnection* rope = m_pList->Create(a, b, shader);
        EXPECT_NE(rope, nullptr);
        return rope;
    }

    std::vector<std::string> DrawSinceMark() {
        const size_t mark = m_Scene.m_Device.m_Calls.size();
        m_pList->Draw();
        return DrawCalls(m_Scene.m_Device.m_Calls, mark);
    }

    // Declared in the derived fixture, so it is built after the base's m_Scene and gets the
    // address of a device that is already constructed.
    CShader m_Shader{&m_Scene.m_Device};
};

TEST_F(ConnectionListDrawTest, EveryVisibleLinkThroughEveryPassOfItsShader) {
    ConnectionPoint* wheelA = AddPoint(kLinkWheel, CVector3(0.0f, -2.0f, 0.0f), 0.5f);
    ConnectionPoint* wheelB = AddPoint(kLinkWheel, CVector3(2.0f, -2.0f, 0.0f), 0.3f);
    ASSERT_NE(m_pList->Create(wheelA, wheelB, &m_Shader), nullptr);
    // The hidden rope sits between the belt and the visible rope in the list; it must add no calls
    // at all.
    AddRope(0.0f, &m_Shader)->m_bVisible = 0;
    AddRope(1.0f, &m_Shader);
    m_pList->Update(0);

    // The world transform is the top of the device's stack.
    CMatrixStack* stack = m_Scene.m_Device.m_pWorldStack;
    ASSERT_NE(stack, nullptr);
    stack->Push();
    stack->Translate(1.0f, 2.0f, 3.0f);
    // Set to identity so that the later memcmp proves Draw itself loaded the stack's top,
    // translation included, into the world transform.
    m_Scene.m_Device.m_Transforms[kTransformWorld] = CMatrix::Identity();
    // The belt comes before the rope, as in list order, and each pass brackets its ribbon with the
    // state it sets and the value it puts back.
    const std::vector<std::string> expected = {
        kWorld,
        "SetRenderState 1 1", Ribbon(32, true), "SetRenderState 1 2",
        "SetRenderState 40 0", Ribbon(32, true), "SetRenderState 40 1",
        "SetRenderState 1 1", Ribbon(2, false), "SetRenderState 1 2",
        "SetRenderState 40 0", Ribbon(2, false), "SetRenderState 40 1",
    };
    EXPECT_EQ(DrawSinceMark(), expected);
    EXPECT_EQ(std::memcmp(&m_Scene.m_Device.m_Transforms[kTransformWorld], &stack->GetTop(), sizeof(CMatrix)), 0);
    stack->Pop();
}

TEST_F(ConnectionListDrawTest, TheRibbonIsWhiteAndThreeHundredthsWide) {
    AddRope(1.0f, &m_Shader);
    m_pList->Update(0);
    m_pList->Draw();
    CRecordingRenderDevice::BufferRecord* pool =
        m_Scene.m_Device.VertexBuffer(m_Scene.m_Device.m_pPoolPCT2->GetHandle());
    ASSERT_NE(pool, nullptr);
    // The rope is the only link, so the pool's first four vertices are its first two path points,
    // each one a pair across the ribbon.
    ASSERT_GE(pool->bytes.size(), 4 * sizeof(RibbonVertex));
    RibbonVertex v[4];
    std::memcpy(v, pool->bytes.data(), sizeof v);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(v[i].color, 0xFFFFFFFFu) << "vertex " << i;
    for (int i = 0; i < 4; i += 2) {
        // Vertices 0-1 and 2-3 each straddle one path point, so the distance between them is the
        // full ribbon width.
        const float width = std::hypot(v[i].x - v[i + 1].x, v[i].y - v[i + 1].y, v[i].z - v[i + 1].z);
        EXPECT_NEAR(width, 0.03f, 1e-6f) << "point " << i / 2;
    }
}

TEST_F(ConnectionListDrawTest, WhatIsDrawnWithoutAShaderOrVisibility) {
    struct Case {
        const char* name;
        bool bShader;
        int32_t visible;
        bool bLooseEnd;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"invisible", true, 0, false, {kWorld}},
        {"no shader: once, without states", false, 1, false, {kWorld, Ribbon(2, false)}},
        {"a loose end is drawn too", true, 1, true,
         {kWorld, "SetRenderState 1 1", Ribbon(2, false), "SetRenderState 1 2", "SetRenderState 40 0",
          Ribbon(2, false), "SetRenderState 40 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared in each case so that only the rope added here is drawn.
        m_pList->Clear();
        CConnection* rope = AddRope(0.0f, c.bShader ? &m_Shader : nullptr);
        // The path is built while the rope is visible and whole, so the changes below affect
        // drawing alone; the loose-end case still draws its two points.
        m_pList->Update(0);
        rope->m_bVisible = c.visible;
        if (c.bLooseEnd)
            rope->m_pEndB = nullptr;
        EXPECT_EQ(DrawSinceMark(), c.expected);
    }
}

}  // namespace

}  // namespace connection_list_draw_test
