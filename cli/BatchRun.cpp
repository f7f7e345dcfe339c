#include "cli/BatchRun.h"

#include "cli/BatchOutput.h"
#include "cli/ChunkPipeline.h"
#include "data/CsvFields.h"
#include "data/Format.h"
#include "data/TextEncoding.h"
#include "results/CalculationRun.h"
#include "results/Report.h"
#include "results/Words.h"
#include "seismic/SiteClass.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <deque>
#include <initializer_list>
#include <limits>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <sched.h>

namespace kev {

namespace {

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// How the output writes its fields: the separator, and whether numbers have a decimal comma.
struct OutputForm {
    char separator = ',';
    bool decimalComma = false;
};

// The number of columns between "id" and "error".
constexpr auto kMiddleColumnCount =
    static_cast<std::size_t>(std::count(kBatchColumns.begin(), kBatchColumns.end(), ',')) - 2;

// Column names of a header, any letter case.
constexpr std::array<std::string_view, 3> kLonNames = {"lon", "longitude", "bujur"};
constexpr std::array<std::string_view, 3> kLatNames = {"lat", "latitude", "lintang"};
constexpr std::array<std::string_view, 2> kClassNames = {"class", "kelas"};
constexpr std::array<std::string_view, 6> kIdNames = {"id",   "name",  "nama",
                                                      "site", "place", "lokasi"};
constexpr std::array<std::string_view, 1> kSsNames = {"ss"};
constexpr std::array<std::string_view, 1> kS1Names = {"s1"};
constexpr std::array<std::string_view, 1> kTLNames = {"tl"};
constexpr std::array<std::string_view, 1> kPgaNames = {"pga"};

template <std::size_t N>
bool isOneOf(std::string_view field, const std::array<std::string_view, N>& names) {
    const std::string name = asciiLowerCase(trimControls(field));
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Where a row's values are, by field index.
struct Layout {
    std::optional<std::size_t> lon = 0;
    std::optional<std::size_t> lat = 1;
    std::optional<std::size_t> siteClass = 2;
    std::optional<std::size_t> id = 3;
    // The number of columns of the header; none without a header.
    std::optional<std::size_t> width;
    // Entered hazard values; set only by a header.
    std::optional<std::size_t> ss;
    std::optional<std::size_t> s1;
    std::optional<std::size_t> tl;
    std::optional<std::size_t> pga;
};

// The columns a header names; the names of the fields it does not use go to `unused`.
Layout layoutOfHeader(const std::vector<std::string>& fields, std::vector<std::string>& unused) {
    Layout layout;
    layout.lon = layout.lat = layout.siteClass = layout.id = std::nullopt;
    layout.width = fields.size();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        std::optional<std::size_t>* column = isOneOf(fields[i], kLonNames)     ? &layout.lon
                                             : isOneOf(fields[i], kLatNames)   ? &layout.lat
                                             : isOneOf(fields[i], kClassNames) ? &layout.siteClass
                                             : isOneOf(fields[i], kIdNames)    ? &layout.id
                                             : isOneOf(fields[i], kSsNames)    ? &layout.ss
                                             : isOneOf(fields[i], kS1Names)    ? &layout.s1
                                             : isOneOf(fields[i], kTLNames)    ? &layout.tl
                                             : isOneOf(fields[i], kPgaNames)   ? &layout.pga
                                                                               : nullptr;
        if (column != nullptr && !*column)
            *column = i;
        else if (!trimControls(fields[i]).empty())
            unused.push_back(blankControls(trimControls(fields[i])));
    }
    // A header that names no class, over rows "lon,lat,class": the field after the named ones
    // is the class, as it has always been.
    if (!layout.siteClass) {
        layout.siteClass = fields.size();
        layout.width = fields.size() + 1;
    }
    return layout;
}

// The field at `column`, or an empty text when the row has no such field.
std::string_view fieldAt(const std::vector<std::string>& fields,
                         const std::optional<std::size_t>& column) {
    return column && *column < fields.size() ? std::string_view(fields[*column])
                                             : std::string_view();
}

// A number's text as the program reads it: with ';' or a tab between the fields, a decimal
// comma stands for the decimal point.
std::string numberText(std::string_view field, char separator) {
    std::string text(field);
    if (separator != ',')
        std::replace(text.begin(), text.end(), ',', '.');
    return text;
}

std::optional<double> readNumber(std::string_view field, char separator) {
    return separator != ',' ? readCoordinate(numberText(field, separator)) : readCoordinate(field);
}

// The separator of a first line without "sep=": ';' when one stands outside quotes; a tab when
// one does and no tab-separated field holds a comma other than as a number's decimal comma;
// ',' otherwise. With `openField`, a tab-separated quoted field that goes on past the line end
// is taken as far as the line holds it.
char separatorOf(std::string_view line, bool openField = false) {
    if (appearsOutsideQuotes(line, ';'))
        return ';';
    if (appearsOutsideQuotes(line, '\t')) {
        const auto fields = openField && quotedFieldAtEnd(line, '\t', false) == QuotedFieldEnd::Open
                                ? splitCsvLine(std::string(line) + '"', '\t')
                                : splitCsvLine(line, '\t');
        if (fields && std::all_of(fields->begin(), fields->end(), [](const std::string& field) {
                return field.find(',') == std::string::npos ||
                       readNumber(trimControls(field), '\t').has_value();
            }))
            return '\t';
    }
    return ',';
}

// The line as UTF-8: as it is when it is UTF-8, read as Windows-1252 otherwise.
std::string_view utf8Line(std::string_view text, std::string& converted) {
    if (isUtf8(text))
        return text;
    converted = windows1252ToUtf8(text);
    return converted;
}

// The site's id as the output's CSV writes it: a line break its quoted field held stays, the
// CSV quoting it; every other control character is a blank.
std::string idOf(std::string_view field) {
    field = trimControls(field);
    if (field.find('\n') == std::string_view::npos)
        return blankControls(field);
    std::string id;
    for (std::size_t at = 0;;) {
        const std::size_t end = std::min(field.find('\n', at), field.size());
        id += blankControls(field.substr(at, end - at));
        if (end == field.size())
            return id;
        id += '\n';
        at = end + 1;
    }
}

// Whether the text holds a '"', eight bytes at a time: the reader asks it of every line, and most
// lines have none.
inline bool holdsQuote(std::string_view text) {
    constexpr std::uint64_t kOnes = 0x0101010101010101;
    constexpr std::uint64_t kHighs = 0x8080808080808080;
    constexpr std::uint64_t kQuotes = kOnes * '"';
    std::size_t at = 0;
    for (; at + 8 <= text.size(); at += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + at, 8);
        word ^= kQuotes; // a zero byte where a quote was
        if (((word - kOnes) & ~word & kHighs) != 0)
            return true;
    }
    for (; at < text.size(); ++at)
        if (text[at] == '"')
            return true;
    return false;
}

// The records of the input: a line, or, where a quoted field holds line breaks, the lines up to
// the one where the field closes, joined by '\n' (each line end in the field, LF, CR LF or a lone
// CR, becomes '\n'). A record is at most kMaxLineLength bytes, as a line is. A quoted field that
// does not close well within that, before the input ends (or a NUL byte or a read error stops
// it), leaves its first line alone as the record, which splitCsvLine refuses as it did before
// fields could span lines, and the lines after it are read again as records of their own: a
// stray quote costs one row, and the lines read ahead are kept, no more than a record's bytes.
class RecordReader {
public:
    // A line of the input: its text is valid up to the next call.
    struct Line {
        std::int64_t number = 0;
        bool tooLong = false;
        std::string_view text;
    };

