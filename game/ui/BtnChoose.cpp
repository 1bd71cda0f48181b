/*
 * Keeps a list of items, one of them current, and draws it as a framed line between two arrow
 * child windows made on creation. The chooser owns its items: AddItem allocates them, and
 * ClearItems and the destructor free them. The Select methods, the arrows' notifications, a mouse
 * press and LEFT or RIGHT all move m_pCurrentItem. Each move that comes from the user is reported
 * to the parent as kNotifyChoiceChanged with the chooser's ID. Next and Previous walk the list to
 * find the current item's node each time, so they only work while that item is still listed.
 */
#include "game/ui/BtnChoose.h"

#include <cstring>

#include "engine/core/SaturatingCast.h"
#include "engine/core/frame/BaseGame.h"
#include "engine/gui/NotifyCodes.h"
#include "engine/platform/InputDevice.h"
#include "game/app/GraphicsNames.h"
#include "game/ui/ControlFrame.h"
#include "game/ui/GuiPainter.h"
#include "game/ui/WidgetResources.h"

namespace {

enum EChooseTexture { kChooseCaps, kChooseMiddle, kChooseGlow };
constexpr CWidgetTexture kChooseTextures[] = {
    {EGfxScript::kInterface, kControlCapsName},
    {EGfxScript::kInterface, kControlMiddleName},
    {EGfxScript::kGame, kFocusGlowName},
};
// Shared by every chooser; Draw prepares it for the game before each use.
CWidgetResources s_chooseResources(kChooseTextures);

constexpr const char* kArrowClass = "CBtnChooseScroll";
constexpr float kChooseTextScale = 0.5f;
constexpr float kTextY = 1.0f;
constexpr int kItemsPerBlock = 8;

// The list stores untyped pointers, and every one in m_pItems is a CChooseItem made by AddItem.
CChooseItem* ItemOf(const CPointerList::Node* node) {
    return static_cast<CChooseItem*>(node->m_data);
}

float Truncated(float value) {
    return static_cast<float>(SaturatingTruncate(value));
}

}  // namespace

CBtnChoose::CBtnChoose() : m_pItems(new CPointerList(0, kItemsPerBlock)) {}

CBtnChoose::~CBtnChoose() {
    // The items are freed before the list that points to them is deleted.
    ClearItems();
    delete m_pItems;
}

void CBtnChoose::MakeArrow(int id, const char* sign, float left, float right) {
    // The arrow is made by class name at run time; an object that is not a window is deleted and
    // no arrow is added.
    const CClass* type = CClass::FindClass(kArrowClass);
    CObject* object = type ? type->CreateObject() : nullptr;
    auto* arrow = dynamic_cast<CWnd*>(object);
    if (!arrow) {
        delete object;
        return;
    }
    arrow->SetGameRecursive(m_pGame);
    arrow->SetName(CDynString(sign, 0));
    arrow->m_rcBase = {left, m_rcBase.top, right, m_rcBase.bottom};
    // In whole pixels of the chooser's screen rectangle as it stands now.
    const float offset = left - m_rcBase.left;
    const float width = right - left;
    // Example: a base of 100..300 and a screen left of 150 give the "+" arrow a base of 275..300,
    // an offset of 175, a width of 25 and a screen span of 325..350.
    arrow->m_rcScreen = {Truncated(m_rcScreen.left + offset), Truncated(m_rcScreen.top),
                         Truncated(m_rcScreen.left + offset + width), Truncated(m_rcScreen.bottom)};
    // OnNotify compares this ID to choose the direction.
    AddChild(arrow, id);
}

void CBtnChoose::OnCreate() {
    MakeArrow(kLessArrowID, "-", m_rcBase.left, m_rcBase.left + kArrowWidth);
    MakeArrow(kMoreArrowID, "+", m_rcBase.right - kArrowWidth, m_rcBase.right);
}

void CBtnChoose::AddItem(const char* text, int key, intptr_t value) {
    auto* item = new CChooseItem;
    item->m_sText = CDynString(text, 0);
    item->m_bHasText = text != nullptr;
    item->m_nKey = key;
    item->m_nValue = value;
    m_pItems->Append(item);
}

void CBtnChoose::ClearItems() {
    // Each item is deleted before RemoveAll drops the nodes, which are the only references to the
    // items.
    for (auto* node = m_pItems->m_pHead; node; node = node->m_pNext)
        delete ItemOf(node);
    m_pItems->RemoveAll();
    // Reset so the chooser never keeps pointing at a freed item.
    m_pCurrentItem = nullptr;
}

void CBtnChoose::SelectFirst() {
    if (m_pItems->m_pHead)
        m_pCurrentItem = ItemOf(m_pItems->m_pHead);
}

void CBtnChoose::SelectByKey(int key) {
    for (auto* node = m_pItems->m_pHead; node; node = node->m_pNext) {
        if (ItemOf(node)->m_nKey == key) {
            m_pCurrentItem = ItemOf(node);
            return;
        }
    }
}

