// kevcalc --records end to end, on a suite made by the program's own generator: the JSON's
// fields against the core's own run of the same suite, the text's table and rules, the refusals
// and their exit codes, and the scaled records written out and read back.
#include "KevcalcFixture.h"
#include "TestGrid.h"
#include "cli/Kevcalc.h"
#include "data/CsvFields.h"
#include "data/DataFiles.h"
#include "motions/RecordReader.h"
#include "motions/SuiteRun.h"
#include "motions/SyntheticRecords.h"
#include "seismic/DesignSpectrum.h"
#include "seismic/SiteClass.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace kev {
namespace {

using nlohmann::json;

// Entered values of class SD: Ss 0.8 g, S1 0.4 g, TL 8 s.
const std::vector<std::string> kSite = {"--ss", "0.8", "--s1", "0.4", "--tl", "8", "--class", "SD"};

// Each test gets a new fixture and so its own freshly written suite. A test runs the program on
// that suite, then calls coreRun on the same files and compares the two; agreement shows that the
// command line passes the right inputs to the core and prints its results unchanged.
class MotionsKevcalc : public test::KevcalcFixture {
protected:
    // The base fixture is set up first. A failed ASSERT here keeps the test's body from running,
    // so no test works on a suite that was not written.
    void SetUp() override {
        KevcalcFixture::SetUp();
        ExampleSuite example;
        // Three pairs stay below the 11 records that ASCE 7-16 16.2.2 asks for, which the tests of
        // that remark rely on. At the step of 0.01 s checked below, 1500 points make a record of
        // 15 s.
        example.pairs = 3;
        example.n = 1500;
        std::string error;
        ASSERT_TRUE(writeExampleSuite(example, suiteDir.path(), suite, error)) << error;
    }

    // The site options come before the test's own, on a copy of kSite, so a test states only what
    // it is about. The value returned is the program's exit code.
    int runWith(std::vector<std::string> args) {
        std::vector<std::string> all = kSite;
        all.insert(all.end(), args.begin(), args.end());
        return run(all);
    }

    // The core's run of the suite, not through the program: the MCER curve of the entered
    // values, the grid of its periods over `lower` to `upper`, the suite's records.
    SuiteRunResult coreRun(double lower, double upper, double Tmax = 6.0) {
        // The MCER curve is computed from the values of the design spectrum, so the design
        // spectrum comes first. The numbers 0.8, 0.4 and 8.0 and the class repeat kSite; change
        // one without the other and the comparisons fail.
        ClassSpectrum design;
        computeClassSpectrum(static_cast<int>(SiteClass::SD), 0.8, 0.4, 8.0, Tmax, design);
        ClassSpectrum mcer;
        computeMcerSpectrum(design.values, 8.0, Tmax, mcer);
        const ScalingGridRead grid = scalingGrid(mcer.curve.points(), {lower, upper});
        // EXPECT and not ASSERT, since a fatal assertion returns without a value and cannot stand
        // in a function that returns a result. A failure is noted and the run goes on.
        EXPECT_TRUE(grid.ok()) << grid.error;
        std::string text, error;
        EXPECT_TRUE(readDataFile(suite, text, error)) << error;
        const SuiteRead read = readSuiteCsv(text, suiteDir.path());
        EXPECT_TRUE(read.ok());
        // Kept in the fixture because the tests compare the grid's periods and target as well as
        // the result returned.
        coreGrid = grid.grid;
        coreSuite = read.suite;
        return runSuite(read.suite, grid.grid, SuiteRunOptions{});
    }

