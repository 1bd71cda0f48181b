// The controller's drawing after the scene and its shadows: the held elements, the effects, the
// level bar's counts, the messages, the particle emitters, the editor's lines and marks, the
// lightning arcs, the title, the rubber band, the handles and the certificate.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>

#include "engine/core/MatrixStack.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Gfx.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/graphics/Polyline.h"
#include "engine/graphics/RenderCodes.h"
#include "engine/graphics/RenderDevice.h"
#include "engine/graphics/Texture2D.h"
#include "game/app/Game.h"
#include "game/files/WorldContent.h"
#include "game/flow/Connection.h"
#include "game/flow/ConnectionList.h"
#include "game/flow/ElementTypes.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/flow/SceneNames.h"
#include "game/flow/StartScreenLamp.h"
#include "game/flow/elements/ElementHelpers.h"
#include "game/machines/AttachedEffectList.h"
#include "game/machines/RopeSim.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMWorld.h"
#include "game/scene/3DObject.h"
#include "game/scene/EmitterList.h"
#include "game/scene/ListNodes.h"
#include "game/ui/MessageListView.h"

namespace {

// The level bar's items and their counts.
constexpr float kBarItemStep = 0.9f;
// Bar items whose row y lies from -2.2 up to, but not including, 3.0 are shown.
constexpr float kBarShownBelow = 3.0f;
constexpr float kBarShownFrom = -2.2f;
constexpr float kCountZ = 0.5f;
// Each item's two count digits are drawn 0.28 below its row, at z 0.5, the tens at x 3.43 and the
// units at x 3.54.
constexpr float kCountDrop = 0.28f;
constexpr float kTensX = 3.43f;
constexpr float kUnitsX = 3.54f;
// The digit sprite has one frame for each digit 0 to 9.
constexpr int kDigitFrames = 10;
// The messages: their first line and their line step in reference pixels.
constexpr int kMessageX = 0;
constexpr int kMessageY = 16;
constexpr int kMessageStep = 16;
// The emitters over the level bar show only where its items do.
constexpr float kBarLeft = 3.15f;
// Non-additive emitters at x 3.15 or more are drawn only while their y lies from -2.0 up to, but
// not including, 3.0, the same window as the bar items.
constexpr float kEmitterShownFrom = -2.0f;
constexpr float kEmitterShownBelow = 3.0f;
// The lightning's arc.
constexpr float kLightningWorks = 0.5f;
// A lightning element arcs only when its cable value is above 0.5, and its power is capped at 10.
constexpr float kLightningMost = 10.0f;
constexpr float kArcPerPower = 0.1f;
constexpr float kLinkWidth = 0.03f;
// The title over the board and, on the start screen, the lab's name and the version.
constexpr float kTitleScale = 0.005f;
constexpr float kTitleCentreX = -0.85f;
constexpr float kTitleY = 2.0f;
constexpr uint32_t kTitleColor = 0xA0FFFFFF;
constexpr float kLabNameCentreX = 0.83f;
constexpr float kLabNameY = 1.6f;
constexpr uint32_t kStartScreenColor = 0xFFA0A0A0;
constexpr char kVersionText[] = "V1.00";
constexpr float kVersionRight = 2.4f;
constexpr float kVersionY = 1.7f;
constexpr float kVersionScale = 0.0025f;
// The rubber band: a frame one pixel wide.
constexpr uint32_t kBandColor = 0xC0FFFFFF;
// The handles blink four times a second.
constexpr double kBlinkPeriod = 0.25;

}  // namespace

// Only the last two decimal digits are shown. For example, 123 gives 23, so tens 2 and units 3; 7
// gives 0 and 7.
void RODAGame::LevelBarDigits(int32_t count, int* tens, int* units) {
    // A COUNT below 0 read from a lab has no digits of the wheel to show.
    const int32_t shown = count < 0 ? 0 : count % 100;
    *tens = shown / 10;
    *units = shown % 10;
}

