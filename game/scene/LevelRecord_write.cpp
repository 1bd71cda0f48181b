// Writing the level into a record's body.
#include <bit>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/core/LittleEndian.h"
#include "game/files/ExperimentBody.h"
#include "game/files/LZWCodec.h"
#include "game/files/WorldContentRecord.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMScripter.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DOMWorld.h"
#include "game/scene/3DObject.h"
#include "game/scene/3DObjectList.h"
#include "game/scene/LevelRecord.h"
#include "game/scene/ListNodes.h"

namespace {

// The kind of a power cable's connectors, whose plugs are numbered.
constexpr int kPowerCableKind = 254;

// Only objects with at least one paired point get an ID in NumberLinkedObjects, so an object with
// no partner writes no link entries.
bool HasPartner(const C3DObject* o) {
    for (int i = 0; i < o->m_nPoints; ++i) {
        if (o->m_pPoints[i].m_pPartner)
            return true;
    }
    return false;
}

// Writes the value lowest byte first, through PutLittleEndian32, and appends the array whole.
void AppendU32(std::vector<uint8_t>* out, uint32_t value) {
    uint8_t bytes[CExperimentBody::kFieldBytes];
    PutLittleEndian32(bytes, value);
    out->insert(out->end(), bytes, bytes + sizeof bytes);
}

// Visits the objects of mo's subtree in numbering order.
template <class Visit>
void VisitObjects(const M3DOMObject* mo, Visit& visit) {
    // The node's own objects come before its children's, so IDs are handed out in depth-first
    // preorder, the same walk CollectIDs makes when the record is read.
    for (CPointerList::Node* node = mo->m_pOList->m_pHead; node; node = node->m_pNext)
        visit(ObjectOf(node));
    for (CPointerList::Node* node = mo->m_pList->m_pHead; node; node = node->m_pNext)
        VisitObjects(ChildOf(node), visit);
}

// The script field: the level's text with its zero, compressed. Empty when it cannot be made.
std::vector<uint8_t> CompressLevelScript(M3DOMWorld* world, const M3DOMObject* levelMO) {
    char* text = nullptr;
    // WriteMO hands back heap text that is released with free below; with no text the result stays
    // empty.
    world->m_pScripter->WriteMO(levelMO, &text, 0);
    std::vector<uint8_t> compressed;
    if (text) {
        uint8_t* out = nullptr;
        // The length counts the terminating zero, so the script carries its own end.
        const int size = CLZWCodec().Compress(&out, reinterpret_cast<const uint8_t*>(text),
                                              static_cast<int>(strlen(text)) + 1);
        // A size of zero or less leaves the result empty, which StoreLevelRecord takes as failure.
        if (size > 0)
            compressed.assign(out, out + size);
        free(out);
    }
    free(text);
    return compressed;
}

// Each power-cable connection's plug gets its position among those connections as a float, for
// example 2.0f for the third; a connector without a plug is skipped but still uses up its number.
void NumberPowerPlugs(const M3DOMObject* elements) {
    const int count = elements->CountConnectionsOfKind(kPowerCableKind);
    for (int i = 0; i < count; ++i) {
        const ConnectionPoint* connector = elements->GetConnection(kPowerCableKind, i);
        if (connector && connector->m_pPlug)
            static_cast<M3DOMObject*>(connector->m_pPlug)->m_fValF = static_cast<float>(i);
    }
}

// Every element's target index from its target; -1 for none or one outside the list.
void NumberTargets(const M3DOMObject* elements) {
    for (CPointerList::Node* node = elements->m_pList->m_pHead; node; node = node->m_pNext) {
        M3DOMObject* element = ChildOf(node);
        // IndexOfChild gives the target's position in the list; on reading,
        // GetChild(m_nConnectedTo) turns it back into a pointer, or -1 when no child stands there.
        element->m_nConnectedTo = element->m_pTarget ? elements->IndexOfChild(element->m_pTarget) : -1;
    }
}

void AppendDescription(std::vector<uint8_t>* out, const CDynString& description, bool wide) {
    const char* text = description.GetText();
    // Wide or not, the length field counts characters, not bytes: "Hi" gives 3, followed by 3
    // bytes, or 6 bytes when each is followed by a zero.
    const uint32_t length = static_cast<uint32_t>(strlen(text)) + 1;  // with the zero
    AppendU32(out, length);
    for (uint32_t i = 0; i < length; ++i) {
        out->push_back(static_cast<uint8_t>(text[i]));
        if (wide)
            out->push_back(0);  // the byte zero-extended
    }
}

}  // namespace

