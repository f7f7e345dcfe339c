// Many sites in one go: a CSV of sites in, a CSV of hazard and design values out.
#pragma once

#include "data/HazardGrid.h"
#include "data/Routines.h"

#include <iosfwd>
#include <string_view>

namespace kev {

// How a batch ended.
struct BatchOutcome {
    int badRows = 0;
    // The input stopped before its end: a NUL byte (no text file) or a read error.
    bool inputFailed = false;
    // `out` failed; the run stopped at once.
    bool outputFailed = false;
};

// Reads rows "lon,lat[,class]" from `input` and writes one CSV row per site and class to `out`:
// the hazard values, FPGA, PGAm and the design values. A UTF-8 byte-order mark at the start is
// dropped; the first row that is not empty is a header, and skipped, when its first field is a
// column name "lon", "longitude" or "bujur" (any letter case); empty lines are skipped.
// `defaultClass` (0 for all, 1..5) applies where a row names no class. A bad row (a line longer
// than kMaxLineLength included) is reported on `err` with its line number and skipped. A NUL byte
// or a read error stops the run with a message on `err` naming `inputName`; so does a failure of
// `out`, without a message.
BatchOutcome runBatch(const HazardGrid& grid, LineReader& input, std::string_view inputName,
                      int defaultClass, std::ostream& out, std::ostream& err);

// The class number of a code "SA", "SBC", "SC", "SD", "SE" or "all" (any letter case), or -1.
int classFromCode(std::string_view code);

} // namespace kev
