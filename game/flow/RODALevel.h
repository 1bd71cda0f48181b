// The one open experiment: the object-model subtree of its placed elements and its level bar,
// its counters of goals, failures and links, its description, time allowance and gravity, the
// score values of a solve, and three snapshots of its whole state. The controller makes exactly
// one with itself and deletes it before the lab, which the level may still save.
#pragma once

#include <cstdint>

#include "engine/core/DynString.h"

class C3DObject;
class CConnection;
class CConnectionList;
class CForceCone;
class CFuzePath;
class CObjectList;
class CParticleModifier;
class CScriptSound;
class CShader;
class CVector3;
class CWorldContentRecord;
struct ConnectionPoint;
class M3DOMObject;
class M3DOMWorld;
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
    // A solved experiment first has the game's lab saved, so that its passed marks reach the
    // file; then the level is cleared.
    virtual ~RODALevel();

    // --- The experiment as a whole ----------------------------------------------------------
    // Empties the level of its links: a dragged link dropped, the held elements back among the
    // placed ones, the drawn links of the elements cut, the targets aiming at the elements and
    // at the level bar's kinds cleared, no link counted. The nodes stay.
    void Clear();
    // The held elements back under the placed ones, snapped to them by proximity, their
    // links counted.
    void ReleaseHeldElements();
    // A new, unsaved experiment named by the string table, of 100 s under earth's gravity and
    // without a record in the lab; a level never filled is not cleared.
    void New();
    // The record made the lab's current one and restored into the level, the sounds but the
    // streams stopped first: non-zero when it loaded, which then names the level after it, says
    // so and sets the idle and state-change times. A record that does not load leaves the name
    // and the changed flag alone.
    uint32_t LoadCurrent(CWorldContentRecord* record);
    // Stores the level into the lab's current record (added, named after the level, when there
    // is none), in game mode the experiment as prepared for playing, then saves the editor's
    // lab: non-zero when both succeeded, which alone clears the changed and new-experiment
    // flags. A record added by a store that failed is taken out again.
    uint32_t Save();
    // The lab's current record takes the level's name.
    void RenameCurrentRecord();
    // The level into the record's body, in the level's width: the record's data size, or 0
    // with the data as it was when the level cannot be written.
    uint32_t Store(CWorldContentRecord* record);
    // Rebuilds the level from the record's body where the old one hung, with its links, fuze
    // paths, description, time, gravity and counts: non-zero on success. A body that does not hold
    // its fields changes nothing; one whose script holds no whole level leaves the old level
    // cleared and in place. 0 either way.
    uint32_t Restore(const CWorldContentRecord* record);

    // --- Counting elements --------------------------------------------------------------------
    // The COUNT sum of the children of list whose name is name (substring 0) or holds it
    // (substring 1); every child for no name.
    uint32_t CountElements(const M3DOMObject* list, const char* name, int substring) const;
    // CountElements over the placed elements and the level bar, and over the held group when
    // it was taken from the placed elements.
    uint32_t CountElementsNamed(const char* name, int substring) const;
    // Every element so counted but the arrows: the experiment's element total.
    uint32_t CountPlayableElements() const;
    // The bonus the elements still in the level bar are worth: 50 each.
    uint32_t UnusedElementsBonus() const;

    // --- Links between elements ---------------------------------------------------------------
    // What DisconnectAll reports: the belts, power cables and ropes freed, in that order.
    enum ELinkCount { kBeltsFreed, kCablesFreed, kRopesFreed, kLinkCountSize };
    // Unlinks every belt, power-cable and rope point of each child element of mo from its
    // partner, on both sides, one link two ends fewer, its drawn link unplugged; counts (none
    // for no counts) receives the links freed by kind.
    void DisconnectAll(int32_t counts[kLinkCountSize], M3DOMObject* mo);
    // What ties each child of mo to the level goes: its drawn links unplugged, its run-time
    // attachments released, and every element of the level that aims at it loses its target.
    void RemoveElementLinks(M3DOMObject* mo);
    // Every placed element that is not unlocked is fixed, with the belt, cable and rope points
    // linked to it locked; the ends of every link with a stored value stay free.
    void RefreshLockFlags();
    // The drawn link of first's kind between first and second, in the controller's list, its
    // stored value the whole part of second's value, a cable 3 long; both points hold it. None
    // when a point has no kind, first holds a link already, or there is no list.
    CConnection* CreateLink(ConnectionPoint* first, ConnectionPoint* second, CShader* shader);
    // After a restore, the drawn links made anew from the partners: one per pair, placed and
    // their cables settled. The points that had a belt, cable or rope partner.
    uint32_t RebuildLinks();
    // Every "tmo_power_plug" below mo is the plug of the cable connector its VALF numbers among
    // the placed elements'; a number that names no connector gives none.
    void ReadPlugNumbers(M3DOMObject* mo);
    // A link whose first end has a partner taken apart: a cable's two plugs deleted, the
    // partners and links of both ends cleared, the link freed, two ends fewer. out (none for
    // no out) receives the belt, cable and rope flags of what was unplugged, all 0 for nothing.
    void UnplugConnection(int32_t out[kLinkCountSize], CConnection* connection);
    // The link whose drawn path passes nearest point in x and y, within a squared distance of
    // kLinkPickReach; none.
    static constexpr float kLinkPickReach = 0.005f;
    CConnection* PickLink(const CVector3& point) const;

    // --- The level bar -------------------------------------------------------------------------
    // One entry per kind: fuzes shown by the fuze dummy, equal entries merged with their
    // COUNTs, each rebuilt from its template (an entry without one kept as it is, with sort key
    // 0, and logged), sorted by the template's sort key then name, stacked 0.9 apart from the
    // bar's top, each centred on its own box over a board piece. The bar's refresh result.
    uint32_t TidyLevelBar();
    // 1 when a and b are named alike with equal VALF and each child of a is the same as the
    // child of b at its place (b may have more).
    static uint32_t IsSameElement(const M3DOMObject* a, const M3DOMObject* b);
    // The bar's entries by element type id, equal ids in their order.
    void SortLevelBar();
    // A clone of the template of each child of list's name appended to the bar.
    void AddTemplatesToLevelBar(const M3DOMObject* list);
    // The freed belts, cables and ropes into the bar as their dummies' COUNTs.
    void AddLooseEndDummies(int32_t belts, int32_t cables, int32_t ropes);
    // A clone of element with COUNT 1 appended to the bar where it stands, then the bar
    // refreshed and tidied: the tidy's result.
    uint32_t PutInLevelBar(const M3DOMObject* element);
    // One of the level bar's item used up by a placement: the link placed with it (none for
    // none) marked placed by its stored value, the item's COUNT one less, and the last one
    // taken out of the bar with its links and deleted, the bar tidied. Nothing for an item
    // that is not the bar's.
    void UseLevelBarItem(M3DOMObject* item, CConnection* link);

    // --- Elements -----------------------------------------------------------------------------
    // A steam pipe taken by the end under the pointer: when the first point of its second or
    // third object lies nearer than kGrabReach to the pointer, that object is its grabbed end,
    // it follows the pointer from where it stands and the hand is reset. The element; none for
    // another element, one with fewer than three objects, or no end near.
    static constexpr float kGrabReach = 0.1f;
    M3DOMObject* PickUpByEnd(M3DOMObject* element);
    // Every child of parent aiming at element loses its target, the element's belts, cables and
    // ropes are unlinked, and it is taken out of parent and deleted with every link it still
    // holds counted off: 1, or 0 and nothing done when it is no child of parent.
    uint32_t RemoveElement(M3DOMObject* parent, M3DOMObject* element);
    // The experiment back as the player starts it: the held elements placed and snapped, the
    // unlocked placed elements in the bar with their links given back as dummies, the bar tidy.
    void ReturnPlayerElements();
    // Into group, the element (the nearest node of class 1 up) of every pickable object of
    // mo's subtree that overlaps box, unless it is fixed, lies in a node of class 6 or is in
    // group already.
    void SelectElementsInBox(M3DOMObject* group, M3DOMObject* mo, const M3DOMObject* box);
    // The same over the placed elements for every pickable object whose world box overlaps the
    // board rectangle between the corners p1 and p2 in x and y.
    void SelectElementsInRect(M3DOMObject* group, const CVector3& p1, const CVector3& p2);
    // After a load, move, turn or flip: the looks and motions each child of mo shows by its
    // values (a candle's glow and a fuse's spark only while they burn), and every belt, cable and
    // rope point's value 0. 0 for no node.
    uint32_t RefreshElement(M3DOMObject* mo);

    // --- A run ------------------------------------------------------------------------------
    // Starts the simulation from a fresh copy of the experiment as it stands, or stops it and
    // puts the experiment back as it was at the start; in game mode the editor's markers are
    // hidden either way.
    void StartStop();
    // Once per fixed step, also while stopped: what the elements do by themselves.
    void UpdateElements();
    // Once per fixed step while running, after the physics: what the bodies did, read back.
    void UpdateByType();
    // The goals counted, the per-element looks made their own, the run's counters cleared and
    // the controller's physics world built.
    void PrepareRun();
    // Goal zones without a goal kind become goals; a zone aimed at counts once per element
    // aiming at it instead of for itself, and a target zone of failure counts not at all. The
    // per-run flags of every placed element are cleared. The goals a run needs.
    uint32_t CountGoals();
    // An element reached its goal (viaTarget 0) or its target (1): each counts once a run, a
    // goal of failure or a target zone of failure fails the run. 1 when this counted a goal or
    // a target (a failing target too); 0 once the experiment is solved. The last goal solves
    // it: a free lab says so, the career scores it, shows the level-done dialog and opens the
    // next experiment.
    uint32_t GoalReached(M3DOMObject* element, int viaTarget);
    // The bodies of mo's objects (and, unless noChildren, of its subtree's) in the controller's
    // physics world by each object's VALUE: below 2 a body, static when its whole part is 0;
    // exactly 4 a dynamic body of category 2; exactly 1 and 4 pushed by force fields. Billboards
    // and objects without a model get none; mo keeps the body of its last object that got one.
    void CreatePhysics(M3DOMObject* mo, int noChildren);
    // Once per run start, after the world was emptied: the scene placed, then by its type each
    // placed element's bodies, materials, frozen and moving parts, hinges, force fields, pairs
    // that never collide and looping sound (the first matching rule of each of two lists). A step
    // that needs a part, body or tag the element lacks is left out; the rest goes on.
    void SetUpMechanisms();
    // Goal zones hidden and arrows made unpickable: what only the editor shows.
    void HideEditorMarkers();
    // The auxiliary elements hidden.
    void HideHelpers();
    // The first arrow whose first object the ray hits; none when the ray hits none.
    M3DOMObject* PickEditorElement(const CVector3& origin, const CVector3& direction) const;
    // The pair FindNearestSnap found: the placed element, its point and object, and the held
    // element's object and the index of its point there.
    struct SnapPair {
        M3DOMObject* pElement = nullptr;
        ConnectionPoint* pPoint = nullptr;
        C3DObject* pO = nullptr;
        C3DObject* pHeldO = nullptr;
        int nHeldPoint = -1;
    };
    // The smallest distance from a point of held's subtree to a free pipe or gear point of
    // another placed element that snaps (TAGSNAP), and that pair into best; kNoSnap and best
    // untouched when there is none.
    static constexpr float kNoSnap = 99999.0f;
    float FindNearestSnap(SnapPair* best, const M3DOMObject* held) const;
    // 1 when two different held elements touch, objects of VALUE 3 and 4 left out.
    uint32_t HeldElementsOverlap() const;
    // Every placed element but the flame sources loses its emitters.
    void StopFlames();
    // Once a frame: the flames at their holders, the rocket's engine, the lamps' glow, the
    // auxiliary elements' pulse, and while unsolved the bonus from the level bar.
    void UpdateFlames();
    // The modifier bends the flame of every placed candle.
    void AttachToCandleFlames(CParticleModifier* modifier);
    // An unlit candle lit: VALF 1, its flame burning, a candle's glow or a fuse's spark shown, and
    // the scene clock's time kept in its timer.
    void LightCandle(M3DOMObject* element);
    // --- Flames, fuzes and blades (RODALevel_ignition.cpp, RODALevel_cutting.cpp) ------------
    // A flame at point acts on every element but source: an unlit one that catches fire lights
    // when its "Heat" point lies within 0.05 in x and y (a candle reports its goal), a gas flask
    // within 0.08 takes min(amount, 1) x 10 as its gas unless the flame is a fuze's; a fuze is
    // lit where the flame touches it unless source is a fuze or has a VALN but 0, and the fuze
    // flag is set; a whole balloon under the flame along z bursts.
    void IgniteNear(M3DOMObject* source, const CVector3* point, float amount);
    // 1 when a sample of the fuze's path lies within reach of point (0.05 for a fuze's flame,
    // 0.1 for another), the first such sample lit (the goal reported when it was unburnt).
    uint32_t BurnFuze(M3DOMObject* fuze, const M3DOMObject* source, const CVector3* point);
    // A whole balloon with an "Explode" tag bursts: its burst effect, its goal, hidden, its body
    // out of the world, VALN 2 and its sound. Once only.
    void BurstBalloon(M3DOMObject* balloon);
    CScriptSound* m_pBalloonSound = nullptr;
    // --- Explosions (RODALevel_explosions.cpp) -------------------------------------------------
    // The explosive goes off once (0 when its VALN is 2 or more already): its object 0 hidden
    // (a flame source's glow too), a plugged explosive's cable torn off with its plug, its goal,
    // VALF 2 and VALN 2, at its "Explode" tag the blast with its smoke and a push of 50 on the
    // loose bodies within 2, its sound by type; then every other element in list order: intact
    // bricks of walls nearer than 1 in x and y broken (the wall's goal with its last brick), idle
    // or fresh explosives nearer than 1 in x and y made to go off d x 0.5 s later, lit candles
    // whose flame lies nearer than 1 blown out, whole balloons whose "Explode" tag does burst. 1.
    uint32_t ExplodeElement(M3DOMObject* element);
    // Seconds from lighting to going off: the bombs by their id (6, 3 and 1), others 3.
    static constexpr double kExplosiveFuseTime = 3.0;
    static double BombFuseTime(int32_t id);
    // The burning fuze's loop, looked up by its first use and kept; none without it.
    CScriptSound* FuzeSound();
    CScriptSound* m_pFuzeSound = nullptr;
    // Every fuze whose sample comes within 0.05 of a step of the blade from..to gets a burnt gap
    // 0.1 long there and reports its goal, unless the gap's ends are burnt already. Always 0.
    uint32_t CutFuzes(const CVector3& from, const CVector3& to);
    // Every active power cable and rope whose path the blade passes within 0.01 of in x and y is
    // cut: a cable's ends lose their power (and all behind them) and it is unplugged; a rope is
    // freed, its ends' partners kept. 1 when one was cut.
    uint32_t CutConnections(const CVector3& from, const CVector3& to);
    // The controller forgets the link as dragged, hovered or in its menu.
    void ForgetHeldLink(const CConnection* connection);

    // --- The per-element pass (RODALevel_elementpass.cpp; its cases in RODALevel_pass_*.cpp) ---
    // The one-shot sounds of the mechanical elements, each looked up by its first use and kept.
    enum EPassSound {
        kPassSoundCatapult,
        kPassSoundPushButton,
        kPassSoundCannon,
        kPassSoundRocketFire,
        kPassSoundRocketExplode,
        kPassSoundCrossbow,
        kPassSoundLightning,
        kPassSoundCount
    };
    // The sound played once on a new voice; nothing without a sound handler or the sound.
    void PlayPassSound(EPassSound sound);
    CScriptSound* m_pPassSounds[kPassSoundCount] = {};
    // The bell's ring, looped while it rings; looked up by its first use and kept.
    CScriptSound* BellSound();
    CScriptSound* m_pBellSound = nullptr;
    // One step's worth of sparks at the element's spark tags, each made on its first use.
    void SparkOnce(M3DOMObject* element);
    // The gas flask's hiss, looped while its gas streams out; looked up by its first use and kept.
    CScriptSound* FlaskSound();
    CScriptSound* m_pFlaskSound = nullptr;
    // The motors' sounds (RODALevel_motors.cpp): the gravity tube's and the toaster's, played
    // once, and the motor's hum, looped; each looked up by its first use and kept.
    enum EMotorSound { kMotorSoundGravitation, kMotorSoundToaster, kMotorSoundMotor, kMotorSoundCount };
    CScriptSound* MotorSound(EMotorSound sound);
    CScriptSound* m_pMotorSounds[kMotorSoundCount] = {};

    // --- Fuzes -------------------------------------------------------------------------------
    // Every placed fuze gets a new path through its children's positions, in their order: zero
    // tangents at the ends, half the neighbours' difference at every inner point.
    void LayFuzePaths();
    // Where the path's samples (every 0.05 of its length from its start) lie in x and y: min
    // from (9999, 9999, 0), max from (-9999, -9999, 0); both untouched by a path of no length.
    static void GetFuzeExtent(CFuzePath* path, CVector3* min, CVector3* max);
    // 1 when the path of every child of mo named "tmo_fuze" stays on the board, its bounds
    // included; 0 as soon as one leaves it or has no finite length.
    uint32_t FuzesInBounds(const M3DOMObject* mo) const;
    // The first child of list named "tmo_fuze", not fixed, with a sample of its path nearer
    // than 0.05 to point; none.
    static M3DOMObject* PickFuze(const M3DOMObject* list, const CVector3& point);
    // Every placed fuze, not fixed, with a sample of its path between p1 and p2 in x and y,
    // moved into group: how many.
    uint32_t SelectFuzesInRect(M3DOMObject* group, const CVector3& p1, const CVector3& p2);
    // The fuze being laid loses the last point of its path; a path left without points takes
    // the fuze out of the placed elements, else its new last point gets zero tangents.
    void DropLastFuzePoint(M3DOMObject* fuze);
    // The placed fuzes burn on the paths the run's restore laid, unlit: their lengths measured.
    void PrepareFuzesForRun();

    // --- The background -----------------------------------------------------------------------
    // The wall of kBackgroundTemplates at index instanced anew behind the board, drawn first, and
    // in the editor the experiment marked changed; an index outside the table changes nothing.
    void SetBackground(int index);
    // The next wall in the editor's order; a wall not in the table is left as it is.
    void NextBackground();
    // The shown wall's index in kBackgroundTemplates; -1 for none or another.
    int CurrentBackground() const;
    // The level's "mo_background"; none without a level.
    M3DOMObject* BackgroundNode() const;

    // --- Walks through the connections ------------------------------------------------------
    // The mark (m_nPowerMark) of a part a walk has driven or fed: no walk enters it again. The
    // caller clears the marks before a walk; the walks never do.
    static constexpr int32_t kWalkedMark = 2;
    // The gear's turning speed (m_vAngularVelocity.z) handed to every part meshing with one of
    // its gear points but the one at from: the teeth's ratio (VALN), turning the other way, and
    // a tenth of it as its body's conveyor speed. Each unmarked one is walked on from there;
    // then the gear's first belt, unless it leads back to from or to a marked part. A driven
    // part without teeth stands still.
    void PropagateGearSpeed(M3DOMObject* gear, const ConnectionPoint* from);
    // Power from the point from into in: in takes from's value (0 when from is cut), and the
    // element of in hands it, through its type's gate, to its other power points (back out of
    // in too when that is its only one), and on into their partners but from and batteries.
    // Nothing when in's part is marked.
    void PropagatePower(ConnectionPoint* from, ConnectionPoint* in);
    // The belt from point, its driving end, turns the part at its other end (RODALevel_belts.cpp):
    // by the ratio of the two parts' radii (VALF), the same way round, or running down when the
    // point's link was cut; then the driven element acts on the new speed. Nothing for a point
    // without a partner; a driven radius of 0 leaves the driven speed as it was.
    void UpdateBeltDrive(ConnectionPoint* point);

    // --- The steam network (RODALevel_steam.cpp) ----------------------------------------------
    // Steam arrives at point from its partner from: point's element, entered once a frame
    // (marked kWalkedMark), shares the pressure among its branches that lead to a consumer and
    // hands each outlet its smoothed share, on into the next element unless that is a boiler; an
    // open outlet turns a steam engine or blows its jet. A branching element with no consumer
    // beyond closes off what the count reached for the frame. The caller clears the marks and
    // marks the boiler first.
    void UpdateSteam(ConnectionPoint* from, ConnectionPoint* point);
    // Every placed element's mark back to 0, as before each walk of a frame.
    void ClearPowerMarks();

    // --- Reading the physics back after each step ---------------------------------------------
    // The part of element tested against the goal zones: every zone but part that part touches
    // is reached, an exclusive zone (its word after VALN not 0) only when it is of goal kind 2
    // and element aims at it; then element's own target, when it is a zone that part touches,
    // is reached through the target.
    void TestGoalZones(M3DOMObject* element, const M3DOMObject* part);
    // The sounds of the trap door, the steam whistle and the scissors, looked up by the first
    // frame that plays them and kept.
    CScriptSound* m_pTrapDoorSound = nullptr;
    CScriptSound* m_pWhistleSound = nullptr;
    CScriptSound* m_pScissorsSound = nullptr;

    // --- Deleting every emitter of the world -------------------------------------------------
    // Every emitter that a node of root's subtree holds or carries is taken out of the world's
    // list together with each reference to it: the run-time attachments released, the nodes'
    // own emitter links and their fuze fronts' sparks dropped. The list may then be emptied
    // without anything of the subtree pointing into it.
    void ReleaseEmitters(M3DOMObject* root);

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
    // The looping sounds of the robot and the airship, looked up by the first run start that
    // finds them and kept.
    CScriptSound* m_pRobotSound = nullptr;
    CScriptSound* m_pAirshipSound = nullptr;

    // --- Drive belts: what a belt-driven element does at its new speed (RODALevel_belts.cpp) ---
    // The hammer's strike, looked up by the first hit and kept.
    CScriptSound* m_pHammerSound = nullptr;

