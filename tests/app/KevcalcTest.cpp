/*
 * Runs the command line program in process: each call to kevcalcMain gets an argument list and two
 * string streams, and the tests check the exit code and the text it wrote. The fixture writes a
 * small grid into its own temporary folder and measures that grid's sums, which kevcalcMain needs
 * because its built-in sums belong to other data. Most tests go through run(), which adds the
 * folder and the sums. DataProblems calls kevcalcMain directly to vary them, and one spectrum test
 * calls the file formatter on a hand-made result.
 */
#include "Kevcalc.h"

#include "TestGrid.h"
#include "data/GridLoader.h"
#include "location/PlaceListExport.h"
#include "results/CalculationRun.h"
#include "results/Report.h"
#include "results/SpectrumFile.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>

namespace kev {
namespace {

using test::TempDir;

// A data folder whose grid covers the cell of the default site, and the sums it gives.
class Kevcalc : public ::testing::Test {
protected:
    // Runs anew for each test, so each one starts from a freshly written grid. The files must be
    // written before they are measured, and a failed ASSERT here keeps the test body from running.
    void SetUp() override {
        test::writeDefaultSiteGridFiles(data.path());
        std::string error;
        ASSERT_TRUE(measureGridSums(data.path(), sums, error)) << error;
    }

    // Empties both streams first, so a check sees the output of the latest call alone. The
    // arguments are taken by value: putting --data in front leaves the caller's list as it was.
    int run(std::vector<std::string> args) {
        out.str("");
        err.str("");
        args.insert(args.begin(), {"--data", data.path().string()});
        return kevcalcMain(args, out, err, sums);
    }

