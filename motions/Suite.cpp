/*
 * Turns the CSV text of a suite into entries whose record sources are ready to be read, and writes
 * such entries back as CSV. The table walks the text and hands the header line, then the rows, to
 * the reader, which checks them and appends one entry per accepted row. The first failure is kept
 * in the shared result and ends the walk, so later checks can rely on earlier ones having passed.
 * Rules travel as enum values and become a short code or a sentence only when asked for.
 */
#include "motions/Suite.h"

#include "data/CsvFields.h"
#include "data/CsvTable.h"
#include "data/Format.h"
#include "data/Routines.h"
#include "motions/RecordReader.h"
#include "motions/RecordWriter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>
#include <utility>

namespace kev {

namespace {

// Keys for looking up fields. The header decides where each column stands, so the order here does
// not fix the order in the text.
enum class Column { Id, File1, File2, Units, Dt, Format, ScaleMin, ScaleMax };

// Nine names serve eight columns, because "unit" and "units" both lead to Units.
constexpr std::array<std::pair<std::string_view, Column>, 9> kColumnNames = {{
    {"id", Column::Id},
    {"file1", Column::File1},
    {"file2", Column::File2},
    {"units", Column::Units},
    {"unit", Column::Units},
    {"dt", Column::Dt},
    {"format", Column::Format},
    {"scale_min", Column::ScaleMin},
    {"scale_max", Column::ScaleMax},
}};

// The array size is written by hand: a row beyond 19 does not compile, while a size larger than
// the list leaves trailing pairs with an empty code. A new rule needs a row here and a case in
// ruleSentence.
constexpr std::array<std::pair<SuiteRule, std::string_view>, 19> kRuleCodes = {{
    {SuiteRule::NoHeader, "no-header"},
    {SuiteRule::UnknownColumn, "unknown-column"},
    {SuiteRule::ColumnTwice, "column-twice"},
    {SuiteRule::MissingColumn, "missing-column"},
    {SuiteRule::UnclosedQuote, "unclosed-quote"},
    {SuiteRule::FieldOutsideColumns, "field-outside-columns"},
    {SuiteRule::MissingId, "missing-id"},
    {SuiteRule::IdTwice, "id-twice"},
    {SuiteRule::MissingFile, "missing-file"},
    {SuiteRule::UnknownUnit, "unknown-unit"},
    {SuiteRule::MissingUnit, "missing-unit"},
    {SuiteRule::UnitNotForFormat, "unit-not-for-format"},
    {SuiteRule::UnknownFormat, "unknown-format"},
    {SuiteRule::BadTimeStep, "bad-time-step"},
    {SuiteRule::MissingTimeStep, "missing-time-step"},
    {SuiteRule::TimeStepNotForFormat, "time-step-not-for-format"},
    {SuiteRule::BadScaleLimit, "bad-scale-limit"},
    {SuiteRule::NoRecord, "no-record"},
    {SuiteRule::TooManyRecords, "too-many-records"},
}};

// Returns a string rather than a view because the TooManyRecords sentence is built from the
// current limit. The switch has no default, so a compiler that warns about enums can point out a
// rule without a case; such a rule would get an empty sentence.
std::string ruleSentence(SuiteRule rule) {
    switch (rule) {
    case SuiteRule::NoHeader:
        return "the suite has no header line";
    case SuiteRule::UnknownColumn:
        return "unknown column (id, file1, file2, units, dt, format, scale_min, scale_max)";
    case SuiteRule::ColumnTwice:
        return "a column is named twice";
    case SuiteRule::MissingColumn:
        return "the header must name id and file1";
    case SuiteRule::UnclosedQuote:
        return "a quoted field must end with a quote";
    case SuiteRule::FieldOutsideColumns:
        return "a field has no column in the header";
    case SuiteRule::MissingId:
        return "the record has no id";
    case SuiteRule::IdTwice:
        return "two records have the same id, or ids that give the same file name";
    case SuiteRule::MissingFile:
        return "the record has no file1";
    case SuiteRule::UnknownUnit:
        return "units are g, m/s2 or gal";
    case SuiteRule::MissingUnit:
        return "a time-value or column file needs its units";
    case SuiteRule::UnitNotForFormat:
        return "AT2 values are in g";
    case SuiteRule::UnknownFormat:
        return "format is at2, time-value or column";
    case SuiteRule::BadTimeStep:
        return "dt must be a number above 0, in s";
    case SuiteRule::MissingTimeStep:
        return "a column file needs its dt";
    case SuiteRule::TimeStepNotForFormat:
        return "dt is for column files; AT2 and time-value files carry their own";
    case SuiteRule::BadScaleLimit:
        return "scale_min and scale_max must be numbers above 0, scale_min not above scale_max";
    case SuiteRule::NoRecord:
        return "the suite has no record";
    case SuiteRule::TooManyRecords:
        return "the suite has more than " + formatInt(static_cast<long long>(kMaxSuiteEntries), 0) +
               " records";
    }
    return {};
}

// The size test must come first: for a name shorter than four characters size() - 4 would wrap
// round and substr would throw. Letter case is ignored, so "a.AT2" counts.
bool endsWithAt2(std::string_view file) {
    return file.size() >= 4 && asciiLowerCase(file.substr(file.size() - 4)) == ".at2";
}

// Holds the state of one reading. It serves a single read, since the result is moved out at the
// end and the known ids are not cleared.
class SuiteReader {
public:
    explicit SuiteReader(const std::filesystem::path& folder) : folder_(folder) {}