// Later steps draw over earlier ones, so the rubber band, the handles and the certificate come
// last. The lamp is drawn before the device check, so it is drawn even when no render device is
// present.
void RODAGame::Draw() {
    // The start screen's lamp stays lit ahead of the rest.
    if (m_bStartScreen && m_pStartScreenLamp)
        m_pStartScreenLamp->DrawLight();
    CRenderDevice* device = m_pGame ? m_pGame->m_pRenderDevice : nullptr;
    if (!device)
        return;
    DrawHeldAndOutlined();
    if (m_pAttachedEffects)
        m_pAttachedEffects->Draw(device, MainTime());
    DrawLevelBarCounts();
    const CMatrixStack* stack = device->m_pWorldStack;
    // The message list and the steps after it draw with the world stack's top, or the identity
    // when there is no stack.
    device->SetTransform(kTransformWorld, stack ? &stack->GetTop() : &CMatrix::Identity());
    if (m_pMessageList) {
        float metrics[4];
        // The GUI metrics fill four floats that the message list uses to place its lines.
        m_pGame->GetGuiMetrics(metrics);
        m_pMessageList->Draw(kMessageX, kMessageY, kMessageStep, metrics);
    }
    DrawEmitters();
    DrawEditorTargetLines();
    DrawLightningArcs();
    DrawTitle();
    DrawRubberBand();
    DrawEditorMarks();
    DrawHandles();
    if (m_pMOCertificate && m_pMOCertificate->m_bVisible)
        DrawCertificate();
}

// Nothing is drawn while the level runs. Otherwise the held elements are drawn in the selection
// shader, then the hovered element in the selected-element shader.
void RODAGame::DrawHeldAndOutlined() {
    if (m_pLevel && m_pLevel->m_bRunning)
        return;
    // This also runs CheckPlacement, which sets the selection shader before the test below reads
    // it.
    UpdateSelectionShader(1);
    // While a link is dragged the hover is cleared, so no element is highlighted.
    if (m_pDraggedLink) {
        m_pMOHitLast = nullptr;
        return;
    }
    M3DOMObject* hit = m_pMOHitLast;
    const M3DOMObject* root = m_pLevel ? m_pLevel->m_pElements : nullptr;
    // The hovered element is highlighted only when it is placed or held and the selection shader
    // is not the invalid one.
    if (hit && m_pShaderSelection != m_pShaderSelectionInvalid && hit->m_pParent &&
        (hit->m_pParent == root || hit->m_pParent == m_pMOSelection))
        DrawObjectsHighlighted(hit, m_pShaderSelectedElement);
}

// The two digit objects are moved to each shown item's row and drawn there: one shows the digit,
// the other the digit before it. For example, 3 shows with 2, and 0 shows with 9.
void RODAGame::DrawLevelBarCounts() {
    M3DOMObject* bar = m_pLevel ? m_pLevel->m_pLevelBar : nullptr;
    M3DOMObject* digits = m_pMONumberSmall;
    C3DObject* digit = digits ? digits->GetO(0) : nullptr;
    C3DObject* before = digits ? digits->GetO(1) : nullptr;
    if (!bar)
        return;
    // In game mode the plank closes the bar; the editor keeps its items at hand.
    const bool open = !m_bModeGame || (m_pMOLevelBarPlank && m_pMOLevelBarPlank->m_vRot.x != 0.0f);
    const double time = MainTime();
    if (digit && before) {
        // They are made visible only while this step draws them and hidden again at its end.
        digit->m_bVisible = 1;
        before->m_bVisible = 1;
    }
    int i = 0;
    for (CPointerList::Node* node = bar->m_pList->m_pHead; node; node = node->m_pNext, ++i) {
        M3DOMObject* item = ChildOf(node);
        // Item i sits 0.9 below the bar's y per step. For example, a bar at y 1.0 puts item 4 at
        // -2.6, below -2.2, so it is hidden.
        const float y = bar->m_vPos.y - kBarItemStep * static_cast<float>(i);
        const bool shown = open && y >= kBarShownFrom && y < kBarShownBelow;
        // Visibility is changed only when it differs, so unchanged items skip SetVisible.
        if (item->m_bVisible != (shown ? 1 : 0))
            item->SetVisible(shown ? 1 : 0);
        // Hidden items still have their visibility updated above, but they get no digits.
        if (!shown || !digit || !before)
            continue;
        int tens = 0;
        int units = 0;
        LevelBarDigits(item->m_nCount, &tens, &units);
        const int shownDigits[2] = {tens, units};
        const float xs[2] = {kTensX, kUnitsX};
        for (int k = 0; k < 2; ++k) {
            const CVector3 at(xs[k], y - kCountDrop, kCountZ);
            digit->m_vPos = at;
            before->m_vPos = at;
            digit->SetFrame(static_cast<uint32_t>(shownDigits[k]));
            before->SetFrame(static_cast<uint32_t>((shownDigits[k] + kDigitFrames - 1) % kDigitFrames));
            digit->UpdateMatrix();
            before->UpdateMatrix();
            digit->Draw(0, time);
            before->Draw(0, time);
        }
    }
    // Only this step draws them: the object list's passes leave them out.
    if (digit && before) {
        digit->m_bVisible = 0;
        before->m_bVisible = 0;
    }
}

