/*
 * Runs scripter tests on a whole world. After the object-model setup, it loads a glow shader and
 * makes a world with its own log file and the connector kinds. Helpers feed script text to the
 * world's scripter, read the log in increments, add and find nodes in the instance and template
 * trees, count the world's contents, and write a node back to text. DescribeTree prints a tree as
 * indented lines so whole trees can be compared as strings. MakeWorld may be called again to start
 * fresh; TearDown drops the world before its log and clears any pending quit message.
 */
#include "tests/game/scene/ScripterFixture.h"

#include <cstdlib>
#include <sstream>

#include "engine/core/DynString.h"
#include "engine/graphics/Gfx.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DObject.h"
#include "game/scene/3DObjectList.h"
#include "game/scene/ConnectorKinds.h"
#include "game/scene/ListNodes.h"
#include "winapi/window/WinWindow.h"

namespace {

// Prints a vector as "(x y z)" inside the descriptions.
std::ostream& operator<<(std::ostream& out, const CVector3& v) {
    return out << '(' << v.x << ' ' << v.y << ' ' << v.z << ')';
}

void DescribeO(std::ostream& out, const C3DObject* o, int depth) {
    // One line per object, indented by depth spaces; a missing graphics resource shows as "-" and
    // the shader only as 1 or 0.
    out << std::string(static_cast<size_t>(depth), ' ') << "3DO " << o->m_szName
        << " gfx=" << (o->m_pGfx ? o->m_pGfx->m_sName.GetText() : "-") << " shader=" << (o->m_pShader ? 1 : 0)
        << " billboard=" << o->m_bBillboard << ' ' << o->m_fBillboardWidth << ' ' << o->m_fBillboardHeight
        << " id=" << o->m_nID << " posrel=" << o->m_vPosRel << " rot=" << o->m_vOwnRot << " scale=" << o->m_vOwnScale
        << " points=" << o->m_nPoints << " pass=" << o->m_nRenderPass << " visible=" << o->m_bVisible
        << " hit=" << o->m_bHit << " z=" << o->m_bZEnable << " shadow=" << o->m_bCastShadow << ' ' << o->m_bDynShadow
        << ' ' << o->m_fShadowLength << " frame=" << o->m_fFrameBlend << ' ' << o->m_nFrameA << ' ' << o->m_nFrameB
        << " value=" << o->m_fValue << '\n';
}

// Prints the node, then its objects one level deeper, then each child node recursively, so the
// indent grows by one space per level.
void DescribeMO(std::ostream& out, const M3DOMObject* mo, int depth) {
    out << std::string(static_cast<size_t>(depth), ' ') << mo->m_szName << " id=" << mo->m_nTypeID
        << " bks=" << mo->m_nBKS << " valf=" << mo->m_fValF << " valn=" << mo->m_nValN << " pos=" << mo->m_vPos
        << " target=" << mo->m_vTarget << " relative=" << mo->m_bRelative << " posrel=" << mo->m_vPosRel
        << " targetrel=" << mo->m_vTargetRel << " rot=" << mo->m_vRot << " rotrel=" << mo->m_bRotRel << ' '
        << mo->m_vRotRel << " velocity=" << mo->m_fVelocity << " scale=" << mo->m_vScale
        << " goal=" << static_cast<int>(mo->m_nGoal) << " count=" << mo->m_nCount << " tagsnap=" << mo->m_nTagSnap
        << " connected=" << mo->m_nConnectedTo << " fixed=" << mo->m_nFixed << " unlocked=" << mo->m_nUnlocked
        << " bits=" << mo->m_nBits << '\n';
    for (CPointerList::Node* node = mo->m_pOList->m_pHead; node; node = node->m_pNext)
        DescribeO(out, ObjectOf(node), depth + 1);
    for (CPointerList::Node* node = mo->m_pList->m_pHead; node; node = node->m_pNext)
        DescribeMO(out, ChildOf(node), depth + 1);
}

}  // namespace

void ScripterTest::SetUp() {
    ObjectModelTest::SetUp();
    if (HasFatalFailure())
        return;
    m_Shaders.Init(&m_Device);
    // The script defines one empty pass under the glow shader's name, ending in CR LF.
    const std::string shaders = std::string(kGlowShader) + " { pass { } }\r\n";
    // Loaded without a graphics handler; success is 1.
    ASSERT_EQ(m_Shaders.LoadScriptFromMemory(shaders.data(), shaders.size(), nullptr), 1);
    // The world is given the shader handler, so it is made only after the shaders are loaded.
    MakeWorld();
}

