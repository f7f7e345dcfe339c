/*
 * Reads a soil log from CSV text into layers, and writes layers back as CSV text or as the rows of
 * a table. The CSV table splits the text and hands over first the header and then each row, which
 * a reader object checks and turns into layers, stacking each on the bottom of the one before. The
 * first fault found stays as the one message, so a result must be asked for ok() before its layers
 * are used. Rows typed into a table take the same path: they are first written out as a log with
 * semicolons, and the line in a message is turned back into a row.
 */
#include "seismic/SoilLog.h"

#include "data/CsvFields.h"
#include "data/CsvTable.h"
#include "data/Format.h"
#include "data/NameTable.h"
#include "data/Routines.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace kev {

namespace {

// Bottom and Thickness are two ways to give the same depth; a log has exactly one of them.
enum class Column { Bottom, Thickness, Vs, N, Su, PI, W, Soil, Special };

// Several words lead to one Column, so the reader asks for the column and not for the word the log
// used. The words stand here in lower case while soilLogText writes "N" and "PI", so the lookup
// must not depend on letter case.
constexpr std::array<std::pair<std::string_view, Column>, 14> kColumnNames = {{
    {"bottom", Column::Bottom},
    {"kedalaman", Column::Bottom},
    {"depth", Column::Bottom},
    {"thickness", Column::Thickness},
    {"tebal", Column::Thickness},
    {"vs", Column::Vs},
    {"n", Column::N},
    {"su", Column::Su},
    {"pi", Column::PI},
    {"w", Column::W},
    {"soil", Column::Soil},
    {"tanah", Column::Soil},
    {"special", Column::Special},
    {"khusus", Column::Special},
}};

// Used both ways: readLayer finds the kind of a word here, soilKindName the name of a kind.
// Unknown has no entry, as it stands for an empty field.
constexpr std::array<std::pair<std::string_view, SoilKind>, 8> kSoilNames = {{
    {"cohesive", SoilKind::Cohesive},
    {"lempung", SoilKind::Cohesive},
    {"clay", SoilKind::Cohesive},
    {"kohesif", SoilKind::Cohesive},
    {"cohesionless", SoilKind::Cohesionless},
    {"pasir", SoilKind::Cohesionless},
    {"sand", SoilKind::Cohesionless},
    {"nonkohesif", SoilKind::Cohesionless},
}};

constexpr std::array<std::pair<std::string_view, SpecialSoil>, 8> kSpecialNames = {{
    {"liquefiable", SpecialSoil::Liquefiable},
    {"likuifaksi", SpecialSoil::Liquefiable},
    {"sensitive", SpecialSoil::Sensitive},
    {"sensitif", SpecialSoil::Sensitive},
    {"collapsible", SpecialSoil::Collapsible},
    {"runtuh", SpecialSoil::Collapsible},
    {"peat", SpecialSoil::Peat},
    {"gambut", SpecialSoil::Peat},
}};

struct Field {
    Column column;
    const char* name; // as messages call it
    const char* unit;
};

// The order is tied to the array `values` in readLayer, which is matched to this one by index: a
// field added or moved here must be added or moved there too.
constexpr Field kNumberFields[] = {
    {Column::Vs, "vs", "m/s"}, {Column::N, "N", "blows per 30 cm"},
    {Column::Su, "su", "kPa"}, {Column::PI, "PI", "%"},
    {Column::W, "w", "%"},
};

// Serves one log only: read() moves the result out at its end, so readSoilLog makes a new reader
// for each text.
class LogReader {
public:
    SoilLogRead read(std::string_view text) {
        // A layer a line at most: no room is taken twice while a long log is read.
        result_.layers.reserve(
            static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')));
        // Both callbacks return whether the log is still without a fault, so that reading need not
        // go on after the first one.
        const bool headed = table_.read(
            text,
            [&](std::string_view line) {
                readHeader(line);
                return result_.ok();
            },
            [&](std::string_view line) {
                readLayer(line);
                return result_.ok();
            });
        // These two messages are for the log as a whole and carry no line number. They are set
        // only where no line has failed, so they never hide a more exact message.
        if (result_.ok() && !headed)
            result_.error = "the log has no header line";
        else if (result_.ok() && result_.layers.empty())
            result_.error = "the log has no layer";
        return std::move(result_);
    }

private:
    void fail(const std::string& why) {
        // Keeps the first message: a later call changes nothing.
        if (result_.ok())
            result_.error = "line " + formatInt(table_.line(), 0) + ": " + why;
    }

    void readHeader(std::string_view line) {
        const CsvHeaderRead header = table_.readHeader(line, kColumnNames);
        switch (header.fault) {
        case CsvHeaderFault::None:
            break;
        case CsvHeaderFault::UnclosedQuote:
            fail("a quoted field must end with a quote");
            return;
        case CsvHeaderFault::UnknownColumn:
            fail("unknown column '" + blankControls(header.name) +
                 "' (bottom or thickness, vs, N, su, PI, w, soil, special)");
            return;
        case CsvHeaderFault::ColumnTwice:
            fail("column '" + blankControls(header.name) + "' is named twice");
            return;
        }
        // Exactly one of the two must be there, since readLayer looks only for Bottom and takes
        // Thickness otherwise.
        if (!table_.at(Column::Bottom) && !table_.at(Column::Thickness))
            fail("the header names neither bottom (kedalaman) nor thickness (tebal)");
        else if (table_.at(Column::Bottom) && table_.at(Column::Thickness))
            fail("the header names both bottom and thickness; give one");
    }

    // A number of `column`: empty for an empty field; false after a failure.
    bool number(Column column, const char* name, const char* unit, bool zeroAllowed,
                std::optional<double>& value) {
        // An empty field leaves `value` as it was, empty, and counts as success; a caller that
        // needs the number must check for it, as readLayer does for the depth.
        const std::string text = table_.numberText(table_.field(column));
        if (text.empty())
            return true;
        const auto read = tryStof(text);
        // The comparisons are written as negated conditions so that a NaN, which fails every
        // comparison, is refused too. The upper limit also keeps out infinity.
        if (!read || !(zeroAllowed ? *read >= 0.0 : *read > 0.0) || !(*read < 1e9)) {
            fail(std::string(name) + " must be a number " +
                 (zeroAllowed ? "of 0 or more" : "above 0") + " in " + unit + ", not '" +
                 blankControls(text) + "'");
            return false;
        }
        value = *read;
        return true;
    }

    void readLayer(std::string_view line) {
        if (!table_.splitRow(line)) {
            fail("a quoted field must end with a quote");
            return;
        }
        // The index counts from 0 and the message from 1: index 8 is reported as field 9.
        if (const auto outside = table_.fieldOutsideColumns()) {
            fail("field " + formatInt(static_cast<long long>(*outside) + 1, 0) +
                 " has no column in the header");
            return;
        }
        SoilLayer layer;
        // The log gives no tops: each layer starts where the last one ended, the first at 0, so
        // the layers have no gaps. Thicknesses of 2 and 3 give 0 to 2 m and 2 to 5 m.
        layer.top = result_.layers.empty() ? 0.0 : result_.layers.back().bottom;
        std::optional<double> depth;
        const bool byBottom = table_.at(Column::Bottom).has_value();
        if (!number(byBottom ? Column::Bottom : Column::Thickness,
                    byBottom ? "bottom" : "thickness", "m", false, depth))
            return;
        if (!depth) {
            fail(byBottom ? "the layer's bottom is missing" : "the layer's thickness is missing");
            return;
        }
        layer.bottom = byBottom ? *depth : layer.top + *depth;
        // Catches bottoms that do not increase, such as 4 after 5. A thickness is already above 0,
        // but one too small to change the sum with the top would also end here.
        if (!(layer.bottom > layer.top)) {
            fail("the bottom, " + formatShortest(layer.bottom) + " m, is not below the top, " +
                 formatShortest(layer.top) + " m");
            return;
        }
        std::optional<double>* const values[] = {&layer.vs, &layer.N, &layer.su, &layer.PI,
                                                 &layer.w};
        for (std::size_t k = 0; k < std::size(kNumberFields); ++k) {
            const Field& f = kNumberFields[k];
            // vs must be above 0; N, su, PI and w may be 0.
            if (!number(f.column, f.name, f.unit, f.column != Column::Vs, *values[k]))
                return;
        }
        if (const std::string_view soil = table_.field(Column::Soil); !soil.empty()) {
            const auto kind = named(kSoilNames, soil);
            if (!kind) {
                fail("soil is cohesive (lempung) or cohesionless (pasir), not '" +
                     blankControls(soil) + "'");
                return;
            }
            layer.soil = *kind;
            // The word is kept beside the kind so that a log written again still says "lempung"
            // and not "cohesive".
            layer.soilWord = trimControls(soil);
        }
        if (const std::string_view special = table_.field(Column::Special); !special.empty()) {
            const auto kind = named(kSpecialNames, special);
            if (!kind) {
                fail("special is liquefiable, sensitive, collapsible or peat, not '" +
                     blankControls(special) + "'");
                return;
            }
            layer.special = *kind;
            layer.specialWord = trimControls(special);
        }
        // Reached only when every field has passed, so a bad line adds no half-filled layer for a
        // later top to rest on.
        result_.layers.push_back(layer);
    }

    SoilLogRead result_;
    CsvTable<Column> table_;
};

} // namespace

SoilLogRead readSoilLog(std::string_view text) {
    return LogReader().read(text);
}

std::string_view soilKindName(SoilKind kind) {
    return nameOf(kSoilNames, kind);
}

std::string_view specialSoilName(SpecialSoil special) {
    return nameOf(kSpecialNames, special);
}

// The cells must keep the order of kSoilTableColumns, as soilLogText sets that header above them
// and readSoilTable reads rows by it. The depth is always given as a bottom, even for a log that
// gave thicknesses.
std::vector<std::vector<std::string>> soilTableRows(const std::vector<SoilLayer>& layers) {
    const auto value = [](const std::optional<double>& v) {
        return v ? formatShortest(*v) : std::string();
    };
    // The soil's words as the log wrote them, else their names.
    const auto word = [](const std::string& written, std::string_view name) {
        return written.empty() ? std::string(name) : written;
    };
    std::vector<std::vector<std::string>> rows;
    for (const SoilLayer& layer : layers)
        rows.push_back({formatShortest(layer.bottom), value(layer.vs), value(layer.N),
                        value(layer.su), value(layer.PI), value(layer.w),
                        word(layer.soilWord, soilKindName(layer.soil)),
                        word(layer.specialWord, specialSoilName(layer.special))});
    return rows;
}

std::string soilLogText(const std::vector<SoilLayer>& layers) {
    const auto line = [](const std::vector<std::string_view>& fields) {
        std::string text;
        // An empty `text` marks the first field, which works because that field, "bottom" or a
        // layer's depth, is not empty; an empty first field would lose its comma and shift the
        // row.
        for (const std::string_view field : fields)
            text += (text.empty() ? "" : ",") + csvField(field);
        return text + "\n";
    };
    std::string text = line({kSoilTableColumns.begin(), kSoilTableColumns.end()});
    for (const auto& row : soilTableRows(layers))
        text += line({row.begin(), row.end()});
    return text;
}

SoilLogRead readSoilTable(const std::vector<std::vector<std::string>>& rows) {
    // The rows as a log with semicolons, where a decimal comma is read as a point; a row a line.
    std::string text;
    for (const std::string_view column : kSoilTableColumns)
        text += std::string(column) + ";";
    text += "\n";
    for (const auto& row : rows) {
        std::string line;
        bool empty = true;
        for (const std::string& cell : row) {
            std::string field = blankControls(trimControls(cell));
            // A semicolon inside a cell would split it in two and move the cells after it one
            // column on.
            std::replace(field.begin(), field.end(), ';', ' ');
            empty = empty && field.empty();
            line += field + ";";
        }
        // An empty row still takes up a line, so the lines keep in step with the rows and the
        // number in a message stays right.
        text += (empty ? std::string() : line) + "\n";
    }
    SoilLogRead read = readSoilLog(text);
    // "line 4" of that text is row 3 of the table.
    constexpr std::string_view kLine = "line ";
    if (read.error.starts_with(kLine)) {
        const std::size_t end = read.error.find(':');
        const long long line =
            static_cast<long long>(kev::stof(read.error.substr(kLine.size(), end - kLine.size())));
        read.error = "row " + formatInt(line - 1, 0) + read.error.substr(end);
    }
    return read;
}

} // namespace kev
