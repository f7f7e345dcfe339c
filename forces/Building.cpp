/*
 * Reads a building's levels from CSV text, lowest level first, and writes them back as table rows
 * or CSV. A BuildingReader takes the header line and then the level lines from a CsvTable, checks
 * each one against the level below it, and records the first failure with its line and rule. An
 * edited table takes the same path: readBuildingTable turns its rows into CSV text and passes that
 * to readBuildingCsv, so both inputs obey the same rules.
 */
#include "forces/Building.h"

#include "data/CsvFields.h"
#include "data/CsvTable.h"
#include "data/Format.h"
#include "data/Routines.h"

#include <algorithm>
#include <utility>

namespace kev {

namespace {

enum class Column { Level, Elevation, Height, Weight };

// Several names lead to one Column, so a header may use any of them; the code further on deals
// only with the Column.
constexpr std::pair<std::string_view, Column> kColumnNames[] = {
    {"level", Column::Level},         {"tingkat", Column::Level},     {"lantai", Column::Level},
    {"elevation", Column::Elevation}, {"elevasi", Column::Elevation}, {"height", Column::Height},
    {"tinggi", Column::Height},       {"weight", Column::Weight},     {"berat", Column::Weight},
};

// Good for one read: result_ is moved out at the end, and table_ keeps the state of the text it
// went through.
class BuildingReader {
public:
    BuildingRead read(std::string_view text) {
        const bool headed = table_.read(
            text,
            [&](std::string_view line) {
                readHeader(line);
                return result_.ok();
            },
            [&](std::string_view line) {
                readLevel(line);
                return result_.ok();
            });
        // Both checks wait for result_.ok(), because a failure met while reading says more than a
        // missing header or an empty building.
        if (result_.ok() && !headed)
            fail(BuildingRule::NoHeader);
        else if (result_.ok() && result_.building.levels.empty())
            fail(BuildingRule::NoLevels);
        return std::move(result_);
    }

private:
    // Keeps the first failure and ignores later ones. The field is text from the input, so its
    // control characters are blanked before it goes into the error.
    void fail(BuildingRule rule, std::vector<double> values = {}, std::string_view field = {}) {
        if (result_.ok())
            result_.error =
                BuildingError{table_.line(), rule, std::move(values), blankControls(field)};
    }

    void readHeader(std::string_view line) {
        const CsvHeaderRead header = table_.readHeader(line, kColumnNames);
        switch (header.fault) {
        case CsvHeaderFault::None:
            break;
        case CsvHeaderFault::UnclosedQuote:
            fail(BuildingRule::QuoteNotClosed);
            return;
        case CsvHeaderFault::UnknownColumn:
            fail(BuildingRule::UnknownColumn, {}, header.name);
            return;
        case CsvHeaderFault::ColumnTwice:
            fail(BuildingRule::ColumnTwice, {}, header.name);
            return;
        }
        // Exactly one of elevation and height must be there, since each level's elevation is
        // either read or summed up, and weight is required. A missing level column is no failure
        // here.
        if (!table_.at(Column::Elevation) && !table_.at(Column::Height))
            fail(BuildingRule::NoElevationColumn);
        else if (table_.at(Column::Elevation) && table_.at(Column::Height))
            fail(BuildingRule::ElevationAndHeight);
        else if (!table_.at(Column::Weight))
            fail(BuildingRule::NoWeightColumn);
    }

    // A number above 0 of `column`; nothing after a failure.
    std::optional<double> number(Column column, BuildingRule missing, BuildingRule notNumber) {
        const std::string text = table_.numberText(table_.field(column));
        if (text.empty()) {
            fail(missing);
            return std::nullopt;
        }
        const auto read = tryStof(text);
        // Written as a negated comparison so that a value which compares false with everything
        // would be refused as well.
        if (!read || !(*read > 0.0)) {
            fail(notNumber, {}, table_.field(column));
            return std::nullopt;
        }
        return read;
    }

