// What the controller draws over the object list's scene: the fuze paths and links, their
// shifted copy as drop shadow, the target line, the marks on elements, the held elements in the
// selection shader and the certificate's texts.
#include <cstring>

#include "engine/core/MatrixStack.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Gfx.h"
#include "engine/graphics/Polyline.h"
#include "engine/graphics/RenderCodes.h"
#include "engine/graphics/RenderDevice.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/Texture2D.h"
#include "game/app/Game.h"
#include "game/flow/Connection.h"
#include "game/flow/ConnectionList.h"
#include "game/flow/ElementTypes.h"
#include "game/flow/FuzePath.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/flow/VectorMeasures.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DObject.h"
#include "game/scene/ListNodes.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF;
// The links' and fuzes' copy that falls on the board behind them.
constexpr float kShadowShiftX = 0.224f;
// A fixed offset in world units, applied through the world stack in DrawShadows.
constexpr float kShadowShiftY = -0.28f;
constexpr float kShadowShiftZ = 0.56f;
// A fuze being laid follows the pointer; its inner points bend by their neighbours.
constexpr float kFuzeTangentScale = 0.3f;
// Target lines reach no further than the board.
constexpr float kTargetReachX = 5.0f;
// A target line is drawn only when both ends lie within |x| ≤ 5 and |y| ≤ 4.
constexpr float kTargetReachY = 4.0f;
constexpr float kTargetLineWidth = 0.1f;
// The marks stand beside the element: goals left, unlocked elements right.
constexpr float kMarkOffset = 0.12f;
// A fuze's mark sits at spline parameter 0.5.
constexpr float kPathMiddle = 0.5f;
// The certificate's texts: its common lines, then the status and the closing line below them.
constexpr char kCertificateFirst[] = "certificate_common_1";
constexpr char kCertificateSecond[] = "certificate_common_2";
constexpr float kCertificateTop = 1.5f;
constexpr float kCertificateLineStep = 0.2f;
constexpr float kCertificateZ = 0.01f;
constexpr float kCertificateScale = 0.005f;
constexpr float kCertificateStatusScale = 0.01f;
constexpr uint32_t kCertificateColor = 0xFFC0C0C0;
// Below the last common line: the status, then the closing line.
constexpr float kCertificateStatusDrop = 0.45f;
constexpr float kCertificateSecondDrop = 0.35f;
// A text's lines past the sixteenth are not drawn.
constexpr int kMaxCertificateLines = 16;

bool WithinTargetReach(const CVector3& p) {
    return p.x >= -kTargetReachX && p.x <= kTargetReachX && p.y >= -kTargetReachY && p.y <= kTargetReachY;
}

// The key's position and its tangents kept when they are already so: an idle frame does not
// make the path measure itself again.
void SetKey(CSpline& spline, uint32_t i, const CVector3& p) {
    // The spline is marked dirty only when the point really moves, as SamePlace judges it.
    CSplineKey& key = spline.m_pKeys[i];
    if (!SamePlace(key.m_vPosition, p)) {
        key.m_vPosition = p;
        spline.m_bDirty = 1;
    }
}

void SetTangent(CSpline& spline, uint32_t i, const CVector3& t) {
    CSplineKey& key = spline.m_pKeys[i];
    // Both tangents get the same vector, so the path passes the key without a kink.
    if (!SamePlace(key.m_vTangentIn, t) || !SamePlace(key.m_vTangentOut, t)) {
        key.m_vTangentIn = t;
        key.m_vTangentOut = t;
        spline.m_bDirty = 1;
    }
}

// A text's lines one after the other, each without its line end.
struct TextLines {
    // The starts point into the source string, so they are valid only while that string is.
    const char* start[kMaxCertificateLines];
    int length[kMaxCertificateLines];
    int count = 0;
};

// A null text gives no lines. A text ending in a line end gives a last line of length 0, which
// DrawSceneText skips.
void SplitLines(const char* text, TextLines* lines) {
    const char* p = text;
    while (p && lines->count < kMaxCertificateLines) {
        const char* end = strchr(p, '\n');
        const int length = end ? static_cast<int>(end - p) : static_cast<int>(strlen(p));
        // A line end of two characters leaves no mark.
        const int shown = length > 0 && p[length - 1] == '\r' ? length - 1 : length;
        lines->start[lines->count] = p;
        lines->length[lines->count] = shown;
        ++lines->count;
        p = end ? end + 1 : nullptr;
    }
}

}  // namespace

