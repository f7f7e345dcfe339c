#include "results/Report.h"

#include "data/Format.h"
#include "data/IntegritySums.h"
#include "data/Routines.h"
#include "seismic/SiteClass.h"

namespace kev {

std::string publisherNotice() {
    return kDemonstrationGrid
               ? kDemonstrationGridNotice
               : "Design response spectra to SNI 1726:2019; check every value before use.";
}

std::string dataSourceName() {
    return kDemonstrationGrid ? "demonstration grid" : "hazard grid";
}

namespace {

const std::string kRule = "  " + std::string(34, '-');

std::string valueLine(std::string_view label, double value, std::string_view unit) {
    std::string line = "   ";
    line += label;
    line += " = ";
    line += formatFixed(value, 8, 6);
    line += unit;
    return line;
}

void appendClassBlock(std::vector<std::string>& lines, const ClassResult& result) {
    const valrec& r = result.record;
    lines.push_back("  Kelas Situs         : " +
                    std::string(kSiteClassItems[static_cast<std::size_t>(result.Kelas)]));
    lines.emplace_back();
    lines.push_back(valueLine("PGA ", r.PGA, " g"));
    lines.push_back(valueLine("PGAm", r.PGAm, " g"));
    lines.push_back(valueLine("CRs ", r.CRs, ""));
    lines.push_back(valueLine("CR1 ", r.CR1, ""));
    lines.push_back(valueLine("Ss  ", r.Ss, " g"));
    lines.push_back(valueLine("S1  ", r.S1, " g"));
    lines.push_back(valueLine("TL  ", r.TL, " detik"));
    lines.push_back(valueLine("Fa  ", r.Fa, ""));
    lines.push_back(valueLine("Fv  ", r.Fv, ""));
    lines.push_back(valueLine("Sms ", r.Sms, " g"));
    lines.push_back(valueLine("Sm1 ", r.Sm1, " g"));
    lines.push_back(valueLine("Sds ", r.Sds, " g"));
    lines.push_back(valueLine("Sd1 ", r.Sd1, " g"));
    lines.push_back(valueLine("T0  ", r.T0, " detik"));
    lines.push_back(valueLine("Ts  ", r.Ts, " detik"));
    lines.emplace_back();
    lines.push_back(kRule);
    lines.push_back("      Time (sec)     Value (g)      ");
    lines.push_back(kRule);
    for (const SpectrumPoint& point : result.spectrum.curve.points())
        lines.push_back(formatFixed(point.T, 12, 3) + "         " + formatFixed(point.Sa, 7, 4));
    lines.push_back(kRule);
    lines.emplace_back();
}

} // namespace

std::vector<std::string> buildReport(const RunRequest& request, const RunResult& run) {
    std::vector<std::string> lines = {
        "Tarvelin 2021",
        publisherNotice(),
        "",
        "  Nama Kota           : " + blankControls(request.placeText),
        "  Bujur   / Longitude : " + blankControls(request.lonText) + " Degrees",
        "  Lintang / Latitude  : " + blankControls(request.latText) + " Degrees",
        "",
    };
    for (const ClassResult& result : run.classes)
        appendClassBlock(lines, result);
    return lines;
}

std::string joinLines(const std::vector<std::string>& lines, std::string_view lineEnd) {
    std::string text;
    for (const auto& line : lines) {
        text += line;
        text += lineEnd;
    }
    return text;
}

} // namespace kev