    void readLevel(std::string_view line) {
        if (!table_.splitRow(line)) {
            fail(BuildingRule::QuoteNotClosed);
            return;
        }
        if (const auto outside = table_.fieldOutsideColumns()) {
            fail(BuildingRule::FieldWithoutColumn, {static_cast<double>(*outside + 1)});
            return;
        }
        auto& levels = result_.building.levels;
        // The lowest level is measured from 0, so the rising check below works for it too.
        const double below = levels.empty() ? 0.0 : levels.back().elevation;
        Level level;
        level.name = blankControls(table_.field(Column::Level));
        // A level without a name gets its position, counted from 1 at the bottom.
        if (level.name.empty())
            level.name = formatInt(static_cast<long long>(levels.size()) + 1, 0);
        const bool byElevation = table_.at(Column::Elevation).has_value();
        const auto elevation = byElevation
                                   ? number(Column::Elevation, BuildingRule::ElevationMissing,
                                            BuildingRule::ElevationNotNumber)
                                   : number(Column::Height, BuildingRule::ElevationMissing,
                                            BuildingRule::HeightNotNumber);
        if (!elevation)
            return;
        // Heights add up from the ground: 4 and then 3.5 give elevations 4 and 7.5.
        level.elevation = byElevation ? *elevation : below + *elevation;
        // With heights this can still fail although each is above 0: 1e17 + 1 rounds back to 1e17,
        // and the level would not rise.
        if (!(level.elevation > below)) {
            fail(BuildingRule::ElevationNotRising, {level.elevation, below});
            return;
        }
        const auto weight =
            number(Column::Weight, BuildingRule::WeightMissing, BuildingRule::WeightNotNumber);
        if (!weight)
            return;
        level.weight = *weight;
        // Added only after every check has passed, so a refused line leaves no half-filled level
        // behind.
        levels.push_back(std::move(level));
    }

    BuildingRead result_;
    CsvTable<Column> table_;
};

} // namespace

BuildingRead readBuildingCsv(std::string_view text) {
    return BuildingReader().read(text);
}

// The cells must keep the order of kBuildingTableColumns, because buildingCsvText writes these
// rows under that header.
std::vector<std::vector<std::string>> buildingTableRows(const Building& building) {
    std::vector<std::vector<std::string>> rows;
    for (const Level& level : building.levels)
        rows.push_back({level.name, formatShortest(level.elevation), formatShortest(level.weight)});
    return rows;
}

// Writes elevations even for a building that was read from heights, as Level keeps only the summed
// value.
std::string buildingCsvText(const Building& building) {
    std::string text;
    for (const std::string_view column : kBuildingTableColumns) {
        if (!text.empty())
            text += ',';
        text += column;
    }
    text += '\n';
    for (const auto& row : buildingTableRows(building)) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i > 0)
                text += ',';
            text += csvField(row[i]);
        }
        text += '\n';
    }
    return text;
}

BuildingRead readBuildingTable(const std::vector<std::vector<std::string>>& rows) {
    // The rows as a file with semicolons, where a decimal comma is read as a point; a row a line
    // under the header, so that line n + 1 is row n.
    std::string text;
    // Header and rows both end each field with a semicolon, so a row with one cell per column has
    // as many fields as the header.
    for (const std::string_view column : kBuildingTableColumns)
        text += std::string(column) + ";";
    text += "\n";
    for (const auto& row : rows) {
        std::string line;
        bool empty = true;
        for (const std::string& cell : row) {
            // Blanking the control characters keeps a line break inside a cell from splitting its
            // row in two, which would shift the number of every later row.
            const std::string field = blankControls(trimControls(cell));
            empty = empty && field.empty();
            line += csvField(field, ';') + ";";
        }
        // An empty row still takes up a line, so the rows after it keep their numbers.
        text += (empty ? std::string() : line) + "\n";
    }
    BuildingRead read = readBuildingCsv(text);
    if (read.error && read.error->line > 1)
        --read.error->line;
    return read;
}

} // namespace kev
