// The expected integrity sums of the shipped data files, all in this one file. When the data
// files change, print their sums with `kevcalc --print-sums` and paste them here.

#include "IntegritySums.h"

#include <limits>

namespace kev {

// No hazard grid is shipped yet. Until one is, the real sums are not-a-number, which no file can
// match, so every grid is refused rather than accepted unchecked.
const std::int32_t SUMPGA1 = 0;
const double SUMPGA2 = std::numeric_limits<double>::quiet_NaN();
const std::int32_t SUMTL1 = 0;
const double SUMTL2 = std::numeric_limits<double>::quiet_NaN();
const std::int32_t SUMBIN1 = 0;
const double SUMBIN2 = std::numeric_limits<double>::quiet_NaN();

GridSums shippedGridSums() {
    return {SUMPGA1, SUMPGA2, SUMTL1, SUMTL2, SUMBIN1, SUMBIN2};
}

} // namespace kev
