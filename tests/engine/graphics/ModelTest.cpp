/*
 * Exercises CModel against a recording render device: each test builds a model file in memory from
 * the TwoFrameSquare description, loads it, and checks what the model and the device hold
 * afterwards. The ModelTest fixture owns one CRecordingRenderDevice, so the buffer counts and
 * recorded calls a test sees come only from that test's own loads, draws and frees. The reading
 * tests compare the loaded header, index, vertex, tag and volume data with the source bytes. They
 * also require every refused file or failing device step to leave the model empty, with no model
 * buffers left on the device. The drawing and volume tests then use a loaded model to check
 * recorded draw calls, blended vertices, per-frame bounds, ray picks, frustum tests and
 * model-to-model overlap.
 */
#include "engine/graphics/Model.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Class.h"
#include "engine/core/Frustum.h"
#include "engine/core/LogFile.h"
#include "engine/graphics/IndexBuffer.h"
#include "engine/graphics/RenderCodes.h"
#include "engine/graphics/VertexBuffer.h"
#include "tests/engine/graphics/ModelBytes.h"
#include "tests/support/MatrixBuilders.h"
#include "tests/support/TempDir.h"
#include "tools/render/RecordingRenderDevice.h"

namespace model_test {

namespace {

using BufferRecord = CRecordingRenderDevice::BufferRecord;

// Absolute tolerance for blended positions, texture coordinates and normals, whose halfway values
// come from float arithmetic rather than being copied from the file.
constexpr float kTolerance = 1e-5f;

class ModelTest : public ::testing::Test {
protected:
    // Every test starts from a freshly set up device with 64 as the first InitForTest argument;
    // BlendingRefusesFramesPoolsAndLocksItCannotUse shows devices set up with 3 or 0 there
    // refusing a four-vertex blend.
    void SetUp() override { ASSERT_EQ(m_device.InitForTest(64, 0, 0), 1); }

    // Serializes the description into bytes and returns LoadFromMemory's result, which the tests
    // treat as 1 for a successful load and 0 for a refusal.
    int Load(CModel* model, const TestModel& source) {
        const std::vector<uint8_t> bytes = source.Bytes();
        return model->LoadFromMemory(&m_device, bytes.data(), bytes.size());
    }

    // Buffers the device still holds besides its own pool.
    int LiveModelBuffers() const {
        // Vertex buffers count only when they are in kPoolManaged, which leaves out the device's
        // own blending pool, while index buffers count whenever they are not released. After a
        // refused load or a Free the tests expect 0, and after one good load they expect 2.
        int live = 0;
        for (size_t i = 0; i < m_device.m_VertexBuffers.size(); ++i)
            live += !m_device.m_VertexBuffers[i].released && m_device.m_VertexBuffers[i].pool == kPoolManaged ? 1 : 0;
        for (const BufferRecord& record : m_device.m_IndexBuffers)
            live += record.released ? 0 : 1;
        return live;
    }

    // Dereferences both the model's buffer pointer and the lookup result, so it is only called on
    // a model that loaded successfully.
    const BufferRecord& Vertices(const CModel& model) {
        return *m_device.VertexBuffer(model.m_pVertexBuffer->GetHandle());
    }

