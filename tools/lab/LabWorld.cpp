/*
 * Brings up the lab world in a fixed order: the recording render device starts with call recording
 * off, the graphics and shader handlers are bound to it and load their scripts, then the world is
 * built over them, the connector kinds are registered, and the element script is read under the
 * instance tree's root with the script key. Load then finds the scene's level node and keeps it
 * and its parent.
 */
#include "tools/lab/LabWorld.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "game/app/GameFiles.h"
#include "game/files/ScriptKey.h"
#include "game/flow/ControllerFiles.h"
#include "game/flow/SceneNames.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMScripter.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DOMWorld.h"
#include "game/scene/ConnectorKinds.h"

namespace {

// The device's buffers for a display script that sets none.
constexpr uint32_t kPnt1Count = 8192;
constexpr uint32_t kPct2Count = 2048;
constexpr uint32_t kPrc2t1Count = 8192;

// A missing value script reads as empty, so presence is asked first.
bool Readable(const char* path, std::string* error) {
    // Opening and closing the file is only a presence test; errno from the failed fopen supplies
    // the reason in the message.
    FILE* file = fopen(path, "rb");
    if (!file) {
        *error = std::string(path) + ": cannot be read: " + strerror(errno);
        return false;
    }
    fclose(file);
    return true;
}

}  // namespace

CLabWorld::CLabWorld() = default;

CLabWorld::~CLabWorld() {
    // The world is released first because it points into the device and the handlers, which are
    // destroyed after this body.
    m_pWorld.reset();
}

bool CLabWorld::Load(std::string* error) {
    m_device.m_bRecordCalls = false;
    if (m_device.InitForTest(kPnt1Count, kPct2Count, kPrc2t1Count) != 1) {
        *error = "the recording render device does not start";
        return false;
    }
    m_graphics.Init(&m_device);
    m_shaders.Init(&m_device);
    if (!Readable(kGameGfxScriptPath, error) || !Readable(kShaderScriptPath, error))
        return false;
    if (!m_graphics.LoadScript(kGameGfxScriptPath, nullptr)) {
        *error = std::string(kGameGfxScriptPath) + ": a block does not load";
        return false;
    }
    if (!m_shaders.LoadScript(kShaderScriptPath, &m_graphics)) {
        *error = std::string(kShaderScriptPath) + ": cannot be read";
        return false;
    }
    m_pWorld = std::make_unique<M3DOMWorld>(&m_graphics, &m_shaders, &m_device, nullptr, &m_frameTime, &m_runTime);
    // Points built before the kinds are known get none.
    RegisterConnectorKinds(m_pWorld->m_pNamedEntries);
    M3DOMTree* tree = m_pWorld->m_pInstanceTree;
    if (!m_pWorld->m_pScripter->LoadScript(tree->m_pRoot, kElementScriptPath, kScriptKey, kScriptKeyLength)) {
        *error = std::string(kElementScriptPath) + ": cannot be read, or not deciphered with the script key";
        return false;
    }
    m_pLevel = tree->FindByName(kLevelNode);
    // A level node with no parent fails like a missing one, since every experiment is read under
    // that parent.
    m_pLevelParent = m_pLevel ? m_pLevel->GetParent() : nullptr;
    if (!m_pLevelParent) {
        *error = std::string(kElementScriptPath) + ": no \"" + kLevelNode + "\" node inside a scene node";
        return false;
    }
    return true;
}