    explicit RecordReader(LineReader& input) : input_(input) {}

    // The next line: Line or TooLong with `line`; otherwise the status that stopped the input.
    LineReader::Status nextLine(Line& line) {
        if (pending_.empty()) {
            const LineReader::Status status = input_.next();
            line = {input_.lineNumber(), status == LineReader::Status::TooLong,
                    status == LineReader::Status::Line ? input_.text() : std::string_view()};
            return status;
        }
        current_ = std::move(pending_.front());
        pending_.pop_front();
        line = {current_.number, current_.tooLong, current_.text};
        return current_.tooLong ? LineReader::Status::TooLong : LineReader::Status::Line;
    }

    // The next record of fields separated by `separator`: Line with the record in `record`;
    // otherwise the status that stopped the input.
    LineReader::Status next(char separator, InputLine& record) {
        if (pending_.empty()) {
            // Most lines: read straight from the reader, and a record of their own.
            const LineReader::Status status = input_.next();
            if (status == LineReader::Status::Line && !holdsQuote(input_.text())) {
                record = {input_.lineNumber(), input_.lineNumber(), false, input_.text()};
                return status;
            }
            if (status != LineReader::Status::Line && status != LineReader::Status::TooLong)
                return status;
            const Line line{input_.lineNumber(), status == LineReader::Status::TooLong,
                            status == LineReader::Status::Line ? input_.text()
                                                               : std::string_view()};
            return take(line, status, separator, record);
        }
        Line line;
        return take(line, nextLine(line), separator, record);
    }