// Fuzes are drawn with no depth test, the hovered fuze is redrawn highlighted, then the links are
// drawn with depth. Outside a run, with nothing hovered, the menu or dragged link is drawn again
// in the highlight shader.
void RODAGame::DrawScene() {
    CRenderDevice* device = m_pGame ? m_pGame->m_pRenderDevice : nullptr;
    if (!device)
        return;
    M3DOMObject* placed = m_pLevel ? m_pLevel->m_pElements : nullptr;
    // The fuzes lie on the board: they are drawn over it whatever its depth says.
    device->SetRenderState(kRenderDepthCompare, kCompareAlways);
    UpdateFuzePaths(placed, m_pShaderFuze);
    UpdateFuzePaths(m_pMOSelection, m_pShaderFuze);
    // Held fuzes are drawn twice, in the fuze shader and then in the selection shader over it.
    UpdateFuzePaths(m_pMOSelection, m_pShaderSelection);
    M3DOMObject* hit = m_pMOHitLast;
    if (hit && m_pShaderSelection != m_pShaderSelectionInvalid && hit->m_pParent &&
        (hit->m_pParent == placed || hit->m_pParent == m_pMOSelection) && element_type::IsFuzeName(hit->m_szName) &&
        hit->m_pFuzePath) {
        // This shader stays on the path until UpdateFuzePaths sets its shader again.
        hit->m_pFuzePath->m_pShader = m_pShaderSelectedElement;
        hit->m_pFuzePath->Draw();
    }
    // Links are drawn with the usual depth test.
    device->SetRenderState(kRenderDepthCompare, kCompareLessEqual);
    if (m_pConnections)
        m_pConnections->Draw();

    const bool running = m_pLevel && m_pLevel->m_bRunning;
    if (hit || running)
        return;
    // A link with an open menu comes before a dragged one.
    CConnection* link = m_pMenuLink ? m_pMenuLink : m_pDraggedLink;
    if (link && link->m_pPath) {
        const CMatrixStack* stack = device->m_pWorldStack;
        device->SetTransform(kTransformWorld, stack ? &stack->GetTop() : &CMatrix::Identity());
        DrawLineWithShader(link->m_pPath, m_pShaderSelectedElement, CConnectionList::kRibbonWidth);
    }
}

void RODAGame::DrawShadows() {
    CRenderDevice* device = m_pGame ? m_pGame->m_pRenderDevice : nullptr;
    if (!device)
        return;
    // Every drawn pixel counts up the stencil, as the shadow volumes do.
    const uint32_t all = 0xFFFFFFFFu;
    // Source times zero plus destination times one leaves the colour as it was. Only the stencil
    // changes: every drawn pixel increments it, and depth is not written.
    const uint32_t states[][2] = {
        {kRenderDepthWrite, 0},          {kRenderStencilEnable, 1},       {kRenderShadeMode, 0},
        {kRenderAlphaBlendEnable, 1},    {kRenderSourceBlend, kBlendZero}, {kRenderDestinationBlend, kBlendOne},
        {kRenderStencilCompare, kCompareAlways}, {kRenderStencilDepthFail, kStencilKeep},
        {kRenderStencilFail, kStencilKeep},      {kRenderStencilReference, 1},
        {kRenderStencilMask, all},               {kRenderStencilWriteMask, all},
        {kRenderStencilPass, kStencilIncrement},
    };
    for (const auto& state : states)
        device->SetRenderState(state[0], state[1]);
    CMatrixStack* stack = device->m_pWorldStack;
    if (stack) {
        // The fuzes and links are drawn again, shifted by the shadow offset, and the stack is
        // popped afterwards so later drawing is not shifted.
        stack->Push();
        stack->Translate(kShadowShiftX, kShadowShiftY, kShadowShiftZ);
        device->SetTransform(kTransformWorld, &stack->GetTop());
    }
    UpdateFuzePaths(m_pLevel ? m_pLevel->m_pElements : nullptr, m_pShaderFuze);
    UpdateFuzePaths(m_pMOSelection, m_pShaderFuze);
    if (m_pConnections)
        m_pConnections->Draw();
    if (stack) {
        stack->Pop();
        device->SetTransform(kTransformWorld, &stack->GetTop());
    }
    // Shade mode, depth writes, the stencil and blending are set back; the stencil's compare and
    // operations keep these values.
    device->SetRenderState(kRenderShadeMode, 1);
    device->SetRenderState(kRenderDepthWrite, 1);
    device->SetRenderState(kRenderStencilEnable, 0);
    device->SetRenderState(kRenderAlphaBlendEnable, 0);
}

