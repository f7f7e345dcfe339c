// The expected integrity sums and digest of the shipped data files, all in this one file. When the
// data files change, print them with `kevcalc --print-sums` and paste them here.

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

const char* const kShippedGridDigest =
    "27d9ad59469520e29f0b756b0a349065dc634316624602f6d9829fe01e1acb2f";

GridSums shippedGridSums() {
    return {SUMPGA1, SUMPGA2, SUMTL1, SUMTL2, SUMBIN1, SUMBIN2};
}

GridProof shippedGridProof() {
    // A digest that is no hex text matches no grid.
    return {shippedGridSums(), digestFromHex(kShippedGridDigest).value_or(Sha256Digest{})};
}

GridIdentity shippedGridIdentity() {
    return {kShippedGridName, kShippedGridDigest, kDemonstrationGrid};
}

} // namespace kev