    TempDir data;
    GridSums sums;
    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(Kevcalc, PrintsTheReportOfTheRun) {
    ASSERT_EQ(run({"--lon", "106.8167", "--lat", "-6.1750", "--class", "SD", "--place", "Jakarta"}),
              kExitSuccess)
        << err.str();
    HazardGrid grid;
    // The cell is given in tenths of a degree: 106.8167 belongs to 1068 and -6.1750 to -62
    // (cutting toward zero would give -61). The values are PGA, Ss, S1, CRs, CR1 and TL.
    test::setCell(grid, 1068, -62, {0.4, 0.9, 0.3, 0.9, 0.85, 8});
    // The command line gives no --tmax, so the "6" here has to agree with the program's default.
    // Classes count from 1 in a request, which makes SD 4.
    const RunResult expected = runCalculation(grid, {"106.8167", "-6.1750", "6", "Jakarta", 4});
    EXPECT_EQ(out.str(), joinLines(expected.report, "\n"));
    EXPECT_EQ(err.str(), "");

    // The first start wrote the binary grid; the second reads it and prints the same.
    EXPECT_TRUE(std::filesystem::exists(data / kBinaryGridFileName));
    // Copied now, because the next run() clears the stream. That run also covers the --name=value
    // form and a class in small letters.
    const std::string first = out.str();
    ASSERT_EQ(run({"--lon=106.8167", "--lat=-6.1750", "--class=sd", "--place=Jakarta"}),
              kExitSuccess);
    EXPECT_EQ(out.str(), first);
}

TEST_F(Kevcalc, JsonHoldsEveryValueOfTheRun) {
    ASSERT_EQ(run({"--lon", "106.8167", "--lat", "-6.1750", "--class", "all", "--tmax", "10",
                   "--format", "json"}),
              kExitSuccess)
        << err.str();
    const auto json = nlohmann::json::parse(out.str());
    EXPECT_EQ(json["class"], "all");
    EXPECT_EQ(json["Tmax"], 10.0);
    EXPECT_DOUBLE_EQ(json["hazard"]["Ss"].get<double>(), 0.9);
    EXPECT_EQ(json["hazard"]["TL"], 8.0);
    EXPECT_EQ(json["FPGA"], 1.0);
    ASSERT_EQ(json["classes"].size(), 5u);
    // The array counts from 0, so SD, class 4 in a request, is element 3.
    const auto& sd = json["classes"][3];
    EXPECT_EQ(sd["class"], "SD");
    // Sds is two thirds of Fa times Ss: 2/3 * 1.14 * 0.9 = 0.684. PGAm is FPGA times PGA: 1.2 *
    // 0.4 = 0.48.
    EXPECT_DOUBLE_EQ(sd["Sds"].get<double>(), 0.684);
    EXPECT_DOUBLE_EQ(sd["PGAm"].get<double>(), 0.48);
    EXPECT_EQ(sd["curve"].size(), 204u);
    EXPECT_EQ(sd["curve"][0][0], 0.0);
    // The curve starts at 0.4 times Sds for period 0, here 0.2736.
    EXPECT_DOUBLE_EQ(sd["curve"][0][1].get<double>(), 0.4 * 0.684);
}

TEST_F(Kevcalc, ExitCodes) {
    // Each message is only a part of what stderr must hold, so a row needs just the telling words.
    const struct {
        std::vector<std::string> args;
        int code;
        const char* message;
    } cases[] = {
        {{"--lon", "106.8167", "--lat", "-6.1750"}, kExitSuccess, ""},
        {{"--lon", "150", "--lat", "-6.1750"}, kExitUsage, kOutOfRangeMessage},
        {{"--lon", "106.8", "--lat", "-6.2", "--class", "SF"}, kExitUsage, "unknown site class"},
        {{"--lon", "106.8", "--lat", "-6.2", "--tmax", "0"}, kExitUsage, kTmaxMessage},
        {{"--lon", "106.8", "--lat", "-6.2", "--format", "xml"}, kExitUsage, "unknown format"},
        {{"--lon", "106.8"}, kExitUsage, "give --lon and --lat"},
        {{"--lon"}, kExitUsage, "needs a value"},
        {{"--bogus"}, kExitUsage, "unknown argument"},
        {{"--lon", "106.8", "--lat", "-6.2", "--class", "all", "--spectrum", "x"},
         kExitUsage,
         "one site class"},
        {{"--csv", "/no/such/file.csv"}, kExitUsage, "No such file"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run(c.args), c.code) << c.args[0] << " " << err.str();
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
    }
}

TEST_F(Kevcalc, DataProblems) {
    // The built-in sums do not fit the test grid: the integrity message and exit code 1.
    std::ostringstream shippedOut;
    std::ostringstream shippedErr;
    EXPECT_EQ(kevcalcMain({"--lon", "106.8167", "--lat", "-6.1750", "--data", data.path().string()},
                          shippedOut, shippedErr),
              kExitIntegrity);
    EXPECT_EQ(shippedErr.str(), std::string(kInvalidDataFileMessage) + "\n");
    EXPECT_EQ(shippedOut.str(), "");

    // With no grid file at all the result is a usage error, not an integrity error, even though
    // matching sums are passed.
    TempDir empty;
    std::ostringstream emptyErr;
    EXPECT_EQ(kevcalcMain({"--lon", "106.8", "--lat", "-6.2", "--data", empty.path().string()},
                          shippedOut, emptyErr, sums),
              kExitUsage);
    EXPECT_NE(emptyErr.str().find("No such file"), std::string::npos) << emptyErr.str();
}

TEST_F(Kevcalc, BatchRowsAndBadRows) {
    test::writeFile(data / "sites.csv", "lon,lat,class\n"
                                        "106.8167,-6.1750,SD\n"
                                        "106.85;-6.15\n"
                                        "abc,-6.2\n"
                                        "\n"
                                        "150,-6.2\n"
                                        "106.85,-6.15,XX\n"
                                        "106.85,-6.15,all\n");
    // One bad row is enough for the failing exit code, yet the good rows before and after it are
    // still printed.
    EXPECT_EQ(run({"--csv", (data / "sites.csv").string()}), kExitUsage);
    std::vector<std::string> rows;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);)
        rows.push_back(line);
    // The header, one row for SD, one for the row without a class, and five for "all".
    ASSERT_EQ(rows.size(), 1u + 1 + 1 + 5);
    EXPECT_EQ(rows[0], "lon,lat,class,PGA,Ss,S1,CRs,CR1,TL,FPGA,PGAm,Fa,Fv,Sms,Sm1,Sds,Sd1,T0,Ts");
    EXPECT_TRUE(rows[1].starts_with("106.8167,-6.175,SD,0.4,0.9,0.3,0.9,0.85,8,1.2,0.48,1.14"))
        << rows[1];
    EXPECT_TRUE(rows[2].starts_with("106.85,-6.15,SE,")) << rows[2]; // the default class
    EXPECT_TRUE(rows[3].starts_with("106.85,-6.15,SA,")) << rows[3];
    const std::string errors = err.str();
    EXPECT_NE(errors.find("line 4: longitude and latitude"), std::string::npos) << errors;
    EXPECT_NE(errors.find("line 6: Selected Coordinate is out of range."), std::string::npos);
    EXPECT_NE(errors.find("line 7: unknown site class 'XX'"), std::string::npos) << errors;
}

TEST_F(Kevcalc, SpectrumFileForAnalysisPrograms) {
    const auto path = data / "spectrum.txt";
    ASSERT_EQ(run({"--lon", "106.8167", "--lat", "-6.1750", "--class", "SD", "--spectrum",
                   path.string()}),
              kExitSuccess)
        << err.str();
    const std::string text = test::readFile(path);
    std::vector<std::string> header;
    std::vector<std::pair<double, double>> points;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // getline removes only the line feed, so the carriage return must still be there. This has
        // to be an ASSERT, since pop_back would otherwise cut off a real character.
        ASSERT_TRUE(line.ends_with('\r')) << line;
        line.pop_back();
        ASSERT_FALSE(line.empty()) << "no blank line";
        if (line.starts_with("$")) {
            ASSERT_TRUE(points.empty()) << "header lines come first";
            header.push_back(line);
            continue;
        }
        const auto tab = line.find('\t');
        // Stops before the substr calls: npos + 1 wraps to 0, and the whole line would be read as
        // the second number.
        ASSERT_NE(tab, std::string::npos) << line;
        points.emplace_back(std::stod(line.substr(0, tab)), std::stod(line.substr(tab + 1)));
    }
    EXPECT_NE(text.find("$ Site class: SD - Tanah Sedang\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("$ SDS = 0.684000 g\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("$ TL = 8.000000 s\r\n"), std::string::npos) << text;
    ASSERT_EQ(points.size(), 123u);
    // Strictly rising periods, so a repeated one fails as well.
    for (std::size_t i = 1; i < points.size(); ++i)
        EXPECT_LT(points[i - 1].first, points[i].first) << i;
    // Exact comparison works because both sides are doubles read from the same decimal text;
    // 0.2736 is 0.4 * 0.684.
    EXPECT_EQ(points.front(), (std::pair{0.0, 0.2736}));
    EXPECT_EQ(points.back(), (std::pair{6.0, 0.066667}));
}

TEST_F(Kevcalc, SpectrumFileDropsARepeatedPeriod) {
    // Ss = S1 = 0.5 g on rock (SA): T0 = 0.2 s, which the sample at 0.2 meets exactly.
    ClassResult result;
    result.Kelas = 1;
    result.record.Sds = 1;
    result.spectrum.curve.push({0.15, 0.9});
    result.spectrum.curve.push({0.2, 1.0});
    result.spectrum.curve.push({0.2, 1.0});
    result.spectrum.curve.push({0.25, 1.0});
    const RunRequest request{"100", "-5", "6", "", 1};
    const std::string text = spectrumFileText(request, result);
    // The three lines must follow each other directly, which shows that 0.2 was written once.
    // Periods have four decimals and values six.
    EXPECT_NE(text.find("0.1500\t0.900000\r\n0.2000\t1.000000\r\n0.2500\t1.000000\r\n"),
              std::string::npos)
        << text;
}

TEST_F(Kevcalc, ExportPlaces) {
    // The input file does not exist yet, so the first call must fail and name it.
    EXPECT_EQ(run({"--export-places"}), kExitUsage);
    EXPECT_NE(err.str().find(kExportInputName), std::string::npos) << err.str();
    test::writeFile(data / kExportInputName, "1,Jakarta,106.8167,-6.175\n");
    ASSERT_EQ(run({"--export-places"}), kExitSuccess) << err.str();
    // Fixed columns: the number takes 3 characters, the name is padded to 20, and each coordinate
    // takes 12 with six decimals.
    EXPECT_EQ(test::readFile(data / kExportOutputName),
              "   '  1,Jakarta             ,  106.816700,   -6.175000',\r\n");
}

TEST_F(Kevcalc, PrintSums) {
    ASSERT_EQ(run({"--print-sums"}), kExitSuccess) << err.str();
    // The printed constant must equal the sum SetUp measured from the same files.
    EXPECT_NE(out.str().find("const std::int32_t SUMBIN1 = " + std::to_string(sums.binaryInteger)),
              std::string::npos)
        << out.str();
    EXPECT_NE(out.str().find("SUMTL2 = "), std::string::npos);
}

} // namespace
} // namespace kev
