// The one open experiment: the object-model subtree of its placed elements and its level bar,
// its counters of goals, failures and links, its description, time allowance and gravity, the
// score values of a solve, and three snapshots of its whole state. The controller makes exactly
// one with itself and deletes it before the lab, which the level may still save.
#pragma once

#include <cstdint>

#include "engine/core/DynString.h"

class CObjectList;
class CWorldContentRecord;
class M3DOMObject;
class RODAGame;

class RODALevel {
public:
    static constexpr int kNameSize = 128;
    // The level's two pointer lists grow by pool blocks of this many nodes.
    static constexpr int kListBlockNodes = 20;

    // Empty: the snapshots made without data, every count, flag and pointer 0.
    explicit RODALevel(RODAGame* game);
    RODALevel(const RODALevel&) = delete;
    RODALevel& operator=(const RODALevel&) = delete;
    // A solved experiment first has the game's lab saved, so that its passed marks reach the file.
    virtual ~RODALevel();

    // 1 when the lab stores names and texts as UTF-16.
    uint32_t m_bWideText = 0;
    RODAGame* m_pGame;
    CObjectList* m_pPointerLists[2] = {};
    // "level" with its children "level_elements" (one child per placed element) and
    // "level_bar" (one child per kind still to place, its COUNT how many are left).
    M3DOMObject* m_pLevelMO = nullptr;
    M3DOMObject* m_pElements = nullptr;
    M3DOMObject* m_pLevelBar = nullptr;
    // Connected connection-point ends: two per connection.
    int32_t m_nConnections = 0;
    uint32_t m_bRunning = 0;
    char m_szName[kNameSize] = {};
    // Stored at every simulation start and restored at the stop; the player's own solution;
    // the experiment as loaded or last prepared for playing.
    CWorldContentRecord* m_pSnapshotStart = nullptr;
    CWorldContentRecord* m_pSnapshotFirstRun = nullptr;
    CWorldContentRecord* m_pSnapshotLoaded = nullptr;
    uint32_t m_nGoalsNeeded = 0;
    uint32_t m_nGoalsReached = 0;
    uint32_t m_nFailures = 0;
    CDynString m_strDescription;
    // Seconds left of the time allowance, never below 0.
    double m_dTimeLeft = 0.0;
    // The time allowance in seconds as the record stores it.
    uint32_t m_nTime = 0;
    // 0 earth, 1 moon, 2 none; the mode in force during a run.
    uint32_t m_nGravity = 0;
    uint32_t m_nGravityCurrent = 0;
    // 50 for every element the player did not place.
    uint32_t m_nBonus = 0;
    // The allowance the countdown started from; 0 rates no time.
    uint32_t m_nTimeLimit = 0;
    uint32_t bCompleted = 0;
    // Solves since the experiment was loaded.
    uint32_t m_nLevelCompletedTries = 0;
    // 1 while the level-done dialog shows the lab's stored experiment.
    uint32_t m_bOwnSolution = 0;
    // Edited since it was loaded or saved.
    uint32_t bChanged = 0;
    // Made by New and not saved yet: leaving it for the experiment list deletes it again.
    uint32_t m_bNewExperiment = 0;
    // A flame reached a fuze during the current element's turn.
    uint32_t m_bFuzeTouched = 0;
    uint32_t m_bBonusBirdPresent = 0;
};
