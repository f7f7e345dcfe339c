#include "results/Job.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace kev {
namespace {

// A job of entered values of class SD with records: every text of the records given, and the
// factors of three records.
Job jobWithRecords() {
    Job job;
    job.site.classIndex = static_cast<int>(SiteClass::SD);
    job.site.entered = EnteredHazard{"0.8", "0.4", "8", ""};
    job.site.motions =
        MotionTexts{"suites/kota.csv", "", "0.4,3", "0.05,5", "3", "scaled", "time-value"};
    job.motionFactors = {{"GM01", 1.25}, {"GM 02/é", 0.5000000000000001}, {"GM03", 4.0}};
    return job;
}

TEST(MotionsJob, RecordsAndFactorsComeBackWhole) {
    const Job job = jobWithRecords();
    const JobRead read = readJobFile(jobFileText(job));
    ASSERT_TRUE(read.ok()) << read.error;
    Job expected = job;
    expected.program = read.job->program; // written as this program
    EXPECT_EQ(*read.job, expected);
    EXPECT_EQ(jobSaveRefusal(job), "");

    // The run request of the job takes the records whole, and reads them.
    std::string error;
    const std::optional<SiteRequest> request = jobRunRequest(job, shippedGridIdentity(), error);
    ASSERT_TRUE(request) << error;
    EXPECT_EQ(request->motions, job.site.motions);
    const SiteRead run = readSiteRequest(*request);
    ASSERT_TRUE(run.ok());
    ASSERT_TRUE(run.request.motionRequest);
    EXPECT_EQ(run.request.motionRequest->rangeUpper, 3.0);
    EXPECT_EQ(run.request.motionRequest->damping, 0.03);
    // And the job of that request keeps them.
    EXPECT_EQ(jobOfRequest(*request, std::nullopt, false).site.motions, job.site.motions);

    // A job without records has none, and its file no "motions".
    Job plain = job;
    plain.site.motions.reset();
    plain.motionFactors.clear();
    EXPECT_EQ(jobFileText(plain).find("motions"), std::string::npos);
    EXPECT_FALSE(readJobFile(jobFileText(plain)).job->site.motions);
}

TEST(MotionsJob, BadRecordsAreRefusedNamingTheirField) {
    const std::string text = jobFileText(jobWithRecords());
    const struct {
        const char* what;
        void (*change)(nlohmann::ordered_json& motions);
        std::string field;
    } cases[] = {
        {"no suite", [](nlohmann::ordered_json& m) { m.erase("suite"); }, "\"motions.suite\""},
        {"an unknown field", [](nlohmann::ordered_json& m) { m["colour"] = "red"; },
         "\"motions.colour\""},
        {"a number for the range", [](nlohmann::ordered_json& m) { m["range"] = 1.5; },
         "\"motions.range\""},
        {"a period and a range", [](nlohmann::ordered_json& m) { m["period"] = "1"; },
         "\"motions\": Ground-motion records need the building's period T or a period range"},
        {"a damping out of range", [](nlohmann::ordered_json& m) { m["damping"] = "40"; },
         "\"motions\": The damping must be"},
        {"an unknown format", [](nlohmann::ordered_json& m) { m["recordFormat"] = "xml"; },
         "\"motions\": The records' format"},
        {"factors that are no list", [](nlohmann::ordered_json& m) { m["factors"] = 1; },
         "\"motions.factors\""},
        {"a factor of 0", [](nlohmann::ordered_json& m) { m["factors"][0]["factor"] = 0; },
         "\"motions.factors.factor\""},
        {"a factor without its id", [](nlohmann::ordered_json& m) { m["factors"][1].erase("id"); },
         "\"motions.factors.id\""},
    };
    for (const auto& c : cases) {
        nlohmann::ordered_json json = nlohmann::ordered_json::parse(text);
        c.change(json["motions"]);
        const JobRead read = readJobFile(json.dump());
        EXPECT_FALSE(read.ok()) << c.what;
        EXPECT_NE(read.error.find(c.field), std::string::npos) << c.what << ": " << read.error;
    }
    // A job that could not be read back is not saved.
    Job unsaved = jobWithRecords();
    unsaved.site.motions->period = "1";
    EXPECT_NE(jobSaveRefusal(unsaved), "");
}

} // namespace
} // namespace kev