    // Each callback returns whether the result is still ok, which is how a refused header or row
    // stops the table from going on.
    SuiteRead read(std::string_view text) {
        const bool headed = table_.read(
            text,
            [&](std::string_view line) {
                readHeader(line);
                return result_.ok();
            },
            [&](std::string_view line) {
                readRow(line);
                return result_.ok();
            });
        if (result_.ok() && !headed)
            fail(0, SuiteRule::NoHeader, "");
        else if (result_.ok() && result_.suite.entries.empty())
            fail(0, SuiteRule::NoRecord, "");
        return std::move(result_);
    }

private:
    // Keeps the first failure and ignores later ones, so the error names the earliest problem met.
    // The values pass through blankControls before they are stored.
    void fail(long long line, SuiteRule rule, std::string_view values) {
        if (result_.ok())
            result_.error = SuiteError{line, rule, blankControls(values)};
    }
    void fail(SuiteRule rule, std::string_view values) { fail(table_.line(), rule, values); }

    // A fault found by the table is translated to this reader's rule. Only a header without one is
    // checked for the two required columns, id first, so when both are absent the error names id.
    void readHeader(std::string_view line) {
        const CsvHeaderRead header = table_.readHeader(line, kColumnNames);
        switch (header.fault) {
        case CsvHeaderFault::None:
            break;
        case CsvHeaderFault::UnclosedQuote:
            fail(SuiteRule::UnclosedQuote, line);
            return;
        case CsvHeaderFault::UnknownColumn:
            fail(SuiteRule::UnknownColumn, header.name);
            return;
        case CsvHeaderFault::ColumnTwice:
            fail(SuiteRule::ColumnTwice, header.name);
            return;
        }
        if (!table_.at(Column::Id))
            fail(SuiteRule::MissingColumn, "id");
        else if (!table_.at(Column::File1))
            fail(SuiteRule::MissingColumn, "file1");
    }

    // A number above 0 (a decimal comma where the separator is no comma), or nothing with
    // the failure set.
    std::optional<double> positive(std::string_view text, SuiteRule rule, std::string_view name) {
        const auto value = tryStof(table_.numberText(text));
        // Written as !(value > 0) so that NaN is refused together with zero and negatives;
        // infinity passes that comparison and needs the isfinite test.
        if (!value || !(*value > 0.0) || !std::isfinite(*value)) {
            fail(rule, std::string(name) + " '" + std::string(text) + "'");
            return std::nullopt;
        }
        return value;
    }