// Updates and draws each fuze in a list. Its spline keys follow its point children, plus the
// cursor for the fuze being laid. Inner keys get tangents from their neighbours.
void RODAGame::UpdateFuzePaths(M3DOMObject* list, CShader* shader) {
    if (!list)
        return;
    for (CPointerList::Node* node = list->m_pList->m_pHead; node; node = node->m_pNext) {
        M3DOMObject* fuze = ChildOf(node);
        CFuzePath* path = fuze->m_pFuzePath;
        if (!path || !element_type::IsFuzeName(fuze->m_szName))
            continue;
        CSpline& spline = path->m_Spline;
        const bool laid = fuze == MOFuze && m_pMOCursor;
        // The fuze being laid gets one extra key at the cursor.
        const uint32_t keys = static_cast<uint32_t>(fuze->m_pList->m_nCount) + (laid ? 1u : 0u);
        // The key array keeps its room: only a new point grows it.
        const CVector3 zero(0.0f, 0.0f, 0.0f);
        while (spline.m_nKeys < keys)
            spline.AddKey(zero, zero, zero, 0);
        // Shrinking only lowers the key count, so the array keeps its room for later growth.
        if (spline.m_nKeys > keys) {
            spline.m_nKeys = keys;
            spline.m_bDirty = 1;
        }
        uint32_t i = 0;
        for (CPointerList::Node* point = fuze->m_pList->m_pHead; point; point = point->m_pNext)
            SetKey(spline, i++, ChildOf(point)->m_vPos);
        if (laid)
            SetKey(spline, i, m_pMOCursor->m_vPos);
        // Each inner key's tangent is 0.3 times next minus previous. For example, neighbours (0,0)
        // and (2,1) give (0.6,0.3). The end keys keep the tangents they have, and fewer than three
        // keys means no inner keys at all.
        for (i = 1; i + 1 < keys; ++i) {
            CVector3 tangent;
            spline.m_pKeys[i + 1].m_vPosition.Subtract(&tangent, spline.m_pKeys[i - 1].m_vPosition);
            tangent.ScaleAssign(&tangent, kFuzeTangentScale);
            SetTangent(spline, i, tangent);
        }
        path->m_pShader = shader;
        path->Draw();
    }
}

void RODAGame::DrawTargetLine(M3DOMObject* from, M3DOMObject* to) {
    CPolyline* line = m_pTargetLine;
    // The shared line must have at least two points, and its first two are overwritten with the
    // ends.
    if (!from || !to || !line || line->m_Points.m_nCount < 2)
        return;
    if (!WithinTargetReach(from->m_vPos) || !WithinTargetReach(to->m_vPos))
        return;
    line->m_Points.m_pPoints[0] = from->m_vPos;
    line->m_Points.m_pPoints[1] = to->m_vPos;
    if (m_pShaderTargetLine)
        DrawLineWithShader(line, m_pShaderTargetLine, kTargetLineWidth);
}

