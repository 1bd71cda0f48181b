#include "game/flow/RODALevel.h"

#include "engine/core/ObjectList.h"
#include "game/files/WorldContentRecord.h"
#include "game/flow/RODAGame.h"

RODALevel::RODALevel(RODAGame* game) : m_pGame(game) {
    for (CObjectList*& list : m_pPointerLists)
        list = new CObjectList(kListBlockNodes);
    // The snapshots are never written to a file of their own; the controller's cipher is the
    // one there is before the lab.
    CScriptCipher* cipher = game ? &game->m_Cipher : nullptr;
    m_pSnapshotStart = new CWorldContentRecord(cipher);
    m_pSnapshotFirstRun = new CWorldContentRecord(cipher);
    m_pSnapshotLoaded = new CWorldContentRecord(cipher);
}

RODALevel::~RODALevel() {
    if (bCompleted && m_pGame)
        m_pGame->SaveGameLab();
    delete m_pSnapshotStart;
    delete m_pSnapshotFirstRun;
    delete m_pSnapshotLoaded;
    for (CObjectList*& list : m_pPointerLists) {
        delete list;
        list = nullptr;
    }
}
