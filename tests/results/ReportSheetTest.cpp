/*
 * Checks the structured sheet that buildReportSheet makes from a request and its finished run,
 * largely against the plain text report of the same run. A test fills a SiteRequest, passes it
 * through readSiteRequest into runCalculation, on the shared test grid or on an empty one, and
 * asserts that the run succeeded before it builds the sheet. The language comes from the request
 * and not from the run, so one run can serve both an Indonesian and an English sheet. Several
 * tests find blocks and rows by position, which makes their order part of what is checked.
 */
#include "results/ReportSheet.h"
#include "results/ReportSources.h"

#include "TestGrid.h"
#include "results/Report.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace kev {
namespace {

using test::defaultSiteGrid;

// "   Sds  = 0.684000 g" -> "0.684000 g": a value line of the text report without its label.
std::string reportValue(const std::vector<std::string>& report, std::size_t from,
                        const std::string& label) {
    // The prefix is three blanks, the label and one more blank, so callers pad short labels to
    // four characters: "Ss  " matches "   Ss   = 0.900000 g". The padding also keeps "PGA " from
    // matching the PGAm line. With several classes in the report, the first match at or after
    // `from` is returned.
    for (std::size_t i = from; i < report.size(); ++i)
        if (report[i].starts_with("   " + label + " "))
            return report[i].substr(report[i].find("= ") + 2);
    // A missing line gives a text that equals no expected value, so the caller's comparison fails
    // and prints the label that was not found.
    return "(no " + label + " line)";
}

// Joins value and unit as the text report prints them. A row without a unit, such as CRs, gets no
// trailing blank, which would break the comparison.
std::string shown(const SheetRow& row) {
    return row.unit.empty() ? row.value : row.value + " " + row.unit;
}

TEST(ReportSheet, OneClassShowsTheReportsValues) {
    // The blanks around the coordinates are deliberate: the site rows below must show the numbers
    // without them.
    const SiteRequest request{" 106.8167", "-6.1750 ", "6", "Jakarta", 4};
    const RunResult run = runCalculation(defaultSiteGrid(), readSiteRequest(request));
    ASSERT_TRUE(run.ok());
    const ReportSheet sheet = buildReportSheet(request, run);

    // Indonesian by default; in English the text report's title and notice.
    EXPECT_EQ(sheet.title, "Spektrum respons desain, SNI 1726:2019");
    EXPECT_NE(sheet.notice, publisherNotice());
    // Only the print language changes, so the same run is used again; a new calculation is not
    // needed to change the sheet's words.
    SiteRequest english = request;
    english.print.language = ReportLanguage::English;
    EXPECT_EQ(buildReportSheet(english, run).title, "Design response spectrum, SNI 1726:2019");
    EXPECT_EQ(buildReportSheet(english, run).notice, publisherNotice());
    // Block 0 holds the place and its coordinates, block 1 the hazard values. The size is asserted
    // first because the lines below index into both.
    ASSERT_EQ(sheet.site.size(), 2u);
    const std::vector<SheetRow>& site = sheet.site[0].rows;
    ASSERT_EQ(site.size(), 3u);
    EXPECT_EQ(site[0].value, "Jakarta");
    EXPECT_EQ(site[1].value, "106.8167");
    EXPECT_EQ(site[2].value, "-6.1750");

    // The hazard, then the class's values, in the order a design note lists them; each as the
    // text report shows it (the report names SMS to SD1 "Sms" to "Sd1").
    const struct {
        const char* label;
        const char* reportLabel;
        const char* value;
    } hazard[] = {{"PGA", "PGA ", "0.400000 g"},
                  {"Ss", "Ss  ", "0.900000 g"},
                  {"S1", "S1  ", "0.300000 g"},
                  {"CRs", "CRs ", "0.900000"},
                  {"CR1", "CR1 ", "0.850000"}};
    // The numbers follow from the hazard values: PGAm = 1.2 * 0.4 = 0.48, SMS = 1.14 * 0.9 =
    // 1.026, SM1 = 2.0 * 0.3 = 0.6, SDS = 2/3 * 1.026 = 0.684, SD1 = 2/3 * 0.6 = 0.4, Ts = 0.4 /
    // 0.684 = 0.584795 and T0 = 0.2 * Ts = 0.116959. A change to the test grid's values changes
    // nearly all of them.
    const struct {
        const char* label;
        // Empty for FPGA, which the text report does not list; the loop below then checks the
        // sheet alone.
        const char* reportLabel;
        const char* value;
    } design[] = {{"FPGA", "", "1.200000"},         {"PGAm", "PGAm", "0.480000 g"},
                  {"Fa", "Fa  ", "1.140000"},       {"Fv", "Fv  ", "2.000000"},
                  {"SMS", "Sms ", "1.026000 g"},    {"SM1", "Sm1 ", "0.600000 g"},
                  {"SDS", "Sds ", "0.684000 g"},    {"SD1", "Sd1 ", "0.400000 g"},
                  {"T0", "T0  ", "0.116959 detik"}, {"Ts", "Ts  ", "0.584795 detik"},
                  {"TL", "TL  ", "8.000000 detik"}};
    const std::vector<SheetRow>& hazardRows = sheet.site[1].rows;
    // A row too few or too many stops the test here, before the loop pairs rows with expectations
    // by index.
    ASSERT_EQ(hazardRows.size(), std::size(hazard));
    for (std::size_t i = 0; i < std::size(hazard); ++i) {
        EXPECT_EQ(hazardRows[i].label, hazard[i].label);
        EXPECT_EQ(shown(hazardRows[i]), hazard[i].value) << hazard[i].label;
        // The report is held to the same literal as the sheet, so the two cannot drift apart
        // together unnoticed.
        EXPECT_EQ(reportValue(run.report, 0, hazard[i].reportLabel), hazard[i].value);
    }
    ASSERT_EQ(sheet.classes.size(), 1u);
    const SheetClass& sd = sheet.classes.front();
    EXPECT_EQ(sd.name, "SD - Tanah Sedang");
    // Without a risk category in the request a class has its block of values and no second block.
    ASSERT_EQ(sd.blocks.size(), 1u);
    EXPECT_EQ(sd.blocks[0].heading, "Kelas Situs SD - Tanah Sedang");
    ASSERT_EQ(sd.blocks[0].rows.size(), std::size(design));
    for (std::size_t i = 0; i < std::size(design); ++i) {
        EXPECT_EQ(sd.blocks[0].rows[i].label, design[i].label);
        EXPECT_EQ(shown(sd.blocks[0].rows[i]), design[i].value) << design[i].label;
        // True when the label has a first character, that is, when the text report has a line to
        // compare with.
        if (*design[i].reportLabel)
            EXPECT_EQ(reportValue(run.report, 0, design[i].reportLabel), design[i].value);
    }
}

TEST(ReportSheet, EveryClassWithItsPointsAsTheReportListsThem) {
    // Class index 0 asks for all five classes in one run; an index from 1 to 5 picks a single one.
    const SiteRequest request{"106.8167", "-6.1750", "20", "", 0};
    const RunResult run = runCalculation(defaultSiteGrid(), readSiteRequest(request));
    ASSERT_TRUE(run.ok());
    const ReportSheet sheet = buildReportSheet(request, run);
    ASSERT_EQ(sheet.classes.size(), 5u);
    // The report's table lines, class after class: "      12.345          0.1234".
    std::vector<std::vector<std::string>> reportPoints;
    // Table rows are recognised by their width: 12 characters up to the end of the period, ten
    // blanks and 6 for the value make 28. A value line is shorter (the Ts line has 24) and the
    // rules and the column heading have 36. Lines before the first class heading are passed over,
    // as there is no list yet to hold them.
    for (const std::string& line : run.report) {
        if (line.starts_with("  Kelas Situs"))
            reportPoints.emplace_back();
        else if (!reportPoints.empty() && line.size() == 28 && line[5] != '-' && line[4] != 'T')
            reportPoints.back().push_back(line);
    }
    ASSERT_EQ(reportPoints.size(), 5u);
    const char* names[] = {"SA - Batuan Keras", "SBC - Batuan", "SC - Tanah Keras, Batuan Lunak",
                           "SD - Tanah Sedang", "SE - Tanah Lunak"};
    // The position in the sheet is zero-based while Kelas counts from 1, so k = 3 is class 4, SD.
    for (std::size_t k = 0; k < 5; ++k) {
        const SheetClass& sheetClass = sheet.classes[k];
        EXPECT_EQ(sheetClass.Kelas, static_cast<int>(k) + 1);
        EXPECT_EQ(sheetClass.name, names[k]);
        // Must hold before the inner loop, which uses one index for both lists.
        ASSERT_EQ(sheetClass.points.size(), reportPoints[k].size()) << names[k];
        // Steps of 0.05 s from 0 to 20 s give 20 / 0.05 + 1 = 401 points; the corner periods of
        // the spectrum may add more.
        ASSERT_GE(sheetClass.points.size(), 401u);
        for (std::size_t j = 0; j < sheetClass.points.size(); ++j) {
            // Reading into strings drops the column padding but keeps the digits as printed, so a
            // different number of decimals fails even where the numbers are equal.
            std::istringstream fields(reportPoints[k][j]);
            std::string period;
            std::string value;
            fields >> period >> value;
            EXPECT_EQ(sheetClass.points[j].period, period) << names[k] << " " << j;
            EXPECT_EQ(sheetClass.points[j].value, value) << names[k] << " " << j;
        }
    }
}

TEST(ReportSheet, TheNoticeIsTheReportsOwn) {
    // The English sheet says of its values' source what the text report says, for values from
    // the grid and for values entered by the user.
    SiteRequest fromGrid{"106.8167", "-6.1750", "6", "", 5};
    // No longitude or latitude: a run on entered values does not need a site.
    SiteRequest entered{"", "", "6", "", 5};
    // The order is Ss, S1, TL, PGA; the PGA is left empty here.
    entered.entered = EnteredHazard{"0.9", "0.3", "8", ""};
    // Each request is copied, so that setting the language leaves the two originals as they are
    // for the last comparison.
    for (SiteRequest request : {fromGrid, entered}) {
        request.print.language = ReportLanguage::English;
        const RunResult run = runCalculation(defaultSiteGrid(), readSiteRequest(request));
        ASSERT_TRUE(run.ok()) << refusalText(run.refusal, Language::English);
        // The notice is the second line of the text report, right below its title line.
        EXPECT_EQ(buildReportSheet(request, run).notice, run.report[1]);
    }
    // Guards the loop above: if both kinds of request gave one text, the comparisons there could
    // pass without telling the sources apart.
    EXPECT_NE(runNotice(fromGrid), runNotice(entered));
}

} // namespace
} // namespace kev

