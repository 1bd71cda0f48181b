/*
 * Supplies the scene-object tests' recording device, graphics handler and named entries, along
 * with helpers. The helpers build model resources with the model tool, add hand-made resources
 * that hold no model, write the text of a one-tag model, and compute a turn by hand to check
 * matrices against. SetUp must succeed before any resource is added, since each resource points at
 * the device and is appended to the handler's list.
 */
#include "tests/game/scene/SceneObjectFixture.h"

#include <cmath>
#include <cstring>

#include "engine/graphics/Gfx.h"
#include "engine/graphics/Model.h"
#include "game/scene/ConnectorKinds.h"
#include "tests/support/ToolModel.h"

void SceneObjectTest::SetUp() {
    // Each of the three steps reports success as 1; any other value stops the test.
    ASSERT_EQ(m_Device.InitForTest(64, 0, 0), 1);
    ASSERT_EQ(m_Gfx.Init(&m_Device), 1);
    ASSERT_EQ(RegisterConnectorKinds(&m_Entries), 1);
}

CGfx* SceneObjectTest::AddResource(const char* name, uint32_t kind, CModel* model) {
    auto* gfx = new CGfx;
    // The name is copied by its length, without the terminating null.
    gfx->m_sName.Assign(name, static_cast<uint32_t>(strlen(name)));
    gfx->m_pDevice = &m_Device;
    gfx->m_nKind = kind;
    gfx->m_pResource = model;
    // Only the model kind is marked loaded.
    gfx->m_bLoaded = kind == kGfxModel ? 1 : 0;
    m_Gfx.m_pResources->Append(gfx);
    return gfx;
}

CGfx* SceneObjectTest::AddModel(const char* name, const std::string& text) {
    std::string error;
    CGfx* gfx = AddToolModelResource(&m_Gfx, &m_Device, name, text, &error);
    if (!gfx)
        ADD_FAILURE() << name << ": " << error;
    return gfx;
}

CGfx* SceneObjectTest::AddTexture(const char* name) {
    return AddResource(name, kGfxTexture, nullptr);
}

CGfx* SceneObjectTest::AddEmptyModel(const char* name) {
    return AddResource(name, kGfxModel, new CModel);
}

std::string OneTagModel(const char* tag) {
    return std::string("frames 10\n"
                       "part box size 1 1 1\n"
                       "end\n"
                       "tag ") +
           tag +
           "\n"
           "end\n"
           "sphere 0 0 0 0.5\n"
           "box 0 0 0 0.5 0.5 0.5\n";
}

void ExpectNear(const CVector3& actual, const CVector3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

CVector3 TurnByHand(const CVector3& v, const CVector3& scale, const CVector3& rot) {
    // Scale is applied first, per axis, before any turn.
    double x = v.x * scale.x, y = v.y * scale.y, z = v.z * scale.z;
    // About x: y towards z.
    double c = std::cos(rot.x), s = std::sin(rot.x);
    // With rot.x = pi/2, (0, 1, 0) becomes (0, 0, 1): c = 0 and s = 1 give ny = 0 and nz = 1.
    double ny = y * c - z * s, nz = y * s + z * c;
    y = ny;
    z = nz;
    // About z: x towards y.
    c = std::cos(rot.z);
    s = std::sin(rot.z);
    // With rot.z = pi/2, (1, 0, 0) becomes (0, 1, 0).
    double nx = x * c - y * s;
    ny = x * s + y * c;
    x = nx;
    y = ny;
    // About y: z towards x.
    c = std::cos(rot.y);
    s = std::sin(rot.y);
    // With rot.y = pi/2, (1, 0, 0) becomes (0, 0, -1), and (0, 0, 1) becomes (1, 0, 0).
    nx = x * c + z * s;
    nz = -x * s + z * c;
    // The work is done in double and narrowed to float once, at the end.
    return CVector3(static_cast<float>(nx), static_cast<float>(y), static_cast<float>(nz));
}
