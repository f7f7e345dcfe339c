/*
 * Turns a completed run into the headed blocks of rows that the PDF report is laid out from, with
 * each number already formatted as text. buildReportSheet picks the words of the report's language
 * once and hands them, with the request, to small builders for the site, the hazard values, each
 * class and its category. Each row carries a label, a value, a unit and a source, and the source
 * is looked up by the value's id in results/ReportSources.cpp. Optional parts, such as the soil
 * log and the forces, are filled only when the run or request has them.
 */
#include "results/ReportSheet.h"
#include "results/SiteLabel.h"

#include "data/Format.h"
#include "data/Routines.h"
#include "results/Report.h"
#include "results/ReportSources.h"
#include "results/SoilReport.h"
#include "results/SpectrumFile.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace kev {

namespace {

// The words and the sources of one sheet.
struct Wording {
    // The request and words are held by reference, so a Wording must not outlive them.
    // buildReportSheet keeps its own as a local, and the words it refers to are constants.
    const SiteRequest& request;
    ReportLanguage language;
    const ReportWords& words;

    // A value the run does not have (not-a-number) shows as `missing`, without a unit.
    SheetRow value(std::string label, double value, std::string unit, ValueId id,
                   const char* missing) const {
        // The source is looked up before the test for a missing value, so a row reading "not
        // given" still names its source.
        std::string source = valueSource(id, request, language);
        if (std::isnan(value))
            return {std::move(label), missing, "", std::move(source)};
        return {std::move(label), formatFixed(value, 0, kDesignValueDecimals), std::move(unit),
                std::move(source)};
    }
    // The number is called `v` here because a parameter named `value` would hide the member
    // function that the body calls.
    SheetRow value(std::string label, double v, std::string unit, ValueId id) const {
        return value(std::move(label), v, std::move(unit), id, words.notGiven);
    }
};

// A coordinate as typed; entered values may come without one, which then has no unit either.
SheetRow degreesRow(std::string label, const std::string& value) {
    // The unit is the degree sign, written as its two UTF-8 bytes. The value stays the text it was
    // given and is not formatted again.
    return {std::move(label), value, value.empty() ? "" : "\xC2\xB0", ""};
}

SheetBlock siteBlock(const Wording& w) {
    const SiteRequest& request = w.request;
    const SiteLabel site = siteLabel(request);
    SheetBlock block{w.words.siteHeading,
                     {{w.words.place, site.place, "", ""},
                      degreesRow(w.words.longitude, site.lon),
                      degreesRow(w.words.latitude, site.lat)}};
    if (request.soil)
        block.rows.push_back(
            {w.words.soilClass, blankControls(trimControls(request.soil->logName)), "", ""});
    return block;
}

SheetBlock hazardBlock(const Wording& w, const SiteHazard& h) {
    // CRs and CR1 pass their own text for a missing value; the other three fall back to "not
    // given" in the report's language.
    return {w.words.bedrockHeading,
            {w.value("PGA", h.PGA, "g", ValueId::PGA), w.value("Ss", h.Ss, "g", ValueId::Ss),
             w.value("S1", h.S1, "g", ValueId::S1),
             w.value("CRs", h.CRs, "", ValueId::CRs, w.words.notApplicable),
             w.value("CR1", h.CR1, "", ValueId::CR1, w.words.notApplicable)}};
}

SheetBlock designBlock(const Wording& w, const ClassResult& result) {
    const valrec r = result.record();
    const std::string seconds = w.words.seconds;
    // The heading is put together without a separator, so classHeading has to end in a space. FPGA
    // is listed here though the text report leaves it out, and TL appears in each class although
    // its source is that of a hazard value.
    return {w.words.classHeading + std::string(siteClassName(result.Kelas, w.language)),
            {w.value("FPGA", r.FPGA, "", ValueId::FPGA),
             w.value("PGAm", r.PGAm, "g", ValueId::PGAm), w.value("Fa", r.Fa, "", ValueId::Fa),
             w.value("Fv", r.Fv, "", ValueId::Fv), w.value("SMS", r.Sms, "g", ValueId::SMS),
             w.value("SM1", r.Sm1, "g", ValueId::SM1), w.value("SDS", r.Sds, "g", ValueId::SDS),
             w.value("SD1", r.Sd1, "g", ValueId::SD1), w.value("T0", r.T0, seconds, ValueId::T0),
             w.value("Ts", r.Ts, seconds, ValueId::Ts), w.value("TL", r.TL, seconds, ValueId::TL)}};
}

SheetBlock categoryBlock(const Wording& w, const DesignCategory& category) {
    SheetBlock block{w.words.categoryHeading, {}};
    // These ids stand in the row order of designCategoryLines: risk, Ie, from SDS, from SD1,
    // governing.
    constexpr ValueId kIds[] = {ValueId::Risk, ValueId::Ie, ValueId::KdsSds, ValueId::KdsSd1,
                                ValueId::Kds};
    std::size_t i = 0;
    // Only the values are taken from designCategoryLines. Its labels are Indonesian, so they are
    // replaced by the categoryRows of the report's language at the same position.
    for (auto& [label, value] : designCategoryLines(category)) {
        // The index stops at the last id: rows 0 to 4 map to themselves, and a sixth row would
        // repeat 4 rather than read past the array.
        const std::size_t row = std::min(i++, std::size(kIds) - 1);
        block.rows.push_back({w.words.categoryRows[row], std::move(value), "",
                              valueSource(kIds[row], w.request, w.language)});
    }
    return block;
}

SheetBlock projectBlock(const ProjectBlock& project, ReportLanguage language) {
    SheetBlock block{reportWords(language).projectHeading, {}};
    // Each label entry names its field by a pointer to member, so the rows follow the order of
    // projectFieldLabels. An empty field still gets its row.
    for (const ProjectFieldLabel& field : projectFieldLabels())
        block.rows.push_back(
            {language == ReportLanguage::English ? field.english : field.indonesian,
             blankControls(trimControls(project.*field.field)), "", ""});
    return block;
}

} // namespace

