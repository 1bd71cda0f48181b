/*
 * Tests the runtime class registry. Records are found by exact name through a list whose head is
 * the record most recently constructed. A factory stamps the record on what it makes, and an
 * abstract record's factory yields a bare CObject. A record unlinks itself when destroyed.
 * RegisterCoreClasses runs once for the suite, before any lookup of CObject or CClass.
 */
#include "engine/core/Class.h"

#include <gtest/gtest.h>

#include "engine/core/CoreClasses.h"

namespace class_test {

// Registered by this file like a library registers its classes.
class CAbstractShape : public CObject {
    DECLARE_ABSTRACT_RUNTIME_CLASS(CAbstractShape)
public:
    virtual int Corners() const = 0;
};

class CSquare : public CAbstractShape {
    DECLARE_RUNTIME_CLASS(CSquare)
public:
    int Corners() const override { return 4; }
};

// Registers the abstract shape under CObject and the square under the shape, so the lookups and
// parent checks below find the test's own classes beside the core ones.
IMPLEMENT_ABSTRACT_RUNTIME_CLASS(CAbstractShape, CObject)
IMPLEMENT_RUNTIME_CLASS(CSquare, CAbstractShape)

namespace {

class ClassTest : public ::testing::Test {
protected:
    // Runs once per suite, so the CObject and CClass records exist before the first FindClass.
    static void SetUpTestSuite() { RegisterCoreClasses(); }
};

TEST_F(ClassTest, FindsRecordsByExactName) {
    CClass* object = CClass::FindClass("CObject");
    CClass* record = CClass::FindClass("CClass");
    ASSERT_NE(object, nullptr);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(object, CObject::GetStaticClass());
    EXPECT_EQ(object->m_pParent, nullptr);
    EXPECT_EQ(record->m_pParent, object);
    EXPECT_EQ(record->m_nObjectSize, sizeof(CClass));

    // Matching is exact and case-sensitive: a changed case, a trailing space, a prefix and the
    // empty name all miss.
    for (const char* name : {"cobject", "CObject ", "CObj", "", "Cclass"})
        EXPECT_EQ(CClass::FindClass(name), nullptr) << name;
    EXPECT_EQ(CClass::FindClass(nullptr), nullptr);
}

TEST_F(ClassTest, FactoriesSetTheClassOfWhatTheyMake) {
    CObject* object = CObject::GetStaticClass()->CreateObject();
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->m_pClass, CObject::GetStaticClass());
    delete object;

    // CClass's own factory makes a blank record that joins no list.
    CClass* const headBefore = CClass::GetFirstClass();
    CObject* blank = CClass::FindClass("CClass")->CreateObject();
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(blank->m_pClass, CClass::GetStaticClass());
    // An unchanged head shows that the blank record linked nothing into the list.
    EXPECT_EQ(CClass::GetFirstClass(), headBefore);
    delete blank;

    CObject plain;
    // Only a factory sets m_pClass; a plainly constructed object keeps null.
    EXPECT_EQ(plain.m_pClass, nullptr);
}

TEST_F(ClassTest, AbstractClassesMakeBareObjectsAndConcreteOnesMakeThemselves) {
    CObject* bare = CClass::FindClass("CAbstractShape")->CreateObject();
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->m_pClass, CObject::GetStaticClass());
    // The failed cast proves the abstract factory made a plain CObject and not a shape.
    EXPECT_EQ(dynamic_cast<CAbstractShape*>(bare), nullptr);
    delete bare;

    CClass* square = CClass::FindClass("CSquare");
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(square->m_pParent, CAbstractShape::GetStaticClass());
    CObject* made = square->CreateObject();
    auto* shape = dynamic_cast<CSquare*>(made);
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->m_pClass, square);
    EXPECT_EQ(shape->Corners(), 4);
    delete made;
}

TEST_F(ClassTest, RecordWithoutFactoryMakesNothingAndLeavesTheListOnDestruction) {
    CClass* const headBefore = CClass::GetFirstClass();
    {
        CClass record("CNoFactory", 8, CObject::GetStaticClass(), nullptr);
        // A new record becomes the list head as soon as it is constructed; with a null factory
        // CreateObject gives null.
        EXPECT_EQ(CClass::GetFirstClass(), &record);
        EXPECT_EQ(CClass::FindClass("CNoFactory"), &record);
        EXPECT_EQ(record.CreateObject(), nullptr);
    }
    // The destructor unlinked the record, restoring the old head.
    EXPECT_EQ(CClass::GetFirstClass(), headBefore);
    EXPECT_EQ(CClass::FindClass("CNoFactory"), nullptr);
    EXPECT_NE(CClass::FindClass("CObject"), nullptr);
}

TEST_F(ClassTest, LaterRegistrationShadowsAnEarlierOneOfTheSameName) {
    // The first record is static and stays registered for the process; the local second one is
    // nearer the head, so the search finds it first.
    static CClass first("CTwice", 1, nullptr, nullptr);
    CClass second("CTwice", 2, nullptr, nullptr);
    EXPECT_EQ(CClass::FindClass("CTwice"), &second);
}

}  // namespace

}  // namespace class_test
