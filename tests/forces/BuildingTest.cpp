#include "forces/Building.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kev {
namespace {

TEST(Building, ReadsTheDialects) {
    const struct {
        const char* what;
        std::string text;
        std::vector<Level> levels;
    } cases[] = {
        {"commas, English names",
         "level,elevation,weight\n1,4,800\n2,8,800.5\nRoof,12,600\n",
         {{"1", 4, 800}, {"2", 8, 800.5}, {"Roof", 12, 600}}},
        // A byte order mark, Excel's "sep=" line, Indonesian names in any case, story heights
        // with decimal commas: elevations 4.5, 4.5 + 3.5 = 8 and 11.5.
        {"semicolons, story heights",
         "\xEF\xBB\xBFsep=;\r\nTingkat;TINGGI;Berat\r\nLantai 1;4,5;1200,5\r\n\r\nLantai 2;3,5;"
         "1100\r\nAtap;3,5;800\r\n",
         {{"Lantai 1", 4.5, 1200.5}, {"Lantai 2", 8, 1100}, {"Atap", 11.5, 800}}},
        // Tabs as a spreadsheet copies them, a quoted name holding the separator and a quote;
        // the tab in the name, a control character, is a blank there.
        {"tabs, quoted name",
         "lantai\televasi\tberat\n\"Atap\t\"\"A\"\"\"\t3,25\t10\n",
         {{"Atap \"A\"", 3.25, 10}}},
        // No level column: the levels are named by their number from the bottom; columns in
        // any order, blanks around fields.
        {"no names", "weight, height\n 500 , 4\n400,3\n", {{"1", 4, 500}, {"2", 7, 400}}},
    };
    for (const auto& c : cases) {
        const BuildingRead read = readBuildingCsv(c.text);
        ASSERT_TRUE(read.ok()) << c.what << ": rule " << static_cast<int>(read.error->rule)
                               << " line " << read.error->line;
        EXPECT_EQ(read.building.levels, c.levels) << c.what;
    }
}

TEST(Building, RefusesBadLinesWithTheirRule) {
    const struct {
        std::string text;
        BuildingError error;
    } cases[] = {
        {"", {0, BuildingRule::NoHeader, {}, ""}},
        {"\n  \n", {0, BuildingRule::NoHeader, {}, ""}},
        {"level,elevation,weight\n", {1, BuildingRule::NoLevels, {}, ""}},
        {"level,elevasi,berat,colour\n1,4,5\n", {1, BuildingRule::UnknownColumn, {}, "colour"}},
        {"level,elevation,Elevasi,weight\n", {1, BuildingRule::ColumnTwice, {}, "Elevasi"}},
        {"level,weight\n1,100\n", {1, BuildingRule::NoElevationColumn, {}, ""}},
        {"elevation,height,weight\n", {1, BuildingRule::ElevationAndHeight, {}, ""}},
        {"level,elevation\n1,4\n", {1, BuildingRule::NoWeightColumn, {}, ""}},
        {"\"level,elevation,weight\n", {1, BuildingRule::QuoteNotClosed, {}, ""}},
        {"level,elevation,weight\n\"1,4,100\n", {2, BuildingRule::QuoteNotClosed, {}, ""}},
        {"level,elevation,weight\n1,4,100,7\n", {2, BuildingRule::FieldWithoutColumn, {4}, ""}},
        // Blank lines count: the bad level is on line 4.
        {"level,elevation,weight\n1,4,100\n\n2,four,100\n",
         {4, BuildingRule::ElevationNotNumber, {}, "four"}},
        {"level,elevation,weight\n1,-4,100\n", {2, BuildingRule::ElevationNotNumber, {}, "-4"}},
        {"level,elevation,weight\nbase,0,100\n", {2, BuildingRule::ElevationNotNumber, {}, "0"}},
        // A decimal comma only where the separator is not a comma: "4,5" in quotes is no number.
        {"level,elevation,weight\n1,\"4,5\",100\n",
         {2, BuildingRule::ElevationNotNumber, {}, "4,5"}},
        {"level;tinggi;berat\n1;0;100\n", {2, BuildingRule::HeightNotNumber, {}, "0"}},
        {"level;elevasi;berat\n1;4;-5\n", {2, BuildingRule::WeightNotNumber, {}, "-5"}},
        {"level;elevasi;berat\n1;4;0\n", {2, BuildingRule::WeightNotNumber, {}, "0"}},
        {"level,elevation,weight\n1,,100\n", {2, BuildingRule::ElevationMissing, {}, ""}},
        {"level,height,weight\n1, ,100\n", {2, BuildingRule::ElevationMissing, {}, ""}},
        {"level,elevation,weight\n1,4,\n", {2, BuildingRule::WeightMissing, {}, ""}},
        {"level,elevation,weight\n1,4,100\n2,4,100\n",
         {3, BuildingRule::ElevationNotRising, {4, 4}, ""}},
        {"level,elevation,weight\n1,8,100\n2,4,100\n",
         {3, BuildingRule::ElevationNotRising, {4, 8}, ""}},
        // A control character in the text is shown as a blank.
        {"level,elevation,weight\n1,fo\x01ur,100\n",
         {2, BuildingRule::ElevationNotNumber, {}, "fo ur"}},
    };
    for (const auto& c : cases) {
        const BuildingRead read = readBuildingCsv(c.text);
        ASSERT_FALSE(read.ok()) << c.text;
        EXPECT_EQ(*read.error, c.error) << c.text << " (rule " << static_cast<int>(read.error->rule)
                                        << " line " << read.error->line << ")";
    }
}

TEST(Building, WrittenAsItIsReadBack) {
    Building building;
    building.levels = {{"1", 4.5, 1200.25}, {"Roof, \"A\"", 8, 1e3}, {"Atap", 11.5, 0.1}};
    const std::string text = buildingCsvText(building);
    EXPECT_EQ(text, "level,elevation,weight\n1,4.5,1200.25\n\"Roof, \"\"A\"\"\",8,1000\n"
                    "Atap,11.5,0.1\n");
    const BuildingRead read = readBuildingCsv(text);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.building, building);
    EXPECT_DOUBLE_EQ(read.building.height(), 11.5);
}

