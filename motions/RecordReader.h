// Reading a component from the text of its file: the PEER NGA AT2 format, a time-value table, or
// a single column with the time step given. Bad text is refused with its line and its rule;
// nothing is guessed.
#pragma once

#include "motions/Record.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kev {

// The longest record read: 2^22 samples (11.6 hours at 0.01 s, 35 minutes at 0.0005 s).
inline constexpr std::size_t kMaxRecordSamples = std::size_t{1} << 22;
// The fewest samples of a record.
inline constexpr std::size_t kMinRecordSamples = 2;
// Two time steps of a time-value table are one when they differ by no more than this fraction
// of the first: the times were printed rounded.
inline constexpr double kTimeStepTolerance = 0.01;

// The rules a record's text is refused by.
enum class RecordRule {
    Unreadable,       // the file cannot be read (missing, a folder, too large)
    At2Header,        // an AT2 file without its four header lines or NPTS= and DT= on the fourth
    NotANumber,       // a value, a time or a header number that is not a number
    NotFinite,        // a value beyond the range of a double
    BadTimeStep,      // a time step that is not above 0
    StepNotConstant,  // a time-value table whose time step changes
    CountDisagrees,   // an AT2 file whose values are more or fewer than its NPTS
    TooLong,          // more samples than kMaxRecordSamples
    TooShort,         // fewer samples than kMinRecordSamples
    BadRow,           // a time-value row without two fields, or a column row with more than one
    UnitNotForFormat, // an AT2 file whose third line names units other than g
};

// The rule's code as messages and JSON print it ("step-not-constant").
std::string_view recordRuleCode(RecordRule rule);

struct RecordError {
    long long line = 0; // from 1; 0 for the file as a whole
    RecordRule rule = RecordRule::Unreadable;
    std::string values; // the text or the numbers that break the rule, made one line
};

// A file's refusal as a sentence: "line N: " where it has a line, the rule's sentence, and the
// values at fault in brackets where there are any. Records and suites say theirs so.
std::string ruleRefusalText(long long line, std::string_view sentence, std::string_view values);

// "line 7: the time step is not constant (0.01 then 0.02)": the error as a sentence.
std::string recordErrorText(const RecordError& error);

// A component, or why its text was refused.
struct RecordRead {
    Record record;
    std::optional<RecordError> error;

    bool ok() const { return !error.has_value(); }
};

// The AT2 text: four header lines (the fourth "NPTS=  3900, DT=   .0050 SEC", in either order,
// or the older "3900   0.0050   NPTS, DT"), then the values in g, any number to a line, separated
// by blanks or commas. The record's id and source are left empty.
RecordRead readAt2(std::string_view text);

// A table of time (s) and acceleration in `unit`, a row a line, separated by blanks, a comma, a
// semicolon or a tab; `#` starts a comment, and blank lines are skipped. The time step is the
// mean step, (last - first) / (n - 1); each step must be that of the first row within
// kTimeStepTolerance.
RecordRead readTimeValue(std::string_view text, AccelerationUnit unit);

// A column of accelerations in `unit`, one to a line, `#` comments and blank lines skipped; `dt`
// must be above 0.
RecordRead readSingleColumn(std::string_view text, double dt, AccelerationUnit unit);

// How one file of a suite is read.
struct RecordSource {
    std::filesystem::path path;
    RecordFormat format = RecordFormat::At2;
    AccelerationUnit unit = AccelerationUnit::G; // for TimeValue and SingleColumn
    double dt = 0.0;                             // for SingleColumn
};

// The file read through readDataFile (a regular file of bounded size) and then by its format;
// Unreadable with the reason when it cannot be read.
RecordRead readRecordFile(const RecordSource& source);

} // namespace kev
