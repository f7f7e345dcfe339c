#include "data/GridCheck.h"

#include "data/DataFiles.h"
#include "data/Format.h"
#include "data/Routines.h"

#include <array>
#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

namespace kev {

namespace {

// A column the file must have, the slot it fills (0 for a coordinate) and its bounds.
struct Column {
    const char* name;
    int slot;
    // Both bounds are inclusive: a PGA of exactly 0 or exactly 3 g passes.
    double lowest;
    double highest;
    const char* unit;
};

// Fills the bounds of the coordinate columns, which the range test skips; the node checks limit
// coordinates instead.
constexpr double kUnbounded = 1e300;

// The reader takes entries 0 and 1 as longitude and latitude and range-checks and stores only
// entries from 2 on, so the two coordinates must stay first, in this order. The value columns may
// stand in any order, since each carries its slot.
constexpr std::array<Column, 7> kPgaColumns{{
    {"lon", 0, -kUnbounded, kUnbounded, ""},
    {"lat", 0, -kUnbounded, kUnbounded, ""},
    {"PGA", SlotPGA, 0.0, kGridPgaHighest, " g"},
    {"Ss", SlotSs, 0.0, kGridSsHighest, " g"},
    {"S1", SlotS1, 0.0, kGridS1Highest, " g"},
    {"CRs", SlotCRs, kGridCrLowest, kGridCrHighest, ""},
    {"CR1", SlotCR1, kGridCrLowest, kGridCrHighest, ""},
}};
constexpr std::array<Column, 3> kTlColumns{{
    {"lon", 0, -kUnbounded, kUnbounded, ""},
    {"lat", 0, -kUnbounded, kUnbounded, ""},
    {"TL", SlotTL, kGridTlLowest, kGridTlHighest, " s"},
}};

// Folds only the ASCII letters, so the match does not depend on the locale: "ss" finds "Ss".
bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

// The fields of a line, split at ',' and ';', each without blanks around it.
std::vector<std::string_view> splitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = line.find_first_of(",;", start);
        // For the last field `end` is npos; the length is then far too large and substr cuts it at
        // the end of the line. An empty line still gives one empty field.
        fields.push_back(trimControls(line.substr(start, end - start)));
        if (end == std::string_view::npos)
            return fields;
        start = end + 1;
    }
}

