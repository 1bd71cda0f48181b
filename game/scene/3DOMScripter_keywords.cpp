// The node keywords of object-model scripts, with the placement of a node by two tags.
#include <algorithm>
#include <cstring>

#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMScripter.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DObject.h"

namespace {

// Reads one node keyword and its arguments into an M3DOMObject. Integer keywords go through a
// table of member pointers, and the rest through a chain of comparisons. POSREL has three forms: a
// plain vector; ADD, whose vector is summed onto the current offset; and CONNECT, which sets the
// offset from a tag of the node and a tag of another node found by path. CONNECT places the two
// subtrees at once and records their tree in m_PlaceAtEnd, so the whole tree is placed once when
// the load ends. A keyword missing its value logs an error and leaves the field as it was.
constexpr char kNoTag[] = "NULL";
// BITS takes exactly this many characters, one per bit, with the first character as the highest
// bit.
constexpr int kBitFieldLength = 8;

// A keyword whose one argument is an integer stored in a field of the node.
struct NodeIntKeyword {
    const char* keyword;
    // ReadMOKeyword assigns through this member pointer, so one loop serves every entry.
    int32_t M3DOMObject::*field;
    // Logged when the keyword's value token is missing; the field then keeps its value.
    const char* missing;
};

// These keywords are matched by exact, case-sensitive comparison before the others. VALB and BITS
// both write m_nBits, so the later of the two in a block wins.
const NodeIntKeyword kNodeIntKeywords[] = {
    {"ID", &M3DOMObject::m_nTypeID, "M3DOMScripter::AddScriptMOs - ERROR: while getting ID!\n"},
    {"BKS", &M3DOMObject::m_nBKS, "M3DOMScripter::AddScriptMOs - ERROR: while getting 3D Value!\n"},
    {"VALN", &M3DOMObject::m_nValN, "M3DOMScripter::AddScriptMOs - ERROR: while getting INT Value!\n"},
    {"COUNT", &M3DOMObject::m_nCount, "M3DOMScripter::AddScriptMOs - ERROR: while getting a count value\n"},
    {"TAGSNAP", &M3DOMObject::m_nTagSnap, "M3DOMScripter::AddScriptMOs - ERROR: while getting a snap value\n"},
    {"CONNECTED_TO", &M3DOMObject::m_nConnectedTo,
     "M3DOMScripter::AddScriptMOs - ERROR: while getting a connected ID value\n"},
    {"FIXED", &M3DOMObject::m_nFixed, "M3DOMScripter::AddScriptMOs - ERROR: while getting a FIXED value\n"},
    {"UNLOCKED", &M3DOMObject::m_nUnlocked, "M3DOMScripter::AddScriptMOs - ERROR: while getting a UNLOCKED value\n"},
    {"VALB", &M3DOMObject::m_nBits, "M3DOMScripter::AddScriptMOs - ERROR: while getting a BYTE value\n"},
};

const char kMissingVector[] = "M3DOMScripter::AddScriptMOs - ERROR: while getting 3D Value!\n";

CVector3 Minus(const CVector3& a, const CVector3& b) {
    return CVector3(a.x - b.x, a.y - b.y, a.z - b.z);
}

}  // namespace

void M3DOMScripter::ReadMOKeyword(M3DOMObject* mo, const char* keyword, const char** pos, const char* end) {
    char value[kTokenSize];
    for (const NodeIntKeyword& entry : kNodeIntKeywords) {
        if (strcmp(keyword, entry.keyword) != 0)
            continue;
        if (GetNextToken(value, sizeof value, pos, end))
            mo->*entry.field = ParseInt(value);
        else
            Error(entry.missing);
        // A matched table keyword ends the item whether or not its value was read.
        return;
    }
    CVector3 vec;
    if (strcmp(keyword, "VALF") == 0) {
        if (GetNextToken(value, sizeof value, pos, end))
            mo->m_fValF = ParseFloat(value);
        else
            Error("M3DOMScripter::AddScriptMOs - ERROR: while getting FLOAT Value!\n");
    } else if (strcmp(keyword, "VELOCITY") == 0) {
        if (GetNextToken(value, sizeof value, pos, end))
            mo->m_fVelocity = ParseFloat(value);
        else
            Error("M3DOMScripter::AddScriptMOs - ERROR: while getting VELOCITY Value!\n");
    } else if (strcmp(keyword, "GOAL") == 0) {
        // Only the low byte is kept, so 300 becomes 44.
        if (GetNextToken(value, sizeof value, pos, end))
            mo->m_nGoal = static_cast<uint8_t>(ParseInt(value) & 0xFF);
        else
            Error("M3DOMScripter::AddScriptMOs - ERROR: while getting a Goal value\n");
    } else if (strcmp(keyword, "NAME") == 0) {
        if (GetNextToken(value, sizeof value, pos, end))
            mo->SetName(value);
        else
            Error("M3DOMScripter::AddScriptMOs - ERROR: while getting a Name\n");
    } else if (strcmp(keyword, "POS") == 0) {
        // POS makes the position absolute even when its vector fails to read; on success the
        // target is set equal to the new position.
        mo->m_bRelative = 0;
        if (ReadVector(&vec, pos, end)) {
            mo->m_vPos = vec;
            mo->m_vTarget = mo->m_vPos;
        } else {
            Error(kMissingVector);
        }
    } else if (strcmp(keyword, "POSREL") == 0) {
        ReadPosRel(mo, pos, end);
    } else if (strcmp(keyword, "ROT") == 0 || strcmp(keyword, "ROTREL") == 0) {
        // "ROT" has its terminator at index 3 and "ROTREL" has an 'R' there, which tells the two
        // apart. ROTREL sets m_bRotRel before its value is read.
        const bool bRelative = keyword[3] == 'R';
        if (bRelative)
            mo->m_bRotRel = 1;
        // The axis-order word ("xyz") is read and not used; without it the item ends.
        if (!GetNextToken(value, sizeof value, pos, end))
            return;
        if (ReadVector(&vec, pos, end))
            (bRelative ? mo->m_vRotRel : mo->m_vRot) = vec;
        else
            Error(kMissingVector);
    } else if (strcmp(keyword, "SCAL") == 0) {
        if (ReadVector(&vec, pos, end))
            mo->m_vScale = vec;
        else
            Error(kMissingVector);
    } else if (strcmp(keyword, "BITS") == 0) {
        ReadBits(mo, pos, end);
    }
    // Anything else is no keyword of a node and is passed over.
}

