// A spectrum curve of one class as a text file that analysis programs import: a user-defined
// response spectrum function for ETABS, SAP2000 and CSiBridge, or two bare columns.
#pragma once

#include "results/CalculationRun.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kev {

// What the header of a design spectrum file and the printed report are headed by.
inline constexpr const char* kDesignSpectrumTitle = "Design response spectrum, SNI 1726:2019";
// What the header of an MCER spectrum file is headed by.
inline constexpr const char* kMcerSpectrumTitle = "MCER response spectrum, SNI 1726:2019";

enum class SpectrumFormat {
    // "$" header lines (what the curve is, the site, the class, its values, the units), then one
    // "T<TAB>Sa" line per point: what ETABS, SAP2000 and CSiBridge read as a spectrum from a file.
    Csi,
    // One "T Sa" line per point, nothing else: for programs that read two plain columns.
    Plain,
};

// A value the header names, as "SDS = 0.684000 g".
struct SpectrumHeaderValue {
    std::string_view label;
    double value = 0.0;
    std::string_view unit;
};

// One class's curve as a spectrum file holds it: which curve it is, the values its header lists,
// and the points, which stay owned by the run.
struct SpectrumFileCurve {
    std::string_view title; // the header's first line
    int Kelas = 0;          // 1..5
    std::vector<SpectrumHeaderValue> values;
    std::span<const SpectrumPoint> points;
};

// The class's design curve, its header listing SDS, SD1, T0, Ts and TL.
SpectrumFileCurve designSpectrumCurve(const ClassResult& result);
// The class's MCER curve, its header listing SMS, SM1, T0, Ts and TL.
SpectrumFileCurve mcerSpectrumCurve(const ClassResult& result);

// The file of `curve` in `format`. Points go by strictly ascending period (a corner that repeats
// the period of the sample after it appears once), T with 4 decimals and Sa with 6; every line
// ends in CR LF, and there is no blank line.
std::string spectrumFileText(const SiteRequest& request, const SpectrumFileCurve& curve,
                             SpectrumFormat format);

// The design curve of `result` in the CSI format, as kevcalc --spectrum writes it.
std::string spectrumFileText(const SiteRequest& request, const ClassResult& result);

// The format that kevcalc's --spectrum-format names: "csi" or "plain".
std::optional<SpectrumFormat> spectrumFormatFromName(std::string_view name);

// Where a save of all classes puts class Kelas's file: the class's code joined to the chosen
// name before its extension, "spectrum.txt" giving "spectrum-SD.txt".
std::string classSpectrumPath(std::string_view path, int Kelas);

} // namespace kev