void RODAGame::DrawElementSymbols(M3DOMObject* list) {
    if (!list)
        return;
    for (CPointerList::Node* node = list->m_pList->m_pHead; node; node = node->m_pNext) {
        M3DOMObject* element = ChildOf(node);
        CVector3 p = element->m_vPos;
        CFuzePath* path = element->m_pFuzePath;
        // A fuze's mark goes at the middle of its spline rather than at its position, once the
        // spline has two keys.
        if (path && element_type::IsFuzeName(element->m_szName) && path->m_Spline.m_nKeys > 1)
            path->m_Spline.GetPoint(&p, kPathMiddle);
        // A goal of 1 takes the goal shader and any other nonzero value the anti-goal shader. An
        // element with a goal shows no unlock mark.
        if (element->m_nGoal != 0) {
            CShader* shader = element->m_nGoal == 1 ? m_pShaderSymbolGoal : m_pShaderSymbolAntiGoal;
            if (shader)
                DrawSymbolAt(CVector3(p.x - kMarkOffset, p.y, p.z), 0.0f, shader);
        } else if (element->m_nUnlocked && m_pShaderSymbolUnlock) {
            DrawSymbolAt(CVector3(p.x + kMarkOffset, p.y, p.z), 0.0f, m_pShaderSymbolUnlock);
        }
    }
}

// CheckPlacement runs whether or not anything is drawn.
void RODAGame::UpdateSelectionShader(int draw) {
    CheckPlacement();
    if (draw && m_pMOSelection && m_pShaderSelection)
        DrawObjectsHighlighted(m_pMOSelection, m_pShaderSelection);
}

// Every object of the root and of its children, at any depth, is drawn with the given shader. Each
// object's own shader is swapped in back afterwards.
void RODAGame::DrawObjectsHighlighted(M3DOMObject* root, CShader* shader) {
    if (!root || !shader)
        return;
    const double time = MainTime();
    for (CPointerList::Node* node = root->m_pOList->m_pHead; node; node = node->m_pNext) {
        auto* o = static_cast<C3DObject*>(node->m_data);
        CShader* own = o->m_pShader;
        o->m_pShader = shader;
        o->Draw(0, time);
        o->m_pShader = own;
    }
    // Unless the selection shader is the valid one, the hovered child and everything under it are
    // left out.
    const bool skipHit = m_pShaderSelection != m_pShaderSelectionValid;
    for (CPointerList::Node* node = root->m_pList->m_pHead; node; node = node->m_pNext) {
        M3DOMObject* child = ChildOf(node);
        if (skipHit && child == m_pMOHitLast)
            continue;
        DrawObjectsHighlighted(child, shader);
    }
}

void RODAGame::DrawCertificate() {
    CRenderDevice* device = m_pGame ? m_pGame->m_pRenderDevice : nullptr;
    CFont* font = m_pGame && m_pGame->m_pMenuFont ? m_pGame->m_pMenuFont->GetFont() : nullptr;
    CTexture2D* glyphs = m_pGame ? DeviceTextureOf(m_pGame->m_pMenuFontTexture) : nullptr;
    if (!device || !font || !glyphs)
        return;
    // Flat text over the sheet, whatever lies nearer.
    device->SetRenderState(kRenderDepthTest, kDepthOff);
    device->SetRenderState(kRenderLighting, 0);
    device->SetRenderState(kRenderAlphaBlendEnable, 1);
    device->SetRenderState(kRenderSourceBlend, kBlendSourceAlpha);
    device->SetRenderState(kRenderDestinationBlend, kBlendInverseSourceAlpha);
    device->SetTexture(0, glyphs);

    TextLines lines;
    // The first text's lines are drawn as a block whose left edge is half the widest line left of
    // 0, so the block is centred. The lines keep a common left edge.
    SplitLines(m_StringTable.GetString(kCertificateFirst), &lines);
    float widest = 0.0f;
    for (int i = 0; i < lines.count; ++i) {
        const float w = SceneTextWidth(lines.start[i], lines.length[i], kCertificateScale);
        widest = w > widest ? w : widest;
    }
    const float left = -widest * 0.5f;
    float y = kCertificateTop;
    for (int i = 0; i < lines.count; ++i) {
        // y ends at the last line drawn; with no lines it stays at the top.
        y = kCertificateTop - kCertificateLineStep * static_cast<float>(i);
        DrawSceneText(lines.start[i], lines.length[i], left, y, kCertificateZ, kCertificateScale, kCertificateColor);
    }
    // The status and the closing line, each centred under the block.
    const char* status = m_StringTable.GetString(m_szCertificate);
    if (status) {
        y -= kCertificateStatusDrop;
        const int length = static_cast<int>(strlen(status));
        const float w = SceneTextWidth(status, length, kCertificateStatusScale);
        DrawSceneText(status, length, -w * 0.5f, y, kCertificateZ, kCertificateStatusScale, kCertificateColor);
    }
    if (const char* second = m_StringTable.GetString(kCertificateSecond)) {
        // Each closing line is centred on its own, one step below the one before.
        y -= kCertificateSecondDrop;
        TextLines more;
        SplitLines(second, &more);
        for (int i = 0; i < more.count; ++i) {
            const float w = SceneTextWidth(more.start[i], more.length[i], kCertificateScale);
            DrawSceneText(more.start[i], more.length[i], -w * 0.5f, y, kCertificateZ, kCertificateScale,
                          kCertificateColor);
            y -= kCertificateLineStep;
        }
    }
    // Undoes the states set at the start of this method.
    device->SetTexture(0, nullptr);
    device->SetRenderState(kRenderAlphaBlendEnable, 0);
    device->SetRenderState(kRenderLighting, 1);
    device->SetRenderState(kRenderDepthTest, kDepthOn);
}

