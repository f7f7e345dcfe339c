// The table reader the soil log, the building's levels and the record suite share: the dialect
// (byte order mark, Excel's "sep=" line, the header's separator, blank lines), the line numbers
// of rows, the header's faults, the fields under no column and the decimal comma.
#include "data/CsvTable.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kev {
namespace {

enum class Column { Name, Value };

constexpr std::array<std::pair<std::string_view, Column>, 3> kNames = {{
    {"name", Column::Name},
    {"nama", Column::Name},
    {"value", Column::Value},
}};

struct Rows {
    bool headed = false;
    char separator = 0;
    CsvHeaderRead header;
    std::vector<std::pair<long long, std::string>> rows; // line, "name|value"
};

Rows readRows(std::string_view text) {
    Rows out;
    CsvTable<Column> table;
    out.headed = table.read(
        text,
        [&](std::string_view line) {
            out.separator = table.separator();
            out.header = table.readHeader(line, kNames);
            return out.header.fault == CsvHeaderFault::None;
        },
        [&](std::string_view line) {
            if (!table.splitRow(line))
                return false;
            out.rows.emplace_back(table.line(), std::string(table.field(Column::Name)) + "|" +
                                                    table.numberText(table.field(Column::Value)));
            return true;
        });
    return out;
}

TEST(CsvTable, ReadsTheDialectAndNumbersItsLines) {
    struct Case {
        const char* text;
        char separator;
        std::vector<std::pair<long long, std::string>> rows;
    };
    const Case cases[] = {
        {"name,value\na,1.5\n", ',', {{2, "a|1.5"}}},
        // A byte order mark, then a header with semicolons: a decimal comma is a point.
        {"\xEF\xBB\xBFNama ; Value\n\n b ;2,5\r\n", ';', {{3, "b|2.5"}}},
        {"name\tvalue\nc\t3,25\n", '\t', {{2, "c|3.25"}}},
        // Excel's "sep=" line names the separator and is no header; line numbers count it.
        {"sep=;\nname;value\nd,e;4\n", ';', {{3, "d,e|4"}}},
        {"sep=\t\nname\tvalue\ng;h\t5\n", '\t', {{3, "g;h|5"}}},
        // A comma-separated table keeps a comma in a number as it is.
        {"name,value\n\"f\",\"1,5\"\n", ',', {{2, "f|1,5"}}},
    };
    for (const Case& c : cases) {
        const Rows read = readRows(c.text);
        EXPECT_TRUE(read.headed) << c.text;
        EXPECT_EQ(read.separator, c.separator) << c.text;
        EXPECT_EQ(read.rows, c.rows) << c.text;
    }
    EXPECT_FALSE(readRows("\n  \n").headed);
}

TEST(CsvTable, SaysWhatIsWrongWithAHeader) {
    struct Case {
        const char* text;
        CsvHeaderFault fault;
        std::string name;
    };
    const Case cases[] = {
        {"name,value\n", CsvHeaderFault::None, ""},
        {"name,\"value\n", CsvHeaderFault::UnclosedQuote, ""},
        {"name, Weight \n", CsvHeaderFault::UnknownColumn, "Weight"},
        {"Name,value,NAMA\n", CsvHeaderFault::ColumnTwice, "NAMA"},
    };
    for (const Case& c : cases) {
        const Rows read = readRows(c.text);
        EXPECT_EQ(read.header.fault, c.fault) << c.text;
        EXPECT_EQ(read.header.name, c.name) << c.text;
    }
}

TEST(CsvTable, FindsAFieldUnderNoColumnAndABlankRow) {
    CsvTable<Column> table;
    std::vector<std::optional<std::size_t>> outside;
    std::vector<bool> blank;
    table.read(
        "name,,value\na,,1\nb,x,2\n , ,\n",
        [&](std::string_view line) {
            return table.readHeader(line, kNames).fault == CsvHeaderFault::None;
        },
        [&](std::string_view line) {
            EXPECT_TRUE(table.splitRow(line));
            outside.push_back(table.fieldOutsideColumns());
            blank.push_back(table.rowBlank());
            return true;
        });
    EXPECT_EQ(outside, (std::vector<std::optional<std::size_t>>{std::nullopt, 1, std::nullopt}));
    EXPECT_EQ(blank, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(table.at(Column::Value), std::optional<std::size_t>(2));
}

} // namespace
} // namespace kev
