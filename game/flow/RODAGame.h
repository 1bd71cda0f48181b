// The game controller: it owns what belongs to the game being played rather than to the
// engine: the current experiment and lab, the string table, the physics world, the score
// counters, the voice and music streams, and the named objects of the game scene. The
// application object creates it at start-up, steps and draws it every frame and deletes it at
// shut-down.
#pragma once

#include <cstdint>

#include "engine/core/DynString.h"
#include "engine/core/Frustum.h"
#include "engine/core/ScriptCipher.h"
#include "engine/core/Vector3.h"
#include "engine/graphics/ParticleGravityModifier.h"
#include "engine/graphics/Polyline.h"
#include "game/flow/ProfessorState.h"
#include "game/files/StringTable.h"
#include "game/machines/ColorAffector.h"
#include "game/machines/ScaleAffector.h"
#include "game/machines/WobbleAffector.h"

class C3DObject;
class CAttachedEffectList;
struct CAttachedEffectRecord;
class CConnection;
class CConnectionList;
class CFlipCounter;
class CGame;
class CHoverHint;
class CMessageListView;
class CParticleModifier;
class CPhysicsWorld;
class CScriptSound;
class CShader;
class CStartScreenLamp;
class CSoundOgg;
class CTexture2D;
class CWorldContent;
class CWorldContentRecord;
class M3DOMObject;
class M3DOMWorld;
class RODALevel;
struct CEmitterEntry;
struct ConnectionPoint;
struct PhysicsContactInfo;

class RODAGame {
public:
    // The lab's header as the player writes it into every lab: name, program version, lab
    // format version and a word.
    static constexpr int kHeaderSize = 64;
    static constexpr int kPlayerNameSize = 40;
    static constexpr int kVersionSize = 10;
    static constexpr int kCertificateSize = 128;
    // The score displays, in the order of their fields.
    enum ECounter { kHighScore, kScore, kExperimentScore, kExperimentBonus, kElementCount, kCounterCount };
    // The effects' particle modifiers, in the order of their fields: the candle's sparkle
    // colours and wobble, the colour affectors of the other effects, the contact sparks' pull
    // and the rocket exhaust's slowing.
    enum EEffectModifier {
        kSparkleColor, kWobble,
        kFlameColor, kFuzeSparksColor, kGasColor, kRocketFlameColor, kRocketExhaustColor, kSteamJetColor,
        kExplosionColor, kExplosionSmokeColor, kBalloonColor, kWindColor, kBrickColor, kSteamCloudColor,
        kContactColor,
        kContactGravity, kExhaustScale,
        kNoEffectModifier
    };
    static constexpr int kEffectColorCount = kContactColor - kFlameColor + 1;
    // The effect sprites, in the order of the game's graphics script.
    enum EEffectTexture {
        kSparkleTexture, kFlameTexture, kFuzeTexture, kRocketTexture, kSteamTexture, kExplosionTexture,
        kBalloonTexture, kWindTexture, kBrickTexture, kContactTexture, kEffectTextureCount
    };

    explicit RODAGame(CGame* game);
    RODAGame(const RODAGame&) = delete;
    RODAGame& operator=(const RODAGame&) = delete;
    ~RODAGame();

    // The set-up once the application has loaded its scripts: the string table and its glyphs,
    // the connector kinds, the element scripts, the scene objects (each missing one logged),
    // the context menu, the lab's place, the element bars, the counters and the start screen.
    // A failed element-script load asks the application to quit.
    void InitGame();
    // The effect set-up once the graphics are loaded.
    void InitEffects();
    // Shows the start screen's scene and hides the game's.
    void StartScreen();

    // The physics world emptied, the element bars' bodies forgotten with it.
    void ClearPhysicsWorld();
    // The run's world: emptied, the element bars' pult and signal as static furniture, the
    // level's elements' bodies, and the gravity of the level's mode, which the level keeps.
    void BuildPhysicsWorld();
    // The world's gravity and the level's current mode by mode: earth, moon or none; a mode
    // outside those is earth's, as the level stores it.
    void SetGravityMode(uint32_t mode);
    // Every rope with both ends hung in the physics world on a chain between its ends' bodies.
    void BuildRopeChains();

    // --- The elements' effects ---------------------------------------------------------------
    // Each spawner makes its particle system in the world's emitter list, drawn with its sprite
    // and shaped by the shared modifiers, and returns its entry; one placed at a tag is stored
    // in the tag's m_pEffect. None, and no entry left behind, without a tag, an object or a
    // world, or when the system's particles cannot be made.
    // A candle's flame at its flame holder, unlit; with the cone, the flame's updraft (a new
    // CForceCone that the element's release frees) in the tag's m_pPlug.
    CEmitterEntry* CreateCandleFlame(ConnectionPoint* tag, int withCone);
    CEmitterEntry* CreateRocketFlame(ConnectionPoint* tag);
    // A burst of 250 sparks at creation, and no more.
    CEmitterEntry* CreateRocketExhaust(ConnectionPoint* tag);
    CEmitterEntry* CreateFuzeSparks(const CVector3& position);
    // In the object's own emitter list under the id, so that it goes with the object.
    CEmitterEntry* CreateSteamJet(M3DOMObject* object, const CVector3& position, const CVector3& direction,
                                  uint32_t id);
    // Gas, emitting nothing until its element gives it a rate.
    CEmitterEntry* CreateSteamEffect(ConnectionPoint* tag);
    CEmitterEntry* CreateBurnerFlame(ConnectionPoint* tag);
    // The blast, and its smoke, emitted for one frame, in the tag's m_pPlug.
    CEmitterEntry* CreateExplosion(ConnectionPoint* tag);
    // Wind, emitting nothing until its element gives it a rate.
    CEmitterEntry* CreateWindEffect(ConnectionPoint* tag);
    CEmitterEntry* CreateBalloonBurst(ConnectionPoint* tag);
    // At the element's position, in its own emitter list (id 0), so that it goes with the brick.
    CEmitterEntry* CreateBrickExplosion(M3DOMObject* element);
    CEmitterEntry* CreateSteamCloud(ConnectionPoint* tag);
    CEmitterEntry* CreateContactSparks(ConnectionPoint* tag);
    // Fuze sparks at the tag, not emitting, stored in the tag.
    CEmitterEntry* AttachFuzeSparks(ConnectionPoint* tag);
    // How a spawner makes its system: one row of the spawners' table, beside them.
    struct SpawnerRow;
    // The wind vane's cloth at its "Flag" tag, drawn with the shader "flag", kept in the tag.
    CAttachedEffectRecord* AddFlagCloth(ConnectionPoint* tag);
    // The effects of the held elements of list follow them; nothing while paused.
    void UpdateHeldEffects(M3DOMObject* list);

    // The physics world's contact handler: non-zero makes the touching pair physical.
    static int OnContact(PhysicsContactInfo* contact);

