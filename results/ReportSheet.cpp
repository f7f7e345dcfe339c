#include "results/ReportSheet.h"

#include "data/Format.h"
#include "data/Routines.h"
#include "results/Report.h"
#include "results/SoilReport.h"
#include "results/SpectrumFile.h"
#include "seismic/SiteClass.h"

#include <cmath>

namespace kev {

namespace {

// A value the run does not have (not-a-number) shows as `missing`, without a unit.
SheetRow valueRow(std::string label, double value, std::string unit,
                  const char* missing = kNotGiven) {
    if (std::isnan(value))
        return {std::move(label), missing, ""};
    return {std::move(label), formatFixed(value, 0, kDesignValueDecimals), std::move(unit)};
}

// A coordinate as typed; entered values may come without one, which then has no unit either.
SheetRow degreesRow(std::string label, const std::string& typed) {
    std::string value = blankControls(trimControls(typed));
    return {std::move(label), value, value.empty() ? "" : "\xB0"};
}

SheetBlock siteBlock(const RunRequest& request) {
    SheetBlock block{"Lokasi / Site",
                     {{"Nama Kota", blankControls(trimControls(request.placeText)), ""},
                      degreesRow("Bujur / Longitude", request.lonText),
                      degreesRow("Lintang / Latitude", request.latText)}};
    if (request.soil)
        block.rows.push_back(
            {kSoilClassLabel, blankControls(trimControls(request.soil->logName)), ""});
    return block;
}

SheetBlock hazardBlock(const SiteHazard& h) {
    return {"Batuan dasar / Bedrock",
            {valueRow("PGA", h.PGA, "g"), valueRow("Ss", h.Ss, "g"), valueRow("S1", h.S1, "g"),
             valueRow("CRs", h.CRs, "", kNotApplicable),
             valueRow("CR1", h.CR1, "", kNotApplicable)}};
}

SheetBlock designBlock(const ClassResult& result) {
    const valrec& r = result.record;
    return {"Kelas Situs " + std::string(siteClass(result.Kelas).item),
            {valueRow("FPGA", r.FPGA, ""), valueRow("PGAm", r.PGAm, "g"), valueRow("Fa", r.Fa, ""),
             valueRow("Fv", r.Fv, ""), valueRow("SMS", r.Sms, "g"), valueRow("SM1", r.Sm1, "g"),
             valueRow("SDS", r.Sds, "g"), valueRow("SD1", r.Sd1, "g"),
             valueRow("T0", r.T0, "detik"), valueRow("Ts", r.Ts, "detik"),
             valueRow("TL", r.TL, "detik")}};
}

SheetBlock categoryBlock(const DesignCategory& category) {
    SheetBlock block{"Kategori Desain Seismik (KDS)", {}};
    for (auto& [label, value] : designCategoryLines(category))
        block.rows.push_back({std::move(label), std::move(value), ""});
    return block;
}

} // namespace

ReportSheet buildReportSheet(const RunRequest& request, const RunResult& run) {
    ReportSheet sheet;
    sheet.title = kDesignSpectrumTitle;
    // The notice says where the values come from; the text report words it once.
    sheet.notice = run.report.size() > 1 ? run.report[1] : std::string();
    sheet.site = {siteBlock(request), hazardBlock(run.hazard)};
    for (const ClassResult& result : run.classes) {
        SheetClass& sheetClass = sheet.classes.emplace_back();
        sheetClass.Kelas = result.Kelas;
        sheetClass.name = siteClass(result.Kelas).item;
        sheetClass.blocks.push_back(designBlock(result));
        if (result.category)
            sheetClass.blocks.push_back(categoryBlock(*result.category));
        for (const SpectrumPoint& point : result.spectrum.curve.points())
            sheetClass.points.push_back({formatFixed(point.T, 0, 3), formatFixed(point.Sa, 0, 4)});
    }
    sheet.pointsHeading = "Titik spektrum / Spectrum points";
    sheet.periodHeading = "T (detik)";
    sheet.valueHeading = "Sa (g)";
    if (request.soil) {
        const std::string logName = blankControls(trimControls(request.soil->logName));
        sheet.soilHeading = "Kelas situs dari log tanah / Site class from the soil log";
        sheet.soil = soilClassificationLines(request.soil->classification, logName);
        sheet.soil.erase(sheet.soil.begin(), sheet.soil.begin() + 2); // its title line, a blank
    }
    return sheet;
}

} // namespace kev