void M3DOMScripter::ReadPosRel(M3DOMObject* mo, const char** pos, const char* end) {
    mo->m_bRelative = 1;
    char word[kTokenSize];
    // Kept so that a first token other than CONNECT or ADD can be read again as the vector's x.
    const char* const afterKeyword = *pos;
    const char* const wordStart = GetNextToken(word, sizeof word, pos, end);
    if (wordStart && strcmp(word, "CONNECT") == 0) {
        char ownTag[kTokenSize];
        char path[kTokenSize];
        char otherTag[kTokenSize];
        // An incomplete CONNECT line only marks the node relative, and it logs nothing.
        if (GetNextToken(ownTag, sizeof ownTag, pos, end) && GetNextToken(path, sizeof path, pos, end) &&
            GetNextToken(otherTag, sizeof otherTag, pos, end))
            ConnectByTags(mo, ownTag, path, otherTag);
        return;
    }
    const bool bAdd = wordStart && strcmp(word, "ADD") == 0;
    // Rewinds because in "POSREL 1 2 3" the token just read is 1, which is part of the vector.
    if (!bAdd)
        *pos = afterKeyword;
    CVector3 vec;
    if (!ReadVector(&vec, pos, end)) {
        Error("M3DOMScripter::AddScriptMOs - ERROR: while getting VALUE!\n");
        return;
    }
    // ADD sums onto the current offset: (2,0,0) with ADD 1 0 0 gives (3,0,0).
    mo->m_vPosRel = bAdd ? CVector3(vec.x + mo->m_vPosRel.x, vec.y + mo->m_vPosRel.y, vec.z + mo->m_vPosRel.z) : vec;
    mo->m_vTargetRel = mo->m_vPosRel;
}

void M3DOMScripter::ConnectByTags(M3DOMObject* mo, const char* ownTag, const char* path, const char* otherTag) {
    mo->m_bRelative = 1;
    const ConnectionPoint* own = nullptr;
    // "NULL" as the own tag measures from the node's origin. An own tag that is named but not
    // found is logged and also falls back to the origin.
    if (strcmp(ownTag, kNoTag) != 0) {
        own = mo->FindTag(ownTag);
        if (!own)
            ErrorF("M3DOMScripter::AddScriptMOs - ERROR: Tag after CONNECT not found: %s", ownTag);
    }
    M3DOMObject* first = nullptr;
    M3DOMObject* other = mo->FindByPath(&first, path);
    // An unresolved path leaves the offset as it was, with the node already marked relative.
    if (!other)
        return;
    // The tags stand where placing the whole tree would put them at this line. They depend
    // only on the nodes from the root down to them, so only the two subtrees read are placed
    // now, each from the root down; the whole tree is placed once, when the load ends.
    M3DOMTree* tree = first ? first->m_pTree : mo->m_pTree;
    tree->PlaceSubtree(mo);
    tree->PlaceSubtree(other);
    // Each tree is recorded once, however many CONNECT lines touch it.
    if (std::find(m_PlaceAtEnd.begin(), m_PlaceAtEnd.end(), tree) == m_PlaceAtEnd.end())
        m_PlaceAtEnd.push_back(tree);
    const ConnectionPoint* meeting = other->FindTag(otherTag);
    // An unknown tag on the other node leaves the offset unchanged, although both subtrees have
    // been placed.
    if (!meeting)
        return;
    // The own tag's position is read after the placement, which moved it too.
    const CVector3 from = own ? own->m_vWorldPos : CVector3(0.0f, 0.0f, 0.0f);
    // The offset is the meeting tag's world position minus the own tag's: a meeting tag at (5,0,0)
    // and an own tag at (1,0,0) give (4,0,0).
    mo->m_vPosRel = Minus(meeting->m_vWorldPos, from);
    mo->ResetMoveTarget();
}

void M3DOMScripter::ReadBits(M3DOMObject* mo, const char** pos, const char* end) {
    char field[kTokenSize];
    if (!GetNextToken(field, sizeof field, pos, end)) {
        Error("M3DOMScripter::AddScriptMOs - ERROR: no bit field");
        return;
    }
    // A field of any other length is rejected whole, and m_nBits keeps its value.
    if (strlen(field) != kBitFieldLength) {
        Error("M3DOMScripter::AddScriptMOs - ERROR: while getting a 8 bit field\n");
        return;
    }
    int32_t bits = 0;
    for (int i = 0; i < kBitFieldLength; ++i) {
        const char c = field[i];
        // Character i sets bit 7 - i, so "10000001" gives 129. A character other than 0 or 1 is
        // logged and counts as 0.
        if (c == '1')
            bits |= 1 << (kBitFieldLength - 1 - i);
        else if (c != '0')
            ErrorF("M3DOMScripter::AddScriptMOs - ERROR: %d is not a bit\n", c - '0');
    }
    // Stored even when some characters were logged as no bit.
    mo->m_nBits = bits;
}
