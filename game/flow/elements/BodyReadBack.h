// What the physics did to a part, read back into the object model after each step: the body's
// place and its turn in the board plane. A part without a body (or with a body without shapes)
// keeps its place and angle.
#pragma once

class M3DOMObject;

// x, y and z from the body, and its turn as rotation z.
void ReadBackWhole(M3DOMObject* part);
// x and y from the body, the part's own z kept, and its turn as rotation z.
void ReadBackKeepingZ(M3DOMObject* part);
// Only the body's turn, as rotation z.
void ReadBackAngle(M3DOMObject* part);
