/*
 * Reads and writes labs through field streams that encipher each field separately with the
 * caller's key and keep a sticky failure and a byte total. A lab file is an optional raw wide
 * mark, then the record count, title, best score, the caller's header when its length is positive
 * and an extra value, and then every record as the record writes itself. An exported experiment is
 * the mark, the header and one record's fields. Writes go through an atomic file that is committed
 * only after every field succeeded. The record list is walked node by node, and a record is
 * deleted only after every node holding it is unlinked.
 */
#include "game/files/WorldContent.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "engine/core/AtomicFile.h"
#include "engine/core/LittleEndian.h"
#include "engine/core/frame/BaseGame.h"
#include "engine/sound/SoundDevice.h"
#include "game/files/WorldContentRecord.h"
#include "winapi/base/WinPath.h"

namespace {

constexpr int kNodesPerBlock = 20;
// Written raw in front of a wide lab or an export of one.
constexpr uint8_t kWideMark[2] = {0xFE, 0xFF};

int KeyLengthOf(const char* key) {
    return key ? static_cast<int>(strlen(key)) : 0;
}

CWorldContentRecord* RecordOf(const CPointerList::Node* node) {
    return static_cast<CWorldContentRecord*>(node->m_data);
}

// Byte counts summed for the caller's int, which a lab of 2 GB would pass.
int CappedTotal(int64_t total) {
    return total > INT_MAX ? INT_MAX : static_cast<int>(total);
}

// What reading and writing fields share: the stream, the key and the bytes counted so far.
// Any failure sticks.
class CFieldStream {
public:
    CFieldStream(CScriptCipher* cipher, FILE* file, const char* key)
        : m_pCipher(cipher), m_pFile(file), m_pKey(key), m_nKeyLength(KeyLengthOf(key)) {}

    // Takes a byte count returned by a record's read or write: zero or less marks the stream
    // failed instead of adding to the total.
    void Count(int bytes) {
        if (bytes <= 0)
            m_bFailed = true;
        else
            m_nTotal += bytes;
    }
    bool Failed() const { return m_bFailed; }
    int64_t Total() const { return m_nTotal; }
    int KeyLength() const { return m_nKeyLength; }
    FILE* Stream() const { return m_pFile; }

protected:
    CScriptCipher* m_pCipher;
    FILE* m_pFile;
    const char* m_pKey;
    int m_nKeyLength;
    int64_t m_nTotal = 0;
    bool m_bFailed = false;
};

// Enciphered fields written one after another.
class CFieldWriter : public CFieldStream {
public:
    using CFieldStream::CFieldStream;

    // Once the stream has failed, later fields are skipped, so a writer callback can add every
    // field without checking each one.
    void Field(const void* data, int length) {
        if (m_bFailed)
            return;
        // Each field costs its length plus the key's: a four-byte value with a 20-character key
        // adds 24 to the total.
        const int written =
            m_pCipher->EncipherAndWrite(static_cast<const uint8_t*>(data), length, m_pKey, m_nKeyLength, m_pFile);
        // An empty field without a key is no bytes at all.
        if (written != length + m_nKeyLength)
            m_bFailed = true;
        else
            m_nTotal += written;
    }
    void U32(uint32_t value) {
        uint8_t bytes[4];
        PutLittleEndian32(bytes, value);
        Field(bytes, 4);
    }
    // Raw bytes are written unenciphered and left out of the total, so the two-byte wide mark is
    // not in the counts Save and ExportRecord return.
    void Raw(const void* data, size_t length) {
        if (!m_bFailed && fwrite(data, 1, length, m_pFile) != length)
            m_bFailed = true;
    }
};

// Enciphered fields of a known size read one after another.
class CFieldReader : public CFieldStream {
public:
    using CFieldStream::CFieldStream;