    // Checks one row in a fixed order and appends its entry only at the very end, so a refused row
    // leaves no partial entry in the suite.
    void readRow(std::string_view line) {
        if (!table_.splitRow(line)) {
            fail(SuiteRule::UnclosedQuote, line);
            return;
        }
        if (table_.rowBlank())
            return;
        if (const auto outside = table_.fieldOutsideColumns()) {
            // The index counts from 0 and the message from 1: index 8 is reported as "field 9".
            fail(SuiteRule::FieldOutsideColumns,
                 "field " + formatInt(static_cast<long long>(*outside) + 1, 0) + " '" +
                     std::string(trimControls(table_.fields()[*outside])) + "'");
            return;
        }
        // Tested after blank rows are skipped, so those do not count. A suite of exactly
        // kMaxSuiteEntries records is accepted and the next row with content is refused.
        if (result_.suite.entries.size() == kMaxSuiteEntries) {
            fail(SuiteRule::TooManyRecords, "");
            return;
        }
        SuiteEntry entry;
        entry.line = table_.line();
        entry.id = std::string(table_.field(Column::Id));
        if (entry.id.empty()) {
            fail(SuiteRule::MissingId, "");
            return;
        }
        // Ids name the written files: two that give one file name (in any letter case, for
        // the systems that ignore it) are one id.
        const auto [known, added] =
            stems_.emplace(asciiLowerCase(safeFileStem(entry.id)), result_.suite.entries.size());
        // The stored number is the index this entry will get once appended. It stays valid
        // although the row may still be refused below, because a refusal ends the reading and no
        // later row looks it up.
        if (!added) {
            const SuiteEntry& other = result_.suite.entries[known->second];
            fail(SuiteRule::IdTwice, "'" + other.id + "' on line " + formatInt(other.line, 0) +
                                         " and '" + entry.id + "'");
            return;
        }
        const std::string_view file1 = table_.field(Column::File1);
        if (file1.empty()) {
            fail(SuiteRule::MissingFile, "");
            return;
        }
        entry.files.emplace_back(file1);
        if (const std::string_view file2 = table_.field(Column::File2); !file2.empty())
            entry.files.emplace_back(file2);

        // Stays empty when the column is blank; the format is then chosen for each file separately
        // below.
        std::optional<RecordFormat> format;
        if (const std::string_view named = table_.field(Column::Format); !named.empty()) {
            format = recordFormatNamed(named);
            if (!format) {
                fail(SuiteRule::UnknownFormat, named);
                return;
            }
        }
        if (const std::string_view units = table_.field(Column::Units); !units.empty()) {
            entry.units = accelerationUnitNamed(units);
            if (!entry.units) {
                fail(SuiteRule::UnknownUnit, units);
                return;
            }
        }
        if (const std::string_view dt = table_.field(Column::Dt); !dt.empty()) {
            entry.dt = positive(dt, SuiteRule::BadTimeStep, "dt");
            if (!entry.dt)
                return;
        }
        // Builds one source per file, in the same order as the files. Units and dt are shared by
        // the row, so they must suit the format of both files.
        for (const std::string& file : entry.files) {
            RecordSource source;
            const std::filesystem::path path(file);
            source.path = path.is_absolute() ? path : folder_ / path;
            // A named format wins, then the .at2 ending, then the presence of dt. With no format
            // given, "a.at2" is At2, "a.txt" with dt 0.01 is SingleColumn and "a.txt" without dt
            // is TimeValue.
            source.format = format              ? *format
                            : endsWithAt2(file) ? RecordFormat::At2
                            : entry.dt          ? RecordFormat::SingleColumn
                                                : RecordFormat::TimeValue;
            if (source.format == RecordFormat::At2) {
                if (entry.units && *entry.units != AccelerationUnit::G) {
                    fail(SuiteRule::UnitNotForFormat,
                         std::string(accelerationUnitName(*entry.units)) + " for " + file);
                    return;
                }
            } else if (!entry.units) {
                fail(SuiteRule::MissingUnit, file);
                return;
            }
            // Reached only when the format column names the single-column format, since without a
            // name that format is chosen only if dt is present.
            if (source.format == RecordFormat::SingleColumn && !entry.dt) {
                fail(SuiteRule::MissingTimeStep, file);
                return;
            }
            // Also catches a mixed pair: with dt given and no format, "a.txt" is accepted as a
            // column file but "b.at2" beside it is refused.
            if (source.format != RecordFormat::SingleColumn && entry.dt) {
                fail(SuiteRule::TimeStepNotForFormat,
                     "dt " + std::string(table_.field(Column::Dt)) + " for " + file);
                return;
            }
            // The fallback to g applies only to At2, as the other formats were refused above
            // without units. Likewise a step of 0 is stored only for formats that carry their own.
            source.unit = entry.units.value_or(AccelerationUnit::G);
            source.dt = entry.dt.value_or(0.0);
            entry.sources.push_back(std::move(source));
        }
        if (const std::string_view low = table_.field(Column::ScaleMin); !low.empty()) {
            const auto value = positive(low, SuiteRule::BadScaleLimit, "scale_min");
            if (!value)
                return;
            entry.scaleMin = *value;
        }
        if (const std::string_view high = table_.field(Column::ScaleMax); !high.empty()) {
            const auto value = positive(high, SuiteRule::BadScaleLimit, "scale_max");
            if (!value)
                return;
            entry.scaleMax = *value;
        }
        // Compared after both fields are read, so a single given limit is also checked against the
        // default of the other.
        if (entry.scaleMin > entry.scaleMax) {
            fail(SuiteRule::BadScaleLimit, "scale_min " + formatShortest(entry.scaleMin) +
                                               " above scale_max " +
                                               formatShortest(entry.scaleMax));
            return;
        }
        result_.suite.entries.push_back(std::move(entry));
    }

