// Where each value of the PDF report comes from: the hazard grid or the user for the hazard
// values, a table or clause of SNI 1726:2019 (or ASCE 7-16, which it follows for FPGA) for the
// rest. One table, kValueSources in ReportSources.cpp, holds every reference; the report sheet
// prints it beside the value it labels. The wording of the PDF report in both its languages is
// here too.
#pragma once

#include "results/CalculationRun.h"
#include "results/ProjectBlock.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace kev {

// The values of the PDF report that name a source.
enum class ValueId {
    PGA,
    Ss,
    S1,
    CRs,
    CR1,
    TL,
    FPGA,
    PGAm,
    Fa,
    Fv,
    SMS,
    SM1,
    SDS,
    SD1,
    T0,
    Ts,
    Curve, // the spectrum's branches
    Risk,  // the risk category
    Ie,
    KdsSds,
    KdsSd1,
    Kds,
};

// The source of `id` in `language`: for the hazard values "hazard grid NAME" or "entered by the
// user" as the request says; else the clause or table.
std::string valueSource(ValueId id, const SiteRequest& request, ReportLanguage language);

// Every value with a fixed reference, in the table's order, as Indonesian texts: for review.
std::vector<std::pair<ValueId, std::string>> fixedValueSources();

// The wording of the PDF report in one language.
struct ReportWords {
    const char* title;
    const char* projectHeading;
    const char* siteHeading;
    const char* place;
    const char* longitude;
    const char* latitude;
    const char* soilClass;
    const char* bedrockHeading;
    const char* classHeading; // followed by the class's name
    const char* categoryHeading;
    const char* pointsHeading;
    const char* continued;
    const char* period;
    const char* value;
    const char* soilHeading;
    const char* sourceHeading;
    const char* damping; // the spectrum's damping and the units
    const char* seconds; // the unit of periods
    const char* notGiven;
    const char* notApplicable;
    const char* mapHeading;
    const char* signatureHeading;
    const char* preparedBy;
    const char* checkedBy;
    const char* signatureDate; // under a signature box
    const char* registration;  // before the engineer's registration number
    // The rows of the design category block: risk category, Ie, KDS from SDS, from SD1, KDS.
    std::array<const char*, 5> categoryRows;
    // The chart's title, and the head of its site line before the place (the period axis is
    // titled `period`).
    const char* chartTitle;
    const char* chartSite;
};

const ReportWords& reportWords(ReportLanguage language);

// Site class Kelas (0 to 6) as the report names it, "SD - Tanah Sedang" or "SD - Stiff Soil", and
// as the chart's legend names it.
std::string_view siteClassName(int Kelas, ReportLanguage language);
std::string_view siteClassLegend(int Kelas, ReportLanguage language);

// The labels of the project block's fields, in the dialog's and the report's order.
struct ProjectFieldLabel {
    std::string ProjectBlock::*field;
    const char* indonesian;
    const char* english;
};
const std::vector<ProjectFieldLabel>& projectFieldLabels();

// The notice of the PDF report in `language`: where the values come from, and whether they are
// fit for design.
std::string reportNotice(const SiteRequest& request, ReportLanguage language);

} // namespace kev
