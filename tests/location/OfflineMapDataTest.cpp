// The data script of the offline map: read back as JSON, it holds the place list with the
// table's coordinates, the land in thousandths of a degree, and the class of every grid node in
// the hazard maps' colour classes; names from the 8-bit place file arrive as the characters they
// are, and none can break out of the script.

#include "location/OfflineMapData.h"

#include "location/HazardScales.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace kev {
namespace {

constexpr std::string_view kHead = "kevMapData = ";
constexpr std::string_view kTail = ";\n";

nlohmann::json readBack(const std::string& script) {
    EXPECT_TRUE(script.starts_with(kHead)) << script.substr(0, 40);
    EXPECT_TRUE(script.ends_with(kTail));
    return nlohmann::json::parse(
        script.substr(kHead.size(), script.size() - kHead.size() - kTail.size()));
}

struct Fixture {
    Fixture() {
        list = {"Input Pemakai", "Padang", "Caf\xC3\xA9 \"<b>\" \\ \x01", "Cleared", "Bogor (B)"};
        places[1] = {1, "Padang", "Kota", 100.3543, -0.9492};
        places[2] = {2, "Caf\xC3\xA9", "Desa", 101.5, -1.25};
        // Record 3 is left cleared by the file.
        places[4] = {4, "Bogor", "Kabupaten", 106.8, -6.6};
        land.box = kCoastBox;
        land.islands = {{{106.1, -6.2}, {106.2, -6.3}, {106.1, -6.2}}};
        land.cutLand = {{{142.5, -3.0}, {140.0, -3.0}, {142.5, -3.0}}};
        land.cutCoast = {{{142.5, -3.0}, {140.0, -3.0}}};
    }
    std::vector<std::string> list;
    PlaceTable places;
    LandShapes land;
};

TEST(OfflineMapData, PlacesInListOrderWithTheirNamesAsCharacters) {
    const Fixture f;
    const auto data = readBack(offlineMapScript(f.list, f.places, f.land, nullptr, {}));
    const auto& places = data.at("places");
    ASSERT_EQ(places.size(), 3u);
    // Each with its index in the list, which the cleared record 3 keeps from being its position.
    EXPECT_EQ(places[0], nlohmann::json::parse(R"(["Padang", 100.3543, -0.9492, 1])"));
    EXPECT_EQ(places[1][0], "Caf\xC3\xA9 \"<b>\" \\ \x01"); // é in UTF-8
    EXPECT_EQ(places[2], nlohmann::json::parse(R"json(["Bogor (B)", 106.8, -6.6, 4])json"));
}

TEST(OfflineMapData, NamesAreEscapedSoNoneClosesTheScript) {
    const Fixture f;
    const std::string script = offlineMapScript(f.list, f.places, f.land, nullptr, {});
    EXPECT_EQ(script.find('<'), std::string::npos);
    for (const char c : script)
        ASSERT_TRUE(static_cast<unsigned char>(c) < 0x80 && (c >= 0x20 || c == '\n'))
            << static_cast<int>(c);
}

TEST(OfflineMapData, LandInThousandthsOfADegree) {
    const Fixture f;
    const auto data = readBack(offlineMapScript(f.list, f.places, f.land, nullptr, {}));
    EXPECT_EQ(data.at("box"), nlohmann::json::parse("[93.5, -12.5, 142.5, 8.5]"));
    EXPECT_EQ(data.at("islands"),
              nlohmann::json::parse("[[106100, -6200, 106200, -6300, 106100, -6200]]"));
    EXPECT_EQ(data.at("cutLand"),
              nlohmann::json::parse("[[142500, -3000, 140000, -3000, 142500, -3000]]"));
    EXPECT_EQ(data.at("cutCoast"), nlohmann::json::parse("[[142500, -3000, 140000, -3000]]"));
}

TEST(OfflineMapData, NoHazardFieldWithoutAGrid) {
    const Fixture f;
    const auto data = readBack(offlineMapScript(f.list, f.places, f.land, nullptr, {}));
    EXPECT_TRUE(data.at("hazard").is_null());
}

TEST(OfflineMapData, HazardFieldGivesTheClassOfEveryNode) {
    const Fixture f;
    HazardGrid grid;
    grid.set(1068, -62, SlotPGA, 0.35); // 0.3 - 0.4: class 6
    grid.set(940, 80, SlotSs, 1.5);     // the north-west node: the top class, 12
    grid.set(1420, -120, SlotTL, 12);   // the south-east node: class 3
    grid.set(1000, 0, SlotS1, 0.05);    // a lower bound: its own class, 1
    const auto data = readBack(
        offlineMapScript(f.list, f.places, f.land, &grid, {"DEMONSTRATION grid \xC3\xA9", true}));
    const auto& hazard = data.at("hazard");
    EXPECT_EQ(hazard.at("notice"), "DEMONSTRATION grid \xC3\xA9");
    EXPECT_EQ(hazard.at("demonstration"), true);
    EXPECT_EQ(hazard.at("west"), 94.0);
    EXPECT_EQ(hazard.at("north"), 8.0);
    EXPECT_EQ(hazard.at("step"), 0.1);
    EXPECT_EQ(hazard.at("columns"), 481);
    EXPECT_EQ(hazard.at("rows"), 201);

    const auto& layers = hazard.at("layers");
    ASSERT_EQ(layers.size(), std::size(kOfflineMapHazardSlots));
    const auto cell = [&](std::size_t layer, int lon, int lat) {
        const std::string cells = layers[layer].at("cells");
        EXPECT_EQ(cells.size(), 481u * 201u);
        return cells[static_cast<std::size_t>((80 - lat) * 481 + (lon - 940))] - 'A';
    };
    struct Expected {
        const char* name;
        const char* unit;
        int lon;
        int lat;
        int index;
    };
    const Expected expected[] = {{"PGA", "g", 1068, -62, 6},
                                 {"Ss", "g", 940, 80, 12},
                                 {"S1", "g", 1000, 0, 1},
                                 {"TL", "detik", 1420, -120, 3}};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const Expected& e = expected[i];
        EXPECT_EQ(layers[i].at("name"), e.name);
        EXPECT_EQ(layers[i].at("unit"), e.unit);
        EXPECT_EQ(cell(i, e.lon, e.lat), e.index) << e.name;
        EXPECT_EQ(cell(i, 1200, -50), 0) << e.name; // every other node holds 0
        const HazardScale& scale = hazardScaleOf(kOfflineMapHazardSlots[i]);
        ASSERT_EQ(layers[i].at("classes").size(), scale.classes.size());
        EXPECT_EQ(layers[i].at("classes").back()[1], scale.classes.back().label);
    }
    EXPECT_EQ(layers[0].at("classes")[0], nlohmann::json::parse(R"(["#dff3fb", "< 0,05"])"));
}

} // namespace
} // namespace kev
