// Loading the hazard grid from "TABVAL.BIN", or from the two text files that the binary file is
// then written from, each source checked against its integrity sums.
#pragma once

#include "data/HazardGrid.h"
#include "data/IntegritySums.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace kev {

inline constexpr const char* kPgaFileName = "PGA-SS-S1.CSV";
inline constexpr const char* kTlFileName = "TL.CSV";
inline constexpr const char* kBinaryGridFileName = "TABVAL.BIN";
inline constexpr std::size_t kBinaryGridBytes = HazardGrid::kValueCount * sizeof(double);

inline constexpr const char* kInvalidDataFileMessage =
    "Invalid Data File. Please re-install the program.";

// A running integrity sum: the integer part wraps like a 32-bit register.
struct IntegritySum {
    std::int32_t integer = 0;
    double real = 0.0;
};

enum class GridLoadStatus {
    Loaded,           // `grid` is filled and checked
    IntegrityFailure, // a sum did not match; `message` is kInvalidDataFileMessage
    FileError,        // a file could not be opened or read; `message` is the system's text
};

struct GridLoadResult {
    GridLoadStatus status = GridLoadStatus::FileError;
    HazardGrid grid;
    std::string message;
    bool fromBinary = false;
    // Loaded from the text files, but "TABVAL.BIN" could not be written (or was refused): the grid
    // is complete and checked, and this holds the system's text. No partial file is left behind.
    std::string binaryWriteError;
};

// Loads the grid from the folder `dir`: "TABVAL.BIN" when it exists, otherwise the two text files,
// whose grid must give the binary sums as well as their own before "TABVAL.BIN" is written from
// it for the next start. `binaryGridPath` puts "TABVAL.BIN" elsewhere (see locateData).
GridLoadResult loadHazardGrid(const std::filesystem::path& dir, const GridSums& expected,
                              const std::filesystem::path& binaryGridPath = {});

// Reads "PGA-SS-S1.CSV" (slots 1..5) and "TL.CSV" (slot 6) of `dir` into `grid` and forms their
// sums, without checking them. Returns false with the system's text on a file error.
bool readGridText(const std::filesystem::path& dir, HazardGrid& grid, IntegritySum& pgaSum,
                  IntegritySum& tlSum, std::string& error);

// The integrity sum of a grid as "TABVAL.BIN" stores it.
IntegritySum binaryGridSum(const HazardGrid& grid);

// The sums the files of `dir` give: both text files, and the binary file they would produce. For
// installing another grid. Returns false with the system's text on a file error.
bool measureGridSums(const std::filesystem::path& dir, GridSums& sums, std::string& error);

} // namespace kev
