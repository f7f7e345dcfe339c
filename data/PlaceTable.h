// The table of named places and the place list offered to the user.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kev {

inline constexpr const char* kPlaceFileName = "TabelKoordinat.CSV";
inline constexpr const char* kInvalidPlaceFileMessage =
    "Invalid Data Koordinat Kota. Please re-install the program.";
// Entry 0 of the place list: the user's own coordinates, with no record.
inline constexpr const char* kUserInputEntry = "Input Pemakai";

// One named place.
struct KotaRec {
    std::int32_t id = 0;  // 1..6500, its index in the table
    std::string namakota; // as the file gives it, blanks kept
    std::string kategori;
    double bujur = 0.0;   // longitude, degrees east
    double lintang = 0.0; // latitude, degrees, south negative
};

// TABKOTA: records 1..6500; a record whose id the file does not name stays cleared.
class PlaceTable {
public:
    static constexpr int kCapacity = 6500;

    PlaceTable() : records_(kCapacity + 1) {}

    static constexpr bool contains(std::int64_t id) { return id >= 1 && id <= kCapacity; }
    const KotaRec& operator[](int id) const { return records_[static_cast<std::size_t>(id)]; }
    KotaRec& operator[](int id) { return records_[static_cast<std::size_t>(id)]; }

private:
    std::vector<KotaRec> records_; // index 0 unused
};

enum class PlaceLoadStatus {
    Loaded,           // table and list filled, the sum matched
    IntegrityFailure, // missing file or sum mismatch; `message` is kInvalidPlaceFileMessage
    FileError,        // the file exists but cannot be read; `message` is the system's text
};

struct PlaceLoadResult {
    PlaceLoadStatus status = PlaceLoadStatus::IntegrityFailure;
    PlaceTable table;
    // The place list: kUserInputEntry, then one entry per data line in file order, each text
    // found once only (distinctPlaceTexts).
    std::vector<std::string> list;
    // The name of each entry of `list`, as placeListEntry gives it: what a run shows as its place.
    std::vector<std::string> names;
    std::int32_t sum = 0; // the integrity sum the file gave
    std::string message;
};

// Loads "TabelKoordinat.CSV" from `dir` and checks it against `expectedSum`.
PlaceLoadResult loadPlaceTable(const std::filesystem::path& dir, std::int32_t expectedSum);

// The name of a place in the list: its name trimmed, and the suffix its category calls for,
// " (P)" for a province, " (B)" for a regency, " (C)" for a district.
std::string placeListEntry(const std::string& namakota, const std::string& kategori);

// A place of the list, as its entry names it and where it lies.
struct ListedPlace {
    std::string name; // placeListEntry
    double bujur = 0.0;
    double lintang = 0.0;
};

// The list texts of `places`, in their order. A name that no other place shares is its own text.
// A name that several share is followed by the place's longitude and latitude, rounded to two
// decimals, or to as many more up to four as tell those places apart: "Sukamaju (C) [107.61,
// -6.92]". Places that not even four decimals tell apart are numbered after that in list order,
// " #1", " #2". Names hold no comma, so no such text is ever another place's name.
std::vector<std::string> distinctPlaceTexts(const std::vector<ListedPlace>& places);

// The place a run names when the place list shows `text` with entry `index` chosen: the entry's
// name when `text` is that entry's text, else `text` as it stands (typed, or entry 0).
std::string_view placeNameOfText(const std::vector<std::string>& list,
                                 const std::vector<std::string>& names, int index,
                                 std::string_view text);

// Completion of a typed place name: the index in `list` (entry 0 included) of the first entry
// that starts with `typed`, ASCII letter case ignored; -1 when none does or `typed` is empty.
int completePlaceIndex(const std::vector<std::string>& list, std::string_view typed);

} // namespace kev
