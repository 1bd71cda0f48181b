// Small operations on single elements that the level's refresh, the switches and the link
// code share: a direction element's heading, the shader by a name of the shader script, and
// what a loose end or a chain's segment is.
#pragma once

class C3DObject;
class M3DOMObject;

// The flags of a chain's end segments.
inline constexpr int kChainFirstEnd = 8;
inline constexpr int kChainLastEnd = 4;

// An element steered along its "Direction" tag (the airship): at a VALF of exactly 1.0 its
// first child turns at the emission value 30 and the element heads along the tag's world
// direction; at any other VALF the child stands still. Nothing without the child, and the
// heading is kept without the tag.
void SetDirectionFromTag(M3DOMObject* element);

// The shader script's shader of that name on the object; a name the script lacks leaves the
// object's shader as it is.
void SetShaderByName(C3DObject* o, const char* name);

// Every object of the subtree marked changed, so that its shadow is built anew.
void MarkObjectsChanged(const M3DOMObject* mo);

// The link kind a loose-end dummy stands for, by its name: 254 the power plug, 255 the belt,
// 253 the rope; -1 for any other node.
int GetDummyConnectorKind(const M3DOMObject* mo);
// kChainFirstEnd for its parent's first child (an only child too), kChainLastEnd for the last,
// else 0.
int GetChainEndFlags(const M3DOMObject* mo);
