/*
 * Lays out a soil log's classification as lines of text: the table of layers, the averages with
 * the class each gives, then the resulting class with its rules and notes.
 * forEachSoilClassificationLine makes the lines one at a time and hands them to a callback, so
 * that a long log's text need not be held whole; soilClassificationLines gathers the same lines
 * into a vector. The class texts made here also go into the JSON output.
 */
#include "results/SoilReport.h"

#include "data/Format.h"
#include "seismic/SiteClass.h"
#include "seismic/SoilLog.h"

namespace kev {

namespace {

std::string optionalValue(const std::optional<double>& value, int width, int decimals) {
    // A missing value is a dash in the column's last place: width 7 gives six blanks and "-". The
    // width must be at least 1, or the subtraction wraps to a huge count.
    return value ? formatFixed(*value, width, decimals)
                 : std::string(static_cast<std::size_t>(width) - 1, ' ') + "-";
}

std::string averageLine(const char* label, const SoilAverage& average, SoilQuantity quantity,
                        const char* unit) {
    std::string line = "  " + padRight(label, 12) + "= ";
    if (!average.value)
        return line +
               (average.missing.empty() ? "not given" : "not given (" + average.missing + ")");
    return line + formatFixed(*average.value, 8, 1) + " " + padRight(unit, 4) + " layers " +
           padRight(average.layers.numbers(), 10) + " class " + averageClassText(average, quantity);
}

} // namespace

std::string soilClassCode(const SoilClassification& result) {
    return std::string(siteClass(result.Kelas).code);
}

std::string averageClassText(const SoilAverage& average, SoilQuantity quantity) {
    std::string text = std::string(siteClass(average.Kelas).code);
    if (!average.onSharedBound || !average.value)
        return text;
    // The class was read from the value as shown; so is the bound it lies on.
    const double shown = valueAsShown(*average.value, kSoilAverageDecimals);
    // The exact comparison works on the rounded value: at one decimal, for instance, 174.96 counts
    // as 175.0. The quantity must match too, as a bound of vs says nothing about N.
    for (const SoilClassBound& bound : kSoilClassBounds)
        if (bound.quantity == quantity && bound.value == shown)
            text += " (on the bound between " + std::string(siteClass(bound.softer).code) +
                    " and " + std::string(siteClass(bound.harder).code) +
                    ": the softer class is taken; check both)";
    return text;
}

void forEachSoilClassificationLine(const SoilClassification& result, std::string_view logName,
                                   const std::function<void(const std::string&)>& line) {
    line("Site class from the soil log: " + std::string(logName));
    line(std::string());
    line("  layer  top (m)  bottom (m)  vs (m/s)      N  su (kPa)  PI (%)  w (%)  soil");
    // One buffer serves all layers, so a callback that keeps a line must copy it.
    std::string text;
    for (std::size_t i = 0; i < result.layers.size(); ++i) {
        const SoilLayer& l = result.layers[i];
        // The widths 7, 9, 12, 10, 7, 10, 8 and 7 are those of the header's columns; change both
        // together.
        text = formatInt(static_cast<long long>(i) + 1, 7) + formatFixed(l.top, 9, 2) +
               formatFixed(l.bottom, 12, 2) + optionalValue(l.vs, 10, 1) +
               optionalValue(l.N, 7, 1) + optionalValue(l.su, 10, 1) + optionalValue(l.PI, 8, 1) +
               optionalValue(l.w, 7, 1) + "  " + std::string(soilKindName(l.soil));
        if (l.special != SpecialSoil::None)
            text += " " + std::string(specialSoilName(l.special));
        line(text);
    }
    line(std::string());
    line(averageLine("average vs", result.vs, SoilQuantity::Vs, "m/s"));
    line(averageLine("average N", result.N, SoilQuantity::N, ""));
    line(averageLine("average Nch", result.Nch, SoilQuantity::N, ""));
    line(averageLine("average su", result.su, SoilQuantity::Su, "kPa"));
    line(std::string());
    line("  Site class: " + soilClassCode(result) + " (" + result.governing + ")");
    for (const std::string& rule : result.rules)
        line("  " + rule);
    for (const std::string& note : result.notes)
        line("  " + note);
}

std::vector<std::string> soilClassificationLines(const SoilClassification& result,
                                                 std::string_view logName) {
    std::vector<std::string> lines;
    forEachSoilClassificationLine(result, logName,
                                  [&](const std::string& line) { lines.push_back(line); });
    return lines;
}

} // namespace kev
