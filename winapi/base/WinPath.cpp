/*
 * Maps Windows-style paths onto POSIX paths, matching names without regard to case. FindPathFolder
 * splits a path into a folder and a last name. It first tries the folders as spelled, and
 * otherwise walks each component through FindEntry. FindEntry tries an exact stat and then scans
 * the folder with ReadFolder for a case-folded match. LookUpPath resolves the last name,
 * ResolvePath turns its status into errno, and FileOpen opens what that resolves. ReadFolder's
 * sort by InSearchOrder fixes both the order of search results and which case variant FindEntry
 * picks.
 */
#include "winapi/base/WinPath.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "winapi/base/Cp1252.h"
#include "winapi/base/WinFile.h"
#include "winapi/base/WinPath_local.h"

namespace winapi {

namespace {

// Folds one byte at a time through Cp1252FoldCase.
unsigned char Fold(char c) {
    return Cp1252FoldCase(static_cast<unsigned char>(c));
}

bool EqualFolded(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (Fold(a[i]) != Fold(b[i]))
            return false;
    }
    return true;
}

int CompareFolded(std::string_view a, std::string_view b) {
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        if (Fold(a[i]) != Fold(b[i]))
            return Fold(a[i]) < Fold(b[i]) ? -1 : 1;
    }
    // When the folded prefixes are equal the shorter name comes first, so "ab" comes before "ABC".
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// "." and ".." lead whatever bytes the other names start with.
int DotRank(std::string_view name) {
    return name == "." ? 0 : (name == ".." ? 1 : 2);
}

bool InSearchOrder(const FolderEntry& a, const FolderEntry& b) {
    if (DotRank(a.name) != DotRank(b.name))
        return DotRank(a.name) < DotRank(b.name);
    const int folded = CompareFolded(a.name, b.name);
    if (folded != 0)
        return folded < 0;
    // Ties in folded order fall back to raw bytes, so "A" (0x41) sorts before "a" (0x61) and no
    // two distinct names compare equal.
    return std::string_view(a.name) < std::string_view(b.name);  // char_traits compares bytes unsigned
}

bool IsDriveLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The two-index match: on a mismatch only the latest '*' takes one byte more and the rest of
// the pattern is tried again from there. Earlier stars never need retrying, since whatever
// they would take on the latest one can take instead; the work stays within the product
// of the two lengths.
bool MatchesPlainly(std::string_view pattern, std::string_view name) {
    size_t p = 0;
    size_t n = 0;
    size_t star = std::string_view::npos;
    size_t starName = 0;
    while (n < name.size()) {
        // Trace of "a*c" against "abbc": 'a' matches, and '*' records star 1 with starName 1. 'b'
        // fails against 'c', so the star takes one more byte, and the same happens at n 2. At n 3,
        // 'c' matches, and the name ends with p at the pattern's end, so the result is true.
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            starName = n;
        } else if (p < pattern.size() && (pattern[p] == '?' || Fold(pattern[p]) == Fold(name[n]))) {
            ++p;
            ++n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    // Trailing stars match an empty rest, so "abc*" matches "abc".
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

// The folders joined as spelled onto start, when that names a folder; there, the walk of
// FindPathFolder would take each component as spelled too.
bool FindSpelledFolder(const std::string& start, std::string_view folders, std::string* found) {
    std::string spelled = start;
    while (!folders.empty()) {
        const size_t slash = folders.find('/');
        const std::string_view component = folders.substr(0, slash);
        folders = slash == std::string_view::npos ? std::string_view() : folders.substr(slash + 1);
        // Empty components from doubled separators are skipped, as in the walk.
        if (!component.empty())
            spelled = JoinPath(spelled, component);
    }
    // No root and no folders means a bare name relative to the working directory, shown by an
    // empty folder.
    if (spelled.empty()) {
        found->clear();
        return true;
    }
    struct stat status;
    // stat follows links. It fails when a component is spelled in a different case than on disk,
    // which sends the caller on to the walk.
    if (stat(spelled.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
        return false;
    *found = std::move(spelled);
    return true;
}

}  // namespace

PathStatus FindPathFolder(const char* path, PathTarget* target) {
    // strnlen reads at most MAX_PATH bytes. Null, empty, and 260 bytes or longer all give
    // kBadPath.
    if (!path || !*path || strnlen(path, MAX_PATH) >= MAX_PATH)
        return PathStatus::kBadPath;
    std::string text(path);
    std::replace(text.begin(), text.end(), '\\', '/');

    std::string folder;
    std::string_view rest = text;
    if (rest.size() >= 2 && rest[1] == ':' && IsDriveLetter(rest[0])) {
        // Only drive C exists, so "D:\x" gives kNoFolder.
        if (Cp1252FoldCase(static_cast<unsigned char>(rest[0])) != 'c')
            return PathStatus::kNoFolder;
        // push_back rather than assigning "/": gcc 12 at -O3 warns wrongly about the assignment.
        folder.push_back('/');
        // After the drive, the rest starts from the root even without a separator, so "C:foo"
        // names "/foo".
        rest.remove_prefix(2);
    } else if (rest[0] == '/') {
        folder.push_back('/');
    }

    // For "C:\Data\Sounds\01.ogg", rest is "/Data/Sounds/01.ogg", name is "01.ogg" and folders is
    // "/Data/Sounds".
    const size_t lastSlash = rest.rfind('/');
    const std::string_view name = lastSlash == std::string_view::npos ? rest : rest.substr(lastSlash + 1);
    std::string_view folders = lastSlash == std::string_view::npos ? std::string_view() : rest.substr(0, lastSlash);
    // Most paths name a folder that is there as spelled, and then every component on the way
    // is found as spelled: one look at the whole folder gives what the walk below would, where
    // the walk looks at each component in turn (a file call on a deep path made a dozen).
    if (FindSpelledFolder(folder, folders, &target->folder)) {
        target->name = std::string(name);
        return PathStatus::kFound;
    }
    while (!folders.empty()) {
        const size_t slash = folders.find('/');
        const std::string_view component = folders.substr(0, slash);
        folders = slash == std::string_view::npos ? std::string_view() : folders.substr(slash + 1);
        if (component.empty())
            continue;
        FolderEntry entry;
        // Each component must be a folder, and its name as found on disk, such as "data" for
        // "Data", is what gets joined.
        if (!FindEntry(folder, component, true, &entry))
            return PathStatus::kNoFolder;
        folder = JoinPath(folder, entry.name);
    }
    target->folder = std::move(folder);
    target->name = std::string(name);
    return PathStatus::kFound;
}

std::string JoinPath(const std::string& folder, std::string_view name) {
    if (folder.empty())
        return std::string(name);
    std::string joined = folder;
    // A folder that already ends in '/', like the root, gets no second one.
    if (joined.back() != '/')
        joined += '/';
    joined += name;
    return joined;
}

bool ReadFolder(const std::string& folder, const std::function<bool(std::string_view name)>& keep,
                std::vector<FolderEntry>* entries, LinkUse links) {
    entries->clear();
    // An empty folder reads the working directory.
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return false;
    const int descriptor = dirfd(dir);
    while (const dirent* found = readdir(dir)) {
        // keep runs before the stat, so filtered-out names cost no stat.
        if (!keep(found->d_name))
            continue;
        struct stat status;
        // Entries that fail the stat, such as a broken link when links are followed, are left out.
        if (fstatat(descriptor, found->d_name, &status, links == LinkUse::kItself ? AT_SYMLINK_NOFOLLOW : 0) != 0)
            continue;
        entries->push_back({found->d_name, S_ISDIR(status.st_mode)});
    }
    closedir(dir);
    std::sort(entries->begin(), entries->end(), InSearchOrder);
    return true;
}

bool FindEntry(const std::string& folder, std::string_view name, bool foldersOnly, FolderEntry* entry,
               LinkUse links) {
    const std::string exact = JoinPath(folder, name);
    struct stat status;
    // The exact spelling is tried first. kItself uses lstat, so a link counts as itself.
    const int statted = links == LinkUse::kItself ? lstat(exact.c_str(), &status) : stat(exact.c_str(), &status);
    if (statted == 0 && (!foldersOnly || S_ISDIR(status.st_mode))) {
        *entry = {std::string(name), S_ISDIR(status.st_mode)};
        return true;
    }
    std::vector<FolderEntry> matches;
    if (!ReadFolder(folder, [name](std::string_view candidate) { return EqualFolded(candidate, name); }, &matches,
                    links))
        return false;
    // Matches come sorted, so among case variants the first in InSearchOrder that fits foldersOnly
    // wins.
    for (FolderEntry& match : matches) {
        if (!foldersOnly || match.isFolder) {
            *entry = std::move(match);
            return true;
        }
    }
    return false;
}

PathStatus LookUpPath(const char* path, PathUse use, std::string* resolved, LinkUse links) {
    PathTarget target;
    const PathStatus status = FindPathFolder(path, &target);
    if (status != PathStatus::kFound)
        return status;
    // A path ending in a separator names its folder.
    if (target.name.empty()) {
        *resolved = target.folder.empty() ? "." : target.folder;
        return PathStatus::kFound;
    }
    FolderEntry entry;
    if (FindEntry(target.folder, target.name, false, &entry, links)) {
        *resolved = JoinPath(target.folder, entry.name);
        return PathStatus::kFound;
    }
    // When creating, a missing last name is kept as spelled, inside the folder that was found.
    if (use == PathUse::kCreate) {
        *resolved = JoinPath(target.folder, target.name);
        return PathStatus::kFound;
    }
    return PathStatus::kNoFile;
}

bool ResolvePath(const char* path, PathUse use, std::string* resolved) {
    if (!resolved) {
        errno = EINVAL;
        return false;
    }
    std::string found;
    switch (LookUpPath(path, use, &found)) {
        case PathStatus::kFound:
            *resolved = std::move(found);
            return true;
        case PathStatus::kBadPath:
            // A null path gives EINVAL, an empty one ENOENT, and any other kBadPath (too long)
            // ENAMETOOLONG.
            errno = !path ? EINVAL : (*path ? ENAMETOOLONG : ENOENT);
            return false;
        case PathStatus::kNoFile:
        case PathStatus::kNoFolder:
            break;
    }
    errno = ENOENT;
    return false;
}

FILE* FileOpen(const char* path, const char* mode) {
    if (!mode || (mode[0] != 'r' && mode[0] != 'w' && mode[0] != 'a')) {
        errno = EINVAL;
        return nullptr;
    }
    std::string resolved;
    // Reading needs an existing file, while 'w' and 'a' may name a new one.
    if (!ResolvePath(path, mode[0] == 'r' ? PathUse::kExisting : PathUse::kCreate, &resolved))
        return nullptr;
    return fopen(resolved.c_str(), mode);
}

bool MatchesWildcard(std::string_view pattern, std::string_view name) {
    if (MatchesPlainly(pattern, name))
        return true;
    // Gives patterns ending in ".*" a second try. "*.*" fails "README" on the first try, but its
    // stem "*" matches a name without a dot.
    return pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
           name.find('.') == std::string_view::npos && MatchesPlainly(pattern.substr(0, pattern.size() - 2), name);
}

}  // namespace winapi
