// The coastline file and the land made from it: the file reads back as written, its pieces join
// into islands, and the land that the box cuts is closed along the box's edge on the land's side.

#include "location/Coastline.h"
#include "location/Land.h"

#include "data/FileIO.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace kev {

void PrintTo(const GeoPoint& p, std::ostream* out) {
    *out << '(' << p.lon << ", " << p.lat << ')';
}

namespace {

TEST(CoastlineTest, ReadsPointsFromSteps) {
    const CoastlineReadResult read = parseCoastline("# comment\n"
                                                    "KEVCOAST 1 2 5\n"
                                                    "106123 -6101 3 -2 -10 5\n"
                                                    "\n"
                                                    "94000 7999 1 1\n");
    ASSERT_TRUE(read.ok) << read.error;
    ASSERT_EQ(read.coast.lines.size(), 2u);
    const GeoPolyline& first = read.coast.lines[0];
    ASSERT_EQ(first.size(), 3u);
    EXPECT_DOUBLE_EQ(first[1].lon, 106.126);
    EXPECT_DOUBLE_EQ(first[1].lat, -6.103);
    EXPECT_DOUBLE_EQ(first[2].lon, 106.116);
    EXPECT_DOUBLE_EQ(first[2].lat, -6.098);
    EXPECT_DOUBLE_EQ(read.coast.lines[1][1].lat, 8.0);
}

struct BadCoastCase {
    const char* text;
    const char* error;
};

void PrintTo(const BadCoastCase& c, std::ostream* out) {
    std::string text = c.text;
    std::replace(text.begin(), text.end(), '\n', '|');
    *out << '"' << text << '"';
}

class BadCoastlineTest : public ::testing::TestWithParam<BadCoastCase> {};

TEST_P(BadCoastlineTest, IsRefusedWithTheLine) {
    const CoastlineReadResult read = parseCoastline(GetParam().text);
    EXPECT_FALSE(read.ok);
    EXPECT_TRUE(read.coast.lines.empty());
    EXPECT_EQ(read.error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadCoastlineTest,
    ::testing::Values(BadCoastCase{"", "line 0: no count line"},
                      BadCoastCase{"1 2 3 4\n", "line 1: not a coastline file"},
                      BadCoastCase{"KEVCOAST 2 0 0\n", "line 1: unknown coastline file version"},
                      BadCoastCase{"KEVCOAST 1 1\n", "line 1: bad count line"},
                      BadCoastCase{"KEVCOAST 1 1 2\n1 2 3\n",
                                   "line 2: a polyline needs two or more points of two integers"},
                      BadCoastCase{"KEVCOAST 1 1 2\n1 2 3 x\n",
                                   "line 2: a polyline needs two or more points of two integers"},
                      BadCoastCase{
                          "KEVCOAST 1 2 4\n1 2 3 4\n",
                          "line 2: the polylines and points do not match the count line"}));

// The coastline file the program carries, read; its error when it does not read.
CoastlineReadResult shippedCoastline() {
    std::string text;
    std::string error;
    if (!readWholeFile(std::filesystem::path(KEV_SOURCE_DIR) / "assets/coast/coastline.txt", text,
                       error))
        return {false, {}, error};
    return parseCoastline(text);
}

TEST(CoastlineTest, ShippedFileReadsAndLiesAroundTheGrid) {
    const CoastlineReadResult read = shippedCoastline();
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_GT(read.coast.lines.size(), 100u);
    for (const GeoPolyline& line : read.coast.lines)
        for (const GeoPoint& p : line) {
            ASSERT_TRUE(p.lon > 90 && p.lon < 146 && p.lat > -16 && p.lat < 12)
                << p.lon << ", " << p.lat;
        }
}

// The land of a unit box, 0 to 10 in both directions; the coasts run with the land on their
// right, as outer rings run clockwise.
constexpr GeoBox kUnitBox{0.0, 10.0, 0.0, 10.0};

using Points = std::vector<GeoPoint>;

struct LandCase {
    const char* name;
    std::vector<Points> pieces;
    std::vector<Points> islands;
    std::vector<Points> cutLand;
    std::vector<Points> cutCoast;
};

void PrintTo(const LandCase& c, std::ostream* out) {
    *out << c.name;
}

class LandTest : public ::testing::TestWithParam<LandCase> {};

TEST_P(LandTest, Shapes) {
    const LandCase& c = GetParam();
    const LandShapes land = assembleLand(Coastline{c.pieces}, kUnitBox);
    EXPECT_EQ(land.islands, c.islands);
    EXPECT_EQ(land.cutLand, c.cutLand);
    EXPECT_EQ(land.cutCoast, c.cutCoast);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LandTest,
    ::testing::Values(
        // Written from its second piece on, the ring starts there.
        LandCase{"IslandInTwoPieces",
                 {{{4, 4}, {4, 2}, {2, 2}}, {{2, 2}, {2, 4}, {4, 4}}},
                 {{{4, 4}, {4, 2}, {2, 2}, {2, 4}, {4, 4}}},
                 {},
                 {}},
        // Comes in through the east edge and goes out through it again: closed along that edge.
        LandCase{"PeninsulaFromTheEast",
                 {{{11, 3}, {6, 3}}, {{6, 3}, {6, 7}, {11, 7}}},
                 {},
                 {{{10, 3}, {6, 3}, {6, 7}, {10, 7}, {10, 3}}},
                 {{{10, 3}, {6, 3}, {6, 7}, {10, 7}}}},
        // Out through the north edge, in through the east edge: the corner between is land.
        LandCase{"LandOverTheNorthEastCorner",
                 {{{11, 6}, {6, 6}, {6, 11}}},
                 {},
                 {{{10, 6}, {6, 6}, {6, 10}, {10, 10}, {10, 6}}},
                 {{{10, 6}, {6, 6}, {6, 10}}}},
        // A bay of the sea reaches in from the south: the land on either side takes its corner,
        // and the bay stays open water.
        LandCase{
            "BayFromTheSouth",
            {{{-1, 4}, {4, 4}, {4, -1}}, {{6, -1}, {6, 4}, {11, 4}}},
            {},
            {{{0, 4}, {4, 4}, {4, 0}, {0, 0}, {0, 4}}, {{6, 0}, {6, 4}, {10, 4}, {10, 0}, {6, 0}}},
            {{{0, 4}, {4, 4}, {4, 0}}, {{6, 0}, {6, 4}, {10, 4}}}},
        // Land all round two bays, one from the north and one from the south: one piece of land
        // through both coasts and all four corners.
        LandCase{"LandAroundTwoBays",
                 {{{2, 11}, {2, 7}, {4, 7}, {4, 11}}, {{8, -1}, {8, 3}, {6, 3}, {6, -1}}},
                 {},
                 {{{2, 10},
                   {2, 7},
                   {4, 7},
                   {4, 10},
                   {10, 10},
                   {10, 0},
                   {8, 0},
                   {8, 3},
                   {6, 3},
                   {6, 0},
                   {0, 0},
                   {0, 10},
                   {2, 10}}},
                 {{{2, 10}, {2, 7}, {4, 7}, {4, 10}}, {{8, 0}, {8, 3}, {6, 3}, {6, 0}}}},
        // Crossing the edge between two points, the coast is cut where it meets the edge.
        LandCase{"CutWhereTheCoastCrossesTheEdge",
                 {{{14, 1}, {6, 5}, {14, 9}}},
                 {},
                 {{{10, 3}, {6, 5}, {10, 7}, {10, 3}}},
                 {{{10, 3}, {6, 5}, {10, 7}}}},
        // A coast that stops inside the box closes no land.
        LandCase{"CoastEndingInside", {{{2, 2}, {3, 3}}}, {}, {}, {{{2, 2}, {3, 3}}}}),
    [](const ::testing::TestParamInfo<LandCase>& info) { return info.param.name; });

// Even-odd: inside an odd number of the rings.
bool insideAny(const std::vector<GeoPolyline>& rings, double lon, double lat) {
    bool in = false;
    for (const GeoPolyline& ring : rings)
        for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++)
            if ((ring[i].lat > lat) != (ring[j].lat > lat) &&
                lon < ring[j].lon + (ring[i].lon - ring[j].lon) * (lat - ring[j].lat) /
                                        (ring[i].lat - ring[j].lat))
                in = !in;
    return in;
}

TEST(LandTest, ShippedCoastlineGivesLandAndSeaWhereTheyAre) {
    const CoastlineReadResult read = shippedCoastline();
    ASSERT_TRUE(read.ok) << read.error;
    const LandShapes land = assembleLand(read.coast, kCoastBox);
    std::vector<GeoPolyline> rings = land.islands;
    rings.insert(rings.end(), land.cutLand.begin(), land.cutLand.end());

    struct Place {
        const char* name;
        double lon;
        double lat;
        bool land;
    };
    const Place places[] = {
        {"Bandung", 107.6, -6.9, true},
        {"central Borneo", 114.0, 0.0, true},
        {"central Sulawesi", 120.5, -2.0, true},
        {"Papua, cut by the east edge", 138.0, -4.0, true},
        {"Malay Peninsula, cut by the north edge", 101.5, 4.5, true},
        {"Mindanao, cut by the north edge", 125.0, 7.5, true},
        {"Arnhem Land, cut by the south edge", 134.5, -12.3, true},
        {"Java Sea", 110.0, -5.5, false},
        {"Banda Sea", 128.0, -6.0, false},
        {"Indian Ocean", 100.0, -10.0, false},
        {"Pacific Ocean", 135.0, 5.0, false},
        {"Gulf of Carpentaria, a bay at the south edge", 139.5, -12.3, false},
        {"Gulf of Thailand, a bay at the north edge", 102.5, 8.0, false},
    };
    for (const Place& p : places)
        EXPECT_EQ(insideAny(rings, p.lon, p.lat), p.land) << p.name;
    EXPECT_GT(land.islands.size(), 300u);
    EXPECT_FALSE(land.cutLand.empty());
}

// The land of a box: an island with a lake in it, and land cut by the east edge; a point is on
// land inside the island's ring but not the lake's, or inside the cut land.
TEST(LandTest, APointLiesOnLandOrInTheWater) {
    const LandShapes land = assembleLand(Coastline{{{{1, 1}, {1, 5}, {5, 5}, {5, 1}, {1, 1}},
                                                    {{2, 2}, {4, 2}, {4, 4}, {2, 4}, {2, 2}},
                                                    {{11, 6}, {7, 6}, {7, 9}, {11, 9}}}},
                                         kUnitBox);
    ASSERT_EQ(land.islands.size(), 2u);
    ASSERT_EQ(land.cutLand.size(), 1u);
    const struct {
        GeoPoint point;
        bool land;
    } cases[] = {
        {{1.5, 1.5}, true},  // in the island
        {{3, 3}, false},     // in its lake
        {{4.5, 3}, true},    // between the lake and the coast
        {{6, 3}, false},     // the sea between
        {{8, 7.5}, true},    // the land the east edge cuts
        {{8, 5.5}, false},   // below it
        {{0.5, 9.5}, false}, // the north-west corner
    };
    for (const auto& c : cases)
        EXPECT_EQ(liesOnLand(land, c.point), c.land) << c.point.lon << ", " << c.point.lat;
}

// The shipped coastline: the places of the test above, through the program's own test.
TEST(LandTest, ShippedLandHoldsThePlacesOnIt) {
    const CoastlineReadResult read = shippedCoastline();
    ASSERT_TRUE(read.ok) << read.error;
    const LandShapes land = assembleLand(read.coast, kCoastBox);
    EXPECT_TRUE(liesOnLand(land, {107.6, -6.9}));    // Bandung
    EXPECT_TRUE(liesOnLand(land, {114.0, 0.0}));     // central Borneo
    EXPECT_TRUE(liesOnLand(land, {138.0, -4.0}));    // Papua, cut by the east edge
    EXPECT_FALSE(liesOnLand(land, {110.0, -5.5}));   // the Java Sea
    EXPECT_FALSE(liesOnLand(land, {105.05, -8.95})); // the Indian Ocean south of Java
    EXPECT_FALSE(liesOnLand(land, {139.5, -12.3}));  // the Gulf of Carpentaria
}

} // namespace
} // namespace kev
