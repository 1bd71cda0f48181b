// What a skinned widget class draws with: the application, its render device, the textures
// the class names (from the interface's or the game's graphics) and the menu font with its
// glyph texture. Each class keeps one, filled on its first draw and again whenever it is
// drawn for another application or after the game's graphics were freed: a table filled once
// would keep a first game's freed textures for a second game in the same process. A
// resource that is missing stays null, and what needs it is not drawn.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

class CBaseGame;
class CFont;
class CGame;
class CRenderDevice;
class CTexture2D;

// The graphics script a texture is looked up in.
enum class EGfxScript { kInterface, kGame };

struct CWidgetTexture {
    EGfxScript script;
    const char* name;
};

class CWidgetResources {
public:
    static constexpr size_t kMaxTextures = 16;

    // The names stay the caller's; at most kMaxTextures of them are looked up.
    explicit CWidgetResources(std::span<const CWidgetTexture> textures) : m_Names(textures) {}

    // Ready to draw for this application: false, with nothing to draw with, without an
    // application or without its render device.
    bool Prepare(CBaseGame* game);

    CRenderDevice* Device() const { return m_pDevice; }
    // The application as the game; none for an application of another kind.
    CGame* Game() const { return m_pGame; }
    // The texture of the index-th name; none when missing.
    CTexture2D* Texture(size_t index) const { return index < m_Textures.size() ? m_Textures[index] : nullptr; }
    CFont* MenuFont() const { return m_pMenuFont; }
    CTexture2D* MenuFontTexture() const { return m_pMenuFontTexture; }

private:
    void Fill(CBaseGame* game);

    std::span<const CWidgetTexture> m_Names;
    CBaseGame* m_pApplication = nullptr;
    CRenderDevice* m_pDevice = nullptr;
    uint32_t m_nGeneration = 0;
    CGame* m_pGame = nullptr;
    std::array<CTexture2D*, kMaxTextures> m_Textures = {};
    CFont* m_pMenuFont = nullptr;
    CTexture2D* m_pMenuFontTexture = nullptr;
};

// Every widget class looks its resources up again at its next draw: the game calls it when it
// frees its graphics.
void ForgetWidgetResources();
