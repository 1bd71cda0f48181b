// The elements that carry a flame of their own: candles, and the burning and sparking kinds.
// Their flame emitters outlive a run's start and stop; every other element's effects do not.
#pragma once

class M3DOMObject;

// True for an element whose name holds "tmo_candle" or whose type id is one of the burning
// kinds.
bool IsFlameSource(const M3DOMObject* element);

// True for an element a flame lights: a candle by its name, or one of the kinds that burn,
// explode or fire when lit.
bool CatchesFire(const M3DOMObject* element);

// True for an element whose second object is its flame's glow, shown while it burns: a candle, or
// the explosive and the bombs, whose spark shows while their fuse burns.
bool HasFlameGlow(const M3DOMObject* element);

// Whether that glow shows: a candle's while it is lit, a fuse's spark only while it burns (VALF
// 1); neither while the element is hidden. False for an element without one.
bool ShowsFlameGlow(const M3DOMObject* element);
