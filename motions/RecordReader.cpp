/*
 * Parses record files into samples in g, or into a refusal that names a line and a rule.
 * readRecordFile loads the text and picks one of three readers; the two table readers share
 * forEachTableRow, while readAt2 goes by line number. They keep one convention: a RecordRead is
 * filled as lines arrive, a broken rule replaces it whole through refused, and later lines are
 * passed over once ok() is false. The check for too few values comes after the last line and must
 * look at ok() first, because a refused read holds no samples.
 */
#include "motions/RecordReader.h"

#include "data/DataFiles.h"
#include "data/Format.h"
#include "data/Routines.h"

#include <array>
#include <charconv>
#include <cmath>
#include <utility>

namespace kev {

namespace {

// A new rule needs a row here and a case in ruleSentence; without the row recordRuleCode gives an
// empty code.
constexpr std::array<std::pair<RecordRule, std::string_view>, 11> kRuleCodes = {{
    {RecordRule::Unreadable, "unreadable"},
    {RecordRule::At2Header, "at2-header"},
    {RecordRule::NotANumber, "not-a-number"},
    {RecordRule::NotFinite, "not-finite"},
    {RecordRule::BadTimeStep, "bad-time-step"},
    {RecordRule::StepNotConstant, "step-not-constant"},
    {RecordRule::CountDisagrees, "count-disagrees"},
    {RecordRule::TooLong, "too-long"},
    {RecordRule::TooShort, "too-short"},
    {RecordRule::BadRow, "bad-row"},
    {RecordRule::UnitNotForFormat, "unit-not-for-format"},
}};

std::string ruleSentence(RecordRule rule) {
    switch (rule) {
    case RecordRule::Unreadable:
        return "the file cannot be read";
    case RecordRule::At2Header:
        return "an AT2 file needs four header lines, NPTS= and DT= on the fourth";
    case RecordRule::NotANumber:
        return "not a number";
    case RecordRule::NotFinite:
        return "a number beyond the range of a double";
    case RecordRule::BadTimeStep:
        return "the time step must be above 0 s";
    case RecordRule::StepNotConstant:
        return "the time step is not constant";
    case RecordRule::CountDisagrees:
        return "the number of values disagrees with NPTS";
    case RecordRule::TooLong:
        return "the record is longer than " +
               formatInt(static_cast<long long>(kMaxRecordSamples), 0) + " samples";
    case RecordRule::TooShort:
        return "the record has fewer than " +
               formatInt(static_cast<long long>(kMinRecordSamples), 0) + " samples";
    case RecordRule::BadRow:
        return "the row does not hold the values of its format";
    case RecordRule::UnitNotForFormat:
        return "AT2 values are in g";
    }
    return {};
}

// Builds a fresh result, so assigning it to a reader's read drops the step and samples gathered so
// far.
RecordRead refused(long long line, RecordRule rule, std::string_view values) {
    RecordRead read;
    read.error = RecordError{line, rule, blankControls(values)};
    return read;
}

// A value: NotANumber or NotFinite for text that is not one.
std::optional<RecordRule> readNumber(std::string_view text, double& value) {
    // The result is inverted: nothing means success, and value is written only then.
    if (const auto read = tryStof(text)) {
        value = *read;
        return std::nullopt;
    }
    double ignored = 0.0;
    // Parsed again just to learn the reason. from_chars consumes all of 1e999 and reports it out
    // of range, which gives NotFinite; in 1e999x the end falls short of the text, which gives
    // NotANumber.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), ignored);
    if (ec == std::errc::result_out_of_range && end == text.data() + text.size())
        return RecordRule::NotFinite;
    return RecordRule::NotANumber;
}

// The fields of a line split at runs of the separators.
template <typename OnField>
void forEachField(std::string_view line, std::string_view separators, OnField&& onField) {
    // A run of separators counts as one, so 1,,2 gives two fields and no field is ever empty.
    // onField returns false to stop the walk, as readAt2Values does after a refusal.
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && separators.find(line[i]) != std::string_view::npos)
            ++i;
        std::size_t end = i;
        while (end < line.size() && separators.find(line[end]) == std::string_view::npos)
            ++end;
        if (end > i && !onField(line.substr(i, end - i)))
            return;
        i = end;
    }
}

