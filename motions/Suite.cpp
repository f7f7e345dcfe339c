#include "motions/Suite.h"

#include "data/CsvFields.h"
#include "data/Format.h"
#include "data/Routines.h"
#include "motions/RecordWriter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>
#include <utility>

namespace kev {

namespace {

enum class Column { Id, File1, File2, Units, Dt, Format, ScaleMin, ScaleMax };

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

// The separator of a header line: ';' or a tab where one stands outside quotes, ',' otherwise.
char separatorOf(std::string_view header) {
    if (appearsOutsideQuotes(header, ';'))
        return ';';
    return appearsOutsideQuotes(header, '\t') ? '\t' : ',';
}

bool endsWithAt2(std::string_view file) {
    return file.size() >= 4 && asciiLowerCase(file.substr(file.size() - 4)) == ".at2";
}

class SuiteReader {
public:
    explicit SuiteReader(const std::filesystem::path& folder) : folder_(folder) {}

    SuiteRead read(std::string_view text) {
        long long lineNumber = 0;
        bool header = true;
        forEachLine(text, [&](std::string_view line) {
            ++lineNumber;
            if (!result_.ok())
                return;
            if (lineNumber == 1 && line.starts_with("\xEF\xBB\xBF"))
                line.remove_prefix(3);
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
                readRow(line);
            }
        });
        if (result_.ok() && header)
            fail(0, SuiteRule::NoHeader, "");
        else if (result_.ok() && result_.suite.entries.empty())
            fail(0, SuiteRule::NoRecord, "");
        return std::move(result_);
    }

private:
    void fail(long long line, SuiteRule rule, std::string_view values) {
        if (result_.ok())
            result_.error = SuiteError{line, rule, blankControls(values)};
    }
    void fail(SuiteRule rule, std::string_view values) { fail(line_, rule, values); }

    std::optional<std::size_t> at(Column column) const {
        for (const auto& [index, placed] : columns_)
            if (placed == column)
                return index;
        return std::nullopt;
    }

    std::string_view field(Column column) const {
        const auto index = at(column);
        return index && *index < fields_.size() ? trimControls(fields_[*index])
                                                : std::string_view();
    }

    void readHeader(std::string_view line) {
        const auto fields = splitCsvLine(line, separator_);
        if (!fields) {
            fail(SuiteRule::UnclosedQuote, line);
            return;
        }
        for (std::size_t i = 0; i < fields->size(); ++i) {
            const std::string name = asciiLowerCase(trimControls((*fields)[i]));
            if (name.empty())
                continue;
            const auto known = std::find_if(kColumnNames.begin(), kColumnNames.end(),
                                            [&](const auto& pair) { return pair.first == name; });
            if (known == kColumnNames.end()) {
                fail(SuiteRule::UnknownColumn, trimControls((*fields)[i]));
                return;
            }
            if (at(known->second)) {
                fail(SuiteRule::ColumnTwice, trimControls((*fields)[i]));
                return;
            }
            columns_.emplace_back(i, known->second);
        }
        if (!at(Column::Id))
            fail(SuiteRule::MissingColumn, "id");
        else if (!at(Column::File1))
            fail(SuiteRule::MissingColumn, "file1");
    }

    // A number above 0 (a decimal comma where the separator is no comma), or nothing with
    // the failure set.
    std::optional<double> positive(std::string_view text, SuiteRule rule, std::string_view name) {
        std::string number(text);
        if (separator_ != ',')
            std::replace(number.begin(), number.end(), ',', '.');
        const auto value = tryStof(number);
        if (!value || !(*value > 0.0) || !std::isfinite(*value)) {
            fail(rule, std::string(name) + " '" + std::string(text) + "'");
            return std::nullopt;
        }
        return value;
    }