// Nothing is drawn and no state is changed when there are no emitters. Otherwise every emitter is
// drawn unlit, without depth writes or culling, and the usual states are restored at the end.
void RODAGame::DrawEmitters() {
    M3DOMWorld* world = World();
    CRenderDevice* device = m_pGame->m_pRenderDevice;
    if (!world || !world->m_pEmitters || !world->m_pEmitters->m_pList->m_pHead)
        return;
    device->SetRenderState(kRenderLighting, 0);
    device->SetRenderState(kRenderDepthWrite, 0);
    device->SetRenderState(kRenderAlphaBlendEnable, 1);
    device->SetRenderState(kRenderCullMode, kCullNone);
    // Consecutive emitters of one sprite keep it bound.
    bool bound = false;
    CTexture2D* texture = nullptr;
    // The first pass blends by source alpha and the second adds. An emitter whose m_nParam1 is
    // nonzero is drawn only in the additive pass, and any other only in the first.
    for (int additive = 0; additive < 2; ++additive) {
        device->SetRenderState(kRenderSourceBlend, additive ? kBlendOne : kBlendSourceAlpha);
        device->SetRenderState(kRenderDestinationBlend, additive ? kBlendOne : kBlendInverseSourceAlpha);
        for (CPointerList::Node* node = world->m_pEmitters->m_pList->m_pHead; node; node = node->m_pNext) {
            const auto* entry = static_cast<const CEmitterEntry*>(node->m_data);
            CParticleSystem* system = SystemOf(entry);
            if (!system || (entry->m_nParam1 != 0) != (additive != 0))
                continue;
            const CVector3& at = system->m_vPosition;
            // Only the alpha-blended emitters are clipped to the bar's window.
            if (!additive && at.x >= kBarLeft && (at.y < kEmitterShownFrom || at.y >= kEmitterShownBelow))
                continue;
            // The bound texture is tracked across both passes, so it is set only when the sprite
            // changes.
            if (!bound || entry->m_pTexture != texture) {
                device->SetTexture(0, entry->m_pTexture);
                texture = entry->m_pTexture;
                bound = true;
            }
            system->Render(device, 1.0f, 1.0f, m_pGame->m_pCamera);
        }
    }
    // These restore culling, blending, depth writes and lighting to the values the rest of the
    // frame expects, and unbind the sprite.
    device->SetRenderState(kRenderCullMode, kCullCounterClockwise);
    device->SetRenderState(kRenderSourceBlend, kBlendSourceAlpha);
    device->SetRenderState(kRenderDestinationBlend, kBlendInverseSourceAlpha);
    device->SetRenderState(kRenderAlphaBlendEnable, 0);
    device->SetRenderState(kRenderDepthWrite, 1);
    device->SetRenderState(kRenderLighting, 1);
    device->SetTexture(0, nullptr);
}

// Only in the editor with a level loaded.
void RODAGame::DrawEditorTargetLines() {
    if (m_bModeGame || !m_pLevel)
        return;
    // While a target is being picked, each held element shows a line to the cursor.
    if (m_bPickingTarget && m_pMOSelection && m_pMOCursor) {
        for (CPointerList::Node* node = m_pMOSelection->m_pList->m_pHead; node; node = node->m_pNext)
            DrawTargetLine(ChildOf(node), m_pMOCursor);
    }
    // Every placed or held element that has a target shows a line to it.
    for (M3DOMObject* list : {m_pLevel->m_pElements, m_pMOSelection}) {
        if (!list)
            continue;
        for (CPointerList::Node* node = list->m_pList->m_pHead; node; node = node->m_pNext) {
            M3DOMObject* element = ChildOf(node);
            if (element->m_pTarget)
                DrawTargetLine(element, element->m_pTarget);
        }
    }
}

void RODAGame::DrawLightningArcs() {
    M3DOMObject* elements = m_pLevel ? m_pLevel->m_pElements : nullptr;
    if (!elements || !m_pLightningLine || !m_pShaderLightning)
        return;
    // The fractional part of the total step time drives the arc, so it grows through each second
    // and then starts over.
    const double clock = m_pGame->m_fTotalStepTime;
    for (CPointerList::Node* node = elements->m_pList->m_pHead; node; node = node->m_pNext) {
        M3DOMObject* element = ChildOf(node);
        if (element->m_nTypeID != element_type::kLightning)
            continue;
        const ConnectionPoint* point = element->GetConnection(kConnectionCable, 0);
        const float v = point ? point->m_fValue : 0.0f;
        // Written as a negation so that a NaN value is also skipped.
        if (!(v > kLightningWorks))
            continue;
        // For example, a value of 4 gives an arc of 0.4 times the clock's fraction, and a value of
        // 20 is capped to give at most 1.0.
        const float power = v < kLightningMost ? v : kLightningMost;
        // The one shared lightning line is rebuilt for each element just before it is drawn.
        BuildLightning(power * kArcPerPower * static_cast<float>(std::fmod(clock, 1.0)), &element->m_vPos,
                       m_pLightningLine);
        DrawLineWithShader(m_pLightningLine, m_pShaderLightning, kLinkWidth);
    }
}