    // Mirrors the writer: a field read counts its length plus the key's length, and any short read
    // sets the sticky failure.
    bool Field(void* out, int length) {
        if (!m_bFailed &&
            m_pCipher->ReadAndDecipher(static_cast<uint8_t*>(out), length, m_pKey, m_nKeyLength, m_pFile) == length)
            m_nTotal += length + m_nKeyLength;
        else
            m_bFailed = true;
        return !m_bFailed;
    }
    bool U32(uint32_t* value) {
        uint8_t bytes[4];
        if (!Field(bytes, 4))
            return false;
        *value = GetLittleEndian32(bytes);
        return true;
    }
};

// Reads the wide mark, or goes back to where it began: whether the mark was there.
bool ReadWideMark(FILE* file) {
    const long start = ftell(file);
    uint8_t mark[2];
    if (fread(mark, 1, 2, file) == 2 && mark[0] == kWideMark[0] && mark[1] == kWideMark[1])
        return true;
    fseek(file, start < 0 ? 0 : start, SEEK_SET);
    return false;
}

// Writes a whole file in one piece: the wide mark when asked, then the fields `write` adds. The
// bytes of the enciphered fields, or 0 with the old file untouched when anything failed.
int WriteWholeFile(const char* path, CScriptCipher* cipher, const char* key, bool bWide,
                   const std::function<void(CFieldWriter*)>& write) {
    CAtomicFile file;
    if (!file.Open(path))
        return 0;
    CFieldWriter out(cipher, file.GetStream(), key);
    if (bWide)
        out.Raw(kWideMark, sizeof kWideMark);
    // The callback runs even after a failed mark, but every field call then does nothing, and the
    // commit below is skipped.
    write(&out);
    if (out.Failed() || !file.Commit())
        return 0;
    return CappedTotal(out.Total());
}

}  // namespace

CWorldContent::CWorldContent(CBaseGame* owner) : m_Records(0, kNodesPerBlock), m_pOwner(owner) {}

CWorldContent::~CWorldContent() {
    Clear();
}

void CWorldContent::StepSound() const {
    if (m_pOwner && m_pOwner->m_pSoundDevice)
        m_pOwner->m_pSoundDevice->Update();
}

void CWorldContent::SetDirectory(const char* directory) {
    memset(m_szDirectory, 0, sizeof m_szDirectory);
    if (directory)
        strncpy(m_szDirectory, directory, sizeof m_szDirectory - 1);
}

void CWorldContent::SetSuffix(const char* suffix) {
    memset(m_szSuffix, 0, sizeof m_szSuffix);
    if (suffix)
        strncpy(m_szSuffix, suffix, sizeof m_szSuffix - 1);
}

bool CWorldContent::BuildPath(const char* name, char* path) const {
    if (!name)
        return false;
    // The buffer is 2 * kPathSize bytes: a result of that length or more was cut short and is
    // refused, as is an empty result.
    const int length = snprintf(path, 2 * kPathSize, "%s%s%s", m_szDirectory, name, m_szSuffix);
    return length > 0 && length < 2 * kPathSize;
}

// --- the lab file ------------------------------------------------------------------------------

int CWorldContent::Save(const char* name, const void* header, int headerLength, const char* key) {
    char path[2 * kPathSize];
    // Load must be called with the same headerLength, because the header field is read only when
    // that length is positive and every later field would otherwise shift.
    if (!BuildPath(name, path) || headerLength < 0 || (headerLength > 0 && !header))
        return 0;
    return WriteWholeFile(path, &m_Cipher, key, m_bWide, [&](CFieldWriter* out) {
        out->U32(static_cast<uint32_t>(GetCount()));
        out->Field(m_szTitle, kTitleSize);
        out->U32(m_nBestScore);
        if (headerLength > 0)
            out->Field(header, headerLength);
        out->U32(m_nExtraValue);
        for (CPointerList::Node* node = m_Records.m_pHead; node && !out->Failed(); node = node->m_pNext) {
            StepSound();
            // Each record's Write stamps it with the lab's width and returns its byte count, or 0
            // on failure, which stops the loop through the sticky failure.
            out->Count(RecordOf(node)->Write(out->Stream(), key, out->KeyLength(), m_bWide));
        }
    });
}

