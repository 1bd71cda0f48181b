// The game board's furniture that the flow sets between screens and runs: nodes and counters
// hidden, the start/stop lever, the mode button board's half turn, the height the experiment's
// counters slide to and where the element bars begin.
#pragma once

class CFlipCounter;
class M3DOMObject;
class RODAGame;

// The experiment's counters stand in view in a career and slide below it in the editor.
inline constexpr float kCountersShownY = 0.0f;
inline constexpr float kCountersHiddenY = -1.0f;

// The element bars begin right of this x.
inline constexpr float kBarsLeft = 3.15f;

// The mode button board turns about x at this rate, forwards to its game face.
inline constexpr float kButtonBoardTurnRate = 7.5f;

// Nothing for a node or counter the scene lacks.
void HideNode(M3DOMObject* mo);
void HideCounter(CFlipCounter* counter);
// The start/stop switch's lever leant over about z by the angle.
void SetStartStopLever(RODAGame& game, float angle);
// The board starts its half turn and the face it turns to shows its buttons.
void TurnButtonBoard(RODAGame& game, float rate, const char* shownGroup);
// The experiment-score and bonus counters slide to the height.
void SetCountersTarget(RODAGame& game, float y);
