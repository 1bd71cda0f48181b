/*
 * Adds a device that records where each text is drawn, how large, and with what transform, on top
 * of the recording render device. It sets up a game that is never started and loads graphics
 * through a device it does not own. It also maps recorded SetTexture handles to graphic names.
 * Start in CRecordedDrawing starts the device, builds the game on it, loads the graphics, then
 * clears everything recorded while loading, so Calls and the text records hold only later drawing.
 */
#include "tests/support/WidgetDrawing.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "engine/graphics/Font.h"
#include "engine/graphics/Gfx.h"
#include "engine/graphics/GfxHandler.h"
#include "engine/graphics/RenderDevice.h"
#include "engine/graphics/Texture2D.h"
#include "engine/graphics/DecodedTexturesTestHooks.h"
#include "game/app/GameFiles.h"
#include "game/app/GraphicsNames.h"
#include "game/flow/RODAGame.h"

namespace {

// Each handle's graphic name, from both graphics scripts.
void CollectNames(const CGfxHandler* handler, std::map<uint32_t, std::string>* names) {
    // A handler that is absent or has no resources adds no names.
    if (!handler || !handler->m_pResources)
        return;
    for (const CPointerList::Node* node = handler->m_pResources->m_pHead; node; node = node->m_pNext) {
        const auto* gfx = static_cast<const CGfx*>(node->m_data);
        // Only graphics with a device texture give a handle. emplace keeps the first name seen, so
        // for a handle shared by both scripts the interface script's name wins, since NamedCalls
        // collects it first.
        if (CTexture2D* texture = DeviceTextureOf(gfx))
            names->emplace(texture->GetHandle(), gfx->m_sName.GetText());
    }
}

}  // namespace

int CTextPlacingDevice::DrawText2D(const CVector3* position, const char* text, int length, CFont* font,
                                   int textureWidth, int textureHeight, uint32_t color, float scaleX, float scaleY,
                                   float spacing) {
    const int result = CRecordingRenderDevice::DrawText2D(position, text, length, font, textureWidth, textureHeight,
                                                          color, scaleX, scaleY, spacing);
    // The position and scale are appended only to the line the base call left last, and only if
    // there is one.
    if (m_bRecordCalls && !m_Calls.empty()) {
        char place[128];
        snprintf(place, sizeof place, " at %g %g scale %g %g", static_cast<double>(position->x),
                 static_cast<double>(position->y), static_cast<double>(scaleX), static_cast<double>(scaleY));
        m_Calls.back() += place;
    }
    // A negative length records an empty string. The false flag and the identity matrix mark an
    // untransformed draw.
    if (m_bRecordCalls)
        m_Texts.push_back({std::string(text, static_cast<size_t>(length > 0 ? length : 0)), *position, color, scaleX,
                           scaleY, spacing, textureWidth, textureHeight, false, CMatrix::Identity()});
    return result;
}

int CTextPlacingDevice::DrawTextTransformed(const CVector3* position, const CMatrix* matrix, const char* text,
                                            int length, CFont* font, int textureWidth, int textureHeight,
                                            uint32_t color, float scaleX, float scaleY, float spacing) {
    const int result = CRecordingRenderDevice::DrawTextTransformed(position, matrix, text, length, font, textureWidth,
                                                                   textureHeight, color, scaleX, scaleY, spacing);
    // Records the same fields as DrawText2D, flagged as transformed and carrying the draw's
    // matrix. Nothing is appended to the call line.
    if (m_bRecordCalls)
        m_Texts.push_back({std::string(text, static_cast<size_t>(length > 0 ? length : 0)), *position, color, scaleX,
                           scaleY, spacing, textureWidth, textureHeight, true, *matrix});
    return result;
}

CDrawingGame::CDrawingGame(CRenderDevice* device) {
    m_pRenderDevice = device;
    m_pController = new RODAGame(this);
    SetScreenSize(static_cast<int>(kReferenceWidth), static_cast<int>(kReferenceHeight));
}

CDrawingGame::~CDrawingGame() {
    m_pRenderDevice = nullptr;
}