int CWorldContent::Load(const char* name, void* header, int headerLength, const char* key) {
    // Zeroing here covers the cases where the path cannot be built or opened; LoadFrom zeroes
    // again for its direct callers.
    if (header && headerLength > 0)
        memset(header, 0, static_cast<size_t>(headerLength));
    char path[2 * kPathSize];
    if (!BuildPath(name, path))
        return 0;
    FILE* file = winapi::FileOpen(path, "rb");
    if (!file)
        return 0;
    const int total = LoadFrom(file, header, headerLength, key);
    fclose(file);
    return total;
}

int CWorldContent::LoadFrom(FILE* file, void* header, int headerLength, const char* key) {
    if (header && headerLength > 0)
        memset(header, 0, static_cast<size_t>(headerLength));
    if (!file || headerLength < 0 || (headerLength > 0 && !header))
        return 0;
    // The old records are deleted before anything is read, so once the stream is open, a failure
    // in the leading fields leaves the lab empty.
    Clear();
    m_bWide = ReadWideMark(file) ? 1 : 0;
    CFieldReader in(&m_Cipher, file, key);
    uint32_t count = 0;
    in.U32(&count);
    in.Field(m_szTitle, kTitleSize);
    // The stored title may fill all its bytes, so the last one is forced to a terminator.
    m_szTitle[kTitleSize - 1] = '\0';
    in.U32(&m_nBestScore);
    if (headerLength > 0)
        in.Field(header, headerLength);
    in.U32(&m_nExtraValue);
    if (in.Failed())
        return 0;
    // count comes from the file; records are added one at a time, so reading stops at the first
    // record the stream cannot supply.
    for (uint32_t i = 0; i < count; ++i) {
        CWorldContentRecord* record = AddRecord("");
        StepSound();
        const int read = record->Read(file, key, in.KeyLength(), m_bWide);
        if (read <= 0) {
            // The failing record holds nothing: those before it stay.
            Forget(record);
            return 0;
        }
        in.Count(read);
    }
    // AddRecord made each new record current; a finished load leaves none current.
    m_pCurrent = nullptr;
    return CappedTotal(in.Total());
}

// --- exported experiments ----------------------------------------------------------------------

int CWorldContent::ExportRecord(const char* path, const CWorldContentRecord* record, const void* header,
                                int headerLength, const char* key) {
    // The wide mark is still written when this lab is wide, which is how ImportFrom learns the
    // width the body was written in.
    if (!record || !path || headerLength < 0 || (headerLength > 0 && !header))
        return 0;
    return WriteWholeFile(path, &m_Cipher, key, m_bWide, [&](CFieldWriter* out) {
        if (headerLength > 0)
            out->Field(header, headerLength);
        StepSound();
        // Always the 80-byte name; the record keeps its own width.
        if (!out->Failed())
            out->Count(record->WriteFields(out->Stream(), key, out->KeyLength(), 0));
    });
}

int CWorldContent::ImportRecord(const char* path, CWorldContentRecord** out, void* header, int headerLength,
                                const char* key, int replace) {
    if (out)
        *out = nullptr;
    if (header && headerLength > 0)
        memset(header, 0, static_cast<size_t>(headerLength));
    FILE* file = path ? winapi::FileOpen(path, "rb") : nullptr;
    if (!file)
        return 0;
    const int total = ImportFrom(file, out, header, headerLength, key, replace);
    fclose(file);
    return total;
}