constexpr std::string_view kBlanks = " \t\r\n\v\f";
constexpr std::string_view kAt2Separators = " \t\r\n\v\f,";

// The line without its `#` comment, trimmed.
std::string_view withoutComment(std::string_view line) {
    const std::size_t hash = line.find('#');
    return trimControls(hash == std::string_view::npos ? line : line.substr(0, hash));
}

// The fields of a time-value or column line: semicolons with decimal commas where the line has
// a semicolon; blanks, commas or tabs otherwise.
std::vector<std::string> tableFields(std::string_view line) {
    std::vector<std::string> fields;
    // The line decides for itself: 0,01;1,5 gives 0.01 and 1.5, while 0.01,1.5 is split at its
    // comma. A lone 1,5 has no semicolon and gives two fields, which a single column refuses as
    // BadRow.
    const bool semicolons = line.find(';') != std::string_view::npos;
    forEachField(line, semicolons ? std::string_view(" \t;") : std::string_view(" \t,"),
                 [&](std::string_view field) {
                     fields.emplace_back(field);
                     if (semicolons)
                         for (char& c : fields.back())
                             if (c == ',')
                                 c = '.';
                     return true;
                 });
    return fields;
}

// The number after `key` ("NPTS=") on an upper-case line, up to a blank or a comma.
std::optional<std::string_view> keyed(std::string_view line, std::string_view key) {
    // Returns a view into line, so that text must outlive it. A missing key gives nothing, but a
    // key with no text behind it gives an empty view; readAt2Header refuses both.
    const std::size_t at = line.find(key);
    if (at == std::string_view::npos)
        return std::nullopt;
    std::size_t start = at + key.size();
    while (start < line.size() && line[start] == ' ')
        ++start;
    std::size_t end = start;
    while (end < line.size() && line[end] != ' ' && line[end] != ',' && line[end] != '\t')
        ++end;
    return line.substr(start, end - start);
}

// Calls `row(lineNumber, content, fields)` for every line of a table of numbers that holds more
// than a comment, a byte order mark skipped; `count` is the fields a row must have and `what`
// says so in the refusal of a row that has other. Stops at the first refusal in `read`.
template <typename Row>
void forEachTableRow(std::string_view text, std::size_t count, const char* what, RecordRead& read,
                     Row&& row) {
    long long lineNumber = 0;
    forEachLine(text, [&](std::string_view line) {
        // Counted before any line is skipped, so blank and comment lines keep the numbers true to
        // the file.
        ++lineNumber;
        // The callback returns nothing that could end the walk, so after a refusal the remaining
        // lines leave here and the first error stands.
        if (!read.ok())
            return;
        if (lineNumber == 1 && line.starts_with("\xEF\xBB\xBF"))
            line.remove_prefix(3);
        const std::string_view content = withoutComment(line);
        if (content.empty())
            return;
        const std::vector<std::string> fields = tableFields(content);
        // Checked before row is called, so the readers may index fields without testing its size.
        if (fields.size() != count) {
            read = refused(lineNumber, RecordRule::BadRow,
                           formatInt(static_cast<long long>(fields.size()), 0) + " fields where " +
                               what + ": " + std::string(content));
            return;
        }
        row(lineNumber, fields);
    });
}

// The refusal of a record longer than its limit, in rows or values.
RecordRead tooLong(long long line, const char* unit) {
    return refused(line, RecordRule::TooLong,
                   "more than " + formatInt(static_cast<long long>(kMaxRecordSamples), 0) + " " +
                       unit);
}

