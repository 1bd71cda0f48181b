// Experiment record bodies from anywhere, walked narrow and wide: a refused body leaves an
// empty view; an accepted one has every field inside the data, whole link entries, and laid
// out again from its fields gives the input back byte for byte.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "game/files/ExperimentBody.h"

namespace {

// Expanding is the codec's own target; small scripts only, as a caller would expand them.
constexpr uint32_t kExpandLimit = 1024;

void Check(bool holds) {
    if (!holds)
        abort();
}

// Writes the value low byte first, so 0x01020304 becomes 04 03 02 01, the byte order the rebuilt
// body is compared against.
void AppendU32(std::vector<uint8_t>* bytes, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        bytes->push_back(static_cast<uint8_t>(value >> shift));
}

void AppendBytes(std::vector<uint8_t>* bytes, const uint8_t* start, size_t count) {
    bytes->insert(bytes->end(), start, start + count);
}

// Holds when start..start+count lies within data..data+size, computed from offsets so that
// start+count is never formed; start at data+size holds only for count 0.
bool Inside(const uint8_t* start, size_t count, const uint8_t* data, size_t size) {
    if (start < data || static_cast<size_t>(start - data) > size)
        return false;
    return count <= size - static_cast<size_t>(start - data);
}

// A refused Read must leave every accessor at zero or null, not a partly filled view.
void CheckEmpty(const CExperimentBody& body) {
    Check(!body.GetScript() && !body.GetScriptSize() && !body.GetLinkEntries() && !body.GetLinkSize() &&
          !body.GetDescription() && !body.GetDescLength() && !body.IsWide() && !body.GetTime() &&
          !body.GetGravity() && !body.GetDescriptionOffset() && !body.GetRest() && !body.GetRestSize());
}

void Walk(const uint8_t* data, size_t size, bool wide) {
    CExperimentBody body;
    if (!body.Read(data, size, wide)) {
        CheckEmpty(body);
        return;
    }
    // An accepted body must keep the width it was asked for, and each of its ranges must lie in
    // the input.
    Check(body.IsWide() == wide);
    Check(Inside(body.GetScript(), body.GetScriptSize(), data, size));
    Check(Inside(body.GetLinkEntries(), body.GetLinkSize(), data, size));
    Check(body.GetLinkSize() % CExperimentBody::kLinkEntryBytes == 0);
    Check(Inside(body.GetDescription(), body.GetDescriptionBytes(), data, size));
    Check(Inside(body.GetRest(), body.GetRestSize(), data, size));
    Check(body.GetDescription() == data + body.GetDescriptionOffset() + CExperimentBody::kFieldBytes);

    // Rebuilt in this order: script size and bytes, link size, five 32-bit words per link,
    // description length and units, time, gravity, then the rest; it must equal the input exactly.
    std::vector<uint8_t> again;
    AppendU32(&again, body.GetScriptSize());
    AppendBytes(&again, body.GetScript(), body.GetScriptSize());
    AppendU32(&again, body.GetLinkSize());
    for (uint32_t i = 0; i < body.GetLinkCount(); ++i) {
        CExperimentLink link{};
        Check(body.GetLink(i, &link) == 1);
        AppendU32(&again, link.m_nObjectID);
        AppendU32(&again, link.m_nPoint);
        AppendU32(&again, link.m_nPartnerObjectID);
        AppendU32(&again, link.m_nPartnerPoint);
        uint32_t value;
        // The float's bits are copied rather than converted, so any bit pattern, NaN included,
        // comes back unchanged.
        memcpy(&value, &link.m_fValue, sizeof value);
        AppendU32(&again, value);
    }
    CExperimentLink past{};
    // An index equal to the count is past the last link and must give 0.
    Check(body.GetLink(body.GetLinkCount(), &past) == 0);
    AppendU32(&again, body.GetDescLength());
    // Narrow units take one byte each and must fit in it; wide units take two, low byte first.
    for (uint32_t i = 0; i < body.GetDescLength(); ++i) {
        const uint16_t unit = body.GetDescriptionChar(i);
        again.push_back(static_cast<uint8_t>(unit));
        if (wide)
            again.push_back(static_cast<uint8_t>(unit >> 8));
        else
            Check(unit <= 0xFF);
    }
    Check(body.GetDescriptionChar(body.GetDescLength()) == 0);
    AppendU32(&again, body.GetTime());
    AppendU32(&again, body.GetGravity());
    AppendBytes(&again, body.GetRest(), body.GetRestSize());
    Check(again.size() == size && memcmp(again.data(), data, size) == 0);

    // A result of 0 must come without a buffer and a positive one with a buffer, which is released
    // with free.
    if (body.GetScriptSize() <= kExpandLimit) {
        uint8_t* expanded = nullptr;
        const int expandedSize = body.ExpandScript(&expanded);
        Check(expandedSize == 0 ? expanded == nullptr : expandedSize > 0 && expanded != nullptr);
        free(expanded);
    }
}

}  // namespace

// Each input is read both narrow and wide.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20))
        return 0;
    Walk(data, size, false);
    Walk(data, size, true);
    return 0;
}
