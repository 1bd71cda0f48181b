// The hover hint: fed every frame with the key of what lies under the pointer, and drawn last
// over the interface with the editor's counts of the hovered kind.
#include <cstdio>
#include <cstring>

#include "engine/graphics/Gfx.h"
#include "engine/platform/InputDevice.h"
#include "game/app/Game.h"
#include "game/flow/Connection.h"
#include "game/flow/RODAGame.h"
#include "game/scene/3DOMObject.h"
#include "game/ui/HoverHint.h"

namespace {

constexpr char kFixedCable[] = "fixed_cable";
constexpr char kFixedBelt[] = "fixed_belt";
constexpr char kFixedRope[] = "fixed_rope";
constexpr char kContextMark[] = "context";
constexpr char kElementCountNode[] = "mo_element_count";
constexpr float kHintScale = 0.4f;
constexpr int kMouseButtons = 3;

// Kinds other than cable, belt and rope give null, and the hovered object's name stays the key.
const char* LinkKey(const CConnection* link) {
    switch (link->GetKind()) {
    case kConnectionCable:
        return kFixedCable;
    case kConnectionBelt:
        return kFixedBelt;
    case kConnectionRope:
        return kFixedRope;
    default:
        return nullptr;
    }
}

}  // namespace

void RODAGame::UpdateHoverText() {
    if (!m_pGame || !m_pHoverHint || !m_pGame->m_nToolTips)
        return;
    // The hovered object's name comes first, then the sub-object's, then the empty key. A hovered
    // link overrides both, unless a link is being dragged.
    const char* key = HitMO ? HitMO->m_szName : HitSubMO ? HitSubMO->m_szName : "";
    if (m_pHoveredLink && !m_pDraggedLink) {
        if (const char* link = LinkKey(m_pHoveredLink))
            key = link;
    }
    int pressed = 0;
    if (CInputDevice* input = m_pGame->m_pInputDevice) {
        for (int i = 0; i < kMouseButtons; ++i)
            pressed |= input->GetMouseButton(i) ? 1 : 0;
    }
    const double now = MainTime();
    m_pHoverHint->Update(key, 0, pressed, &now);
}

void RODAGame::DrawHoverText() {
    if (!m_pGame || !m_pHoverHint || !DesktopHasFocus() || !m_pGame->m_nToolTips)
        return;
    // No hint is drawn while the certificate is visible.
    if (m_pMOCertificate && m_pMOCertificate->m_bVisible)
        return;
    char extra[32] = "";
    // In the editor the hovered kind's counts go on a new line, as "\n(2/5)". Context sub-objects
    // and the element-count node get no counts. snprintf cuts the text to the 32-byte buffer.
    if (!m_bModeGame && m_pMOHitLast && HitSubMO && !strstr(HitSubMO->m_szName, kContextMark) &&
        strcmp(m_pMOHitLast->m_szName, kElementCountNode) != 0)
        snprintf(extra, sizeof extra, "\n(%d/%d)", m_nHoverPlaced, m_nHoverCount);
    float metrics[4];
    m_pGame->GetGuiMetrics(metrics);
    CFont* font = m_pGame->m_pMenuFont ? m_pGame->m_pMenuFont->GetFont() : nullptr;
    m_pHoverHint->Draw(m_nLastMouseX, m_nLastMouseY, extra, metrics, m_pGame->m_pRenderDevice, font,
                       m_pGame->m_pMenuFontTexture, kHintScale, kHintScale);
}
