// The pocket lamp's light, shown by its state.
#pragma once

class M3DOMObject;

// By the lamp's VALF: its second object's colour lit or dark, and the glass (the first object
// of its "tmo_light_pocketlamp_glass" part) coloured and glowing as bright as VALF, each in the
// object's own copy of its shader. A missing object is left out.
void UpdatePocketLampLight(M3DOMObject* lamp);
