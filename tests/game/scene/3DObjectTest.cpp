// Scene objects: the world matrix from the placement, the shadow's matrix-changed flag,
// clones, shader records shared or owned, overlap and bounds.
#include "game/scene/3DObject.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <numbers>

#include "engine/core/Frustum.h"
#include "engine/graphics/Shader.h"
#include "game/scene/3DObjectList.h"
#include "game/scene/NamedEntryList.h"
#include "tests/game/scene/SceneObjectFixture.h"

namespace test_3_d_object_test {

namespace {

using SceneObjectMatrixTest = SceneObjectTest;
using SceneObjectCloneTest = SceneObjectTest;
using SceneObjectShaderTest = SceneObjectTest;
using SceneObjectVolumeTest = SceneObjectTest;

// A full turn as a float, widened: what the angles wrap by.
constexpr double kFullTurn = static_cast<double>(2.0f * std::numbers::pi_v<float>);

// The effective scale is the owner's scale times the object's own, axis by axis: (2 × 0.5, -1 × 3,
// 1.5 × 2) = (1, -3, 3). Each expected row is TurnByHand applied to one unit axis with that scale
// and the object's turn.
TEST_F(SceneObjectMatrixTest, TheWorldMatrixIsScaleThenTurnsAboutXZYThenTheMove) {
    C3DObject object(&m_Device, nullptr);
    object.m_vScale = CVector3(2.0f, -1.0f, 1.5f);
    object.m_vOwnScale = CVector3(0.5f, 3.0f, 2.0f);
    object.m_vRot = CVector3(0.4f, -0.9f, 1.3f);
    object.m_vPos = CVector3(-2.0f, 0.5f, 4.0f);
    // UpdateMatrix builds m_mWorld from the four placement vectors and records the effective scale
    // and turn in m_vLastScale and m_vLastRot.
    object.UpdateMatrix();

    // Each row is the image of a unit axis; the last row is the move.
    const CVector3 scale(1.0f, -3.0f, 3.0f);
    const CVector3 rows[] = {TurnByHand(CVector3(1.0f, 0.0f, 0.0f), scale, object.m_vRot),
                             TurnByHand(CVector3(0.0f, 1.0f, 0.0f), scale, object.m_vRot),
                             TurnByHand(CVector3(0.0f, 0.0f, 1.0f), scale, object.m_vRot), object.m_vPos};
    // Rows 0 to 2 must match the turned, scaled axes within 1e-5, and row 3 must match the
    // position.
    for (int r = 0; r < 4; ++r) {
        SCOPED_TRACE(r);
        EXPECT_NEAR(object.m_mWorld.At(r, 0), rows[r].x, 1e-5f);
        EXPECT_NEAR(object.m_mWorld.At(r, 1), rows[r].y, 1e-5f);
        EXPECT_NEAR(object.m_mWorld.At(r, 2), rows[r].z, 1e-5f);
        // The fourth column is compared exactly, because the matrix is affine: 0 for the three
        // axis rows and 1 for the move row.
        EXPECT_EQ(object.m_mWorld.At(r, 3), r == 3 ? 1.0f : 0.0f);
    }
    // The last values are the effective ones.
    ExpectNear(object.m_vLastScale, scale, 0.0f);
    // All three angles lie inside one full turn, so the wrap leaves them unchanged and the last
    // turn equals m_vRot exactly.
    ExpectNear(object.m_vLastRot, object.m_vRot, 0.0f);
}

// The matrix is built only when its values changed: after any one of them changes, the matrix is
// to the bit the one a fresh object builds from the same values, and so is a second update with
// none changed (a sign of zero counts as a change).
TEST_F(SceneObjectMatrixTest, AnUpdateAfterAnyValueChangedBuildsWhatAFreshObjectBuilds) {
    // Each case has a name for the trace and a plain function pointer that applies one change. A
    // captureless lambda converts to that pointer.
    struct Case {
        const char* name;
        void (*change)(C3DObject&);
    };
    // The first case checks a second update with nothing changed. The last case sets x from 0 to
    // -0. The two compare equal as floats but differ in their bits, so skipping the rebuild would
    // leave a matrix that can differ from the fresh one.
    const Case cases[] = {
        {"nothing", [](C3DObject&) {}},
        {"move", [](C3DObject& o) { o.m_vPos.y += 0.25f; }},
        {"turn", [](C3DObject& o) { o.m_vRot.z = -0.3f; }},
        {"the owner's scale", [](C3DObject& o) { o.m_vScale.x = 3.0f; }},
        {"its own scale", [](C3DObject& o) { o.m_vOwnScale.z = 0.5f; }},
        {"a turn of minus zero", [](C3DObject& o) { o.m_vRot.x = -0.0f; }},
    };
    auto place = [](C3DObject& o) {
        o.m_vPos = CVector3(1.0f, -2.0f, 0.5f);
        o.m_vRot = CVector3(0.0f, 0.7f, 1.1f);
        o.m_vScale = CVector3(1.0f, 2.0f, 1.0f);
        o.m_vOwnScale = CVector3(1.5f, 1.0f, 1.0f);
    };
    // The object under test is updated twice, before and after the change. The fresh object is
    // updated once, after the change, so any stale value kept between updates shows up as a
    // difference.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        C3DObject object(&m_Device, nullptr);
        place(object);
        object.UpdateMatrix();
        c.change(object);
        object.UpdateMatrix();

        C3DObject fresh(&m_Device, nullptr);
        place(fresh);
        c.change(fresh);
        fresh.UpdateMatrix();
        // memcmp demands bit-identical matrices, which is stricter than a near comparison and also
        // catches a differing sign of zero.
        EXPECT_EQ(memcmp(object.m_mWorld.m_f, fresh.m_mWorld.m_f, sizeof fresh.m_mWorld.m_f), 0);
    }
}

TEST_F(SceneObjectMatrixTest, AnglesWrapByAFullTurnKeepingTheirSign) {
    struct Case {
        float angle;
        float wrapped;
    };
    // kFullTurn is 2π rounded to float and then widened, so each expected value is the angle minus
    // whole float turns, worked in double and narrowed. For example, 13 needs two turns and -7
    // gains one turn, which keeps it negative. Angles of ±1 lie inside a turn and stay as they
    // are.
    const Case cases[] = {
        {7.0f, static_cast<float>(7.0 - kFullTurn)},
        {-7.0f, static_cast<float>(-7.0 + kFullTurn)},
        {13.0f, static_cast<float>(13.0 - 2.0 * kFullTurn)},
        {1.0f, 1.0f},
        {-1.0f, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        C3DObject object(&m_Device, nullptr);
        object.m_vRot = CVector3(c.angle, c.angle, c.angle);
        object.UpdateMatrix();
        // Exact equality: the wrapped angle must be the very float computed above, for all three
        // axes alike.
        EXPECT_EQ(object.m_vRot.x, c.wrapped);
        EXPECT_EQ(object.m_vRot.y, c.wrapped);
        EXPECT_EQ(object.m_vRot.z, c.wrapped);
        // Wrapping keeps the sign of the input, so a negative angle never comes out in the
        // positive range.
        EXPECT_EQ(object.m_vRot.y < 0.0f, c.angle < 0.0f);
    }
}

TEST_F(SceneObjectMatrixTest, OnlyATurnOrANewSizeOfADynamicShadowObjectMarksTheMatrixChanged) {
    struct Case {
        const char* name;
        bool dynamicShadow;
        void (*change)(C3DObject*);
        bool changed;
    };
    // Only the dynamic-shadow cases that turn or rescale expect the flag. A move alone, or any
    // change without a dynamic shadow, leaves it clear.
    const Case cases[] = {
        {"turned", true, [](C3DObject* o) { o->m_vRot.z = 0.5f; }, true},
        {"own scale", true, [](C3DObject* o) { o->m_vOwnScale.y = 2.0f; }, true},
        {"owner's scale", true, [](C3DObject* o) { o->m_vScale.x = 0.5f; }, true},
        {"moved only", true, [](C3DObject* o) { o->m_vPos = CVector3(3.0f, 1.0f, -2.0f); }, false},
        {"nothing", true, [](C3DObject*) {}, false},
        {"turned without dynamic shadow", false, [](C3DObject* o) { o->m_vRot.z = 0.5f; }, false},
        {"scaled without dynamic shadow", false, [](C3DObject* o) { o->m_vScale.x = 0.5f; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        C3DObject object(&m_Device, nullptr);
        // The constructor starts the flag at 1, so a new object's shadow gets built once.
        EXPECT_EQ(object.m_bMatrixChanged, 1);  // a new object's shadow is built once
        object.m_bDynShadow = c.dynamicShadow ? 1 : 0;
        object.UpdateMatrix();
        // The flag is cleared after the first update, so only the change under test can set it
        // again.
        object.m_bMatrixChanged = 0;
        c.change(&object);
        object.UpdateMatrix();
        EXPECT_EQ(object.m_bMatrixChanged, c.changed ? 1 : 0);
        // The same placement again changes nothing.
        object.m_bMatrixChanged = 0;
        // A second update with the same values must not set the flag, even for the cases that set
        // it just before.
        object.UpdateMatrix();
        EXPECT_EQ(object.m_bMatrixChanged, 0);
    }
}

// SetFrame makes both frames the given frame and sets the blend to the same number as a float, 7
// becoming 7.0.
TEST_F(SceneObjectMatrixTest, SetFrameShowsOneFrame) {
    C3DObject object(&m_Device, nullptr);
    object.m_nFrameA = 1;
    object.m_nFrameB = 4;
    object.SetFrame(7);
    EXPECT_EQ(object.m_nFrameA, 7u);
    EXPECT_EQ(object.m_nFrameB, 7u);
    EXPECT_EQ(object.m_fFrameBlend, 7.0f);
}

TEST_F(SceneObjectCloneTest, ACloneCopiesEveryScriptFieldAndBuildsItsPointsAnew) {
    // The Gear model has one tag, which gives the object the single connection point checked
    // below.
    ASSERT_NE(AddModel("Gear", OneTagModel("Gear")), nullptr);
    C3DObjectList list(&m_Gfx, nullptr, &m_Device, &m_Entries);
    // The position passed to Add is kept as m_vPosRel, which the clone must carry over unchanged.
    C3DObject* source = list.Add("Gear", CVector3(0.1f, 0.2f, 0.3f), nullptr);
    ASSERT_NE(source, nullptr);
    source->m_nID = 42;
    source->m_nRenderPass = 3;
    source->m_bDynShadow = 1;
    source->m_bCastShadow = 0;
    source->m_fShadowLength = 0.2f;
    source->m_fFrameBlend = 0.25f;
    source->m_nFrameA = 2;
    source->m_nFrameB = 5;
    source->m_bHit = 0;
    source->m_fValue = 3.0f;
    source->m_bZEnable = 0;
    source->m_bVisible = 0;
    source->m_vPos = CVector3(1.0f, 2.0f, 3.0f);
    source->m_vRot = CVector3(0.1f, 0.2f, 0.3f);
    source->m_vOwnRot = CVector3(0.4f, 0.5f, 0.6f);
    source->m_vScale = CVector3(2.0f, 2.0f, 2.0f);
    source->m_vOwnScale = CVector3(0.5f, 1.0f, 1.5f);
    source->UpdateMatrix();
    // The source's flag is cleared, so the clone's flag of 1 shows that the clone sets it itself
    // rather than copying it.
    source->m_bMatrixChanged = 0;
    source->m_fBillboardWidth = 1.5f;
    source->m_fBillboardHeight = 0.75f;

    // The clone's points take their kinds from the entries it is given.
    CNamedEntryList otherEntries;
    // The clone looks up its points' kinds in this second list, not in the fixture's m_Entries.
    CNamedEntry* otherGear = otherEntries.Add("Gear", 9, 1);
    int owner = 0;
    // Clone returns a new object that the unique_ptr then owns. It takes the new owner and the
    // entry list for its points.
    std::unique_ptr<C3DObject> clone(source->Clone(reinterpret_cast<M3DOMObject*>(&owner), &otherEntries));
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->m_pOwner, reinterpret_cast<M3DOMObject*>(&owner));
    EXPECT_EQ(clone->m_pDevice, &m_Device);
    EXPECT_EQ(clone->m_pGfx, source->m_pGfx);
    EXPECT_STREQ(clone->m_szName, "Gear");
    EXPECT_EQ(clone->m_nID, 42);
    // The source was added under a model name, not the billboard name, so it is not a billboard
    // and neither is its clone.
    EXPECT_EQ(clone->m_bBillboard, 0);
    EXPECT_EQ(clone->m_fBillboardWidth, 1.5f);
    EXPECT_EQ(clone->m_fBillboardHeight, 0.75f);
    EXPECT_EQ(clone->m_nRenderPass, 3u);
    EXPECT_EQ(clone->m_bDynShadow, 1);
    EXPECT_EQ(clone->m_bCastShadow, 0);
    EXPECT_EQ(clone->m_fShadowLength, 0.2f);
    EXPECT_EQ(clone->m_fFrameBlend, 0.25f);
    EXPECT_EQ(clone->m_nFrameA, 2u);
    EXPECT_EQ(clone->m_nFrameB, 5u);
    EXPECT_EQ(clone->m_bHit, 0);
    EXPECT_EQ(clone->m_fValue, 3.0f);
    EXPECT_EQ(clone->m_bZEnable, 0);
    EXPECT_EQ(clone->m_bVisible, 0);
    ExpectNear(clone->m_vPos, source->m_vPos, 0.0f);
    ExpectNear(clone->m_vPosRel, CVector3(0.1f, 0.2f, 0.3f), 0.0f);
    ExpectNear(clone->m_vRot, source->m_vRot, 0.0f);
    ExpectNear(clone->m_vOwnRot, source->m_vOwnRot, 0.0f);
    ExpectNear(clone->m_vScale, source->m_vScale, 0.0f);
    ExpectNear(clone->m_vOwnScale, source->m_vOwnScale, 0.0f);
    // The world matrix must match the source's to the bit.
    EXPECT_EQ(memcmp(clone->m_mWorld.m_f, source->m_mWorld.m_f, sizeof source->m_mWorld.m_f), 0);
    // A clone always starts with the matrix marked changed, like a new object.
    EXPECT_EQ(clone->m_bMatrixChanged, 1);

    ASSERT_EQ(clone->m_nPoints, 1);
    // The points are a new array, not the source's one.
    EXPECT_NE(clone->m_pPoints, source->m_pPoints);
    // Each cloned point refers back to the clone that holds it.
    EXPECT_EQ(clone->GetConnectionPoint(0)->m_pO, clone.get());
    EXPECT_EQ(clone->GetConnectionPoint(0)->m_pKind, otherGear);
    // Cloning must not touch the source's points, which still take their kind from the fixture's
    // entries.
    EXPECT_EQ(source->GetConnectionPoint(0)->m_pKind, m_Entries.Find("Gear"));
    ExpectNear(clone->GetConnectionPoint(0)->m_vWorldPos, source->m_vPos);
}

TEST_F(SceneObjectCloneTest, ABillboardClonesAsABillboard) {
    C3DObjectList list(&m_Gfx, nullptr, &m_Device, &m_Entries);
    // Adding under kBillboardName makes a billboard: it has no graphics and no connection points.
    C3DObject* source = list.Add(C3DObjectList::kBillboardName, CVector3(0.0f, 0.0f, 0.0f), nullptr);
    ASSERT_NE(source, nullptr);
    // A negative width is copied as it is.
    source->m_fBillboardWidth = -2.0f;
    std::unique_ptr<C3DObject> clone(source->Clone(nullptr, &m_Entries));
    EXPECT_EQ(clone->m_bBillboard, 1);
    EXPECT_EQ(clone->m_fBillboardWidth, -2.0f);
    EXPECT_EQ(clone->m_pGfx, nullptr);
    EXPECT_EQ(clone->m_nPoints, 0);
}

TEST_F(SceneObjectCloneTest, ASharedRecordStaysSharedAndAPrivateCopyIsCopiedAgain) {
    // The handler's record lives on the test's stack with two passes. No object may free it.
    CShader handlerRecord(&m_Device);
    handlerRecord.AppendPass();
    handlerRecord.AppendPass();

    C3DObject shared(&m_Device, nullptr);
    // SetShader only points at the record, and m_bShaderOwned stays 0.
    shared.SetShader(&handlerRecord);
    std::unique_ptr<C3DObject> sharedClone(shared.Clone(nullptr, &m_Entries));
    EXPECT_EQ(sharedClone->m_pShader, &handlerRecord);
    // A clone of an object that shares a record points at the same record and does not own it.
    EXPECT_EQ(sharedClone->m_bShaderOwned, 0);

    C3DObject owning(&m_Device, nullptr);
    owning.SetShader(&handlerRecord);
    // CopyShader replaces the pointer with a private copy and sets m_bShaderOwned to 1.
    owning.CopyShader();
    std::unique_ptr<C3DObject> owningClone(owning.Clone(nullptr, &m_Entries));
    EXPECT_EQ(owningClone->m_bShaderOwned, 1);
    ASSERT_NE(owningClone->m_pShader, nullptr);
    // A clone of an object with a private copy makes a third record, distinct from both others,
    // that still has two passes.
    EXPECT_NE(owningClone->m_pShader, owning.m_pShader);
    EXPECT_NE(owningClone->m_pShader, &handlerRecord);
    EXPECT_EQ(owningClone->m_pShader->GetPassCount(), 2u);
    // Each frees its own copy; the handler's record is freed by nobody but its owner.
}

TEST_F(SceneObjectShaderTest, TheSetterFreesAPrivateCopyAndNeverTheHandlersRecord) {
    CShader first(&m_Device);
    first.AppendPass();
    CShader second(&m_Device);
    {
        // The object lives in this block, so its destructor runs before the checks on first and
        // second below.
        C3DObject object(&m_Device, nullptr);
        object.SetShader(&first);
        EXPECT_EQ(object.m_bShaderOwned, 0);
        // The private copy keeps the record's device and pass count.
        object.CopyShader();
        EXPECT_EQ(object.m_bShaderOwned, 1);
        EXPECT_NE(object.m_pShader, &first);
        EXPECT_EQ(object.m_pShader->m_pDevice, &m_Device);
        EXPECT_EQ(object.m_pShader->GetPassCount(), 1u);
        // The private copy goes; the new record is the handler's.
        object.SetShader(&second);
        EXPECT_EQ(object.m_pShader, &second);
        EXPECT_EQ(object.m_bShaderOwned, 0);
        // The same record again keeps things as they are.
        object.SetShader(&second);
        EXPECT_EQ(object.m_pShader, &second);
    }
    // Destroyed holding the handler's record: it is still whole.
    EXPECT_EQ(second.GetPassCount(), 0u);
    EXPECT_EQ(first.GetPassCount(), 1u);
}

TEST_F(SceneObjectShaderTest, CopyShaderWithoutARecordDoesNothingAndACopyOfACopyFreesTheOld) {
    C3DObject object(&m_Device, nullptr);
    // With no record held, CopyShader makes nothing and owns nothing.
    object.CopyShader();
    EXPECT_EQ(object.m_pShader, nullptr);
    EXPECT_EQ(object.m_bShaderOwned, 0);

    CShader record(&m_Device);
    record.AppendPass();
    object.SetShader(&record);
    object.CopyShader();
    const CShader* firstCopy = object.m_pShader;
    // A copy of a private copy makes a new copy and frees the old one, so only one owned record is
    // ever held.
    object.CopyShader();
    EXPECT_NE(object.m_pShader, &record);
    EXPECT_EQ(object.m_bShaderOwned, 1);
    EXPECT_EQ(object.m_pShader->GetPassCount(), 1u);
    (void)firstCopy;  // freed: the sanitizer build would report a leak or a second free
    // Set to none, the copy goes and nothing is owned.
    object.SetShader(nullptr);
    // Setting none frees the private copy and clears ownership.
    EXPECT_EQ(object.m_pShader, nullptr);
    EXPECT_EQ(object.m_bShaderOwned, 0);
}

TEST_F(SceneObjectVolumeTest, TouchesNeedsOverlappingModelsAndNoExcludedValue) {
    ASSERT_NE(AddModel("Gear", OneTagModel("Gear")), nullptr);
    // Any object whose m_fValue equals this value is left out of Touches.
    constexpr float kExcluded = 7.0f;
    struct Case {
        const char* name;
        float apart;
        float valueA;
        float valueB;
        bool billboardB;
        int touches;
    };
    // With this model, centres 0.8 apart overlap and 1.2 apart do not. kNeverTouches on either
    // side blocks a touch, and values other than the excluded one or kNeverTouches do not. A
    // billboard has no model to test, so it never touches.
    const Case cases[] = {
        {"overlapping", 0.8f, 0.0f, 0.0f, false, 1},
        {"apart", 1.2f, 0.0f, 0.0f, false, 0},
        {"first excluded", 0.8f, kExcluded, 0.0f, false, 0},
        {"second excluded", 0.8f, 0.0f, kExcluded, false, 0},
        {"first never touches", 0.8f, C3DObject::kNeverTouches, 0.0f, false, 0},
        {"second never touches", 0.8f, 0.0f, C3DObject::kNeverTouches, false, 0},
        {"other values", 0.8f, 1.0f, C3DObject::kPickedLast, false, 1},
        {"second has no graphics", 0.8f, 0.0f, 0.0f, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        C3DObjectList list(&m_Gfx, nullptr, &m_Device, &m_Entries);
        C3DObject* a = list.Add("Gear", CVector3(0.0f, 0.0f, 0.0f), nullptr);
        C3DObject* b = list.Add(c.billboardB ? C3DObjectList::kBillboardName : "Gear", CVector3(0.0f, 0.0f, 0.0f),
                                nullptr);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        // Both objects start at the origin, and only b is moved along x.
        b->m_vPos = CVector3(c.apart, 0.0f, 0.0f);
        a->m_fValue = c.valueA;
        b->m_fValue = c.valueB;
        // The matrices must be rebuilt after the move, or the volumes would be tested where the
        // objects were before.
        list.UpdateMatrices();
        // Touches is checked in both argument orders, and both orders must give the same answer.
        EXPECT_EQ(C3DObject::Touches(a, b, kExcluded), c.touches);
        EXPECT_EQ(C3DObject::Touches(b, a, kExcluded), c.touches);
    }
}

TEST_F(SceneObjectVolumeTest, CollideTestsTheModelsVolumesUnderTheWorldMatrix) {
    ASSERT_NE(AddModel("Gear", OneTagModel("Gear")), nullptr);
    // Everything with x >= 0.
    CFrustum halfSpace;
    // A single plane with normal +x through the origin makes a volume of all points with x >= 0.
    halfSpace.m_pPlanes->Append(CPlane{1.0f, 0.0f, 0.0f, 0.0f});
    struct Case {
        const char* name;
        const char* model;
        float x;
        int collides;
    };
    // At x = -0.25 the model's volume still reaches across the plane, so it collides. At x = -2 it
    // lies wholly outside. A billboard has no model volume and never collides.
    const Case cases[] = {
        {"inside", "Gear", 2.0f, 1},
        {"across the plane", "Gear", -0.25f, 1},
        {"outside", "Gear", -2.0f, 0},
        {"billboard inside", C3DObjectList::kBillboardName, 2.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        C3DObjectList list(&m_Gfx, nullptr, &m_Device, &m_Entries);
        C3DObject* object = list.Add(c.model, CVector3(0.0f, 0.0f, 0.0f), nullptr);
        ASSERT_NE(object, nullptr);
        object->m_vPos = CVector3(c.x, 0.0f, 0.0f);
        // Collide tests the model volumes under m_mWorld, which must be rebuilt after the move.
        list.UpdateMatrices();
        EXPECT_EQ(object->Collide(halfSpace), c.collides);
    }
}

// A box of 1 x 2 x 0.5 whose frames 1 to 9 are twice as large: only frame 0 counts in bounds.
constexpr const char* kGrowingBox =
    "frames 10\n"
    "part box size 1 2 0.5\n"
    "    frame 1-9 scale 2\n"
    "end\n"
    "sphere 0 0 0 1\n";

TEST_F(SceneObjectVolumeTest, BoundsAreTheFirstFramesBoxMovedByThePosition) {
    ASSERT_NE(AddModel("box", kGrowingBox), nullptr);
    C3DObjectList list(&m_Gfx, nullptr, &m_Device, &m_Entries);
    C3DObject* object = list.Add("box", CVector3(0.0f, 0.0f, 0.0f), nullptr);
    ASSERT_NE(object, nullptr);
    object->m_vPos = CVector3(3.0f, -1.0f, 0.5f);
    // Neither the scale nor a matrix update is applied: GetBounds uses the model's own frame-0 box
    // moved by m_vPos.
    object->m_vScale = CVector3(4.0f, 4.0f, 4.0f);  // the bounds are the model's own
    CVector3 min, max;
    ASSERT_EQ(object->GetBounds(&min, &max), 1);
    // The half sizes are 0.5, 1 and 0.25, so min is (3 - 0.5, -1 - 1, 0.5 - 0.25) and max is (3.5,
    // 0, 0.75). The larger frames 1 to 9 play no part.
    ExpectNear(min, CVector3(2.5f, -2.0f, 0.25f));
    ExpectNear(max, CVector3(3.5f, 0.0f, 0.75f));

    // An object with no model returns 0 and leaves both outputs as they were.
    C3DObject bare(&m_Device, nullptr);
    CVector3 untouched(9.0f, 9.0f, 9.0f);
    min = max = untouched;
    EXPECT_EQ(bare.GetBounds(&min, &max), 0);
    ExpectNear(min, untouched, 0.0f);
    ExpectNear(max, untouched, 0.0f);
}

// The same box scaled, turned a quarter about z and moved by the world matrix: x and y swap.
TEST_F(SceneObjectVolumeTest, WorldBoundsAreTheFirstFramesBoxAsTheMatrixPlacesIt) {
    ASSERT_NE(AddModel("box", kGrowingBox), nullptr);
    C3DObjectList list(&m_Gfx, nullptr, &m_Device, &m_Entries);
    C3DObject* object = list.Add("box", CVector3(0.0f, 0.0f, 0.0f), nullptr);
    ASSERT_NE(object, nullptr);
    object->m_vPos = CVector3(3.0f, -1.0f, 0.5f);
    // An own scale of 3 on x makes the half sizes 1.5 × 1 × 0.25.
    object->m_vOwnScale = CVector3(3.0f, 1.0f, 1.0f);
    // 1.5707964 is a quarter turn about z as a float.
    object->m_vRot = CVector3(0.0f, 0.0f, 1.5707964f);
    // GetWorldBounds uses m_mWorld, so the matrix is built first.
    list.UpdateMatrices();
    CVector3 min, max;
    ASSERT_EQ(object->GetWorldBounds(&min, &max), 1);
    // Half sizes 1.5 x 1 x 0.25 after the scale; the quarter turn lays the x half along y.
    ExpectNear(min, CVector3(2.0f, -2.5f, 0.25f));
    ExpectNear(max, CVector3(4.0f, 0.5f, 0.75f));

    C3DObject bare(&m_Device, nullptr);
    const CVector3 untouched(9.0f, 9.0f, 9.0f);
    min = max = untouched;
    // Without a model, GetWorldBounds also returns 0 and writes nothing.
    EXPECT_EQ(bare.GetWorldBounds(&min, &max), 0);
    ExpectNear(min, untouched, 0.0f);
    ExpectNear(max, untouched, 0.0f);
}

}  // namespace

}  // namespace test_3_d_object_test
