/*
 * Draws the message list as 2D text, one line per message from the list's head on, white, at half
 * the font's size times the GUI scale. Draw turns on alpha blending, switches depth testing off
 * and binds the glyph texture before the loop, then unbinds the texture, switches depth testing on
 * and turns blending off after it.
 */
#include "game/ui/MessageListView.h"

#include "engine/core/Vector3.h"
#include "engine/graphics/Gfx.h"
#include "engine/graphics/RenderCodes.h"
#include "engine/graphics/RenderDevice.h"
#include "engine/graphics/Texture2D.h"
#include "game/ui/GuiPainter.h"

namespace {

constexpr float kMessageTextScale = 0.5f;
// Wider set than the other interface texts, which pass 0.
constexpr float kSpacing = 1.0f;
constexpr uint32_t kWhite = 0xFFFFFFFF;

}  // namespace

CMessageListView::CMessageListView(CRenderDevice* device, CGfx* font, CGfx* fontTexture, int maxCount,
                                   float duration, const double* clock)
    : CMessageList(maxCount, duration, clock), m_pRenderDevice(device), m_pFont(font), m_pFontTexture(fontTexture) {}

void CMessageListView::Draw(int x, int y, int lineStep, const float metrics[4]) const {
    CRenderDevice* device = m_pRenderDevice;
    CFont* font = m_pFont ? m_pFont->GetFont() : nullptr;
    CTexture2D* glyphs = DeviceTextureOf(m_pFontTexture);
    // Returns before touching any render state, so a view missing a resource leaves the device as
    // it was.
    if (!device || !font || !glyphs || !metrics)
        return;
    const float sx = metrics[2];
    const float sy = metrics[3];
    const CGuiPainter painter(device, nullptr);
    painter.Blend(kBlendSourceAlpha, kBlendInverseSourceAlpha);
    device->SetRenderState(kRenderDepthTest, kDepthOff);
    device->SetTexture(0, glyphs);
    float top = static_cast<float>(y);
    for (const CPointerList::Node* node = m_Messages.m_pHead; node; node = node->m_pNext) {
        const auto* message = static_cast<const CMessage*>(node->m_data);
        // Positions are reference pixels times the GUI scale: x = 10 at scale 1.5 draws at 15, and
        // each step down is scaled the same way.
        const CVector3 at(static_cast<float>(x) * sx, top * sy, CGuiPainter::kDepth);
        device->DrawText2D(&at, message->m_sText.GetText(), message->m_sText.GetLength(), font,
                           static_cast<int>(glyphs->GetWidth()), static_cast<int>(glyphs->GetHeight()), kWhite,
                           kMessageTextScale * sx, kMessageTextScale * sy, kSpacing);
        top += static_cast<float>(lineStep);
    }
    painter.NoTexture();
    device->SetRenderState(kRenderDepthTest, kDepthOn);
    painter.BlendOff();
}
