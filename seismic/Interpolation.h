// The six hazard values at a site, interpolated from the four grid nodes around it.
#pragma once

#include "data/HazardGrid.h"

#include <optional>

namespace kev {

struct SiteHazard {
    double PGA = 0.0; // g
    double Ss = 0.0;  // g
    double S1 = 0.0;  // g
    double CRs = 0.0;
    double CR1 = 0.0;
    double TL = 0.0; // s, a whole number, at least 6
};

// True when (x, y) lies strictly inside the triangle (x1, y1), (x2, y2), (x3, y3), whatever the
// orientation of its corners. Points on an edge and every point of a degenerate triangle are
// outside.
bool InsideTria(double x, double y, double x1, double y1, double x2, double y2, double x3,
                double y3);

// Interpolates the site given in tenths of a degree (`xx`, `yy`); `Lintang`, the latitude in
// degrees, decides by its sign which rows enclose a site on a whole tenth. Returns nothing when
// the cell is not inside the grid: the sites accepted are 94.0 <= longitude < 142.0 and
// -12.0 < latitude < 8.0.
std::optional<SiteHazard> interpolateSite(const HazardGrid& grid, double xx, double yy,
                                          double Lintang);

} // namespace kev
