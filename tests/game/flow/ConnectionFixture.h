// What the connection-list tests share: the link scene (wheels, sockets, hooks and pins on the
// recording device), a camera in front of the board, and the list, which goes before the
// physics world its ropes' chains may live in.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/graphics/Camera.h"
#include "game/flow/Connection.h"
#include "game/flow/ConnectionList.h"
#include "game/machines/PhysicsWorld.h"
#include "game/scene/3DObject.h"
#include "tests/support/LinkScene.h"

class ConnectionListTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(m_Scene.Init(&error)) << error;
        m_Camera.m_vPosition = CVector3(0.0f, 0.0f, -10.0f);
        m_pList = std::make_unique<CConnectionList>(&m_Scene.m_Device, &m_Camera);
    }
    void TearDown() override {
        m_pList.reset();
        m_pWorld.reset();
    }

    // An element of the model at pos with that VALF, and its point.
    ConnectionPoint* AddPoint(const char* model, const CVector3& pos, float valf = 0.0f) {
        M3DOMObject* element = m_Scene.AddElement(model, pos, valf);
        EXPECT_NE(element, nullptr) << model;
        return LinkScene::PointOf(element);
    }
    // The point's element placed anew at pos.
    void MoveElement(ConnectionPoint* point, const CVector3& pos) { m_Scene.Move(point->m_pO->m_pOwner, pos); }
    int Count() const { return m_pList->m_pList->m_nCount; }

    LinkScene m_Scene;
    CCamera m_Camera;
    std::unique_ptr<CPhysicsWorld> m_pWorld;
    std::unique_ptr<CConnectionList> m_pList;
};
