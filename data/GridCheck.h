// Reading a hazard grid that a user brings: the columns found by their names, every node of the
// grid's box given exactly once, and every value plausible.
#pragma once

#include "data/HazardGrid.h"

#include <cstddef>
#include <filesystem>
#include <string>

namespace kev {

// The plausible values of a grid node: accelerations in g from 0 up to the bounds below, the risk
// coefficients CRs and CR1 about 1, and TL in seconds.
inline constexpr double kGridPgaHighest = 3.0;
inline constexpr double kGridSsHighest = 4.0;
inline constexpr double kGridS1Highest = 2.0;
inline constexpr double kGridCrLowest = 0.5;
inline constexpr double kGridCrHighest = 1.5;
inline constexpr double kGridTlLowest = 1.0;
inline constexpr double kGridTlHighest = 20.0;

// The number of nodes of the grid's box: 481 longitudes by 201 latitudes.
inline constexpr std::size_t kGridNodeCount =
    std::size_t{HazardGrid::kLonCount} * HazardGrid::kLatCount;

enum class GridCheck {
    Passed,
    Refused,   // a rule of the grid is broken; the error names the file, the line and the rule
    FileError, // a file could not be read; the error names it and its folder
};

// Reads `pgaPath` (columns lon, lat, PGA, Ss, S1, CRs and CR1) and `tlPath` (lon, lat and TL) into
// `grid`. Each file's first line (after a UTF-8 byte order mark, if any) names its columns, in any
// order and letter case, separated by ',' or ';'; the lines after it give one node each, in any
// order (empty lines are skipped), with as many fields as the header has. Decimals are written
// with '.': a file of the semicolon dialect with decimal commas is refused as such. Every node of
// the box from 94.0 to 142.0 E and 12.0 S to 8.0 N, at 0.1 degree, must be given exactly once in
// each file, and each value must lie within the bounds above.
GridCheck readCheckedGrid(const std::filesystem::path& pgaPath, const std::filesystem::path& tlPath,
                          HazardGrid& grid, std::string& error);

} // namespace kev
