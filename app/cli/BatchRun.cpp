#include "BatchRun.h"

#include "CsvFields.h"
#include "data/Format.h"
#include "results/CalculationRun.h"
#include "results/Report.h"
#include "seismic/SiteClass.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace kev {

namespace {

std::string lowerCase(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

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
    const std::string name = lowerCase(trimControls(field));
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

// A number's text as the program reads it: with ';' between the fields, a decimal comma
// stands for the decimal point.
std::string numberText(std::string_view field, char separator) {
    std::string text(field);
    if (separator == ';')
        std::replace(text.begin(), text.end(), ',', '.');
    return text;
}

std::optional<double> readNumber(std::string_view field, char separator) {
    return separator == ';' ? readCoordinate(numberText(field, separator)) : readCoordinate(field);
}

constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();

// A value, or nothing for a value the row does not have (not-a-number).
char* writeValue(char* at, double value) {
    return std::isnan(value) ? at : writeShortest(at, value);
}

// The output, gathered in a buffer and handed to the stream in blocks of kBlockSize bytes.
class RowWriter {
public:
    static constexpr std::size_t kBlockSize = std::size_t{1} << 20;

    explicit RowWriter(std::ostream& out) : out_(out), buffer_(2 * kBlockSize) {}

    // Room for `count` more bytes at the returned place; commit() takes what was written there.
    char* room(std::size_t count) {
        if (buffer_.size() - used_ < count) {
            flush();
            if (buffer_.size() < count)
                buffer_.resize(count);
        }
        return buffer_.data() + used_;
    }
    void commit(const char* end) {
        used_ = static_cast<std::size_t>(end - buffer_.data());
        if (used_ >= kBlockSize)
            flush();
    }

    void append(std::string_view text) {
        char* at = room(text.size());
        commit(std::copy(text.begin(), text.end(), at));
    }

    // Hands on everything gathered; false when the stream has failed. errno is cleared first, so
    // that after a failed write it holds the system's reason.
    bool flush() {
        if (used_ != 0 && out_) {
            errno = 0;
            out_.write(buffer_.data(), static_cast<std::streamsize>(used_));
        }
        used_ = 0;
        return static_cast<bool>(out_);
    }

private:
    std::ostream& out_;
    std::vector<char> buffer_;
    std::size_t used_ = 0;
};

char* copyText(char* at, std::string_view text) {
    return std::copy(text.begin(), text.end(), at);
}

// The fields of a site that every one of its rows repeats, made once: "line,id,lon,lat," before
// the class and "PGA,Ss,S1,CRs,CR1,TL," after it (every class record carries the site's hazard
// values).
struct SiteText {
    std::string before;
    std::string after;

    void set(std::string_view line, std::string_view id, double lon, double lat,
             const SiteHazard& h) {
        before.assign(line);
        before += ',';
        before += csvField(id);
        before += ',';
        appendNumbers(before, {lon, lat});
        after.clear();
        appendNumbers(after, {h.PGA, h.Ss, h.S1, h.CRs, h.CR1, h.TL});
    }

private:
    static void appendNumbers(std::string& text, std::initializer_list<double> values) {
        for (const double value : values) {
            char number[kShortestRoom];
            text.append(number, writeValue(number, value));
            text += ',';
        }
    }
};

// The category columns of a class's row, each followed by a comma.
std::string categoryFields(const DesignCategory& category) {
    char number[kShortestRoom];
    std::string text(riskCategoryName(category.risk));
    text += ',';
    text.append(number, writeShortest(number, category.Ie));
    for (const char letter : {category.fromSds, category.fromSd1, category.governing}) {
        text += ',';
        text += letter;
    }
    return text += ',';
}

// Writes one result row: the site's fields, the class, its values, the category columns when
// `risk` is set, and `tail` (the data source and the empty error column).
void writeRow(RowWriter& writer, const SiteText& site, int Kelas, const valrec& r,
              const std::optional<RiskCategory>& risk, std::string_view tail) {
    const std::string_view code = kSiteClassCodes[static_cast<std::size_t>(Kelas)];
    const std::string category =
        risk ? categoryFields(designCategory(*risk, r.Sds, r.Sd1, r.S1)) : std::string();
    constexpr std::size_t kValues = 10;
    char* at = writer.room(site.before.size() + code.size() + 1 + site.after.size() +
                           kValues * (kShortestRoom + 1) + category.size() + tail.size());
    at = copyText(at, site.before);
    at = copyText(at, code);
    *at++ = ',';
    at = copyText(at, site.after);
    for (const double value :
         {r.FPGA, r.PGAm, r.Fa, r.Fv, r.Sms, r.Sm1, r.Sds, r.Sd1, r.T0, r.Ts}) {
        at = writeValue(at, value);
        *at++ = ',';
    }
    at = copyText(at, category);
    writer.commit(copyText(at, tail));
}

// Writes the row of a bad input row: its line number, its id and the message; the `middle`
// columns between the id and the error stay empty.
void writeBadRow(RowWriter& writer, std::string_view line, std::string_view id, std::size_t middle,
                 std::string_view message) {
    writer.append(line);
    writer.append(",");
    writer.append(csvField(id));
    writer.append(std::string(middle + 1, ','));
    writer.append(csvField(message));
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

int classFromCode(std::string_view code) {
    static constexpr std::pair<std::string_view, int> kNames[] = {
        {"all", kAllClasses},
        {"sa", kClassSA},
        {"a", kClassSA},
        {"sbc", 2},
        {"sb", 2},
        {"b", 2},
        {"sc", 3},
        {"c", 3},
        {"sd", 4},
        {"d", 4},
        {"se", kClassSE},
        {"e", kClassSE},
        {"sf", kClassSF},
        {"f", kClassSF},
    };
    const std::string lower = lowerCase(trimControls(code));
    for (const auto& [name, Kelas] : kNames)
        if (lower == name)
            return Kelas;
    return -1;
}

namespace {

// The batch of runBatch, its rows written through `writer`; what is left in it is handed on by
// the caller.
BatchOutcome runRows(const HazardGrid& grid, LineReader& input, std::string_view inputName,
                     int defaultClass, const std::optional<RiskCategory>& risk, std::ostream& out,
                     RowWriter& writer, std::ostream& err) {
    BatchOutcome outcome;
    constexpr std::string_view kDataColumns = ",data,error";
    std::size_t middle = kMiddleColumnCount;
    if (risk) {
        writer.append(kBatchColumns.substr(0, kBatchColumns.size() - kDataColumns.size()));
        writer.append(",");
        writer.append(kBatchCategoryColumns);
        writer.append(kDataColumns);
        middle += static_cast<std::size_t>(
                      std::count(kBatchCategoryColumns.begin(), kBatchCategoryColumns.end(), ',')) +
                  1;
    } else {
        writer.append(kBatchColumns);
    }
    writer.append("\n");
    // The data source and the empty error column end every result row.
    std::string tail = csvField(dataSourceName()) + ",\n";
    SiteText site;
    std::vector<std::string> fields; // of the current line, kept for the next
    bool firstRow = true;
    std::optional<char> separator; // set by the first line that is not empty
    Layout layout;
    for (;;) {
        if (!out) {
            outcome.outputFailed = true;
            return outcome;
        }
        const LineReader::Status status = input.next();
        if (status == LineReader::Status::End)
            return outcome;
        if (status == LineReader::Status::Failed) {
            if (writer.flush())
                err << "kevcalc: " << inputName << ": " << std::strerror(input.errorNumber())
                    << '\n';
            outcome.inputFailed = true;
            return outcome;
        }
        char lineDigits[24];
        const std::string_view line(
            lineDigits,
            std::to_chars(lineDigits, lineDigits + sizeof lineDigits, input.lineNumber()).ptr);
        // The rows before a message are handed on first: output and messages keep their order,
        // and a failed output stops the run before any later message.
        const auto message = [&](std::string_view text) {
            if (writer.flush())
                err << "kevcalc: " << inputName << ": line " << line << ": " << text << '\n';
        };
        const auto fail = [&](std::string_view id, std::string_view why) {
            message(why);
            writeBadRow(writer, line, id, middle, why);
            ++outcome.badRows;
        };
        if (status == LineReader::Status::NulByte) {
            const std::string why = "a NUL byte; this is not a text file, reading stopped";
            message(why);
            writeBadRow(writer, line, "", middle, why);
            outcome.inputFailed = true;
            return outcome;
        }
        if (status == LineReader::Status::TooLong) {
            fail("", "the line is longer than " + formatInt(kMaxLineLength / 1024, 0) + " KiB");
            firstRow = false;
            continue;
        }
        std::string_view text = input.text();
        if (input.lineNumber() == 1 && text.starts_with(kUtf8ByteOrderMark))
            text.remove_prefix(kUtf8ByteOrderMark.size());
        if (trimControls(text).empty())
            continue;
        if (!separator)
            separator = appearsOutsideQuotes(text, ';') ? ';' : ',';
        if (!splitCsvLine(text, *separator, fields)) {
            fail("", "a quoted field must end with a quote before the separator or the line end");
            firstRow = false;
            continue;
        }
        if (allEmpty(fields))
            continue;
        if (std::exchange(firstRow, false) &&
            std::any_of(fields.begin(), fields.end(), [](const std::string& field) {
                return isOneOf(field, kLonNames) || isOneOf(field, kSsNames);
            })) {
            std::vector<std::string> unused;
            layout = layoutOfHeader(fields, unused);
            for (const std::string& name : unused)
                message("column '" + name + "' is not used");
            if (layout.ss && !(layout.s1 && layout.tl)) {
                message("the header names ss but not both s1 and tl");
                outcome.inputFailed = true;
                return outcome;
            }
            if (!layout.ss && !layout.lat) {
                message("the header has no latitude column (lat, latitude or lintang)");
                outcome.inputFailed = true;
                return outcome;
            }
            if (layout.ss)
                tail = csvField(kEnteredSourceName) + ",\n";
            continue;
        }

        const std::string id = blankControls(trimControls(fieldAt(fields, layout.id)));
        // A value outside the header's columns was meant for a column the header does not name.
        if (const std::size_t beyond = layout.width ? fieldBeyond(fields, *layout.width) : 0;
            beyond != 0) {
            fail(id, "field " + formatInt(static_cast<long long>(beyond), 0) +
                         " has no column in the header");
            continue;
        }
        const auto lon = readNumber(fieldAt(fields, layout.lon), *separator);
        const auto lat = readNumber(fieldAt(fields, layout.lat), *separator);
        if (!layout.ss && (!lon || !lat)) {
            fail(id, "longitude and latitude must be decimal numbers");
            continue;
        }
        const std::string_view classField = trimControls(fieldAt(fields, layout.siteClass));
        const int Kelas = classField.empty() ? defaultClass : classFromCode(classField);
        if (Kelas == kClassSF) {
            fail(id, kClassSFMessage);
            continue;
        }
        if (Kelas < 0) {
            fail(id, "unknown site class '" + blankControls(classField) + "'");
            continue;
        }
        std::optional<SiteHazard> hazard;
        if (layout.ss) {
            const auto text = [&](const std::optional<std::size_t>& column) {
                return numberText(fieldAt(fields, column), *separator);
            };
            hazard = readEnteredHazard(
                {text(layout.ss), text(layout.s1), text(layout.tl), text(layout.pga)});
            if (!hazard) {
                fail(id, kEnteredValuesMessage);
                continue;
            }
        } else {
            hazard = interpolateSite(grid, *lon * 10, *lat * 10, *lat);
            if (!hazard) {
                fail(id, kOutOfRangeMessage);
                continue;
            }
        }
        site.set(line, id, lon.value_or(kNoValue), lat.value_or(kNoValue), *hazard);
        for (int i = kClassSA; i <= kClassSE; ++i)
            if (Kelas == kAllClasses || Kelas == i)
                writeRow(writer, site, i,
                         classRecord(*hazard, i, computeDesignValues(i, hazard->Ss, hazard->S1)),
                         risk, tail);
    }
}

} // namespace

BatchOutcome runBatch(const HazardGrid& grid, LineReader& input, std::string_view inputName,
                      int defaultClass, std::ostream& out, std::ostream& err,
                      std::optional<RiskCategory> risk) {
    RowWriter writer(out);
    BatchOutcome outcome = runRows(grid, input, inputName, defaultClass, risk, out, writer, err);
    if (!writer.flush())
        outcome.outputFailed = true;
    return outcome;
}

} // namespace kev
