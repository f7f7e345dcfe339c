// "Café 東京 — Gedung" through every output of kevcalc that holds a text: the report, the JSON,
// a job saved and run again, the batch's CSV and the spectrum file; a byte that is not UTF-8 and
// the control and direction characters typed with a place never reach them raw.
#include "KevcalcFixture.h"
#include "cli/Kevcalc.h"

#include "TestGrid.h"
#include "data/GridLoader.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>

namespace kev {
namespace {

using test::TempDir;

const std::string kMixed = "Caf\xC3\xA9 \xE6\x9D\xB1\xE4\xBA\xAC \xE2\x80\x94 Gedung";
const std::string kReplacement = "\xEF\xBF\xBD";

class Utf8Outputs : public test::KevcalcFixture {
protected:
    int runSite(std::vector<std::string> args) {
        args.insert(args.begin(), {"--lon", "106.8167", "--lat", "-6.1750", "--class", "SD"});
        return run(std::move(args));
    }

    TempDir files;
};

TEST_F(Utf8Outputs, TheReportAndTheJsonHoldThePlaceAsTyped) {
    ASSERT_EQ(runSite({"--place", kMixed}), kExitSuccess) << err.str();
    EXPECT_NE(out.str().find("Nama Kota"), std::string::npos);
    EXPECT_NE(out.str().find(kMixed), std::string::npos) << out.str();

    ASSERT_EQ(runSite({"--place", kMixed, "--format", "json"}), kExitSuccess) << err.str();
    EXPECT_NE(out.str().find("\"place\": \"" + kMixed + "\""), std::string::npos) << out.str();
    EXPECT_EQ(nlohmann::json::parse(out.str()).at("site").at("place"), kMixed);
}

TEST_F(Utf8Outputs, AJobSavedHoldsThePlaceAndRunsAgainTheSame) {
    const std::string job = (files / "cafe.kevjob").string();
    ASSERT_EQ(runSite({"--place", kMixed, "--save-job", job}), kExitSuccess) << err.str();
    const std::string report = out.str();
    const std::string text = test::readFile(files / "cafe.kevjob");
    EXPECT_NE(text.find("\"place\": \"" + kMixed + "\""), std::string::npos) << text;
    EXPECT_EQ(nlohmann::json::parse(text).at("site").at("place"), kMixed);

    ASSERT_EQ(run({"--job", job}), kExitSuccess) << err.str();
    EXPECT_EQ(out.str(), report);
}

TEST_F(Utf8Outputs, TheBatchsRowsAndTheSpectrumFileHoldTheText) {
    test::writeFile(files / "sites.csv",
                    "id,lon,lat,class\n\"" + kMixed + "\",106.8167,-6.1750,SD\n");
    ASSERT_EQ(run({"--csv", (files / "sites.csv").string()}), kExitSuccess) << err.str();
    EXPECT_NE(out.str().find("\n2," + kMixed + ",106.8167,"), std::string::npos) << out.str();

    const std::string spectrum = (files / "cafe.txt").string();
    ASSERT_EQ(runSite({"--place", kMixed, "--spectrum", spectrum}), kExitSuccess) << err.str();
    const std::string text = test::readFile(files / "cafe.txt");
    EXPECT_NE(text.find("$ Site: longitude 106.8167, latitude -6.1750 (" + kMixed + ")\r\n"),
              std::string::npos)
        << text;
}

// A byte that is not UTF-8 (here Latin-1 "é") becomes U+FFFD; a C1 control and a right-to-left
// override become blanks, in the report and in the job alike.
TEST_F(Utf8Outputs, TypedTextIsMadeUtf8AndLosesItsControls) {
    const std::string typed = "Caf\xE9 \xC2\x9B"
                              "A\xE2\x80\xAE"
                              "B\xE2\x80\x8F";
    const std::string shown = "Caf" + kReplacement + "  A B ";
    const std::string job = (files / "typed.kevjob").string();
    ASSERT_EQ(runSite({"--place", typed, "--save-job", job}), kExitSuccess) << err.str();
    EXPECT_NE(out.str().find(shown), std::string::npos) << out.str();
    EXPECT_EQ(out.str().find('\xE9'), std::string::npos);
    const auto saved = nlohmann::json::parse(test::readFile(files / "typed.kevjob"));
    EXPECT_EQ(saved.at("site").at("place").get<std::string>().substr(0, 6), "Caf" + kReplacement);
}

} // namespace
} // namespace kev
