/*
 * Sets up the object-model tests on top of the scene-object fixture. It loads three one-tag models
 * and one model carrying five tags. It then builds a tree on the fixture's graphics handler and
 * device, the named entries, the two time values and the emitter list. Nodes are made by name and
 * linked under a given parent or the tree's root, and may hold one object of a loaded model.
 */
#include "tests/game/scene/ObjectModelFixture.h"

#include <string>

#include "game/scene/3DObjectList.h"

void ObjectModelTest::SetUp() {
    SceneObjectTest::SetUp();
    // A fatal failure in the base setup means the device or entries are not ready, so nothing
    // further is built.
    if (HasFatalFailure())
        return;
    for (const char* tag : {kGearModel, kRopeModel, kHookModel})
        ASSERT_NE(AddModel(tag, OneTagModel(tag)), nullptr);
    std::string kinds = "frames 10\npart box size 1 1 1\nend\n";
    const char* const tags[] = {"Gear", "Pipe", "Power", "Rope", "Wheel"};
    for (int i = 0; i < 5; ++i)
        kinds += std::string("tag ") + tags[i] + "\n    translate " + std::to_string(0.25 * i) + " 0 0\nend\n";
    kinds += "sphere 0 0 0 0.5\n";
    ASSERT_NE(AddModel(kKindsModel, kinds), nullptr);
    m_pTree = std::make_unique<M3DOMTree>(&m_Gfx, nullptr, &m_Device, nullptr, &m_FrameTime, &m_RunTime, &m_Entries,
                                          &m_Emitters);
}

void ObjectModelTest::TearDown() {
    // The tree is released here, before the base fixture's device and handler that it points at.
    m_pTree.reset();
}

M3DOMObject* ObjectModelTest::AddMO(const char* name, M3DOMObject* parent) {
    M3DOMObject* mo = m_pTree->CreateMO(name);
    M3DOMTree::Reparent(parent ? parent : m_pTree->m_pRoot, mo);
    return mo;
}

M3DOMObject* ObjectModelTest::AddElement(const char* name, const char* model, const CVector3& pos,
                                         const CVector3& rot, M3DOMObject* parent) {
    M3DOMObject* mo = AddMO(name, parent);
    mo->m_vPos = mo->m_vTarget = pos;
    mo->m_vRot = rot;
    // The object sits at the node's own origin; a failed add is reported with the model name, but
    // the node is still returned.
    EXPECT_NE(mo->AddO(model, CVector3(0.0f, 0.0f, 0.0f)), nullptr) << model;
    return mo;
}

int ObjectModelTest::TreeObjectCount() const {
    return m_pTree->m_pOList->m_pList->m_nCount;
}
