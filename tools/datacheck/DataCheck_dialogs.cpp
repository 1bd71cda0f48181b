// The dialog scripts: a first block for the dialog, block names used once, child classes among
// the window classes the game registers, and the children each dialog looks for by ID, each of
// its class. Every name is asked of the string table; the caption's and those of the windows
// that show their names (labels, buttons) need entries of their own.
#include <algorithm>
#include <map>
#include <set>
#include <span>
#include <string>

#include "engine/core/Class.h"
#include "engine/core/ValueScriptEntry.h"
#include "engine/gui/Dlg.h"
#include "tools/datacheck/DataCheck_local.h"
#include "tools/datacheck/ValueScriptBlocks.h"

namespace {

// What a dialog or a child without a "Name" is called, as the dialog reads it.
constexpr char kUnnamed[] = "<unnamed>";

// The child's ID as the dialog truncates it; -1 for none, which drops the child.
int ChildID(const CValueScript& block) {
    const CValueScriptEntry* id = block.FindEntry("ID");
    // Also false for NaN, which has no integer value.
    if (!id || !(id->m_fNumber >= 0.0f && id->m_fNumber < 2147483648.0f))
        return -1;
    return static_cast<int>(id->m_fNumber);
}

bool IsOneOf(std::span<const char* const> names, const std::string& name) {
    return std::any_of(names.begin(), names.end(), [&name](const char* each) { return name == each; });
}

// Whether the class, or a class it derives from, shows the text of its name.
bool ShowsName(const CClass* type, std::span<const char* const> showing) {
    for (; type; type = type->m_pParent) {
        if (IsOneOf(showing, type->m_pszName))
            return true;
    }
    return false;
}

}  // namespace

void CRootCheck::CheckDialogs() {
    for (const CDialogLookup& dialog : m_lookups.dialogs)
        CheckDialog(dialog);
}

void CRootCheck::CheckDialog(const CDialogLookup& dialog) {
    const std::string path = dialog.file.path;
    CValueScriptBlocks blocks;
    if (!LoadBlocks(dialog.file, &blocks))
        return;
    if (blocks.All().empty()) {
        m_problems.Add({path}, "holds no block: the first block is the dialog, and without it start-up stops");
        return;
    }
    std::set<std::string> blockNames;
    std::map<int, std::string> childClasses;  // the first child of each ID, as the dialog finds it
    for (const auto& block : blocks.All()) {
        const std::string name = block->m_sName.GetText();
        const CDataPlace place{path, 0, name};
        if (!blockNames.insert(name).second)
            m_problems.Add(place, "a second block of this name");
        const char* shownName = FindValueText(*block, "Name");
        const std::string shown = shownName ? shownName : kUnnamed;
        const std::string asker = path + " [" + name + "]";
        // The first block is the dialog, whose caption shows the text of its name.
        if (block == blocks.All().front()) {
            AskKey(shown, asker + ", the dialog's caption", true);
            continue;
        }
        const char* className = FindValueText(*block, "Class");
        const std::string classText = className ? className : "";
        const CClass* type = CClass::FindClass(classText.c_str());
        if (!IsWindowClass(type)) {
            AskKey(shown, asker);
            m_problems.Add(place, "Class \"" + classText + "\" is no window class: the game drops the block");
            continue;
        }
        const bool showsName = ShowsName(type, m_lookups.nameShowingClasses);
        AskKey(shown, showsName ? asker + ", a " + classText + " that shows it" : asker, showsName);
        childClasses.emplace(ChildID(*block), className);
    }
    for (const CDialogChild& child : dialog.children) {
        const auto found = childClasses.find(child.id);
        if (found == childClasses.end())
            m_problems.Add({path}, "no child of ID " + std::to_string(child.id) + ": the dialog looks for it");
        else if (found->second != child.className)
            m_problems.Add({path}, "the child of ID " + std::to_string(child.id) + " is a " + found->second +
                                       ", where the dialog needs a " + child.className);
    }
}