// Texts are drawn only while the scene they belong to is visible and the menu font has a texture.
void RODAGame::DrawTitle() {
    CRenderDevice* device = m_pGame->m_pRenderDevice;
    CTexture2D* glyphs = DeviceTextureOf(m_pGame->m_pMenuFontTexture);
    // The texts belong to the scene they stand over.
    const M3DOMObject* scene = m_bStartScreen ? m_pMOMenu : m_pMOGame;
    if (!glyphs || !scene || !scene->m_bVisible)
        return;
    device->SetTexture(0, glyphs);
    device->SetRenderState(kRenderAlphaBlendEnable, 1);
    device->SetRenderState(kRenderSourceBlend, kBlendSourceAlpha);
    device->SetRenderState(kRenderDestinationBlend, kBlendInverseSourceAlpha);
    // Formatted where it stays: a frame allocates nothing.
    char text[RODALevel::kNameSize + 32];
    if (!m_bStartScreen) {
        const int count = m_pLab ? m_pLab->GetCount() : 0;
        const int index = m_pLab && m_pLab->m_pCurrent ? m_pLab->IndexOf(m_pLab->m_pCurrent) : -1;
        const char* name = m_pLevel ? m_pLevel->m_szName : "";
        // The index is shown counting from 1, and "-" stands in when the current level is not
        // found. For example, the third of twelve levels shows as "(3/12)" after the name.
        const int length = index >= 0 ? snprintf(text, sizeof text, "%s(%d/%d)", name, index + 1, count)
                                       : snprintf(text, sizeof text, "%s(-/%d)", name, count);
        // snprintf returns the length it wanted, so after truncation only the characters actually
        // written are measured and drawn.
        const int shown = length < static_cast<int>(sizeof text) ? length : static_cast<int>(sizeof text) - 1;
        const float width = SceneTextWidth(text, shown, kTitleScale);
        DrawSceneText(text, shown, kTitleCentreX - width * 0.5f, kTitleY, 0.0f, kTitleScale, kTitleColor);
    } else {
        const int length = snprintf(text, sizeof text, "%s", m_pGame->m_szLabNameGame);
        const int shown = length < static_cast<int>(sizeof text) ? length : static_cast<int>(sizeof text) - 1;
        const float width = SceneTextWidth(text, shown, kTitleScale);
        DrawSceneText(text, shown, kLabNameCentreX - width * 0.5f, kLabNameY, 0.0f, kTitleScale, kStartScreenColor);
        // The size without the terminating zero.
        const int versionLength = static_cast<int>(sizeof kVersionText) - 1;
        const float versionWidth = SceneTextWidth(kVersionText, versionLength, kVersionScale);
        // The version ends at kVersionRight: it is right-aligned.
        DrawSceneText(kVersionText, versionLength, kVersionRight - versionWidth, kVersionY, 0.0f, kVersionScale,
                      kStartScreenColor);
    }
    device->SetRenderState(kRenderAlphaBlendEnable, 0);
    device->SetTexture(0, nullptr);
}

// The frame is drawn from the corners in screen pixels as four one-pixel quads.
void RODAGame::DrawRubberBand() {
    if (!m_bRubberBand)
        return;
    CRenderDevice* device = m_pGame->m_pRenderDevice;
    int32_t r[4] = {m_nRubberBand[0], m_nRubberBand[1], m_nRubberBand[2], m_nRubberBand[3]};
    NormaliseRect(r);
    const float left = static_cast<float>(r[0]);
    const float top = static_cast<float>(r[1]);
    const float width = static_cast<float>(r[2] - r[0]);
    const float height = static_cast<float>(r[3] - r[1]);
    device->SetTexture(0, nullptr);
    device->SetRenderState(kRenderAlphaBlendEnable, 1);
    device->SetRenderState(kRenderSourceBlend, kBlendSourceAlpha);
    device->SetRenderState(kRenderDestinationBlend, kBlendInverseSourceAlpha);
    // The top, bottom, left and right edges. The bottom is one pixel wider so it covers the far
    // corner. For example, corners (10,20) and (40,50) give a bottom edge at y 50 from x 10 to x
    // 40 inclusive.
    device->DrawQuad2D(left, top, 0.5f, width, 1.0f, kBandColor, 0.0f, 0.0f, 1.0f, 1.0f);
    device->DrawQuad2D(left, top + height, 0.5f, width + 1.0f, 1.0f, kBandColor, 0.0f, 0.0f, 1.0f, 1.0f);
    device->DrawQuad2D(left, top, 0.5f, 1.0f, height, kBandColor, 0.0f, 0.0f, 1.0f, 1.0f);
    device->DrawQuad2D(left + width, top, 0.5f, 1.0f, height, kBandColor, 0.0f, 0.0f, 1.0f, 1.0f);
    device->SetRenderState(kRenderAlphaBlendEnable, 0);
}

