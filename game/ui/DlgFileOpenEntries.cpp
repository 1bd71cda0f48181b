/*
 * Builds the file dialog's entries and path label with the Windows find, drive and volume calls;
 * the dialog then sorts them with CompareFileEntries.
 */
#include "game/ui/DlgFileOpenEntries.h"

#include <cstring>

#include "engine/gui/ListBox.h"
#include "winapi/base/WinFile.h"

namespace {

// One bit per letter A to Z in the mask GetLogicalDrives returns.
constexpr int kDriveCount = 26;

int Sign(int value) {
    // Reduces any comparison result to -1, 0 or 1.
    return (value > 0) - (value < 0);
}

// A found name, bounded by its buffer even when the terminator is missing.
std::string FoundName(const WIN32_FIND_DATAA& found) {
    return std::string(found.cFileName, strnlen(found.cFileName, sizeof found.cFileName));
}

bool IsListedFile(const std::string& name, const std::string& extension) {
    if (extension.empty())
        return true;
    const size_t dot = name.rfind('.');
    // The comparison is exact and case-sensitive. Example: with extension "zqe", "a.zqe" is
    // listed, while "a.zqe.bak" (compared as "bak") and "zqe" (no dot) are not.
    return dot != std::string::npos && name.compare(dot + 1, std::string::npos, extension) == 0;
}

void AddFound(CListBox* list, const WIN32_FIND_DATAA& found, const std::string& extension) {
    const std::string name = FoundName(found);
    // Only "." is dropped: ".." becomes "[..]", the same text as kFileEntryUp, so the dialog
    // treats it as the way up.
    if (name == ".")
        return;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        list->AddItem({nullptr, nullptr}, ("[" + name + "]").c_str(), kFileEntryFolder, 0);
    else if (IsListedFile(name, extension))
        list->AddItem({nullptr, nullptr}, name.c_str(), kFileEntryFile, 0);
}

}  // namespace

int CompareFileEntries(const CListItem* first, const CListItem* second) {
    // Kinds are ordered by their numeric IDs: drive 0, folder 1, file 2.
    if (first->m_nID != second->m_nID)
        return first->m_nID < second->m_nID ? -1 : 1;
    // strcmp compares the bytes as unsigned char.
    return Sign(strcmp(first->m_sText.GetText(), second->m_sText.GetText()));
}

void AddDriveEntries(CListBox* list) {
    const DWORD drives = GetLogicalDrives();
    for (int bit = 0; bit < kDriveCount; ++bit) {
        // Example: bit 2 set in the mask gives the letter 'C' and the root "C:/".
        if (!(drives & (DWORD{1} << bit)))
            continue;
        const char letter = static_cast<char>('A' + bit);
        const char root[] = {letter, ':', '/', '\0'};
        // A drive whose volume cannot be read (no medium) is not offered.
        char volumeName[MAX_PATH];
        char fileSystemName[MAX_PATH];
        DWORD serial = 0, maximumComponentLength = 0, fileSystemFlags = 0;
        // The volume is read first and the type checked only after a successful read; removable,
        // network and other non-fixed drives are skipped too.
        if (!GetVolumeInformationA(root, volumeName, sizeof volumeName, &serial, &maximumComponentLength,
                                   &fileSystemFlags, fileSystemName, sizeof fileSystemName) ||
            GetDriveTypeA(root) != DRIVE_FIXED)
            continue;
        const char text[] = {'(', letter, ':', ')', '\0'};
        list->AddItem({nullptr, nullptr}, text, kFileEntryDrive, 0);
    }
}

void AddFolderEntries(CListBox* list, const std::string& folder, const std::string& extension) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "/*.*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        search = FindFirstFileA("./*.*", &found);
    if (search != INVALID_HANDLE_VALUE) {
        // Any failing step ends the listing: a folder removed meanwhile must not loop.
        do {
            AddFound(list, found, extension);
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    // A folder such as "C:" gets "[..]", which the dialog turns back into the empty folder, the
    // drive list.
    if (folder.find('/') == std::string::npos)
        list->AddItem({nullptr, nullptr}, kFileEntryUp, kFileEntryFolder, 0);
}

std::string FolderLabel(const std::string& folder) {
    const size_t slash = folder.rfind('/');
    if (slash == std::string::npos)
        return !folder.empty() && folder.back() == ':' ? folder + "/" : std::string();
    const std::string tail = folder.substr(slash);
    // Example: "C:/games/saves" has the tail "/saves" and gives "../saves/"; "C:/games" gives
    // "../games/".
    return (tail.find(':') == std::string::npos ? ".." : "") + tail + "/";
}
