/*
 * Maps the columns a header line names to field positions, then looks up each later row's fields
 * by column. The separator has to be settled before readHeader, since header and rows are split
 * with it. readHeader fills columns_ and splitRow fills fields_; the lookups join the two, so they
 * describe the row split last.
 */
#include "data/CsvTable.h"

#include <algorithm>

namespace kev {

char CsvTableLayout::headerSeparator(std::string_view header) {
    if (appearsOutsideQuotes(header, ';'))
        return ';';
    // A semicolon wins over a tab when both stand outside quotes.
    return appearsOutsideQuotes(header, '\t') ? '\t' : ',';
}

CsvHeaderRead
CsvTableLayout::readHeader(std::string_view line,
                           const std::function<std::optional<int>(std::string_view)>& columnNamed) {
    columns_.clear();
    const auto fields = splitCsvLine(line, separator_);
    if (!fields)
        return {CsvHeaderFault::UnclosedQuote, {}};
    for (std::size_t i = 0; i < fields->size(); ++i) {
        const std::string_view name = trimControls((*fields)[i]);
        // A blank name places no column but still counts as a position: "a;;b" puts its columns at
        // 0 and 2, and text under position 1 is left to fieldOutsideColumns.
        if (name.empty())
            continue;
        const auto column = columnNamed(asciiLowerCase(name));
        if (!column)
            return {CsvHeaderFault::UnknownColumn, std::string(name)};
        if (at(*column))
            return {CsvHeaderFault::ColumnTwice, std::string(name)};
        columns_.emplace_back(i, *column);
    }
    return {};
}

std::optional<std::size_t> CsvTableLayout::at(int column) const {
    for (const auto& [index, placed] : columns_)
        if (placed == column)
            return index;
    return std::nullopt;
}

bool CsvTableLayout::splitRow(std::string_view line) {
    return splitCsvLine(line, separator_, fields_);
}

std::string_view CsvTableLayout::field(int column) const {
    const auto index = at(column);
    // A row may be shorter than the header, so the position is checked against this row's fields.
    return index && *index < fields_.size() ? trimControls(fields_[*index]) : std::string_view();
}

bool CsvTableLayout::rowBlank() const {
    return std::all_of(fields_.begin(), fields_.end(),
                       [](const std::string& f) { return trimControls(f).empty(); });
}

std::optional<std::size_t> CsvTableLayout::fieldOutsideColumns() const {
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (!trimControls(fields_[i]).empty() &&
            std::none_of(columns_.begin(), columns_.end(),
                         [&](const auto& placed) { return placed.first == i; }))
            return i;
    return std::nullopt;
}

std::string CsvTableLayout::numberText(std::string_view text) const {
    std::string number(text);
    // With ';' as separator "1,5" becomes "1.5"; every comma is replaced, so "1,234,5" becomes
    // "1.234.5".
    if (separator_ != ',')
        std::replace(number.begin(), number.end(), ',', '.');
    return number;
}

} // namespace kev
