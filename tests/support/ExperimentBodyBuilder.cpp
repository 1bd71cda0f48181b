/*
 * Lays out an experiment body field by field: the compressed script's size and bytes, the links'
 * byte count and entries, the description's unit count and units, then time and gravity. All
 * integers are little-endian. As each field starts, its offset into the bytes is recorded, so
 * tests can find or alter a single field.
 */
#include "tests/support/ExperimentBodyBuilder.h"

#include <cstdlib>
#include <cstring>

#include "game/files/LZWCodec.h"

namespace {

// Lowest byte first: 0x11223344 appends 44 33 22 11.
void AppendU32(std::vector<uint8_t>* bytes, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        bytes->push_back(static_cast<uint8_t>(value >> shift));
}

void AppendBytes(std::vector<uint8_t>* bytes, const std::vector<uint8_t>& more) {
    bytes->insert(bytes->end(), more.begin(), more.end());
}

// Copies the float's bit pattern unchanged, so 1.0f gives 0x3F800000.
uint32_t FloatBits(float value) {
    uint32_t bits;
    memcpy(&bits, &value, sizeof bits);
    return bits;
}

}  // namespace

std::vector<uint8_t> CompressObjectModelScript(const std::string& text) {
    const int length = static_cast<int>(text.size()) + 1;  // with the zero byte
    uint8_t* compressed = nullptr;
    const int size = CLZWCodec().Compress(&compressed, reinterpret_cast<const uint8_t*>(text.c_str()), length);
    // A size of zero or less from Compress gives an empty field; the codec's buffer is released
    // after the copy.
    std::vector<uint8_t> bytes(compressed, compressed + (size > 0 ? size : 0));
    free(compressed);
    return bytes;
}

ExperimentBodyBytes BuildExperimentBody(const ExperimentBodyParts& parts) {
    ExperimentBodyBytes body;
    std::vector<uint8_t>& bytes = body.bytes;
    auto begin = [&body](ExperimentBodyField field) {
        body.fieldOffsets[static_cast<int>(field)] = body.bytes.size();
    };

    const std::vector<uint8_t> script = CompressObjectModelScript(parts.script);
    begin(ExperimentBodyField::kScriptSize);
    AppendU32(&bytes, static_cast<uint32_t>(script.size()));
    begin(ExperimentBodyField::kScript);
    AppendBytes(&bytes, script);

    begin(ExperimentBodyField::kLinkSize);
    // Counts bytes, not links. Each entry below is five 4-byte values, so two links give 40.
    AppendU32(&bytes, static_cast<uint32_t>(parts.links.size() * CExperimentBody::kLinkEntryBytes));
    begin(ExperimentBodyField::kLinks);
    for (const CExperimentLink& link : parts.links) {
        AppendU32(&bytes, link.m_nObjectID);
        AppendU32(&bytes, link.m_nPoint);
        AppendU32(&bytes, link.m_nPartnerObjectID);
        AppendU32(&bytes, link.m_nPartnerPoint);
        AppendU32(&bytes, FloatBits(link.m_fValue));
    }

    begin(ExperimentBodyField::kDescLength);
    // Counts units with the zero: "ab" gives 3, stored as 3 bytes narrow or 6 wide.
    AppendU32(&bytes, static_cast<uint32_t>(parts.description.size() + 1));
    begin(ExperimentBodyField::kDescription);
    std::u16string withZero = parts.description;
    withZero.push_back(u'\0');
    for (const char16_t unit : withZero) {
        // A narrow body keeps only each unit's low byte, and a wide one adds the high byte after
        // it.
        bytes.push_back(static_cast<uint8_t>(unit));
        if (parts.wide)
            bytes.push_back(static_cast<uint8_t>(unit >> 8));
    }

    begin(ExperimentBodyField::kTime);
    AppendU32(&bytes, parts.time);
    begin(ExperimentBodyField::kGravity);
    AppendU32(&bytes, parts.gravity);
    return body;
}