// The line in upper case, ASCII letters only: AT2 keys and units are matched without case.
std::string upperAscii(std::string_view line) {
    // Changes bytes one for one, so an offset in the result fits the original; findAt2HeaderFields
    // counts on that.
    std::string upper(line);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

// The third header line may name the units ("UNITS OF G"); AT2 values are read as g, so any
// other unit named there is refused rather than read wrongly.
void checkAt2Units(std::string_view line, long long lineNumber, RecordRead& read) {
    const std::string upper = upperAscii(line);
    const std::size_t at = upper.find("UNITS OF");
    if (at != std::string::npos) {
        // 8 is the length of UNITS OF. A G followed by a comma gives the word G; UNITS OF CM/S
        // gives CM/S and is refused, as is the phrase with nothing after it.
        const std::string_view unit = trimControls(std::string_view(upper).substr(at + 8));
        const std::string_view word = unit.substr(0, unit.find_first_of(" \t,."));
        if (word != "G")
            read = refused(lineNumber, RecordRule::UnitNotForFormat, trimControls(line));
    }
}

// The count and step texts of the fourth header line, as written on `line`.
struct At2HeaderFields {
    std::optional<std::string_view> count;
    std::optional<std::string_view> step;
};

At2HeaderFields findAt2HeaderFields(std::string_view line) {
    const std::string upper = upperAscii(line);
    At2HeaderFields fields{keyed(upper, "NPTS="), keyed(upper, "DT=")};
    // Tried only when neither key with its equals sign was found; a line with just one of them
    // leaves the other empty and is refused by the caller.
    if (!fields.count && !fields.step && upper.find("NPTS") != std::string::npos &&
        upper.find("DT") != std::string::npos) {
        // "3900   0.0050   NPTS, DT": the two numbers first.
        std::vector<std::string_view> first;
        forEachField(upper, kAt2Separators, [&](std::string_view field) {
            first.push_back(field);
            return first.size() < 2;
        });
        if (first.size() == 2) {
            fields.count = first[0];
            fields.step = first[1];
        }
    }
    // The same fields of the line as written.
    const auto original = [&](std::optional<std::string_view>& field) {
        // The views still point into upper, which ends with this function. Their offsets hold for
        // line too, which the caller owns, so they are moved there before the return: in NPTS=
        // 3900 the count sits at offset 6 and becomes line.substr(6, 4).
        if (field)
            field =
                line.substr(static_cast<std::size_t>(field->data() - upper.data()), field->size());
    };
    original(fields.count);
    original(fields.step);
    return fields;
}

// The fourth header line: the number of values and the time step, each refused with its rule.
// On success the record has its step and room for `npts` values.
void readAt2Header(std::string_view line, long long lineNumber, std::size_t& npts,
                   RecordRead& read) {
    const auto [count, step] = findAt2HeaderFields(line);
    if (!count || !step || count->empty() || step->empty()) {
        read = refused(lineNumber, RecordRule::At2Header, trimControls(line));
        return;
    }
    double nValue = 0.0;
    // readNumber gives a rule on failure, so a true first test means no number. 3900.5 and -1 are
    // refused here too, and so is NaN, which differs from its own floor.
    if (readNumber(*count, nValue) || nValue < 0.0 || nValue != std::floor(nValue)) {
        read = refused(lineNumber, RecordRule::NotANumber, "NPTS= " + std::string(*count));
        return;
    }
    if (nValue > static_cast<double>(kMaxRecordSamples)) {
        read = refused(lineNumber, RecordRule::TooLong, "NPTS= " + std::string(*count));
        return;
    }
    if (nValue < static_cast<double>(kMinRecordSamples)) {
        read = refused(lineNumber, RecordRule::TooShort, "NPTS= " + std::string(*count));
        return;
    }
    // The limits were compared as doubles first, because casting a value beyond size_t is
    // undefined. What is left is a whole number from 2 to 4194304, which the cast keeps exactly.
    npts = static_cast<std::size_t>(nValue);
    double dt = 0.0;
    if (const auto rule = readNumber(*step, dt)) {
        read = refused(lineNumber, *rule, "DT= " + std::string(*step));
        return;
    }
    // Written as a negation so that NaN, for which the comparison is false, is refused as well.
    if (!(dt > 0.0) || !std::isfinite(dt)) {
        read = refused(lineNumber, RecordRule::BadTimeStep, "DT= " + std::string(*step));
        return;
    }
    read.record.dt = dt;
    read.record.accelerationG.reserve(npts);
}

// A line of values after the header; a value beyond NPTS is refused where it stands, so the
// refusal names the line that holds too many.
void readAt2Values(std::string_view line, long long lineNumber, std::size_t npts,
                   long long& lastValueLine, RecordRead& read) {
    forEachField(line, kAt2Separators, [&](std::string_view field) {
        double value = 0.0;
        if (const auto rule = readNumber(field, value)) {
            read = refused(lineNumber, *rule, field);
            return false;
        }
        // With NPTS= 5 the sixth value meets a size of 5 and is refused, so the size can reach
        // npts but not pass it.
        if (read.record.accelerationG.size() == npts) {
            read = refused(lineNumber, RecordRule::CountDisagrees,
                           "more values than NPTS= " + formatInt(static_cast<long long>(npts), 0));
            return false;
        }
        read.record.accelerationG.push_back(value);
        lastValueLine = lineNumber;
        return true;
    });
}

} // namespace

