#include "game/flow/RODAGame.h"

#include <cmath>
#include <cstring>
#include <ctime>
#include <iterator>
#include <numbers>

#include "engine/core/LogFile.h"
#include "engine/core/Random.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Gfx.h"
#include "engine/sound/SoundOgg.h"
#include "game/app/Game.h"
#include "game/files/ScriptKey.h"
#include "game/files/WorldContent.h"
#include "game/flow/ConnectionList.h"
#include "game/flow/ControllerFiles.h"
#include "game/flow/RODALevel.h"
#include "game/flow/StartScreenLamp.h"
#include "game/flow/SceneNames.h"
#include "game/machines/AttachedEffectList.h"
#include "game/machines/PhysicsWorld.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMScripter.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DOMWorld.h"
#include "game/scene/3DObject.h"
#include "game/scene/3DObjectList.h"
#include "game/scene/ConnectorKinds.h"
#include "game/scene/FlipCounter.h"
#include "game/ui/HoverHint.h"
#include "game/ui/MessageListView.h"

namespace {

// The message list: how many messages it shows at once, and for how long each.
constexpr int kMessageCount = 10;
constexpr float kMessageSeconds = 5.0f;

// The player header's fields: the name, then the program and the lab format versions, then a
// word.
constexpr int kProgramVersionOffset = RODAGame::kPlayerNameSize;
constexpr int kFormatVersionOffset = kProgramVersionOffset + RODAGame::kVersionSize;
constexpr char kDefaultPlayerName[] = "USER";
static_assert(kFormatVersionOffset + RODAGame::kVersionSize + 4 == RODAGame::kHeaderSize,
              "the header ends with one 32-bit word");

// Every career starts with the lowest certificate.
constexpr char kFirstCertificate[] = "certificate_status_trainee";
// The drawn point list starts with room for this many points.
constexpr int kPolylinePoints = 8;
// The target line runs one unit to the left until it is given its ends.
const CVector3 kTargetLineStart(0.0f, 0.0f, 0.0f);
const CVector3 kTargetLineEnd(-1.0f, 0.0f, 0.0f);

// The element counter's node moves faster than the others.
constexpr char kElementCountParent[] = "mo_element_count";
constexpr float kElementCountVelocity = 10.0f;

// The fields of the scene nodes the set-up looks up, in the order of kSetUpSceneNodes; its
// last name gives the field of its first object instead.
constexpr M3DOMObject* RODAGame::*kSceneNodeFields[] = {
    &RODAGame::m_pMOGame, &RODAGame::m_pMOMenu, &RODAGame::m_pMOElementBars, &RODAGame::m_pMOButtonBoard,
    &RODAGame::m_pMOBarsOscillator, &RODAGame::m_pMOBarsPult, &RODAGame::m_pMOSignalLamp,
    &RODAGame::m_pMOBarsPlankBottom, &RODAGame::m_pMOLevelBarPlank, &RODAGame::m_pMOElementBarsTabs,
    &RODAGame::m_pMOContextMenu, &RODAGame::m_pMODummyBorders, &RODAGame::m_pMOPowerPlug, &RODAGame::m_pMOBonusBird,
    &RODAGame::m_pMOBeltFlag, &RODAGame::m_pMOSwitchEditorGame, &RODAGame::m_pMOScrollUp, &RODAGame::m_pMOScrollDown,
    &RODAGame::m_pMOHighScore, &RODAGame::m_pMOScoreLevel, &RODAGame::m_pMOScoreLevelBonus, &RODAGame::m_pMOScore,
    &RODAGame::m_pMOElementCount, &RODAGame::m_pMOProf, &RODAGame::m_pMOCertificate,
};
static_assert(std::size(kSceneNodeFields) + 1 == std::size(kSetUpSceneNodes),
              "a field for every node the set-up looks up, the last one's object aside");
constexpr const char* kElementSymbolNode = kSetUpSceneNodes[std::size(kSetUpSceneNodes) - 1];
static_assert(std::size(kSceneObjects) == 1, "the level bar's board is the one object looked up by name");

void Hide(M3DOMObject* mo) {
    if (mo)
        mo->SetVisible(0);
}

// The move target of a node placed relative to its parent: where it rests now.
void RestAtRelativePosition(M3DOMObject* mo) {
    if (mo)
        mo->m_vTargetRel = mo->m_vPosRel;
}

M3DOMObject* ChildAt(const CPointerList::Node* node) {
    return static_cast<M3DOMObject*>(node->m_data);
}

// The element bars rest lowered out of sight and rise to their place when chosen; a chosen
// bar's tab stands forward.
constexpr float kBarRaisedY = -0.4f;
constexpr float kBarLoweredY = -2.0f;
constexpr float kBarUpY = 0.0f;
constexpr float kTabChosenY = 0.0f;
constexpr float kTabOtherY = -0.05f;

}  // namespace