int CWorldContent::ImportFrom(FILE* file, CWorldContentRecord** out, void* header, int headerLength, const char* key,
                              int replace) {
    if (out)
        *out = nullptr;
    if (header && headerLength > 0)
        memset(header, 0, static_cast<size_t>(headerLength));
    if (!file || headerLength < 0 || (headerLength > 0 && !header))
        return 0;
    const bool bMarked = ReadWideMark(file);
    // The record is appended before reading so that Read has an object to fill; on failure, Forget
    // removes it again, which also leaves no record current.
    CWorldContentRecord* record = AddRecord("");
    CFieldReader in(&m_Cipher, file, key);
    if (headerLength > 0)
        in.Field(header, headerLength);
    StepSound();
    // Read is told narrow, matching the narrow name ExportRecord always writes.
    if (!in.Failed())
        in.Count(record->Read(file, key, in.KeyLength(), 0));
    if (in.Failed()) {
        Forget(record);
        return 0;
    }
    // The body was written in the exporting lab's width; the lab operations convert it.
    record->m_bWide = bMarked ? 1 : 0;
    if (replace) {
        // The search skips the new record itself; without a same-named record, the new one simply
        // stays at the end and current.
        if (CWorldContentRecord* same = FindRecord(record->m_szName, record)) {
            // The new record's node at the end is unlinked and the record is inserted at the old
            // record's node. Forget then unlinks the old record, so importing B into [A, B, C]
            // gives [A, B', C].
            m_Records.RemoveAt(CPointerList::Position{&m_Records, NodeOf(record)});
            m_Records.Insert(nullptr, record, CPointerList::Position{&m_Records, NodeOf(same)}, 1);
            StepSound();
            Forget(same);
            m_pCurrent = record;
        }
    }
    if (out)
        *out = record;
    return CappedTotal(in.Total());
}

// --- the record list ---------------------------------------------------------------------------

CWorldContentRecord* CWorldContent::AddRecord(const char* name) {
    // Each record keeps a pointer to the lab's cipher and starts in the lab's width.
    auto* record = new CWorldContentRecord(&m_Cipher);
    record->m_bWide = m_bWide;
    record->SetName(name);
    m_Records.Append(record);
    m_pCurrent = record;
    return record;
}

CWorldContentRecord* CWorldContent::GetRecord(int index) const {
    if (index < 0)
        return nullptr;
    int i = 0;
    for (CPointerList::Node* node = m_Records.m_pHead; node; node = node->m_pNext, ++i) {
        if (i == index)
            return RecordOf(node);
    }
    return nullptr;
}

std::vector<CWorldContentRecord*> CWorldContent::GetRecords() const {
    std::vector<CWorldContentRecord*> records;
    records.reserve(static_cast<size_t>(GetCount()));
    for (CPointerList::Node* node = m_Records.m_pHead; node; node = node->m_pNext)
        records.push_back(RecordOf(node));
    return records;
}

CWorldContentRecord* CWorldContent::FindRecord(const char* name, const CWorldContentRecord* skip) const {
    if (!name)
        return nullptr;
    for (CPointerList::Node* node = m_Records.m_pHead; node; node = node->m_pNext) {
        CWorldContentRecord* record = RecordOf(node);
        if (record != skip && strcmp(record->m_szName, name) == 0)
            return record;
    }
    return nullptr;
}

int CWorldContent::IndexOf(const CWorldContentRecord* record) const {
    int i = 0;
    for (CPointerList::Node* node = m_Records.m_pHead; node; node = node->m_pNext, ++i) {
        if (RecordOf(node) == record)
            return i;
    }
    return -1;
}

CPointerList::Node* CWorldContent::NodeOf(const CWorldContentRecord* record) const {
    for (CPointerList::Node* node = m_Records.m_pHead; node; node = node->m_pNext) {
        if (RecordOf(node) == record)
            return node;
    }
    return nullptr;
}

