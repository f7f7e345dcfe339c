#include "results/SpectrumFile.h"

#include "data/Format.h"
#include "data/IntegritySums.h"
#include "data/Routines.h"
#include "results/Report.h"
#include "seismic/SiteClass.h"

namespace kev {

std::string spectrumFileText(const RunRequest& request, const ClassResult& result) {
    const valrec& r = result.record;
    const auto header = [](std::string_view label, double value, std::string_view unit) {
        return "$ " + std::string(label) + " = " + formatFixed(value, 0, 6) + " " +
               std::string(unit) + "\r\n";
    };
    std::string text = "$ Design response spectrum, SNI 1726:2019\r\n";
    if (kDemonstrationGrid)
        text += "$ " + publisherNotice() + "\r\n";
    // The texts as typed, trimmed, with no control character that could end the line.
    text += "$ Site: longitude " + blankControls(trimControls(request.lonText)) + ", latitude " +
            blankControls(trimControls(request.latText));
    if (!trimControls(request.placeText).empty())
        text += " (" + blankControls(trimControls(request.placeText)) + ")";
    text += "\r\n";
    text +=
        "$ Site class: " + std::string(kSiteClassItems[static_cast<std::size_t>(result.Kelas)]) +
        "\r\n";
    text += header("SDS", r.Sds, "g");
    text += header("SD1", r.Sd1, "g");
    text += header("T0", r.T0, "s");
    text += header("Ts", r.Ts, "s");
    text += header("TL", r.TL, "s");
    text += "$ Units: T in s, Sa in g\r\n";

    std::string previousPeriod;
    for (const SpectrumPoint& point : result.spectrum.curve.points()) {
        std::string period = formatFixed(point.T, 0, 4);
        if (period == previousPeriod)
            continue;
        text += period + "\t" + formatFixed(point.Sa, 0, 6) + "\r\n";
        previousPeriod = std::move(period);
    }
    return text;
}

} // namespace kev