RODAGame::RODAGame(CGame* game) : m_pGame(game) {
    m_Polyline.m_Points.SetCapacity(kPolylinePoints);
    SeedRandomNumbers(static_cast<unsigned int>(time(nullptr)));
    while (NextRandomNumber() == 2) {
    }

    m_pLevel = new RODALevel(this);
    m_pLab = new CWorldContent(game);
    m_pMusicStream = new CSoundOgg;
    m_pVoiceStream = new CSoundOgg;

    memset(m_szPlayerHeader, 0, sizeof m_szPlayerHeader);
    memcpy(m_szPlayerHeader, kDefaultPlayerName, sizeof kDefaultPlayerName);
    memcpy(m_szPlayerHeader + kProgramVersionOffset, kLabProgramVersion, sizeof kLabProgramVersion);
    memcpy(m_szPlayerHeader + kFormatVersionOffset, kLabFormatVersion, sizeof kLabFormatVersion);

    m_pAttachedEffects = new CAttachedEffectList;
    m_pPhysicsWorld = new CPhysicsWorld(&RODAGame::OnContact);
    m_pPhysicsWorld->m_pLog = game ? game->m_pLog : nullptr;
    m_pTargetLine = new CPolyline;
    const int first = m_pTargetLine->m_Points.AddPoints(2);
    m_pTargetLine->m_Points.m_pPoints[first] = kTargetLineStart;
    m_pTargetLine->m_Points.m_pPoints[first + 1] = kTargetLineEnd;
    m_pLightningLine = new CPolyline;

    m_dLastMenuClip = game ? game->m_fTotalStepTime : 0.0;
    memcpy(m_szCertificate, kFirstCertificate, sizeof kFirstCertificate);
}

RODAGame::~RODAGame() {
    // The level goes first: a solved one saves the lab.
    delete m_pLevel;
    m_pLevel = nullptr;
    delete m_pLab;
    m_pLab = nullptr;
    delete m_pMessageList;
    m_pMessageList = nullptr;
    delete m_pMusicStream;
    delete m_pVoiceStream;
    // Before the physics world their ropes' chains live in.
    delete m_pConnections;
    m_pConnections = nullptr;
    delete m_pAttachedEffects;
    m_pAttachedEffects = nullptr;
    delete m_pStartScreenLamp;
    m_pStartScreenLamp = nullptr;
    // After everything that may hold bodies of it.
    delete m_pPhysicsWorld;
    m_pPhysicsWorld = nullptr;
    delete m_pTargetLine;
    delete m_pLightningLine;
    for (CFlipCounter*& counter : m_pCounters) {
        delete counter;
        counter = nullptr;
    }
    delete m_pHoverHint;
    m_pHoverHint = nullptr;
}

M3DOMWorld* RODAGame::World() const {
    return m_pGame ? m_pGame->m_pWorld : nullptr;
}

M3DOMObject* RODAGame::FindSceneObject(const char* name) const {
    M3DOMWorld* world = World();
    return world && world->m_pInstanceTree ? world->m_pInstanceTree->FindByName(name) : nullptr;
}

void RODAGame::InitGame() {
    if (!m_pGame)
        return;
    // Loading took long: the next frame must not count it as its step.
    m_pGame->m_bUseElapsedTime = 0;
    m_StringTable.Load(kStringTablePath);
    WarmUpGlyphs();
    delete m_pHoverHint;
    m_pHoverHint = new CHoverHint(&m_StringTable);

    M3DOMWorld* world = World();
    if (world)
        RegisterConnectorKinds(world->m_pNamedEntries);
    if (!LoadElementScripts()) {
        m_pGame->Quit(-1);
        g_bStartUpFailed = 1;
        return;
    }

    LookUpSceneObjects();
    LayOutContextMenu();

    if (m_pLab) {
        m_pLab->SetDirectory(kLabDirectory);
        m_pLab->SetSuffix(kLabSuffix);
    }
    PlaceScene();
    SelectElementBar(-1);
    InitHammerReach();
    if (HasSoundDevice() && (m_pGame->m_nMusic == 1 || m_pGame->m_nMusic == 2))
        OpenMusicTheme(static_cast<int>(m_pGame->m_nMusic) - 1);

    CreateCounters();
    CopyPlayerName();
    StartScreen();
    m_dLastMenuClip = m_pGame->m_fTotalStepTime;
}

