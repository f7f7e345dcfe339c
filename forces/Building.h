// A building as the equivalent lateral force procedure sees it: its levels from the bottom up,
// each with its elevation above the base and its seismic weight; read from a CSV file of levels
// or a table typed in the window, and written back.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kev {

struct Level {
    std::string name;
    double elevation = 0.0; // m above the base
    double weight = 0.0;    // seismic weight, kN

    bool operator==(const Level&) const = default;
};

struct Building {
    std::vector<Level> levels; // from the bottom up; elevations rise

    // hn: the top level's elevation, m; 0 without levels.
    double height() const { return levels.empty() ? 0.0 : levels.back().elevation; }
    bool operator==(const Building&) const = default;
};

// The rule a line of a building's file breaks. `values` and `field` of the error say what the
// line had, as each code lists it.
enum class BuildingRule {
    NoHeader,           // the text has no header line
    NoLevels,           // a header and no level under it
    QuoteNotClosed,     // a quoted field does not end with a quote
    UnknownColumn,      // field: the header's name
    ColumnTwice,        // field: the name of a column named twice
    NoElevationColumn,  // the header names neither elevation nor height
    ElevationAndHeight, // the header names both elevation and height
    NoWeightColumn,     // the header names no weight
    FieldWithoutColumn, // values: the field's number, from 1
    ElevationNotNumber, // field: the text; a number above 0 (m) is wanted
    HeightNotNumber,    // field: the text; a story height above 0 (m) is wanted
    WeightNotNumber,    // field: the text; a weight above 0 (kN) is wanted
    ElevationMissing,   // the level has no elevation (or story height)
    WeightMissing,      // the level has no weight
    ElevationNotRising, // values: the elevation (m), the elevation of the level below (m)
};

inline constexpr int kBuildingRuleCount = static_cast<int>(BuildingRule::ElevationNotRising) + 1;

struct BuildingError {
    long long line = 0; // the line of the file, from 1 (the row of a table, from 1)
    BuildingRule rule = BuildingRule::NoHeader;
    std::vector<double> values;
    std::string field; // the text in question, its control characters blanked

    bool operator==(const BuildingError&) const = default;
};

struct BuildingRead {
    Building building;
    std::optional<BuildingError> error;

    bool ok() const { return !error.has_value(); }
};

// The column names a building's file may use, English or Indonesian, any letter case.
//   level:     level, tingkat, lantai              (a name; optional: levels without one are
//                                                   named by their number from the bottom, "1")
//   elevation: elevation, elevasi                  (m above the base)
//   height:    height, tinggi                      (the story height, m, from the bottom up)
//   weight:    weight, berat                       (the level's seismic weight, kN)
// One of elevation and height, and weight, are required.
//
// The soil log's dialect: comma, semicolon or tab separated (the header's separator, or the one an
// Excel "sep=" first line names), a UTF-8 byte order mark dropped, RFC 4180 quoted fields, decimal
// commas where the separator is not a comma, blank lines skipped. The first bad line is refused
// with its rule; nothing is guessed.
BuildingRead readBuildingCsv(std::string_view text);

// The building as readBuildingCsv reads it back: comma-separated, columns level, elevation, weight.
std::string buildingCsvText(const Building& building);

// The columns of the window's table of levels, in order.
inline constexpr std::array<std::string_view, 3> kBuildingTableColumns = {"level", "elevation",
                                                                          "weight"};

// Reads the rows of such a table, cells as typed (a decimal point or comma); a row of empty cells
// is skipped. An error's line is the row, from 1.
BuildingRead readBuildingTable(const std::vector<std::vector<std::string>>& rows);

// The table's rows of a building.
std::vector<std::vector<std::string>> buildingTableRows(const Building& building);

} // namespace kev