    // The record that begins with the line `first`, whose text is `text` (which may be its text
    // without a byte-order mark); the record's text is valid up to the next call.
    void complete(const Line& first, std::string_view text, char separator, InputLine& record) {
        record = {first.number, first.number, false, text};
        if (!holdsQuote(text) || quotedFieldAtEnd(text, separator, false) != QuotedFieldEnd::Open)
            return;
        if (separator != separator_) {
            // What is known of the lines read ahead holds for one separator.
            separator_ = separator;
            goOnThrough_ = 0;
            for (Pending& line : pending_)
                line.end.reset();
        }
        firstText_.assign(text); // reading ahead replaces the reader's line
        // The lines up to goOnThrough_ are known to go on inside a quoted field.
        std::size_t i = 0;
        if (!pending_.empty() && pending_.front().number <= goOnThrough_)
            i = static_cast<std::size_t>(goOnThrough_ - pending_.front().number) + 1;
        for (;; ++i) {
            if (i == pending_.size() && !readAhead())
                break; // the input ends inside the field
            Pending& line = pending_[i];
            const std::size_t bytes =
                firstText_.size() + (line.start + line.length + 1 - pending_.front().start);
            if (line.tooLong || bytes > kMaxLineLength)
                break;
            if (!line.end)
                line.end = quotedFieldAtEnd(line.text, separator, true);
            if (*line.end == QuotedFieldEnd::Open)
                continue;
            if (*line.end == QuotedFieldEnd::Broken)
                break;
            joined_ = firstText_;
            for (std::size_t k = 0; k <= i; ++k) {
                joined_ += '\n';
                joined_ += pending_[k].text;
            }
            record = {first.number, line.number, false, joined_};
            pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            return;
        }
        // The field does not close well: the lines before the one reading stopped at go on
        // inside it, for a record that begins at any of them too.
        if (i > 0)
            goOnThrough_ = pending_[i - 1].number;
        record = {first.number, first.number, false, firstText_};
    }

private:
    LineReader::Status take(const Line& line, LineReader::Status status, char separator,
                            InputLine& record) {
        if (status == LineReader::Status::TooLong) {
            record = {line.number, line.number, true, {}};
            return LineReader::Status::Line;
        }
        if (status == LineReader::Status::Line)
            complete(line, line.text, separator, record);
        return status;
    }

    // A line read ahead within a record.
    struct Pending {
        std::int64_t number = 0;
        bool tooLong = false;
        std::string text;
        std::size_t start = 0;  // of the line among the bytes read ahead, each with a line end
        std::size_t length = 0; // more than a record holds when tooLong
        std::optional<QuotedFieldEnd> end; // inside a quoted field from its start
    };

    bool readAhead() {
        const LineReader::Status status = input_.next();
        if (status != LineReader::Status::Line && status != LineReader::Status::TooLong)
            return false; // the reader tells it again at its next call
        Pending& line = pending_.emplace_back();
        line.number = input_.lineNumber();
        line.tooLong = status == LineReader::Status::TooLong;
        line.text = line.tooLong ? std::string_view() : input_.text();
        line.start = readAheadBytes_;
        line.length = line.tooLong ? kMaxLineLength + 1 : line.text.size();
        readAheadBytes_ += line.length + 1;
        return true;
    }

    LineReader& input_;
    std::deque<Pending> pending_; // read ahead, not yet taken
    Pending current_;             // the line nextLine() took from pending_
    std::size_t readAheadBytes_ = 0;
    std::int64_t goOnThrough_ = 0;
    char separator_ = ',';
    std::string firstText_;
    std::string joined_;
};

constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();

// A value, or nothing for a value the row does not have (not-a-number).
char* writeValue(char* at, double value, const OutputForm& form) {
    if (std::isnan(value))
        return at;
    char* const end = writeShortest(at, value);
    if (form.decimalComma) {
        // The shortest text has one point at most, and a mantissa of at most 17 digits before it.
        char* const point = std::find(at, end, '.');
        if (point != end)
            *point = ',';
    }
    return end;
}

char* copyText(char* at, std::string_view text) {
    return std::copy(text.begin(), text.end(), at);
}

// The fields of a site that every one of its rows repeats, made once: "line,id,lon,lat," before
// the class and "PGA,Ss,S1,CRs,CR1,TL," after it (the site's hazard values, every class's).
struct SiteText {
    std::string before;
    std::string after;

