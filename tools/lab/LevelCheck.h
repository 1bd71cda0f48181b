// A level read into the world, held against the element script as the game will use it: the
// "level" node holds the background, level_elements and level_bar, each once (the last two
// required); every child of those three is an instance of a template of the element script,
// and every node below one a node of that template. The lab tool holds each experiment of a
// lab text to it before writing the record, the data check each experiment of a lab file.
#pragma once

#include <map>
#include <string>

#include "game/scene/LevelRecord.h"
#include "tools/lab/LabText.h"

class M3DOMObject;
class M3DOMWorld;

class CLevelCheck {
public:
    // The outline of the level text gives the lines of the messages; without one (a level read
    // from a record) they are the fallback line.
    CLevelCheck(const M3DOMWorld* world, const CLabNodeOutline* outline, int fallbackLine);

    // Fills the nodes and the background; false with the line and the message of the first
    // fault.
    bool Check(M3DOMObject* level, CLevelNodes* nodes, int* line, std::string* error);

    // The outline of a child node of mo when the text names it: the n-th node of its name in
    // both. A template's clone holds nodes the text need not name, so indices would not match.
    static const CLabNodeOutline* OutlineOf(const CLabNodeOutline* outline, const M3DOMObject* mo,
                                            const M3DOMObject* child);
    // The outline of one of the level's three children, once Check has met it.
    const CLabNodeOutline* OutlineOfChild(const M3DOMObject* child) const;
    int LineOf(const CLabNodeOutline* outline) const { return outline ? outline->line : m_nFallbackLine; }

private:
    bool Fail(int line, const std::string& message);
    bool CheckLevelChildren(M3DOMObject* level, CLevelNodes* nodes);
    bool CheckContainers(const CLevelNodes& nodes);
    bool CheckParts(const M3DOMObject* mo, const M3DOMObject* pattern, const CLabNodeOutline* outline, int line);

    const M3DOMWorld* m_pWorld;
    const CLabNodeOutline* m_pOutline;
    int m_nFallbackLine;
    int* m_pLine = nullptr;
    std::string* m_pError = nullptr;
    M3DOMObject* m_pBackground = nullptr;
    std::map<const M3DOMObject*, const CLabNodeOutline*> m_outlines;
};
