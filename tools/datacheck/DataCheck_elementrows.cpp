// The element templates: each row's template with its id, its parts in order and its points of
// the row's kinds, its hover text; and the rules of the bodies every element template keeps,
// since the physics builds a node's body from its last object below 2.0 alone, at the node's
// origin and turn, from its model's volumes.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/graphics/Model.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DObject.h"
#include "game/scene/NamedEntryList.h"
#include "tools/datacheck/DataCheck_local.h"

namespace {

// An element's node.
constexpr int32_t kElementBKS = 1;
// VALUE below this makes a body (or static geometry) when the game runs.
constexpr float kBodyValueLimit = 2.0f;
// The first object's VALUE that takes no part in goal-zone touches and refuses connector clicks.
constexpr float kInertValue = 0.0f;
// A tag name's room in a point's kind lookup.
constexpr size_t kLongestTagName = 15;

// Casts a node of a child list (m_pList) to a scene node; callers must not pass a node of an
// object list (m_pOList).
const M3DOMObject* ChildAt(const CPointerList::Node* node) {
    return static_cast<const M3DOMObject*>(node->m_data);
}

// Casts a node of an object list (m_pOList) to an object.
const C3DObject* ObjectAt(const CPointerList::Node* node) {
    return static_cast<const C3DObject*>(node->m_data);
}

// Builds a comma-separated list, for example {"a", "b"} gives "a, b".
std::string Joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ", ") + name;
    // An empty list reads "none", so a message never shows a blank list.
    return text.empty() ? "none" : text;
}

// The points of the node's objects, then of its parts', depth first.
void CollectPoints(const M3DOMObject* mo, std::vector<const ConnectionPoint*>* points) {
    // The node's own objects come before any child's, so points are ordered depth first.
    for (const CPointerList::Node* node = mo->m_pOList->m_pHead; node; node = node->m_pNext) {
        const C3DObject* o = ObjectAt(node);
        for (int i = 0; i < o->m_nPoints; ++i)
            points->push_back(&o->m_pPoints[i]);
    }
    for (const CPointerList::Node* node = mo->m_pList->m_pHead; node; node = node->m_pNext)
        CollectPoints(ChildAt(node), points);
}

std::string KindOf(const ConnectionPoint* point) {
    // A point without a kind reads as the empty string, so it matches a row that expects an empty
    // kind.
    return point->m_pKind ? point->m_pKind->m_szName : "";
}

bool HasVolumes(const C3DObject* o) {
    const CModel* model = o->GetModel();
    // An object with no model has no volumes.
    return model && (model->m_nSpheres > 0 || model->m_nBoxes > 0);
}

std::string Number(float value) {
    char text[32];
    // %g drops trailing zeros, so a VALUE of 1.0 prints as "1" and 0.5 as "0.5".
    snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

}  // namespace

void CRootCheck::CheckElementRows() {
    // m_bSceneLoaded is set by CheckElementScripts, which must run first; without the scene there
    // are no templates to compare with.
    if (!m_bSceneLoaded)
        return;
    // The scene loaded only from the first element script, so that script is non-empty here; each
    // message points at it with no line, since template nodes keep none.
    const std::string scene = m_lookups.elementScripts.front().path;
    for (const CElementRow& row : m_lookups.elements) {
        // The hover text is shown, so the key needs its own entry.
        AskKey(row.name, "the hover text of an element", true);
        const M3DOMObject* element = m_pWorld->m_pTemplateTree->FindByName(row.name);
        if (!element) {
            m_problems.Add({scene, 0, row.name}, "missing from the templates: the element's row names it");
            // Without its template, the element's ID, parts and points cannot be checked.
            continue;
        }
        if (element->m_nTypeID != row.id)
            m_problems.Add({scene, 0, row.name}, "has ID " + std::to_string(element->m_nTypeID) +
                                                     ": the element's row gives " + std::to_string(row.id));
        if (element->m_nBKS != kElementBKS)
            m_problems.Add({scene, 0, row.name},
                           "has BKS " + std::to_string(element->m_nBKS) + ": an element's node has BKS 1");
        std::vector<std::string> parts;
        // Only direct children are taken, in list order; vector equality makes order and count
        // matter, so parts {a, b} against a row of {b, a} is reported.
        for (const CPointerList::Node* node = element->m_pList->m_pHead; node; node = node->m_pNext)
            parts.emplace_back(ChildAt(node)->m_szName);
        // Copied into strings so the comparison is by text.
        const std::vector<std::string> rowParts(row.parts.begin(), row.parts.end());
        if (parts != rowParts)
            m_problems.Add({scene, 0, row.name}, "has the parts " + Joined(parts) +
                                                     ": the game indexes the row's parts " + Joined(rowParts));
        // Points are checked even after an ID, BKS or parts mismatch.
        CheckElementPoints(row, element);
    }
}

