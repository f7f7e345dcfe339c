// kevcalc's soil log and job as inputs: read from standard input with "-", a soil-only JSON that
// is an output like the others, and one limit on the log a job holds, checked when it is saved.
#include "cli/Kevcalc.h"

#include "TestGrid.h"
#include "data/GridLoader.h"
#include "data/Version.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

namespace kev {
namespace {

using test::TempDir;

class SoilInput : public ::testing::Test {
protected:
    void SetUp() override {
        test::writeDefaultSiteGridFiles(data.path());
        std::string error;
        ASSERT_TRUE(measureGridProof(data.path(), sums, error)) << error;
        // 0-10 m vs 200, 10-30 m vs 500: vs = 30 / (10/200 + 20/500) = 333.3 m/s, SD.
        test::writeFile(log, "bottom,vs\n10,200\n30,500\n");
    }

    int run(std::vector<std::string> args) {
        out.str("");
        err.str("");
        args.insert(args.begin(), {"--data", data.path().string()});
        return kevcalcMain(args, out, err, sums, drawing);
    }

    // Runs `args` in a child whose standard input is the file `input`; the child exits with 0
    // when the run's exit code is `code` and its output holds `expected`.
    void expectFromStandardInput(const std::filesystem::path& input,
                                 const std::vector<std::string>& args, int code,
                                 const std::string& expected) {
        EXPECT_EXIT(
            {
                const int fd = ::open(input.c_str(), O_RDONLY);
                ::dup2(fd, STDIN_FILENO);
                const int got = run(args);
                const std::string text = got == kExitSuccess ? out.str() : err.str();
                std::_Exit(got == code && text.find(expected) != std::string::npos ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "")
            << expected;
    }

    TempDir data;
    GridProof sums;
    Drawing drawing;
    std::ostringstream out;
    std::ostringstream err;
    const std::filesystem::path log = data / "log.csv";
};

TEST_F(SoilInput, SoilLogAndJobFromStandardInput) {
    expectFromStandardInput(log, {"--soil", "-"}, kExitSuccess,
                            "Site class from the soil log: standard input\n");
    expectFromStandardInput(log, {"--soil", "-"}, kExitSuccess,
                            "  Site class: SD (average vs governs: it was measured)\n");

    // A job read from standard input runs as the same job read from its file.
    const auto job = data / "gedung.kevjob";
    ASSERT_EQ(run({"--lon", "106.8167", "--lat", "-6.1750", "--soil", log.string(), "--save-job",
                   job.string()}),
              kExitSuccess)
        << err.str();
    ASSERT_EQ(run({"--job", job.string()}), kExitSuccess) << err.str();
    const std::string fromFile = out.str();
    ASSERT_NE(fromFile.find("SD - Tanah Sedang"), std::string::npos) << fromFile;
    expectFromStandardInput(job, {"--job", "-"}, kExitSuccess, fromFile);

    // Standard input is read once.
    EXPECT_EQ(run({"--job", "-", "--soil", "-"}), kExitUsage);
    EXPECT_NE(err.str().find("--job - and --soil - cannot both read standard input"),
              std::string::npos)
        << err.str();
}

// The output of --soil alone begins as every JSON output of kevcalc does, and names the layers
// of an average as ranges.
TEST_F(SoilInput, SoilOnlyJsonNamesTheProgram) {
    ASSERT_EQ(run({"--soil", log.string(), "--format", "json"}), kExitSuccess) << err.str();
    const auto json = nlohmann::json::parse(out.str());
    EXPECT_EQ(json["version"], kVersion);
    EXPECT_EQ(json["standard"], "SNI 1726:2019");
    EXPECT_EQ(json["class"], "SD");
    EXPECT_EQ(json["averages"]["vs"]["layers"], nlohmann::json::parse("[[1, 2]]"));
    EXPECT_TRUE(json["extendedFrom"].is_null());
    EXPECT_EQ(json["notes"], nlohmann::json::array());

    // 0-10 m vs 200 taken on to 30 m: 200 m/s, SD; the output says where the log ended.
    test::writeFile(data / "short.csv", "bottom,vs\n10,200\n");
    ASSERT_EQ(
        run({"--soil", (data / "short.csv").string(), "--extend-last-layer", "--format", "json"}),
        kExitSuccess)
        << err.str();
    const auto extended = nlohmann::json::parse(out.str());
    EXPECT_EQ(extended["extendedFrom"], 10.0);
    EXPECT_EQ(extended["layers"][0]["bottom"], 30.0);
    ASSERT_EQ(extended["notes"].size(), 1u);
    EXPECT_EQ(extended["notes"][0], "The log ends at 10 m: its last layer, layer 1, is taken to "
                                    "go on to 30 m, in every average and every rule.");
}

// A job holds a soil log of at most 1 MiB: a longer one is refused when the job would be saved,
// before anything is written; one of exactly that size is saved and read back.
TEST_F(SoilInput, SaveJobHoldsTheLimitOfTheJobFile) {
    const std::string layers = "bottom,vs\n10,200\n30,500\n";
    const auto job = data / "gedung.kevjob";
    const auto spectrum = data / "gedung.txt";
    const struct {
        std::size_t bytes;
        int code;
    } cases[] = {{std::size_t{1} << 20, kExitSuccess}, {(std::size_t{1} << 20) + 1, kExitUsage}};
    for (const auto& c : cases) {
        // Blank lines are no layers: the log is as long as the case needs.
        test::writeFile(log, layers + std::string(c.bytes - layers.size(), '\n'));
        std::filesystem::remove(job);
        std::filesystem::remove(spectrum);
        EXPECT_EQ(run({"--lon", "106.8167", "--lat", "-6.1750", "--soil", log.string(),
                       "--save-job", job.string(), "--spectrum", spectrum.string()}),
                  c.code)
            << c.bytes << ": " << err.str();
        if (c.code != kExitSuccess) {
            EXPECT_NE(err.str().find("kevcalc: --save-job " + job.string() + ": the soil log " +
                                     log.string() +
                                     " is 1048577 bytes long in a job file, longer than the "
                                     "1048576 bytes a job holds; the job is not saved\n"),
                      std::string::npos)
                << err.str();
            EXPECT_EQ(out.str(), "");
            EXPECT_FALSE(std::filesystem::exists(job));
            EXPECT_FALSE(std::filesystem::exists(spectrum));
            continue;
        }
        EXPECT_EQ(run({"--job", job.string()}), kExitSuccess) << err.str();
        EXPECT_NE(out.str().find("SD - Tanah Sedang"), std::string::npos) << out.str();
    }
}

} // namespace
} // namespace kev