    void set(std::string_view line, std::string_view id, double lon, double lat,
             const SiteHazard& h, const OutputForm& form) {
        before.assign(line);
        before += form.separator;
        before += csvField(id, form.separator);
        before += form.separator;
        appendNumbers(before, {lon, lat}, form);
        after.clear();
        appendNumbers(after, {h.PGA, h.Ss, h.S1, h.CRs, h.CR1, h.TL}, form);
    }

private:
    static void appendNumbers(std::string& text, std::initializer_list<double> values,
                              const OutputForm& form) {
        for (const double value : values) {
            char number[kShortestRoom];
            text.append(number, writeValue(number, value, form));
            text += form.separator;
        }
    }
};

// The category columns of a class's row, each followed by the separator.
std::string categoryFields(const DesignCategory& category, const OutputForm& form) {
    char number[kShortestRoom];
    std::string text(riskCategoryName(category.risk));
    text += form.separator;
    text.append(number, writeValue(number, category.Ie, form));
    for (const char letter : {category.fromSds, category.fromSd1, category.governing}) {
        text += form.separator;
        text += letter;
    }
    return text += form.separator;
}

// Writes one result row: the site's fields, the class, its values, the category columns when
// the run has a risk category, and `tail` (the data source and the empty error column).
void writeRow(RowBuffer& writer, const SiteText& site, const ClassResult& result,
              std::string_view tail, const OutputForm& form) {
    const DesignValues& v = result.spectrum.values;
    const std::string_view code = siteClass(result.Kelas).code;
    const std::string category =
        result.category ? categoryFields(*result.category, form) : std::string();
    constexpr std::size_t kValues = 10;
    char* at = writer.room(site.before.size() + code.size() + 1 + site.after.size() +
                           kValues * (kShortestRoom + 1) + category.size() + tail.size());
    at = copyText(at, site.before);
    at = copyText(at, code);
    *at++ = form.separator;
    at = copyText(at, site.after);
    for (const double value :
         {result.FPGA, result.PGAm(), v.Fa, v.Fv, v.Sms, v.Sm1, v.Sds, v.Sd1, v.T0, v.Ts}) {
        at = writeValue(at, value, form);
        *at++ = form.separator;
    }
    at = copyText(at, category);
    writer.commit(copyText(at, tail));
}

// Writes the row of a bad input row: its line number, its id and the message; the `middle`
// columns between the id and the error stay empty.
void writeBadRow(RowBuffer& writer, std::string_view line, std::string_view id, std::size_t middle,
                 std::string_view message, const OutputForm& form) {
    writer.append(line);
    writer.append(std::string_view(&form.separator, 1));
    writer.append(csvField(id, form.separator));
    writer.append(std::string(middle + 1, form.separator));
    writer.append(csvField(message, form.separator));
    writer.append("\n");
}

// The number, from 1, of the first field after the first `width` that is not empty; 0 when all
// of them are.
std::size_t fieldBeyond(const std::vector<std::string>& fields, std::size_t width) {
    for (std::size_t i = width; i < fields.size(); ++i)
        if (!trimControls(fields[i]).empty())
            return i + 1;
    return 0;
}

bool allEmpty(const std::vector<std::string>& fields) {
    return std::all_of(fields.begin(), fields.end(),
                       [](const std::string& field) { return trimControls(field).empty(); });
}

} // namespace

unsigned batchThreads(unsigned asked) {
    if (asked != 0)
        return asked;
    unsigned processors = std::thread::hardware_concurrency();
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0)
        processors = static_cast<unsigned>(CPU_COUNT(&allowed));
    return std::clamp(processors, 1U, 8U);
}

std::string batchFileStem(std::string_view id, std::int64_t line, int Kelas) {
    constexpr std::size_t kLongestId = 64;
    std::string stem;
    bool named = false;
    for (const char c : id.substr(0, kLongestId)) {
        const bool letterOrDigit =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        named = named || letterOrDigit;
        stem += letterOrDigit || c == '-' || c == '_' ? c : '_';
    }
    if (!named)
        stem = "line-" + std::to_string(line);
    return stem + "-" + std::string(siteClass(Kelas).code);
}

namespace {

// What every row after the first lines shares: the dialect, the columns and the choices of the
// command line.
struct BatchSettings {
    const HazardGrid* grid = nullptr;
    const BatchGridSource* gridSource = nullptr; // asked once the header shows the grid is read
    const GridIdentity* gridIdentity = nullptr;
    std::string_view inputName;
    int defaultClass = kAllClasses;
    std::optional<RiskCategory> risk;
    char separator = ',';
    OutputForm form;
    Layout layout;
    std::size_t middle = kMiddleColumnCount; // the columns between "id" and "error"
    std::string tail;                        // the data source and the empty error column
    const BatchDrawing* drawing = nullptr;   // set: every good row's files are drawn
    unsigned threads = 0;                    // the workers; 0: batchThreads() chooses
};

// The grid the rows are run on. A batch of entered values reads none: its runs get an empty grid,
// which they never read.
const HazardGrid& gridOf(const BatchSettings& settings) {
    static const HazardGrid kNoGrid;
    return settings.grid != nullptr ? *settings.grid : kNoGrid;
}

// The rows of one line: a bad row with its message, the result rows of a site, or nothing for a
// line without a value.
class LineRows {
public:
    LineRows(const BatchSettings& settings, RowsOutput& output)
        : settings_(settings), output_(output) {
        request_.tmaxText = formatShortest(kDefaultTmax);
        request_.risk = settings_.risk;
    }

