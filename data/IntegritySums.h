// The integrity sums that the shipped data files must give.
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

} // namespace kev
