/*
 * Builds the text of a spectrum file for one site class, and the path such a file gets; nothing
 * here writes to disk. A curve, design or MCER, is first gathered from a ClassResult into a
 * SpectrumFileCurve, and spectrumFileText then turns it into lines, putting the "$" header in
 * front for the CSI format alone. The curve borrows its points from the ClassResult, so that
 * result has to outlive the curve.
 */
#include "results/SpectrumFile.h"
#include "results/SiteLabel.h"

#include "data/Format.h"
#include "data/IntegritySums.h"
#include "data/Routines.h"
#include "results/Report.h"
#include "seismic/SiteClass.h"

#include <filesystem>

namespace kev {

namespace {

// A curve of a class, its header listing its two accelerations under the names given, then T0,
// Ts and TL.
SpectrumFileCurve classCurve(const char* title, const ClassResult& result,
                             const ClassSpectrum& spectrum, std::string_view shortPeriodName,
                             std::string_view oneSecondName) {
    // TL comes from the result's hazard, so the design and the MCER curve of a class list the same
    // one; the other four values belong to the spectrum passed in.
    const DesignValues& v = spectrum.values;
    return {title,
            result.Kelas,
            {{shortPeriodName, v.Sds, "g"},
             {oneSecondName, v.Sd1, "g"},
             {"T0", v.T0, "s"},
             {"Ts", v.Ts, "s"},
             {"TL", result.hazard.TL, "s"}},
            spectrum.curve.points()};
}

} // namespace

SpectrumFileCurve designSpectrumCurve(const ClassResult& result) {
    return classCurve(kDesignSpectrumTitle, result, result.spectrum, "SDS", "SD1");
}

// The MCER curve's values hold SMS and SM1 where the design curve's hold SDS and SD1.
SpectrumFileCurve mcerSpectrumCurve(const ClassResult& result) {
    return classCurve(kMcerSpectrumTitle, result, result.mcer, "SMS", "SM1");
}

namespace {

std::string csiHeader(const SiteRequest& request, const SpectrumFileCurve& curve) {
    std::string text = "$ " + std::string(curve.title) + "\r\n";
    if (runNeedsNotice(request))
        text += "$ " + runNotice(request) + "\r\n";
    // The texts as typed, trimmed, with no control character that could end the line.
    const SiteLabel site = siteLabel(request);
    // The place follows the coordinates in parentheses, or stands alone without them; with
    // neither, the line is just "$ Site:".
    text += "$ Site:";
    if (site.withCoordinates)
        text += " longitude " + site.lon + ", latitude " + site.lat;
    if (!site.place.empty())
        text += site.withCoordinates ? " (" + site.place + ")" : " " + site.place;
    text += "\r\n";
    text += "$ Site class: " + std::string(siteClass(curve.Kelas).item) + "\r\n";
    // A line break left in the log's name would end the "$" line early and put the rest of the
    // name among the data.
    if (request.soil)
        text += "$ Site class from the soil log: " +
                blankControls(trimControls(request.soil->logName)) + "\r\n";
    for (const SpectrumHeaderValue& value : curve.values)
        text += "$ " + std::string(value.label) + " = " + formatFixed(value.value, 0, 6) + " " +
                std::string(value.unit) + "\r\n";
    text += "$ Units: T in s, Sa in g\r\n";
    return text;
}

} // namespace

std::string spectrumFileText(const SiteRequest& request, const SpectrumFileCurve& curve,
                             SpectrumFormat format) {
    std::string text = format == SpectrumFormat::Csi ? csiHeader(request, curve) : std::string();
    const char* const separator = format == SpectrumFormat::Csi ? "\t" : " ";
    std::string previousPeriod;
    for (const SpectrumPoint& point : curve.points) {
        std::string period = formatFixed(point.T, 0, 4);
        // Periods are compared as written, not as doubles: 0.2 and 0.20004 both print as 0.2000,
        // so the second point is dropped and the first one's Sa stays. Just neighbours are
        // compared, so the points must already come in ascending order.
        if (period == previousPeriod)
            continue;
        text += period + separator + formatFixed(point.Sa, 0, 6) + "\r\n";
        // Moved from last, because the line above still reads it.
        previousPeriod = std::move(period);
    }
    return text;
}

std::string spectrumFileText(const SiteRequest& request, const ClassResult& result) {
    return spectrumFileText(request, designSpectrumCurve(result), SpectrumFormat::Csi);
}

// Names match exactly, case included: "CSI" gives nullopt.
std::optional<SpectrumFormat> spectrumFormatFromName(std::string_view name) {
    if (name == "csi")
        return SpectrumFormat::Csi;
    if (name == "plain")
        return SpectrumFormat::Plain;
    return std::nullopt;
}

std::string classSpectrumPath(std::string_view path, int Kelas) {
    const std::filesystem::path chosen(path);
    std::filesystem::path named = chosen;
    // The directory stays as chosen. stem() drops just the last extension, so with the code SD
    // "a.b.txt" becomes "a.b-SD.txt", and a name without an extension gets the code at its end.
    named.replace_filename(chosen.stem().string() + "-" + std::string(siteClass(Kelas).code) +
                           chosen.extension().string());
    return named.string();
}

} // namespace kev