namespace kev {
namespace {

// Entered values without a PGA, with a risk category: the English sheet says what the text report
// says, and each class gets its design category block after its values.
TEST(ReportSheet, EnteredValuesAndTheDesignCategory) {
    SiteRequest request{"", "", "6", "Gedung A", 4};
    request.print.language = ReportLanguage::English;
    request.entered = EnteredHazard{"0.9", "0.3", "8", ""};
    request.risk = RiskCategory::IV;
    // The empty grid shows that entered values are used without a lookup; a read from it could not
    // supply them.
    const RunResult run = runCalculation(HazardGrid{}, readSiteRequest(request));
    ASSERT_TRUE(run.ok()) << refusalText(run.refusal, Language::English);
    const ReportSheet sheet = buildReportSheet(request, run);
    EXPECT_EQ(sheet.notice, kEnteredValuesNotice);
    // Rows in the order PGA, Ss, S1, CRs, CR1. PGA was left empty, so words stand in place of the
    // number and the unit is dropped with it. CRs cannot be entered at all, hence the different
    // wording.
    const std::vector<SheetRow>& hazard = sheet.site[1].rows;
    EXPECT_EQ(hazard[0].value, kNotGiven);
    EXPECT_EQ(hazard[0].unit, "");
    EXPECT_EQ(hazard[3].value, kNotApplicable);
    const SheetClass& sd = sheet.classes.front();
    // PGAm is FPGA times PGA, so without a PGA it has no value either.
    EXPECT_EQ(sd.blocks[0].rows[1].value, kNotGiven); // PGAm
    ASSERT_EQ(sd.blocks.size(), 2u);
    const std::vector<SheetRow>& category = sd.blocks[1].rows;
    ASSERT_EQ(category.size(), 5u);
    // The category is present because the request names a risk category. Only the values are
    // compared with these lines; the labels are checked against the English words.
    const auto lines = designCategoryLines(*run.classes.front().category);
    const char* englishLabels[] = {"Risk category", "Importance factor Ie", "KDS from SDS",
                                   "KDS from SD1", "KDS"};
    for (std::size_t i = 0; i < category.size(); ++i) {
        EXPECT_EQ(category[i].label, englishLabels[i]);
        EXPECT_EQ(category[i].value, lines[i].second);
    }
    EXPECT_EQ(category[0].value, "IV");
    EXPECT_EQ(category[1].value, "1.50");
}

} // namespace
} // namespace kev

