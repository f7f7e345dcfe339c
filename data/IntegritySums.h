// The integrity sums that the shipped data files must give, and what the shipped grid is.
#pragma once

#include "data/Sha256.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kev {

// The expected sums of the three hazard grid files. The loader takes them as an argument so that
// tests load small grids with their own sums.
struct GridSums {
    std::int32_t pgaInteger = 0; // "PGA-SS-S1.CSV"
    double pgaReal = 0.0;
    std::int32_t tlInteger = 0; // "TL.CSV"
    double tlReal = 0.0;
    std::int32_t binaryInteger = 0; // "TABVAL.BIN"
    double binaryReal = 0.0;
};

extern const std::int32_t SUMPGA1;
extern const double SUMPGA2;
extern const std::int32_t SUMTL1;
extern const double SUMTL2;
extern const std::int32_t SUMBIN1;
extern const double SUMBIN2;

// The six constants above, for the loader.
GridSums shippedGridSums();

// What a grid must give before it is used: the shipped grid's sums (an installed grid has none)
// and the SHA-256 of the grid's values, which sees every value in its place.
struct GridProof {
    std::optional<GridSums> sums;
    Sha256Digest digest{};
};

// The SHA-256 of the shipped grid's values (see gridDigest), as `kevcalc --print-sums` prints it.
extern const char* const kShippedGridDigest;

// The shipped grid's sums and digest.
GridProof shippedGridProof();

// The grid the values of a run come from, as every output names it.
struct GridIdentity {
    std::string name;      // kShippedGridName, or the name it was installed under
    std::string digestHex; // the 64 hex digits of its digest
    bool demonstration = true;
};

// The name the shipped grid goes by (`--grid shipped`).
inline constexpr const char* kShippedGridName = "shipped";

GridIdentity shippedGridIdentity();

// The expected sum of "TabelKoordinat.CSV".
extern const std::int32_t SUMKOTA;

// True while the shipped grid is the demonstration grid made by tools/gridgen rather than the
// national hazard map; every output then says so.
extern const bool kDemonstrationGrid;
inline constexpr const char* kDemonstrationGridNotice =
    "DEMONSTRATION hazard grid, not the national hazard map: not for design.";

} // namespace kev
