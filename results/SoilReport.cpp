/*
 * Turns a finished soil classification into fixed-width text lines; nothing is classified here.
 * The layer table comes first, then the averages, then the governing class and its rules. An
 * average passes through one shared line builder, which stops early when it has no value and
 * otherwise adds its layers and class. The class text compares the average with the shared table
 * of bounds to decide whether a note is due.
 */
#include "results/SoilReport.h"

#include "data/Format.h"
#include "seismic/SiteClass.h"
#include "seismic/SoilLog.h"

namespace kev {

namespace {

std::string optionalValue(const std::optional<double>& value, int width, int decimals) {
    // A missing value becomes a dash in the last of `width` columns, so that the columns after it
    // stay in place. The width must be at least 1: at 0 the unsigned subtraction would wrap to a
    // huge length.
    return value ? formatFixed(*value, width, decimals)
                 : std::string(static_cast<std::size_t>(width) - 1, ' ') + "-";
}

// The layer numbers "1-6" for a run, or "1, 3, 5".
std::string layerList(const std::vector<int>& layers) {
    bool consecutive = true;
    for (std::size_t i = 1; i < layers.size(); ++i)
        consecutive = consecutive && layers[i] == layers[i - 1] + 1;
    // Two layers are listed even when they adjoin: {1, 2} gives "1, 2", {1, 2, 3} gives "1-3" and
    // {1, 2, 4} gives "1, 2, 4". No layers give an empty text.
    if (layers.size() > 2 && consecutive)
        return formatInt(layers.front(), 0) + "-" + formatInt(layers.back(), 0);
    std::string text;
    for (const int layer : layers)
        text += (text.empty() ? "" : ", ") + formatInt(layer, 0);
    return text;
}

std::string averageLine(const char* label, const SoilAverage& average, SoilQuantity quantity,
                        const char* unit) {
    std::string line = "  " + padRight(label, 12) + "= ";
    if (!average.value)
        return line +
               (average.missing.empty() ? "not given" : "not given (" + average.missing + ")");
    return line + formatFixed(*average.value, 8, 1) + " " + padRight(unit, 4) + " layers " +
           padRight(layerList(average.layers), 10) + " class " +
           averageClassText(average, quantity);
}

} // namespace

std::string soilClassCode(const SoilClassification& result) {
    return std::string(siteClass(result.Kelas).code);
}

std::string averageClassText(const SoilAverage& average, SoilQuantity quantity) {
    std::string text = std::string(siteClass(average.Kelas).code);
    // This return also guards the loop below, which reads the value without testing it again.
    if (!average.onSharedBound || !average.value)
        return text;
    // The quantity is compared too, since the same number may bound another quantity. The match is
    // exact, so a value merely close to a bound gets no note.
    for (const SoilClassBound& bound : kSoilClassBounds)
        if (bound.quantity == quantity && bound.value == *average.value)
            text += " (on the bound between " + std::string(siteClass(bound.softer).code) +
                    " and " + std::string(siteClass(bound.harder).code) +
                    ": the softer class is taken; check both)";
    return text;
}

std::vector<std::string> soilClassificationLines(const SoilClassification& result,
                                                 std::string_view logName) {
    std::vector<std::string> lines = {"Site class from the soil log: " + std::string(logName), ""};
    lines.push_back("  layer  top (m)  bottom (m)  vs (m/s)      N  su (kPa)  PI (%)  w (%)  "
                    "soil");
    for (std::size_t i = 0; i < result.layers.size(); ++i) {
        const SoilLayer& l = result.layers[i];
        // The widths 7, 9, 12, 10, 7, 10, 8 and 7 are those of the heading's columns; change both
        // together.
        std::string line = formatInt(static_cast<long long>(i) + 1, 7) + formatFixed(l.top, 9, 2) +
                           formatFixed(l.bottom, 12, 2) + optionalValue(l.vs, 10, 1) +
                           optionalValue(l.N, 7, 1) + optionalValue(l.su, 10, 1) +
                           optionalValue(l.PI, 8, 1) + optionalValue(l.w, 7, 1) + "  " +
                           std::string(soilKindName(l.soil));
        if (l.special != SpecialSoil::None)
            line += " " + std::string(specialSoilName(l.special));
        lines.push_back(line);
    }
    lines.emplace_back();
    lines.push_back(averageLine("average vs", result.vs, SoilQuantity::Vs, "m/s"));
    lines.push_back(averageLine("average N", result.N, SoilQuantity::N, ""));
    // Nch has no quantity of its own here: its notes are looked up among the bounds of N.
    lines.push_back(averageLine("average Nch", result.Nch, SoilQuantity::N, ""));
    lines.push_back(averageLine("average su", result.su, SoilQuantity::Su, "kPa"));
    lines.emplace_back();
    lines.push_back("  Site class: " + soilClassCode(result) + " (" + result.governing + ")");
    for (const std::string& rule : result.rules)
        lines.push_back("  " + rule);
    return lines;
}

} // namespace kev
