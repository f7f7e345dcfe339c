/*
 * Turns the place file into a table looked up by id and two parallel lists for the user's choice,
 * and answers lookups on those lists. The loader reads record by record, but the list texts are
 * made only after the last one, since whether a name needs its coordinates depends on every other
 * name. The list and the names share their indexes, with entry 0 for the user's own coordinates,
 * and the lookup of a name by index relies on that.
 */
#include "data/PlaceTable.h"

#include "data/DataFiles.h"
#include "data/Format.h"
#include "data/Routines.h"
#include "data/TextEncoding.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <string_view>

namespace kev {

std::string placeListEntry(const std::string& namakota, const std::string& kategori) {
    // Only bytes up to 32 are trimmed, so no UTF-8 letter is cut. A category with none of the
    // three words leaves the name without a suffix.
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

namespace {

constexpr int kFewestDecimals = 2;
constexpr int kMostDecimals = 4; // the file's own precision

std::string withCoordinates(const ListedPlace& place, int decimals) {
    return place.name + " [" + formatFixed(place.bujur, 0, decimals) + ", " +
           formatFixed(place.lintang, 0, decimals) + "]";
}

// The texts of the places at `members` (indexes into `places`), which share one name.
void tellApart(const std::vector<ListedPlace>& places, const std::vector<std::size_t>& members,
               std::vector<std::string>& texts) {
    std::map<std::string, std::vector<std::size_t>> byText;
    // All places of the name get the same number of decimals: longitudes 107.612 and 107.614 on
    // one latitude both read 107.61, so both are shown with three.
    for (int decimals = kFewestDecimals; decimals <= kMostDecimals; ++decimals) {
        byText.clear();
        for (const std::size_t i : members)
            byText[withCoordinates(places[i], decimals)].push_back(i);
        if (byText.size() == members.size())
            break;
    }
    // Holds the grouping of the last round tried. Only places still sharing a text are numbered;
    // of three places, two on one spot get #1 and #2 and the third keeps its plain text.
    for (const auto& [text, same] : byText) {
        for (std::size_t k = 0; k < same.size(); ++k)
            texts[same[k]] = same.size() == 1 ? text : text + " #" + std::to_string(k + 1);
    }
}

} // namespace

std::vector<std::string> distinctPlaceTexts(const std::vector<ListedPlace>& places) {
    std::vector<std::string> texts(places.size());
    // The places in the order of their names, those of one name in file order: one sort, where
    // a map of names would make a list for each.
    std::vector<std::size_t> order(places.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&places](std::size_t a, std::size_t b) {
        return places[a].name < places[b].name;
    });
    // Each pass takes one run of equal names, from start up to but not including end. The suffix
    // is part of the name, so a regency and a district of the same name do not meet here.
    for (std::size_t start = 0, end = 0; start < order.size(); start = end) {
        const std::string& name = places[order[start]].name;
        end = start + 1;
        while (end < order.size() && places[order[end]].name == name)
            ++end;
        if (end - start == 1)
            texts[order[start]] = name;
        else
            tellApart(places, {order.begin() + start, order.begin() + end}, texts);
    }
    return texts;
}

std::string_view placeNameOfText(const std::vector<std::string>& list,
                                 const std::vector<std::string>& names, int index,
                                 std::string_view text) {
    // The returned view points into `text` or into `names`, and is good only as long as its
    // source.
    if (index < 0 || static_cast<std::size_t>(index) >= list.size() ||
        static_cast<std::size_t>(index) >= names.size() ||
        list[static_cast<std::size_t>(index)] != text)
        return text;
    return names[static_cast<std::size_t>(index)];
}

int completePlaceIndex(const std::vector<std::string>& list, std::string_view typed) {
    // An empty prefix would match entry 0.
    if (typed.empty())
        return -1;
    // Bytes outside A to Z pass unchanged, so accented letters must match exactly.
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
    // The status starts as IntegrityFailure, so the early returns for a missing file and a wrong
    // sum set only the message.
    PlaceLoadResult result;
    result.list.emplace_back(kUserInputEntry);
    result.names.emplace_back(kUserInputEntry);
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

    // Unsigned, because signed overflow is undefined. A name of 8 bytes and a category of 9 add 8
    // + 123 * 9 = 1115.
    std::uint32_t sum = 0; // wraps like a 32-bit register
    std::vector<ListedPlace> listed;
    forEachRecord(contents, [&](const LineTokens& tokens) {
        // Text that starts with no number gives 0, which is outside the table.
        const std::int32_t id = kev::stoi(tokens[1]);
        // The file is 8-bit (Latin-1); its sum counts its bytes, the program keeps UTF-8.
        sum += static_cast<std::uint32_t>(tokens[2].size()) +
               123u * static_cast<std::uint32_t>(tokens[3].size());
        const std::string namakota = latin1ToUtf8(tokens[2]);
        const std::string kategori = latin1ToUtf8(tokens[3]);
        ListedPlace place{placeListEntry(namakota, kategori), kev::stof(tokens[4]),
                          kev::stof(tokens[5])};
        // A line whose id has no place in the table still counts in the list and the sum.
        if (PlaceTable::contains(id)) {
            // When an id comes twice the later record replaces the earlier one here, while both
            // stay in the list.
            KotaRec& record = result.table[id];
            record.id = id;
            record.namakota = namakota;
            record.kategori = kategori;
            record.bujur = place.bujur;
            record.lintang = place.lintang;
        }
        // Must come before the move below, which empties the place's name.
        result.names.push_back(place.name);
        listed.push_back(std::move(place));
    });
    std::vector<std::string> texts = distinctPlaceTexts(listed);
    result.list.insert(result.list.end(), std::make_move_iterator(texts.begin()),
                       std::make_move_iterator(texts.end()));
    result.sum = static_cast<std::int32_t>(sum);
    // After a mismatch the table and lists remain filled, so the status must be looked at before
    // they are used.
    if (result.sum != expectedSum) {
        result.message = kInvalidPlaceFileMessage;
        return result;
    }
    result.status = PlaceLoadStatus::Loaded;
    return result;
}

} // namespace kev
