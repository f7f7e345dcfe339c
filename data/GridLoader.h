// Loading the hazard grid from its cache "TABVAL.BIN", or from the two text files that the cache is
// then written from. The text files are checked against the grid's proof (the shipped grid's sums,
// and the digest of every grid); the cache carries the digest of the grid it was made from and a
// check of its own bytes, and one that fails either is made again from the text files.
#pragma once

#include "data/HazardGrid.h"
#include "data/IntegritySums.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>

namespace kev {

inline constexpr const char* kPgaFileName = "PGA-SS-S1.CSV";
inline constexpr const char* kTlFileName = "TL.CSV";
inline constexpr const char* kBinaryGridFileName = "TABVAL.BIN";
// The cache: a header (what it is, the digest of its grid, the check of its values, the folder of
// the text files), then the grid's values as little-endian doubles in the order of HazardGrid.
inline constexpr std::size_t kBinaryGridHeaderBytes = 4096;
inline constexpr std::size_t kBinaryGridValueBytes = HazardGrid::kValueCount * sizeof(double);
inline constexpr std::size_t kBinaryGridBytes = kBinaryGridHeaderBytes + kBinaryGridValueBytes;

inline constexpr const char* kInvalidDataFileMessage =
    "Invalid Data File. Please re-install the program.";

// A running integrity sum: the integer part wraps like a 32-bit register.
struct IntegritySum {
    std::int32_t integer = 0;
    double real = 0.0;
};

enum class GridLoadStatus {
    Loaded,           // `grid` is filled and checked
    IntegrityFailure, // the text files failed the proof: a sum, the digest or a rule of the grid
    FileError,        // a file could not be opened or read; `message` names it and its folder
};

// Where the cache of a grid is read and written.
struct GridCachePlace {
    GridCachePlace() = default;
    GridCachePlace(std::filesystem::path at) : path(std::move(at)) {}
    std::filesystem::path path; // empty: "TABVAL.BIN" beside the text files
    // No folder may keep it: the grid is read from the text files at every start and kept in
    // memory only.
    bool inMemoryOnly = false;
    // The cache folder of the user: after a new cache is written there, the caches in it of grids
    // no longer present, or older than the program, are removed.
    bool sweepFolder = false;
};

struct GridLoadResult {
    GridLoadStatus status = GridLoadStatus::FileError;
    HazardGrid grid;
    // IntegrityFailure: kInvalidDataFileMessage for a grid with sums (the shipped grid), else the
    // rule broken; FileError: the file, its folder and the system's text.
    std::string message;
    // IntegrityFailure: which files, in which folder, failed.
    std::string detail;
    bool fromBinary = false;
    // Loaded from the text files, but "TABVAL.BIN" could not be written (or was refused): the grid
    // is complete and checked, and this holds the system's text. No partial file is left behind.
    std::string binaryWriteError;
    // One line for standard error: a damaged cache was made again, or no cache is kept.
    std::string cacheNote;
};

// Loads the grid from the folder `dir`: from its cache when that holds the grid of `proof` and
// passes its own check; otherwise from the two text files, which must pass `proof`, before the
// cache is written from them for the next start. With sums in `proof` the text files are read as
// the shipped ones are, by position; without, by the names in their header lines, and every node
// of the grid must be given once with plausible values (readCheckedGrid).
GridLoadResult loadHazardGrid(const std::filesystem::path& dir, const GridProof& proof,
                              const GridCachePlace& cache = {});

// The SHA-256 of the grid's values as the cache holds them: every value, in its place.
Sha256Digest gridDigest(const HazardGrid& grid);

// Reads "PGA-SS-S1.CSV" (slots 1..5) and "TL.CSV" (slot 6) of `dir` into `grid` and forms their
// sums, without checking them. Every line that is not empty must have the fields of the shipped
// files (7 and 3). Returns false with the system's text on a file error, and with the file, the
// line and the rule on a line of another field count.
bool readGridText(const std::filesystem::path& dir, HazardGrid& grid, IntegritySum& pgaSum,
                  IntegritySum& tlSum, std::string& error);

// The integrity sum of a grid as "TABVAL.BIN" stores it.
IntegritySum binaryGridSum(const HazardGrid& grid);

// The sums and the digest the text files of `dir` give, read as the shipped files are. Returns
// false with the file's error on a file error or a line of another field count.
bool measureGridProof(const std::filesystem::path& dir, GridProof& proof, std::string& error);

} // namespace kev
