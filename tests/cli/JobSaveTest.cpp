// kevcalc refuses to save a job that --job would refuse, before it writes any file.
#include "cli/Kevcalc.h"

#include "TestGrid.h"
#include "data/GridLoader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace kev {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

TEST(KevcalcJobSave, AJobThatCouldNotBeReadBackIsNotSaved) {
    TempDir data;
    TempDir files;
    test::writeDefaultSiteGridFiles(data.path());
    GridProof sums;
    std::string error;
    // Measures the sums of the grid files just written, so that both runs below accept them as the
    // proper data.
    ASSERT_TRUE(measureGridProof(data.path(), sums, error)) << error;
    const fs::path job = files / "long.kevjob";
    const fs::path spectrum = files / "sd.txt";
    std::ostringstream out;
    std::ostringstream err;
    // One byte over the limit of 400 that the message names.
    const std::string place(401, 'x');
    const int code = kevcalcMain({"--data", data.path().string(), "--lon", "106.8167", "--lat",
                                  "-6.1750", "--class", "SD", "--place", place, "--spectrum",
                                  spectrum.string(), "--save-job", job.string()},
                                 out, err, sums, Drawing{});
    EXPECT_EQ(code, kExitUsage);
    EXPECT_EQ(err.str(), "kevcalc: --save-job " + job.string() +
                             ": field \"site.place\": is longer than 400 bytes; the job is not "
                             "saved\n");
    // The spectrum was asked for in the same run and is missing as well, which shows that the job
    // is checked before the first output is written.
    EXPECT_FALSE(fs::exists(job));
    EXPECT_FALSE(fs::exists(spectrum));
    EXPECT_EQ(out.str(), "");

    // 400 bytes are kept, and read back by --job.
    err.str("");
    ASSERT_EQ(
        kevcalcMain({"--data", data.path().string(), "--lon", "106.8167", "--lat", "-6.1750",
                     "--class", "SD", "--place", std::string(400, 'x'), "--save-job", job.string()},
                    out, err, sums, Drawing{}),
        kExitSuccess)
        << err.str();
    // Only --data and --job are given: longitude, latitude, class and the place of 400 bytes all
    // have to come from the saved file.
    EXPECT_EQ(kevcalcMain({"--data", data.path().string(), "--job", job.string()}, out, err, sums,
                          Drawing{}),
              kExitSuccess)
        << err.str();
}

} // namespace
} // namespace kev
