/*
 * Fills each widget class's resource table and decides when a table is stale. A global generation,
 * raised by ForgetWidgetResources, is compared with the table's own. Prepare refills the table
 * when the generation, the application or the device changes, and Fill looks each name up in the
 * game's or the interface's graphics.
 */
#include "game/ui/WidgetResources.h"

#include <algorithm>

#include "engine/graphics/Gfx.h"
#include "engine/graphics/GfxHandler.h"
#include "game/app/Game.h"

namespace {

// Raised whenever the game frees its graphics; a table filled before is filled again. It
// starts at 1, so that a table never filled counts as stale.
uint32_t g_nResourceGeneration = 1;

CTexture2D* TextureIn(const CGfxHandler* handler, const char* name) {
    return handler ? DeviceTextureOf(handler->Find(name)) : nullptr;
}

}  // namespace

void ForgetWidgetResources() {
    ++g_nResourceGeneration;
}

bool CWidgetResources::Prepare(CBaseGame* game) {
    if (!game || !game->m_pRenderDevice)
        return false;
    // A table filled at generation 1 is filled again at its first draw after the game frees its
    // graphics and the count reaches 2.
    if (game != m_pApplication || game->m_pRenderDevice != m_pDevice || m_nGeneration != g_nResourceGeneration)
        Fill(game);
    return true;
}

void CWidgetResources::Fill(CBaseGame* game) {
    m_pApplication = game;
    m_pDevice = game->m_pRenderDevice;
    m_nGeneration = g_nResourceGeneration;
    m_pGame = dynamic_cast<CGame*>(game);
    m_Textures.fill(nullptr);
    m_pMenuFont = nullptr;
    m_pMenuFontTexture = nullptr;
    // Everything is cleared first, so an application that is not a CGame leaves every resource
    // null, while Prepare still returns true.
    if (!m_pGame)
        return;
    const size_t count = std::min(m_Names.size(), m_Textures.size());
    for (size_t i = 0; i < count; ++i) {
        // Any script other than kGame reads the interface's graphics.
        const CGfxHandler* handler = m_Names[i].script == EGfxScript::kGame ? m_pGame->m_pGameGfx : m_pGame->m_pGuiGfx;
        m_Textures[i] = TextureIn(handler, m_Names[i].name);
    }
    m_pMenuFont = m_pGame->m_pMenuFont ? m_pGame->m_pMenuFont->GetFont() : nullptr;
    m_pMenuFontTexture = DeviceTextureOf(m_pGame->m_pMenuFontTexture);
}
