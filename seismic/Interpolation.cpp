#include "seismic/Interpolation.h"

#include <array>
#include <cmath>

namespace kev {

namespace {

constexpr double kPlateauTolerance = 0.0001;
constexpr double kSsPlateau = 1.5;
constexpr double kS1Plateau = 0.6;
constexpr double kShortestTL = 6.0;

struct Cell {
    int xx1, xx2, yy1, yy2;
    double rx, ry;
};

// The grid cell around the site, or nothing when it is not wholly inside the grid. The bounds are
// tested on the truncated doubles, so a coordinate too large for an index is refused too.
std::optional<Cell> cellOf(double xx, double yy, double Lintang) {
    double west = std::trunc(xx);
    // Truncation rounds a southern latitude up, so there it gives the north row.
    const double truncatedRow = std::trunc(yy);
    double south = Lintang < 0 ? truncatedRow - 1 : truncatedRow;
    // A site on the grid's east, north or south edge is a node of the cell inside it, as one on
    // the west edge is.
    if (xx == HazardGrid::kLonLast)
        west = HazardGrid::kLonLast - 1;
    if (yy == HazardGrid::kLatLast)
        south = HazardGrid::kLatLast - 1;
    if (yy == HazardGrid::kLatFirst)
        south = HazardGrid::kLatFirst;
    if (!(west >= HazardGrid::kLonFirst && west + 1 <= HazardGrid::kLonLast &&
          south >= HazardGrid::kLatFirst && south + 1 <= HazardGrid::kLatLast))
        return std::nullopt;
    Cell cell{};
    cell.xx1 = static_cast<int>(west);
    cell.xx2 = cell.xx1 + 1;
    cell.yy1 = static_cast<int>(south);
    cell.yy2 = cell.yy1 + 1;
    cell.rx = (xx - cell.xx1) / (cell.xx2 - cell.xx1);
    cell.ry = (yy - cell.yy1) / (cell.yy2 - cell.yy1);
    return cell;
}

// Corner values of one slot: south-west, south-east, north-west, north-east.
using Corners = std::array<double, 4>;

Corners cornersOf(const HazardGrid& grid, const Cell& c, int slot) {
    return {grid.at(c.xx1, c.yy1, slot), grid.at(c.xx2, c.yy1, slot), grid.at(c.xx1, c.yy2, slot),
            grid.at(c.xx2, c.yy2, slot)};
}

// Formed at extended precision and rounded once: in plain doubles a cell whose four TL corners
// hold the same whole number gives one unit in the last place less at some sites, and the
// truncation of TL then loses a whole second.
double bilinear(const Corners& v, const Cell& c) {
    const long double rx = c.rx;
    const long double ry = c.ry;
    const long double value = (1.0L - rx) * v[0] * (1.0L - ry) + v[1] * rx * (1.0L - ry) +
                              (1.0L - rx) * v[2] * ry + v[3] * rx * ry;
    return static_cast<double>(value);
}

// Inside a triangle of three corners that all lie on the plateau, the value is the plateau
// itself: the bilinear surface would dip below it towards the fourth corner. The four triangles
// are the two halves of each diagonal, tried in this order.
bool onPlateau(const Corners& v, const Cell& c, double xx, double yy, double plateau) {
    const auto near = [&](int corner) {
        return std::fabs(v[static_cast<std::size_t>(corner)] - plateau) < kPlateauTolerance;
    };
    const double x1 = c.xx1, x2 = c.xx2, y1 = c.yy1, y2 = c.yy2;
    if (near(0) && near(1) && near(2) && InsideTria(xx, yy, x1, y1, x2, y1, x1, y2))
        return true;
    if (near(1) && near(3) && near(2) && InsideTria(xx, yy, x2, y1, x2, y2, x1, y2))
        return true;
    if (near(0) && near(3) && near(2) && InsideTria(xx, yy, x1, y1, x2, y2, x1, y2))
        return true;
    return near(0) && near(1) && near(3) && InsideTria(xx, yy, x1, y1, x2, y1, x2, y2);
}

} // namespace

bool InsideTria(double x, double y, double x1, double y1, double x2, double y2, double x3,
                double y3) {
    const double l1 = (x - x1) * (y3 - y1) - (x3 - x1) * (y - y1);
    const double l2 = (x - x2) * (y1 - y2) - (x1 - x2) * (y - y2);
    const double l3 = (x - x3) * (y2 - y3) - (x2 - x3) * (y - y3);
    return (l1 > 0 && l2 > 0 && l3 > 0) || (l1 < 0 && l2 < 0 && l3 < 0);
}

std::optional<SiteHazard> interpolateSite(const HazardGrid& grid, double xx, double yy,
                                          double Lintang) {
    const auto cell = cellOf(xx, yy, Lintang);
    if (!cell)
        return std::nullopt;

    SiteHazard site;
    site.PGA = bilinear(cornersOf(grid, *cell, SlotPGA), *cell);

    const Corners ss = cornersOf(grid, *cell, SlotSs);
    site.Ss = onPlateau(ss, *cell, xx, yy, kSsPlateau) ? kSsPlateau : bilinear(ss, *cell);

    const Corners s1 = cornersOf(grid, *cell, SlotS1);
    site.S1 = onPlateau(s1, *cell, xx, yy, kS1Plateau) ? kS1Plateau : bilinear(s1, *cell);

    site.CRs = bilinear(cornersOf(grid, *cell, SlotCRs), *cell);
    site.CR1 = bilinear(cornersOf(grid, *cell, SlotCR1), *cell);

    // A whole number of seconds, never below 6 (a node without a value holds 0).
    const double wholeTL = std::trunc(bilinear(cornersOf(grid, *cell, SlotTL), *cell));
    site.TL = wholeTL > kShortestTL ? wholeTL : kShortestTL;
    return site;
}

} // namespace kev