    CRecordingRenderDevice m_device;
};

// Passes first as the left operand of CMatrix::Multiply; the scale-then-translate case below
// expects the translation to stay unscaled.
CMatrix Then(const CMatrix& first, const CMatrix& second) {
    CMatrix out;
    CMatrix::Multiply(&out, first, second);
    return out;
}

::testing::AssertionResult IsEmpty(const CModel& model) {
    // A cleared model must match an all-zero header byte for byte, so any header field left over
    // from a refused or freed load fails here.
    const uint8_t zeros[sizeof(CModelHeader)] = {};
    if (memcmp(&model.m_Header, zeros, sizeof zeros) != 0)
        return ::testing::AssertionFailure() << "the header is not cleared";
    // Every owned pointer and both volume counts must be zero, so a partly built model that kept a
    // single buffer or array is reported.
    if (model.m_pIndexBuffer || model.m_pVertexBuffer || model.m_pTagNames || model.m_ppTagMatrices ||
        model.m_pSpheres || model.m_pBoxes || model.m_nSpheres || model.m_nBoxes)
        return ::testing::AssertionFailure() << "something is still held";
    if (model.IsValid())
        return ::testing::AssertionFailure() << "it is valid";
    return ::testing::AssertionSuccess();
}

// Copies the vertex array's raw bytes so they can be compared whole with the device's recorded
// buffer contents.
std::vector<uint8_t> VertexBytes(const std::vector<TestVertex>& vertices) {
    std::vector<uint8_t> bytes(vertices.size() * sizeof(TestVertex));
    memcpy(bytes.data(), vertices.data(), bytes.size());
    return bytes;
}

// ---------------------------------------------------------------------------------------------
// Reading

TEST_F(ModelTest, ReadsEveryPartOfTheFileAsWritten) {
    const TestModel source = TwoFrameSquare();
    CModel model;
    ASSERT_EQ(Load(&model, source), 1);
    EXPECT_EQ(model.IsValid(), 1);
    // The counts are those of TwoFrameSquare: two frames of four vertices, two triangles from six
    // indices, and two tags.
    EXPECT_EQ(model.GetFrameCount(), 2u);
    EXPECT_EQ(model.GetTriangleCount(), 2u);
    EXPECT_EQ(model.GetVertexCount(), 4u);
    EXPECT_EQ(model.GetTagCount(), 2u);
    // The header is kept as read, the 64 uninterpreted bytes with it.
    const std::vector<uint8_t> bytes = source.Bytes();
    EXPECT_EQ(memcmp(&model.m_Header, bytes.data(), sizeof(CModelHeader)), 0);

    ASSERT_NE(model.m_pIndexBuffer, nullptr);
    EXPECT_EQ(model.m_pIndexBuffer->GetFormat(), static_cast<uint32_t>(kFormatIndex16));
    EXPECT_EQ(model.m_pIndexBuffer->GetPool(), static_cast<uint32_t>(kPoolManaged));
    const BufferRecord* indices = m_device.IndexBuffer(model.m_pIndexBuffer->GetHandle());
    ASSERT_NE(indices, nullptr);
    // The file stores indices as 32-bit words (see IndicesKeepTheirLow16Bits), but the buffer is
    // 16-bit, so six indices take 12 bytes.
    const uint16_t expectedIndices[6] = {0, 1, 2, 2, 1, 3};
    ASSERT_EQ(indices->bytes.size(), sizeof expectedIndices);
    EXPECT_EQ(memcmp(indices->bytes.data(), expectedIndices, sizeof expectedIndices), 0);
    // Neither buffer may be left locked once loading has filled it.
    EXPECT_FALSE(indices->locked);

    ASSERT_NE(model.m_pVertexBuffer, nullptr);
    EXPECT_EQ(model.m_pVertexBuffer->GetFormat(), 0x112u);
    EXPECT_EQ(model.m_pVertexBuffer->GetPool(), static_cast<uint32_t>(kPoolManaged));
    // The vertex buffer holds both frames back to back, eight vertices in all, exactly as the file
    // wrote them.
    EXPECT_EQ(Vertices(model).bytes, VertexBytes(source.vertices));
    EXPECT_FALSE(Vertices(model).locked);

    EXPECT_STREQ(model.GetTagName(0), "Gear");
    // A name filling all 16 bytes still ends.
    EXPECT_STREQ(model.GetTagName(1), "SixteenCharsLong");
    // A tag index past the last tag yields an empty name rather than null.
    EXPECT_STREQ(model.GetTagName(2), "");
    for (uint32_t frame = 0; frame < 2; ++frame) {
        for (uint32_t tag = 0; tag < 2; ++tag) {
            const CMatrix* matrix = model.GetTagMatrix(frame, tag);
            ASSERT_NE(matrix, nullptr);
            // Matrices are stored frame by frame, so frame 1, tag 0 is source entry 1 × 2 + 0 = 2.
            // Each matrix is 16 floats, which is 64 bytes.
            EXPECT_EQ(memcmp(matrix->m_f, source.tagMatrices[frame * 2 + tag].data(), 64), 0)
                << "frame " << frame << " tag " << tag;
        }
    }
    // An out-of-range frame or tag index yields null.
    EXPECT_EQ(model.GetTagMatrix(2, 0), nullptr);
    EXPECT_EQ(model.GetTagMatrix(0, 2), nullptr);

    ASSERT_EQ(model.m_nSpheres, 1u);
    // A sphere is 4 floats (16 bytes) and a box is 15 floats (60 bytes), and both are kept as
    // read.
    EXPECT_EQ(memcmp(model.m_pSpheres, source.spheres[0].data(), 16), 0);
    ASSERT_EQ(model.m_nBoxes, 1u);
    EXPECT_EQ(memcmp(model.m_pBoxes, source.boxes[0].data(), 60), 0);
}

TEST_F(ModelTest, VersionDecidesValidityAndWhetherVolumesFollow) {
    struct Case {
        uint32_t version;
        int valid;
        uint32_t spheres;
    };
    // Version 0 still loads but is invalid. Version 1 is valid but reads no sphere or box.
    // Versions 2 and 7 read one of each, so the sphere and box counts move together.
    const Case cases[] = {{0, 0, 0}, {1, 1, 0}, {2, 1, 1}, {7, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE("version " + std::to_string(c.version));
        TestModel source = TwoFrameSquare();
        source.version = c.version;
        CModel model;
        ASSERT_EQ(Load(&model, source), 1);
        EXPECT_EQ(model.IsValid(), c.valid);
        EXPECT_EQ(model.m_nSpheres, c.spheres);
        EXPECT_EQ(model.m_nBoxes, c.spheres);
    }
}

TEST_F(ModelTest, AFileOfAnotherMagicLoadsButIsNotValid) {
    TestModel source = TwoFrameSquare();
    // Only the magic differs, and the rest is still read, so counts are available even though
    // IsValid is 0.
    memcpy(source.magic, "UZQ2", 4);
    CModel model;
    ASSERT_EQ(Load(&model, source), 1);
    EXPECT_EQ(model.IsValid(), 0);
    EXPECT_EQ(model.GetTriangleCount(), 2u);
    // The bounds test validity and leave their outputs alone.
    CVector3 min(7, 7, 7);
    CVector3 max(9, 9, 9);
    model.GetBounds(&min, &max, 0);
    EXPECT_EQ(min.x, 7.0f);
    EXPECT_EQ(max.z, 9.0f);
}

TEST_F(ModelTest, WeightListsAreSkipped) {
    TestModel plain = TwoFrameSquare();
    TestModel weighted = plain;
    // Turning the weight flag on adds these words to the file. The loaded buffers and box must
    // still match the plain file, so the words are stepped over rather than read as data.
    weighted.weightFlag = 1;
    weighted.weightWords = {0, 1, 1, 2, 2, 3, 4, 5, 6, 1, 7, 8};
    CModel a;
    CModel b;
    ASSERT_EQ(Load(&a, plain), 1);
    ASSERT_EQ(Load(&b, weighted), 1);
    EXPECT_EQ(Vertices(a).bytes, Vertices(b).bytes);
    EXPECT_EQ(m_device.IndexBuffer(a.m_pIndexBuffer->GetHandle())->bytes,
              m_device.IndexBuffer(b.m_pIndexBuffer->GetHandle())->bytes);
    ASSERT_EQ(b.m_nSpheres, 1u);
    ASSERT_EQ(b.m_nBoxes, 1u);
    EXPECT_EQ(memcmp(b.m_pBoxes, plain.boxes[0].data(), 60), 0);
}

TEST_F(ModelTest, IndicesKeepTheirLow16Bits) {
    TestModel source = TwoFrameSquare();
    // Only the low 16 bits of each 32-bit index survive: 0x10000 becomes 0, 0xFFFF0001 becomes 1
    // and 0x20002 becomes 2. This gives the same square as before.
    source.indices = {0x10000, 0xFFFF0001, 0x20002, 2, 1, 3};
    CModel model;
    ASSERT_EQ(Load(&model, source), 1);
    const uint16_t expected[6] = {0, 1, 2, 2, 1, 3};
    EXPECT_EQ(memcmp(m_device.IndexBuffer(model.m_pIndexBuffer->GetHandle())->bytes.data(), expected, 12), 0);
}

// Files that must be refused whole: the model is left empty, nothing stays on the device.
TEST_F(ModelTest, DamagedFilesAreRefusedAndLeaveNothing) {
    struct Case {
        const char* what;
        TestModel source;
        long size;  // bytes kept when positive, taken off the end when negative, all for 0
    };
    std::vector<Case> cases;
    // Each case starts from a good TwoFrameSquare and applies one change, so a refusal comes from
    // that change alone. The size defaults to 0, which loads every byte.
    auto add = [&cases](const char* what, auto change, long size = 0) {
        TestModel source = TwoFrameSquare();
        change(source);
        cases.push_back({what, source, size});
    };
    // The indices start at byte 92 and run for six 4-byte words, so they end at byte 116.
    constexpr long kIndicesEnd = 92 + 6 * 4;
    add("no triangles", [](TestModel& m) { m.indices.clear(); });
    add("no frames", [](TestModel& m) { m.frames = 0; });
    add("no vertices", [](TestModel& m) { m.vertexCountOverride = 0; });
    add("more triangles than the file holds", [](TestModel& m) { m.triangleCountOverride = 1000; });
    // 0x20000000 triangles × 3 indices × 4 bytes = 0x180000000, which is past 32 bits and reads as
    // 0x80000000 once wrapped.
    add("a triangle count whose bytes pass 32 bits", [](TestModel& m) { m.triangleCountOverride = 0x20000000; });
    add("the largest triangle count", [](TestModel& m) { m.triangleCountOverride = 0xFFFFFFFF; });
    add("more vertices than the file holds", [](TestModel& m) { m.vertexCountOverride = 0x01000000; });
    // 0x10000 frames × 0x10000 vertices = 0x100000000, exactly 2^32, which is 0 when held in 32
    // bits.
    add("frames times vertices past 32 bits", [](TestModel& m) {
        m.frames = 0x10000;
        m.vertexCountOverride = 0x10000;
    });
    add("more tags than the file holds", [](TestModel& m) { m.tagCountOverride = 0x00FFFFFF; });
    // Version 1 ends the file after the tag matrices. With 1000 names but matrices written only
    // for the original two tags, nothing else can fill the space that the count asks for.
    add("tag names written, their matrices not", [](TestModel& m) {
        m.tagNames.resize(1000, "t");
        m.version = 1;
    });
    // With four vertices per frame, 3 is the last valid index, so 4 is the first index out of
    // range.
    add("an index naming the vertex after the last", [](TestModel& m) { m.indices[4] = 4; });
    // 0x10005 cuts to 5, which is still past 3, so the truncation must not hide it.
    add("an index past the vertices once cut to 16 bits", [](TestModel& m) { m.indices[5] = 0x10005; });
    add("an index far past the vertices", [](TestModel& m) { m.indices[0] = 0xFFFF; });
    // Keeps 114 bytes, ending two bytes into the last index.
    add("indices cut short", [](TestModel&) {}, kIndicesEnd - 2);
    // Keeps 216 bytes, which stops 100 bytes into the vertex data.
    add("vertices cut short", [](TestModel&) {}, kIndicesEnd + 100);
    // Version 1 has no volumes after the matrices, so dropping the last 10 bytes cuts into the
    // matrices.
    add("tag matrices cut short", [](TestModel& m) { m.version = 1; }, -10);
    add("a weight list longer than the file", [](TestModel& m) {
        m.weightFlag = 1;
        m.weightWords = {0x40000000};
        m.version = 1;
    });
    add("weight lists missing", [](TestModel& m) {
        m.weightFlag = 1;
        m.version = 1;
    });
    // With no volumes, the two 4-byte counts end the file, and taking 8 bytes off removes both.
    add("volume counts missing", [](TestModel& m) {
        m.spheres.clear();
        m.boxes.clear();
    }, -8);
    // The file writes one sphere and one box, so a count of 2 asks for data that is not there.
    add("more spheres than written", [](TestModel& m) { m.sphereCountOverride = 2; });
    add("more boxes than written", [](TestModel& m) { m.boxCountOverride = 2; });
    // 0xFFFFFFFF spheres × 16 bytes passes 32 bits.
    add("a sphere count past 32-bit bytes", [](TestModel& m) { m.sphereCountOverride = 0xFFFFFFFF; });
    // The box ends the file, so taking four bytes off cuts its last float.
    add("a box cut short", [](TestModel&) {}, -4);

    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = c.source.Bytes();
        // A positive size keeps that many bytes. Otherwise -size bytes are dropped from the end,
        // and a size of 0 drops none.
        const size_t size = c.size > 0 ? static_cast<size_t>(c.size) : bytes.size() - static_cast<size_t>(-c.size);
        ASSERT_LE(size, bytes.size());
        CModel model;
        EXPECT_EQ(model.LoadFromMemory(&m_device, bytes.data(), size), 0);
        EXPECT_TRUE(IsEmpty(model));
        // A refusal must also release whatever the model created on the device while reading.
        EXPECT_EQ(LiveModelBuffers(), 0);
    }
}

TEST_F(ModelTest, ShortHeadersAreRefused) {
    const std::vector<uint8_t> whole = TwoFrameSquare().Bytes();
    // Every length up to and including 92 bytes is refused, even the empty buffer, and the model
    // stays empty.
    for (const size_t size : {size_t{0}, size_t{4}, size_t{91}, size_t{92}}) {
        SCOPED_TRACE(size);
        CModel model;
        EXPECT_EQ(model.LoadFromMemory(&m_device, whole.data(), size), 0);
        EXPECT_TRUE(IsEmpty(model));
    }
}

TEST_F(ModelTest, AFailingDeviceLeavesTheModelEmpty) {
    // Each switch makes one device step fail in turn: creating the index buffer, creating the
    // vertex buffer, or locking. Each switch is turned back off so that the next case fails only
    // at its own step.
    bool* switches[] = {&m_device.m_bFailCreateIndexBuffer, &m_device.m_bFailCreateVertexBuffer,
                        &m_device.m_bFailLock};
    for (bool* failing : switches) {
        *failing = true;
        CModel model;
        EXPECT_EQ(Load(&model, TwoFrameSquare()), 0);
        EXPECT_TRUE(IsEmpty(model));
        EXPECT_EQ(LiveModelBuffers(), 0);
        *failing = false;
    }
    CModel model;
    // A null device with null data is refused, and Load with a null device likewise returns 0.
    EXPECT_EQ(model.LoadFromMemory(nullptr, nullptr, 0), 0);
    EXPECT_EQ(model.Load(nullptr, "whatever.uzq"), 0);
}

TEST_F(ModelTest, LoadingAgainReplacesWhateverWasLoaded) {
    CModel model;
    TestModel other = TwoFrameSquare();
    // The magic makes this load invalid, but it still creates both buffers.
    memcpy(other.magic, "XXXX", 4);
    ASSERT_EQ(Load(&model, other), 1);
    ASSERT_EQ(model.IsValid(), 0);
    // Not valid, but holding buffers: the next load frees them all the same.
    TestModel square = TwoFrameSquare();
    square.frames = 1;
    square.vertices.resize(4);
    square.tagMatrices.resize(2);
    ASSERT_EQ(Load(&model, square), 1);
    EXPECT_EQ(model.GetFrameCount(), 1u);
    // The count is two, not four, because the invalid model's index and vertex buffers were
    // released when the second load began.
    EXPECT_EQ(LiveModelBuffers(), 2);

    TempDir dir;
    // A failed load from a missing file still clears everything the previous load held.
    EXPECT_EQ(model.Load(&m_device, dir.File("missing.uzq").c_str()), 0);
    EXPECT_TRUE(IsEmpty(model));
    EXPECT_EQ(LiveModelBuffers(), 0);
}

TEST_F(ModelTest, FreeReleasesEverythingAndReturnsZero) {
    CModel model;
    ASSERT_EQ(Load(&model, TwoFrameSquare()), 1);
    // Free returns 0 and may be called again on a model that is already empty.
    EXPECT_EQ(model.Free(), 0);
    EXPECT_TRUE(IsEmpty(model));
    EXPECT_EQ(LiveModelBuffers(), 0);
    EXPECT_EQ(model.Free(), 0);
}

// ---------------------------------------------------------------------------------------------
// Drawing

TEST_F(ModelTest, DrawBindsTheBuffersAndDrawsTheFrame) {
    CModel model;
    ASSERT_EQ(Load(&model, TwoFrameSquare()), 1);
    const uint32_t vb = model.m_pVertexBuffer->GetHandle();
    const uint32_t ib = model.m_pIndexBuffer->GetHandle();
    m_device.m_Calls.clear();
    // The call string carries frame 1's starting vertex, 1 × 4 = 4, where BlendFrames' draw from
    // the pool has 0. It also carries the vertex count 4 and the triangle count 2.
    EXPECT_EQ(model.Draw(&m_device, 1), 1);
    const std::vector<std::string> expected = {"SetVertexBuffer 0 " + std::to_string(vb) + " 0",
                                               "SetIndexBuffer " + std::to_string(ib),
                                               "DrawIndexedPrimitive 3 4 0 4 0 2"};
    EXPECT_EQ(m_device.m_Calls, expected);

    m_device.m_Calls.clear();
    // Frames 2 and 0xFFFFFFFF are past the last frame, and an empty model has nothing to draw. All
    // three calls return 0 without recording any device call.
    EXPECT_EQ(model.Draw(&m_device, 2), 0);
    EXPECT_EQ(model.Draw(&m_device, 0xFFFFFFFF), 0);
    CModel empty;
    EXPECT_EQ(empty.Draw(&m_device, 0), 0);
    EXPECT_TRUE(m_device.m_Calls.empty());
}

TEST_F(ModelTest, BlendingHalfwayDrawsTheMidpointOfTheFrames) {
    const TestModel source = TwoFrameSquare();
    CModel model;
    ASSERT_EQ(Load(&model, source), 1);
    m_device.m_Calls.clear();
    // Blending writes the interpolated vertices into the device's own pool buffer and draws from
    // there, leaving both that pool and the model's buffer unlocked.
    ASSERT_EQ(model.BlendFrames(&m_device, 0, 1, 0.5f), 1);

    const uint32_t pool = m_device.m_pPoolPNT1->GetHandle();
    const BufferRecord* blended = m_device.VertexBuffer(pool);
    ASSERT_NE(blended, nullptr);
    EXPECT_FALSE(blended->locked);
    EXPECT_FALSE(Vertices(model).locked);
    const auto* out = reinterpret_cast<const TestVertex*>(blended->bytes.data());
    // (0, 0, -1) and (1, 0, 0) average to (0.5, 0, -0.5), whose length is √0.5, so the normalized
    // result is (√0.5, 0, -√0.5) ≈ (0.707, 0, -0.707).
    const float halfRoot = std::sqrt(0.5f);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // At t = 0.5, vertex i of frame 0 is averaged with vertex i + 4, its counterpart in frame
        // 1.
        const TestVertex& a = source.vertices[static_cast<size_t>(i)];
        const TestVertex& b = source.vertices[static_cast<size_t>(i) + 4];
        EXPECT_NEAR(out[i].x, (a.x + b.x) / 2, kTolerance);
        EXPECT_NEAR(out[i].y, (a.y + b.y) / 2, kTolerance);
        EXPECT_NEAR(out[i].z, (a.z + b.z) / 2, kTolerance);
        EXPECT_NEAR(out[i].u, (a.u + b.u) / 2, kTolerance);
        EXPECT_NEAR(out[i].v, (a.v + b.v) / 2, kTolerance);
        // (0, 0, -1) and (1, 0, 0) meet halfway as a unit vector.
        EXPECT_NEAR(out[i].nx, halfRoot, kTolerance);
        EXPECT_NEAR(out[i].ny, 0.0f, kTolerance);
        EXPECT_NEAR(out[i].nz, -halfRoot, kTolerance);
    }
    const std::string last = m_device.m_Calls.back();
    EXPECT_EQ(last, "DrawIndexedPrimitive 3 0 0 4 0 2");
    // The pool is bound three calls before the end. Its draw starts at vertex 0 because the pool
    // holds only the blended frame.
    EXPECT_EQ(m_device.m_Calls[m_device.m_Calls.size() - 3], "SetVertexBuffer 0 " + std::to_string(pool) + " 0");
}

TEST_F(ModelTest, BlendingAtTheEndsDrawsEitherFrame) {
    const TestModel source = TwoFrameSquare();
    CModel model;
    ASSERT_EQ(Load(&model, source), 1);
    for (const float t : {0.0f, 1.0f}) {
        SCOPED_TRACE(t);
        ASSERT_EQ(model.BlendFrames(&m_device, 0, 1, t), 1);
        const auto* out =
            reinterpret_cast<const TestVertex*>(m_device.VertexBuffer(m_device.m_pPoolPNT1->GetHandle())->bytes.data());
        // t = 0 must reproduce frame 0 and t = 1 must reproduce frame 1 to float precision, hence
        // EXPECT_FLOAT_EQ rather than kTolerance.
        const TestVertex* expected = &source.vertices[t == 0.0f ? 0 : 4];
        for (int i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(out[i].x, expected[i].x);
            EXPECT_FLOAT_EQ(out[i].y, expected[i].y);
            EXPECT_FLOAT_EQ(out[i].nz, expected[i].nz);
            EXPECT_FLOAT_EQ(out[i].u, expected[i].u);
        }
    }
}

TEST_F(ModelTest, BlendingRefusesFramesPoolsAndLocksItCannotUse) {
    CModel model;
    ASSERT_EQ(Load(&model, TwoFrameSquare()), 1);
    m_device.m_Calls.clear();
    // Frame 2 does not exist, whichever side it is given on, and both calls are refused before any
    // device call.
    EXPECT_EQ(model.BlendFrames(&m_device, 0, 2, 0.5f), 0);
    EXPECT_EQ(model.BlendFrames(&m_device, 2, 0, 0.5f), 0);
    EXPECT_TRUE(m_device.m_Calls.empty());

    m_device.m_bFailLock = true;
    EXPECT_EQ(model.BlendFrames(&m_device, 0, 1, 0.5f), 0);
    m_device.m_bFailLock = false;
    // A failed lock must leave the pool unlocked afterwards.
    EXPECT_FALSE(m_device.VertexBuffer(m_device.m_pPoolPNT1->GetHandle())->locked);

    CRecordingRenderDevice small;
    ASSERT_EQ(small.InitForTest(3, 0, 0), 1);
    CModel other;
    const std::vector<uint8_t> bytes = TwoFrameSquare().Bytes();
    ASSERT_EQ(other.LoadFromMemory(&small, bytes.data(), bytes.size()), 1);
    // The model has 4 vertices per frame, so a device set up with 3 refuses the blend, and so does
    // one set up with 0.
    EXPECT_EQ(other.BlendFrames(&small, 0, 1, 0.5f), 0);
    CRecordingRenderDevice none;
    ASSERT_EQ(none.InitForTest(0, 0, 0), 1);
    EXPECT_EQ(model.BlendFrames(&none, 0, 1, 0.5f), 0);
}

TEST_F(ModelTest, BoundsOfEachFrame) {
    TestModel source = TwoFrameSquare();
    // Vertex 6 is the third vertex of frame 1 (indices 4 to 7). Moving it to z = -3 sets only
    // frame 1's minimum z, which shows that frames are measured separately.
    source.vertices[6].z = -3.0f;
    CModel model;
    ASSERT_EQ(Load(&model, source), 1);
    struct Case {
        uint32_t frame;
        CVector3 min;
        CVector3 max;
    };
    const Case cases[] = {{0, {-1, -1, 0}, {1, 1, 0}}, {1, {1, 3, -3}, {3, 5, 6}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        CVector3 min(0, 0, 0);
        CVector3 max(0, 0, 0);
        model.GetBounds(&min, &max, c.frame);
        EXPECT_EQ(min.x, c.min.x);
        EXPECT_EQ(min.y, c.min.y);
        EXPECT_EQ(min.z, c.min.z);
        EXPECT_EQ(max.x, c.max.x);
        EXPECT_EQ(max.y, c.max.y);
        EXPECT_EQ(max.z, c.max.z);
    }
    // Taking bounds must leave the model's vertex buffer unlocked.
    EXPECT_FALSE(Vertices(model).locked);

    // Past the last frame, through a failing lock, or on an empty model: untouched.
    CVector3 min(8, 8, 8);
    CVector3 max(9, 9, 9);
    model.GetBounds(&min, &max, 2);
    m_device.m_bFailLock = true;
    model.GetBounds(&min, &max, 0);
    m_device.m_bFailLock = false;
    CModel empty;
    empty.GetBounds(&min, &max, 0);
    // 8 and 9 are sentinels, and all three calls above must leave them as they were.
    EXPECT_EQ(min.x, 8.0f);
    EXPECT_EQ(max.x, 9.0f);
}

// ---------------------------------------------------------------------------------------------
// Bounding volumes

// A sphere of radius 1 at the origin and a box of half extents (1, 2, 0.5) at x = 5.
class ModelVolumeTest : public ModelTest {
protected:
    // Loading is skipped when the base SetUp's ASSERT failed, because that ASSERT only returns
    // from ModelTest::SetUp.
    void SetUp() override {
        ModelTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(Load(&m_model, TwoFrameSquare()), 1);
    }
    CModel m_model;
};

TEST_F(ModelVolumeTest, RayPickFindsTheNearestVolume) {
    struct Case {
        const char* what;
        CVector3 origin;
        CVector3 direction;
        CMatrix matrix;
        int hit;
        float distance;
    };
    // The sphere has radius 1 at the origin, and the box spans x 4 to 6, y -2 to 2 and z -0.5 to
    // 0.5. From z = -10, the sphere's surface is at distance 9 and the box face at 9.5. From x =
    // 10 heading -x, the box face at x = 6 (distance 4) beats the sphere (distance 9). Scaled by
    // 2, the radius becomes 2, and a ray 1.5 from the centre meets the sphere at 10 − √(4 − 2.25)
    // ≈ 8.677.
    const Case cases[] = {
        {"a miss", {0, 5, -10}, {0, 0, 1}, CMatrix::Identity(), 0, FLT_MAX},
        {"the sphere head on", {0, 0, -10}, {0, 0, 1}, CMatrix::Identity(), 1, 9.0f},
        {"the box head on", {5, 0, -10}, {0, 0, 1}, CMatrix::Identity(), 1, 9.5f},
        {"both in a row: the sphere is nearer", {-10, 0, 0}, {1, 0, 0}, CMatrix::Identity(), 1, 9.0f},
        {"both in a row from the other side: the box", {10, 0, 0}, {-1, 0, 0}, CMatrix::Identity(), 1, 4.0f},
        {"from inside the box: its exit", {5, 0, 0}, {0, 1, 0}, CMatrix::Identity(), 1, 2.0f},
        {"the sphere moved away", {0, 0, -10}, {0, 0, 1}, Translation(0, 3, 0), 0, FLT_MAX},
        {"the sphere moved into the ray", {0, 3, -10}, {0, 0, 1}, Translation(0, 3, 0), 1, 9.0f},
        {"the sphere doubled", {0, 1.5f, -10}, {0, 0, 1}, Scale(2, 2, 2), 1, 10.0f - std::sqrt(4.0f - 2.25f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        float distance = -1.0f;
        EXPECT_EQ(m_model.RayPick(c.origin, c.direction, c.matrix, &distance), c.hit);
        // The tolerance scales with the expected distance. On a miss, the output must be FLT_MAX
        // or very close to it, so the -1 it starts as would fail.
        EXPECT_NEAR(distance, c.distance, c.distance * 1e-6f);
    }
}

TEST_F(ModelVolumeTest, CollideVolumeAsksTheFrustumForEachPlacedVolume) {
    struct Case {
        const char* what;
        CPlane plane;  // the frustum's one plane; inside is in front of it
        CMatrix matrix;
        int visible;
    };
    // A plane (a, b, c, d) is positive in front, and a model counts as seen when at least one
    // placed volume reaches the front. With -x − 2.5, the sphere's centre is 2.5 behind against a
    // radius of 1, so it is not seen. Scaled by 3, its radius of 3 crosses the plane. Moved to x =
    // -2, it sits 0.5 behind, within its radius.
    const Case cases[] = {
        {"everything in front", {1, 0, 0, 100}, CMatrix::Identity(), 1},
        {"everything behind", {1, 0, 0, -100}, CMatrix::Identity(), 0},
        {"only the box in front", {1, 0, 0, -3}, CMatrix::Identity(), 1},
        {"only the sphere in front", {-1, 0, 0, 0.5f}, CMatrix::Identity(), 1},
        {"the sphere short of the plane", {-1, 0, 0, -2.5f}, CMatrix::Identity(), 0},
        {"the sphere grown past the plane", {-1, 0, 0, -2.5f}, Scale(3, 3, 3), 1},
        {"the sphere moved past the plane", {-1, 0, 0, -2.5f}, Translation(-2, 0, 0), 1},
        {"both moved behind", {0, 1, 0, 0}, Translation(0, -10, 0), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CFrustum frustum;
        frustum.m_pPlanes->Append(c.plane);
        EXPECT_EQ(m_model.CollideVolume(c.matrix, frustum), c.visible);
    }
}

TEST_F(ModelVolumeTest, CollideModelTestsEveryPairInTheBoardPlane) {
    // The other model: one volume at a time.
    struct Case {
        const char* what;
        std::vector<std::array<float, 4>> spheres;
        std::vector<std::array<float, 15>> boxes;
        CMatrix otherMatrix;
        int overlap;
    };
    const float c = std::cos(0.7853982f);
    // Each box has 15 floats: the centre, the half extents, then three axis rows, which are the
    // unit axes here. turnedBox's rows turn it 45° about z (c ≈ 0.7071), so its corner reaches
    // about 0.707 from its centre along x.
    const std::array<float, 15> unitBox = {0, 0, 0, 0.5f, 0.5f, 0.5f, 1, 0, 0, 0, 1, 0, 0, 0, 1};
    const std::array<float, 15> turnedBox = {0, 0, 0, 0.5f, 0.5f, 0.5f, c, c, 0, -c, c, 0, 0, 0, 1};
    // These cases are measured against m_model's sphere (radius 1) and box (x 4 to 6, y -2 to 2).
    // A 0.5 sphere at y 1.6 is more than 1.5 away, but at y 1.4 it overlaps. After the 0.1 scale,
    // the radius is 0.05 at y 1.1, which is past 1.05. A unit box at x -1.6 has its near face 1.1
    // away, but at -1.4 only 0.9. The turned box reaches x 5.89 from 6.6 but only 6.09 from 6.8.
    // Offsets in z alone never separate anything.
    const std::vector<Case> cases = {
        {"spheres apart", {{0, 0, 0, 0.5f}}, {}, Translation(0, 1.6f, 0), 0},
        {"spheres touching", {{0, 0, 0, 0.5f}}, {}, Translation(0, 1.4f, 0), 1},
        {"spheres far apart in z only", {{0, 0, 0, 0.5f}}, {}, Translation(0, 0, 50), 1},
        {"spheres apart once scaled down", {{0, 0, 0, 0.5f}}, {},
         Then(Scale(0.1f, 0.1f, 0.1f), Translation(0, 1.1f, 0)), 0},
        {"the sphere and a box beside it", {}, {unitBox}, Translation(-1.6f, 0, 0), 0},
        {"the sphere and a box touching it", {}, {unitBox}, Translation(-1.4f, 0, 0), 1},
        {"a sphere touching the box", {{0, 0, 0, 0.5f}}, {}, Translation(6.4f, 0, 0), 1},
        {"a sphere beside the box", {{0, 0, 0, 0.5f}}, {}, Translation(6.6f, 0, 0), 0},
        {"boxes side by side", {}, {unitBox}, Translation(6.6f, 0, 0), 0},
        {"boxes overlapping", {}, {unitBox}, Translation(6.4f, 2.4f, 0), 1},
        {"a turned box reaching with its corner", {}, {turnedBox}, Translation(6.6f, 0, 0), 1},
        {"a turned box out of reach", {}, {turnedBox}, Translation(6.8f, 0, 0), 0},
        {"boxes apart in z only still overlap", {}, {unitBox}, Translation(5, 0, 40), 1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        TestModel source = TwoFrameSquare();
        source.spheres = test.spheres;
        source.boxes = test.boxes;
        CModel other;
        ASSERT_EQ(Load(&other, source), 1);
        EXPECT_EQ(m_model.CollideModel(CMatrix::Identity(), &other, test.otherMatrix), test.overlap);
        // Each pair is tested from both sides, so the result must not depend on which model asks.
        EXPECT_EQ(other.CollideModel(test.otherMatrix, &m_model, CMatrix::Identity()), test.overlap);
    }
    // A null other model yields 0.
    EXPECT_EQ(m_model.CollideModel(CMatrix::Identity(), nullptr, CMatrix::Identity()), 0);
}

TEST_F(ModelVolumeTest, AModelWithoutVolumesIsNeverHitSeenOrTouched) {
    TestModel source = TwoFrameSquare();
    // Version 1 is valid but reads no spheres or boxes, so every volume query has nothing to test.
    source.version = 1;
    CModel bare;
    ASSERT_EQ(Load(&bare, source), 1);
    ASSERT_EQ(bare.IsValid(), 1);
    float distance = 0.0f;
    EXPECT_EQ(bare.RayPick(CVector3(0, 0, -10), CVector3(0, 0, 1), CMatrix::Identity(), &distance), 0);
    // A miss still writes FLT_MAX, overwriting the 0 that was passed in.
    EXPECT_EQ(distance, FLT_MAX);
    CFrustum everything;
    // Even a frustum with no planes appended reports nothing seen for a model without volumes.
    EXPECT_EQ(bare.CollideVolume(CMatrix::Identity(), everything), 0);
    EXPECT_EQ(bare.CollideModel(CMatrix::Identity(), &m_model, CMatrix::Identity()), 0);
    EXPECT_EQ(m_model.CollideModel(CMatrix::Identity(), &bare, CMatrix::Identity()), 0);
}

// ---------------------------------------------------------------------------------------------
// Through the render device

TEST(ModelDeviceTest, LoadModelLogsAndHandsTheModelOver) {
    TempDir dir;
    const std::string good = dir.File("square.uzq");
    const std::vector<uint8_t> bytes = TwoFrameSquare().Bytes();
    // The cut copy keeps 100 bytes, which stops inside the indices (they end at byte 116).
    WriteBytes(good, bytes.data(), bytes.size());
    const std::string bad = dir.File("cut.uzq");
    WriteBytes(bad, bytes.data(), 100);
    const std::string logPath = dir.File("device.log");
    {
        // The log and the device live in this block, so both are destroyed before the log file is
        // read back below.
        CLogFile log(logPath.c_str());
        CRecordingRenderDevice device;
        ASSERT_EQ(device.InitForTest(0, 0, 0, &log), 1);

        CModel* model = nullptr;
        ASSERT_EQ(device.LoadModel(good.c_str(), &model), 1);
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->IsValid(), 1);
        EXPECT_EQ(model->m_pClass, CModel::GetStaticClass());
        // Models handed out by LoadModel go back through FreeModel.
        device.FreeModel(model);

        CModel* failed = nullptr;
        // A refused load still hands over a model object, which is invalid, and the caller frees
        // it like any other.
        EXPECT_EQ(device.LoadModel(bad.c_str(), &failed), 0);
        ASSERT_NE(failed, nullptr);
        EXPECT_EQ(failed->IsValid(), 0);
        device.FreeModel(failed);
    }
    // Each LoadModel call writes one line: the path, then ok or failed after the ellipsis.
    EXPECT_EQ(ReadText(logPath), "loading " + good + "... ok\nloading " + bad + "... failed\n");
}

TEST_F(ModelTest, AModelNeverLoadedHasNoFramesAndIsNotValid) {
    // A default-constructed model that was never loaded reports 0 frames and is invalid, without
    // any Free call.
    const CModel model;
    EXPECT_EQ(model.GetFrameCount(), 0u);
    EXPECT_EQ(model.IsValid(), 0);
}

}  // namespace

}  // namespace model_test