void RODAGame::WarmUpGlyphs() {
    CFont* font = m_pGame->m_pMenuFont ? m_pGame->m_pMenuFont->GetFont() : nullptr;
    const CPointerList& entries = m_StringTable.GetEntries();
    for (const CPointerList::Node* node = entries.m_pHead; node; node = node->m_pNext) {
        const auto* entry = static_cast<const CStringEntry*>(node->m_data);
        for (const char* c = entry->m_pText; font && c && *c; ++c)
            font->GetGlyph(static_cast<unsigned char>(*c), 0);
        CGame::LoadingProgress(m_pGame);
    }
    // The first glyph once more, uploading its page; an empty table has none.
    if (font && entries.m_pHead) {
        const auto* first = static_cast<const CStringEntry*>(entries.m_pHead->m_data);
        font->GetGlyph(first->m_pText ? static_cast<unsigned char>(first->m_pText[0]) : 0, 1);
    }
}

void RODAGame::LookUpSceneObjects() {
    for (size_t i = 0; i < std::size(kSceneNodeFields); ++i)
        this->*kSceneNodeFields[i] = LookUpNode(kSetUpSceneNodes[i]);
    if (m_pMOGame)
        m_pMOGame->SetVisible(0);
    if (m_pLevel) {
        m_pLevel->m_pLevelMO = LookUpNode(kLevelNode);
        m_pLevel->m_pElements = LookUpNode(kLevelElementsNode);
        m_pLevel->m_pLevelBar = LookUpNode(kLevelBarNode);
    }
    m_pOLevelBarBoard = LookUpObject(kSceneObjects[0]);
    if (M3DOMObject* symbol = LookUpNode(kElementSymbolNode)) {
        m_pOElementSymbol = symbol->GetO(0);
        if (!m_pOElementSymbol)
            LogMissing("no object in \"%s\"", kElementSymbolNode);
    }
    m_pMOCursor = LookUpNode(kCursorNode);
    m_pMOSelection = LookUpNode(kSelectionNode);
    m_pMOCameraTarget = LookUpNode(kCameraTargetNode);
    m_pMONumberSmall = LookUpNode(kSmallNumberNode);

    // These rest where the script put them until they are sent elsewhere.
    for (M3DOMObject* mo : {m_pMOElementBars, m_pMOProf, m_pMOScrollUp, m_pMOScrollDown})
        RestAtRelativePosition(mo);
    if (m_pMOProf)
        m_Professor.fRestX = m_pMOProf->m_vTargetRel.x;
    if (m_pMOElementBars)
        m_fElementBarsHomeY = m_pMOElementBars->m_vPosRel.y;
    if (m_pMOElementBarsTabs)
        m_fTabsHomeY = m_pMOElementBarsTabs->m_vPosRel.y;
    // The drawing places and draws the element symbol itself.
    if (m_pOElementSymbol) {
        m_pOElementSymbol->m_bVisible = 0;
        m_pOElementSymbol->m_bHit = 0;
    }
    Hide(m_pMOSwitchEditorGame);
    Hide(m_pMOCertificate);
}

M3DOMObject* RODAGame::LookUpNode(const char* name) {
    M3DOMObject* mo = FindSceneObject(name);
    if (!mo)
        LogMissing("no node \"%s\"", name);
    return mo;
}

C3DObject* RODAGame::LookUpObject(const char* name) {
    M3DOMWorld* world = World();
    M3DOMTree* tree = world ? world->m_pInstanceTree : nullptr;
    C3DObject* o = tree && tree->m_pOList ? tree->m_pOList->FindByName(name) : nullptr;
    if (!o)
        LogMissing("no object \"%s\"", name);
    return o;
}

void RODAGame::LogMissing(const char* what, const char* name) {
    CLogFile* log = m_pGame ? m_pGame->m_pLog : nullptr;
    if (!log)
        return;
    log->Write("RODAGame::InitGame - ERROR: the element scripts hold ");
    log->Printf(what, name);
    log->Write("\n");
}

void RODAGame::LayOutContextMenu() {
    if (!m_pMOContextMenu)
        return;
    const int count = m_pMOContextMenu->m_pList->m_nCount;
    const float radius = m_pMOContextMenu->m_fValF;
    int i = 0;
    for (CPointerList::Node* node = m_pMOContextMenu->m_pList->m_pHead; node; node = node->m_pNext, ++i) {
        const float angle = static_cast<float>(i) * 2.0f * std::numbers::pi_v<float> / static_cast<float>(count);
        M3DOMObject* button = ChildAt(node);
        button->m_vPosRel.x = std::sin(angle) * radius;
        button->m_vPosRel.y = std::cos(angle) * radius;
    }
    m_pMOContextMenu->SetVisible(0);
}