// Each point of the row with its kind; any other point a plain one, since a kind word turns a
// named point into a connector the game links and snaps.
void CRootCheck::CheckElementPoints(const CElementRow& row, const M3DOMObject* element) {
    const std::string scene = m_lookups.elementScripts.front().path;
    std::vector<const ConnectionPoint*> points;
    // Points are gathered from the element's whole subtree, not just its own node.
    CollectPoints(element, &points);
    for (const CElementPoint& expected : row.points) {
        const ConnectionPoint* found = nullptr;
        for (const ConnectionPoint* point : points)
            found = found ? found : (strcmp(point->m_szName, expected.tag) == 0 ? point : nullptr);
        if (!found)
            m_problems.Add({scene, 0, row.name},
                           std::string("lacks its point \"") + expected.tag + "\": the element's row lists it");
        else if (KindOf(found) != expected.kind)
            m_problems.Add({scene, 0, row.name}, std::string("its point \"") + expected.tag + "\" is of the kind \"" +
                                                     KindOf(found) + "\": the element's row gives \"" +
                                                     expected.kind + "\"");
    }
    // Runs a second pass over every point: an unlisted point must carry no kind, and every name,
    // listed or not, must fit.
    for (const ConnectionPoint* point : points) {
        bool listed = false;
        for (const CElementPoint& expected : row.points)
            listed = listed || strcmp(point->m_szName, expected.tag) == 0;
        if (!listed && point->m_pKind)
            m_problems.Add({scene, 0, row.name}, std::string("its point \"") + point->m_szName +
                                                     "\" holds the kind word \"" + KindOf(point) +
                                                     "\": the element's row lists no such connector");
        // A name of 16 characters or more is reported.
        if (strlen(point->m_szName) > kLongestTagName)
            m_problems.Add({scene, 0, row.name}, std::string("its point \"") + point->m_szName + "\" has " +
                                                     std::to_string(strlen(point->m_szName)) +
                                                     " characters: a point's name has at most 15");
    }
}

// Every element template, wherever it stands among the templates.
void CRootCheck::CheckElementBodies() {
    if (!m_bSceneLoaded)
        return;
    // Walks an explicit stack from the template root. It does not descend into an element node
    // (BKS 1); CheckElementBody covers that node's subtree.
    std::vector<const M3DOMObject*> pending = {m_pWorld->m_pTemplateTree->m_pRoot};
    while (!pending.empty()) {
        const M3DOMObject* mo = pending.back();
        pending.pop_back();
        for (const CPointerList::Node* node = mo->m_pList->m_pHead; node; node = node->m_pNext) {
            if (ChildAt(node)->m_nBKS == kElementBKS)
                CheckElementBody(ChildAt(node), ChildAt(node));
            else
                pending.push_back(ChildAt(node));
        }
    }
}

void CRootCheck::CheckElementBody(const M3DOMObject* element, const M3DOMObject* mo) {
    const std::string scene = m_lookups.elementScripts.front().path;
    // Null when the node holds no objects; every later use of it checks for that.
    const C3DObject* first = mo->m_pOList->m_pHead ? ObjectAt(mo->m_pOList->m_pHead) : nullptr;
    // Only the element's own node is checked, never a part's first object.
    if (mo == element && first && first->m_fValue == kInertValue)
        m_problems.Add({scene, 0, element->m_szName},
                       std::string("its first object ") + first->m_szName +
                           " has VALUE 0.0: it takes no part in goal-zone touches and refuses connector clicks");
    int bodies = 0;
    for (const CPointerList::Node* node = mo->m_pOList->m_pHead; node; node = node->m_pNext) {
        const C3DObject* o = ObjectAt(node);
        // For example, a VALUE of 1.0 counts as a body and 2.0 does not.
        const bool physical = o->m_fValue < kBodyValueLimit;
        bodies += physical ? 1 : 0;
        // The comparison is exact, so even a tiny nonzero offset on any axis is reported.
        if (physical && (o->m_vPosRel.x != 0.0f || o->m_vPosRel.y != 0.0f || o->m_vPosRel.z != 0.0f))
            m_problems.Add({scene, 0, mo->m_szName}, std::string("its object ") + o->m_szName + " of VALUE " +
                                                         Number(o->m_fValue) +
                                                         " has an offset: a body sits at its node's origin");
        // Only the z component of the object's own turn is checked.
        if (physical && o->m_vOwnRot.z != 0.0f)
            m_problems.Add({scene, 0, mo->m_szName}, std::string("its object ") + o->m_szName + " of VALUE " +
                                                         Number(o->m_fValue) +
                                                         " has a turn of its own: a body takes its node's turn");
        // The element's first object needs volumes even when its VALUE is 2.0 or more; billboards
        // and objects without a model are skipped.
        if ((physical || (mo == element && o == first)) && !o->m_bBillboard && o->GetModel() && !HasVolumes(o))
            m_problems.Add({scene, 0, mo->m_szName},
                           std::string("the model of its object ") + o->m_szName +
                               " has no volumes: picking, overlap and the physics see nothing of it");
    }
    // For example, objects of VALUE 1, 0.5 and 3 give two bodies, which is reported.
    if (bodies > 1)
        m_problems.Add({scene, 0, mo->m_szName}, std::to_string(bodies) +
                                                     " objects of VALUE below 2.0: the node keeps only the last "
                                                     "one's body");
    // Recurses into each part with the same element.
    for (const CPointerList::Node* node = mo->m_pList->m_pHead; node; node = node->m_pNext)
        CheckElementBody(element, ChildAt(node));
}
