// The pictures of the window's sheets: the hazard maps show each grid node in the colour of its
// legend class, between the nodes the value the program interpolates, and the coastline over it;
// the formula sheet's tables are the coefficients the program computes with.

#include "FormulaSheet.h"
#include "HazardMap.h"

#include "location/Coastline.h"
#include "seismic/SiteClass.h"
#include "seismic/SiteCoefficients.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <stdexcept>
#include <string>

namespace kev {
namespace {

const MapLayer& layerOf(int slot) {
    for (const MapLayer& layer : hazardMapLayers())
        if (layer.scale->slot == slot)
            return layer;
    throw std::logic_error("no layer for the slot");
}

// A small part of the grid: 105.0 to 108.0 E, 8.0 to 5.0 S.
MapOptions smallMap() {
    MapOptions options;
    options.box = {1050, 1080, -80, -50};
    options.pixelsPerDegree = 100;
    return options;
}

QRgb pixelAt(const QImage& image, QPoint at) {
    return image.pixel(at) | 0xff000000u;
}

// The pixel that a painter position falls in.
QPoint pixelOf(QPointF at) {
    return {static_cast<int>(std::floor(at.x())), static_cast<int>(std::floor(at.y()))};
}

// Node values scattered over six classes by a hash of the node, so that no mirror or shift of
// the map shows the same colours; none lies on a class bound.
double patternValue(int slot, int lon, int lat) {
    const unsigned hash =
        static_cast<unsigned>(lon) * 73856093u ^ static_cast<unsigned>(lat) * 19349663u;
    const int k = static_cast<int>(hash % 6u);
    switch (slot) {
    case SlotPGA:
        return 0.03 + 0.1 * k; // 0.03, 0.13, ..., 0.53
    case SlotSs:
        return 0.17 + 0.25 * k; // 0.17 .. 1.42
    default:
        return std::array{4.0, 6.0, 8.0, 12.0, 16.0, 20.0}[static_cast<std::size_t>(k)];
    }
}

TEST(HazardMapTest, EveryNodeShowsTheColourOfItsClass) {
    const MapOptions options = smallMap();
    HazardGrid grid;
    for (int slot : {SlotPGA, SlotSs, SlotTL})
        for (int lon = options.box.lonWest; lon <= options.box.lonEast; ++lon)
            for (int lat = options.box.latSouth; lat <= options.box.latNorth; ++lat)
                grid.set(lon, lat, slot, patternValue(slot, lon, lat));

    const MapFrame frame = hazardMapFrame(options);
    for (int slot : {SlotPGA, SlotSs, SlotTL}) {
        const MapLayer& layer = layerOf(slot);
        const QImage image = renderHazardMap(grid, Coastline{}, layer, options);
        int checked = 0;
        for (int lon = options.box.lonWest; lon <= options.box.lonEast; ++lon)
            for (int lat = options.box.latSouth; lat <= options.box.latNorth; ++lat) {
                if (lon % 10 == 0 || lat % 10 == 0) // under the graticule
                    continue;
                const double value = grid.at(lon, lat, slot);
                const QRgb expected =
                    layer.scale->classes[static_cast<std::size_t>(classIndex(*layer.scale, value))]
                        .colour;
                ASSERT_EQ(pixelAt(image, frame.nodePixel(lon, lat)), expected)
                    << layer.fileName << " node " << lon << ", " << lat << " value " << value;
                ++checked;
            }
        EXPECT_EQ(checked, 27 * 27);
    }
}

// Between nodes the map shows what the program interpolates at the site: halfway between a node
// of 0.22 g and one of 0.48 g lies 0.35 g, a class that neither node has.
TEST(HazardMapTest, BetweenNodesShowsTheInterpolatedValue) {
    const MapOptions options = smallMap();
    HazardGrid grid;
    for (int lon = options.box.lonWest; lon <= options.box.lonEast; ++lon)
        for (int lat = options.box.latSouth; lat <= options.box.latNorth; ++lat)
            grid.set(lon, lat, SlotPGA, lon % 2 == 0 ? 0.22 : 0.48);

    const MapLayer& layer = layerOf(SlotPGA);
    const QImage image = renderHazardMap(grid, Coastline{}, layer, options);
    const MapFrame frame = hazardMapFrame(options);
    const QPoint node = frame.nodePixel(1062, -63);
    const QPoint halfway = node + QPoint(frame.pixelsPerDegree / 20, 0);
    EXPECT_EQ(pixelAt(image, node), layer.scale->classes[4].colour);    // 0.22: 0.20 - 0.25
    EXPECT_EQ(pixelAt(image, halfway), layer.scale->classes[6].colour); // 0.35: 0.3 - 0.4
}

TEST(HazardMapTest, CoastlineIsDrawnWhereItLies) {
    // One coast line along 6.55 S from 105.2 to 107.8 E.
    const CoastlineReadResult coast = parseCoastline("KEVCOAST 1 1 2\n105200 -6550 2600 0\n");
    ASSERT_TRUE(coast.ok) << coast.error;
    const MapOptions options = smallMap();
    HazardGrid grid;
    const QImage image = renderHazardMap(grid, coast.coast, layerOf(SlotPGA), options);
    const MapFrame frame = hazardMapFrame(options);

    const QPoint onLine = pixelOf(frame.toPainter(106.33, -6.55));
    EXPECT_EQ(pixelAt(image, onLine), kCoastColour);
    EXPECT_NE(pixelAt(image, onLine + QPoint(0, 8)), kCoastColour);
    EXPECT_NE(pixelAt(image, onLine - QPoint(0, 8)), kCoastColour);
    // Past its west end, the line is not drawn.
    EXPECT_NE(pixelAt(image, pixelOf(frame.toPainter(105.1, -6.55))), kCoastColour);
}

struct CellCase {
    CoefficientTable table;
    int row; // 0 = SA .. 5 = SF
    int column;
    const char* text;
};

void PrintTo(const CellCase& c, std::ostream* out) {
    *out << (c.table == CoefficientTable::Fa ? "Fa" : "Fv") << " row " << c.row << " column "
         << c.column;
}

class CoefficientCellTest : public ::testing::TestWithParam<CellCase> {};

TEST_P(CoefficientCellTest, ShowsTheValue) {
    const CellCase c = GetParam();
    const auto rows = coefficientRows(c.table);
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[static_cast<std::size_t>(c.row)].cells[static_cast<std::size_t>(c.column)],
              QString::fromLatin1(c.text));
}

INSTANTIATE_TEST_SUITE_P(Cases, CoefficientCellTest,
                         ::testing::Values(CellCase{CoefficientTable::Fa, 0, 0, "0,8"},
                                           CellCase{CoefficientTable::Fa, 2, 2, "1,2"},
                                           CellCase{CoefficientTable::Fa, 3, 1, "1,4"},
                                           CellCase{CoefficientTable::Fa, 4, 0, "2,4"},
                                           CellCase{CoefficientTable::Fa, 4, 5, "0,8"},
                                           CellCase{CoefficientTable::Fa, 5, 3, "SS(a)"},
                                           CellCase{CoefficientTable::Fv, 1, 4, "0,8"},
                                           CellCase{CoefficientTable::Fv, 2, 5, "1,4"},
                                           CellCase{CoefficientTable::Fv, 3, 3, "1,9"},
                                           CellCase{CoefficientTable::Fv, 4, 0, "4,2"},
                                           CellCase{CoefficientTable::Fv, 5, 0, "SS(a)"}));

// The column heads are the breakpoints of the program's own tables: each cell is the value there,
// the coefficient runs straight between neighbouring heads and stays level outside them.
TEST(CoefficientTableTest, ColumnsAreTheBreakpointsOfTheComputation) {
    for (CoefficientTable table : {CoefficientTable::Fa, CoefficientTable::Fv}) {
        const auto at = coefficientBreakpoints(table);
        const auto rows = coefficientRows(table);
        const auto compute = [table](int Kelas, double x) {
            return table == CoefficientTable::Fa ? Compute_Fa(Kelas, x) : Compute_Fv(Kelas, x);
        };
        for (int Kelas = kClassSA; Kelas <= kClassSE; ++Kelas) {
            const auto& row = rows[static_cast<std::size_t>(Kelas - kClassSA)];
            for (std::size_t j = 0; j < 6; ++j) {
                QString expected = QString::number(compute(Kelas, at[j]), 'f', 1);
                expected.replace('.', ',');
                EXPECT_EQ(row.cells[j], expected) << "class " << Kelas << " column " << j;
            }
            for (std::size_t j = 0; j + 1 < 6; ++j) {
                const double middle = (at[j] + at[j + 1]) / 2;
                EXPECT_NEAR(compute(Kelas, middle),
                            (compute(Kelas, at[j]) + compute(Kelas, at[j + 1])) / 2, 1e-12)
                    << "class " << Kelas << " between columns " << j << " and " << j + 1;
            }
            EXPECT_EQ(compute(Kelas, at[0] / 2), compute(Kelas, at[0]));
            EXPECT_EQ(compute(Kelas, at[5] * 2), compute(Kelas, at[5]));
        }
    }
}

} // namespace
} // namespace kev

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