void RODAGame::DrawEditorMarks() {
    if (m_bModeGame || !m_pLevel)
        return;
    // Marks on placed and held elements, then one mark at the middle of each editable link that
    // has both ends.
    DrawElementSymbols(m_pLevel->m_pElements);
    DrawElementSymbols(m_pMOSelection);
    if (!m_pConnections)
        return;
    for (CPointerList::Node* node = m_pConnections->m_pList->m_pHead; node; node = node->m_pNext) {
        const auto* link = static_cast<const CConnection*>(node->m_data);
        if (!IsEditableLink(link) || !link->m_pEndA || !link->m_pEndB)
            continue;
        CVector3 middle;
        // A cable's middle follows its rope simulation; any other link uses the midpoint of its
        // two ends.
        CRopeSim* cable = link->GetKind() == kConnectionCable ? link->GetRopeSim() : nullptr;
        if (cable) {
            middle = cable->GetPoint(0.5f);
        } else {
            const CVector3& a = link->m_pEndA->m_vWorldPos;
            const CVector3& b = link->m_pEndB->m_vWorldPos;
            middle = CVector3((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.z + b.z) * 0.5f);
        }
        // A null shader keeps the symbol's own shader.
        DrawSymbolAt(middle, 0.0f, nullptr);
    }
}

// Draws a blinking handle at the pointer when it rests on a zone border or on a wall's chain end.
// There is none on the start screen, while running, after completion, or for elements that are
// neither placed nor held.
void RODAGame::DrawHandles() {
    M3DOMObject* element = HitMO;
    if (!element || m_bStartScreen || !m_pLevel || m_pLevel->m_bRunning || m_pLevel->bCompleted || !m_pMOCursor)
        return;
    if (element->m_pParent != m_pLevel->m_pElements && element->m_pParent != m_pMOSelection)
        return;
    const double time = m_pGame->m_fSceneClock;
    // With a period of 0.25 the shader switches every quarter second. For example, at time 1.3,
    // 1.3 mod 0.5 is 0.3, which picks the second shader.
    CShader* blink = std::fmod(time, 2.0 * kBlinkPeriod) < kBlinkPeriod ? m_pShaderSymbolStretch1 : m_pShaderSymbolStretch2;
    const CVector3& pointer = m_pMOCursor->m_vPos;
    // A quarter turn, pi/2, turns the symbol to point up and down.
    const float quarter = std::numbers::pi_v<float> * 0.5f;
    if (element_type::NameIs(element->m_szName, element_type::kZoneName) ||
        element_type::NameIs(element->m_szName, element_type::kBuildingBanName)) {
        const int edge = ZoneEdgeAt(element, pointer.x, pointer.y);
        if (edge == kNoEdge)
            return;
        // A handle on the top or bottom side pulls up and down.
        const bool upDown = edge == kEdgeTop || edge == kEdgeBottom;
        DrawSymbolAt(pointer, upDown ? quarter : 0.0f, blink);
        return;
    }
    // A wall shows a handle only when it is not fixed and the hovered part is one of its own
    // children with chain-end flags.
    if (!element_type::NameIs(element->m_szName, element_type::kWallPrefix) || element->m_nFixed || !HitSubMO ||
        HitSubMO->m_pParent != element || GetChainEndFlags(HitSubMO) == 0)
        return;
    const M3DOMObject* first = element->GetChild(0);
    const M3DOMObject* last = element->GetChild(element->m_pList->m_nCount - 1);
    // A wall counts as vertical when its first and last segments are further apart in y than in x.
    // For example, (0,0) and (0.2,3) is vertical.
    const bool vertical =
        first && last && std::fabs(last->m_vPos.y - first->m_vPos.y) > std::fabs(last->m_vPos.x - first->m_vPos.x);
    DrawSymbolAt(pointer, vertical ? quarter : 0.0f, blink);
}