void CBtnChoose::SelectByValue(intptr_t value) {
    for (auto* node = m_pItems->m_pHead; node; node = node->m_pNext) {
        if (ItemOf(node)->m_nValue == value) {
            m_pCurrentItem = ItemOf(node);
            return;
        }
    }
}

void CBtnChoose::SelectByText(const char* text) {
    for (auto* node = m_pItems->m_pHead; node; node = node->m_pNext) {
        const CChooseItem* item = ItemOf(node);
        // A null text matches the first item at once, and so does the first item that has no text.
        if (!text || !item->m_bHasText || strcmp(item->m_sText.GetText(), text) == 0) {
            m_pCurrentItem = ItemOf(node);
            return;
        }
    }
}

CPointerList::Node* CBtnChoose::CurrentNode() const {
    if (!m_pCurrentItem)
        return nullptr;
    for (auto* node = m_pItems->m_pHead; node; node = node->m_pNext) {
        if (ItemOf(node) == m_pCurrentItem)
            return node;
    }
    return nullptr;
}

int CBtnChoose::Next() {
    const CPointerList::Node* node = CurrentNode();
    if (!node || !node->m_pNext)
        return 0;
    m_pCurrentItem = ItemOf(node->m_pNext);
    return 1;
}

int CBtnChoose::Previous() {
    const CPointerList::Node* node = CurrentNode();
    if (!node || !node->m_pPrev)
        return 0;
    m_pCurrentItem = ItemOf(node->m_pPrev);
    return 1;
}

void CBtnChoose::NotifyChanged() {
    if (m_pParent)
        m_pParent->OnNotify(m_nID, kNotifyChoiceChanged);
}

void CBtnChoose::OnNotify(int childId, int /*code*/) {
    // Notifications from any other child are ignored, and nothing is reported to the parent.
    if (childId == kLessArrowID)
        Previous();
    else if (childId == kMoreArrowID)
        Next();
    else
        return;
    NotifyChanged();
}

void CBtnChoose::OnMouse(CInputEvent* event) {
    CButton::OnMouse(event);
    // Only horizontal movement is checked, and the pointer's position comes from the input device,
    // not from the event.
    if (g_pFocusWindow != this && event->m_nType == CInputDevice::kMoveX && m_pGame && m_pGame->m_pInputDevice) {
        POINT pointer = {};
        m_pGame->m_pInputDevice->GetMousePos(&pointer);
        if (HitTest(pointer.x, pointer.y) == kHitInside)
            g_pFocusWindow = this;
    }
    if (event->m_nType == CInputDevice::kButtonDown && event->m_nParam == kLeftButton) {
        // Wraps around: with items A, B, C and C current, Next returns 0 and A becomes current;
        // with no current item, the first one is chosen. The parent is told even when the list is
        // empty.
        if (!Next())
            SelectFirst();
        NotifyChanged();
    }
}

void CBtnChoose::OnKey(CInputEvent* event) {
    if (event->m_nType != CInputDevice::kKeyDown)
        return;
    switch (event->m_nParam) {
    case kKeyArrowLeft:
        Previous();
        NotifyChanged();
        return;
    case kKeyArrowRight:
        Next();
        NotifyChanged();
        return;
    case kKeyTab:
        if (m_pParent)
            m_pParent->FocusNext();
        return;
    default:
        return;
    }
}

int CBtnChoose::Draw(CBaseGame* game) {
    if (!s_chooseResources.Prepare(game))
        return 0;
    const CWidgetResources& r = s_chooseResources;
    const CGuiPainter painter(r.Device(), game);
    const float left = m_rcBase.left;
    const float top = m_rcBase.top;
    const float w = m_rcBase.right - left;
    const float h = m_rcBase.bottom - top;

    DrawControlFrame(painter, m_rcBase, {r.Texture(kChooseMiddle), r.Texture(kChooseCaps)});
    if (m_pCurrentItem && m_pCurrentItem->m_bHasText) {
        const char* text = m_pCurrentItem->m_sText.GetText();
        const float textWidth = painter.TextWidth(text, kChooseTextScale, r.MenuFont());
        // Centred across the base rectangle: a width of 200 and a text 60 wide start the text 70
        // pixels in.
        painter.Text(text, left + (w - textWidth) / 2, top + kTextY, kChooseTextScale, CGuiPainter::kMenuTextColour,
                     r.MenuFont(), r.MenuFontTexture());
    }
    if (g_pFocusWindow == this)
        DrawFocusGlow(painter, r.Texture(kChooseGlow), left, top, w, h);
    // Blending and the texture are reset before the arrows draw, so they always start from the
    // same state whatever was drawn here.
    painter.BlendOff();
    painter.NoTexture();
    const int children = CWnd::Draw(game);
    // The arrows' result is passed on only when the menu font and its texture are both present.
    return r.MenuFont() && r.MenuFontTexture() ? children : 0;
}