    // --- Contact reactions -----------------------------------------------------------------
    // The sounds the contact reactions play.
    enum EContactSound {
        kContactRobot, kContactPowerSwitch, kContactAirship, kContactBonusBird, kContactBellow, kContactSpring,
        kContactLampClick, kContactPushButton, kContactCrate, kContactDomino, kContactBallBeach,
        kContactBallBasket, kContactBallTennis, kContactBallBillard, kContactBallTableTennis, kContactBallSteel,
        kContactCage, kContactWeight, kContactBucket, kContactBomb, kContactBallBowling, kContactSoundCount
    };
    // What a touching pair does to the elements its bodies belong to, on the game clock: 1 makes
    // the touch physical, 0 lets a cut balloon's cutter pass through. OnContact's work.
    int ReactToContact(PhysicsContactInfo* contact);
    // The sound looked up through the application's sound handler on first use and kept (here,
    // not in statics: every application has its own); none without a handler or that sound.
    CScriptSound* ContactSound(EContactSound sound);
    CScriptSound* m_pContactSounds[kContactSoundCount] = {};

    // Raises element bar `index` of "element_bars" and its tab and lowers every other one;
    // -1 lowers them all.
    void SelectElementBar(int index);
    // Hides a bar that has come down and shows one that has come up; the bonus bird stays
    // hidden without the bonus-bird setting.
    void UpdateElementBars();
    // The held elements placed on their own again, the held group back at no offset from its
    // parent, and the links among the placed elements snapped and counted.
    void ResetHeldGroup();

    // --- The pointer on the board and the held elements ------------------------------------
    // The edges of a zone or arrow a stretch moves (ZoneBorder): its corners and sides.
    enum EZoneEdge {
        kNoEdge, kEdgeTopLeft, kEdgeTop, kEdgeTopRight, kEdgeRight, kEdgeBottomRight, kEdgeBottom,
        kEdgeBottomLeft, kEdgeLeft
    };
    // The ray through the pointer's pixel kept as the pick ray, and the cursor where it meets
    // the board z = 0, standing there; a ray along the board leaves the cursor where it was.
    void PlaceAtPointer();
    // Where the cursor lies: over the element bars on the right, below the board, on the board.
    // None of them without a cursor.
    bool IsPointerOverBars() const;
    bool IsPointerBelowBoard() const;
    bool IsPointerOnBoard() const;
    // The placed element into the held group where it stands, the group at the cursor, its
    // snap links cut and counted off the level; the pick point and the grabbed element set.
    void PickUpElement(M3DOMObject* element);
    // The held group back at the pick point.
    void RestoreHeldPosition();
    // Lets go of the held elements: deleted in the editor, back on the level bar with their
    // links as loose-end dummies in game mode; the menu hidden and the elements recounted.
    void DropHeldElements();
    // The edge of the zone's first object that the board point lies on: a band 0.1 wide inside
    // each side of its world box. kNoEdge inside, outside, or without an object or a model.
    int ZoneEdgeAt(M3DOMObject* zone, float x, float y) const;
    // A stretch of a zone or arrow begun at the cursor's edge: its edge code, 0 when the cursor
    // is on none or the element cannot be stretched.
    int StartZoneStretch(M3DOMObject* zone);
    // The rectangle x1, y1, x2, y2 with its smaller corner first.
    static void NormaliseRect(int32_t rect[4]);
    // The held group snapped to the nearest free counterpart of a snapping held element within
    // 0.2: 1. Otherwise it glides back where it was: 0.
    int SnapHeldGroup();
    // The element's context menu at `at` with the buttons its values allow enabled; without an
    // element only when forced. Not for a fixed element, while running, off the board or with
    // the menu up.
    void OpenContextMenu(M3DOMObject* element, const CVector3* at, int force);
    // The element's lock inverted, its goal kept only as a goal to reach, and every target
    // relation to and from it dropped.
    void ToggleElementLock(M3DOMObject* element);
    // The held elements' transforms refreshed, and a single held element kept within reach of
    // its links: of the dragged link's first end, or else of the partners of its belt, cable and
    // rope points. 1 when it had to be pulled back.
    static constexpr float kLinkReach = 3.0f;
    int UpdateHeldElements();
    // A stretch of the held wall begun at the segment picked: its first segment (end
    // kChainFirstEnd) or its last (kChainLastEnd), the segment's and the wall's positions and
    // the segment count kept: 1. 0, no stretch, for another segment or element.
    int StartWallStretch(M3DOMObject* element, M3DOMObject* segment);
    // The held element put down: where it touches no placed element, border or no-build area
    // and its fuzes stay on the board, the fuze test's result (1) and nothing else done.
    // Otherwise 0: the group back at the pick point and let go of, the segments a wall's
    // stretch added taken off the end it pulled, and the pointer shown again.
    int DropHeldElement();

    // --- Switching, turning and flipping elements, and the context actions --------------------
    // The context menu's actions on the held elements, by number.
    enum EContextAction { kActionTurn = 1, kActionFlip, kActionSwitch, kActionLock, kActionGoal };
    // The element switched on or off, or on to its next state, by its name or type; a goal
    // reported where its VALF leaves the value the run started with. Nothing without the
    // on/off bit, inside the level bar, or when a part its switch moves is missing.
    void ToggleElement(M3DOMObject* element);
    // The element turned a step counter-clockwise (forward) or clockwise by its name or type,
    // within its limits; then placed, its objects marked changed and refreshed. Nothing without
    // the turn bit; inside the level bar only the refresh, pipes apart.
    void TurnElement(M3DOMObject* element, int bForward);
    // The action (EContextAction) on every held element not fixed and not under an
    // unselectable node, only while stopped and holding something; the level marked changed.
    // A result that touches the palette's desk, the borders, the placed elements or another
    // held element is undone and the pointer taken again; otherwise the hand's place becomes
    // the pick point.
    void ApplyContextAction(int action, int argument);
    // Whether the held group may not be put down where it is: it touches the palette's desk,
    // the borders or a placed element, two held elements touch, or it shows the invalid look.
    bool HeldGroupBlocked() const;
    // The element mirrored through its vertical axis, with the values that turn with it; only
    // with the flip bit.
    void FlipElement(M3DOMObject* element);
    // The element's goal kind on to the next: none, to reach, of failure; a zone named
    // "tmo_zone" skips none. Only while stopped, in no other screen mode, outside unselectable
    // nodes and with the goal bit.
    void CycleZone(M3DOMObject* element);
    // The node a fuze's loose end is dragged from: the palette in the editor, the level bar in
    // game mode; its "tmo_fuze_dummy" is the dummy dragged.
    M3DOMObject* FuzeNode() const;

    // The gravity tube's look for a gravity mode: earth, moon or none for 0, 1 and 2; no shader
    // for any other mode.
    static void SetGravityMaterial(M3DOMObject* element, int mode);
    // The robot's drive by its state (VALF not 0 is on): the motor of each of its first three
    // children that has a hinge runs at -10 times the x scale of its first object, or stops;
    // that object shows "robot_green" or "robot_red". Nothing without the first object.
    static void UpdateRobotDrive(M3DOMObject* robot);
    // The hammer's reach, kept for the hammer's strikes: the distance between the "Mechanic02"
    // and "Nail" tags of its head's template; 0 when the template, the head or a tag is missing.
    void InitHammerReach();

