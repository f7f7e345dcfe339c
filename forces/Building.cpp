#include "forces/Building.h"

#include "data/CsvFields.h"
#include "data/Format.h"
#include "data/Routines.h"

#include <algorithm>
#include <utility>

namespace kev {

namespace {

enum class Column { Level, Elevation, Height, Weight };

constexpr std::pair<std::string_view, Column> kColumnNames[] = {
    {"level", Column::Level},         {"tingkat", Column::Level},     {"lantai", Column::Level},
    {"elevation", Column::Elevation}, {"elevasi", Column::Elevation}, {"height", Column::Height},
    {"tinggi", Column::Height},       {"weight", Column::Weight},     {"berat", Column::Weight},
};

std::optional<Column> columnNamed(std::string_view text) {
    const std::string name = asciiLowerCase(trimControls(text));
    for (const auto& [known, column] : kColumnNames)
        if (name == known)
            return column;
    return std::nullopt;
}

// The separator of a header line: ';' or a tab where one stands outside quotes (the header names
// columns, so no field of it holds a comma), ',' otherwise.
char separatorOf(std::string_view header) {
    if (appearsOutsideQuotes(header, ';'))
        return ';';
    return appearsOutsideQuotes(header, '\t') ? '\t' : ',';
}

class BuildingReader {
public:
    BuildingRead read(std::string_view text) {
        long long lineNumber = 0;
        bool header = true;
        forEachLine(text, [&](std::string_view line) {
            ++lineNumber;
            if (!result_.ok())
                return;
            if (lineNumber == 1 && line.starts_with("\xEF\xBB\xBF"))
                line.remove_prefix(3);
            // Excel's first line "sep=;" names the separator and is no header.
            if (lineNumber == 1 && (named_ = excelSeparator(line)))
                return;
            if (trimControls(line).empty())
                return;
            line_ = lineNumber;
            if (header) {
                header = false;
                separator_ = named_ ? *named_ : separatorOf(line);
                readHeader(line);
            } else {
                readLevel(line);
            }
        });
        if (result_.ok() && header)
            fail(BuildingRule::NoHeader);
        else if (result_.ok() && result_.building.levels.empty())
            fail(BuildingRule::NoLevels);
        return std::move(result_);
    }

private:
    void fail(BuildingRule rule, std::vector<double> values = {}, std::string_view field = {}) {
        if (result_.ok())
            result_.error = BuildingError{line_, rule, std::move(values), blankControls(field)};
    }

    void readHeader(std::string_view line) {
        const auto fields = splitCsvLine(line, separator_);
        if (!fields) {
            fail(BuildingRule::QuoteNotClosed);
            return;
        }
        for (std::size_t i = 0; i < fields->size(); ++i) {
            const std::string_view name = trimControls((*fields)[i]);
            if (name.empty())
                continue;
            const auto column = columnNamed(name);
            if (!column) {
                fail(BuildingRule::UnknownColumn, {}, name);
                return;
            }
            if (at(*column)) {
                fail(BuildingRule::ColumnTwice, {}, name);
                return;
            }
            columns_.emplace_back(i, *column);
        }
        if (!at(Column::Elevation) && !at(Column::Height))
            fail(BuildingRule::NoElevationColumn);
        else if (at(Column::Elevation) && at(Column::Height))
            fail(BuildingRule::ElevationAndHeight);
        else if (!at(Column::Weight))
            fail(BuildingRule::NoWeightColumn);
    }

    std::optional<std::size_t> at(Column column) const {
        for (const auto& [index, placed] : columns_)
            if (placed == column)
                return index;
        return std::nullopt;
    }

    // The field of `column`, trimmed; empty where the line has none.
    std::string_view field(Column column) const {
        const auto index = at(column);
        return index && *index < fields_.size() ? trimControls(fields_[*index])
                                                : std::string_view();
    }

    // A number above 0 of `column`; nothing after a failure.
    std::optional<double> number(Column column, BuildingRule missing, BuildingRule notNumber) {
        std::string text(field(column));
        if (text.empty()) {
            fail(missing);
            return std::nullopt;
        }
        if (separator_ != ',') // a decimal comma
            std::replace(text.begin(), text.end(), ',', '.');
        const auto read = tryStof(text);
        if (!read || !(*read > 0.0)) {
            fail(notNumber, {}, field(column));
            return std::nullopt;
        }
        return read;
    }

    void readLevel(std::string_view line) {
        if (!splitCsvLine(line, separator_, fields_)) {
            fail(BuildingRule::QuoteNotClosed);
            return;
        }
        for (std::size_t i = 0; i < fields_.size(); ++i)
            if (!trimControls(fields_[i]).empty() &&
                std::none_of(columns_.begin(), columns_.end(),
                             [&](const auto& placed) { return placed.first == i; })) {
                fail(BuildingRule::FieldWithoutColumn, {static_cast<double>(i + 1)});
                return;
            }
        auto& levels = result_.building.levels;
        const double below = levels.empty() ? 0.0 : levels.back().elevation;
        Level level;
        level.name = blankControls(field(Column::Level));
        if (level.name.empty())
            level.name = formatInt(static_cast<long long>(levels.size()) + 1, 0);
        const bool byElevation = at(Column::Elevation).has_value();
        const auto elevation = byElevation
                                   ? number(Column::Elevation, BuildingRule::ElevationMissing,
                                            BuildingRule::ElevationNotNumber)
                                   : number(Column::Height, BuildingRule::ElevationMissing,
                                            BuildingRule::HeightNotNumber);
        if (!elevation)
            return;
        level.elevation = byElevation ? *elevation : below + *elevation;
        if (!(level.elevation > below)) {
            fail(BuildingRule::ElevationNotRising, {level.elevation, below});
            return;
        }
        const auto weight =
            number(Column::Weight, BuildingRule::WeightMissing, BuildingRule::WeightNotNumber);
        if (!weight)
            return;
        level.weight = *weight;
        levels.push_back(std::move(level));
    }

    BuildingRead result_;
    std::optional<char> named_; // by a "sep=" line
    char separator_ = ',';
    long long line_ = 0;
    std::vector<std::pair<std::size_t, Column>> columns_;
    std::vector<std::string> fields_;
};

} // namespace

BuildingRead readBuildingCsv(std::string_view text) {
    return BuildingReader().read(text);
}

std::vector<std::vector<std::string>> buildingTableRows(const Building& building) {
    std::vector<std::vector<std::string>> rows;
    for (const Level& level : building.levels)
        rows.push_back({level.name, formatShortest(level.elevation), formatShortest(level.weight)});
    return rows;
}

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
    for (const std::string_view column : kBuildingTableColumns)
        text += std::string(column) + ";";
    text += "\n";
    for (const auto& row : rows) {
        std::string line;
        bool empty = true;
        for (const std::string& cell : row) {
            const std::string field = blankControls(trimControls(cell));
            empty = empty && field.empty();
            line += csvField(field, ';') + ";";
        }
        text += (empty ? std::string() : line) + "\n";
    }
    BuildingRead read = readBuildingCsv(text);
    if (read.error && read.error->line > 1)
        --read.error->line;
    return read;
}

} // namespace kev