void CWorldContent::Forget(CWorldContentRecord* record) {
    for (CPointerList::Node* node = m_Records.m_pHead; node;) {
        // next is read before the node is unlinked, so the walk can continue past it.
        CPointerList::Node* next = node->m_pNext;
        if (RecordOf(node) == record)
            m_Records.RemoveAt(CPointerList::Position{&m_Records, node});
        node = next;
    }
    if (m_pCurrent == record)
        m_pCurrent = nullptr;
    delete record;
}

void CWorldContent::DeleteRecord(CWorldContentRecord* record) {
    // Only a listed record is deleted; any other pointer is left alone.
    if (!record || !NodeOf(record))
        return;
    StepSound();
    Forget(record);
}

int CWorldContent::ReplaceRecord(CWorldContentRecord* old, CWorldContentRecord* replacement) {
    CPointerList::Node* place = NodeOf(old);
    if (!place)
        return 0;
    // Replacing a record with itself succeeds without change; a null replacement changes nothing
    // and returns 0.
    if (old == replacement || !replacement)
        return replacement ? 1 : 0;
    // Any node already holding the replacement, such as the one AddRecord appended, is removed
    // first, so the replacement ends up in the list once.
    for (CPointerList::Node* node = m_Records.m_pHead; node;) {
        CPointerList::Node* next = node->m_pNext;
        if (RecordOf(node) == replacement)
            m_Records.RemoveAt(CPointerList::Position{&m_Records, node});
        node = next;
    }
    // The old node must hold the replacement before Forget runs, or Forget would unlink it along
    // with old's other nodes.
    place->m_data = replacement;
    StepSound();
    Forget(old);
    return 1;
}

int CWorldContent::MoveRecord(CWorldContentRecord* record, int down) {
    CPointerList::Node* node = NodeOf(record);
    if (!node)
        return 0;
    CPointerList::Node* other = down ? node->m_pNext : node->m_pPrev;
    if (!other)
        return down ? 1 : 0;
    // Node contents are swapped, not the nodes: with [A, B, C], moving B down gives [A, C, B], and
    // m_pCurrent still points at the same record.
    std::swap(node->m_data, other->m_data);
    return 1;
}

CWorldContentRecord* CWorldContent::GetRecordBeforeFirstOpen() const {
    for (CPointerList::Node* node = m_Records.m_pHead; node; node = node->m_pNext) {
        // A record of type 0 counts as open: with types [2, 2, 0, 0], the second record is
        // returned.
        if (RecordOf(node)->m_nType == 0)
            return node->m_pPrev ? RecordOf(node->m_pPrev) : nullptr;
    }
    return nullptr;
}

void CWorldContent::SetTypeAll(uint32_t type) {
    for (CPointerList::Node* node = m_Records.m_pHead; node; node = node->m_pNext)
        RecordOf(node)->m_nType = type;
}

void CWorldContent::Clear() {
    // A record held by two nodes is deleted once.
    std::vector<CWorldContentRecord*> records = GetRecords();
    std::sort(records.begin(), records.end());
    records.erase(std::unique(records.begin(), records.end()), records.end());
    // The nodes are emptied and the current record cleared before any record is deleted.
    m_Records.Empty();
    m_pCurrent = nullptr;
    for (CWorldContentRecord* record : records) {
        StepSound();
        delete record;
    }
}

void CWorldContent::Reset() {
    Clear();
    memset(m_szTitle, 0, sizeof m_szTitle);
    m_nBestScore = 0;
}

int CWorldContent::DumpContents(const char* path) {
    FILE* file = path ? winapi::FileOpen(path, "wt") : nullptr;
    if (!file)
        return 0;
    fputs("*** World Content File\n\n", file);
    int number = 1;
    for (CPointerList::Node* node = m_Records.m_pHead; node; node = node->m_pNext, ++number) {
        StepSound();
        fprintf(file, "\n%03d: %s", number, RecordOf(node)->m_szName);
    }
    // A failed close, which may lose buffered lines, yields 0.
    return fclose(file) == 0 ? 1 : 0;
}
