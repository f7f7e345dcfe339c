// kevcalc's soil log and job as inputs: read from standard input with "-", a soil-only JSON that
// is an output like the others, and one limit on the log a job holds, checked when it is saved.
#include "KevcalcFixture.h"
#include "cli/Kevcalc.h"

#include "TestGrid.h"
#include "data/GridLoader.h"
#include "data/Version.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <streambuf>

namespace kev {
namespace {

using test::TempDir;

class SoilInput : public test::KevcalcFixture {
protected:
    void SetUp() override {
        KevcalcFixture::SetUp();
        if (HasFatalFailure())
            return;
        // 0-10 m vs 200, 10-30 m vs 500: vs = 30 / (10/200 + 20/500) = 333.3 m/s, SD.
        test::writeFile(log, "bottom,vs\n10,200\n30,500\n");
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

    // The layers, written one at a time, make the text nlohmann writes of the whole value.
    test::writeFile(log, "bottom,vs,N,su,PI,w,soil,special\n0.02133,150,4,20,30,50,lempung,\n"
                         "10.5,250,18,,,,pasir,\n30,,40,,,,,\n");
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"--soil", log.string(), "--format", "json"},
                                               {"--soil", log.string(), "--ss", "0.8", "--s1",
                                                "0.4", "--tl", "8", "--format", "json"}}) {
        ASSERT_EQ(run(args), kExitSuccess) << err.str();
        const auto whole = nlohmann::ordered_json::parse(out.str());
        EXPECT_EQ(out.str(), whole.dump(2) + "\n");
        const auto& soil = whole.contains("soil") ? whole["soil"] : whole;
        ASSERT_EQ(soil["layers"].size(), 3u);
        EXPECT_EQ(soil["layers"][2]["top"], 10.5);
        EXPECT_EQ(soil["layers"][2]["soil"], "");
    }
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

// Counts what is written, and keeps nothing.
class CountingBuffer : public std::streambuf {
public:
    std::size_t bytes = 0;

protected:
    int_type overflow(int_type c) override {
        bytes += traits_type::eq_int_type(c, traits_type::eof()) ? 0 : 1;
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char*, std::streamsize count) override {
        bytes += static_cast<std::size_t>(count);
        return count;
    }
};

// A log of a million layers, 24 MB: the classification and its text or JSON take the room of
// the log's text and of its layers (104 bytes each), not of copies of them or of their output.
TEST_F(SoilInput, ALongLogTakesRoomOnlyForItsLayers) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer keeps freed memory in quarantine";
#endif
    constexpr int kLayers = 1000000;
    {
        std::string text = "bottom,vs,N,soil\n";
        for (int i = 1; i <= kLayers; ++i)
            text += std::to_string(i / 50000) + "." +
                    std::to_string(100000 + i % 50000 * 2).substr(1) + (i % 2 ? ",300," : ",,") +
                    "20,pasir\n";
        test::writeFile(log, text);
    }
    for (const char* format : {"text", "json"}) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            CountingBuffer counted;
            std::ostream counting(&counted);
            std::ostringstream messages;
            const int code =
                kevcalcMain({"--soil", log.string(), "--extend-last-layer", "--format", format},
                            counting, messages, sums, drawing);
            // A line a layer, of some 85 characters as text and 220 as JSON.
            std::_Exit(code == kExitSuccess && counted.bytes > std::size_t{kLayers} * 80 &&
                               counted.bytes < std::size_t{kLayers} * 240
                           ? 0
                           : 1);
        }
        int status = 0;
        struct rusage usage {};
        ASSERT_EQ(::wait4(child, &status, 0, &usage), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << format;
        // ru_maxrss is in KiB: the log's text and its layers are 128 MB.
        EXPECT_LT(usage.ru_maxrss, 200 * 1024) << format;
    }
}

} // namespace
} // namespace kev
