// How many elements a player may put on the board: in all, of each kind, and the editor's
// zones and arrows.
#include <cstdio>
#include <cstring>

#include "game/flow/ControllerMessages.h"
#include "game/flow/ElementTypes.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DOMWorld.h"

namespace {

// A player whose name holds this builds the shipped experiments without limits.
constexpr char kBuilderTag[] = "TOLP";
// Names that begin with this are arrows; their count is checked against kMaxArrows before any
// other rule, so it holds for builders and level-bar copies too.
constexpr char kArrowPrefix[] = "tmo_arrow";
// String table keys of the two refusal messages shown in m_pMessageList.
constexpr char kTooManyElementsKey[] = "no_more_elements";
constexpr char kKindAtMaximumKey[] = "elements_are_the_maximum";

}  // namespace

// Only the first kPlayerNameSize bytes of the header are copied and terminated, so the search for
// the tag never runs past the name.
bool RODAGame::PlayerLiftsLimits() const {
    char name[kPlayerNameSize + 1];
    memcpy(name, m_szPlayerHeader, kPlayerNameSize);
    name[kPlayerNameSize] = '\0';
    return strstr(name, kBuilderTag) != nullptr;
}

int RODAGame::WithinElementLimits(const M3DOMObject* element) {
    if (!element || !m_pLevel)
        return 0;
    const char* name = element->m_szName;
    if (element_type::NameBeginsWith(name, kArrowPrefix) && m_pLevel->CountElementsNamed(kArrowPrefix, 1) >= kMaxArrows)
        return 0;
    const bool fromBar = m_pMOPickSource && m_pMOPickSource == m_pLevel->m_pLevelBar;
    if (fromBar || PlayerLiftsLimits())
        return 1;
    const bool zoneRoom = element_type::NameIs(name, element_type::kZoneName) &&
                          m_pLevel->CountElementsNamed(element_type::kZoneName, 0) < kMaxZones;
    // With the board full, a zone still passes while fewer than kMaxZones zones stand.
    if (m_pLevel->CountPlayableElements() >= kMaxElements && !zoneRoom) {
        Show(m_pMessageList, TextOf(m_StringTable, kTooManyElementsKey), 1);
        return 0;
    }
    const M3DOMWorld* world = World();
    const M3DOMObject* kind = world && world->m_pTemplateTree ? world->m_pTemplateTree->FindByName(name) : nullptr;
    // The template of the same name gives the kind's maximum in m_nCount: with m_nCount 3 and
    // three placed, the press is refused with "3 " before the message text; a name with no
    // template has no such limit.
    if (kind && m_pLevel->CountElementsNamed(name, 0) >= static_cast<uint32_t>(kind->m_nCount)) {
        char text[256];
        snprintf(text, sizeof text, "%d %s", kind->m_nCount, TextOf(m_StringTable, kKindAtMaximumKey));
        Show(m_pMessageList, text, 1);
        return 0;
    }
    return 1;
}