ReportSheet buildReportSheet(const SiteRequest& request, const RunResult& run) {
    ReportSheet sheet;
    const ReportLanguage language = request.print.language;
    const ReportWords& words = reportWords(language);
    const Wording w{request, language, words};
    sheet.language = language;
    sheet.title = words.title;
    // The notice says where the values come from; in English the text report's words.
    sheet.notice =
        language == ReportLanguage::English ? runNotice(request) : reportNotice(request, language);
    sheet.withProject = request.print.withProject;
    // The block is filled whether or not it is to be printed; withProject tells the layout which.
    sheet.project = projectBlock(request.print.project, language);
    // The label of the document number is found by its member pointer, so it stays right if the
    // list is reordered. The head has two lines, such as "Hall B" and "Document no.: 12"; with no
    // project name the first is empty.
    if (sheet.withProject)
        for (const ProjectFieldLabel& field : projectFieldLabels())
            if (field.field == &ProjectBlock::documentNumber)
                sheet.pageHead =
                    blankControls(trimControls(request.print.project.name)) + "\n" +
                    (language == ReportLanguage::English ? field.english : field.indonesian) +
                    ": " + blankControls(trimControls(request.print.project.documentNumber));
    sheet.damping = words.damping;
    sheet.curveSource = valueSource(ValueId::Curve, request, language);
    // A run from a grid takes the position from the run's own numbers. With entered values the
    // typed texts are read instead, and hasSite is set only after both are read: a good longitude
    // with an unreadable latitude leaves no site and both numbers at 0.
    if (!request.entered) {
        sheet.hasSite = true;
        sheet.lon = run.Bujur;
        sheet.lat = run.Lintang;
    } else if (const auto lon = readCoordinate(request.lonText)) {
        if (const auto lat = readCoordinate(request.latText)) {
            sheet.hasSite = true;
            sheet.lon = *lon;
            sheet.lat = *lat;
        }
    }
    sheet.site = {siteBlock(w), hazardBlock(w, run.hazard)};
    for (const ClassResult& result : run.classes) {
        // The reference holds for this pass only, since the next emplace_back may move the list's
        // elements.
        SheetClass& sheetClass = sheet.classes.emplace_back();
        sheetClass.Kelas = result.Kelas;
        sheetClass.name = siteClassName(result.Kelas, language);
        sheetClass.blocks.push_back(designBlock(w, result));
        if (result.category)
            sheetClass.blocks.push_back(categoryBlock(w, *result.category));
        for (const SpectrumPoint& point : result.spectrum.curve.points())
            sheetClass.points.push_back({formatFixed(point.T, 0, 3), formatFixed(point.Sa, 0, 4)});
    }
    sheet.pointsHeading = words.pointsHeading;
    sheet.periodHeading = words.period;
    sheet.valueHeading = words.value;
    if (request.soil) {
        const std::string logName = blankControls(trimControls(request.soil->logName));
        sheet.soilHeading = words.soilHeading;
        sheet.soil = soilClassificationLines(request.soil->classification, logName);
        // The heading above takes the place of the dropped title. This needs
        // soilClassificationLines to return at least two lines; if its opening changes, the 2 must
        // change with it.
        sheet.soil.erase(sheet.soil.begin(), sheet.soil.begin() + 2); // its title line, a blank
    }
    if (run.forces && run.forces->forces)
        sheet.forces = buildForceSheet(*run.forces->forces, language);
    return sheet;
}

} // namespace kev
