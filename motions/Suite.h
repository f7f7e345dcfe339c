// A suite of ground motions as a CSV file: a row per record (a pair of components or one), in the
// dialect of the program's other CSV files (commas, or semicolons or tabs with decimal commas;
// Excel's "sep=" first line; a UTF-8 byte-order mark; quoted fields), column names in any letter
// case. Bad rows are refused with their line and rule; nothing is guessed.
#pragma once

#include "motions/Record.h"
#include "motions/RecordReader.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kev {

// The default limits of a record's scale factor.
inline constexpr double kDefaultScaleMin = 0.25;
inline constexpr double kDefaultScaleMax = 4.0;
// The most rows a suite may have.
inline constexpr std::size_t kMaxSuiteEntries = 10000;

// One row: a record of one or two components.
struct SuiteEntry {
    long long line = 0; // the row's line in the suite file, from 1
    std::string id;
    std::vector<std::string> files;        // as the row gives them, 1 or 2
    std::vector<RecordSource> sources;     // the same, relative paths taken from the suite's folder
    std::optional<AccelerationUnit> units; // as given; AT2 files are in g
    std::optional<double> dt;              // for single columns, s
    double scaleMin = kDefaultScaleMin;
    double scaleMax = kDefaultScaleMax;

    bool isPair() const { return sources.size() == 2; }
};

struct Suite {
    std::vector<SuiteEntry> entries;
};

// The rules a suite's text is refused by.
enum class SuiteRule {
    NoHeader,             // no header line
    UnknownColumn,        // a column name the suite does not know
    ColumnTwice,          // a column named twice
    MissingColumn,        // no `id` or no `file1` column
    UnclosedQuote,        // a quoted field that does not end with a quote on its line
    FieldOutsideColumns,  // a field beyond the header's columns
    MissingId,            // an empty id
    IdTwice,              // an id given twice, or two ids with the same file name once made safe
    MissingFile,          // an empty file1
    UnknownUnit,          // a unit that is not g, m/s2 or gal
    MissingUnit,          // a time-value or single-column file without its unit
    UnitNotForFormat,     // an AT2 file with a unit other than g
    UnknownFormat,        // a format that is not at2, time-value or column
    BadTimeStep,          // a dt that is not a number above 0
    MissingTimeStep,      // a single column without its dt
    TimeStepNotForFormat, // a dt given for an AT2 or time-value file, which carry their own
    BadScaleLimit,        // a scale_min or scale_max that is not a number above 0, or min above max
    NoRecord,             // no row
    TooManyRecords,       // more than kMaxSuiteEntries rows
};

std::string_view suiteRuleCode(SuiteRule rule);

struct SuiteError {
    long long line = 0; // from 1; 0 for the file as a whole
    SuiteRule rule = SuiteRule::NoHeader;
    std::string values; // the field or fields that break the rule, made one line
};

// "line 3: unknown unit 'mg' (g, m/s2, gal)": the error as a sentence.
std::string suiteErrorText(const SuiteError& error);

struct SuiteRead {
    Suite suite;
    std::optional<SuiteError> error;

    bool ok() const { return !error.has_value(); }
};

// Reads a suite: a header naming `id`, `file1` and any of `file2`, `units`, `dt`, `format`,
// `scale_min`, `scale_max`, then a row per record. `file2` empty: one component. `format` empty:
// a file ending in .AT2 (any case) is an AT2 file, any other a single column when `dt` is given,
// a time-value table when not. Relative paths are taken from `suiteFolder`. The files themselves
// are not opened here.
SuiteRead readSuiteCsv(std::string_view text, const std::filesystem::path& suiteFolder);

// The suite as readSuiteCsv reads it back from `suiteFolder`: comma-separated, every column.
std::string suiteCsvText(const Suite& suite);

} // namespace kev
