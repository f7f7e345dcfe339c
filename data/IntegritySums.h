// The integrity sums that the shipped data files must give, and what the shipped grid is.
#pragma once

#include <cstdint>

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

// The expected sum of "TabelKoordinat.CSV".
extern const std::int32_t SUMKOTA;

// True while the shipped grid is the demonstration grid made by tools/gridgen rather than the
// national hazard map; every output then says so.
extern const bool kDemonstrationGrid;
inline constexpr const char* kDemonstrationGridNotice =
    "DEMONSTRATION hazard grid, not the national hazard map: not for design.";

} // namespace kev