    // The fixed step, once per sub-step of the application with its step time: nothing while
    // paused; the start screen's sheets, best score and props, or the game's element pass,
    // signal lamp, counters and camera; while the run goes two physics half-steps and what
    // they did read back; on the start screen one physics step.
    void Step();
    // The per-frame work and the drawing passes; the game's flow fills them.
    void Update(double dt);
    // The level bar scrolled by one entry with its button, "mo_button_scroll_up" raising it and
    // "mo_button_scroll_down" lowering it, the button pressed in; nothing while running, while
    // the bar moves, or for another node.
    void ScrollLevelBar(M3DOMObject* button);
    // The shown level bar placed, its plank looking like the level's gravity mode when that
    // changed; PrepareLevelBar does it every frame and leaves the cursor unmarked.
    void UpdateLevelBarGravity();
    void PrepareLevelBar();
    void DrawScene();
    // The arc of a lightning element at origin into line: from the flat line (strength 0) to
    // the full arc (1), its inner points flickering along the arc by one amount a scene-clock
    // instant. Nothing for no line or a strength below 0.
    void BuildLightning(float strength, const CVector3* origin, CPolyline* line);
    void DrawShadows();
    void Draw();
    void DrawHoverText();

    // --- Drawing the experiment's overlays -------------------------------------------------
    // The burn paths of the fuzes of list: keys at their points (and one at the cursor for the
    // fuze being laid), inner tangents from the neighbours, drawn with shader.
    void UpdateFuzePaths(M3DOMObject* list, CShader* shader);
    // The line from an element to its target; only while both lie within the board's reach.
    void DrawTargetLine(M3DOMObject* from, M3DOMObject* to);
    // The goal, anti-goal and unlock marks of the elements of list.
    void DrawElementSymbols(M3DOMObject* list);
    // The placement check, then with draw the held elements in the selection shader.
    void UpdateSelectionShader(int draw);
    // Every object of root's subtree drawn with shader; the element of the open context menu
    // left out while the held group does not look valid.
    void DrawObjectsHighlighted(M3DOMObject* root, CShader* shader);
    // The certificate's texts over its sheet.
    void DrawCertificate();
    // The two digits a level-bar item's COUNT shows: its last two, "00" for one below 0.
    static void LevelBarDigits(int32_t count, int* tens, int* units);
    // The hover hint fed with the key under the pointer; the input update's last look.
    void UpdateHoverText();
    // "mo_number_small": the digit pair the level bar's counts are drawn with.
    M3DOMObject* m_pMONumberSmall = nullptr;
    // Loads the record's experiment into the level; 0 when nothing was loaded.
    int LoadCurrentLevel(CWorldContentRecord* record);

    // --- Starting and stopping the run, and the two modes ------------------------------------
    // Starts or stops the level's run: what is held or dragged dropped, the start/stop lever,
    // the clocks and counters set; a stopped career run that was solved brings back the board
    // as prepared, with the level-done dialog shown.
    void StartStopSimulation();
    // Between the editor and game mode, only while stopped: the button board turns, the
    // editor's build is kept on the way to the game and brought back on the way to the editor.
    void SwitchEditorGame();
    // The context menu hidden, and one element held from the element bars or the level bar let
    // go of: 1, else 0.
    int CancelFuzeAndHeld();
    // Ends the dragging of a link's loose end, the link taken off the connector it hangs from
    // and freed; a loose end that came new from its dummy takes the held elements' links and the
    // held group with it. Nothing without one.
    void CancelDraggedLink();
    // Nothing under the pointer any more, nor its menu: the elements and links it named go.
    void ForgetHovered();
    // The link on the connector picked up by that end: the partners forget each other, the
    // link's remaining end made its first, two ends fewer counted, a cable's plug there deleted
    // and the held plug dummy's plug shown instead; source is the pick source. 1; 0 with
    // nothing done for a connector without a link.
    int DetachDraggedEnd(M3DOMObject* source, ConnectionPoint* connector);
    // A clone of the loose-end dummy held at the pointer instead of what was held (released to
    // the level): visible, not pickable, COUNT 1, hanging from the pointer where its kind's
    // loose end hangs; the hand made to follow the pointer, source kept as the pick source and
    // the dummy as the grabbed loose end. None, and nothing done, without the dummy, the hand,
    // the pointer or a clone.
    M3DOMObject* StartConnection(M3DOMObject* dummyTemplate, M3DOMObject* source);
    // The dragged link's loose end plugged into target (a belt: the wheel of the hovered
    // element): the two points partners, the link's second end, two ends more counted, a
    // cable's plug in the target with its sound, the ends swapped when the first end is not
    // where the link lies; the drag ended, a loose end taken off a connector taking the held
    // links with it. 1; 0 with nothing changed while the held group looks invalid, for a point
    // of another kind, the start itself, a point of the same element or one with a link.
    int ConnectEnds(ConnectionPoint* target);
    // A click on a connector of element in the editor: 0 for a hovered element whose first object
    // is static. With a link dragged, its end is plugged in there (a loose end from the level
    // bar uses up its bar item); a connector with a link is picked up by that end with element
    // as the source (that result); else a new link of its kind starts there and is dragged (a
    // cable hanging from its plug, settled). 0.
    int ClickConnector(M3DOMObject* element, ConnectionPoint* connector);
    // --- Placing elements: the press, the limits, the placement check and the drag ----------
    // The point of that kind of element nearest the cursor in x and y: within kConnectorReach
    // of it or, with a ring given (inner and outer not both 0), at a distance from inner to
    // outer, so that a belt gear's rim takes the press and its middle does not. Linked, fixed
    // or free alike; none without a cursor or such a point there.
    static constexpr float kConnectorReach = 0.1f;
    ConnectionPoint* ConnectorNearPointer(const M3DOMObject* element, int kind, float inner = 0.0f,
                                          float outer = 0.0f) const;
    // The limits on new elements: the experiment's elements (arrows apart), its goal zones and
    // its arrows at most, and the length a fuze is laid to.
    static constexpr uint32_t kMaxElements = 50;
    static constexpr uint32_t kMaxZones = 20;
    static constexpr uint32_t kMaxArrows = 20;
    static constexpr float kMaxFuzeLength = 10.0f;
    // Whether the player's name holds the builder's tag that lifts the element limits. Read from
    // a terminated copy of the name's field, which may be full.
    bool PlayerLiftsLimits() const;
    // A new element may be put down within the limits: 1. Otherwise 0 and its message said once
    // (none for an arrow); the element stays held. Elements from the level bar are the
    // experiment's own and never count against the element total or their kind's COUNT.
    int WithinElementLimits(const M3DOMObject* element);
    // The placement check: which selection shader the held group shows where it is. A single
    // held loose-end dummy starts invalid and stays so over an unpickable object; the fuze's
    // dummy, while a fuze is laid, is valid while its path is shorter than kMaxFuzeLength, its
    // new segment (last key to cursor, in x and y) kMinFuzeSegment to kMaxFuzeSegment long and it holds
    // fewer than kMaxFuzeKeys keys; another dummy is valid over a placed element's connector of
    // its kind near the pointer that has neither link nor partner and is no end of the dragged
    // link. Other held elements are re-decided while they hang new at the pointer, a button is
    // down, or they look invalid: invalid on a placed element or with a fuze off the board,
    // and, at most every kPlacementCheckInterval of main time (the check's time kept), invalid
    // on the borders or the placed objects, else valid.
    static constexpr float kMinFuzeSegment = 0.1f;
    static constexpr float kMaxFuzeSegment = 3.0f;
    static constexpr uint32_t kMaxFuzeKeys = 16;
    static constexpr double kPlacementCheckInterval = 0.25;
    void CheckPlacement();
    // The ring of a belt gear's wheel that takes a press: its rim, not its middle.
    static constexpr float kBeltGearRimInner = 0.03f;
    static constexpr float kBeltGearRimOuter = 0.17f;
    // The point of that kind on element where the pointer is, a belt gear's wheel by its rim.
    ConnectionPoint* ConnectorAtPointer(const M3DOMObject* element, int kind) const;
    // The held new element put on the board as a copy, only while the group looks valid: COUNT
    // 1, under the placed elements where the held one stands, visible, pickable, placed and
    // refreshed; a goal zone a goal to reach; a fuze (the fuze's template at the pointer for
    // its dummy) starting its path, the fuze being laid, with two keys at its place. From the
    // level bar the copy is unlocked and, a fuze apart, uses up the bar's matching item; the
    // last one leaves the hand too, the pick source and grabbed loose end forgotten and the
    // level refreshed. While a fuze is laid, a new point of it at the pointer instead. The
    // copy or point; none when nothing was placed.
    M3DOMObject* PlaceClone(M3DOMObject* held);
    // The fuze being laid extended by a point and a key at the pointer, unless its path is
    // kMaxFuzeLength long already: the point, or none.
    M3DOMObject* ExtendLaidFuze();
    // The press of mouse button 0 or 1, and with cancel each frame key 0x01 is held: on the start
    // screen its props; with nothing held a linked connector's end taken off, else the element
    // picked up or a dummy of the bars started as a connection; with a new element held from
    // the palette or the level bar, a loose end plugged in or a copy placed within the limits
    // (with cancel, the new element dropped); with placed elements held, another one taken,
    // added or taken out with Ctrl, or made the target of the held ones. Then the group's target
    // is its offset, unless a link is dragged, and the elements are counted.
    static constexpr int kCtrlKey = 0x1D;
    void PlaceElement(int cancel);
    // The parts of the press.
    void PressStartScreen();
    void PressWithNothingHeld();
    // The bar an element lies in, its items the dummies new elements are taken by: the level
    // bar for its items, the palette for the elements below it, else a node of the unselectable
    // class above it; none for a placed element.
    M3DOMObject* BarHolding(M3DOMObject* element) const;
    void PressWithNewElement(int cancel);
    void CancelNewElement();
    void PressWithPlacedElements();
    // The element alone held, by the grabbed part: its offset from the pointer, a zone handle
    // and a wall's stretch.
    void HoldAlone(M3DOMObject* element);
    // The held group given back to the placed elements.
    void GiveBackHeldGroup();
    bool IsCtrlDown() const;
    // Each frame a button stays down after the press, not on the start screen: the held group
    // follows the pointer, snapping, and key 0xd3 deletes it; a single held wall is stretched
    // from the end it was taken by, a single held zone or no-build area resized from its
    // handle; with nothing grabbed from the placed elements, the rubber band's second corner
    // follows the pointer.
    static constexpr int kDeleteKey = 0xD3;
    void UpdateDrag(int button);
    // A wall grows by a copy of its end segment kWallSegmentStep further out while the pointer
    // lies beyond that, up to kMaxWallSegments, and loses its end segment while the pointer lies
    // that far inside, down to kMinWallSegments.
    static constexpr float kWallSegmentStep = 0.2f;
    static constexpr int kMinWallSegments = 3;
    static constexpr int kMaxWallSegments = 10;
    void StretchWall(M3DOMObject* wall);
    // The zone's sides its handle moves follow the pointer from the pick point, each size at
    // least kMinZoneSize, its centre moved by half the change.
    static constexpr float kMinZoneSize = 0.5f;
    void ResizeZone(M3DOMObject* zone);
    // Per frame: the button board stops on the face it turned to, the other face's buttons
    // hidden, and every button turned and placed with the board.
    void UpdateButtonBoard();

