// kevcalc --records --match end to end, on a suite made by the program's own generator: the
// JSON's matched spectra against the spectra of the matched files written out and read back, the
// criterion of ASCE 7-16 16.2.3.3 worked from them, the text's lines, and the refusals.
#include "KevcalcFixture.h"
#include "TestGrid.h"
#include "cli/Kevcalc.h"
#include "motions/RecordReader.h"
#include "motions/RotD.h"
#include "motions/SyntheticRecords.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace kev {
namespace {

using nlohmann::json;

// Entered values of class SD: Ss 0.8 g, S1 0.4 g, TL 8 s.
const std::vector<std::string> kSite = {"--ss", "0.8", "--s1", "0.4", "--tl", "8", "--class", "SD"};

class MatchingKevcalc : public test::KevcalcFixture {
protected:
    void SetUp() override {
        KevcalcFixture::SetUp();
        ExampleSuite example;
        example.pairs = 2;
        example.n = 1500;
        std::string error;
        ASSERT_TRUE(writeExampleSuite(example, suiteDir.path(), suite, error)) << error;
    }

    int runWith(std::vector<std::string> args) {
        std::vector<std::string> all = kSite;
        all.insert(all.end(), args.begin(), args.end());
        return run(all);
    }

    test::TempDir suiteDir;
    std::filesystem::path suite;
};

std::vector<double> readComponent(const std::filesystem::path& path) {
    const RecordRead read = readAt2(test::readFile(path));
    EXPECT_TRUE(read.ok()) << path;
    return read.record.accelerationG;
}

TEST_F(MatchingKevcalc, TheJsonSaysEachRecordMatchedAndTheFilesHoldIt) {
    test::TempDir folder;
    ASSERT_EQ(runWith({"--records", suite.string(), "--period", "1", "--match", "--records-out",
                       folder.path().string(), "--format", "json"}),
              kExitSuccess)
        << err.str();
    const json j = json::parse(out.str());
    const json& m = j["motions"];
    EXPECT_EQ(m["kind"], "matched");
    const json& matching = m["matching"];
    EXPECT_EQ(matching["clause"], "ASCE 7-16 16.2.3.3");
    EXPECT_EQ(matching["meanShare"], 1.1);
    EXPECT_EQ(matching["tolerance"], 0.1);
    const double factor = matching["commonFactor"];
    ASSERT_EQ(m["records"].size(), 2u);

    // The target at the matched periods, from the JSON's target curve (the range's periods are
    // points of it).
    std::vector<double> targetT, targetSa;
    for (const json& p : m["target"]) {
        targetT.push_back(p[0]);
        targetSa.push_back(p[1]);
    }
    const auto targetAt = [&](double T) {
        for (std::size_t i = 0; i < targetT.size(); ++i)
            if (targetT[i] == T)
                return targetSa[i];
        ADD_FAILURE() << "no target at " << T;
        return 1.0;
    };

    std::vector<double> periods;
    for (const json& p : m["records"][0]["matched"]["rotd100"])
        periods.push_back(p[0]);
    ASSERT_FALSE(periods.empty());
    EXPECT_DOUBLE_EQ(periods.front(), 0.2);
    EXPECT_DOUBLE_EQ(periods.back(), 2.0);
    std::vector<double> mean(periods.size(), 0.0);
    for (const json& record : m["records"]) {
        const json& matched = record["matched"];
        EXPECT_EQ(matched["status"], "matched");
        EXPECT_LE(std::fabs(matched["maxMisfit"].get<double>()), 0.1);
        EXPECT_TRUE(matched["outside"].empty());
        ASSERT_EQ(matched["components"].size(), 2u);
        for (const json& c : matched["components"]) {
            EXPECT_TRUE(c["before"].contains("ariasIntensity"));
            EXPECT_GT(c["after"]["d5_95"].get<double>(), 0.0);
        }
        // The files written, read back: their RotD100 over the factor is the JSON's, within the
        // tolerance of the target everywhere in the range.
        const std::string id = record["id"];
        const std::vector<double> a1 = readComponent(folder / (id + "-1-matched.AT2"));
        const std::vector<double> a2 = readComponent(folder / (id + "-2-matched.AT2"));
        const std::vector<RotDValues> rotd = rotD(a1, a2, record["dt"].get<double>(), periods);
        for (std::size_t k = 0; k < periods.size(); ++k) {
            const double sa = rotd[k].rotd100 / factor;
            EXPECT_NEAR(sa, matched["rotd100"][k][1].get<double>(), 1e-9 * sa);
            EXPECT_LE(std::fabs(sa / targetAt(periods[k]) - 1.0), 0.1 + 1e-9) << periods[k];
            mean[k] += rotd[k].rotd100 / 2.0;
        }
        EXPECT_FALSE(std::filesystem::exists(folder / (id + "-1.AT2")));
    }
    // The criterion worked here: the lowest ratio of the written records' mean to the target
    // reaches 110 %, lifted by the factor when the matched records' own mean fell short.
    double lowest = 1e9;
    for (std::size_t k = 0; k < periods.size(); ++k)
        lowest = std::min(lowest, mean[k] / targetAt(periods[k]));
    EXPECT_NEAR(lowest, matching["minRatio"].get<double>() * factor, 1e-9);
    EXPECT_GE(lowest, 1.1 - 1e-9);
    EXPECT_NEAR(matching["margin"].get<double>(), lowest - 1.1, 1e-9);
    const std::string summary = test::readFile(folder / "summary.csv");
    EXPECT_TRUE(summary.starts_with("id,file1,file2,matched1,matched2,matched,iterations,"))
        << summary;
    EXPECT_NE(summary.find("GM01-1-matched.AT2,GM01-2-matched.AT2,yes,"), std::string::npos)
        << summary;
}

TEST_F(MatchingKevcalc, TheTextStatesTheMethodAndTheCriterion) {
    ASSERT_EQ(runWith({"--records", suite.string(), "--period", "1", "--match"}), kExitSuccess)
        << err.str();
    const std::string text = out.str();
    EXPECT_NE(text.find("Al Atik, L. and Abrahamson, N. (2010)"), std::string::npos) << text;
    EXPECT_NE(text.find("GM01 matched in "), std::string::npos) << text;
    EXPECT_NE(text.find("Margin over 110 % of the target: "), std::string::npos) << text;
    EXPECT_NE(text.find("  ASCE 7-16 16.2.3.3: the mean of the matched records' maximum-direction "
                        "spectra not below 110 % of the target over the period range"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("16.2.3.2"), std::string::npos) << text;
    EXPECT_NE(
        text.find("The suite holds 2 records, 2 of them pairs; ASCE 7-16 16.2.2 asks for 11."),
        std::string::npos)
        << text;
}

// Held to one iteration at a tolerance of 1 %, no record gets there: each is said not matched with
// the periods still outside.
TEST_F(MatchingKevcalc, ARecordNotMatchedWithinTheLimitIsSaidSo) {
    ASSERT_EQ(runWith({"--records", suite.string(), "--period", "1", "--match", "--match-tolerance",
                       "1", "--match-iterations", "1", "--format", "json"}),
              kExitSuccess)
        << err.str();
    const json j = json::parse(out.str());
    for (const json& record : j["motions"]["records"]) {
        const json& matched = record["matched"];
        EXPECT_EQ(matched["status"], "not-matched");
        EXPECT_EQ(matched["iterations"], 1);
        ASSERT_FALSE(matched["outside"].empty());
        for (const json& o : matched["outside"])
            EXPECT_GT(std::fabs(o[1].get<double>()), 0.01);
    }
    EXPECT_EQ(j["motions"]["matching"]["tolerance"], 0.01);
}

// A job saved with --match matches its records when it is run again.
TEST_F(MatchingKevcalc, AJobSavedWithMatchMatchesAgain) {
    const std::string job = (suiteDir / "matched.kevjob").string();
    ASSERT_EQ(runWith({"--records", suite.string(), "--period", "1", "--match", "--match-tolerance",
                       "8", "--save-job", job}),
              kExitSuccess)
        << err.str();
    ASSERT_EQ(run({"--job", job, "--format", "json"}), kExitSuccess) << err.str();
    const json j = json::parse(out.str());
    EXPECT_EQ(j["motions"]["kind"], "matched");
    EXPECT_EQ(j["motions"]["matching"]["tolerance"], 0.08);
}

TEST_F(MatchingKevcalc, RefusedOptions) {
    const std::string s = suite.string();
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const std::vector<Case> cases = {
        {{"--records", s, "--period", "1", "--match", "--match-tolerance", "0.5"},
         "1 <= tolerance <= 50 %"},
        {{"--records", s, "--period", "1", "--match", "--match-iterations", "2.5"},
         "whole number from 1 to 1000"},
        {{"--records", s, "--period", "1", "--match-tolerance", "5"},
         "--match-tolerance requires --match"},
        {{"--match"}, "--match needs --records, or a job with records"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(runWith(c.args), kExitUsage);
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
    }
}

} // namespace
} // namespace kev