    std::filesystem::path folder_;
    SuiteRead result_;
    CsvTable<Column> table_;
    // Keyed by the lower-case stem, with the index into the entries as value, so that a repeated
    // id can name the line of the first.
    std::unordered_map<std::string, std::size_t> stems_; // each id's file stem, its entry
};

} // namespace

// Gives an empty view for a rule that has no row in the table.
std::string_view suiteRuleCode(SuiteRule rule) {
    for (const auto& [known, code] : kRuleCodes)
        if (known == rule)
            return code;
    return {};
}

std::string suiteErrorText(const SuiteError& error) {
    return ruleRefusalText(error.line, ruleSentence(error.rule), error.values);
}

SuiteRead readSuiteCsv(std::string_view text, const std::filesystem::path& suiteFolder) {
    return SuiteReader(suiteFolder).read(text);
}

// Files are written as the suite names them, not as resolved paths, so the text must be read back
// with the same folder. The scale limits are written even where the row left them blank.
std::string suiteCsvText(const Suite& suite) {
    std::string text = "id,file1,file2,units,dt,format,scale_min,scale_max\n";
    for (const SuiteEntry& entry : suite.entries) {
        // One format for the row, or none where its files differ (each then read as before).
        std::string format;
        // A format that was inferred becomes explicit here: "a.txt" with dt 0.01 is written with
        // the single-column format's name. A pair of "a.at2" and "b.txt" as time-value gets a
        // blank, and the choice by file ending gives the same formats again. The empty test guards
        // front().
        if (!entry.sources.empty() &&
            std::all_of(entry.sources.begin(), entry.sources.end(), [&](const RecordSource& s) {
                return s.format == entry.sources.front().format;
            }))
            format = recordFormatName(entry.sources.front().format);
        text += csvField(entry.id) + "," + csvField(entry.files.empty() ? "" : entry.files[0]) +
                "," + csvField(entry.files.size() > 1 ? entry.files[1] : "") + "," +
                (entry.units ? std::string(accelerationUnitName(*entry.units)) : "") + "," +
                (entry.dt ? formatShortest(*entry.dt) : "") + "," + format + "," +
                formatShortest(entry.scaleMin) + "," + formatShortest(entry.scaleMax) + "\n";
    }
    return text;
}

} // namespace kev