    // --- The scene's buttons, the start menu's sheets and the context buttons ----------------
    // A 3D button is the nearest node of this class from the picked part's parent up, or the
    // picked part itself.
    static constexpr int32_t kButtonClass = 5;
    // The keys that scroll the level bar while held.
    static constexpr int kScrollDownKey = 0xD1;
    static constexpr int kScrollUpKey = 0xC9;
    // The questions the desk's buttons ask: clearing the experiment, leaving the own lab, and
    // leaving the career for the start screen.
    static constexpr int32_t kClearQuestion = 0xB;
    static constexpr int32_t kLeaveLabQuestion = 9;
    static constexpr int32_t kLeaveCareerQuestion = 8;
    // Every frame while the desktop has the focus: the scroll buttons back at rest, the level
    // bar scrolled while a scroll key is held, and a press of button 0 on a 3D button (nothing
    // under the pointer, no link dragged) dispatched once by the button's name, the grabbed
    // element forgotten and button 0 remembered as down.
    void OnButton();
    // The 3D button that the picked part belongs to; none.
    M3DOMObject* ButtonAt(M3DOMObject* picked) const;
    // The button's action in editor mode or in game mode, then the actions of both modes.
    void RunEditorButton(const char* name);
    void RunGameButton(const char* name);
    void RunSharedButton(M3DOMObject* button);
    // The clicked context button's action (an enabled one only) on the menu's element, which is
    // taken into the hand, or on the menu's link.
    void RunContextButton(M3DOMObject* button);
    // The experiment back as it was prepared for playing, its time left kept.
    void ResetExperiment();
    // The yes/no question on the desktop with its pending code, the box's ID kept there.
    void AskYesNo(int32_t code, const char* textKey, const char* captionKey);
    // Both corners of the rubber band at the pointer, not drawn.
    void ResetRubberBand();
    // The release of a click on the start screen's sheet: a career, the start-level dialog, the
    // career continued, a lab chosen to play or to edit, the options or the credits.
    void OnStartMenu(M3DOMObject* sheet);

