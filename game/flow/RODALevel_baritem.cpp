// An item of the level bar used up by a placement.
#include "game/flow/Connection.h"
#include "game/flow/RODALevel.h"
#include "game/scene/3DOMObject.h"

namespace {

// A link's stored value that marks it placed by the player.
constexpr int32_t kPlacedLink = 1;

}  // namespace

void RODALevel::UseLevelBarItem(M3DOMObject* item, CConnection* link) {
    if (!item || !m_pLevelBar || item->GetParent() != m_pLevelBar)
        return;
    if (link)
        link->m_nValue = kPlacedLink;
    if (item->m_nCount > 1) {
        --item->m_nCount;
        return;
    }
    RemoveElement(m_pLevelBar, item);
    TidyLevelBar();
}