TEST(Building, TableRows) {
    // Cells as typed, decimal commas, a row of empty cells skipped, names holding the table's
    // own separators and quotes kept whole.
    const BuildingRead read = readBuildingTable(
        {{"Lantai 1", " 4,5 ", "1200,5"}, {"", "", ""}, {"\"Atap\"; A", "8", "800"}});
    ASSERT_TRUE(read.ok()) << static_cast<int>(read.error->rule) << " " << read.error->line;
    const std::vector<Level> levels = {{"Lantai 1", 4.5, 1200.5}, {"\"Atap\"; A", 8, 800}};
    EXPECT_EQ(read.building.levels, levels);
    EXPECT_EQ(buildingTableRows(read.building),
              (std::vector<std::vector<std::string>>{{"Lantai 1", "4.5", "1200.5"},
                                                     {"\"Atap\"; A", "8", "800"}}));

    // Errors name the row, from 1, the skipped row counted.
    const struct {
        std::vector<std::vector<std::string>> rows;
        BuildingError error;
    } cases[] = {
        {{}, {1, BuildingRule::NoLevels, {}, ""}},
        {{{"", "", ""}}, {1, BuildingRule::NoLevels, {}, ""}},
        {{{"1", "4", "100"}, {"", "", ""}, {"3", "x", "5"}},
         {3, BuildingRule::ElevationNotNumber, {}, "x"}},
        {{{"1", "4", "100"}, {"2", "3", "100"}}, {2, BuildingRule::ElevationNotRising, {3, 4}, ""}},
        {{{"1", "4", ""}}, {1, BuildingRule::WeightMissing, {}, ""}},
        {{{"1", "4", "10", "9"}}, {1, BuildingRule::FieldWithoutColumn, {4}, ""}},
    };
    for (const auto& c : cases) {
        const BuildingRead bad = readBuildingTable(c.rows);
        ASSERT_FALSE(bad.ok()) << c.rows.size();
        EXPECT_EQ(*bad.error, c.error)
            << c.rows.size() << " (rule " << static_cast<int>(bad.error->rule) << " line "
            << bad.error->line << ")";
    }
}

} // namespace
} // namespace kev
