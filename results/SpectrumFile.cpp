#include "results/SpectrumFile.h"

#include "data/Format.h"
#include "data/IntegritySums.h"
#include "data/Routines.h"
#include "results/Report.h"
#include "seismic/SiteClass.h"

namespace kev {

std::string spectrumFileText(const RunRequest& request, const ClassResult& result,
                             SpectrumKind kind) {
    const bool mcer = kind == SpectrumKind::Mcer;
    const valrec& r = result.record;
    const auto header = [](std::string_view label, double value, std::string_view unit) {
        return "$ " + std::string(label) + " = " + formatFixed(value, 0, 6) + " " +
               std::string(unit) + "\r\n";
    };
    std::string text = mcer ? "$ MCER response spectrum, SNI 1726:2019\r\n"
                            : "$ Design response spectrum, SNI 1726:2019\r\n";
    if (kDemonstrationGrid || request.entered)
        text += "$ " + runNotice(request) + "\r\n";
    // The texts as typed, trimmed, with no control character that could end the line.
    const std::string lon = blankControls(trimControls(request.lonText));
    const std::string lat = blankControls(trimControls(request.latText));
    const std::string place = blankControls(trimControls(request.placeText));
    text += "$ Site:";
    // Entered values may come without a site.
    if (!lon.empty() || !lat.empty() || !request.entered)
        text += " longitude " + lon + ", latitude " + lat;
    if (!place.empty())
        text += " (" + place + ")";
    text += "\r\n";
    text +=
        "$ Site class: " + std::string(kSiteClassItems[static_cast<std::size_t>(result.Kelas)]) +
        "\r\n";
    if (mcer) {
        text += header("SMS", r.Sms, "g");
        text += header("SM1", r.Sm1, "g");
    } else {
        text += header("SDS", r.Sds, "g");
        text += header("SD1", r.Sd1, "g");
    }
    text += header("T0", r.T0, "s");
    text += header("Ts", r.Ts, "s");
    text += header("TL", r.TL, "s");
    text += "$ Units: T in s, Sa in g\r\n";

    std::string previousPeriod;
    const ClassSpectrum& curve = mcer ? result.mcer : result.spectrum;
    for (const SpectrumPoint& point : curve.curve.points()) {
        std::string period = formatFixed(point.T, 0, 4);
        if (period == previousPeriod)
            continue;
        text += period + "\t" + formatFixed(point.Sa, 0, 6) + "\r\n";
        previousPeriod = std::move(period);
    }
    return text;
}

} // namespace kev