void ScripterTest::TearDown() {
    // Released in the reverse of creation order, because the world's trees hold the log.
    m_pWorld.reset();
    m_pLog.reset();
    // A test that failed half-way leaves no quit request to the next one.
    TakeQuitRequest();
    ObjectModelTest::TearDown();
}

void ScripterTest::MakeWorld() {
    // The trees hold the log: the world goes first.
    m_pWorld.reset();
    // Each world gets a new log, and the read offset is reset with it so that TakeLog starts at
    // the log's beginning.
    m_pLog = std::make_unique<CLogFile>(m_Dir.File("scripter.log").c_str());
    ASSERT_TRUE(m_pLog->IsOpen());
    m_nLogRead = 0;
    m_pWorld = std::make_unique<M3DOMWorld>(&m_Gfx, &m_Shaders, &m_Device, m_pLog.get(), &m_FrameTime, &m_RunTime);
    // Every Read and Write goes through the scripter, so a world without one stops the test here.
    ASSERT_NE(m_pWorld->m_pScripter, nullptr);
    ASSERT_EQ(RegisterConnectorKinds(m_pWorld->m_pNamedEntries), 1);
}

int ScripterTest::Read(const std::string& text, M3DOMObject* parent, int createNew) {
    // A buffer of exactly the text's bytes, so that a read past them is seen by the sanitizers.
    std::unique_ptr<char[]> bytes(new char[text.size() ? text.size() : 1]);
    // No terminating null is copied; the length is passed to the scripter instead.
    text.copy(bytes.get(), text.size());
    return Scripter().AddScriptMOsFromMemory(parent, bytes.get(), static_cast<int>(text.size()), createNew);
}

std::string ScripterTest::TakeLog() {
    const std::string log = ReadText(m_Dir.File("scripter.log"));
    // Returns only what was added since the last call: with 120 bytes read before and 150 now, the
    // last 30 come back. A log no longer than the offset gives an empty string.
    const std::string fresh = log.size() > m_nLogRead ? log.substr(m_nLogRead) : std::string();
    // The offset follows the log's size even when the log got shorter.
    m_nLogRead = log.size();
    return fresh;
}

M3DOMObject* ScripterTest::AddNode(const char* name, M3DOMObject* parent) {
    M3DOMTree* tree = m_pWorld->m_pInstanceTree;
    M3DOMObject* mo = tree->CreateMO(name);
    // As the scripter links them: a top-level node hangs in the root's list without a parent.
    if (parent)
        M3DOMTree::Reparent(parent, mo);
    else
        tree->m_pRoot->m_pList->Append(mo);
    return mo;
}

M3DOMObject* ScripterTest::Instance(const char* name) const {
    return m_pWorld->m_pInstanceTree->FindByName(name);
}

M3DOMObject* ScripterTest::Template(const char* name) const {
    return m_pWorld->m_pTemplateTree->FindByName(name);
}

int ScripterTest::WorldSize() const {
    int size = 0;
    // Both trees are counted: the nodes under each root plus the objects in that tree's own list.
    for (const M3DOMTree* tree : {m_pWorld->m_pInstanceTree, m_pWorld->m_pTemplateTree})
        size += tree->m_pRoot->CountMOs() + static_cast<int>(tree->m_pOList->m_pList->m_nCount);
    return size;
}

std::string ScripterTest::Write(const M3DOMObject* mo) const {
    char* text = nullptr;
    // A null text gives an empty string; otherwise the text is released with free once it has been
    // copied.
    Scripter().WriteMO(mo, &text, 0);
    std::string written = text ? text : "";
    free(text);
    return written;
}

std::string DescribeTree(const M3DOMTree* tree) {
    std::ostringstream out;
    // Only the root's children are printed, each starting at depth 0; the root itself is left out.
    for (CPointerList::Node* node = tree->m_pRoot->m_pList->m_pHead; node; node = node->m_pNext)
        DescribeMO(out, ChildOf(node), 0);
    return out.str();
}

std::string ScriptFixturePath(const char* name) {
    // The directory comes from the SCRIPTER_FIXTURES_DIR macro given at build time.
    return std::string(SCRIPTER_FIXTURES_DIR) + "/" + name;
}

int TakeQuitRequest() {
    MSG message{};
    // -1 means that no quit message was found.
    int code = -1;
    // Every message waiting for this thread is removed; when there are several WM_QUIT messages,
    // the exit code of the last one is kept.
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT)
            code = static_cast<int>(message.wParam);
    }
    return code;
}