    // --- The input update: pause, keys, picking, the context menu and the mouse -------------
    // The key commands by scan code.
    enum EKeyCommand : int {
        kEscapeKey = 0x01, kFirstTabKey = 0x02, kLastTabKey = 0x0D, kSwitchModeKey = 0x14, kLockKey = 0x16,
        kCheatKeyI = 0x17, kOnOffKey = 0x18, kGamePauseKey = 0x19, kStartStopKey = 0x1F, kGoalKey = 0x22,
        kCheatKeyZ = 0x2C, kZoomHoldKey = 0x2D, kShadowsKey = 0x2F, kBackgroundKey = 0x30, kCheatKeyM = 0x32,
        kFlipUpKey = 0xC8, kTurnLeftKey = 0xCB, kTurnRightKey = 0xCD, kFlipDownKey = 0xD0,
    };
    // One wheel step is this much of a wheel event's delta.
    static constexpr int kWheelStep = 120;
    // The context menu opens once the pointer has rested this long, and closes once the pointer
    // is this much farther than the menu's radius (its VALF) from its centre.
    static constexpr double kMenuRestTime = 0.15;
    static constexpr float kMenuLeaveMargin = 0.3f;
    // The interface's focus window is the desktop: no dialog holds the keyboard.
    bool DesktopHasFocus() const;
    // The press ended once both buttons are up: what is held let go of (deleted with key 0xd3),
    // each remembered button released, the rubber band back at the pointer.
    void EndPress();
    // The release of button 0 or 1: the lab choices and the start menu's sheets, the rubber
    // band's selection, and the held elements dropped by where the pointer is.
    void OnButtonUp(int button);
    // A lab chosen in the lab-choice dialog: the career's is loaded already, the editor's is
    // loaded here and the editor entered with its experiment list. False when no choice was
    // pending.
    bool FinishLabChoice();
    // The input update's steps, in their order.
    // The key 0x19's releases of this frame toggle the pause unless the editor was entered from
    // the start menu: 1 while paused.
    int UpdatePauseKey();
    void UpdateSceneFurniture();
    void UpdateLevelBarPlank();
    void RunKeyCommands();
    // Whether the key's command runs now: down and not latched; it then takes the latch.
    int KeyCommand(int scanCode);
    void StartStopByKey();
    void TurnOrScrollByWheel();
    void PickUnderPointer();
    void UpdateContextMenuOffer();
    // The pointer's pixel and the main time it last moved.
    void TrackPointerRest();
    void UpdateMouse();
    void RemoveFromLevelBarByKey();
    void FollowDraggedLooseEnd();
    void UpdateAfterInput();
    // The release's parts: the rubber band's elements taken into the hand, and the held
    // elements put where the pointer lets go of them.
    void SelectInRubberBand();
    void DropHeldByPointer();
    void ReturnHeldToLevelBar();
    // The heights of "element_bars" and "element_bars_tabs" as the scene placed them, where the
    // editor shows the palette.
    float m_fElementBarsHomeY = 0.0f;
    float m_fTabsHomeY = 0.0f;

    // --- The lab and experiment operations -------------------------------------------------
    // Every message goes to the message list; a string-table key that is missing stands for
    // itself. Labs are directory + name + suffix of the lab, the names those of the settings
    // "LabNameEditor" and "LabNameGame"; files are enciphered with the script key.
    static constexpr int kExperimentTextSize = 5000;
    static constexpr int kLabNameSize = 128;
    static constexpr int kNameLineSize = 80;
    // The pending action that deletes the lab named in m_szLabToDelete.
    static constexpr int32_t kDeleteLabQuestion = 13;

    // One block of an experiment texts file: the name line (cut to 79 characters) and the
    // text between the braces, a range of the file's text.
    struct ExperimentTextBlock {
        char szName[kNameLineSize];
        const char* pText;
        int nTextLength;
    };

    // The message list of 10 messages, each shown 5 s by the application's total step time.
    void CreateMessageList();
    // Saves the lab under "LabNameEditor" with the player's header: non-zero on success.
    int SaveLab();
    // Saves the lab under "LabNameGame" with the header as read: non-zero on success.
    int SaveGameLab();
    // Loads "LabNameEditor" into the header as read: 1 when it loaded with the player's format
    // version or "0.02sp", or when one of another version was replaced by a new empty lab;
    // else 0. Warns when the lab carries the creator tag and the player's name does not.
    int LoadLab();
    // Loads "LabNameGame" into the header as read: 1 with an accepted version; 0 when it could
    // not be loaded, or with its records cleared (and nothing written) for another version.
    int LoadGameLab();
    // The record's description, narrow (a wide one by its low bytes), cut to textSize - 1
    // characters and terminated, and its time as the running score: 1. A body that does not
    // hold its fields gives an empty text and leaves the score: 0.
    int ReadExperimentText(CWorldContentRecord* record, char* text, int textSize = kExperimentTextSize);
    // Replaces the record's description by length bytes of text, read in the old width and
    // written in the new (each byte zero-extended); everything else of the body stays as it
    // was: 1, or 0 with nothing changed when the body does not hold its fields.
    int WriteExperimentText(CWorldContentRecord* record, const char* text, int length, int oldWide, int newWide);
    // Exports the experiment selected in the experiment list to name (".zqe" appended unless
    // it ends so): 1 when written; nothing without a selection.
    int ExportExperiment(const char* name, const char* key);
    // Imports name (".zqe" appended unless it ends so) in the lab's width, replacing the
    // experiment of the same name, and saves the lab: 1. Refused (0, the lab unchanged) when
    // unreadable, of another format version than the player's, or with a body that does not
    // hold its fields. 0 too, said after the import, when the lab cannot be saved.
    int ImportExperiment(const char* name, const char* key);
    // Writes every experiment's name and description to a text file, CR LF line ends: the
    // characters written; 0 (no message) when the file cannot be written. A name or text that
    // the reading would not find whole (a "}" token in the text) is said and nothing is written.
    int ExportExperimentTexts(const char* path);
    // Reads such a file back: the i-th block names and describes the i-th experiment, and the
    // lab takes the file's width; then the lab is saved. 0 with nothing changed when the file
    // cannot be read, a block is missing or malformed, or a body does not hold its fields; 0
    // too, said after the replacement, when the lab cannot be saved.
    int ReplaceExperimentTexts(const char* path);
    // Finds count blocks from the start of the text: 1, or 0 when one lacks its name line or
    // either brace. An empty pair of braces is an empty text.
    static int ParseExperimentTexts(const char* text, const char* end, int count, ExperimentTextBlock* blocks);
    // Fills the lab list of the enhanced lab chooser (editor, without the built-in lab) or of
    // the plain one with the labs on disk, and selects the lab of the settings.
    void ListLabs(int editor);
    // Fills the experiment list with "n. name", each item's ID its record.
    void FillExperimentList();
    // The player's answer to the pending question; nothing while the career lab is played.
    void OnQuestionAnswer(int yes);

    // --- The experiment flow: the career, the editor's entry and the experiment lists ---------
    // A career from the start menu (index 0) or the start-level dialog (the chosen index): the
    // start screen's lamp and every emitter of the world gone, the game scene shown, the
    // experiment loaded, the counters and the certificate reset.
    void StartNewGame(int index);
    // The editor from the start menu: the game scene in editor mode, every experiment of the
    // lab open again and its best score 0.
    void EnterEditor();
    // Experiment index of the lab loaded and prepared for play; its start comment and its
    // description shown unless it is replayed.
    void InitLevel(int index);
    // The experiment after the current one, or the start screen after the last.
    void InitNextLevel();
    // On from the level-done dialog: the career lab's certificate every quarter of its
    // experiments, the first time the next one is reached; otherwise the next experiment.
    void GameLevelDoneContinue();
    // Every emitter of the world deleted, each reference to it going with it.
    void DeleteAllEmitters();
    // The experiment choice dialog over an empty level, the current record selected and
    // scrolled to; then no record is current.
    void ShowExperimentSelection();
    // The start-level dialog's list: the passed experiments, the first one always.
    void FillStartLevelList();
    // The record deleted from the lab and the editor's lab saved; what the player holds is
    // dropped first when it is the current one. Nothing for none.
    void DeleteExperiment(CWorldContentRecord* record);
    // The record's item selected in the experiment list and the list scrolled down one step
    // for every experiment before it; nothing without the list or the item.
    void SelectInExperimentList(const CWorldContentRecord* record);
    // The certificate stages' keys and the clip folder of their comments.
    static constexpr const char* kCertificateKeys[] = {
        "certificate_status_trainee", "certificate_status_assistant", "certificate_status_doctor",
        "certificate_status_professor",
    };
    static constexpr char kAdvancementClips[] = "data/sounds/advancement";

