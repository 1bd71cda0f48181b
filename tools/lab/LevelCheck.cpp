/*
 * Checks a level read into the world against the element script and maps its nodes back to lines
 * of the level text. Check resets its state, then CheckLevelChildren sorts the level's children
 * into the background, elements and level-bar slots and records each one's outline.
 * CheckContainers then holds every child of those three to a template found by name, with
 * CheckParts walking each instance's nodes recursively. OutlineOf matches a node to an outline by
 * its name and its rank among same-named siblings. Where no outline matches, messages fall back to
 * the nearest named node's line.
 */
#include "tools/lab/LevelCheck.h"

#include <cstring>

#include "game/flow/ControllerFiles.h"
#include "game/flow/SceneNames.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DOMWorld.h"
#include "game/scene/ListNodes.h"

namespace {

// The nodes a level holds, each once; those whose children are template instances.
const char* const kLevelChildren[] = {kBackgroundNode, kLevelElementsNode, kLevelBarNode};

}  // namespace

CLevelCheck::CLevelCheck(const M3DOMWorld* world, const CLabNodeOutline* outline, int fallbackLine)
    : m_pWorld(world), m_pOutline(outline), m_nFallbackLine(fallbackLine) {}

const CLabNodeOutline* CLevelCheck::OutlineOf(const CLabNodeOutline* outline, const M3DOMObject* mo,
                                              const M3DOMObject* child) {
    if (!outline)
        return nullptr;
    // before counts the siblings ahead of child that share its name; the outline's children are
    // then walked to the same-named one of that rank. A third "rod" with two rods before it takes
    // the outline's third rod, or null when the text names only two.
    int before = 0;
    for (CPointerList::Node* node = mo->m_pList->m_pHead; node && ChildOf(node) != child; node = node->m_pNext)
        before += strcmp(ChildOf(node)->m_szName, child->m_szName) == 0 ? 1 : 0;
    for (const CLabNodeOutline& named : outline->children) {
        if (named.name == child->m_szName && before-- == 0)
            return &named;
    }
    return nullptr;
}

const CLabNodeOutline* CLevelCheck::OutlineOfChild(const M3DOMObject* child) const {
    const auto found = m_outlines.find(child);
    return found == m_outlines.end() ? nullptr : found->second;
}

bool CLevelCheck::Fail(int line, const std::string& message) {
    *m_pLine = line;
    *m_pError = message;
    return false;
}

bool CLevelCheck::Check(M3DOMObject* level, CLevelNodes* nodes, int* line, std::string* error) {
    // The outputs, the background and the outline map are reset on every call, so the map holds
    // only what this Check met.
    m_pLine = line;
    m_pError = error;
    m_pBackground = nullptr;
    m_outlines.clear();
    nodes->m_pLevelMO = level;
    nodes->m_pElements = nullptr;
    nodes->m_pLevelBar = nullptr;
    return CheckLevelChildren(level, nodes) && CheckContainers(*nodes);
}

bool CLevelCheck::CheckLevelChildren(M3DOMObject* level, CLevelNodes* nodes) {
    for (CPointerList::Node* node = level->m_pList->m_pHead; node; node = node->m_pNext) {
        M3DOMObject* child = ChildOf(node);
        const CLabNodeOutline* outline = OutlineOf(m_pOutline, level, child);
        bool known = false;
        for (const char* name : kLevelChildren)
            known = known || strcmp(child->m_szName, name) == 0;
        if (!known)
            return Fail(LineOf(outline), std::string("\"") + child->m_szName + "\" in the level: it holds " +
                                             kBackgroundNode + ", " + kLevelElementsNode + " and " + kLevelBarNode +
                                             ", each once");
        // A known name that is neither the elements nor the level bar can only be the background,
        // so each of the three names has its own slot.
        M3DOMObject*& slot = strcmp(child->m_szName, kLevelElementsNode) == 0 ? nodes->m_pElements
                             : strcmp(child->m_szName, kLevelBarNode) == 0    ? nodes->m_pLevelBar
                                                                              : m_pBackground;
        // A slot that is already filled means a second node of that name.
        if (slot)
            return Fail(LineOf(outline), std::string("a second \"") + child->m_szName + "\" in the level");
        slot = child;
        m_outlines[child] = outline;
    }
    // The background may be absent, but the elements and the level bar may not; when both are
    // missing, the message names the elements.
    if (!nodes->m_pElements || !nodes->m_pLevelBar)
        return Fail(LineOf(m_pOutline),
                    std::string("the level lacks its ") + (nodes->m_pElements ? kLevelBarNode : kLevelElementsNode));
    return true;
}

// Every child of the background, the elements and the level bar is a template's instance,
// and every node below one a node of that template.
bool CLevelCheck::CheckContainers(const CLevelNodes& nodes) {
    // The background slot is null when the level has none, and it is skipped.
    for (M3DOMObject* container : {m_pBackground, nodes.m_pElements, nodes.m_pLevelBar}) {
        if (!container)
            continue;
        const CLabNodeOutline* outline = OutlineOfChild(container);
        for (CPointerList::Node* node = container->m_pList->m_pHead; node; node = node->m_pNext) {
            const M3DOMObject* instance = ChildOf(node);
            const CLabNodeOutline* instanceOutline = OutlineOf(outline, container, instance);
            // An instance is tied to its template only by carrying the template's name.
            const M3DOMObject* pattern = m_pWorld->m_pTemplateTree->FindByName(instance->m_szName);
            // An instance the text does not name takes the container's line.
            const int line = LineOf(instanceOutline ? instanceOutline : outline);
            if (!pattern)
                return Fail(line, std::string("\"") + instance->m_szName + "\" in " + container->m_szName +
                                      " is no template of " + kElementScriptPath);
            if (!CheckParts(instance, pattern, instanceOutline, line))
                return false;
        }
    }
    return true;
}

// Nodes the text does not name come from the template's clone: their parts' lines are the
// nearest named node's.
bool CLevelCheck::CheckParts(const M3DOMObject* mo, const M3DOMObject* pattern, const CLabNodeOutline* outline,
                             int line) {
    for (CPointerList::Node* node = mo->m_pList->m_pHead; node; node = node->m_pNext) {
        const M3DOMObject* part = ChildOf(node);
        const CLabNodeOutline* partOutline = OutlineOf(outline, mo, part);
        // A part the text does not name takes its parent's line, which carries down through the
        // nodes that only the clone holds.
        const int partLine = partOutline ? partOutline->line : line;
        // Each part, at any depth, is looked up by name in the instance's template; the pattern
        // stays the same all through the recursion.
        if (!pattern->FindByName(part->m_szName, 0))
            return Fail(partLine,
                        std::string("\"") + part->m_szName + "\" is no part of the template " + pattern->m_szName);
        if (!CheckParts(part, pattern, partOutline, partLine))
            return false;
    }
    return true;
}