private:
    // --- Explosions (RODALevel_explosions.cpp) -----------------------------------------------
    // The cable of the first power point freed, neither end keeping it, and the plug deleted.
    void TearOffCable(M3DOMObject* element);
    void HitByExplosion(const M3DOMObject* blast, M3DOMObject* neighbour);
    void BreakBricks(const CVector3& at, M3DOMObject* wall);
    // --- Cutting links (RODALevel_cutting.cpp) ----------------------------------------------
    void CutCable(CConnection* cable);
    void CutRope(CConnection* rope);
    // --- Drive belts (RODALevel_belts.cpp) ---------------------------------------------------
    // The driven element's reaction by its type, the driven part turning at speed; then the
    // wheel's motor and the conveyor's rollers, whichever part was driven.
    void DriveBeltElement(M3DOMObject* element, const ConnectionPoint* point, float speed);
    // The hammer lifted by the belt, falling, and striking its nail a step deeper.
    void DriveHammer(M3DOMObject* hammer, float speed);
    void StrikeNail(M3DOMObject* hammer, M3DOMObject* head, M3DOMObject* nail, float d);

    // --- The steam network (RODALevel_steam.cpp) ----------------------------------------------
    // The engine's wheel follows the pressure at its open outlet, turning the other way, and
    // drives the engine's belt; nothing for an engine without its wheel.
    void TurnSteamEngine(M3DOMObject* engine, float pressure, float dt);
    // The jet of the outlet at index, made silent on its first frame, blows by its pressure;
    // a whistle at full pressure reports its goal.
    void BlowSteam(M3DOMObject* element, const ConnectionPoint* outlet, int index);

    // The application's object-model world; none before it is made or without a controller.
    M3DOMWorld* World() const;
    // Every sound but the streams stopped.
    void StopSounds() const;
    // The template named name; none without a world or template.
    const M3DOMObject* Template(const char* name) const;
    // A clone of the template named name, or none.
    M3DOMObject* CloneTemplate(const char* name) const;
    // Unlinks element's belt, cable and rope points, counting the links into counts.
    void DisconnectElement(int32_t counts[kLinkCountSize], const M3DOMObject* element);
    // Every drawn link of the element taken apart, so that none outlives the points it hangs
    // on when the element goes.
    void UnplugElementLinks(const M3DOMObject* element);
    // The controller's list of drawn links; none.
    CConnectionList* Connections() const;
    // Adds every link with a stored value to counts by its kind.
    void CountValuedLinks(int32_t counts[kLinkCountSize]) const;
    // Every link still listed freed, its ends and the controller forgetting it: what a clear
    // leaves behind would hang on the points of a level that goes.
    void DropRemainingLinks();
    // The tidy's steps: fuzes as dummies, equal entries merged, entries rebuilt and sorted,
    // entries laid out on their boards.
    void ShowFuzesAsDummies();
    void MergeSameEntries();
    void RebuildEntries();
    void LayOutEntries();
    // After a restore read the new level: hung where the old one hung, the level bar tidied,
    // the scene placed, the airships' gondolas upright, the elements and the bar refreshed, the
    // controller's pick source forgotten.
    void SettleRestoredLevel(M3DOMObject* parent);
    // The time, bonus, element total and bonus bird of a restored level.
    void CountRestoredLevel();
    // What an element carries, made where missing (RODALevel_effects.cpp), aimed for a run,
    // and released before it goes (RODALevel_release.cpp).
    void RefreshEffects(M3DOMObject* element);
    void PrepareFlames(M3DOMObject* element);
    void DetachFromCandleFlames(CParticleModifier* modifier);
    void ReleaseAttachments(M3DOMObject* element);
    void ReleaseEmitterAt(ConnectionPoint* point);
    void ReleaseConeAt(ConnectionPoint* point);
    // The physics world's force fields of the cone dropped before the cone is freed.
    void ForgetConeFields(const CForceCone* cone) const;
    // A static power part's sparks at its spark tags, one step's worth, when power starts to
    // pass through it (value not 0 while VALN is 0); VALN keeps whether it passes.
    void SparkWhenPowerStarts(M3DOMObject* element, float value);
    // SetUpMechanisms' two lists of rules (RODALevel_setup.cpp): true when one matched.
    bool SetUpByFirstRules(M3DOMObject* element);
    bool SetUpBySecondRules(M3DOMObject* element);
    // The sound named name, kept in *kept once found; none without a sound handler or sound.
    CScriptSound* KeptSound(CScriptSound** kept, const char* name) const;

    // --- Reading the physics back after each step: the machines with moving parts by their
    // type id (RODALevel_poststep_cases.cpp, RODALevel_poststep_reactions.cpp) ----------------
    void ReadBackByType(M3DOMObject* element);
    // The part read back keeping its z and tested against the goal zones; nothing for none.
    void ReadBackLaunched(M3DOMObject* element, M3DOMObject* part);
    void ReadBackWheeled(M3DOMObject* element, int wheels);
    void ReadBackCannonBall(M3DOMObject* cannon);
    void ReadBackAirship(M3DOMObject* airship);
    void ReadBackTrapDoor(M3DOMObject* element);
    void ReadBackValve(M3DOMObject* element);
    void ReadBackWhistle(M3DOMObject* element);
    void ReadBackFlameCarrier(M3DOMObject* element);
    void ReadBackScissors(M3DOMObject* element);
    void ReadBackCrossbow(M3DOMObject* element);
};