void RemoveLevelBarBoard(M3DOMObject* element) {
    // Only the element's last object is looked at, and it is removed only when it bears the
    // board's name; a null element or an empty list does nothing.
    CPointerList::Node* last = element ? element->m_pOList->m_pTail : nullptr;
    if (last && strcmp(ObjectOf(last)->m_szName, kLevelBarBoard) == 0)
        element->RemoveO(ObjectOf(last));
}

// IDs continue from *counter, so the partnered objects are numbered 0, 1, 2 and so on in visit
// order.
void NumberLinkedObjects(M3DOMObject* mo, int32_t* counter) {
    auto visit = [counter](C3DObject* o) {
        if (HasPartner(o))
            o->m_nID = (*counter)++;
    };
    VisitObjects(mo, visit);
}

// Each paired point yields one entry of five fields, so a pair inside the set appears twice, once
// from each side. The return value is the byte count appended, not the entry count.
uint32_t WriteLinkEntries(const M3DOMObject* elements, LinkValueFunc linkValue, std::vector<uint8_t>* out) {
    const size_t start = out->size();
    auto visit = [&](const C3DObject* o) {
        if (o->m_nID < 0)
            return;
        for (int i = 0; i < o->m_nPoints; ++i) {
            const ConnectionPoint& point = o->m_pPoints[i];
            const ConnectionPoint* partner = point.m_pPartner;
            // A partner whose object has no ID, such as one outside the elements' subtree, cannot
            // be named in the record, so that point writes nothing.
            if (!partner || !partner->m_pO || partner->m_pO->m_nID < 0)
                continue;
            // The value is stored as the float's bit pattern; it is 0 when there is no link or no
            // callback.
            const float value = point.m_pLink && linkValue ? linkValue(point.m_pLink) : 0.0f;
            AppendU32(out, static_cast<uint32_t>(o->m_nID));
            AppendU32(out, static_cast<uint32_t>(point.m_nIndex));
            AppendU32(out, static_cast<uint32_t>(partner->m_pO->m_nID));
            AppendU32(out, static_cast<uint32_t>(partner->m_nIndex));
            AppendU32(out, std::bit_cast<uint32_t>(value));
        }
    };
    if (elements)
        VisitObjects(elements, visit);
    return static_cast<uint32_t>(out->size() - start);
}

uint32_t StoreLevelRecord(CWorldContentRecord* record, M3DOMWorld* world, const CLevelNodes& level,
                          CLevelValues* values, LinkValueFunc linkValue) {
    if (!record || !world || !values || !level.m_pLevelMO || !level.m_pElements || !level.m_pLevelBar)
        return 0;
    // Boards are removed from every child of the level bar before the script is written, so they
    // are not stored with the level.
    for (CPointerList::Node* node = level.m_pLevelBar->m_pList->m_pHead; node; node = node->m_pNext)
        RemoveLevelBarBoard(ChildOf(node));

    // IDs are cleared over the whole instance tree first, so only objects numbered below carry IDs
    // into the entries.
    world->m_pInstanceTree->m_pOList->ResetIDs();
    int32_t counter = 0;
    NumberLinkedObjects(level.m_pElements, &counter);
    NumberPowerPlugs(level.m_pElements);
    NumberTargets(level.m_pElements);

    // The whole body is laid out before the record changes, so that a failure leaves the
    // record's data as it was rather than empty or cut short.
    const std::vector<uint8_t> script = CompressLevelScript(world, level.m_pLevelMO);
    if (script.empty())
        return 0;
    std::vector<uint8_t> body;
    AppendU32(&body, static_cast<uint32_t>(script.size()));
    body.insert(body.end(), script.begin(), script.end());
    std::vector<uint8_t> links;
    AppendU32(&body, WriteLinkEntries(level.m_pElements, linkValue, &links));
    body.insert(body.end(), links.begin(), links.end());
    AppendDescription(&body, values->m_strDescription, record->m_bWide != 0);
    AppendU32(&body, values->m_nTime);
    // The gravity is clamped in the caller's values as well, so they match what was written.
    if (values->m_nGravity > CExperimentBody::kGravityNone)
        values->m_nGravity = CExperimentBody::kGravityEarth;
    AppendU32(&body, values->m_nGravity);

    // The size is checked before FreeData, so a body too large for a 32-bit length leaves the old
    // data in place.
    if (body.size() > UINT32_MAX)
        return 0;
    record->FreeData();
    return record->Append(body.data(), static_cast<uint32_t>(body.size()));
}