// The field of `line`, split at ';' alone into `count` fields, that holds a number with a decimal
// comma ("0,6321"), or nothing: a line of the semicolon dialect that spreadsheets write where the
// decimal separator is a comma.
std::optional<std::string_view> decimalCommaField(std::string_view line, std::size_t count) {
    std::vector<std::string_view> fields;
    for (std::size_t start = 0;;) {
        const std::size_t end = line.find(';', start);
        fields.push_back(trimControls(line.substr(start, end - start)));
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    if (fields.size() != count)
        return std::nullopt;
    for (const std::string_view field : fields) {
        const std::size_t comma = field.find(',');
        if (comma == std::string_view::npos || field.find(',', comma + 1) != std::string_view::npos)
            continue;
        std::string pointed(field);
        pointed[comma] = '.';
        if (comma > 0 && comma + 1 < field.size() && tryStof(pointed))
            return field;
    }
    return std::nullopt;
}

// A coordinate as its node index, in tenths of a degree; nothing when it lies between nodes.
std::optional<int> nodeOf(double degrees) {
    const double tenths = degrees * 10.0;
    const double whole = std::nearbyint(tenths);
    // The tolerance absorbs binary rounding, as when 94.1 times 10 is not exactly 941, while 94.05
    // gives 940.5 and is refused. The negated comparison also refuses not-a-number and infinity,
    // and the magnitude limit keeps the cast to int defined.
    if (!(std::fabs(tenths - whole) <= 1e-6) || std::fabs(whole) > 1e6)
        return std::nullopt;
    return static_cast<int>(whole);
}

std::string degreesText(int tenths) {
    return formatFixed(tenths / 10.0, 0, 1);
}

std::string limitsText(const Column& column) {
    return formatShortest(column.lowest) + " to " + formatShortest(column.highest) + column.unit;
}

// What reading one file of the grid keeps from line to line: where its header put each column, how
// many fields the header has, and the line on which each node was given (0 for none yet).
template <std::size_t N> struct FileReading {
    const std::array<Column, N>& columns;
    HazardGrid& grid;
    std::array<std::size_t, N> index{};
    std::size_t headerFields = 0;
    std::vector<std::uint32_t> givenOn = std::vector<std::uint32_t>(kGridNodeCount, 0);
};

// Finds each column of the file among the header's fields; the broken rule, or nothing.
template <std::size_t N>
std::string readHeader(const std::vector<std::string_view>& fields, FileReading<N>& reading) {
    reading.headerFields = fields.size();
    for (std::size_t c = 0; c < N; ++c) {
        const Column& wanted = reading.columns[c];
        std::size_t found = fields.size();
        for (std::size_t f = 0; f < fields.size(); ++f)
            if (sameName(fields[f], wanted.name)) {
                if (found != fields.size())
                    return "the column " + std::string(wanted.name) + " is named twice";
                found = f;
            }
        if (found == fields.size()) {
            std::string names;
            for (const Column& column : reading.columns)
                names += (names.empty() ? "" : ", ") + std::string(column.name);
            return "the header names no column " + std::string(wanted.name) + " (it must name " +
                   names + ", in any order)";
        }
        reading.index[c] = found;
    }
    return {};
}

// A field more or less would move the values of the line into other columns.
std::string fieldCountRule(std::string_view line, std::size_t fieldCount,
                           std::size_t headerFields) {
    if (fieldCount == headerFields)
        return {};
    if (const auto comma = decimalCommaField(line, headerFields))
        return "the file is in the semicolon dialect with decimal commas ('" +
               blankControls(*comma) +
               "'), which a grid file is not read in: write its decimals with '.' (fields "
               "separated by ',' or ';')";
    return "the line has " + formatInt(static_cast<long long>(fieldCount), 0) +
           (fieldCount == 1 ? " field" : " fields") + ", the header " +
           formatInt(static_cast<long long>(headerFields), 0) +
           "; every line gives one field for each column of the header";
}

// Reads the number of each column from the line's fields; the broken rule, or nothing.
template <std::size_t N>
std::string readNumbers(const std::vector<std::string_view>& fields, const FileReading<N>& reading,
                        std::array<double, N>& values) {
    for (std::size_t c = 0; c < N; ++c) {
        const std::string_view field = fields[reading.index[c]];
        const auto value = tryStof(field);
        if (!value)
            return std::string(reading.columns[c].name) + " '" + blankControls(field) +
                   "' is not a number";
        values[c] = *value;
    }
    return {};
}

// Places the coordinates on a node of the grid's box; the broken rule, or nothing.
std::string placeOnNode(double lonDegrees, double latDegrees, int& lon, int& lat) {
    const auto lonNode = nodeOf(lonDegrees);
    const auto latNode = nodeOf(latDegrees);
    if (!lonNode || !latNode)
        return "the coordinates " + formatShortest(lonDegrees) + ", " + formatShortest(latDegrees) +
               " are not on the 0.1-degree grid";
    lon = *lonNode;
    lat = *latNode;
    if (!HazardGrid::contains(lon, lat))
        return "the node " + degreesText(lon) + ", " + degreesText(lat) +
               " lies outside the grid, 94.0 to 142.0 E and -12.0 to 8.0";
    return {};
}

// Notes the node as given on this line; the broken rule when it was given before, or nothing.
std::string markGiven(std::vector<std::uint32_t>& givenOn, int lon, int lat,
                      std::size_t lineNumber) {
    std::uint32_t& first = givenOn[std::size_t{HazardGrid::kLatCount} *
                                       static_cast<std::size_t>(lon - HazardGrid::kLonFirst) +
                                   static_cast<std::size_t>(lat - HazardGrid::kLatFirst)];
    if (first != 0)
        return "the node " + degreesText(lon) + ", " + degreesText(lat) +
               " is given again (first on line " + formatInt(first, 0) + ")";
    first = static_cast<std::uint32_t>(std::min<std::size_t>(lineNumber, UINT32_MAX));
    return {};
}

// Stores the node's values in the grid, each checked against its column's bounds; the broken
// rule, or nothing.
template <std::size_t N>
std::string storeValues(const std::array<double, N>& values, int lon, int lat,
                        FileReading<N>& reading) {
    for (std::size_t c = 2; c < N; ++c) {
        const Column& column = reading.columns[c];
        // Written so that not-a-number fails.
        if (!(values[c] >= column.lowest && values[c] <= column.highest))
            return std::string(column.name) + " " + formatShortest(values[c]) + " lies outside " +
                   limitsText(column);
        reading.grid.set(lon, lat, column.slot, values[c]);
    }
    return {};
}

// Reads a line that gives one node: its fields, its numbers, its node, and its values.
template <std::size_t N>
std::string readNodeLine(std::string_view line, const std::vector<std::string_view>& fields,
                         std::size_t lineNumber, FileReading<N>& reading) {
    std::string rule = fieldCountRule(line, fields.size(), reading.headerFields);
    if (!rule.empty())
        return rule;
    std::array<double, N> values{};
    if (rule = readNumbers(fields, reading, values); !rule.empty())
        return rule;
    int lon = 0;
    int lat = 0;
    if (rule = placeOnNode(values[0], values[1], lon, lat); !rule.empty())
        return rule;
    if (rule = markGiven(reading.givenOn, lon, lat, lineNumber); !rule.empty())
        return rule;
    return storeValues(values, lon, lat, reading);
}

// The first node no line gave, and how many are missing; nothing when every node was given.
std::string missingNodeRule(const std::vector<std::uint32_t>& givenOn) {
    for (std::size_t node = 0; node < givenOn.size(); ++node)
        if (givenOn[node] == 0) {
            std::size_t missing = 0;
            for (std::size_t other = node; other < givenOn.size(); ++other)
                missing += givenOn[other] == 0 ? 1 : 0;
            const int lon = HazardGrid::kLonFirst + static_cast<int>(node / HazardGrid::kLatCount);
            const int lat = HazardGrid::kLatFirst + static_cast<int>(node % HazardGrid::kLatCount);
            return "the node " + degreesText(lon) + ", " + degreesText(lat) + " is missing" +
                   (missing > 1
                        ? " (" + formatInt(static_cast<long long>(missing), 0) + " nodes are)"
                        : std::string()) +
                   "; every node of the grid must be given";
        }
    return {};
}

// Reads one file of the grid: its header, then one node a line (empty lines skipped), then every
// node given. The first rule broken refuses the file; the lines after it are not read.
template <std::size_t N>
GridCheck readFile(const std::filesystem::path& path, const std::array<Column, N>& columns,
                   HazardGrid& grid, std::string& error) {
    std::string contents;
    if (!readDataFile(path, contents, error))
        return GridCheck::FileError;
    const std::string where = fileInFolder(path);
    std::string refusal;
    const auto refuse = [&](std::size_t line, const std::string& rule) {
        if (refusal.empty() && !rule.empty())
            refusal = where + ", line " + formatInt(static_cast<long long>(line), 0) + ": " + rule;
    };
    FileReading<N> reading{columns, grid};
    std::size_t lineNumber = 0;
    forEachLine(contents, [&](std::string_view line) {
        ++lineNumber;
        if (!refusal.empty())
            return;
        // A byte order mark before the header, as spreadsheets write one, is no part of it.
        if (lineNumber == 1 && line.starts_with("\xEF\xBB\xBF"))
            line.remove_prefix(3);
        const std::vector<std::string_view> fields = splitFields(line);
        if (lineNumber == 1)
            return refuse(1, readHeader(fields, reading));
        if (trimControls(line).empty())
            return;
        refuse(lineNumber, readNodeLine(line, fields, lineNumber, reading));
    });
    if (lineNumber == 0)
        refuse(1, "the file is empty");
    if (refusal.empty())
        if (const std::string missing = missingNodeRule(reading.givenOn); !missing.empty())
            refusal = where + ": " + missing;
    if (!refusal.empty()) {
        error = refusal;
        return GridCheck::Refused;
    }
    return GridCheck::Passed;
}

} // namespace

// The TL file is read only once the PGA file has passed, so a single error is reported at a time.
// Each call keeps its own record of given nodes, so one file cannot make up for a node missing in
// the other.
GridCheck readCheckedGrid(const std::filesystem::path& pgaPath, const std::filesystem::path& tlPath,
                          HazardGrid& grid, std::string& error) {
    const GridCheck pga = readFile(pgaPath, kPgaColumns, grid, error);
    if (pga != GridCheck::Passed)
        return pga;
    return readFile(tlPath, kTlColumns, grid, error);
}

} // namespace kev
