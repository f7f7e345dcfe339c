/*
 * Builds the text report of a run as a list of lines, together with the notices and source names
 * that tell where its hazard values came from. The notices ask first whether the values were
 * entered, and only then whether the grid is the shipped one or another. buildReport puts the head
 * first, then a block per class with its category, then the lateral forces, and joinLines turns
 * such a list into one text. The category rows made here also feed the printed sheet in
 * results/ReportSheet.cpp. No state is kept between calls.
 */
#include "results/Report.h"

#include "results/ForceReport.h"
#include "results/ReportSources.h"

#include "data/Format.h"
#include "data/IntegritySums.h"
#include "data/Routines.h"
#include "data/Version.h"
#include "seismic/SiteClass.h"

#include <algorithm>
#include <cmath>

namespace kev {

// The choice rests on the constant kDemonstrationGrid, not on a GridIdentity, so a grid's own
// demonstration flag has no effect on this wording.
std::string publisherNotice() {
    return kDemonstrationGrid ? kDemonstrationGridNotice
                              : std::string("Design response spectra to ") + kStandardName +
                                    "; check every value before use.";
}

std::string shortDigest(const GridIdentity& grid) {
    // A digest shorter than 16 characters comes back whole, and an empty one stays empty, since
    // substr from 0 cannot throw.
    return grid.digestHex.substr(0, 16);
}

namespace {

// The name alone decides; neither the digest nor the demonstration flag is looked at.
bool isShipped(const GridIdentity& grid) {
    return grid.name == kShippedGridName;
}

} // namespace

std::string gridNotice(const GridIdentity& grid) {
    if (isShipped(grid))
        return publisherNotice();
    // The name and digest are put together once, so that both wordings for an installed grid
    // identify it in the same way.
    const std::string named = "hazard grid " + grid.name + " (digest " + shortDigest(grid) + ")";
    return grid.demonstration
               ? "DEMONSTRATION " + named + ", not the national hazard map: not for design."
               : "Hazard values from the " + named + "; design response spectra to " +
                     kStandardName + "; check every value before use.";
}

std::string runNotice(const SiteRequest& request) {
    return request.entered ? kEnteredValuesNotice : gridNotice(request.grid);
}

// Only a run read from the shipped grid, with its demonstration flag off, goes without the notice.
// An installed grid needs it even when it is no demonstration grid, because the numbers alone
// would not show which grid they came from.
bool runNeedsNotice(const SiteRequest& request) {
    return request.entered || request.grid.demonstration || !isShipped(request.grid);
}

std::string dataSourceName(const GridIdentity& grid) {
    if (isShipped(grid))
        return grid.demonstration ? "demonstration grid" : "hazard grid";
    return "grid " + grid.name + " (" + shortDigest(grid) + ")";
}

std::vector<std::pair<std::string, std::string>>
designCategoryLines(const DesignCategory& category) {
    // The categories are single characters, hence the (1, char) strings here and below. The
    // near-fault remark is added to the governing row only, so a category E would read "E (S1 >=
    // 0.75 g)".
    std::string governing(1, category.governing);
    if (category.nearFault)
        governing += " (S1 >= 0.75 g)";
    // The text report's labels are the Indonesian report's.
    const auto& labels = reportWords(ReportLanguage::Indonesian).categoryRows;
    // The order of these five rows is a contract: categoryBlock in results/ReportSheet.cpp pairs
    // them by position with its own labels and sources. A row moved or inserted here must be moved
    // or inserted there too.
    return {{labels[0], std::string(riskCategoryName(category.risk))},
            {labels[1], formatFixed(category.Ie, 0, 2)},
            {labels[2], std::string(1, category.fromSds)},
            {labels[3], std::string(1, category.fromSd1)},
            {labels[4], governing}};
}

std::string runSourceName(const SiteRequest& request) {
    return request.entered ? kEnteredSourceName : dataSourceName(request.grid);
}

namespace {

const std::string kRule = "  " + std::string(34, '-');

// Not-a-number is the mark of a value the run does not have: it prints as `missing`, with no unit
// after it. Callers pass the unit with its leading space, since nothing is put between number and
// unit.
std::string valueLine(std::string_view label, double value, std::string_view unit,
                      std::string_view missing = kNotGiven) {
    std::string line = "   ";
    line += label;
    line += " = ";
    if (std::isnan(value))
        return line += missing;
    line += formatFixed(value, 8, kDesignValueDecimals);
    line += unit;
    return line;
}

// A line of the head of a block: the label padded to 20 characters, then ": " and the text.
std::string headLine(std::string_view label, std::string_view text) {
    // The longest label used here, kSoilClassLabel, is exactly 20 characters. A longer one could
    // not keep both its full text and the colon in its column.
    return "  " + padRight(label, 20) + ": " + std::string(text);
}

// A text and its unit; nothing for no text (entered values may come without a site).
std::string withUnit(const std::string& text, std::string_view unit) {
    return text.empty() ? text : text + std::string(unit);
}

void appendCategoryBlock(std::vector<std::string>& lines, const DesignCategory& category) {
    for (const auto& [label, value] : designCategoryLines(category))
        lines.push_back(headLine(label, value));
    lines.emplace_back();
}

void appendClassBlock(std::vector<std::string>& lines, const ClassResult& result) {
    // The values come from one record of the class result, while the curve table further down
    // reads result.spectrum directly.
    const valrec r = result.record();
    lines.push_back(headLine("Kelas Situs", siteClass(result.Kelas).item));
    lines.emplace_back();
    // The labels are padded by hand to four characters, as in "S1  ", so that the equals signs
    // stand in one column.
    lines.push_back(valueLine("PGA ", r.PGA, " g"));
    lines.push_back(valueLine("PGAm", r.PGAm, " g"));
    lines.push_back(valueLine("CRs ", r.CRs, "", kNotApplicable));
    lines.push_back(valueLine("CR1 ", r.CR1, "", kNotApplicable));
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
    // Periods are given 3 decimals and accelerations 4. The printed sheet uses the same decimals
    // for its points, so a change here needs the same change in buildReportSheet.
    for (const SpectrumPoint& point : result.spectrum.curve.points())
        lines.push_back(formatFixed(point.T, 12, 3) + "         " + formatFixed(point.Sa, 7, 4));
    lines.push_back(kRule);
    lines.emplace_back();
    if (result.category)
        appendCategoryBlock(lines, *result.category);
}

} // namespace

std::vector<std::string> buildReport(const SiteRequest& request, const RunResult& run) {
    // The notice is the second line of the report. Place and coordinates are printed from the
    // typed texts, not from the numbers of the run, and pass through blankControls because each
    // entry of the list stands for one line.
    std::vector<std::string> lines = {
        kProgramTitle,
        runNotice(request),
        "",
        headLine("Nama Kota", blankControls(request.placeText)),
        headLine("Bujur   / Longitude", withUnit(blankControls(request.lonText), " Degrees")),
        headLine("Lintang / Latitude", withUnit(blankControls(request.latText), " Degrees")),
    };
    if (request.soil)
        lines.push_back(headLine(kSoilClassLabel, blankControls(request.soil->logName)));
    lines.emplace_back();
    for (const ClassResult& result : run.classes)
        appendClassBlock(lines, result);
    // Both levels are tested: a run may have no force result at all, or one that holds no forces.
    // Either way the report ends after the last class.
    if (run.forces && run.forces->forces) {
        const std::vector<std::string> forces =
            forceReportLines(*run.forces->forces, request.print.language);
        lines.insert(lines.end(), forces.begin(), forces.end());
    }
    return lines;
}

// Gathers one letter per class that has a category and shows the span. Letters "DCD" give least C
// and most D, so "C-D"; "DD" gives "D". Alphabetical order serves as the order of severity.
std::string designCategoryText(const RunResult& run) {
    std::string letters;
    for (const ClassResult& result : run.classes)
        if (result.category)
            letters += result.category->governing;
    // Without this return the iterators below would point at the end of an empty string and must
    // not be read.
    if (letters.empty())
        return {};
    const auto [least, most] = std::minmax_element(letters.begin(), letters.end());
    // The letters are compared, not the iterators: for "DD" minmax_element returns the first D as
    // least and the last D as most, which are two different positions.
    return *least == *most ? std::string(1, *least) : std::string{*least, '-', *most};
}

// The last line gets its `lineEnd` as well, so the text ends with one; an empty list gives an
// empty text.
std::string joinLines(const std::vector<std::string>& lines, std::string_view lineEnd) {
    std::string text;
    for (const auto& line : lines) {
        text += line;
        text += lineEnd;
    }
    return text;
}

} // namespace kev