std::string_view recordRuleCode(RecordRule rule) {
    for (const auto& [known, code] : kRuleCodes)
        if (known == rule)
            return code;
    return {};
}

std::string ruleRefusalText(long long line, std::string_view sentence, std::string_view values) {
    std::string text;
    if (line > 0)
        text = "line " + formatInt(line, 0) + ": ";
    text += sentence;
    if (!values.empty())
        text += " (" + std::string(values) + ")";
    return text;
}

std::string recordErrorText(const RecordError& error) {
    return ruleRefusalText(error.line, ruleSentence(error.rule), error.values);
}

RecordRead readAt2(std::string_view text) {
    RecordRead read;
    long long lineNumber = 0;
    long long lastValueLine = 0;
    std::size_t npts = 0;
    forEachLine(text, [&](std::string_view line) {
        ++lineNumber;
        if (!read.ok())
            return;
        if (lineNumber == 1 && line.starts_with("\xEF\xBB\xBF"))
            line.remove_prefix(3);
        if (lineNumber == 3)
            checkAt2Units(line, lineNumber, read);
        else if (lineNumber == 4)
            readAt2Header(line, lineNumber, npts, read);
        else if (lineNumber > 4)
            readAt2Values(line, lineNumber, npts, lastValueLine, read);
    });
    // An earlier refusal goes first: its record is empty and could fail the count check below
    // under the wrong rule.
    if (!read.ok())
        return read;
    if (lineNumber < 4)
        return refused(lineNumber + 1, RecordRule::At2Header,
                       "the file ends after " + formatInt(lineNumber, 0) + " lines");
    // Only a shortage gets this far, as readAt2Values refuses a surplus. With no value at all
    // lastValueLine is 0 and the last line read is named.
    if (read.record.accelerationG.size() != npts)
        return refused(lastValueLine > 0 ? lastValueLine : lineNumber, RecordRule::CountDisagrees,
                       formatInt(static_cast<long long>(read.record.accelerationG.size()), 0) +
                           " values, NPTS= " + formatInt(static_cast<long long>(npts), 0));
    return read;
}

