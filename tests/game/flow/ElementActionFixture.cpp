/*
 * Builds the elements that the element-action tests act on, on top of the run fixture. SetUp loads
 * an experiment with nothing placed, and every helper then works through the world's instance
 * tree. Build makes a new node, hangs it under the level's element node and places it. PlaceAt
 * moves an element on the board and places it there. Hold and HoldNew both put an element into the
 * controller's selection node, the hand. Hold goes through the controller's own pick-up. HoldNew
 * sets the hand's state directly.
 */
#include "tests/game/flow/ElementActionFixture.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/graphics/ShaderHandler.h"
#include "game/app/Game.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DOMWorld.h"
#include "game/scene/3DObject.h"
#include "game/scene/3DObjectList.h"
#include "tests/support/TestElements.h"

void ElementActionTest::SetUp() {
    RunTest::SetUp();
    if (HasFatalFailure())
        return;
    // An empty placement string loads an experiment whose element node starts with no elements.
    // Each test then builds exactly what it needs.
    LoadPlaced("");
    // Goals reported here never solve the experiment.
    Level().m_nGoalsNeeded = 1000;
}

M3DOMTree* ElementActionTest::Tree() const {
    return m_game->m_pWorld->m_pInstanceTree;
}

M3DOMObject* ElementActionTest::Build(const char* name, int32_t type, int32_t bits, int objects, int parts,
                                      const char* model) {
    const char* shape = model ? model : test_elements::kBallModel;
    M3DOMObject* element = Tree()->CreateMO(name);
    element->m_nBKS = 1;
    element->m_nTypeID = type;
    element->m_nBits = bits;
    for (int i = 0; i < objects; ++i)
        EXPECT_NE(element->AddO(shape, CVector3(0.0f, 0.0f, 0.0f)), nullptr);
    for (int i = 0; i < parts; ++i) {
        // Every part gets the same name, the element's name plus "_part". Each part is relative,
        // so its position is an offset from the element and moves with it.
        M3DOMObject* part = Tree()->CreateMO((std::string(name) + "_part").c_str());
        part->m_bRelative = 1;
        EXPECT_NE(part->AddO(shape, CVector3(0.0f, 0.0f, 0.0f)), nullptr);
        M3DOMTree::Reparent(element, part);
    }
    // The element goes under the level's element node before PlaceSubtree. That way its world
    // position, and its parts' world positions, are computed from where it now hangs.
    M3DOMTree::Reparent(Level().m_pElements, element);
    Tree()->PlaceSubtree(element);
    return element;
}

void ElementActionTest::Hold(M3DOMObject* element) {
    // The cursor is moved onto the element before the pick-up. Afterwards the selection subtree is
    // placed, so the held element's world position is recomputed under the hand.
    Controller().m_pMOCursor->m_vPos = element->m_vPos;
    Controller().PickUpElement(element);
    Tree()->PlaceSubtree(Controller().m_pMOSelection);
}

M3DOMObject* ElementActionTest::PlaceAt(M3DOMObject* element, float x, float y) {
    element->m_vPos = CVector3(x, y, 0.0f);
    element->ResetMoveTarget();
    Tree()->PlaceSubtree(element);
    return element;
}

M3DOMObject* ElementActionTest::HoldNew(const char* name, M3DOMObject* source, float x, float y) {
    RODAGame& controller = Controller();
    M3DOMObject* held = Build(name, 0, 0);
    // This does not call PickUpElement. The new element is hung straight under the hand as a
    // relative child, so x and y become offsets inside the hand.
    M3DOMTree::Reparent(controller.m_pMOSelection, held);
    held->m_bRelative = 1;
    held->m_vPosRel = CVector3(x, y, 0.0f);
    held->ResetMoveTarget();
    Tree()->PlaceSubtree(controller.m_pMOSelection);
    // The pick source and the valid-selection shader are set by hand. This makes the held group
    // look like one taken from source and droppable.
    controller.m_pMOPickSource = source;
    controller.m_pShaderSelection = controller.m_pShaderSelectionValid;
    controller.m_pMOCursor->m_vPos = CVector3(x, y, 0.0f);
    return held;
}

const CShader* ElementActionTest::Shader(const char* name) const {
    return Tree()->m_pOList->m_pShaderHandler->GetShader(name);
}
