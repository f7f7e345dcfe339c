#include "data/PlaceTable.h"

#include "data/DataFiles.h"
#include "data/Routines.h"

#include <algorithm>

namespace kev {

std::string placeListEntry(const std::string& namakota, const std::string& kategori) {
    std::string entry(trimControls(namakota));
    // The first word found decides, in this order; the search is case-sensitive.
    if (kategori.find("Provinsi") != std::string::npos)
        entry += " (P)";
    else if (kategori.find("Kabupaten") != std::string::npos)
        entry += " (B)";
    else if (kategori.find("Kecamatan") != std::string::npos)
        entry += " (C)";
    return entry;
}

int completePlaceIndex(const std::vector<std::string>& list, std::string_view typed) {
    if (typed.empty())
        return -1;
    const auto lower = [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    const auto sameLetter = [&lower](char a, char b) { return lower(a) == lower(b); };
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string& entry = list[i];
        if (entry.size() >= typed.size() &&
            std::equal(typed.begin(), typed.end(), entry.begin(), sameLetter))
            return static_cast<int>(i);
    }
    return -1;
}

PlaceLoadResult loadPlaceTable(const std::filesystem::path& dir, std::int32_t expectedSum) {
    PlaceLoadResult result;
    result.list.emplace_back(kUserInputEntry);
    const auto path = dir / kPlaceFileName;

    std::error_code existsError;
    if (!std::filesystem::exists(path, existsError)) {
        // A missing file leaves the sum at 0, which the check refuses.
        result.message = kInvalidPlaceFileMessage;
        return result;
    }
    std::string contents;
    if (!readDataFile(path, contents, result.message)) {
        result.status = PlaceLoadStatus::FileError;
        return result;
    }

    std::uint32_t sum = 0; // wraps like a 32-bit register
    forEachRecord(contents, [&](const LineTokens& tokens) {
        const std::int32_t id = kev::stoi(tokens[1]);
        const std::string namakota(tokens[2]);
        const std::string kategori(tokens[3]);
        // A line whose id has no place in the table still counts in the list and the sum.
        if (PlaceTable::contains(id)) {
            KotaRec& record = result.table[id];
            record.id = id;
            record.namakota = namakota;
            record.kategori = kategori;
            record.bujur = kev::stof(tokens[4]);
            record.lintang = kev::stof(tokens[5]);
        }
        result.list.push_back(placeListEntry(namakota, kategori));
        sum += static_cast<std::uint32_t>(namakota.size()) +
               123u * static_cast<std::uint32_t>(kategori.size());
    });
    result.sum = static_cast<std::int32_t>(sum);
    if (result.sum != expectedSum) {
        result.message = kInvalidPlaceFileMessage;
        return result;
    }
    result.status = PlaceLoadStatus::Loaded;
    return result;
}

} // namespace kev
