/*
 * Keeps owned CListItem records in a pooled linked list and addresses them by Position, a
 * list-and-node pair that NodeAt checks against this box's list before any node is touched. Each
 * use of Rows builds CListRows from the current screen rectangle and row height, so drawing, hit
 * testing, scrolling and keeping the selection in view agree on the rows. The top index counts
 * items from the head.
 */
#include "engine/gui/ListBox.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/frame/BaseGame.h"
#include "engine/gui/NotifyCodes.h"
#include "engine/platform/InputDevice.h"
#include "winapi/window/WinWindow.h"

namespace {

// The block sizes of an item list: room for a typical list at once, then one node at a time.
constexpr int kInitialItemNodes = 64;
// With blocks of one node, a list past its first 64 items grows one node per allocation.
constexpr int kItemNodesPerBlock = 1;

}  // namespace

CItemList::CItemList() : CPooledList(kInitialItemNodes, kItemNodesPerBlock) {}

// The nodes own their items, so each item is deleted before RemoveAll drops the nodes; the other
// order would lose the pointers.
void CItemList::DeleteAll() {
    for (Node* node = m_pHead; node; node = node->m_pNext)
        delete node->m_data;
    RemoveAll();
}

CListBox::CListBox() : m_pItems(new CItemList) {}

// ~CItemList calls DeleteAll, so deleting the list frees the items too; the selection is then
// reset, since its node went with the list.
CListBox::~CListBox() {
    delete m_pItems;
    m_pItems = nullptr;
    m_Selection = {nullptr, nullptr};
}

// The base returns 1, so DrawItems keeps walking the rows; an override that returns 0 stops the
// walk.
int CListBox::DrawItem(CBaseGame* /*game*/, CListItem* /*item*/, const RECT& /*row*/, int /*selected*/) {
    return 1;
}

CItemList::Node* CListBox::NodeAt(Position position) const {
    // A position of another list would relink or read that list's nodes: it holds no item here.
    return position.pList == m_pItems ? position.pNode : nullptr;
}

CListBox::Position CListBox::AddItem(Position after, const char* text, intptr_t id, int value) {
    auto* item = new CListItem;
    item->m_sText = CDynString(text, 0);
    item->m_nID = id;
    item->m_nValue = value;
    Position added;
    // An empty or foreign position reaches Insert as a null node, so the item goes at the end; the
    // new item's position comes back through `added`.
    m_pItems->Insert(&added, item, Position{m_pItems, NodeAt(after)}, 1);
    return added;
}

void CListBox::Clear() {
    m_pItems->DeleteAll();
    m_nTopIndex = 0;
    m_Selection = {nullptr, nullptr};
}

CListBox::Position CListBox::FindItemByText(Position start, const char* text) const {
    // An item without text never matches, so neither does a search for no text.
    if (!text || !text[0])
        return {nullptr, nullptr};
    CItemList::Node* from = NodeAt(start);
    // A start position outside this list falls back to the head rather than walking another list's
    // nodes.
    for (CItemList::Node* node = from ? from : m_pItems->m_pHead; node; node = node->m_pNext) {
        if (strcmp(node->m_data->m_sText.GetText(), text) == 0)
            return {m_pItems, node};
    }
    return {nullptr, nullptr};
}

CListBox::Position CListBox::FindItemByID(Position start, intptr_t id) const {
    CItemList::Node* from = NodeAt(start);
    for (CItemList::Node* node = from ? from : m_pItems->m_pHead; node; node = node->m_pNext) {
        if (node->m_data->m_nID == id)
            return {m_pItems, node};
    }
    return {nullptr, nullptr};
}

intptr_t CListBox::GetItemID(Position position) const {
    const CItemList::Node* node = NodeAt(position);
    return node ? node->m_data->m_nID : 0;
}

CDynString& CListBox::GetItemText(Position position) const {
    if (CItemList::Node* node = NodeAt(position))
        return node->m_data->m_sText;
    // Emptied on every such call, so a caller that wrote into it last time reads "" again.
    static CDynString s_noText;
    s_noText.Empty();
    return s_noText;
}

CListItem* CListBox::GetSelectedItem() const {
    const CItemList::Node* node = NodeAt(m_Selection);
    return node ? node->m_data : nullptr;
}

void CListBox::SelectFirst() {
    if (m_pItems->m_pHead)
        m_Selection = {m_pItems, m_pItems->m_pHead};
}

int CListBox::Scroll(int down) {
    if (down) {
        // Counted in 64 bits so that the count minus the top index cannot overflow int.
        const int64_t belowTop = int64_t{m_pItems->m_nCount} - m_nTopIndex;
        // With no items, m_nCount - 1 is -1, so nothing scrolls. Example: 10 items, 4 whole rows,
        // top 6: 4 remain, not more than 4, so down returns 0.
        const bool topIsLast = m_nTopIndex >= m_pItems->m_nCount - 1;
        if (belowTop <= Rows().WholeCount() || topIsLast)
            return 0;
        ++m_nTopIndex;
        return 1;
    }
    if (m_nTopIndex <= 0)
        return 0;
    --m_nTopIndex;
    return 1;
}