    void readRow(std::string_view line) {
        if (!splitCsvLine(line, separator_, fields_)) {
            fail(SuiteRule::UnclosedQuote, line);
            return;
        }
        if (std::all_of(fields_.begin(), fields_.end(),
                        [](const std::string& f) { return trimControls(f).empty(); }))
            return;
        for (std::size_t i = 0; i < fields_.size(); ++i)
            if (!trimControls(fields_[i]).empty() &&
                std::none_of(columns_.begin(), columns_.end(),
                             [&](const auto& placed) { return placed.first == i; })) {
                fail(SuiteRule::FieldOutsideColumns,
                     "field " + formatInt(static_cast<long long>(i) + 1, 0) + " '" +
                         std::string(trimControls(fields_[i])) + "'");
                return;
            }
        if (result_.suite.entries.size() == kMaxSuiteEntries) {
            fail(SuiteRule::TooManyRecords, "");
            return;
        }
        SuiteEntry entry;
        entry.line = line_;
        entry.id = std::string(field(Column::Id));
        if (entry.id.empty()) {
            fail(SuiteRule::MissingId, "");
            return;
        }
        // Ids name the written files: two that give one file name (in any letter case, for
        // the systems that ignore it) are one id.
        const auto [known, added] =
            stems_.emplace(asciiLowerCase(safeFileStem(entry.id)), result_.suite.entries.size());
        if (!added) {
            const SuiteEntry& other = result_.suite.entries[known->second];
            fail(SuiteRule::IdTwice, "'" + other.id + "' on line " + formatInt(other.line, 0) +
                                         " and '" + entry.id + "'");
            return;
        }
        const std::string_view file1 = field(Column::File1);
        if (file1.empty()) {
            fail(SuiteRule::MissingFile, "");
            return;
        }
        entry.files.emplace_back(file1);
        if (const std::string_view file2 = field(Column::File2); !file2.empty())
            entry.files.emplace_back(file2);

        std::optional<RecordFormat> format;
        if (const std::string_view named = field(Column::Format); !named.empty()) {
            format = recordFormatNamed(named);
            if (!format) {
                fail(SuiteRule::UnknownFormat, named);
                return;
            }
        }
        if (const std::string_view units = field(Column::Units); !units.empty()) {
            entry.units = accelerationUnitNamed(units);
            if (!entry.units) {
                fail(SuiteRule::UnknownUnit, units);
                return;
            }
        }
        if (const std::string_view dt = field(Column::Dt); !dt.empty()) {
            entry.dt = positive(dt, SuiteRule::BadTimeStep, "dt");
            if (!entry.dt)
                return;
        }
        for (const std::string& file : entry.files) {
            RecordSource source;
            const std::filesystem::path path(file);
            source.path = path.is_absolute() ? path : folder_ / path;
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
            if (source.format == RecordFormat::SingleColumn && !entry.dt) {
                fail(SuiteRule::MissingTimeStep, file);
                return;
            }
            if (source.format != RecordFormat::SingleColumn && entry.dt) {
                fail(SuiteRule::TimeStepNotForFormat,
                     "dt " + std::string(field(Column::Dt)) + " for " + file);
                return;
            }
            source.unit = entry.units.value_or(AccelerationUnit::G);
            source.dt = entry.dt.value_or(0.0);
            entry.sources.push_back(std::move(source));
        }
        if (const std::string_view low = field(Column::ScaleMin); !low.empty()) {
            const auto value = positive(low, SuiteRule::BadScaleLimit, "scale_min");
            if (!value)
                return;
            entry.scaleMin = *value;
        }
        if (const std::string_view high = field(Column::ScaleMax); !high.empty()) {
            const auto value = positive(high, SuiteRule::BadScaleLimit, "scale_max");
            if (!value)
                return;
            entry.scaleMax = *value;
        }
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
    std::optional<char> named_;
    char separator_ = ',';
    long long line_ = 0;
    std::vector<std::pair<std::size_t, Column>> columns_;
    std::vector<std::string> fields_;
    std::unordered_map<std::string, std::size_t> stems_; // each id's file stem, its entry
};

} // namespace

std::string_view suiteRuleCode(SuiteRule rule) {
    for (const auto& [known, code] : kRuleCodes)
        if (known == rule)
            return code;
    return {};
}

std::string suiteErrorText(const SuiteError& error) {
    std::string text;
    if (error.line > 0)
        text = "line " + formatInt(error.line, 0) + ": ";
    text += ruleSentence(error.rule);
    if (!error.values.empty())
        text += " (" + error.values + ")";
    return text;
}

SuiteRead readSuiteCsv(std::string_view text, const std::filesystem::path& suiteFolder) {
    return SuiteReader(suiteFolder).read(text);
}

std::string suiteCsvText(const Suite& suite) {
    std::string text = "id,file1,file2,units,dt,format,scale_min,scale_max\n";
    for (const SuiteEntry& entry : suite.entries) {
        // One format for the row, or none where its files differ (each then read as before).
        std::string format;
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
