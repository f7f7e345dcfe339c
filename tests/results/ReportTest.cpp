/*
 * Pins the plain text report that runCalculation leaves in run.report, line by line and column by
 * column, since the text itself is the output. Requests go through readSiteRequest and run on the
 * shared test grid. The tests cover the full layout for one class, the repeated blocks for all
 * classes, the cleaning of typed text and independence from the C locale. The last one follows the
 * name of the grid from the request into the notices, the source name and the spectrum file.
 */
#include "results/Report.h"

#include "TestGrid.h"
#include "results/SpectrumFile.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

namespace kev {
namespace {

using test::defaultSiteGrid;

// Two blanks and 34 dashes, 36 characters in all; the one-class test checks that width.
const std::string kRule = "  ----------------------------------";

TEST(Report, OneClassLineByLine) {
    const RunResult run = runCalculation(
        defaultSiteGrid(), readSiteRequest({"106.8167", "-6.1750", "6", "Jakarta", 4}));
    ASSERT_TRUE(run.ok());
    // The first 28 entries are the head, the values and the table's heading; the last six are the
    // first table rows. On the rising branch Sa = SDS * (0.4 + 0.6 * T / T0), so T = 0 gives 0.4 *
    // 0.684 = 0.2736 and T = 0.05 gives 0.4490.
    const std::vector<std::string> expectedStart = {
        "Tarvelin 2021",
        publisherNotice(),
        "",
        "  Nama Kota           : Jakarta",
        "  Bujur   / Longitude : 106.8167 Degrees",
        "  Lintang / Latitude  : -6.1750 Degrees",
        "",
        "  Kelas Situs         : SD - Tanah Sedang",
        "",
        "   PGA  = 0.400000 g",
        "   PGAm = 0.480000 g",
        "   CRs  = 0.900000",
        "   CR1  = 0.850000",
        "   Ss   = 0.900000 g",
        "   S1   = 0.300000 g",
        "   TL   = 8.000000 detik",
        "   Fa   = 1.140000",
        "   Fv   = 2.000000",
        "   Sms  = 1.026000 g",
        "   Sm1  = 0.600000 g",
        "   Sds  = 0.684000 g",
        "   Sd1  = 0.400000 g",
        "   T0   = 0.116959 detik",
        "   Ts   = 0.584795 detik",
        "",
        kRule,
        "      Time (sec)     Value (g)      ",
        kRule,
        "       0.000          0.2736",
        "       0.050          0.4490",
        "       0.100          0.6245",
        "       0.117          0.6840",
        "       0.150          0.6840",
        "       0.200          0.6840",
    };
    const auto& lines = run.report;
    // The six table rows are taken off and counted again in the 123: steps of 0.05 s from 0 to 6 s
    // make 121 points, and the corners T0 and Ts add two. TL = 8 s lies beyond Tmax and adds none.
    // The closing rule and an empty line are the final 2, so 34 - 6 + 123 + 2 = 153.
    ASSERT_EQ(lines.size(), expectedStart.size() - 6 + 123 + 2);
    for (std::size_t i = 0; i < expectedStart.size(); ++i)
        EXPECT_EQ(lines[i], expectedStart[i]) << "line " << i + 1;
    // Index of the table's first row, 28; the offsets below count points from there.
    const std::size_t table = expectedStart.size() - 6;
    EXPECT_EQ(lines[table + 13], "       0.585          0.6840"); // the Ts corner
    // Past Ts the value is SD1 / T: 0.4 / 0.6 = 0.6667 here, and 0.4 / 6 = 0.0667 at the last
    // point.
    EXPECT_EQ(lines[table + 14], "       0.600          0.6667");
    EXPECT_EQ(lines[table + 16], "       0.700          0.5714");
    EXPECT_EQ(lines[table + 121], "       5.950          0.0672");
    EXPECT_EQ(lines[table + 122], "       6.000          0.0667");
    EXPECT_EQ(lines[table + 123], kRule);
    EXPECT_EQ(lines[table + 124], "");
    EXPECT_EQ(lines[27].size(), 36u);
}

TEST(Report, AllClassesInOrderWithTheSiteValuesInEachBlock) {
    const RunResult run =
        runCalculation(defaultSiteGrid(), readSiteRequest({"106.8167", "-6.1750", "6", "", 0}));
    ASSERT_TRUE(run.ok());
    std::vector<std::string> classLines;
    int pgaLines = 0;
    for (const auto& line : run.report) {
        // The label, its padding, the colon and a blank take 24 characters, so the rest is the
        // class name alone.
        if (line.starts_with("  Kelas Situs"))
            classLines.push_back(line.substr(24));
        // The comparison counts as 0 or 1. Five hits mean that the site's PGA is repeated in the
        // block of each class.
        pgaLines += line == "   PGA  = 0.400000 g";
    }
    EXPECT_EQ(classLines, (std::vector<std::string>{"SA - Batuan Keras", "SBC - Batuan",
                                                    "SC - Tanah Keras, Batuan Lunak",
                                                    "SD - Tanah Sedang", "SE - Tanah Lunak"}));
    EXPECT_EQ(pgaLines, 5);
    // An empty place keeps its line, so the lines after it stay at their positions.
    EXPECT_EQ(run.report[3], "  Nama Kota           : ");
}

TEST(Report, HeadLinesHoldNoControlCharacters) {
    // The texts as typed go into the head; a line end or an escape in them must not reach a file.
    const RunResult run = runCalculation(
        defaultSiteGrid(),
        readSiteRequest({" 106.8167\t", "-6.1750\r", "6", "Jl. A\r\nB\x1b[1m\x7f", 4}));
    ASSERT_TRUE(run.ok()) << refusalText(run.refusal, Language::English);
    // One blank replaces each control character: two for the CR and LF, one for the escape, one
    // for the final 0x7f. The printable "[1m" stays.
    EXPECT_EQ(run.report[3], "  Nama Kota           : Jl. A  B [1m ");
    // The typed blank in front is kept and the tab becomes another, which explains the double
    // blanks on both sides of the number.
    EXPECT_EQ(run.report[4], "  Bujur   / Longitude :  106.8167  Degrees");
    EXPECT_EQ(run.report[5], "  Lintang / Latitude  : -6.1750  Degrees");
}

TEST(Report, SameTextUnderADecimalCommaLocale) {
    const SiteRequest request{"106.8167", "-6.1750", "6", "", 4};
    const RunResult plain = runCalculation(defaultSiteGrid(), readSiteRequest(request));
    // Copied into a string at once, because a later setlocale call may overwrite the text the
    // pointer refers to.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    // A failed setlocale changes nothing, so skipping here leaves the locale as it was.
    if (!std::setlocale(LC_ALL, "id_ID.UTF-8") && !std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "no decimal-comma locale is installed";
    const RunResult comma = runCalculation(defaultSiteGrid(), readSiteRequest(request));
    // Restored before the comparison, so that later tests in the process do not run under the
    // decimal comma.
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_EQ(comma.report, plain.report);
}

TEST(Report, JoinLines) {
    // The line end follows every line, the last one too; an empty list gives an empty text and not
    // a lone line end.
    EXPECT_EQ(joinLines({"a", "", "b"}, "\r\n"), "a\r\n\r\nb\r\n");
    EXPECT_EQ(joinLines({}, "\n"), "");
}

} // namespace
} // namespace kev

namespace kev {
namespace {

// Every output of a run from the grid names the grid; the shipped grid's words stay as they were.
TEST(Report, NamesTheGridTheValuesCameFrom) {
    SiteRequest request = {"106.8167", "-6.1750", "6", "Jakarta", 4};
    const RunResult shipped = runCalculation(test::defaultSiteGrid(), readSiteRequest(request));
    ASSERT_TRUE(shipped.ok());
    EXPECT_EQ(shipped.report[1], kDemonstrationGridNotice);
    EXPECT_EQ(runSourceName(request), "demonstration grid");

    // Name, digest and whether it is a demonstration grid. The digest has 16 + 48 = 64 characters,
    // of which the texts below show the first 16.
    request.grid = {"official", "0123456789abcdef" + std::string(48, '7'), false};
    // The grid data is the same as before; the name in the notice comes from the request alone.
    const RunResult installed = runCalculation(test::defaultSiteGrid(), readSiteRequest(request));
    EXPECT_EQ(installed.report[1], "Hazard values from the hazard grid official (digest "
                                   "0123456789abcdef); design response spectra to SNI "
                                   "1726:2019; check every value before use.");
    EXPECT_EQ(runSourceName(request), "grid official (0123456789abcdef)");
    EXPECT_TRUE(runNeedsNotice(request));
    const std::string spectrum = spectrumFileText(
        request, designSpectrumCurve(installed.classes.front()), SpectrumFormat::Csi);
    // The prefix and the line end in the search text make sure the notice stands as one whole
    // comment line of the file.
    EXPECT_NE(spectrum.find("$ " + installed.report[1] + "\r\n"), std::string::npos) << spectrum;

    // A demonstration grid installed under a name says so, with its name.
    request.grid.demonstration = true;
    EXPECT_EQ(runNotice(request), "DEMONSTRATION hazard grid official (digest 0123456789abcdef), "
                                  "not the national hazard map: not for design.");
}

} // namespace
} // namespace kev