    void take(const InputLine& input) {
        at(input.number);
        if (input.tooLong) {
            fail("", "the line is longer than " + formatInt(kMaxLineLength / 1024, 0) + " KiB");
            return;
        }
        const std::string_view text = utf8Line(input.text, converted_);
        if (trimControls(text).empty())
            return;
        if (!splitCsvLine(text, settings_.separator, fields_)) {
            fail("", "a quoted field must end with a quote before the separator or the line end");
            return;
        }
        if (!allEmpty(fields_))
            takeFields();
    }

    // The message of the line last taken, in its place among the rows.
    void message(std::string_view text) {
        output_.message("kevcalc: " + std::string(settings_.inputName) + ": line " +
                        std::string(line_) + ": " + std::string(text) + "\n");
    }

    // The line's bad row, with its message.
    void fail(std::string_view id, std::string_view why) {
        badRow(id, why);
        ++output_.badRows;
    }
    // The same for a line that stops the input, which is not counted among the bad rows.
    void badRow(std::string_view id, std::string_view why) {
        message(why);
        writeBadRow(output_.bytes, line_, id, settings_.middle, why, settings_.form);
    }

    // Names the line `number` in the messages that follow.
    void at(std::int64_t number) {
        line_ = std::string_view(
            lineDigits_, std::to_chars(lineDigits_, lineDigits_ + sizeof lineDigits_, number).ptr);
    }

private:
    void takeFields() {
        const Layout& layout = settings_.layout;
        const std::string id = idOf(fieldAt(fields_, layout.id));
        // A value outside the header's columns was meant for a column the header does not name.
        if (const std::size_t beyond = layout.width ? fieldBeyond(fields_, *layout.width) : 0;
            beyond != 0) {
            fail(id, "field " + formatInt(static_cast<long long>(beyond), 0) +
                         " has no column in the header");
            return;
        }
        const std::string_view classField = trimControls(fieldAt(fields_, layout.siteClass));
        const std::optional<SiteClass> named = siteClassFromCode(classField);
        const int Kelas = classField.empty() ? settings_.defaultClass
                          : named            ? static_cast<int>(*named)
                                             : -1;
        // The row's texts, read with a class the run takes: a row says a coordinate that is no
        // number before its class.
        const std::optional<Refusal> classRefused = Kelas < 0 ? std::nullopt : classRefusal(Kelas);
        readRowTexts(Kelas < 0 || classRefused ? kAllClasses : Kelas);
        const std::optional<Refusal> refusal = readSiteTexts(request_);
        if (refusal && refusal->code == RefusalCode::CoordinateNotNumber) {
            fail(id, "longitude and latitude must be decimal numbers");
            return;
        }
        if (Kelas < 0) {
            fail(id, "unknown site class '" + blankControls(classField) + "'");
            return;
        }
        if (classRefused || refusal) {
            fail(id, refusalText(classRefused ? *classRefused : *refusal, Language::English));
            return;
        }
        computeRun(gridOf(settings_), request_, run_, RunCurves::DesignValuesOnly);
        if (!run_.ok()) {
            fail(id, refusalText(*run_.refusal, Language::English));
            return;
        }
        if (settings_.drawing != nullptr)
            keepForDrawing(id);
        // The site's columns: a coordinate that is no number (a label of entered values) is
        // empty.
        const auto shown = [&](const std::string& text, double value) {
            return layout.ss && !readCoordinate(text) ? kNoValue : value;
        };
        site_.set(line_, id, shown(request_.lonText, request_.lon),
                  shown(request_.latText, request_.lat), run_.hazard, settings_.form);
        for (const ClassResult& result : run_.classes)
            writeRow(output_.bytes, site_, result, settings_.tail, settings_.form);
    }

    // The row's fields as the texts of its request, numbers with a decimal point; the class
    // index `classIndex`, and Tmax and the risk category the batch's.
    void readRowTexts(int classIndex) {
        const Layout& layout = settings_.layout;
        const auto take = [&](std::string& text, const std::optional<std::size_t>& column) {
            text.assign(trimControls(fieldAt(fields_, column)));
            if (settings_.separator != ',')
                std::replace(text.begin(), text.end(), ',', '.');
        };
        SiteRequest& request = request_;
        take(request.lonText, layout.lon);
        take(request.latText, layout.lat);
        request.classIndex = classIndex;
        if (layout.ss) {
            EnteredHazard& entered = request.entered ? *request.entered : request.entered.emplace();
            take(entered.Ss, layout.ss);
            take(entered.S1, layout.s1);
            take(entered.TL, layout.tl);
            take(entered.PGA, layout.pga);
        }
    }

    // The row's run as kevcalc would be asked for it, its id as the place.
    void keepForDrawing(const std::string& id) {
        RowsOutput::Site& site = output_.sites.emplace_back();
        std::from_chars(line_.data(), line_.data() + line_.size(), site.line);
        site.request = request_;
        site.request.placeText = blankControls(id); // a title or a name has no line break
        site.request.grid = *settings_.gridIdentity;
    }