int RODAGame::LoadElementScripts() {
    M3DOMWorld* world = World();
    if (!world || !world->m_pScripter || !world->m_pInstanceTree)
        return 0;
    M3DOMScripter* scripter = world->m_pScripter;
    const int loaded =
        scripter->LoadScript(world->m_pInstanceTree->m_pRoot, kElementScriptPath, kScriptKey, kScriptKeyLength);
    // A load that met an error leaves part of the scene out: the start-up fails as without it.
    if (loaded && scripter->GetErrorCount() == 0)
        return 1;
    m_pGame->SayScriptFailure(kElementScriptPath, *scripter, loaded);
    return 0;
}

void RODAGame::CreateCounters() {
    M3DOMWorld* world = World();
    // Later code counts on every display being there; one without its node shows nothing.
    for (const CounterSpec& spec : kCounterSpecs) {
        delete m_pCounters[spec.slot];
        m_pCounters[spec.slot] = new CFlipCounter(world, FindSceneObject(spec.parent), spec.digits, spec.step,
                                                  spec.turnSpeed, spec.countUp, spec.rollerScript);
    }
    if (M3DOMObject* elementCount = FindSceneObject(kElementCountParent))
        elementCount->m_fVelocity = kElementCountVelocity;
}

void RODAGame::CopyPlayerName() {
    memset(m_szPlayerHeader, 0, kPlayerNameSize);
    // The name stays terminated inside its field.
    const size_t length = strnlen(m_pGame->m_szUserName, kPlayerNameSize - 1);
    memcpy(m_szPlayerHeader, m_pGame->m_szUserName, length);
}

void RODAGame::PlaceScene() {
    M3DOMWorld* world = World();
    M3DOMTree* tree = world ? world->m_pInstanceTree : nullptr;
    if (!tree)
        return;
    tree->UpdateTransforms(nullptr);
    if (tree->m_pOList)
        tree->m_pOList->SetMatrixChangedAll(1);
}

void RODAGame::CreateMessageList() {
    if (m_pMessageList)
        return;
    // On the application's total step time, not the scene clock, which the simulation start
    // sets back to 0 and would keep earlier messages up until it caught up again. Without the
    // menu font or its texture the view draws nothing.
    CGame* game = m_pGame;
    m_pMessageList = game ? new CMessageListView(game->m_pRenderDevice, game->m_pMenuFont, game->m_pMenuFontTexture,
                                                 kMessageCount, kMessageSeconds, &game->m_fTotalStepTime)
                          : new CMessageListView(nullptr, nullptr, nullptr, kMessageCount, kMessageSeconds, nullptr);
}

void RODAGame::SelectElementBar(int index) {
    if (!m_pMOElementBars)
        return;
    const CPointerList::Node* tabNode = m_pMOElementBarsTabs ? m_pMOElementBarsTabs->m_pList->m_pHead : nullptr;
    int i = 0;
    for (CPointerList::Node* node = m_pMOElementBars->m_pList->m_pHead; node; node = node->m_pNext, ++i) {
        M3DOMObject* bar = ChildAt(node);
        M3DOMObject* tab = tabNode ? ChildAt(tabNode) : nullptr;
        if (tabNode)
            tabNode = tabNode->m_pNext;
        if (i == index) {
            bar->m_vTargetRel.y = kBarRaisedY;
            if (!bar->m_bVisible)
                bar->SetVisible(1);
            bar->m_bArrived = 0;
            if (tab)
                tab->m_vTargetRel.y = kTabChosenY;
        } else {
            bar->m_vTargetRel.y = kBarLoweredY;
            if (tab)
                tab->m_vTargetRel.y = kTabOtherY;
        }
    }
}

void RODAGame::UpdateElementBars() {
    if (m_pMOElementBars) {
        for (CPointerList::Node* node = m_pMOElementBars->m_pList->m_pHead; node; node = node->m_pNext) {
            M3DOMObject* bar = ChildAt(node);
            if (!bar->m_bArrived)
                continue;
            if (bar->m_bVisible && bar->m_vPosRel.y == kBarLoweredY)
                bar->SetVisible(0);
            else if (!bar->m_bVisible && bar->m_vPosRel.y == kBarUpY)
                bar->SetVisible(1);
        }
    }
    if (m_pMOBonusBird && m_pGame && !m_pGame->m_nBonusBird)
        m_pMOBonusBird->SetVisible(0);
}

int RODAGame::LoadCurrentLevel(CWorldContentRecord* record) {
    return m_pLevel ? static_cast<int>(m_pLevel->LoadCurrent(record)) : 0;
}
