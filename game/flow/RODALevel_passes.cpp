// The level's two passes over its elements in each fixed step: what the elements do by
// themselves, and what the physics did to them. The machines' families fill them; until then
// the scene stands while the bodies move.
#include "game/flow/RODALevel.h"

void RODALevel::UpdateByType() {}
