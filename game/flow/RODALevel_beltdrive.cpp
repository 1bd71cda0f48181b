// The drive belts' transmission: the wheel at a belt's driving end turns the part at its other
// end. Not built yet: a belt passes no rotation on.
#include "game/flow/RODALevel.h"

void RODALevel::UpdateBeltDrive(ConnectionPoint* /*point*/) {}