    const BatchSettings& settings_;
    RowsOutput& output_;
    char lineDigits_[24] = {};
    std::string_view line_;
    std::vector<std::string> fields_; // of the current line, kept for the next
    std::string converted_;           // the current line as UTF-8, when it was not
    SiteText site_;
    SiteRequest request_; // of the current line
    RunResult run_;
};

// The end of every result row: the data source and the empty error column.
std::string tailOf(std::string_view dataSource, const OutputForm& form) {
    return csvField(dataSource, form.separator) + form.separator + '\n';
}

// A chunk is handed to a worker once it holds this many lines or bytes. Small enough that a
// chunk's rows (some 800 KB with every class) are still in the processor's cache when they are
// written: chunks of 4,096 lines, written from memory, cost the writer four times the system time.
constexpr std::size_t kChunkLines = 512;
constexpr std::size_t kChunkBytes = std::size_t{1} << 20;

// Where the first lines of the input leave the run.
struct Head {
    bool goOn = true; // false: the header is unusable, nothing more is read
    // End, Failed or NulByte when the input stopped within the first lines; Line otherwise.
    LineReader::Status status = LineReader::Status::Line;
    // The first row, when it holds a site rather than names: still to be taken, with its text
    // in `firstText`.
    std::optional<InputLine> firstRow;
    std::string firstText;
};

// Writes the output's header line: the batch's columns, with the design category's before the data
// source when a risk category is given; the rows end with the grid's name until the header says
// the hazard is entered.
void writeOutputHeader(BatchSettings& settings, RowsOutput& output) {
    constexpr std::string_view kDataColumns = ",data,error";
    std::string header;
    if (settings.risk) {
        header = kBatchColumns.substr(0, kBatchColumns.size() - kDataColumns.size());
        header += ',';
        header += kBatchCategoryColumns;
        header += kDataColumns;
        settings.middle += static_cast<std::size_t>(std::count(kBatchCategoryColumns.begin(),
                                                               kBatchCategoryColumns.end(), ',')) +
                           1;
    } else {
        header = kBatchColumns;
    }
    std::replace(header.begin(), header.end(), ',', settings.form.separator);
    output.bytes.append(header);
    output.bytes.append("\n");
    settings.tail = tailOf(dataSourceName(*settings.gridIdentity), settings.form);
}

// Sets the input's separator from its first record and reads that record whole in it: the
// separator a "sep=" line named, else the one the line shows. `raw` is the line as read, `text`
// the same as UTF-8; `firstLine` keeps the record's text when it is read a second time.
InputLine readFirstRecord(RecordReader& records, const RecordReader::Line& line,
                          std::string_view raw, std::string_view text,
                          std::optional<char> namedSeparator, BatchSettings& settings,
                          std::string& firstLine) {
    settings.separator = namedSeparator.value_or(separatorOf(text));
    InputLine record;
    if (!namedSeparator && separatorOf(text, true) != settings.separator) {
        // Tab-separated up to a quoted field that goes on past the line end: the tab
        // dialect when the field closes well on a later line, as before otherwise.
        records.complete(line, raw, '\t', record);
        if (record.last > record.number) {
            settings.separator = '\t';
        } else {
            firstLine.assign(record.text);
            records.complete(line, firstLine, settings.separator, record);
        }
    } else {
        records.complete(line, raw, settings.separator, record);
    }
    return record;
}

// Whether the record is a header: it names a longitude or an Ss column.
bool namesColumns(const std::vector<std::string>& fields) {
    return std::any_of(fields.begin(), fields.end(), [](const std::string& field) {
        return isOneOf(field, kLonNames) || isOneOf(field, kSsNames);
    });
}

// Places the columns by the header's names, with a message for each name it does not use. A
// header that places no site (no latitude) or only part of the entered hazard stops the run.
Head placeColumns(const std::vector<std::string>& fields, std::int64_t lineNumber,
                  BatchSettings& settings, LineRows& rows) {
    rows.at(lineNumber);
    std::vector<std::string> unused;
    settings.layout = layoutOfHeader(fields, unused);
    for (const std::string& name : unused)
        rows.message("column '" + name + "' is not used");
    if (settings.layout.ss && !(settings.layout.s1 && settings.layout.tl)) {
        rows.message("the header names ss but not both s1 and tl");
        return {false, LineReader::Status::Line, std::nullopt, {}};
    }
    if (!settings.layout.ss && !settings.layout.lat) {
        rows.message("the header has no latitude column (lat, latitude or lintang)");
        return {false, LineReader::Status::Line, std::nullopt, {}};
    }
    if (settings.layout.ss)
        settings.tail = tailOf(kEnteredSourceName, settings.form);
    return {};
}

// Writes the output's header line, then reads records up to the first that holds a value: its
// first line sets the dialect, and, when it names a longitude or Ss column, it is the header that
// places the columns. Rows and messages go to `output`.
Head readHead(RecordReader& records, BatchSettings& settings, RowsOutput& output) {
    writeOutputHeader(settings, output);
    LineRows rows(settings, output);
    std::optional<char> namedSeparator;
    std::string converted;
    std::string firstLine;
    for (;;) {
        RecordReader::Line line;
        const LineReader::Status status = records.nextLine(line);
        if (status == LineReader::Status::TooLong) {
            rows.take({line.number, line.number, true, {}});
            return {};
        }
        if (status != LineReader::Status::Line)
            return {true, status, std::nullopt, {}};
        std::string_view text = line.text;
        if (line.number == 1 && text.starts_with(kUtf8ByteOrderMark))
            text.remove_prefix(kUtf8ByteOrderMark.size());
        if (line.number == 1) {
            namedSeparator = excelSeparator(text);
            if (namedSeparator)
                continue;
        }
        const std::string_view raw = text;
        text = utf8Line(text, converted);
        if (trimControls(text).empty())
            continue;
        const InputLine record =
            readFirstRecord(records, line, raw, text, namedSeparator, settings, firstLine);
        text = utf8Line(record.text, converted);
        std::vector<std::string> fields;
        if (!splitCsvLine(text, settings.separator, fields)) {
            rows.take({record.number, record.last, false, text}); // its bad row
            return {};
        }
        if (allEmpty(fields))
            continue;
        if (!namesColumns(fields)) {
            Head head{true, LineReader::Status::Line, record, std::string(record.text)};
            head.firstRow->text = {};
            return head;
        }
        return placeColumns(fields, record.number, settings, rows);
    }
}

// The classes a row's files are drawn for: the row's class, or every class.
std::vector<int> classesToDraw(int Kelas) {
    std::vector<int> classes;
    for (int i = kClassSA; i <= kClassSE; ++i)
        if (Kelas == kAllClasses || Kelas == i)
            classes.push_back(i);
    return classes;
}

// Draws the files of the rows' sites, one set for each class a row asks for: on a worker thread,
// with the rows of the same chunk.
void drawSiteFiles(std::vector<RowsOutput::Site>& sites, const BatchSettings& settings) {
    for (RowsOutput::Site& site : sites)
        for (const int i : classesToDraw(site.request.classIndex)) {
            SiteRequest request = site.request;
            request.classIndex = i;
            const RunResult run = runCalculation(gridOf(settings), readSiteRequest(request));
            site.drawn.push_back(settings.drawing->draw(request, run));
        }
}

// Writes the files drawn for the rows' sites, in input order; false when one could not be
// written. `stems` holds the names of the files written so far.
bool writeSiteFiles(const std::vector<RowsOutput::Site>& sites, const BatchSettings& settings,
                    std::set<std::string>& stems) {
    for (const RowsOutput::Site& site : sites) {
        const std::vector<int> classes = classesToDraw(site.request.classIndex);
        // A row whose names an earlier row has taken gets its line number in them.
        const bool taken = std::any_of(classes.begin(), classes.end(), [&](int i) {
            return stems.contains(batchFileStem(site.request.placeText, site.line, i));
        });
        for (std::size_t k = 0; k < classes.size() && k < site.drawn.size(); ++k) {
            std::string stem = batchFileStem(site.request.placeText, site.line, classes[k]);
            if (taken)
                stem.insert(stem.rfind('-'), "-line-" + std::to_string(site.line));
            stems.insert(stem);
            if (!settings.drawing->write(stem, site.drawn[k]))
                return false;
        }
    }
    return true;
}

// Loads the grid when the rows give sites and it is not loaded yet, and ends the rows with its
// name; false when it could not be loaded.
bool loadGridForSites(BatchSettings& settings) {
    if (settings.layout.ss || settings.grid != nullptr)
        return true;
    settings.grid = (*settings.gridSource)();
    if (settings.grid == nullptr)
        return false;
    // The grid is known now, and so is its name.
    settings.tail = tailOf(dataSourceName(*settings.gridIdentity), settings.form);
    return true;
}

// Reads every record after the head and hands them out in chunks to worker threads, their rows
// (and the files drawn for them) handed on in input order by the pipeline's own writer; false
// when handing on failed. This thread reads and hands out chunks. `status` ends as the status
// that stopped the input.
bool readRowsInChunks(RecordReader& records, const Head& head, const BatchSettings& settings,
                      const ChunkPipeline::HandOn& handOnRows, LineReader::Status& status) {
    // A row's files take a thousand times the time of its row, and some 100 KB each until they
    // are written: a batch that draws them hands out a record at a time, which shares them out
    // evenly and keeps few in memory.
    const std::size_t chunkLines = settings.drawing != nullptr ? 1 : kChunkLines;
    // A record is added to a chunk whole: one that spans lines is never split between chunks.
    const auto readAll = [&](ChunkPipeline& pipeline) {
        if (head.firstRow) {
            InputLine firstRow = *head.firstRow;
            firstRow.text = head.firstText;
            pipeline.chunk().add(firstRow);
        }
        InputLine record;
        while (status == LineReader::Status::Line) {
            status = records.next(settings.separator, record);
            if (status != LineReader::Status::Line)
                break;
            LineChunk& chunk = pipeline.chunk();
            chunk.add(record);
            if ((chunk.size() >= chunkLines || chunk.bytes() >= kChunkBytes) && !pipeline.submit())
                return false;
        }
        return (pipeline.chunk().size() == 0 || pipeline.submit()) && pipeline.finish();
    };
    ChunkPipeline pipeline(
        [&settings](const LineChunk& lines, RowsOutput& output) {
            LineRows rows(settings, output);
            for (std::size_t i = 0; i < lines.size(); ++i)
                rows.take(lines[i]);
            if (settings.drawing != nullptr)
                drawSiteFiles(output.sites, settings);
        },
        handOnRows, batchThreads(settings.threads));
    return readAll(pipeline);
}

// The last output of the rows: the reason the input stopped, when it did not end.
RowsOutput inputEnd(LineReader::Status status, const LineReader& input,
                    const BatchSettings& settings, BatchOutcome& outcome) {
    RowsOutput last;
    if (status == LineReader::Status::NulByte) {
        LineRows rows(settings, last);
        rows.at(input.lineNumber());
        rows.badRow("", "a NUL byte; this is not a text file, reading stopped");
        outcome.inputFailed = true;
    } else if (status == LineReader::Status::Failed) {
        last.message("kevcalc: " + std::string(settings.inputName) + ": " +
                     std::strerror(input.errorNumber()) + "\n");
        outcome.inputFailed = true;
    }
    return last;
}

// The batch of runBatch: the first lines read here, every further line in chunks on as many
// worker threads as the processor has cores, their rows written in input order.
BatchOutcome runRows(LineReader& input, BatchSettings& settings, std::ostream& out,
                     std::ostream& err) {
    BatchOutcome outcome;
    std::set<std::string> stems; // of the files written so far
    int writeErrno = 0; // of a failed write to `out`, which may be on the pipeline's writer
    const auto handOnRows = [&](RowsOutput& output) {
        outcome.badRows += output.badRows;
        const std::vector<RowsOutput::Site> sites = std::move(output.sites);
        const bool written = handOn(output, out, err);
        if (written && (settings.drawing == nullptr || writeSiteFiles(sites, settings, stems)))
            return true;
        if (!written)
            writeErrno = errno;
        outcome.outputFailed = true;
        return false;
    };
    RowsOutput first;
    RecordReader records(input);
    const Head head = readHead(records, settings, first);
    if (head.goOn && !loadGridForSites(settings)) {
        outcome.gridFailed = true;
        return outcome;
    }
    if (!handOnRows(first))
        return outcome;
    if (!head.goOn) {
        outcome.inputFailed = true;
        return outcome;
    }
    LineReader::Status status = head.status;
    // Every thread of the pipeline has ended when this returns.
    if (!readRowsInChunks(records, head, settings, handOnRows, status)) {
        errno = writeErrno; // the reason of a failed write, on this thread too
        return outcome;
    }
    RowsOutput last = inputEnd(status, input, settings, outcome);
    handOnRows(last);
    return outcome;
}

} // namespace

BatchOutcome runBatch(const HazardGrid& grid, LineReader& input, std::string_view inputName,
                      int defaultClass, std::ostream& out, std::ostream& err,
                      std::optional<RiskCategory> risk, const GridIdentity& gridIdentity,
                      CsvDialect dialect) {
    return runBatch([&grid] { return &grid; }, input, inputName, defaultClass, out, err, risk,
                    gridIdentity, dialect);
}

BatchOutcome runBatch(const BatchGridSource& grid, LineReader& input, std::string_view inputName,
                      int defaultClass, std::ostream& out, std::ostream& err,
                      std::optional<RiskCategory> risk, const GridIdentity& gridIdentity,
                      CsvDialect dialect, const BatchDrawing& drawing, unsigned threads) {
    BatchSettings settings;
    if (dialect == CsvDialect::Semicolon)
        settings.form = {';', true};
    settings.threads = threads;
    if (drawing)
        settings.drawing = &drawing;
    settings.gridIdentity = &gridIdentity;
    settings.gridSource = &grid;
    settings.inputName = inputName;
    settings.defaultClass = defaultClass;
    settings.risk = risk;
    return runRows(input, settings, out, err);
}

} // namespace kev
