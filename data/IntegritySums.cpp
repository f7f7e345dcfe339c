// The expected integrity sums of the shipped data files, all in this one file. When the data
// files change, print their sums with `kevcalc --print-sums` and paste them here.

#include "data/IntegritySums.h"

namespace kev {

// The demonstration grid made by tools/gridgen, and the place table built by tools/places.
const std::int32_t SUMPGA1 = 270853;
const double SUMPGA2 = 272592.98400000116;
const std::int32_t SUMTL1 = 12365420;
const double SUMTL2 = 12365420;
const std::int32_t SUMBIN1 = 1426444;
const double SUMBIN2 = 1423016.9840000966;

const std::int32_t SUMKOTA = 4567794;

const bool kDemonstrationGrid = true;

GridSums shippedGridSums() {
    return {SUMPGA1, SUMPGA2, SUMTL1, SUMTL2, SUMBIN1, SUMBIN2};
}

} // namespace kev
