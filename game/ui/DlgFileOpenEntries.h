// The file dialog's list entries and its path label. An entry's item ID is its kind; its text
// is what the list shows: "(C:)" for a drive, "[name]" for a folder, the name for a file.
// Names come from the disk as raw bytes and are taken as they are.
#pragma once

#include <string>

class CListBox;
struct CListItem;

enum EFileEntryKind : int {
    kFileEntryDrive = 0,
    kFileEntryFolder = 1,
    kFileEntryFile = 2,
};

// The text of the entry that leads up a folder (or from a drive's root back to the drives).
inline constexpr const char* kFileEntryUp = "[..]";

// Drives first, then folders, then files; equal kinds by the unsigned bytes of their texts.
int CompareFileEntries(const CListItem* first, const CListItem* second);

// Adds an entry for every fixed drive whose volume can be read.
void AddDriveEntries(CListBox* list);
// Adds the entries of "<folder>/*.*" (of "./*.*" when that search fails): the folders, and
// the files whose text after the last '.' equals the extension exactly (every file when the
// extension is empty). A folder without '/' is a drive's root and gets an entry leading back
// to the drives. Every search is closed, and the listing ends at the first failing step.
void AddFolderEntries(CListBox* list, const std::string& folder, const std::string& extension);

// The path label for a folder: a drive ("C:") as "C:/"; otherwise the tail from the last '/'
// preceded by ".." when it holds no ':', then "/" ("C:/games" as "../games/"); empty for a
// folder without '/' that is no drive, and for the drive list's empty folder.
std::string FolderLabel(const std::string& folder);
