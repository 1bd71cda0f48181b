// The shader values element code writes on a scene object: its colour, its glow and two
// further values, all in the first pass of the object's own copy of its shader. An object
// that shares its record (the shader handler's, shown by its template and every other object
// on it) gets its own copy first, so that the shared record never changes.
#pragma once

class C3DObject;

// The diffuse red, green and blue.
void SetShaderColor(C3DObject* o, float r, float g, float b);
// The diffuse alpha: how strongly a blended glow shows.
void SetShaderGlow(C3DObject* o, float glow);
// The specular alpha and the power.
void SetShaderSpecular(C3DObject* o, float a, float b);
