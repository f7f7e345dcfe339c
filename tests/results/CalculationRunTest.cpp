#include "results/CalculationRun.h"

#include "TestGrid.h"
#include "results/Report.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kev {
namespace {

using test::defaultSiteGrid;

SiteRequest defaultRequest(int classIndex) {
    return {"106.8167", "-6.1750", "6", "Jakarta", classIndex};
}

TEST(CalculationRun, RefusalsChangeNoResult) {
    const HazardGrid grid = defaultSiteGrid();
    const struct {
        SiteRequest request;
        RefusalCode code;
    } cases[] = {
        {{"106.8167", "-6.1750", "6", "", 6}, RefusalCode::ClassSF},
        {{"106.8167", "-6.1750", "0", "", 5}, RefusalCode::TmaxOutOfRange},
        {{"106.8167", "-6.1750", "nan", "", 5}, RefusalCode::TmaxOutOfRange},
        {{"106.8167", "-6.1750", "-3", "", 5}, RefusalCode::TmaxOutOfRange},
        {{"106.8167", "-6.1750", "20.5", "", 5}, RefusalCode::TmaxOutOfRange},
        {{"106.8167", "-6.1750", "abc", "", 5}, RefusalCode::TmaxOutOfRange},
        {{"106.8167", "-6.1750", "", "", 5}, RefusalCode::TmaxOutOfRange},
        {{"", "-6.1750", "6", "", 5}, RefusalCode::CoordinateNotNumber},
        {{"142.01", "-6.1750", "6", "", 5}, RefusalCode::SiteOutsideGrid},
        {{"106.8167", "-12.01", "6", "", 5}, RefusalCode::SiteOutsideGrid},
        // A coordinate that is no number is refused as such, not read as 0 (the equator).
        {{"106.8167", "", "6", "", 5}, RefusalCode::CoordinateNotNumber},
        {{"106.8167", "-6,175", "6", "", 5}, RefusalCode::CoordinateNotNumber},
        // SF is refused before anything else is looked at.
        {{"", "", "abc", "", 6}, RefusalCode::ClassSF},
    };
    for (const auto& c : cases) {
        const RunResult run = runCalculation(grid, readSiteRequest(c.request));
        EXPECT_EQ(run.refusal, Refusal{c.code})
            << c.request.lonText << " " << c.request.latText << " " << c.request.tmaxText
            << " class " << c.request.classIndex;
        EXPECT_FALSE(run.ok());
        EXPECT_TRUE(run.classes.empty());
        EXPECT_TRUE(run.report.empty());
        EXPECT_EQ(run.hazard.PGA, 0.0);
    }
    // What the window keeps even from a refused run.
    const RunResult sf = runCalculation(grid, readSiteRequest({"106.8167", "-6.1750", "7", "", 6}));
    EXPECT_EQ(sf.Kelas, 6);
    EXPECT_EQ(sf.Tmax, 7.0);
    EXPECT_EQ(sf.Bujur, 106.8167);
    EXPECT_EQ(sf.Lintang, -6.175);
}

TEST(CalculationRun, AcceptedInputs) {
    const HazardGrid grid = defaultSiteGrid();
    // Blanks around a coordinate, as pasted text brings them, are dropped.
    const RunResult blanks =
        runCalculation(grid, readSiteRequest({" 106.8167", " -6.1750 ", " 12.5 ", "", 4}));
    ASSERT_TRUE(blanks.ok()) << refusalText(blanks.refusal, Language::English);
    EXPECT_EQ(blanks.Lintang, -6.175);
    EXPECT_EQ(blanks.Tmax, 12.5);
    // No class chosen counts as all classes.
    const RunResult none =
        runCalculation(grid, readSiteRequest({"106.8167", "-6.1750", "1", "", -1}));
    ASSERT_TRUE(none.ok());
    EXPECT_EQ(none.Kelas, 0);
    EXPECT_EQ(none.classes.size(), 5u);
    EXPECT_TRUE(runCalculation(grid, readSiteRequest({"106.8167", "-6.1750", "20", "", 1})).ok());
    // Any Tmax above 0 is computed: the curve ends at it.
    const RunResult short_ =
        runCalculation(grid, readSiteRequest({"106.8167", "-6.1750", "0.5", "", 4}));
    ASSERT_TRUE(short_.ok()) << refusalText(short_.refusal, Language::English);
    EXPECT_NEAR(short_.classes.front().spectrum.curve.points().back().T, 0.5, 1e-9);
}

TEST(CalculationRun, OneClass) {
    const RunResult run = runCalculation(defaultSiteGrid(), readSiteRequest(defaultRequest(4)));
    ASSERT_TRUE(run.ok()) << refusalText(run.refusal, Language::English);
    EXPECT_EQ(run.Kelas, 4);
    EXPECT_DOUBLE_EQ(run.hazard.PGA, 0.4);
    EXPECT_EQ(run.hazard.TL, 8.0);
    EXPECT_DOUBLE_EQ(run.FPGA, 1.2);
    EXPECT_DOUBLE_EQ(run.PGAm, 0.48);
    ASSERT_EQ(run.classes.size(), 1u);
    const ClassResult& sd = run.classes.front();
    EXPECT_EQ(sd.Kelas, 4);
    EXPECT_DOUBLE_EQ(sd.record().PGAm, 0.48);
    EXPECT_DOUBLE_EQ(sd.record().CR1, 0.85);
    EXPECT_DOUBLE_EQ(sd.record().Sds, 0.684);
    EXPECT_EQ(sd.spectrum.curve.size(), 123);
    EXPECT_DOUBLE_EQ(sd.spectrum.Samax, 0.7);
    EXPECT_EQ(runCalculation(defaultSiteGrid(), readSiteRequest(defaultRequest(4))).report,
              run.report);
}

TEST(CalculationRun, AllClasses) {
    const RunResult run = runCalculation(defaultSiteGrid(), readSiteRequest(defaultRequest(0)));
    ASSERT_TRUE(run.ok());
    EXPECT_EQ(run.FPGA, 1.0);
    EXPECT_EQ(run.PGAm, run.hazard.PGA);
    ASSERT_EQ(run.classes.size(), 5u);
    const double expectedFPGA[] = {0.8, 0.9, 1.2, 1.2, 1.4};
    for (int i = 0; i < 5; ++i) {
        const ClassResult& c = run.classes[static_cast<std::size_t>(i)];
        EXPECT_EQ(c.Kelas, i + 1);
        EXPECT_DOUBLE_EQ(c.record().PGAm, expectedFPGA[i] * 0.4) << "class " << i + 1;
        EXPECT_DOUBLE_EQ(c.record().Ss, 0.9);
        EXPECT_GT(c.spectrum.curve.size(), 0);
    }
}

SiteRequest enteredRequest(int classIndex, EnteredHazard values) {
    SiteRequest request = defaultRequest(classIndex);
    request.entered = std::move(values);
    return request;
}

// The site's own values typed in give the report of the grid run line for line, but for the
// notice and the grid's CRs and CR1, which entered values do not have.
TEST(CalculationRun, EnteredValuesGiveTheGridRunsReport) {
    const HazardGrid grid = defaultSiteGrid();
    for (const int Kelas : {0, 1, 4, 5}) {
        const RunResult fromGrid = runCalculation(grid, readSiteRequest(defaultRequest(Kelas)));
        // Nothing is read from the grid: an empty one gives the same.
        const RunResult entered = runCalculation(
            HazardGrid{}, readSiteRequest(enteredRequest(Kelas, {"0.9", "0.3", "8", "0.4"})));
        ASSERT_TRUE(entered.ok()) << refusalText(entered.refusal, Language::English);
        EXPECT_EQ(entered.source, HazardSource::Entered);
        ASSERT_EQ(entered.report.size(), fromGrid.report.size());
        EXPECT_EQ(entered.report[1], kEnteredValuesNotice);
        EXPECT_EQ(fromGrid.report[1], publisherNotice());
        for (std::size_t i = 2; i < entered.report.size(); ++i) {
            if (fromGrid.report[i].starts_with("   CR"))
                EXPECT_TRUE(entered.report[i].ends_with(" = not applicable")) << entered.report[i];
            else
                EXPECT_EQ(entered.report[i], fromGrid.report[i])
                    << "class " << Kelas << " line " << i;
        }
        ASSERT_EQ(entered.classes.size(), fromGrid.classes.size());
        for (std::size_t c = 0; c < entered.classes.size(); ++c) {
            const auto a = entered.classes[c].mcer.curve.points();
            const auto b = fromGrid.classes[c].mcer.curve.points();
            ASSERT_EQ(a.size(), b.size());
            for (std::size_t i = 0; i < a.size(); ++i)
                EXPECT_EQ(a[i].Sa, b[i].Sa);
        }
    }
}

TEST(CalculationRun, EnteredValuesWithoutPgaOrSite) {
    SiteRequest request = enteredRequest(4, {" 0.9", "0.3 ", "8", ""});
    request.lonText = request.latText = request.placeText = "";
    const RunResult run = runCalculation(HazardGrid{}, readSiteRequest(request));
    ASSERT_TRUE(run.ok()) << refusalText(run.refusal, Language::English);
    EXPECT_TRUE(std::isnan(run.hazard.PGA));
    EXPECT_TRUE(std::isnan(run.PGAm));
    EXPECT_TRUE(std::isnan(run.classes.front().record().FPGA));
    EXPECT_DOUBLE_EQ(run.classes.front().record().Sds, 0.684);
    const auto line = [&](std::string_view start) {
        for (const std::string& text : run.report)
            if (text.starts_with(start))
                return text;
        return std::string("(none)");
    };
    EXPECT_EQ(line("   PGA "), "   PGA  = not given");
    EXPECT_EQ(line("   PGAm"), "   PGAm = not given");
    EXPECT_EQ(line("   CRs"), "   CRs  = not applicable");
    EXPECT_EQ(line("  Bujur"), "  Bujur   / Longitude : ");
    EXPECT_EQ(line("   Ss"), "   Ss   = 0.900000 g");
}

TEST(CalculationRun, EnteredValuesOutOfRangeAreRefused) {
    const struct {
        EnteredHazard values;
        bool accepted;
    } cases[] = {
        {{"4", "2", "20", "3"}, true},        {{"0.5", "0.01", "1", "0"}, true},
        {{"0.001", "0.001", "6", ""}, true},  {{"0.0009", "0.3", "8", ""}, false},
        {{"0.9", "0.0005", "8", ""}, false},  {{"1e-300", "0.3", "8", ""}, false},
        {{"0", "0.3", "8", ""}, false},       {{"4.0001", "0.3", "8", ""}, false},
        {{"0.9", "0", "8", ""}, false},       {{"0.9", "2.01", "8", ""}, false},
        {{"0.9", "0.3", "0.99", ""}, false},  {{"0.9", "0.3", "20.01", ""}, false},
        {{"0.9", "0.3", "8", "-0.1"}, false}, {{"0.9", "0.3", "8", "3.01"}, false},
        {{"0,9", "0.3", "8", ""}, false},     {{"0.9", "abc", "8", ""}, false},
        {{"0.9", "0.3", "", ""}, false},      {{"0.9", "0.3", "nan", ""}, false},
        {{"0.9", "0.3", "8", "inf"}, false},
    };
    for (const auto& c : cases) {
        const RunResult run =
            runCalculation(HazardGrid{}, readSiteRequest(enteredRequest(4, c.values)));
        EXPECT_EQ(run.ok(), c.accepted)
            << c.values.Ss << " " << c.values.S1 << " " << c.values.TL << " " << c.values.PGA;
        if (!c.accepted) {
            EXPECT_EQ(run.refusal, Refusal{RefusalCode::EnteredOutOfRange});
            EXPECT_TRUE(run.classes.empty());
            EXPECT_TRUE(run.report.empty());
        }
    }
    // SF is refused before the values are looked at, as for the grid.
    EXPECT_EQ(runCalculation(HazardGrid{}, readSiteRequest(enteredRequest(6, {"0", "0", "0", ""})))
                  .refusal,
              Refusal{RefusalCode::ClassSF});
}

// The line of the report that starts with `start`.
std::string reportLine(const RunResult& run, std::string_view start, int nth = 0) {
    for (const std::string& text : run.report)
        if (text.starts_with(start) && nth-- == 0)
            return text;
    return "(none)";
}

// Entered values whose SDS or SD1 is, in exact arithmetic, a bound of the design category: the
// double computed for it lies a rounding step below, yet the report shows the bound, and the
// category is the one the bound opens.
TEST(CalculationRun, TheDesignCategoryAgreesWithTheValueShown) {
    const struct {
        const char* Ss;
        const char* S1;
        int Kelas;
        RiskCategory risk;
        const char* shown; // the report's line
        char fromValue;    // the category from that value
    } cases[] = {
        {"0.313125", "0.001", 1, RiskCategory::II, "   Sds  = 0.167000 g", 'B'},
        {"0.1565625", "0.001", 4, RiskCategory::II, "   Sds  = 0.167000 g", 'B'},
        {"0.104375", "0.001", 5, RiskCategory::IV, "   Sds  = 0.167000 g", 'C'},
        {"0.20625", "0.001", 5, RiskCategory::IV, "   Sds  = 0.330000 g", 'D'},
        {"0.1", "0.125625", 1, RiskCategory::II, "   Sd1  = 0.067000 g", 'B'},
        {"0.1", "0.125625", 1, RiskCategory::IV, "   Sd1  = 0.067000 g", 'C'},
    };
    for (const auto& c : cases) {
        SiteRequest request = enteredRequest(c.Kelas, {c.Ss, c.S1, "6", ""});
        request.risk = c.risk;
        const RunResult run = runCalculation(HazardGrid{}, readSiteRequest(request));
        ASSERT_TRUE(run.ok()) << refusalText(run.refusal, Language::English);
        const std::string shown(c.shown);
        EXPECT_EQ(reportLine(run, shown.substr(0, 8)), shown) << c.Ss << " " << c.S1;
        const DesignCategory& category = *run.classes.front().category;
        EXPECT_EQ(shown.find("Sds") != std::string::npos ? category.fromSds : category.fromSd1,
                  c.fromValue)
            << c.Ss << " " << c.S1;
        EXPECT_EQ(reportLine(run, "  KDS    "),
                  "  KDS                 : " + std::string(1, category.governing));
    }
}

// A TL typed below Ts is refused with both values, for the class where it happens; at Ts it is
// taken. A run of all classes is refused as a whole.
TEST(CalculationRun, TLBelowTsIsRefused) {
    const RunResult refused =
        runCalculation(HazardGrid{}, readSiteRequest(enteredRequest(5, {"1.0", "0.6", "1", ""})));
    EXPECT_EQ(refusalText(refused.refusal, Language::English),
              "TL (1 s) is below Ts (1.091 s) of site class SE; the design spectrum needs TL >= "
              "Ts. Check the value of TL.");
    EXPECT_TRUE(refused.classes.empty());
    EXPECT_TRUE(refused.report.empty());
    EXPECT_FALSE(
        runCalculation(HazardGrid{}, readSiteRequest(enteredRequest(0, {"1.0", "0.6", "1", ""})))
            .ok());
    // SE at Ss = 1, S1 = 0.6: Fa 1.1, Fv 2.0, Ts = 1.2 / 1.1 s. SD at Ss = 1, S1 = 0.5: Fa 1.1,
    // Fv 1.8, Ts = 0.9 / 1.1 s, below a TL of 1 s.
    EXPECT_TRUE(
        runCalculation(HazardGrid{}, readSiteRequest(enteredRequest(4, {"1.0", "0.5", "1", ""})))
            .ok());
}

// "-0" is 0: the report never shows a negative zero.
TEST(CalculationRun, NegativeZeroIsZero) {
    const RunResult run =
        runCalculation(HazardGrid{}, readSiteRequest(enteredRequest(4, {"0.9", "0.3", "8", "-0"})));
    ASSERT_TRUE(run.ok()) << refusalText(run.refusal, Language::English);
    EXPECT_EQ(reportLine(run, "   PGA "), "   PGA  = 0.000000 g");
    EXPECT_EQ(reportLine(run, "   PGAm"), "   PGAm = 0.000000 g");
}

// A risk category adds its block after each class block; none leaves the report as it was.
TEST(CalculationRun, RiskCategoryAddsTheDesignCategory) {
    const HazardGrid grid = defaultSiteGrid();
    const RunResult plain = runCalculation(grid, readSiteRequest(defaultRequest(0)));
    SiteRequest request = defaultRequest(0);
    request.risk = RiskCategory::IV;
    const RunResult run = runCalculation(grid, readSiteRequest(request));
    ASSERT_TRUE(run.ok());
    for (const ClassResult& result : run.classes) {
        ASSERT_TRUE(result.category);
        EXPECT_EQ(result.category->governing,
                  designCategory(RiskCategory::IV, result.record().Sds, result.record().Sd1, 0.3)
                      .governing);
    }
    EXPECT_EQ(run.report.size(), plain.report.size() + 5 * 6);
    // SA's block ends where SB's head begins in the plain report; the category block is between.
    const auto at = [&](const std::vector<std::string>& lines, std::string_view text, int nth) {
        int seen = 0;
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].starts_with(text) && seen++ == nth)
                return i;
        return lines.size();
    };
    const std::size_t category = at(run.report, "  Kategori Risiko", 0);
    EXPECT_EQ(category, at(plain.report, "  Kelas Situs", 1));
    EXPECT_EQ(run.report[category], "  Kategori Risiko     : IV");
    EXPECT_EQ(run.report[category + 1], "  Faktor Keutamaan Ie : 1.50");
    EXPECT_EQ(run.report[category + 4],
              "  KDS                 : " + std::string(1, run.classes[0].category->governing));
    EXPECT_EQ(designCategoryText(plain), "");
    EXPECT_EQ(designCategoryText(run), "D");
    // The design category of each class is in the report, and none for a run without.
    for (const std::string& line : plain.report)
        EXPECT_FALSE(line.starts_with("  KDS")) << line;
}

} // namespace
} // namespace kev