bool CDrawingGame::LoadGraphics(const std::string& root, std::string* error, const std::string& interfaceScript) {
    const std::string prefix = root + "/";
    // An empty interfaceScript means the root's own interface script. A given path is used as is,
    // not joined to the root, while the game script is always under the root.
    const std::string scripts[] = {interfaceScript.empty() ? prefix + kGuiGfxScriptPath : interfaceScript,
                                   prefix + kGameGfxScriptPath};
    CGfxHandler** handlers[] = {&m_pGuiGfx, &m_pGameGfx};
    for (int i = 0; i < 2; ++i) {
        // A handler is made only on the first call, so a later call loads into the existing
        // handler.
        if (!*handlers[i]) {
            *handlers[i] = new CGfxHandler;
            (*handlers[i])->Init(m_pRenderDevice);
        }
        // The first script that fails stops loading, so the game script is not tried when the
        // interface script fails.
        if (!(*handlers[i])->LoadScript(scripts[i].c_str(), prefix.c_str())) {
            *error = scripts[i] + " does not load";
            return false;
        }
    }
    m_pMenuFont = m_pGuiGfx->Find(kMenuFontName);
    m_pMenuFontTexture = m_pGuiGfx->Find(kMenuFontTextureName);
    // An outline font rasterises a glyph when it is first measured or drawn, uploading its
    // page: every glyph now, so that no draw's calls hold an upload.
    if (CFont* font = m_pMenuFont ? m_pMenuFont->GetFont() : nullptr) {
        std::string every;
        // Character codes 32 through 255, 224 characters in all. The measured width is discarded,
        // because only the rasterising matters.
        for (int c = 32; c < 256; ++c)
            every.push_back(static_cast<char>(c));
        m_pRenderDevice->GetTextWidth(every.c_str(), static_cast<int>(every.size()), font, 1.0f, 0.0f);
    }
    return true;
}

void CDrawingGame::SetScreenSize(int width, int height) {
    m_fReferenceWidth = kReferenceWidth;
    m_fReferenceHeight = kReferenceHeight;
    // For example, 2048 x 1536 gives scale 2 on both axes, and 512 x 768 gives 0.5 and 1.
    m_fGuiScaleX = static_cast<float>(width) / kReferenceWidth;
    m_fGuiScaleY = static_cast<float>(height) / kReferenceHeight;
}

void CDrawingGame::AddString(const char* key, const char* text) {
    // The length comes from strlen, so text must end in a NUL.
    m_pController->m_StringTable.AddString(key, text, static_cast<int>(strlen(text)));
}

std::vector<std::string> NamedCalls(const CRecordingRenderDevice& device, const CGame& game) {
    std::map<uint32_t, std::string> names;
    CollectNames(game.m_pGuiGfx, &names);
    CollectNames(game.m_pGameGfx, &names);
    // Handle 0 reads "none" unless a graphic already took handle 0.
    names.emplace(0, "none");
    std::vector<std::string> calls;
    for (const std::string& call : device.m_Calls) {
        unsigned stage = 0;
        unsigned handle = 0;
        // A call is renamed only if both numbers parse and the handle is known. For example,
        // "SetTexture 0 0" becomes "SetTexture 0 none". Any other call is kept as recorded.
        if (sscanf(call.c_str(), "SetTexture %u %u", &stage, &handle) == 2 && names.count(handle)) {
            calls.push_back("SetTexture " + std::to_string(stage) + " " + names[handle]);
            continue;
        }
        calls.push_back(call);
    }
    return calls;
}

bool CRecordedDrawing::Start(const std::string& root, std::string* error, const std::string& interfaceScript) {
    if (!device.InitForTest(64, 64, 64)) {
        *error = "the recording device does not start";
        return false;
    }
    game = std::make_unique<CDrawingGame>(&device);
    // As in a game fixture: the textures decoded for the last drawing serve this one.
    KeepDecodedTexturesBetweenLoads(true);
    if (!game->LoadGraphics(root, error, interfaceScript))
        return false;
    // Loading records its own calls and glyph draws. Clearing both lists makes later reads begin
    // at the first drawing after Start.
    device.m_Calls.clear();
    device.m_Texts.clear();
    return true;
}

std::vector<std::string> CRecordedDrawing::Calls() const {
    // Needs a successful Start, because game is dereferenced.
    return NamedCalls(device, *game);
}
