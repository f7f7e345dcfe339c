// A CSV table whose first line names its columns, read in the program's dialect: a UTF-8 byte
// order mark is skipped, Excel's first line "sep=;" names the separator and is no header, blank
// lines are skipped, and the header's separator is otherwise ';' or a tab where one stands
// outside quotes (a header names columns, so none of its fields holds a comma), ',' else. Where
// the separator is no comma, numbers may be written with a decimal comma.
#pragma once

#include "data/CsvFields.h"
#include "data/Routines.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kev {

// What is wrong with a header line, and the field at fault as it stands there, trimmed.
enum class CsvHeaderFault { None, UnclosedQuote, UnknownColumn, ColumnTwice };

struct CsvHeaderRead {
    CsvHeaderFault fault = CsvHeaderFault::None;
    std::string name;
};

// The lines, the separator and the columns of one table; the readers of the soil log, the
// building's levels and a record suite each hold one and give their own messages.
class CsvTableLayout {
public:
    // Calls `onHeader` with the table's first line and `onRow` with each line after it, with
    // line() and separator() set for it; a call that returns false ends the reading. Returns
    // whether the text had a header line.
    template <typename OnHeader, typename OnRow>
    bool read(std::string_view text, OnHeader&& onHeader, OnRow&& onRow) {
        long long number = 0;
        bool header = true;
        bool going = true;
        std::optional<char> named; // by a "sep=" line
        forEachLine(text, [&](std::string_view line) {
            ++number;
            if (!going)
                return;
            if (number == 1 && line.starts_with("\xEF\xBB\xBF"))
                line.remove_prefix(3);
            if (number == 1 && (named = excelSeparator(line)))
                return;
            if (trimControls(line).empty())
                return;
            line_ = number;
            if (header) {
                header = false;
                separator_ = named ? *named : headerSeparator(line);
                going = onHeader(line);
            } else {
                going = onRow(line);
            }
        });
        return !header;
    }

    // The number of the line read, from 1.
    long long line() const { return line_; }
    char separator() const { return separator_; }

    // Places the columns the header line names; `columnNamed` gives the column of a field's
    // name, lower-cased and trimmed, or nothing for a name it does not know.
    CsvHeaderRead
    readHeader(std::string_view line,
               const std::function<std::optional<int>(std::string_view)>& columnNamed);

    // The field that holds `column`, or nothing where the header does not name it.
    std::optional<std::size_t> at(int column) const;

    // Splits a row into its fields; false where a quoted field is not closed.
    bool splitRow(std::string_view line);
    const std::vector<std::string>& fields() const { return fields_; }

    // The field of `column` in the row, trimmed; empty where the row has none.
    std::string_view field(int column) const;

    // Whether every field of the row is blank.
    bool rowBlank() const;

    // The first field of the row that is not blank and stands under no column.
    std::optional<std::size_t> fieldOutsideColumns() const;

    // A number's text with a decimal comma made a point where the separator is no comma.
    std::string numberText(std::string_view text) const;

private:
    static char headerSeparator(std::string_view header);

    char separator_ = ',';
    long long line_ = 0;
    std::vector<std::pair<std::size_t, int>> columns_;
    std::vector<std::string> fields_;
};

// The same with the reader's own columns, named in a table of (name, column) pairs.
template <typename Column> class CsvTable : public CsvTableLayout {
public:
    template <typename Names> CsvHeaderRead readHeader(std::string_view line, const Names& names) {
        return CsvTableLayout::readHeader(line, [&](std::string_view name) -> std::optional<int> {
            for (const auto& [known, column] : names)
                if (name == known)
                    return static_cast<int>(column);
            return std::nullopt;
        });
    }
    std::optional<std::size_t> at(Column column) const {
        return CsvTableLayout::at(static_cast<int>(column));
    }
    std::string_view field(Column column) const {
        return CsvTableLayout::field(static_cast<int>(column));
    }
};

} // namespace kev