    test::TempDir suiteDir;
    // Set by writeExampleSuite in SetUp.
    std::filesystem::path suite;
    // Empty until coreRun has been called; a test calls it before reading the periods or the
    // target.
    ScalingGrid coreGrid;
    Suite coreSuite;
};

TEST_F(MotionsKevcalc, JsonHoldsTheCoresScalingOfTheSuite) {
    ASSERT_EQ(runWith({"--records", suite.string(), "--period", "1", "--format", "json"}),
              kExitSuccess)
        << err.str();
    const json output = json::parse(out.str());
    // Checked first because operator[] on a const json must not be given a missing key.
    ASSERT_TRUE(output.contains("motions"));
    const json& m = output["motions"];
    // The period T = 1 s gives the range 0.2 T to 2 T, that is 0.2 to 2.0 s. The core is given the
    // two ends directly, so the program's own step from T to the range is tested too.
    const SuiteRunResult core = coreRun(0.2, 2.0);
    ASSERT_EQ(core.status, SuiteRunStatus::Done);

    EXPECT_EQ(m["class"], "SD");
    EXPECT_EQ(m["range"], json::array({0.2, 2.0}));
    EXPECT_EQ(m["period"], 1.0);
    EXPECT_EQ(m["damping"], 0.05);
    // Null in this run, whose range ends at 2 s, well inside the 6 s that the curve reaches.
    EXPECT_TRUE(m["TmaxAsked"].is_null());
    EXPECT_EQ(m["pairs"], 3);
    EXPECT_EQ(m["fewerThanWanted"], true);
    // A fatal check, because the loop indexes the JSON's arrays by the core's count of periods.
    ASSERT_EQ(m["target"].size(), coreGrid.periods.size());
    for (std::size_t i = 0; i < coreGrid.periods.size(); ++i) {
        // Curves are arrays of [period, value]. Exact equality of doubles holds only while the
        // JSON carries enough digits to be read back as the same number; rounding the output would
        // break these lines.
        EXPECT_EQ(m["target"][i][0], coreGrid.periods[i]);
        EXPECT_EQ(m["target"][i][1], coreGrid.target[i]);
        EXPECT_EQ(m["mean"][i][1], core.scaling.mean[i]);
    }
    EXPECT_EQ(m["minRatio"], core.scaling.minRatio);
    EXPECT_EQ(m["minRatioPeriod"], core.scaling.minRatioPeriod);
    EXPECT_EQ(m["commonFactor"], core.scaling.commonFactor);
    ASSERT_EQ(m["records"].size(), 3u);
    for (std::size_t r = 0; r < 3; ++r) {
        const json& record = m["records"][r];
        EXPECT_EQ(record["id"], core.records[r].id);
        EXPECT_EQ(record["files"], core.records[r].files);
        EXPECT_EQ(record["dt"], 0.01);
        EXPECT_EQ(record["npts"], 1500);
        EXPECT_EQ(record["pga"], core.records[r].pga);
        EXPECT_EQ(record["scale"], core.scaling.records[r].factor);
        EXPECT_EQ(record["scaledPga"], core.scaling.records[r].scaledPga);
        // The record's spectra stand under rotd100 and rotd50, on the same periods as the target.
        EXPECT_FALSE(record.contains("spectrum"));
        ASSERT_EQ(record["rotd100"].size(), coreGrid.periods.size());
        for (std::size_t i = 0; i < coreGrid.periods.size(); ++i) {
            EXPECT_EQ(record["rotd100"][i][1], core.records[r].rotd100[i]);
            EXPECT_EQ(record["rotd50"][i][1], core.records[r].rotd50[i]);
        }
    }
    // After scaling the mean reaches 90 % of the target at its lowest, and not less.
    EXPECT_GE(core.scaling.minRatio, 0.9 - 1e-12);
}

TEST_F(MotionsKevcalc, TextShowsTheTableTheRulesAndTmaxRaised) {
    // The upper end of 9 s lies beyond the curve's usual 6 s, which forces Tmax up.
    ASSERT_EQ(runWith({"--records", suite.string(), "--period-range", "0.5,9"}), kExitSuccess)
        << err.str();
    const std::string text = out.str();
    // Tmax is passed as 9 here as well; with the default of 6 the core's curve would end before
    // the range does.
    const SuiteRunResult core = coreRun(0.5, 9.0, 9.0);
    ASSERT_EQ(core.status, SuiteRunStatus::Done);
    EXPECT_NE(text.find("Ground-motion records\nid    files"), std::string::npos) << text;
    // Pins the spacing of the table's rows, for example "GM01  GM01-1.AT2 + GM01-2.AT2".
    for (std::size_t r = 0; r < 3; ++r)
        EXPECT_NE(text.find(core.records[r].id + "  " + core.records[r].files[0] + " + " +
                            core.records[r].files[1]),
                  std::string::npos)
            << text;
    EXPECT_NE(text.find("Tmax raised from 6 to 9 s"), std::string::npos);
    EXPECT_NE(text.find("Period range: 0.5 to 9 s (ASCE 7-16 16.2.3.1)"), std::string::npos);
    EXPECT_NE(
        text.find("The suite holds 3 records, 3 of them pairs; ASCE 7-16 16.2.2 asks for 11."),
        std::string::npos);
    for (const char* clause : {"SNI 1726:2019 section 11", "ASCE 7-16 16.2.1", "ASCE 7-16 16.2.2",
                               "ASCE 7-16 16.2.3.1", "ASCE 7-16 16.2.3.2"})
        EXPECT_NE(text.find("  " + std::string(clause) + ": "), std::string::npos) << clause;
    // The curve's table runs to the raised Tmax.
    EXPECT_NE(text.find("9.000"), std::string::npos);
}

TEST_F(MotionsKevcalc, RefusalsSayTheirRuleAndLineWithExitCode) {
    const std::filesystem::path bad = suiteDir / "bad.csv";
    std::ofstream(bad) << "id,file1,file2,units\nA,GM01-1.AT2,GM01-2.AT2,g\nB,GM02-1.AT2,,mg\n";
    const std::filesystem::path missing = suiteDir / "missing.csv";
    std::ofstream(missing) << "id,file1\nA,GM01-1.AT2\nB,nowhere.AT2\n";
    const std::filesystem::path broken = suiteDir / "broken.AT2";
    std::ofstream(broken) << "h\nh\nACCELERATION TIME SERIES IN UNITS OF G\nNPTS= 3, DT= 0.01 SEC\n"
                             "0.1 0.2\n";
    const std::filesystem::path short_ = suiteDir / "short.csv";
    std::ofstream(short_) << "id,file1\nA,broken.AT2\n";
    const std::string s = suite.string();
    const struct {
        std::vector<std::string> args;
        int code;
        std::string message;
    } cases[] = {
        {{"--records", s}, kExitUsage, "need the building's period T or a period range"},
        {{"--records", s, "--period", "0"}, kExitUsage, "0 < T <= 10 s"},
        {{"--records", s, "--period-range", "2,1"}, kExitUsage, "two periods A,B with A < B"},
        {{"--records", s, "--period", "1", "--periods", "x"}, kExitUsage, "Extra periods"},
        {{"--records", s, "--period", "1", "--damping", "40"}, kExitUsage, "0 <= damping <= 30"},
        {{"--records", s, "--period", "1", "--period-range", "1,2"}, kExitUsage, "excludes"},
        {{"--period", "1"}, kExitUsage, "--period needs --records or --building, or a job with them"},
        {{"--damping", "3"}, kExitUsage, "--damping needs --records, or a job with records"},
        {{"--records", s, "--period", "1", "--record-format", "column"},
         kExitUsage,
         "--record-format needs --records-out"},
        {{"--records", s, "--period", "1", "--record-format", "xml"}, kExitUsage, "xml not in"},
        {{"--records", bad.string(), "--period", "1"}, kExitUsage, "line 3"},
        {{"--records", missing.string(), "--period", "1"}, kExitUsage, "line 3 of the suite"},
        {{"--records", short_.string(), "--period", "1"}, kExitUsage, "line 2 of the suite"},
        {{"--records", (suiteDir / "none.csv").string(), "--period", "1"}, kExitUsage, "none.csv"},
        {{"--records", s, "--period", "1", "--records-out", (suiteDir / "nodir").string()},
         kExitUsage,
         "--records-out"},
        // The suite's own folder: the scaled files would replace the records read.
        {{"--records", s, "--period", "1", "--records-out", suiteDir.path().string()},
         kExitUsage,
         "an output never replaces an input"},
    };
    // EXPECT lets the remaining cases run after one fails, and the label of first and last
    // argument tells which it was. A refused run must also leave the output empty, so no partial
    // result is printed before the error.
    for (const auto& c : cases) {
        const int code = runWith(c.args);
        const std::string label = c.args.front() + " " + c.args.back();
        EXPECT_EQ(code, c.code) << label << ": " << err.str();
        EXPECT_NE(err.str().find(c.message), std::string::npos) << label << ": " << err.str();
        EXPECT_EQ(out.str(), "") << label;
    }
    // The last case pointed the output at the suite's own folder; no summary there shows that the
    // refusal came before anything was written.
    EXPECT_FALSE(std::filesystem::exists(suiteDir / "summary.csv"));

    // Uses run and not runWith, because kSite already gives a class and this case needs "all".
    EXPECT_EQ(run({"--ss", "0.8", "--s1", "0.4", "--tl", "8", "--class", "all", "--records", s,
                   "--period", "1"}),
              kExitUsage);
    EXPECT_NE(err.str().find("the MCER spectrum of one site class"), std::string::npos)
        << err.str();
}

// The suite's path and the folder of the scaled records are file names: bytes that are no UTF-8
// stay as they are, as a file system takes them.
TEST_F(MotionsKevcalc, PathsAreTakenAsGiven) {
    // The byte E9 alone is not valid UTF-8. It ends the literal on purpose: a hex escape takes in
    // every hex digit that follows it.
    const std::filesystem::path latin1 = suiteDir / "su\xe9";
    std::filesystem::create_directory(latin1);
    // The suite file and 3 pairs of 2 files; the list has to follow the number of pairs set in
    // SetUp.
    for (const char* name : {"suite.csv", "GM01-1.AT2", "GM01-2.AT2", "GM02-1.AT2", "GM02-2.AT2",
                             "GM03-1.AT2", "GM03-2.AT2"})
        std::filesystem::copy_file(suiteDir / name, latin1 / name);
    // This local path hides the fixture's out, the program's output, for the rest of the test.
    const std::filesystem::path out = suiteDir / "keluar\xe9";
    // The folder must exist before the run, since a missing one is refused.
    std::filesystem::create_directory(out);
    EXPECT_EQ(runWith({"--records", (latin1 / "suite.csv").string(), "--period", "1",
                       "--records-out", out.string()}),
              kExitSuccess)
        << err.str();
    EXPECT_TRUE(std::filesystem::exists(out / "GM03-2.AT2"));
}

// The scaled files, read back by the core's reader in each format, hold the factor times each
// value of the record read, and the summary names them with their factors.
TEST_F(MotionsKevcalc, RecordsOutHoldEachComponentTimesItsFactor) {
    const struct {
        std::string format;
        RecordFormat read;
        std::string extension;
    } formats[] = {{"at2", RecordFormat::At2, ".AT2"},
                   {"column", RecordFormat::SingleColumn, ".txt"},
                   {"time-value", RecordFormat::TimeValue, ".csv"}};
    for (const auto& f : formats) {
        // A new folder for each format, because summary.csv has the same name in all three and one
        // left by an earlier format could pass for the current one.
        test::TempDir outDir;
        ASSERT_EQ(
            runWith({"--records", suite.string(), "--period", "1", "--records-out",
                     outDir.path().string(), "--record-format", f.format, "--format", "json"}),
            kExitSuccess)
            << err.str();
        // A copy and not a reference, as the parsed document is a temporary that ends with this
        // statement.
        const json m = json::parse(out.str())["motions"];
        for (const json& record : m["records"]) {
            const double factor = record["scale"];
            for (int component = 1; component <= 2; ++component) {
                const std::string id = record["id"];
                const std::filesystem::path written =
                    outDir / (id + "-" + std::to_string(component) + f.extension);
                // Components count from 1 in file names but from 0 in the JSON's list of files,
                // hence the minus one.
                const RecordRead original =
                    readRecordFile({suiteDir / record["files"][component - 1].get<std::string>()});
                ASSERT_TRUE(original.ok());
                // The step is given because a single column of values carries no times of its own.
                RecordSource source{written, f.read, AccelerationUnit::G, 0.01};
                const RecordRead scaled = readRecordFile(source);
                // The error is dereferenced only when the assertion fails, and so only when there
                // is one.
                ASSERT_TRUE(scaled.ok()) << written << ": " << recordErrorText(*scaled.error);
                ASSERT_EQ(scaled.record.size(), original.record.size()) << written;
                EXPECT_NEAR(scaled.record.dt, 0.01, 1e-12);
                // Each sample must equal the product exactly, so the writer has to give enough
                // digits in every format for the same double to be read back. The sizes are
                // asserted equal beforehand, which keeps the index in range.
                for (std::size_t i = 0; i < original.record.size(); ++i)
                    ASSERT_EQ(scaled.record.accelerationG[i],
                              factor * original.record.accelerationG[i])
                        << written << " sample " << i;
            }
        }
        std::string summary, error;
        ASSERT_TRUE(readDataFile(outDir / "summary.csv", summary, error)) << error;
        // Searching backwards from position 0 can match only at the very start, so this tests the
        // header's beginning.
        EXPECT_EQ(summary.rfind("id,file1,file2,scaled1,scaled2,factor,", 0), 0u) << summary;
        const std::string first = m["records"][0]["id"];
        // For GM01 in the column format the row begins
        // "GM01,GM01-1.AT2,GM01-2.AT2,GM01-1.txt,GM01-2.txt,". The last comma makes sure the
        // extension ends the field.
        EXPECT_NE(summary.find(first + "," + first + "-1.AT2," + first + "-2.AT2," + first + "-1" +
                               f.extension + "," + first + "-2" + f.extension + ","),
                  std::string::npos)
            << summary;
    }
}

} // namespace
} // namespace kev
