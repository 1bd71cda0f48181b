/*
 * Writes lab files through the game's own container: SetLabPlace points it at a folder and suffix,
 * LabHeader builds the header, AddLabRecords fills the records, and WriteLabFile does all three
 * and saves under the key.
 */
#include "tests/support/LabFiles.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "game/files/WorldContentRecord.h"

void SetLabPlace(CWorldContent* lab, const std::string& folder) {
    lab->SetDirectory((folder + "/").c_str());
    lab->SetSuffix(".zql");
}

CLabHeader LabHeader(const std::string& creator, const std::string& version) {
    CLabHeader header{};
    // The header starts zeroed, so a shorter text ends in zero bytes; one that fills the field has
    // no terminator.
    memcpy(header.szCreator, creator.data(), std::min(creator.size(), sizeof header.szCreator));
    // Five bytes: the text without its terminator.
    memcpy(header.szProgramVersion, "V1.00", 5);
    memcpy(header.szFormatVersion, version.data(), std::min(version.size(), sizeof header.szFormatVersion));
    return header;
}

bool AddLabRecords(CWorldContent* lab, const std::vector<LabFileRecord>& records) {
    for (const LabFileRecord& record : records) {
        CWorldContentRecord* added = lab->AddRecord(record.name.c_str());
        if (!added)
            return false;
        // An empty body is no append at all: the container refuses one of no bytes.
        const auto size = static_cast<uint32_t>(record.body.size());
        if (size > 0 && added->Append(record.body.data(), size) != size)
            return false;
    }
    return true;
}

bool WriteLabFile(const std::string& folder, const std::string& name, const CLabHeader& header,
                  const std::vector<LabFileRecord>& records, const char* key, bool wide) {
    std::error_code failure;
    std::filesystem::create_directories(folder, failure);
    if (failure)
        return false;
    CWorldContent lab;
    SetLabPlace(&lab, folder);
    lab.m_bWide = wide ? 1 : 0;
    // The width is set before any record is added, and a failed record skips the save.
    return AddLabRecords(&lab, records) && lab.Save(name.c_str(), &header, sizeof header, key) > 0;
}