// The one shared symbol object is moved to p, turned about z by turn and drawn. Its own shader is
// put back afterwards, so a null shader draws it as it is.
void RODAGame::DrawSymbolAt(const CVector3& p, float turn, CShader* shader) {
    C3DObject* symbol = m_pOElementSymbol;
    if (!symbol)
        return;
    symbol->m_vPos = p;
    symbol->m_vRot = CVector3(0.0f, 0.0f, turn);
    symbol->UpdateMatrix();
    CShader* own = symbol->m_pShader;
    if (shader)
        symbol->m_pShader = shader;
    symbol->Draw(0, MainTime());
    symbol->m_pShader = own;
}

void RODAGame::DrawLineWithShader(CPolyline* line, CShader* shader, float width) {
    CRenderDevice* device = m_pGame ? m_pGame->m_pRenderDevice : nullptr;
    if (!device || !line || !shader)
        return;
    const CVector3* eye = m_pGame->m_pCamera ? &m_pGame->m_pCamera->m_vPosition : nullptr;
    const double time = MainTime();
    // Each pass is applied, the line is drawn toward the camera's position, or with no eye when
    // there is no camera, and then that pass's states are reset.
    for (uint32_t i = 0; i < shader->GetPassCount(); ++i) {
        const CShaderPass* pass = shader->GetPass(i);
        shader->Apply(pass, &time);
        line->Draw(device, eye, width, kWhite);
        shader->ResetShaderStates(pass);
    }
}

// Returns 0 without a device, a menu font or a text.
float RODAGame::SceneTextWidth(const char* text, int length, float scale) const {
    CRenderDevice* device = m_pGame ? m_pGame->m_pRenderDevice : nullptr;
    CFont* font = m_pGame && m_pGame->m_pMenuFont ? m_pGame->m_pMenuFont->GetFont() : nullptr;
    if (!device || !font || !text)
        return 0.0f;
    return device->GetTextWidth(text, length, font, scale, 0.0f);
}

void RODAGame::DrawSceneText(const char* text, int length, float x, float y, float z, float scale, uint32_t color) {
    CRenderDevice* device = m_pGame ? m_pGame->m_pRenderDevice : nullptr;
    CFont* font = m_pGame && m_pGame->m_pMenuFont ? m_pGame->m_pMenuFont->GetFont() : nullptr;
    CTexture2D* glyphs = m_pGame ? DeviceTextureOf(m_pGame->m_pMenuFontTexture) : nullptr;
    // Nothing is drawn for an empty or negative length, or without a device, font or glyph
    // texture.
    if (!device || !font || !glyphs || !text || length <= 0)
        return;
    const CVector3 at(x, y, z);
    // The glyph texture's size is passed along with the font and the position.
    device->DrawText(&at, m_pGame->m_pCamera, text, length, font, static_cast<int>(glyphs->GetWidth()),
                     static_cast<int>(glyphs->GetHeight()), color, scale, scale, 0.0f);
}
