#include "engine/core/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "engine/core/AtomicFileTestHooks.h"
#include "winapi/base/WinPath.h"

namespace {

constexpr char kTemporaryInfix[] = ".tmp-";
constexpr size_t kTemporaryUniqueLength = 6;  // mkstemp's XXXXXX
// Each lost only to a sweep that came between a file's making and its lock.
constexpr int kMakeAttempts = 8;
bool g_failCommits = false;

// The mode a plain fopen gives a new file.
mode_t NewFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A temporary file that no save holds locked is what a killed save left; one that cannot be
// opened or locked to find out is kept.
void RemoveIfUnlocked(const std::string& path) {
    const int descriptor = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return;
    struct stat info;
    if (fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode) && flock(descriptor, LOCK_EX | LOCK_NB) == 0)
        unlink(path.c_str());
    close(descriptor);
}

// The rename is only lasting once the folder itself is on the disk.
void SyncFolder(const std::string& folder) {
    const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (descriptor < 0)
        return;
    fsync(descriptor);
    close(descriptor);
}

}  // namespace

void SetAtomicFileCommitFailure(bool fail) {
    g_failCommits = fail;
}

CAtomicFile::~CAtomicFile() {
    Abandon();
}

int CAtomicFile::Open(const char* path) {
    Abandon();
    // An existing case variant is the file to replace; a new file keeps the asked case.
    if (!winapi::ResolvePath(path, winapi::PathUse::kCreate, &m_path))
        return 0;
    m_mode = NewFileMode();
    m_keepOwner = false;
    struct stat existing;
    if (stat(m_path.c_str(), &existing) == 0) {
        // Replacing a file the process may not write would take its protection away; one that
        // no one may write is protected from root too.
        if (!S_ISREG(existing.st_mode) || (existing.st_mode & 0222) == 0 || access(m_path.c_str(), W_OK) != 0)
            return 0;
        m_mode = existing.st_mode & 07777;
        // Root's save would otherwise hand a user's file to root.
        m_keepOwner = geteuid() == 0;
        m_owner = existing.st_uid;
        m_group = existing.st_gid;
    }
    return MakeTemporary();
}

int CAtomicFile::MakeTemporary() {
    const std::string name = NameOf(m_path);
    long nameMax = pathconf(FolderOf(m_path).c_str(), _PC_NAME_MAX);
    if (nameMax <= 0)
        nameMax = NAME_MAX;
    const size_t suffixLength = strlen(kTemporaryInfix) + kTemporaryUniqueLength;
    if (static_cast<size_t>(nameMax) <= suffixLength)
        return 0;
    const size_t stemLength = std::min(name.size(), static_cast<size_t>(nameMax) - suffixLength);
    m_temporaryPrefix = m_path.substr(0, m_path.size() - name.size()) + name.substr(0, stemLength) + kTemporaryInfix;

    for (int attempt = 0; attempt < kMakeAttempts; ++attempt) {
        std::string temporary = m_temporaryPrefix + std::string(kTemporaryUniqueLength, 'X');
        const int descriptor = mkostemp(temporary.data(), O_CLOEXEC);
        if (descriptor < 0)
            return 0;
        // Another save's sweep may have taken the file for a leftover between its making and
        // the lock, and removed it: then it has no name left and another is made. Without
        // locks on this file system the sweeps cannot lock either, and keep every file.
        flock(descriptor, LOCK_EX);
        struct stat made;
        if (fstat(descriptor, &made) != 0 || made.st_nlink == 0) {
            close(descriptor);
            continue;
        }
        m_temporaryPath = temporary;
        m_lock = fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
        if (m_lock < 0 || !(m_pStream = fdopen(descriptor, "wb"))) {
            close(descriptor);
            Abandon();
            return 0;
        }
        return 1;
    }
    return 0;
}

int CAtomicFile::Write(const void* data, size_t size) {
    if (!m_pStream)
        return 0;
    return size == 0 || fwrite(data, 1, size, m_pStream) == size ? 1 : 0;
}

int CAtomicFile::KeepOwner(int descriptor) const {
    if (!m_keepOwner)
        return 1;
    struct stat made;
    if (fstat(descriptor, &made) != 0)
        return 0;
    if (made.st_uid == m_owner && made.st_gid == m_group)
        return 1;
    return fchown(descriptor, m_owner, m_group) == 0 ? 1 : 0;
}

int CAtomicFile::Commit() {
    if (!m_pStream)
        return 0;
    const int descriptor = fileno(m_pStream);
    // The mode comes after the last write and after the owner, since a write by anyone but
    // root and a change of owner both clear setuid and setgid.
    const bool written = !g_failCommits && fflush(m_pStream) == 0 && !ferror(m_pStream) && KeepOwner(descriptor) &&
                         fchmod(descriptor, m_mode) == 0 && fsync(descriptor) == 0;
    const bool closed = fclose(m_pStream) == 0;
    m_pStream = nullptr;
    if (!written || !closed || rename(m_temporaryPath.c_str(), m_path.c_str()) != 0) {
        Abandon();
        return 0;
    }
    // The lock goes only now: a sweep before the rename would have taken the file for a leftover.
    m_temporaryPath.clear();
    Abandon();
    SyncFolder(FolderOf(m_path));
    RemoveLeftovers();
    return 1;
}

void CAtomicFile::RemoveLeftovers() const {
    const std::string folder = FolderOf(m_path);
    const std::string prefix = NameOf(m_temporaryPrefix);
    DIR* directory = opendir(folder.c_str());
    if (!directory)
        return;
    std::vector<std::string> leftovers;
    while (const dirent* entry = readdir(directory)) {
        const size_t length = strlen(entry->d_name);
        if (length == prefix.size() + kTemporaryUniqueLength && strncmp(entry->d_name, prefix.c_str(), prefix.size()) == 0)
            leftovers.push_back(folder + "/" + entry->d_name);
    }
    closedir(directory);
    for (const std::string& leftover : leftovers)
        RemoveIfUnlocked(leftover);
}

void CAtomicFile::Abandon() {
    if (m_pStream) {
        fclose(m_pStream);
        m_pStream = nullptr;
    }
    if (!m_temporaryPath.empty()) {
        unlink(m_temporaryPath.c_str());
        m_temporaryPath.clear();
    }
    if (m_lock >= 0) {
        close(m_lock);
        m_lock = -1;
    }
}

int WriteWholeFileAtomically(const char* path, const void* bytes, size_t size) {
    if (!path || (size > 0 && !bytes))
        return 0;
    CAtomicFile file;
    return file.Open(path) && file.Write(bytes, size) && file.Commit() ? 1 : 0;
}