namespace kev {
namespace {

// The source printed beside a value, by the value's label, in the first block that has it.
std::string sourceOf(const ReportSheet& sheet, const std::string& label) {
    // Blocks are gathered in reading order, the site's before the classes', and kept as pointers
    // into `sheet`, which outlives them here. With several classes the first one that has the
    // label answers.
    std::vector<const SheetBlock*> blocks;
    for (const SheetBlock& block : sheet.site)
        blocks.push_back(&block);
    for (const SheetClass& sheetClass : sheet.classes)
        for (const SheetBlock& block : sheetClass.blocks)
            blocks.push_back(&block);
    for (const SheetBlock* block : blocks)
        for (const SheetRow& row : block->rows)
            if (row.label == label)
                return row.source;
    // Names the missing label in the failure instead of returning an empty text, which could pass
    // for a row without a source.
    return "(no " + label + ")";
}

TEST(ReportSheet, EveryValueNamesItsSourceInTheReportsLanguage) {
    SiteRequest request{"106.8167", "-6.1750", "6", "Jakarta", 4};
    request.risk = RiskCategory::III;
    const RunResult run = runCalculation(defaultSiteGrid(), readSiteRequest(request));
    ASSERT_TRUE(run.ok());
    // One row per kind of source: the grid, a table or clause of the standard, and the other
    // standard's table for FPGA.
    const struct {
        const char* label;
        const char* indonesian;
        const char* english;
    } cases[] = {
        {"Ss", "grid demonstrasi", "demonstration grid"},
        {"PGA", "grid demonstrasi", "demonstration grid"},
        {"TL", "grid demonstrasi", "demonstration grid"},
        {"Fa", "SNI 1726:2019 Tabel 6", "SNI 1726:2019 Table 6"},
        {"Fv", "SNI 1726:2019 Tabel 7", "SNI 1726:2019 Table 7"},
        {"FPGA", "ASCE 7-16 Tabel 11.8-1", "ASCE 7-16 Table 11.8-1"},
        {"SMS", "SNI 1726:2019 Pasal 6.2", "SNI 1726:2019 clause 6.2"},
        {"SD1", "SNI 1726:2019 Pasal 6.3", "SNI 1726:2019 clause 6.3"},
        {"Ts", "SNI 1726:2019 Pasal 6.4", "SNI 1726:2019 clause 6.4"},
        {"Kategori Risiko|Risk category", "SNI 1726:2019 Tabel 3", "SNI 1726:2019 Table 3"},
        {"Faktor Keutamaan Ie|Importance factor Ie", "SNI 1726:2019 Tabel 4",
         "SNI 1726:2019 Table 4"},
        {"KDS dari SD1|KDS from SD1", "SNI 1726:2019 Pasal 6.5, Tabel 9",
         "SNI 1726:2019 clause 6.5, Table 9"},
    };
    SiteRequest english = request;
    english.print.language = ReportLanguage::English;
    const ReportSheet id = buildReportSheet(request, run);
    const ReportSheet en = buildReportSheet(english, run);
    for (const auto& c : cases) {
        // "Indonesian label|English label" where the two differ.
        const std::string labels = c.label;
        // Without a bar, find gives npos and substr(0, npos) is the whole text, so "Ss" serves
        // both languages. With one, "KDS dari SD1|KDS from SD1" splits into the two labels.
        const std::size_t bar = labels.find('|');
        const std::string idLabel = labels.substr(0, bar);
        const std::string enLabel = bar == std::string::npos ? idLabel : labels.substr(bar + 1);
        EXPECT_EQ(sourceOf(id, idLabel), c.indonesian) << idLabel;
        EXPECT_EQ(sourceOf(en, enLabel), c.english) << enLabel;
    }
    EXPECT_EQ(id.site[1].heading, "Batuan dasar");
    EXPECT_EQ(en.site[1].heading, "Bedrock");
    EXPECT_EQ(en.periodHeading, "T (s)");
    // The class by its English name, in the heading of its values and of its points.
    EXPECT_EQ(en.classes[0].blocks[0].heading, "Site class SD - Stiff Soil");
    EXPECT_EQ(en.classes[0].name, "SD - Stiff Soil");
    EXPECT_NE(id.damping.find("5 %"), std::string::npos);
    EXPECT_NE(en.damping.find("5 %"), std::string::npos);
    // The site goes on the map.
    EXPECT_TRUE(id.hasSite);
    // The typed texts reach the sheet as numbers here, unlike the site rows, which hold them as
    // text.
    EXPECT_DOUBLE_EQ(id.lon, 106.8167);
    EXPECT_DOUBLE_EQ(id.lat, -6.175);

    // Entered values name the user, and without a site there is no map.
    SiteRequest entered{"", "", "6", "", 4};
    entered.entered = EnteredHazard{"0.8", "0.4", "8", ""};
    const RunResult enteredRun = runCalculation(HazardGrid{}, readSiteRequest(entered));
    ASSERT_TRUE(enteredRun.ok());
    // The language was not set, so this sheet is in Indonesian. Ss is the user's own, while Fa is
    // still worked out from the table and names it.
    const ReportSheet typed = buildReportSheet(entered, enteredRun);
    EXPECT_EQ(sourceOf(typed, "Ss"), "dimasukkan pengguna");
    EXPECT_EQ(sourceOf(typed, "Fa"), "SNI 1726:2019 Tabel 6");
    EXPECT_FALSE(typed.hasSite);
}

TEST(ReportSheet, TheProjectBlockInTheDialogsOrder) {
    SiteRequest request{"106.8167", "-6.1750", "6", "Jakarta", 4};
    request.print.withProject = true;
    request.print.project.name = "Gedung A";
    request.print.project.engineer = "Ir. Siti";
    // The line break is there to be replaced: a note takes one row, and the last check expects a
    // blank in its place.
    request.print.project.note = "baris satu\nbaris dua";
    const RunResult run = runCalculation(defaultSiteGrid(), readSiteRequest(request));
    ASSERT_TRUE(run.ok());
    const ReportSheet sheet = buildReportSheet(request, run);
    EXPECT_TRUE(sheet.withProject);
    EXPECT_EQ(sheet.project.heading, "Proyek");
    // Fields left empty keep their rows, so the count equals that of the labels whatever was
    // filled in, and the fixed row numbers below hold.
    ASSERT_EQ(sheet.project.rows.size(), projectFieldLabels().size());
    EXPECT_EQ(sheet.project.rows[0].label, "Nama proyek");
    EXPECT_EQ(sheet.project.rows[0].value, "Gedung A");
    EXPECT_EQ(sheet.project.rows[4].value, "Ir. Siti");
    EXPECT_EQ(sheet.project.rows[1].value, ""); // empty: filled in by hand
    EXPECT_EQ(sheet.project.rows.back().value, "baris satu baris dua");
}

} // namespace
} // namespace kev