    // --- The pending questions ----------------------------------------------------------------
    // The text-input questions: the box on the desktop, its ID kept there, the answer in
    // m_sInputText. Renaming remembers the record (question mode 2) or the lab (3); the save
    // keeps the action to run after it as the pending question (question mode 0).
    static constexpr int kInputFieldLength = 24;
    static constexpr uint32_t kRenameButtons = 18;
    static constexpr uint32_t kSaveAsButtons = 22;
    static constexpr char kNameCharacters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789\xC4\xE4\xD6\xF6\xDC\xFC ";
    void RenameExperiment(CWorldContentRecord* record);
    void RenameLab(const char* name);
    void SaveExperimentAs(int action);
    // The pending actions: what the player asked for, run at once or after the question the
    // action's code stands for.
    enum EPendingAction : int32_t {
        kLoadChosen = 1,
        kNewExperiment = 2,
        kLeaveForStartScreen = 3,
        kLeaveGameForStartScreen = 4,
        kExperimentList = 5,
        kDeleteExperiment = 7,
        kAskLeave = 9,
        kAskLeaveGame = 10,
        kClearExperiment = 11,
    };
    // What the player asked for (1 load the chosen experiment, 2 a new experiment, 3 or 4 the
    // start screen, 5 the experiment list), after the question to save a changed experiment
    // first: 1 when that question was asked, else 0 with the action done.
    int RunPendingAction(int action);
    // The yes or no to the pending actions 1 to 5, 7 and 9 to 11: 1 when the code is one of
    // them.
    int AnswerPendingAction(int yes);
    // The experiment the deletion question named deleted, the list filled again and the one
    // before it (or the first) selected; no record current. Nothing when it is no longer in
    // the lab.
    void DeleteChosenExperiment();
    CDynString m_sInputText;
    // The experiment the rename question and the deletion question name; none.
    CWorldContentRecord* m_pExperimentToRename = nullptr;
    CWorldContentRecord* m_pExperimentToDelete = nullptr;

    // --- The typed names' answers -------------------------------------------------------------
    // The other record whose name the save-as box was given, asked about before it is
    // overwritten; none.
    CWorldContentRecord* m_pRecordToOverwrite = nullptr;

    // --- The professor's comments and the music ---------------------------------------------
    // A chance of "CommentFrequency" percent lets a comment through. Clips play on the voice
    // stream, one at a time; the figure comes into view and starts the clip once it is there.
    // Clip n of the folder opened on the voice stream, the result kept as the clip ready:
    // non-zero when opened. -1 with "Speech" off or while a clip plays; 0 without a sound device.
    int OpenOggFromDirByID(const char* dir, int n);
    // The figure sent into view when "Speech" is on, a clip is ready and none plays.
    void SendProfessorIn();
    // The figure sent back to where it rests, the clip it brought forgotten.
    void SendProfessorBack();
    // The ready clip played once on a new voice at "SpeechVol": the voice, or -1 when nothing
    // played ("Speech" off, a clip playing, none ready).
    int PlayVoiceClip();
    // The start comment by the experiment's mix of elements: the open result, 0 when none.
    int PlayLevelStartComment();
    // The comment of a career solve's time rating 0 to 4; another rating gets none, and so
    // does a result folder without clips.
    void PlayResultSound(int rating);
    // The career's comment when the simulation starts (started) or stops short of a solve.
    void PlayRunComment(bool started);
    // "data/music/theme<n>.ogg" opened on the music stream; n kept as the theme.
    void OpenMusicTheme(int n);
    // The input update's parts of the professor: the figure sliding, showing, talking and
    // looking about; on the start screen the menu clips; in a career game the idle clips.
    void UpdateProfessor(double dt);
    void UpdateMenuClips();
    void UpdateIdleClips();

