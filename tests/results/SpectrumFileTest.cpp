/*
 * Checks the spectrum files written for analysis programs by reading them back and comparing the
 * points with the curve of the run. readBack parses a file strictly and returns its header lines
 * and points, and the round-trip test uses it for both formats, several classes and two values of
 * Tmax. Separate tests fix the exact text of the header, the accepted format names and the way a
 * class is put into a file name.
 */
#include "results/SpectrumFile.h"

#include "TestGrid.h"
#include "data/IntegritySums.h"
#include "results/Report.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace kev {
namespace {

using test::defaultSiteGrid;

struct FileLines {
    std::vector<std::string> header; // the "$" lines
    std::vector<SpectrumPoint> points;
};

// Reads a spectrum file back as an analysis program would: "$" lines are comments, every other
// line a period and a value, split at `separator`. Fails the test on a line of another shape.
FileLines readBack(const std::string& text, char separator) {
    FileLines file;
    std::istringstream lines(text);
    // getline splits at the line feed and leaves the carriage return, so its presence shows that
    // the line ended in CR LF; it is removed before parsing.
    for (std::string line; std::getline(lines, line);) {
        EXPECT_TRUE(line.ends_with('\r')) << line;
        line.pop_back();
        if (line.starts_with("$")) {
            EXPECT_TRUE(file.points.empty()) << "a header line after the points: " << line;
            file.header.push_back(line);
            continue;
        }
        const std::size_t split = line.find(separator);
        EXPECT_NE(split, std::string::npos) << line;
        // A second blank or tab after the separator would mean a third field or padding, which a
        // reader splitting at one character would misread.
        EXPECT_EQ(line.find_first_of(" \t", split + 1), std::string::npos) << line;
        std::size_t used = 0;
        const double T = std::stod(line.substr(0, split), &used);
        // stod stops at the first character that is not part of the number, so the count reaches
        // the separator only if the whole field was a number.
        EXPECT_EQ(used, split) << line;
        const double Sa = std::stod(line.substr(split + 1), &used);
        EXPECT_EQ(used, line.size() - split - 1) << line;
        file.points.push_back({T, Sa});
    }
    return file;
}

TEST(SpectrumFile, EachFormatReadsBackAsTheCurve) {
    const struct {
        SpectrumFormat format;
        char separator;
        // Whether the format starts with "$" lines; the plain one holds points alone.
        bool header;
        int Kelas;
        const char* tmax;
    } cases[] = {
        {SpectrumFormat::Csi, '\t', true, 4, "6"},
        {SpectrumFormat::Plain, ' ', false, 4, "6"},
        {SpectrumFormat::Csi, '\t', true, 1, "20"},
        {SpectrumFormat::Plain, ' ', false, 5, "20"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "format " << static_cast<int>(c.format) << ", class "
                                        << c.Kelas << ", Tmax " << c.tmax);
        const SiteRequest request{"106.8167", "-6.1750", c.tmax, "Jakarta", c.Kelas};
        const RunResult run = runCalculation(defaultSiteGrid(), readSiteRequest(request));
        ASSERT_TRUE(run.ok());
        const ClassResult& result = run.classes.front();
        const FileLines file =
            readBack(spectrumFileText(request, designSpectrumCurve(result), c.format), c.separator);
        EXPECT_EQ(!file.header.empty(), c.header);

        // Every point of the curve is in the file, to the decimals written, but for a corner
        // whose period rounds to that of the point after it, which the file holds once.
        std::vector<SpectrumPoint> expected;
        // Periods are written with four decimals, so they are compared in units of 1e-4 s. A
        // corner at 0.19998 s and a point at 0.2 s both round to 2000 and the first is kept; a
        // corner at 0.11696 s (1170) and a point at 0.15 s (1500) both stay.
        for (const SpectrumPoint& point : result.spectrum.curve.points())
            if (expected.empty() ||
                std::nearbyint(point.T * 1e4) != std::nearbyint(expected.back().T * 1e4))
                expected.push_back(point);
        ASSERT_EQ(file.points.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            // Half a unit of the last decimal written: four decimals for the period, six for the
            // value.
            EXPECT_NEAR(file.points[i].T, expected[i].T, 0.5e-4) << i;
            EXPECT_NEAR(file.points[i].Sa, expected[i].Sa, 0.5e-6) << i;
            // Periods must rise strictly, as a repeated one would give an interpolating program
            // two values for a single period.
            if (i > 0)
                EXPECT_LT(file.points[i - 1].T, file.points[i].T) << i;
        }
        EXPECT_EQ(file.points.front().T, 0.0);
        // Exact equality works because both Tmax values are whole numbers, which four decimals
        // lose nothing of.
        EXPECT_EQ(file.points.back().T, std::stod(c.tmax));
    }
}

TEST(SpectrumFile, TheCsiHeadAsAnalysisProgramsHaveAlwaysReadIt) {
    // The blank before the longitude must not appear in the "$ Site" line.
    const SiteRequest request{" 106.8167", "-6.1750", "6", "Jakarta", 4};
    const RunResult run = runCalculation(defaultSiteGrid(), readSiteRequest(request));
    ASSERT_TRUE(run.ok());
    std::string head = "$ Design response spectrum, SNI 1726:2019\r\n";
    // The notice line is expected only while the built-in grid is a demonstration grid; otherwise
    // the site line follows the title directly.
    if (kDemonstrationGrid)
        head += "$ " + publisherNotice() + "\r\n";
    head += "$ Site: longitude 106.8167, latitude -6.1750 (Jakarta)\r\n"
            "$ Site class: SD - Tanah Sedang\r\n"
            "$ SDS = 0.684000 g\r\n"
            "$ SD1 = 0.400000 g\r\n"
            "$ T0 = 0.116959 s\r\n"
            "$ Ts = 0.584795 s\r\n"
            "$ TL = 8.000000 s\r\n"
            "$ Units: T in s, Sa in g\r\n"
            "0.0000\t0.273600\r\n"
            "0.0500\t0.449046\r\n";
    // Called without a format, which must give the Csi layout. The two points close the head: 0.4
    // * 0.684 = 0.2736 at T = 0, and 0.449046 at 0.05 s on the rising branch.
    EXPECT_TRUE(spectrumFileText(request, run.classes.front()).starts_with(head))
        << spectrumFileText(request, run.classes.front()).substr(0, head.size());
}

// Names match exactly: another case, a trailing blank or an empty text gives nullopt and not a
// default format.
TEST(SpectrumFile, FormatNames) {
    EXPECT_EQ(spectrumFormatFromName("csi"), SpectrumFormat::Csi);
    EXPECT_EQ(spectrumFormatFromName("plain"), SpectrumFormat::Plain);
    for (const char* other : {"", "CSI", "Plain", "csv", "csi "})
        EXPECT_EQ(spectrumFormatFromName(other), std::nullopt) << other;
}

// The class name goes before the extension, which starts at the last dot of the file name. A dot
// in a directory does not count, so "v1.2/site" gets its suffix at the end, and "site.final.TXT"
// keeps ".TXT" as typed.
TEST(SpectrumFile, OneFilePerClassNamedByClass) {
    const struct {
        const char* chosen;
        int Kelas;
        const char* path;
    } cases[] = {
        {"spectrum.txt", 1, "spectrum-SA.txt"},
        {"/home/ir/jakarta.txt", 2, "/home/ir/jakarta-SBC.txt"},
        {"/home/ir/v1.2/site", 4, "/home/ir/v1.2/site-SD"},
        {"out/site.final.TXT", 5, "out/site.final-SE.TXT"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(classSpectrumPath(c.chosen, c.Kelas), c.path) << c.chosen;
}

} // namespace
} // namespace kev