void CListBox::EnsureSelectionVisible() {
    const CItemList::Node* selected = NodeAt(m_Selection);
    if (!selected)
        return;
    int index = 0;
    const CItemList::Node* node = m_pItems->m_pHead;
    for (; node && node != selected; node = node->m_pNext)
        ++index;
    // A selection node not reached from the head leaves the top index unchanged.
    if (!node)
        return;
    if (index < m_nTopIndex) {
        m_nTopIndex = index;
        return;
    }
    // The selection becomes the last whole row; a box lower than one row shows it on top.
    const int rows = std::max(1, Rows().WholeCount());
    // Example: 4 whole rows, top 0, selection at index 6: 6 - 0 >= 4, so top becomes 3 and rows 3
    // to 6 show the selection last.
    if (int64_t{index} - m_nTopIndex >= rows)
        m_nTopIndex = index - rows + 1;
}

void CListBox::Sort(CompareItems compare) {
    if (!compare)
        return;
    // The selected item is remembered by pointer, since the nodes keep their places and only their
    // items move between them.
    const CListItem* selected = GetSelectedItem();
    std::vector<CListItem*> items;
    items.reserve(static_cast<size_t>(m_pItems->m_nCount));
    for (CItemList::Node* node = m_pItems->m_pHead; node; node = node->m_pNext)
        items.push_back(node->m_data);
    // A merge sort stays inside the array even for a comparison that contradicts itself.
    std::stable_sort(items.begin(), items.end(),
                     [compare](const CListItem* a, const CListItem* b) { return compare(a, b) < 0; });
    size_t index = 0;
    for (CItemList::Node* node = m_pItems->m_pHead; node; node = node->m_pNext) {
        // The vector holds one item per node, so the index never passes its end; the node that now
        // holds the selected item becomes the selection.
        node->m_data = items[index++];
        if (node->m_data == selected)
            m_Selection = {m_pItems, node};
    }
}

CItemList::Node* CListBox::TopNode() const {
    CItemList::Node* node = m_pItems->m_pHead;
    for (int index = 0; node && index < m_nTopIndex; ++index)
        node = node->m_pNext;
    return node;
}

int CListBox::DrawItems(CBaseGame* game) {
    const CListRows rows = Rows();
    const CItemList::Node* selected = NodeAt(m_Selection);
    int row = 0;
    for (CItemList::Node* node = TopNode(); node; node = node->m_pNext, ++row) {
        RECT rect;
        // The walk stops at the first cut or missing row, so a partly visible last row is not
        // drawn.
        if (rows.Row(row, &rect) != CListRows::kWholeRow)
            break;
        if (!DrawItem(game, node->m_data, rect, node == selected ? 1 : 0))
            return 0;
    }
    return 1;
}

CItemList::Node* CListBox::NodeUnderPointer() const {
    if (!m_pGame || !m_pGame->m_pInputDevice)
        return nullptr;
    POINT pointer = {};
    m_pGame->m_pInputDevice->GetMousePos(&pointer);
    const CListRows rows = Rows();
    int row = 0;
    for (CItemList::Node* node = TopNode(); node; node = node->m_pNext, ++row) {
        RECT rect;
        // Unlike DrawItems, this accepts the cut last row, so a press on its visible part still
        // hits an item.
        if (rows.Row(row, &rect) == CListRows::kNoRow)
            break;
        if (PtInRect(&rect, pointer))
            return node;
    }
    return nullptr;
}

void CListBox::OnMouse(CInputEvent* event) {
    const int type = event->m_nType;
    const bool left = event->m_nParam == kLeftButton;
    if (type == CInputDevice::kButtonDown && left) {
        CItemList::Node* hit = NodeUnderPointer();
        m_Selection = hit ? Position{m_pItems, hit} : Position{nullptr, nullptr};
        if (m_pParent)
            m_pParent->OnNotify(m_nID, kNotifyListPress);
    } else if (type == CInputDevice::kDoubleClick && left) {
        if (m_pParent)
            m_pParent->OnNotify(m_nID, kNotifyDoubleClick);
    } else if (type == CInputDevice::kMoveX || type == CInputDevice::kMoveY) {
        // m_pGame is set here, because NodeUnderPointer returns a node only after checking it.
        if (const CItemList::Node* hit = NodeUnderPointer())
            m_pGame->SetPointerShape(hit->m_data->m_nValue);
    }
}

void CListBox::OnKey(CInputEvent* event) {
    if (!m_pParent || event->m_nType != CInputDevice::kKeyDown)
        return;
    if (event->m_nParam == kKeyEnter)
        m_pParent->OnNotify(m_nID, kNotifyEnter);
    else if (event->m_nParam == kKeyDelete)
        m_pParent->OnNotify(m_nID, kNotifyDelete);
}