    CGame* m_pGame;
    // The gravity the cloth flags fall by.
    float m_fGravity = -9.81f;
    CScriptCipher m_Cipher;
    // The ray through the pointer, made every frame by the input update.
    CVector3 m_vPickRayOrigin{0.0f, 0.0f, 0.0f};
    CVector3 m_vPickRayDirection{0.0f, 0.0f, 0.0f};
    // "cursor": follows the pointer on the board plane z = 0.
    M3DOMObject* m_pMOCursor = nullptr;
    // The pointer in window pixels, and the main time it last moved.
    int32_t m_nLastMouseX = 0;
    int32_t m_nLastMouseY = 0;
    double m_dLastMouseMove = 0.0;
    // Main time of the last placement check.
    double m_dLastPlacementCheck = 0.0;
    // "selection": the parent of the elements the player holds.
    M3DOMObject* m_pMOSelection = nullptr;
    // The element under the pointer and the node owning the nearest object hit.
    M3DOMObject* HitMO = nullptr;
    M3DOMObject* HitSubMO = nullptr;
    // The element whose context menu is open.
    M3DOMObject* m_pMOHitLast = nullptr;
    // The element under the pointer when the press began.
    M3DOMObject* m_pMOGrabbed = nullptr;
    // An arrow marker of the level whose first object the pick ray hits.
    M3DOMObject* m_pMOPickedMarker = nullptr;
    // Mouse buttons left, right and middle seen down.
    int32_t m_bButtonDown[3] = {};
    char m_szPlayerHeader[kHeaderSize] = {};
    // The header of the lab or exported experiment read last; its first field is the creator.
    char m_szLabHeader[kHeaderSize] = {};
    RODALevel* m_pLevel = nullptr;
    CStringTable m_StringTable;
    CHoverHint* m_pHoverHint = nullptr;
    // The scene objects looked up at set-up, in the order of kSetUpSceneNodes; none when the
    // element scripts lack them.
    M3DOMObject* m_pMOGame = nullptr;
    M3DOMObject* m_pMOMenu = nullptr;
    M3DOMObject* m_pMOElementBars = nullptr;
    M3DOMObject* m_pMOButtonBoard = nullptr;
    M3DOMObject* m_pMOBarsOscillator = nullptr;
    M3DOMObject* m_pMOBarsPult = nullptr;
    M3DOMObject* m_pMOSignalLamp = nullptr;
    M3DOMObject* m_pMOBarsPlankBottom = nullptr;
    M3DOMObject* m_pMOLevelBarPlank = nullptr;
    M3DOMObject* m_pMOElementBarsTabs = nullptr;
    M3DOMObject* m_pMOContextMenu = nullptr;
    M3DOMObject* m_pMODummyBorders = nullptr;
    M3DOMObject* m_pMOPowerPlug = nullptr;
    // The plug of the power cable whose loose end is dragged.
    M3DOMObject* m_pMODraggedPlug = nullptr;
    // Where the held elements came from: the element bars, the level bar or the placed elements.
    M3DOMObject* m_pMOPickSource = nullptr;
    // The loose-end dummy the dragged link's end was taken from: a template, or an item of the
    // level bar when dragged from there.
    M3DOMObject* m_pMOGrabbedLooseEnd = nullptr;
    M3DOMObject* m_pMOBonusBird = nullptr;
    M3DOMObject* m_pMOBeltFlag = nullptr;
    M3DOMObject* m_pMOSwitchEditorGame = nullptr;
    M3DOMObject* m_pMOScrollUp = nullptr;
    M3DOMObject* m_pMOScrollDown = nullptr;
    M3DOMObject* m_pMOHighScore = nullptr;
    M3DOMObject* m_pMOScoreLevel = nullptr;
    M3DOMObject* m_pMOScoreLevelBonus = nullptr;
    M3DOMObject* m_pMOScore = nullptr;
    M3DOMObject* m_pMOElementCount = nullptr;
    M3DOMObject* m_pMOProf = nullptr;
    M3DOMObject* m_pMOCertificate = nullptr;
    // "to_level_bar_board", and the first object of "mo_element_symbol", which the drawing
    // places and draws itself.
    C3DObject* m_pOLevelBarBoard = nullptr;
    C3DObject* m_pOElementSymbol = nullptr;
    // The nearest object hit by the pick ray.
    C3DObject* m_pOPicked = nullptr;
    // The rubber band in window pixels: start x, y, end x, y; set while it is drawn.
    int32_t m_nRubberBand[4] = {};
    int32_t m_bRubberBand = 0;
    CFrustum m_Frustum;
    // Scan code of the last key whose command ran.
    int32_t m_nKeyLatch = 0;
    // Keys whose command ran and that have not been up since: a key held while another one
    // took the latch does not run again.
    uint8_t m_bKeyRan[256] = {};
    CWorldContent* m_pLab = nullptr;
    // Set by the start menu.
    int32_t m_bNewGame = 0;
    // Screen mode: 0 normal, 1 experiment selection, 3 certificate shown, 4 lab selection,
    // 5 editor lab selection.
    int32_t nMode = 0;
    static constexpr int32_t kLabChoice = 4;
    static constexpr int32_t kEditorLabChoice = 5;
    // On-screen messages, drawn in the menu font; none until the effects are set up.
    CMessageListView* m_pMessageList = nullptr;
    // Drive belts, power cables and ropes; made by the effect set-up.
    CConnectionList* m_pConnections = nullptr;
    CPolyline m_Polyline;
    // The link whose loose end is dragged.
    CConnection* m_pDraggedLink = nullptr;
    // "camera_look_at": the invisible node the camera follows.
    M3DOMObject* m_pMOCameraTarget = nullptr;
    // 0 idle, 1 zooming in, 2 zooming out.
    int32_t m_nCameraZoom = 0;
    // The effects' particle modifiers (EEffectModifier), each shared by every system of its
    // effect; the systems keep them by pointer and are unlinked when either side goes.
    CColorAffector m_SparkleColor;
    CWobbleAffector m_Wobble;
    CColorAffector m_EffectColors[kEffectColorCount];
    CParticleGravityModifier m_ContactGravity;
    CScaleAffector m_ExhaustScale;
    // The effect sprites' device textures; none where the game's graphics lack one.
    CTexture2D* m_pEffectTextures[kEffectTextureCount] = {};
    // 1 once the editor was entered from the start menu.
    int32_t m_bEditorFromMenu = 0;
    // 1 game mode, 0 editor mode.
    int32_t m_bModeGame = 0;
    // 1 the career lab played in order, 0 a free lab.
    int32_t GameMode = 1;
    // The held group's looks where it may and may not be put down, the one it shows now, and
    // the selected element's.
    CShader* m_pShaderSelectionValid = nullptr;
    CShader* m_pShaderSelectionInvalid = nullptr;
    CShader* m_pShaderSelection = nullptr;
    CShader* m_pShaderSelectedElement = nullptr;
    // A link end was taken off a connector to be plugged elsewhere.
    int32_t m_bPendingPlug = 0;
    // The fuze whose path is being laid.
    M3DOMObject* MOFuze = nullptr;
    // The cloth flags that follow their elements.
    CAttachedEffectList* m_pAttachedEffects = nullptr;
    // Edge code 1..8 of the zone or arrow being stretched.
    int32_t ZoneBorder = 0;
    // The size of the stretched zone's first object when the stretch began.
    CVector3 m_vZoneStartSize{0.0f, 0.0f, 0.0f};
    // The last snap of the held group found a counterpart.
    int32_t m_bSnapped = 0;
    // End of the wall being stretched: 8 its first segment, 4 its last, 0 none; where the
    // picked segment and the wall stood and how many segments the wall had when it began.
    int32_t m_nWallStretchEnd = 0;
    CVector3 m_vWallStretchSegmentStart{0.0f, 0.0f, 0.0f};
    CVector3 m_vWallStretchStart{0.0f, 0.0f, 0.0f};
    int32_t m_nWallStretchSegments = 0;
    // The next click on an element makes it the held elements' target.
    int32_t m_bPickingTarget = 0;
    // The experiment's ODE world; its contact handler is OnContact.
    CPhysicsWorld* m_pPhysicsWorld = nullptr;
    // The pointer's position when an element was last picked up.
    CVector3 m_vPickPoint{0.0f, 0.0f, 0.0f};
    // The line from an element to its target, and its look.
    CPolyline* m_pTargetLine = nullptr;
    CShader* m_pShaderTargetLine = nullptr;
    // A lightning element's arc.
    CPolyline* m_pLightningLine = nullptr;
    // The looks of a fuze's path, the marks on elements (goal, anti-goal, unlocked, the two
    // stretch ends) and the lightning.
    CShader* m_pShaderFuze = nullptr;
    CShader* m_pShaderSymbolGoal = nullptr;
    CShader* m_pShaderSymbolAntiGoal = nullptr;
    CShader* m_pShaderSymbolUnlock = nullptr;
    CShader* m_pShaderSymbolStretch1 = nullptr;
    CShader* m_pShaderSymbolStretch2 = nullptr;
    CShader* m_pShaderLightning = nullptr;
    // Makes the camera zoom in as if the zoom key were held.
    int32_t m_bZoomHold = 0;
    // Main time of the last mouse press, experiment load, simulation start or stop, or mode
    // switch: the idle timer.
    double m_dLastInput = 0.0;
    // Main time of the last experiment load, simulation start or stop, or mode switch.
    double m_dLastStateChange = 0.0;
    // Main time when the start screen or the editor was entered: the menu clips' time base.
    double m_dLastMenuClip = 0.0;
    int32_t m_bStartScreen = 1;
    // The career score; the description texts' reading sets it to an experiment's time.
    int32_t m_nScore = 0;
    // The pending action of the open question (0 none), the input box's question mode (2
    // rename an experiment, 3 rename the lab, 0 save as), the chosen experiment's index, and
    // the lab the deletion question names.
    int32_t m_nQuestionCode = 0;
    int32_t m_nQuestionMode = 0;
    int32_t m_nChosenExperiment = 0;
    // The experiment chosen in the experiment list, at m_nChosenExperiment when chosen; none.
    CWorldContentRecord* m_pChosenExperiment = nullptr;
    char m_szLabToDelete[kLabNameSize] = {};
    // The experiment list's file dialog imports (1) or exports (0); the lab choice dialogs
    // chose a lab.
    int32_t m_bImportExperiment = 0;
    int32_t m_bModeChanged = 0;
    // The current experiment's index in the lab.
    int32_t m_nLevelID = 0;
    CSoundOgg* m_pVoiceStream = nullptr;
    CSoundOgg* m_pMusicStream = nullptr;
    // Non-zero when a voice clip is open and ready.
    int32_t m_nVoiceOpened = 0;
    // The rubber band's corners on the board plane.
    CVector3 m_vRubberBandStart{0.0f, 0.0f, 0.0f};
    CVector3 m_vRubberBandEnd{0.0f, 0.0f, 0.0f};
    // The same experiment is played again: no start comment and no description box once.
    int32_t m_bReplay = 0;
    // The dragged end had been the link's first end, so its ends are swapped while dragged.
    int32_t m_bDraggedFirstEnd = 0;
    CFlipCounter* m_pCounters[kCounterCount] = {};
    // The link drawn nearest the pointer, and the one whose context menu is open.
    CConnection* m_pHoveredLink = nullptr;
    CConnection* m_pMenuLink = nullptr;
    // String-table key of the certificate status.
    char m_szCertificate[kCertificateSize] = {};
    // Elements placed on the board.
    int32_t m_nElementsPlaced = 0;
    // The hovered element's kind: how many are placed, and its template's COUNT.
    int32_t m_nHoverPlaced = 0;
    int32_t m_nHoverCount = 0;
    // The experiment after the solved one had been passed before.
    int32_t m_bNextAlreadyOpen = 1;
    int32_t m_nMusicTheme = -1;
    // A command already ended the press: the next release is skipped once.
    int32_t m_bSkipRelease = 0;
    // How far the hammer's head reaches from its bearing, measured once at set-up.
    float m_fHammerReach = 0.0f;
    ProfessorState m_Professor;
    // The lamp swinging over the start screen's desk; made by the first start screen.
    CStartScreenLamp* m_pStartScreenLamp = nullptr;
    // The gravity mode the level bar's plank shows; none yet.
    int32_t m_nLevelBarGravity = -1;

private:
    // The application's object-model world; none before it is made.
    M3DOMWorld* World() const;
    // The application's total step time; 0 without one.
    double MainTime() const;
    // A real sound device: the silent one that stands in for none does not count.
    bool HasSoundDevice() const;
    // rand() % 100 at most "CommentFrequency".
    bool CommentChance() const;
    // The figure's talk: its mouth, head, sway and eyes while it is in view.
    void AnimateProfessor(double dt);
    // The effect set-up's parts: the sprites, the modifiers and the drawing's shaders.
    void LoadEffectTextures();
    void SetUpEffectModifiers();
    void LookUpEffectShaders();
    CParticleModifier* EffectModifier(EEffectModifier id);
    // The entry's system set up by the row at the position, pointed along the direction where
    // the row says so: 0 when its particles cannot be made.
    int SetUpEffect(const SpawnerRow& row, CEmitterEntry* entry, const CVector3& position, const CVector3& direction);
    // A new entry of the row in the world's emitter list, set up; none, and none left, when
    // that fails.
    CEmitterEntry* SpawnInWorld(const SpawnerRow& row, const CVector3& position, const CVector3& direction);
    // The same at the tag, stored in its m_pEffect.
    CEmitterEntry* SpawnAtTag(const SpawnerRow& row, ConnectionPoint* tag);
    // The same in the object's own emitter list under the id.
    CEmitterEntry* SpawnOnObject(const SpawnerRow& row, M3DOMObject* object, uint32_t id, const CVector3& position,
                                 const CVector3& direction);
    // A node of the instance tree by name; none when missing.
    M3DOMObject* FindSceneObject(const char* name) const;
    // Draw's parts.
    void DrawHeldAndOutlined();
    void DrawLevelBarCounts();
    void DrawEmitters();
    void DrawEditorTargetLines();
    void DrawLightningArcs();
    void DrawTitle();
    void DrawRubberBand();
    void DrawEditorMarks();
    void DrawHandles();
    // The symbol object drawn at p, turned about z, with shader (its own without one).
    void DrawSymbolAt(const CVector3& p, float turn, CShader* shader);
    // The line through every pass of shader, width wide, seen from the camera.
    void DrawLineWithShader(CPolyline* line, CShader* shader, float width);
    // A text of the menu font in the scene, facing the camera; its width at that scale.
    void DrawSceneText(const char* text, int length, float x, float y, float z, float scale, uint32_t color);
    float SceneTextWidth(const char* text, int length, float scale) const;
    // The element scripts into the instance tree: 0 when they cannot be read.
    int LoadElementScripts();
    // The five score displays; one whose node is missing shows nothing.
    void CreateCounters();
    // The "UserName" setting into the player header's name, cut to stay terminated.
    void CopyPlayerName();
    // The scene placed once without motion, every object's shadow volume to be rebuilt.
    void PlaceScene();
    // Every glyph of the string table's texts fetched from the menu font, the loading screen
    // told of progress after each entry (it draws at most sixty frames a second).
    void WarmUpGlyphs();
    // The scene objects into their fields; each one missing is logged.
    void LookUpSceneObjects();
    M3DOMObject* LookUpNode(const char* name);
    C3DObject* LookUpObject(const char* name);
    void LogMissing(const char* what, const char* name);
    // The context menu's buttons on a ring of the menu's VALF, the menu hidden.
    void LayOutContextMenu();
    // The desk's props turned at random about z, some of them half a turn more.
    void TurnDeskProps();
    // The parts of the fixed step: the start screen's sheets and best score, and on the game's
    // board the signal lamp, the score counters and the camera's zoom.
    void StepStartScreen(double dt);
    void StepSignalLamp(double dt);
    void StepCounters(double dt);
    void StepCamera();
    // The power cable whose loose end is dragged swings on.
    void StepDraggedCable(double dt);
    // "SOUND_FX_CABLE_PLUG" played on a voice of its own.
    void PlayCablePlugSound() const;
    // The plug of the held "tmo_power_plug_dummy" shown or hidden.
    void ShowHeldPlug(int visible) const;
    // A clone of "tmo_power_plug" under the connector's element, standing at the connector with
    // the element's scale, kept as the connector's plug; none without element or template.
    M3DOMObject* PlugInto(ConnectionPoint* connector) const;
};
