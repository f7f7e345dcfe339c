// Many sites in one go: a CSV of sites in, a CSV of hazard and design values out.
#pragma once

#include "data/HazardGrid.h"

#include <iosfwd>
#include <string_view>

namespace kev {

// Reads rows "lon,lat[,class]" from `input` (a header line whose first field is not a number is
// skipped, so are empty lines) and writes one CSV row per site and class to `out`: the hazard
// values, FPGA, PGAm and the design values. `defaultClass` (0 for all, 1..5) applies where a row
// names no class. A bad row is reported on `err` with its line number and skipped. Returns the
// number of bad rows.
int runBatch(const HazardGrid& grid, std::string_view input, int defaultClass, std::ostream& out,
             std::ostream& err);

// The class number of a code "SA", "SBC", "SC", "SD", "SE" or "all" (any letter case), or -1.
int classFromCode(std::string_view code);

} // namespace kev
