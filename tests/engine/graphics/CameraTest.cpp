// The camera's view and projection, the quaternion helpers it builds them with, and the pick
// ray and pick volume the render device derives from an applied camera.
#include "engine/graphics/Camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Frustum.h"
#include "engine/core/PlaneList.h"
#include "engine/graphics/BoundingVolumes.h"
#include "engine/graphics/QuaternionOps.h"
#include "engine/graphics/RenderDeviceDX9.h"
#include "engine/platform/ViewportWin32.h"
#include "tests/support/MatrixBuilders.h"
#include "tools/render/RecordingRenderDevice.h"

namespace camera_test {

namespace {

// Tests CCamera's set-up, its view from a position and orientation or from a target, its hand-over
// to a device through Apply, and its perspective and orthographic projections. They also test the
// quaternion helpers the view is built with, and the pick ray and pick volume that
// CRenderDeviceDX9 derives from an applied camera. SetEye and SetTarget only mark the camera
// dirty. The next Apply or BuildMatrices rebuilds it, and a target set this way replaces the
// stored orientation and target distance. The constants describe a 30 degree, 4:3 camera with near
// 0.1 and far 1000, and every expected matrix, span and screen point below is computed from them.
constexpr float kFieldOfView = 0.5235988f;  // 30 degrees
// Four to three, the same shape as the 640 by 480 pick window, so device x and y map to the screen
// evenly.
constexpr float kAspect = 1.3333334f;
constexpr float kNear = 0.1f;
constexpr float kFar = 1000.0f;
// cot(15 degrees) = 2 + sqrt(3) and tan(15 degrees) = 2 - sqrt(3), for the field of view above.
constexpr float kCotHalfFov = 3.7320508f;
// The reciprocal of kCotHalfFov: 3.7320508 x 0.26794919 is about 1. The pick ray's slope per unit
// of view depth is built from this value.
constexpr float kTanHalfFov = 0.26794919f;
// Sine and cosine of 45 degrees, the x, y, z or w component of a quarter-turn quaternion.
const float kRootHalf = std::sqrt(0.5f);

// The game's camera: set up far away, then moved to look at the origin from straight in front.
void SetUpGameCamera(CCamera* camera) {
    // Position (10, 10, -100), identity orientation (0, 0, 0, 1), target distance 40 and
    // projection 0 (perspective). The set-up orientation does not last: after the next build the
    // target at the origin gives no rotation, distance 12.8 and a view that is a translation by
    // (0, 0, 12.8).
    camera->Setup(10.0f, 10.0f, -100.0f, 0.0f, 0.0f, 0.0f, 1.0f, kNear, kFar, 40.0f, kFieldOfView, kAspect, 0);
    camera->SetEye(CVector3(0.0f, 0.0f, -12.8f));
    camera->SetTarget(CVector3(0.0f, 0.0f, 0.0f));
}

// A quarter turn about y: with the camera's conventions the camera then looks along +x.
constexpr CQuaternion kQuarterTurnY{0.0f, 0.70710678f, 0.0f, 0.70710678f};

// Copies the 16 values in array order. MatrixNear reports index i as row i / 4 and column i % 4,
// so the expected arrays below are written row by row.
CMatrix FromElements(const float (&elements)[16]) {
    CMatrix m;
    for (int i = 0; i < 16; ++i)
        m.m_f[i] = elements[i];
    return m;
}

::testing::AssertionResult MatrixNear(const CMatrix& actual, const CMatrix& expected, float tolerance = 1e-5f) {
    // The negated comparison makes a NaN element fail. With tolerance 0 every element must match
    // exactly.
    for (int i = 0; i < 16; ++i) {
        if (!(std::fabs(actual.m_f[i] - expected.m_f[i]) <= tolerance)) {
            auto failure = ::testing::AssertionFailure();
            failure << "element " << i << " (row " << i / 4 << ", column " << i % 4 << ") is " << actual.m_f[i]
                    << ", expected " << expected.m_f[i] << "\nactual:";
            // Prints the whole actual matrix, four values to a line, after the first element that
            // differs.
            for (int k = 0; k < 16; ++k)
                failure << (k % 4 == 0 ? "\n  " : " ") << actual.m_f[k];
            return failure;
        }
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult VectorNear(const CVector3& actual, const CVector3& expected, float tolerance) {
    // Each component is checked on its own against the same tolerance; no distance is computed.
    if (std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance &&
        std::fabs(actual.z - expected.z) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << "), expected ("
                                         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// Equal as rotations: q or -q.
::testing::AssertionResult QuaternionNear(const CQuaternion& actual, const CQuaternion& expected,
                                          float tolerance = 1e-5f) {
    // Tries the expected value as given, then negated. For example, (0, -0.7071, 0, -0.7071)
    // passes against kQuarterTurnY.
    for (const float sign : {1.0f, -1.0f}) {
        if (std::fabs(actual.x - sign * expected.x) <= tolerance && std::fabs(actual.y - sign * expected.y) <= tolerance &&
            std::fabs(actual.z - sign * expected.z) <= tolerance && std::fabs(actual.w - sign * expected.w) <= tolerance)
            return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ", " << actual.w
                                         << "), expected (" << expected.x << ", " << expected.y << ", " << expected.z
                                         << ", " << expected.w << ")";
}

// Wraps TransformPoint so that expected view-space points can be written inline.
CVector3 Transformed(const CMatrix& m, const CVector3& p) {
    CVector3 out;
    m.TransformPoint(&out, p);
    return out;
}

// --- Construction and set-up ------------------------------------------------------------------

TEST(CameraTest, StartsWithIdentityMatricesAndAnEmptyFrustum) {
    CCamera camera;
    EXPECT_TRUE(MatrixNear(camera.m_View, CMatrix::Identity(), 0.0f));
    EXPECT_TRUE(MatrixNear(camera.m_Projection, CMatrix::Identity(), 0.0f));
    EXPECT_EQ(camera.m_bDirty, 0u);
    EXPECT_EQ(camera.m_bBuilt, 0u);
    ASSERT_NE(camera.m_pFrustum, nullptr);
    EXPECT_EQ(camera.m_pFrustum->m_pPlanes->m_pHead, nullptr);
    // With no planes in the list nothing is culled: a zero-radius sphere a million units out still
    // counts as visible.
    EXPECT_EQ(camera.m_pFrustum->IsSphereVisible(1e6f, -1e6f, 1e6f, 0.0f), 1);
}

TEST(CameraTest, SetupStoresTheValuesResetsTargetAndUpAndBuildsAtOnce) {
    CCamera camera;
    // A target set before Setup is forgotten: Setup keeps the orientation it is given.
    camera.SetTarget(CVector3(5.0f, 6.0f, 7.0f));
    // Written straight to the field so that Setup can be seen to put up back to +y.
    camera.m_vUp = CVector3(1.0f, 0.0f, 0.0f);
    camera.Setup(1.0f, 2.0f, 3.0f, kQuarterTurnY.x, kQuarterTurnY.y, kQuarterTurnY.z, kQuarterTurnY.w, 0.5f, 250.0f,
                 40.0f, 0.8f, 1.5f, 0);

    EXPECT_TRUE(VectorNear(camera.m_vPosition, CVector3(1.0f, 2.0f, 3.0f), 0.0f));
    // The target is reset to (0, 0, 1), not derived from the position or the orientation.
    EXPECT_TRUE(VectorNear(camera.m_vTarget, CVector3(0.0f, 0.0f, 1.0f), 0.0f));
    EXPECT_TRUE(VectorNear(camera.m_vUp, CVector3(0.0f, 1.0f, 0.0f), 0.0f));
    EXPECT_TRUE(QuaternionNear(camera.m_qOrientation, kQuarterTurnY, 0.0f));
    EXPECT_EQ(camera.m_fNear, 0.5f);
    EXPECT_EQ(camera.m_fFar, 250.0f);
    EXPECT_EQ(camera.m_fTargetDistance, 40.0f);
    EXPECT_EQ(camera.m_fFieldOfView, 0.8f);
    EXPECT_EQ(camera.m_fAspect, 1.5f);
    EXPECT_EQ(camera.m_nProjection, 0u);
    // Setup clears both dirty flags and builds the matrices itself, so no Apply is needed before
    // the view is read.
    EXPECT_EQ(camera.m_bTargetChanged, 0u);
    EXPECT_EQ(camera.m_bDirty, 0u);
    EXPECT_EQ(camera.m_bBuilt, 1u);
    // Built: the eye maps to the origin of the view.
    EXPECT_TRUE(VectorNear(Transformed(camera.m_View, CVector3(1.0f, 2.0f, 3.0f)), CVector3(0.0f, 0.0f, 0.0f), 1e-6f));
}

// --- The view -----------------------------------------------------------------------------------

TEST(CameraTest, IdentityOrientationGivesAPureTranslationView) {
    CCamera camera;
    camera.Setup(10.0f, 10.0f, -100.0f, 0.0f, 0.0f, 0.0f, 1.0f, kNear, kFar, 40.0f, kFieldOfView, kAspect, 0);
    // With no rotation the view only subtracts the eye: (10, 10, -100) becomes a translation by
    // (-10, -10, 100).
    EXPECT_TRUE(MatrixNear(camera.m_View, Translation(-10.0f, -10.0f, 100.0f), 0.0f));
}

TEST(CameraTest, ViewMovesTheEyeToTheOriginThenTurnsByTheOrientation) {
    CCamera camera;
    camera.Setup(10.0f, 10.0f, -100.0f, kQuarterTurnY.x, kQuarterTurnY.y, kQuarterTurnY.z, kQuarterTurnY.w, kNear,
                 kFar, 40.0f, kFieldOfView, kAspect, 0);
    // Turned a quarter about y, the camera looks along +x with +y up and -z to its right.
    struct Case {
        CVector3 world;
        CVector3 view;
    };
    // Worked case: (15, 12, -103) minus the eye is (5, 2, -3). World +x goes to view z and world
    // -z goes to view x, giving (3, 2, 5).
    const Case cases[] = {
        {{10.0f, 10.0f, -100.0f}, {0.0f, 0.0f, 0.0f}},
        {{11.0f, 10.0f, -100.0f}, {0.0f, 0.0f, 1.0f}},
        {{10.0f, 11.0f, -100.0f}, {0.0f, 1.0f, 0.0f}},
        {{10.0f, 10.0f, -101.0f}, {1.0f, 0.0f, 0.0f}},
        {{15.0f, 12.0f, -103.0f}, {3.0f, 2.0f, 5.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "world (" << c.world.x << ", " << c.world.y << ", " << c.world.z << ")");
        EXPECT_TRUE(VectorNear(Transformed(camera.m_View, c.world), c.view, 1e-4f));
    }
}

TEST(CameraTest, MovingTheEyeKeepsTheOrientation) {
    CCamera camera;
    camera.Setup(10.0f, 10.0f, -100.0f, kQuarterTurnY.x, kQuarterTurnY.y, kQuarterTurnY.z, kQuarterTurnY.w, kNear,
                 kFar, 40.0f, kFieldOfView, kAspect, 0);
    CRecordingRenderDevice device;
    ASSERT_EQ(device.InitForTest(0, 0, 0), 1);

    // SetEye sets m_bDirty but not m_bTargetChanged, so the rebuild only moves the view and keeps
    // the orientation and the target distance.
    camera.SetEye(CVector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(camera.m_bDirty, 1u);
    EXPECT_EQ(camera.m_bTargetChanged, 0u);
    ASSERT_EQ(camera.Apply(&device), 1);

    EXPECT_TRUE(QuaternionNear(camera.m_qOrientation, kQuarterTurnY, 0.0f));
    EXPECT_EQ(camera.m_fTargetDistance, 40.0f);
    // Still looking along +x, now from the new eye.
    EXPECT_TRUE(VectorNear(Transformed(camera.m_View, CVector3(1.0f, 2.0f, 3.0f)), CVector3(0, 0, 0), 1e-5f));
    // (5, 2, 3) minus the new eye is (4, 0, 0) in the world, which is 4 along the view axis.
    EXPECT_TRUE(VectorNear(Transformed(camera.m_View, CVector3(5.0f, 2.0f, 3.0f)), CVector3(0, 0, 4), 1e-5f));
    // An offset of (0, 0, -2) in the world turns into 2 along view x.
    EXPECT_TRUE(VectorNear(Transformed(camera.m_View, CVector3(1.0f, 2.0f, 1.0f)), CVector3(2, 0, 0), 1e-5f));
}

TEST(CameraTest, SettingTheTargetTurnsTheCameraOnTheNextApply) {
    CCamera camera;
    // Set up turned away, then moved straight in front of the target, as the game does.
    camera.Setup(10.0f, 10.0f, -100.0f, kQuarterTurnY.x, kQuarterTurnY.y, kQuarterTurnY.z, kQuarterTurnY.w, kNear,
                 kFar, 40.0f, kFieldOfView, kAspect, 0);
    camera.SetEye(CVector3(0.0f, 0.0f, -12.8f));
    camera.SetTarget(CVector3(0.0f, 0.0f, 0.0f));
    // Both flags are set, but nothing has been rebuilt yet: the orientation and distance below are
    // still the ones Setup gave.
    EXPECT_EQ(camera.m_bDirty, 1u);
    EXPECT_EQ(camera.m_bTargetChanged, 1u);
    EXPECT_TRUE(QuaternionNear(camera.m_qOrientation, kQuarterTurnY, 0.0f));
    EXPECT_EQ(camera.m_fTargetDistance, 40.0f);

    CRecordingRenderDevice device;
    ASSERT_EQ(device.InitForTest(0, 0, 0), 1);
    // Apply sees m_bTargetChanged, so it derives the orientation and distance from eye and target
    // before building the view.
    ASSERT_EQ(camera.Apply(&device), 1);
    // Looking from straight in front along +z needs no rotation at all.
    EXPECT_TRUE(QuaternionNear(camera.m_qOrientation, CQuaternion{0.0f, 0.0f, 0.0f, 1.0f}));
    // The distance is the length of target minus eye: (0, 0, 12.8).
    EXPECT_FLOAT_EQ(camera.m_fTargetDistance, 12.8f);
    EXPECT_EQ(camera.m_bTargetChanged, 0u);
    EXPECT_EQ(camera.m_bDirty, 0u);
    EXPECT_TRUE(MatrixNear(camera.m_View, Translation(0.0f, 0.0f, 12.8f)));
}

TEST(CameraTest, OrientationFromATargetLooksStraightAtIt) {
    struct Case {
        const char* name;
        CVector3 eye;
        CVector3 target;
        CQuaternion orientation;
        float distance;
    };
    // A target 45 degrees to the right needs the view turned by 45 degrees about y; the
    // stored quaternion is the one that builds that turn back into the view matrix.
    const Case cases[] = {
        {"the game's camera", {0.0f, 0.0f, -12.8f}, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}, 12.8f},
        {"straight ahead elsewhere", {3.0f, -2.0f, -20.0f}, {3.0f, -2.0f, 5.0f}, {0.0f, 0.0f, 0.0f, 1.0f}, 25.0f},
        {"45 degrees to the right", {1.0f, 1.0f, 1.0f}, {4.0f, 1.0f, 4.0f}, {0.0f, 0.38268343f, 0.0f, 0.92387953f},
         std::sqrt(18.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCamera camera;
        camera.Setup(10.0f, 10.0f, -100.0f, 0.0f, 0.0f, 0.0f, 1.0f, kNear, kFar, 40.0f, kFieldOfView, kAspect, 0);
        camera.SetEye(c.eye);
        camera.SetTarget(c.target);
        // BuildMatrices is called directly, with no device, and consumes the target the same way
        // Apply does.
        camera.BuildMatrices();
        EXPECT_TRUE(QuaternionNear(camera.m_qOrientation, c.orientation));
        EXPECT_NEAR(camera.m_fTargetDistance, c.distance, 1e-5f);
        // Whatever the case, the target ends up on the view axis at exactly its distance.
        EXPECT_TRUE(VectorNear(Transformed(camera.m_View, c.target), CVector3(0.0f, 0.0f, c.distance), 1e-4f));
    }
    // Off every axis, the target still lands in the middle of the view.
    CCamera camera;
    // Offset (5, -6, 11) from eye to target, so the distance is sqrt(182), about 13.49.
    camera.Setup(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, kNear, kFar, 40.0f, kFieldOfView, kAspect, 0);
    camera.SetEye(CVector3(-3.0f, 5.0f, -7.0f));
    camera.SetTarget(CVector3(2.0f, -1.0f, 4.0f));
    camera.BuildMatrices();
    EXPECT_TRUE(VectorNear(Transformed(camera.m_View, CVector3(2.0f, -1.0f, 4.0f)),
                           CVector3(0.0f, 0.0f, camera.m_fTargetDistance), 1e-4f));
    // ...and up stays up.
    EXPECT_GT(Transformed(camera.m_View, CVector3(2.0f, 0.0f, 4.0f)).y, 0.0f);
}

TEST(CameraTest, TargetAtThePositionGivesTargetDistanceZero) {
    CCamera camera;
    camera.Setup(10.0f, 10.0f, -100.0f, 0.0f, 0.0f, 0.0f, 1.0f, kNear, kFar, 40.0f, kFieldOfView, kAspect, 0);
    // Target and eye coincide, so the offset has zero length; the build still clears the flag and
    // stores distance 0.
    camera.SetTarget(CVector3(10.0f, 10.0f, -100.0f));
    camera.BuildMatrices();
    EXPECT_EQ(camera.m_fTargetDistance, 0.0f);
    EXPECT_EQ(camera.m_bTargetChanged, 0u);
}

// --- Apply --------------------------------------------------------------------------------------

TEST(CameraTest, ApplyHandsTheDeviceItsViewThenItsProjection) {
    CRecordingRenderDevice device;
    ASSERT_EQ(device.InitForTest(0, 0, 0), 1);
    CCamera camera;
    SetUpGameCamera(&camera);
    // Drops the calls made during set-up so that only Apply's calls are compared.
    device.m_Calls.clear();

    ASSERT_EQ(camera.Apply(&device), 1);
    // Transform 0 is the view and transform 1 is the projection, set in that order.
    EXPECT_EQ(device.m_Calls, (std::vector<std::string>{"SetTransform 0", "SetTransform 1"}));
    EXPECT_TRUE(MatrixNear(device.m_Transforms[kTransformView], Translation(0.0f, 0.0f, 12.8f)));
    EXPECT_TRUE(MatrixNear(device.m_Transforms[kTransformProjection], camera.m_Projection, 0.0f));
    // With no device Apply refuses and returns 0.
    EXPECT_EQ(camera.Apply(nullptr), 0);
}

TEST(CameraTest, ApplyRebuildsOnlyADirtyCamera) {
    CRecordingRenderDevice device;
    ASSERT_EQ(device.InitForTest(0, 0, 0), 1);
    CCamera camera;
    camera.Setup(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, kNear, kFar, 40.0f, kFieldOfView, kAspect, 0);
    // The projection Setup built with the original field of view, kept for comparison.
    const CMatrix built = camera.m_Projection;

    // A field written without marking the camera dirty waits for the next rebuild.
    camera.m_fFieldOfView = 1.2f;
    // m_bDirty is clear, so Apply sends the stale projection unchanged.
    ASSERT_EQ(camera.Apply(&device), 1);
    EXPECT_TRUE(MatrixNear(device.m_Transforms[kTransformProjection], built, 0.0f));

    // SetEye marks the camera dirty even though the eye does not move, which lets the pending
    // field of view take effect.
    camera.SetEye(CVector3(0.0f, 0.0f, 0.0f));
    ASSERT_EQ(camera.Apply(&device), 1);
    CMatrix wider;
    // The same call the camera makes for its perspective projection, now with a field of view of
    // 1.2.
    wider.SetPerspective(1.2f, kAspect, kNear, kFar, 1);
    EXPECT_TRUE(MatrixNear(device.m_Transforms[kTransformProjection], wider, 0.0f));
}

// --- Projections --------------------------------------------------------------------------------

TEST(CameraTest, PerspectiveProjectionIsTheLeftHandedPerspective) {
    CCamera camera;
    SetUpGameCamera(&camera);
    camera.BuildMatrices();

    CMatrix perspective;
    perspective.SetPerspective(kFieldOfView, kAspect, kNear, kFar, 1);
    // Compared exactly, so the camera must produce its projection through SetPerspective with the
    // same arguments.
    EXPECT_TRUE(MatrixNear(camera.m_Projection, perspective, 0.0f));
    // cot(15 degrees) / aspect, cot(15 degrees), depth 0 at near and 1 at far, w = z.
    const float far = kFar / (kFar - kNear);
    // Row 2 holds the depth scale and the 1 that copies z into w; row 3 holds the depth offset.
    const float expected[16] = {kCotHalfFov / kAspect, 0, 0, 0, 0, kCotHalfFov, 0, 0, 0, 0, far, 1,
                                0, 0, -kNear * far, 0};
    EXPECT_TRUE(MatrixNear(camera.m_Projection, FromElements(expected), 1e-5f));
}

TEST(CameraTest, OrthographicProjectionHasOnlyItsFiveElements) {
    CCamera camera;
    // The last argument, 1, selects the orthographic projection.
    camera.Setup(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, kNear, kFar, 40.0f, kFieldOfView, kAspect, 1);
    // q = cot(fov / 2), r = q / aspect: (0, 0) = 2 / r, (1, 1) = 2 / q, (2, 2) = 1 / (far - near),
    // (2, 3) = far / (far - near), (3, 3) = 1.
    const float r = kCotHalfFov / kAspect;
    // Indices 10 and 11 are (2, 2) and (2, 3); index 15 is (3, 3). Every other index must be 0.
    const float expected[16] = {2.0f / r, 0, 0, 0, 0, 2.0f / kCotHalfFov, 0, 0, 0, 0, 1.0f / (kFar - kNear),
                                kFar / (kFar - kNear), 0, 0, 0, 1};
    EXPECT_TRUE(MatrixNear(camera.m_Projection, FromElements(expected), 1e-6f));
    // The same two diagonal values as plain numbers, so a slip in how r and q are derived above
    // still shows.
    EXPECT_NEAR(camera.m_Projection.At(0, 0), 0.7145312f, 1e-6f);
    EXPECT_NEAR(camera.m_Projection.At(1, 1), 0.5358984f, 1e-6f);
}

// --- Quaternion helpers -------------------------------------------------------------------------

TEST(CameraQuaternionTest, QuaternionToMatrixMatchesHandValues) {
    // 1 + 4 + 9 + 16 = 30, so dividing by sqrt(30) makes (1, 2, 3, 4) a unit quaternion.
    const float n = 1.0f / std::sqrt(30.0f);
    struct Case {
        const char* name;
        CQuaternion q;
        float rows[9];
    };
    // Each rows array is the 3 by 3 rotation block, row by row. For the last case, 1 - 2(y^2 +
    // z^2) = 1 - 26 / 30 = 2 / 15.
    const Case cases[] = {
        {"identity", {0, 0, 0, 1}, {1, 0, 0, 0, 1, 0, 0, 0, 1}},
        // x goes to -y: the opposite turn of CMatrix::SetRotationZ(pi / 2).
        {"quarter turn about z", {0, 0, kRootHalf, kRootHalf}, {0, -1, 0, 1, 0, 0, 0, 0, 1}},
        {"quarter turn about y", {0, kRootHalf, 0, kRootHalf}, {0, 0, 1, 0, 1, 0, -1, 0, 0}},
        {"quarter turn about x", {kRootHalf, 0, 0, kRootHalf}, {1, 0, 0, 0, 0, -1, 0, 1, 0}},
        {"half turn about y", {0, 1, 0, 0}, {-1, 0, 0, 0, 1, 0, 0, 0, -1}},
        {"(1, 2, 3, 4) / sqrt 30",
         {n, 2 * n, 3 * n, 4 * n},
         {2.0f / 15, -10.0f / 15, 11.0f / 15, 14.0f / 15, 5.0f / 15, 2.0f / 15, -5.0f / 15, 10.0f / 15, 10.0f / 15}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMatrix actual;
        actual.SetTranslation(7.0f, 8.0f, 9.0f);  // every element is written
        // QuaternionToMatrix returns its output pointer, which the product test below relies on to
        // nest calls.
        EXPECT_EQ(QuaternionToMatrix(&actual, c.q), &actual);
        const float expected[16] = {c.rows[0], c.rows[1], c.rows[2], 0, c.rows[3], c.rows[4], c.rows[5], 0,
                                    c.rows[6], c.rows[7], c.rows[8], 0, 0,         0,         0,         1};
        EXPECT_TRUE(MatrixNear(actual, FromElements(expected), 1e-6f));

        // The same rotation as CMatrix::SetFromQuaternion, turning the other way.
        CMatrix fromQuaternion;
        fromQuaternion.SetFromQuaternion(c.q);
        // The transpose of a rotation is its inverse, so equality here means the two routines turn
        // in opposite directions.
        fromQuaternion.Transpose();
        EXPECT_TRUE(MatrixNear(actual, fromQuaternion, 1e-6f));
    }
}

TEST(CameraQuaternionTest, QuaternionMultiplyIsTheHamiltonProduct) {
    struct Case {
        const char* name;
        CQuaternion a;
        CQuaternion b;
        CQuaternion product;
    };
    const CQuaternion one{0, 0, 0, 1};
    const CQuaternion i{1, 0, 0, 0};
    const CQuaternion j{0, 1, 0, 0};
    const CQuaternion k{0, 0, 1, 0};
    // General case: w = 4 x 8 - (5 + 12 + 21) = -6, and the vector part is 4(5, 6, 7) + 8(1, 2, 3)
    // + (1, 2, 3) x (5, 6, 7) = (24, 48, 48).
    const Case cases[] = {
        {"i j = k", i, j, k},
        {"j i = -k", j, i, {0, 0, -1, 0}},
        {"j k = i", j, k, i},
        {"k i = j", k, i, j},
        {"i i = -1", i, i, {0, 0, 0, -1}},
        {"1 q = q", one, {1, 2, 3, 4}, {1, 2, 3, 4}},
        {"q 1 = q", {1, 2, 3, 4}, one, {1, 2, 3, 4}},
        {"general", {1, 2, 3, 4}, {5, 6, 7, 8}, {24, 48, 48, -6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Prefilled with 9s so that any component left unwritten shows.
        CQuaternion out{9, 9, 9, 9};
        EXPECT_EQ(QuaternionMultiply(c.a, &out, c.b), &out);
        // Exact comparisons: every product here is a small integer, which float holds exactly.
        EXPECT_EQ(out.x, c.product.x);
        EXPECT_EQ(out.y, c.product.y);
        EXPECT_EQ(out.z, c.product.z);
        EXPECT_EQ(out.w, c.product.w);

        // The result may be written over either factor.
        CQuaternion first = c.a;
        // The output pointer aliases the first factor; the product must still come out right.
        QuaternionMultiply(first, &first, c.b);
        EXPECT_TRUE(QuaternionNear(first, c.product, 0.0f));
        CQuaternion second = c.b;
        QuaternionMultiply(c.a, &second, second);
        EXPECT_TRUE(QuaternionNear(second, c.product, 0.0f));
    }
}

TEST(CameraQuaternionTest, MatrixOfAProductIsTheProductOfTheMatrices) {
    // Half of 0.6 radians, so (s, 0, 0, c) is a 0.6 radian turn about x.
    const float s = std::sin(0.3f);
    const float c = std::cos(0.3f);
    const CQuaternion pairs[][2] = {
        {{0, kRootHalf, 0, kRootHalf}, {kRootHalf, 0, 0, kRootHalf}},
        {{s, 0, 0, c}, {0, 0, s, c}},
        {{0.5f, 0.5f, 0.5f, 0.5f}, {0, s, 0, c}},
    };
    for (const auto& pair : pairs) {
        CQuaternion product;
        QuaternionMultiply(pair[0], &product, pair[1]);
        CMatrix ofProduct;
        QuaternionToMatrix(&ofProduct, product);
        CMatrix a;
        CMatrix b;
        CMatrix expected;
        // Matrix of a times matrix of b, in that order, must equal the matrix of the product a b.
        CMatrix::Multiply(&expected, *QuaternionToMatrix(&a, pair[0]), *QuaternionToMatrix(&b, pair[1]));
        EXPECT_TRUE(MatrixNear(ofProduct, expected, 1e-5f));
    }
}

// --- Picking through the Direct3D 9 device ------------------------------------------------------

constexpr int kPickWidth = 640;
constexpr int kPickHeight = 480;

class CameraPickingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A real window and Direct3D 9 device. The checks after Init confirm that the viewport
        // covers the full 640 by 480, which every screen-to-device mapping below assumes.
        ASSERT_EQ(m_viewport.Create(nullptr, kPickWidth, kPickHeight, 0), 1);
        ASSERT_EQ(m_device.Init(&m_viewport, kPickWidth, kPickHeight, 32, 0, 0, 0, 16, 16, 16, nullptr, 0), 1);
        ASSERT_EQ(m_device.m_Viewport.Width, static_cast<uint32_t>(kPickWidth));
        ASSERT_EQ(m_device.m_Viewport.Height, static_cast<uint32_t>(kPickHeight));
        SetUpGameCamera(&m_camera);
        // The camera is applied before each test, so the device holds the game camera's view and
        // projection when picking.
        ASSERT_EQ(m_camera.Apply(&m_device), 1);
    }

    void TearDown() override {
        // The device is shut down before its window is closed, the reverse of SetUp.
        m_device.Shutdown();
        m_viewport.Close();
    }

    CViewportWin32 m_viewport;
    CRenderDeviceDX9 m_device;
    CCamera m_camera;
};

TEST_F(CameraPickingTest, RayThroughTheCentreStartsAtTheEyeAndPointsAlongZ) {
    // Prefilled so that a written result is told apart from untouched values.
    CVector3 origin(9, 9, 9);
    CVector3 direction(9, 9, 9);
    ASSERT_EQ(m_device.GetPickRay(&m_camera, 320.0f, 240.0f, &origin, &direction), 1);
    // The ray starts exactly at the eye, with no offset to the near plane.
    EXPECT_TRUE(VectorNear(origin, CVector3(0.0f, 0.0f, -12.8f), 0.0f));
    EXPECT_NEAR(direction.x, 0.0f, 1e-6f);
    EXPECT_NEAR(direction.y, 0.0f, 1e-6f);
    EXPECT_GT(direction.z, 0.0f);
}

TEST_F(CameraPickingTest, RayThroughTheCentreHitsASphereAtTheTarget) {
    CVector3 origin;
    CVector3 direction;
    ASSERT_EQ(m_device.GetPickRay(&m_camera, 320.0f, 240.0f, &origin, &direction), 1);
    float t = -1.0f;
    // A unit sphere at the origin, seen from z = -12.8. The near surface is at z = -1, which is
    // where the hit point must land whatever the length of the direction, since t scales it.
    ASSERT_EQ(RayIntersectsSphere(1.0f, CVector3(0.0f, 0.0f, 0.0f), origin, direction, &t), 1);
    // The near side of the sphere, in front of the eye.
    EXPECT_GT(t, 0.0f);
    const CVector3 hit(origin.x + t * direction.x, origin.y + t * direction.y, origin.z + t * direction.z);
    EXPECT_TRUE(VectorNear(hit, CVector3(0.0f, 0.0f, -1.0f), 1e-3f));

    // A ray through a corner of the screen passes it by.
    ASSERT_EQ(m_device.GetPickRay(&m_camera, 0.0f, 0.0f, &origin, &direction), 1);
    EXPECT_EQ(RayIntersectsSphere(1.0f, CVector3(0.0f, 0.0f, 0.0f), origin, direction, &t), 0);
}

TEST_F(CameraPickingTest, RaysThroughScreenPointsFollowTheFieldOfView) {
    // The direction over its z: x spans tan(15 degrees) x aspect, y spans tan(15 degrees),
    // screen y growing downwards.
    const float sx = kTanHalfFov * kAspect;
    const float sy = kTanHalfFov;
    struct Case {
        float x;
        float y;
        float dx;
        float dy;
    };
    // For (160, 360): device x = 160 / 320 - 1 = -0.5 and device y = 1 - 360 / 240 = -0.5. For
    // (480, 240): x is 0.5 and y is 0.
    const Case cases[] = {
        {0.0f, 0.0f, -sx, sy},           {640.0f, 0.0f, sx, sy},
        {0.0f, 480.0f, -sx, -sy},        {640.0f, 480.0f, sx, -sy},
        {160.0f, 360.0f, -sx / 2, -sy / 2}, {480.0f, 240.0f, sx / 2, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "screen (" << c.x << ", " << c.y << ")");
        CVector3 origin;
        CVector3 direction;
        ASSERT_EQ(m_device.GetPickRay(&m_camera, c.x, c.y, &origin, &direction), 1);
        EXPECT_TRUE(VectorNear(origin, CVector3(0.0f, 0.0f, -12.8f), 0.0f));
        ASSERT_GT(direction.z, 0.0f);
        // Dividing by z removes the direction's length, so normalised and unnormalised rays are
        // checked alike.
        EXPECT_NEAR(direction.x / direction.z, c.dx, 1e-4f);
        EXPECT_NEAR(direction.y / direction.z, c.dy, 1e-4f);
    }
}

TEST_F(CameraPickingTest, OrthographicCameraGivesTheUnprojectedPointAndLeavesTheDirection) {
    CCamera camera;
    // An orthographic camera at (2, 3, -5) with no rotation, so its view is a plain translation.
    camera.Setup(2.0f, 3.0f, -5.0f, 0.0f, 0.0f, 0.0f, 1.0f, kNear, kFar, 40.0f, kFieldOfView, kAspect, 1);
    ASSERT_EQ(camera.Apply(&m_device), 1);
    // At depth 0 the point lies in the eye's plane; the screen spans r / 2 = cot(15) / aspect / 2
    // either side horizontally and q / 2 = cot(15) / 2 vertically.
    const float halfX = kCotHalfFov / kAspect / 2.0f;
    const float halfY = kCotHalfFov / 2.0f;
    struct Case {
        float x;
        float y;
        CVector3 origin;
    };
    // (480, 120) is device (0.5, 0.5), so the point lies halfway to each edge: (2 + halfX / 2, 3 +
    // halfY / 2).
    const Case cases[] = {
        {320.0f, 240.0f, {2.0f, 3.0f, -5.0f}},
        {0.0f, 0.0f, {2.0f - halfX, 3.0f + halfY, -5.0f}},
        {640.0f, 480.0f, {2.0f + halfX, 3.0f - halfY, -5.0f}},
        {480.0f, 120.0f, {2.0f + halfX / 2, 3.0f + halfY / 2, -5.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "screen (" << c.x << ", " << c.y << ")");
        CVector3 origin(99, 99, 99);
        // For an orthographic camera GetPickRay writes only the origin, so this value comes back
        // unchanged.
        CVector3 direction(7.0f, 8.0f, 9.0f);
        ASSERT_EQ(m_device.GetPickRay(&camera, c.x, c.y, &origin, &direction), 1);
        EXPECT_TRUE(VectorNear(origin, c.origin, 1e-4f));
        EXPECT_TRUE(VectorNear(direction, CVector3(7.0f, 8.0f, 9.0f), 0.0f));
    }
}

TEST_F(CameraPickingTest, WithoutACameraNothingIsPicked) {
    CVector3 origin(1, 2, 3);
    CVector3 direction(4, 5, 6);
    // With no camera GetPickRay fails with 0 and writes neither output.
    EXPECT_EQ(m_device.GetPickRay(nullptr, 320.0f, 240.0f, &origin, &direction), 0);
    EXPECT_TRUE(VectorNear(origin, CVector3(1, 2, 3), 0.0f));
    EXPECT_TRUE(VectorNear(direction, CVector3(4, 5, 6), 0.0f));

    CPlaneList planes(8, 8);
    EXPECT_EQ(m_device.GetPickVolume(nullptr, 100.0f, 100.0f, 200.0f, 200.0f, &planes), 0);
    // A refused call adds no planes to the list.
    EXPECT_EQ(planes.m_pHead, nullptr);
}

TEST_F(CameraPickingTest, PickVolumeHoldsWhatTheRectangleShowsAndNothingElse) {
    // The rectangle from (400, 60) to (560, 180) spans device x 0.25 to 0.75 and device y 0.25
    // to 0.75; at view depth d that is x from 0.25 sx d to 0.75 sx d, likewise for y.
    CFrustum volume;
    // The planes are written straight into the frustum's own list, so IsSphereVisible below tests
    // against them.
    ASSERT_EQ(m_device.GetPickVolume(&m_camera, 400.0f, 60.0f, 560.0f, 180.0f, volume.m_pPlanes), 1);
    int count = 0;
    for (auto* node = volume.m_pPlanes->m_pHead; node; node = node->m_pNext)
        ++count;
    // Four sides and two ends.
    EXPECT_EQ(count, 6);

    const float sx = kTanHalfFov * kAspect;
    const float sy = kTanHalfFov;
    // A point at view depth d and device coordinates (nx, ny), in the world (the eye at z -12.8).
    auto at = [&](float nx, float ny, float d) { return CVector3(nx * sx * d, ny * sy * d, d - 12.8f); };
    struct Case {
        const char* name;
        CVector3 point;
        int visible;
    };
    // About 500.05, well inside both ends.
    const float mid = (kNear + kFar) / 2.0f;
    // The screen centre lies at device (0, 0), below 0.25 on both axes, so it falls outside the
    // rectangle's volume. Depths 0.05 and 1010 fall outside the 0.1 to 1000 range.
    const Case cases[] = {
        {"middle at mid depth", at(0.5f, 0.5f, mid), 1},
        {"middle near the eye", at(0.5f, 0.5f, 1.0f), 1},
        {"middle near the far end", at(0.5f, 0.5f, 990.0f), 1},
        {"inside a corner", at(0.3f, 0.7f, mid), 1},
        {"left of it", at(0.2f, 0.5f, mid), 0},
        {"right of it", at(0.8f, 0.5f, mid), 0},
        {"below it", at(0.5f, 0.2f, mid), 0},
        {"above it", at(0.5f, 0.8f, mid), 0},
        {"the screen centre", at(0.0f, 0.0f, mid), 0},
        {"before the near end", at(0.5f, 0.5f, 0.05f), 0},
        {"beyond the far end", at(0.5f, 0.5f, 1010.0f), 0},
        {"behind the eye", at(0.5f, 0.5f, -mid), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The radius of 0.001 makes each case test a point: a sphere that just touches a plane
        // would otherwise count.
        EXPECT_EQ(volume.IsSphereVisible(c.point.x, c.point.y, c.point.z, 1e-3f), c.visible);
    }
}

TEST_F(CameraPickingTest, PickVolumeEndsAreTheNearAndFarPlanesAfterTheSides) {
    CPlaneList planes(8, 8);
    ASSERT_EQ(m_device.GetPickVolume(&m_camera, 100.0f, 100.0f, 300.0f, 400.0f, &planes), 1);
    std::vector<CPlane> list;
    for (auto* node = planes.m_pHead; node; node = node->m_pNext)
        list.push_back(node->m_data);
    ASSERT_EQ(list.size(), 6u);
    // The first four planes are the sides; their order among themselves is not checked.
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(testing::Message() << "side " << i);
        // The sides run through the eye and have unit normals across the view axis.
        EXPECT_NEAR(std::sqrt(list[i].a * list[i].a + list[i].b * list[i].b + list[i].c * list[i].c), 1.0f, 1e-4f);
        // A plane ax + by + cz + d is 0 at the eye (0, 0, -12.8) exactly when -12.8c + d is 0.
        EXPECT_NEAR(list[i].c * -12.8f + list[i].d, 0.0f, 1e-2f);
    }
    // Near end at view depth 0.1 (world z -12.7) facing +z, far end at 1000 (world z 987.2)
    // facing -z.
    EXPECT_NEAR(list[4].a, 0.0f, 1e-4f);
    EXPECT_NEAR(list[4].b, 0.0f, 1e-4f);
    EXPECT_NEAR(list[4].c, 1.0f, 1e-4f);
    // z + 12.7 is positive for points past world z -12.7, so the inside of the volume lies on the
    // positive side.
    EXPECT_NEAR(list[4].d, 12.7f, 1e-3f);
    EXPECT_NEAR(list[5].a, 0.0f, 1e-4f);
    EXPECT_NEAR(list[5].b, 0.0f, 1e-4f);
    EXPECT_NEAR(list[5].c, -1.0f, 1e-4f);
    // -z + 987.2 is positive before the far end. The wider tolerance allows for float error at
    // this depth.
    EXPECT_NEAR(list[5].d, 987.2f, 0.5f);
}

}  // namespace

}  // namespace camera_test