RecordRead readTimeValue(std::string_view text, AccelerationUnit unit) {
    RecordRead read;
    const double factor = gPerUnit(unit);
    long long lastLine = 0;
    double first = 0.0;
    double previous = 0.0;
    double firstStep = 0.0;
    std::size_t n = 0;
    forEachTableRow(
        text, 2, "time and acceleration are two", read,
        [&](long long lineNumber, const std::vector<std::string>& fields) {
            double t = 0.0;
            double a = 0.0;
            for (int k = 0; k < 2; ++k)
                if (const auto rule =
                        readNumber(fields[static_cast<std::size_t>(k)], k == 0 ? t : a)) {
                    read = refused(lineNumber, *rule, fields[static_cast<std::size_t>(k)]);
                    return;
                }
            if (n == kMaxRecordSamples) {
                read = tooLong(lineNumber, "rows");
                return;
            }
            if (n == 0) {
                first = t;
            } else {
                // Steps are held against the first step, not the one before, so a slow drift
                // cannot pass. For a first step of 0.01 s, 0.01005 is accepted and 0.0102 refused;
                // a later step of zero or less fails the same test.
                const double step = t - previous;
                if (n == 1) {
                    if (!(step > 0.0)) {
                        read = refused(lineNumber, RecordRule::BadTimeStep,
                                       formatShortest(previous) + " then " + formatShortest(t));
                        return;
                    }
                    firstStep = step;
                } else if (!(std::fabs(step - firstStep) <= kTimeStepTolerance * firstStep)) {
                    read = refused(lineNumber, RecordRule::StepNotConstant,
                                   "a step of " + formatShortest(step) + " s after " +
                                       formatShortest(firstStep) + " s, at " + formatShortest(t) +
                                       " s");
                    return;
                }
            }
            previous = t;
            lastLine = lineNumber;
            read.record.accelerationG.push_back(a * factor);
            ++n;
        });
    if (!read.ok())
        return read;
    // lastLine is still 0 when no row was found, which makes the refusal one of the whole file.
    // The test also keeps n - 1 above 0 below.
    if (n < kMinRecordSamples)
        return refused(lastLine, RecordRule::TooShort,
                       formatInt(static_cast<long long>(n), 0) + " rows");
    // The mean evens out rounded times: 0, 0.333, 0.667 and 1 give 1 / 3 s, where the first step
    // alone gives 0.333 s.
    read.record.dt = (previous - first) / static_cast<double>(n - 1);
    return read;
}

RecordRead readSingleColumn(std::string_view text, double dt, AccelerationUnit unit) {
    if (!(dt > 0.0) || !std::isfinite(dt))
        return refused(0, RecordRule::BadTimeStep, "dt " + formatShortest(dt));
    RecordRead read;
    read.record.dt = dt;
    const double factor = gPerUnit(unit);
    long long lastLine = 0;
    forEachTableRow(text, 1, "a column has one", read,
                    [&](long long lineNumber, const std::vector<std::string>& fields) {
                        double a = 0.0;
                        if (const auto rule = readNumber(fields[0], a)) {
                            read = refused(lineNumber, *rule, fields[0]);
                            return;
                        }
                        if (read.record.accelerationG.size() == kMaxRecordSamples) {
                            read = tooLong(lineNumber, "values");
                            return;
                        }
                        read.record.accelerationG.push_back(a * factor);
                        lastLine = lineNumber;
                    });
    // ok() comes first: a refusal holds no samples, and the size test alone would turn it into
    // TooShort.
    if (read.ok() && read.record.accelerationG.size() < kMinRecordSamples)
        return refused(lastLine, RecordRule::TooShort,
                       formatInt(static_cast<long long>(read.record.accelerationG.size()), 0) +
                           " values");
    return read;
}

RecordRead readRecordFile(const RecordSource& source) {
    std::string contents;
    std::string error;
    if (!readDataFile(source.path, contents, error))
        return refused(0, RecordRule::Unreadable, error);
    RecordRead read;
    // AT2 takes neither unit nor dt, its values being in g and its step in the header.
    switch (source.format) {
    case RecordFormat::At2:
        read = readAt2(contents);
        break;
    case RecordFormat::TimeValue:
        read = readTimeValue(contents, source.unit);
        break;
    case RecordFormat::SingleColumn:
        read = readSingleColumn(contents, source.dt, source.unit);
        break;
    }
    // Set after the switch because each reader returns a new result that replaces read. A refused
    // text keeps its path too; id stays empty.
    read.record.source = source.path.string();
    return read;
}

} // namespace kev
