#include "seismic/Interpolation.h"

#include "TestGrid.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kev {
namespace {

// The cell used below: south-west node (1000, -50), i.e. 100.0 E, 5.0 S.
constexpr int kWest = 1000;
constexpr int kSouth = -50;

// Sets one slot of the cell's corners: south-west, south-east, north-west, north-east.
void setCorners(HazardGrid& grid, int slot, double sw, double se, double nw, double ne) {
    grid.set(kWest, kSouth, slot, sw);
    grid.set(kWest + 1, kSouth, slot, se);
    grid.set(kWest, kSouth + 1, slot, nw);
    grid.set(kWest + 1, kSouth + 1, slot, ne);
}

// The site at (rx, ry) inside the cell, in tenths of a degree (southern latitude).
SiteHazard at(const HazardGrid& grid, double rx, double ry) {
    const double yy = kSouth + ry;
    const auto site = interpolateSite(grid, kWest + rx, yy, yy / 10);
    EXPECT_TRUE(site.has_value());
    return site.value_or(SiteHazard{});
}

TEST(InsideTria, StrictlyInsideWhateverTheOrientation) {
    EXPECT_TRUE(InsideTria(0.25, 0.25, 0, 0, 1, 0, 0, 1));
    EXPECT_TRUE(InsideTria(0.25, 0.25, 0, 1, 1, 0, 0, 0)); // clockwise
    EXPECT_FALSE(InsideTria(0.75, 0.75, 0, 0, 1, 0, 0, 1));
    EXPECT_FALSE(InsideTria(0.5, 0.5, 0, 0, 1, 0, 0, 1)); // on the hypotenuse
    EXPECT_FALSE(InsideTria(0.5, 0.0, 0, 0, 1, 0, 0, 1)); // on an edge
    EXPECT_FALSE(InsideTria(0.0, 0.0, 0, 0, 1, 0, 0, 1)); // a corner
    for (double x : {0.0, 0.5, 1.0, 2.0})
        EXPECT_FALSE(InsideTria(x, x, 0, 0, 1, 1, 3, 3)) << "collinear corners, x = " << x;
}

TEST(Interpolation, AcceptedAndRefusedSites) {
    const HazardGrid grid;
    const struct {
        double lon, lat;
        bool accepted;
    } cases[] = {
        {94.0, -6.0, true},    {141.95, -6.0, true},  {142.0, -6.0, true},  {93.99, -6.0, false},
        {142.01, -6.0, false}, {100.0, -11.95, true}, {100.0, -12.0, true}, {100.0, -12.01, false},
        {100.0, 7.95, true},   {100.0, 8.0, true},    {100.0, 8.01, false}, {142.0, 8.0, true},
        {94.0, -12.0, true},   {100.0, 0.0, true},    {1e12, -6.0, false},  {100.0, -1e12, false},
        {0.0, 0.0, false},     {NAN, -6.0, false},    {100.0, NAN, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(interpolateSite(grid, c.lon * 10, c.lat * 10, c.lat).has_value(), c.accepted)
            << c.lon << ", " << c.lat;
}

TEST(Interpolation, RowsAroundTheEquator) {
    HazardGrid grid;
    grid.set(1000, 0, SlotPGA, 1.0); // only this node holds a value
    // Latitude 0 uses rows 0 and 1 with ry = 0: the node weighs (1 - rx).
    EXPECT_DOUBLE_EQ(interpolateSite(grid, 1000.5, 0.0, 0.0)->PGA, 0.5);
    // Latitude -0.05 uses rows -1 and 0 with ry = 0.5.
    EXPECT_DOUBLE_EQ(interpolateSite(grid, 1000.5, -0.5, -0.05)->PGA, 0.25);
    // Just north of it, rows 0 and 1 again.
    EXPECT_DOUBLE_EQ(interpolateSite(grid, 1000.0, 0.5, 0.05)->PGA, 0.5);
}

TEST(Interpolation, ASiteOnANodeTakesThatNodesValues) {
    HazardGrid grid;
    test::setCell(grid, kWest, kSouth - 1, {9, 9, 9, 9, 9, 9});
    test::setNode(grid, kWest, kSouth, {0.41, 0.93, 0.37, 0.95, 0.89, 12});
    // A southern site on a whole tenth sits on the north row of its cell (ry = 1).
    const auto site = interpolateSite(grid, kWest, kSouth, kSouth / 10.0);
    ASSERT_TRUE(site);
    EXPECT_EQ(site->PGA, 0.41);
    EXPECT_EQ(site->Ss, 0.93);
    EXPECT_EQ(site->S1, 0.37);
    EXPECT_EQ(site->CRs, 0.95);
    EXPECT_EQ(site->CR1, 0.89);
    EXPECT_EQ(site->TL, 12);
}

// The nodes on every edge of the grid are sites with their own values, as on the west edge.
TEST(Interpolation, SitesOnTheGridsEdgesTakeTheirNodesValues) {
    const struct {
        int lon, lat; // tenths of a degree
    } nodes[] = {
        {HazardGrid::kLonLast, -60},
        {1000, HazardGrid::kLatFirst},
        {1000, HazardGrid::kLatLast},
        {HazardGrid::kLonFirst, -60},
        {HazardGrid::kLonLast, HazardGrid::kLatLast},
        {HazardGrid::kLonLast, HazardGrid::kLatFirst},
    };
    for (const auto& node : nodes) {
        HazardGrid grid;
        test::setNode(grid, node.lon, node.lat, {0.41, 0.93, 0.37, 0.95, 0.89, 12});
        const double lat = node.lat / 10.0;
        const auto site = interpolateSite(grid, node.lon / 10.0 * 10, lat * 10, lat);
        ASSERT_TRUE(site) << node.lon << ", " << node.lat;
        EXPECT_EQ(site->PGA, 0.41);
        EXPECT_EQ(site->Ss, 0.93);
        EXPECT_EQ(site->TL, 12);
    }
}

TEST(Interpolation, EqualWholeTLCornersKeepTheirValueEverywhereInTheCell) {
    HazardGrid grid;
    setCorners(grid, SlotTL, 8, 8, 8, 8);
    int plainDoubleMisses = 0;
    for (int i = 1; i < 200; ++i) {
        for (int j = 1; j < 200; ++j) {
            const double rx = i / 200.0 + 1e-7 * j;
            const double ry = j / 200.0 + 1e-7 * i;
            EXPECT_EQ(at(grid, rx, ry).TL, 8.0) << rx << ", " << ry;
            const double plain =
                (1 - rx) * 8 * (1 - ry) + 8 * rx * (1 - ry) + (1 - rx) * 8 * ry + 8 * rx * ry;
            plainDoubleMisses += std::trunc(plain) < 8;
        }
    }
    // The positions include those where plain double arithmetic would lose a second.
    EXPECT_GT(plainDoubleMisses, 0);
}

TEST(Interpolation, TLIsAWholeNumberOfAtLeastSixSeconds) {
    const struct {
        double south, north, expected;
    } cases[] = {{8, 6, 7}, {8.8, 7, 7}, {7, 6, 6}, {6, 4.4, 6}, {0, 0, 6}, {20, 20, 20}};
    for (const auto& c : cases) {
        HazardGrid grid;
        setCorners(grid, SlotTL, c.south, c.south, c.north, c.north);
        EXPECT_EQ(at(grid, 0.5, 0.5).TL, c.expected) << c.south << " / " << c.north;
    }
}

TEST(Interpolation, SsPlateauInsideATriangleOfPlateauCorners) {
    HazardGrid grid;
    setCorners(grid, SlotSs, 1.5, 1.5, 1.5, 1.0); // south-west half is the plateau
    EXPECT_EQ(at(grid, 0.25, 0.25).Ss, 1.5);
    EXPECT_DOUBLE_EQ(at(grid, 0.5, 0.5).Ss, 1.375); // on the bounding diagonal
    EXPECT_DOUBLE_EQ(at(grid, 0.75, 0.75).Ss, 1.5 - 0.5 * 0.5625);

    setCorners(grid, SlotSs, 1.49995, 1.49995, 1.49995, 1.0);
    EXPECT_EQ(at(grid, 0.25, 0.25).Ss, 1.5);
    setCorners(grid, SlotSs, 1.4998, 1.5, 1.5, 1.0);
    EXPECT_LT(at(grid, 0.25, 0.25).Ss, 1.5);

    // North-west half (corners SW, NE, NW): the third triangle.
    setCorners(grid, SlotSs, 1.5, 1.0, 1.5, 1.5);
    EXPECT_EQ(at(grid, 0.2, 0.6).Ss, 1.5);
    EXPECT_LT(at(grid, 0.6, 0.2).Ss, 1.5);

    // All four at 1.5: 1.5 everywhere, on the edges and the diagonals too.
    setCorners(grid, SlotSs, 1.5, 1.5, 1.5, 1.5);
    for (const auto& [rx, ry] : {std::pair{0.5, 0.5}, {0.0, 0.3}, {0.3, 0.1}, {0.9, 0.2}})
        EXPECT_DOUBLE_EQ(at(grid, rx, ry).Ss, 1.5);
}

// Each of the four triangles of plateau corners, its fourth corner at 1.0 g: a site inside it
// takes the plateau, 1.5 g; one just across its diagonal, and one inside it where one of its
// corners misses the plateau by 0.0002 g (beyond the tolerance of 0.0001 g), take the bilinear
// value (1-rx)(1-ry) SW + rx(1-ry) SE + (1-rx)ry NW + rx ry NE. Worked by hand: inside, at
// (0.4, 0.4) say, the bilinear value is 1.5 - 0.5 * 0.4 * 0.4 = 1.42 (the fourth corner's weight
// is 0.16 in every triangle's inside point); across the diagonal the fourth corner weighs
// 0.55 * 0.5 = 0.275, so 1.5 - 0.5 * 0.275 = 1.3625; a corner 0.0002 low takes 1.42 less 0.0002
// times its weight, 0.36 for the corner the point leans to and 0.24 for the other two:
// 1.419928 and 1.419952.
TEST(Interpolation, PlateauInEachOfTheFourTriangles) {
    constexpr double kOff = 1.4998;
    const struct {
        const char* triangle;
        double sw, se, nw, ne;
        double rx, ry;
        double Ss;
    } cases[] = {
        {"south-west (SW, SE, NW)", 1.5, 1.5, 1.5, 1.0, 0.4, 0.4, 1.5},
        {"south-west, across", 1.5, 1.5, 1.5, 1.0, 0.55, 0.5, 1.3625},
        {"south-west, SW off", kOff, 1.5, 1.5, 1.0, 0.4, 0.4, 1.419928},
        {"south-west, SE off", 1.5, kOff, 1.5, 1.0, 0.4, 0.4, 1.419952},
        {"south-west, NW off", 1.5, 1.5, kOff, 1.0, 0.4, 0.4, 1.419952},
        {"north-east (SE, NE, NW)", 1.0, 1.5, 1.5, 1.5, 0.6, 0.6, 1.5},
        {"north-east, across", 1.0, 1.5, 1.5, 1.5, 0.45, 0.5, 1.3625},
        {"north-east, SE off", 1.0, kOff, 1.5, 1.5, 0.6, 0.6, 1.419952},
        {"north-east, NE off", 1.0, 1.5, 1.5, kOff, 0.6, 0.6, 1.419928},
        {"north-east, NW off", 1.0, 1.5, kOff, 1.5, 0.6, 0.6, 1.419952},
        {"north-west (SW, NE, NW)", 1.5, 1.0, 1.5, 1.5, 0.4, 0.6, 1.5},
        {"north-west, across", 1.5, 1.0, 1.5, 1.5, 0.55, 0.5, 1.3625},
        {"north-west, SW off", kOff, 1.0, 1.5, 1.5, 0.4, 0.6, 1.419952},
        {"north-west, NE off", 1.5, 1.0, 1.5, kOff, 0.4, 0.6, 1.419952},
        {"north-west, NW off", 1.5, 1.0, kOff, 1.5, 0.4, 0.6, 1.419928},
        {"south-east (SW, SE, NE)", 1.5, 1.5, 1.0, 1.5, 0.6, 0.4, 1.5},
        {"south-east, across", 1.5, 1.5, 1.0, 1.5, 0.5, 0.55, 1.3625},
        {"south-east, SW off", kOff, 1.5, 1.0, 1.5, 0.6, 0.4, 1.419952},
        {"south-east, SE off", 1.5, kOff, 1.0, 1.5, 0.6, 0.4, 1.419928},
        {"south-east, NE off", 1.5, 1.5, 1.0, kOff, 0.6, 0.4, 1.419952},
    };
    for (const auto& c : cases) {
        HazardGrid grid;
        setCorners(grid, SlotSs, c.sw, c.se, c.nw, c.ne);
        EXPECT_NEAR(at(grid, c.rx, c.ry).Ss, c.Ss, 1e-12) << c.triangle;
    }
}

TEST(Interpolation, S1PlateauUsesItsOwnValue) {
    HazardGrid grid;
    setCorners(grid, SlotS1, 0.6, 0.6, 0.2, 0.6); // south-east half (SW, SE, NE)
    EXPECT_EQ(at(grid, 0.75, 0.25).S1, 0.6);
    EXPECT_LT(at(grid, 0.25, 0.75).S1, 0.6);
    setCorners(grid, SlotSs, 0.6, 0.6, 0.2, 0.6); // 0.6 is no plateau for Ss
    EXPECT_LT(at(grid, 0.75, 0.25).Ss, 0.6);
}

} // namespace
} // namespace kev
