// A job's building of the lateral forces: kept whole through the file, its levels inline, and
// refused whole with the field named when they or its systems are bad.
#include "results/Job.h"

#include <gtest/gtest.h>

#include <string>

namespace kev {
namespace {

// Levels given by story heights, a name with a comma and a quote, and every text of both
// directions.
BuildingTexts typedBuilding() {
    return {"gedung \"A\".csv",
            "tingkat;tinggi;berat\nlantai 1;4,5;1200\n\"atap, \"\"dak\"\"\";3;800,5\n",
            "C.5",
            "B.4",
            "1.2",
            "",
            "3000",
            "2500",
            true};
}

Job buildingJob() {
    SiteRequest request;
    request.lonText = "106.8167";
    request.latText = "-6.1750";
    request.tmaxText = "6";
    request.classIndex = 4;
    request.risk = RiskCategory::II;
    request.building = typedBuilding();
    return jobOfRequest(request, std::nullopt, false);
}

TEST(JobBuilding, AJobWithABuildingReadsBackTheSame) {
    const Job job = buildingJob();
    ASSERT_TRUE(job.site.building);
    // The job keeps the levels as its file writes them: elevations, comma-separated.
    EXPECT_EQ(job.site.building->levels,
              "level,elevation,weight\nlantai 1,4.5,1200\n\"atap, \"\"dak\"\"\",7.5,800.5\n");
    const std::string text = jobFileText(job);
    EXPECT_NE(text.find("\"elevation\": 7.5"), std::string::npos) << text;
    EXPECT_NE(text.find("\"level\": \"atap, \\\"dak\\\"\""), std::string::npos) << text;
    EXPECT_EQ(jobSaveRefusal(job), "");
    const JobRead read = readJobFile(text);
    ASSERT_TRUE(read.ok()) << read.error;
    Job written = job;
    written.program = read.job->program;
    EXPECT_TRUE(*read.job == written);
    EXPECT_EQ(jobFileText(*read.job), text);

    // The run of the job has the building's texts as they were typed, levels aside.
    std::string error;
    const auto request = jobRunRequest(*read.job, shippedGridIdentity(), error);
    ASSERT_TRUE(request) << error;
    BuildingTexts expected = typedBuilding();
    expected.levels = job.site.building->levels;
    EXPECT_TRUE(request->building == expected);
}

// What a job's file is refused for, and the field it names.
TEST(JobBuilding, ABadBuildingIsRefusedNamingItsField) {
    const std::string good = jobFileText(buildingJob());
    const struct {
        const char* from;
        const char* to;
        const char* field;
    } cases[] = {
        {"\"elevation\": 4.5", "\"elevation\": \"4.5\"", "building.levels.1.elevation"},
        {"\"weight\": 800.5", "\"weight\": -1", "building.levels"},
        {"\"elevation\": 7.5", "\"elevation\": 4.0", "building.levels"},
        {"\"systemX\": \"C.5\"", "\"systemX\": \"Z.1\"", "building"},
        {"\"periodX\": \"1.2\"", "\"periodX\": \"soon\"", "building"},
        {"\"taFromStories\": true", "\"taFromStories\": \"yes\"", "building.taFromStories"},
        {"\"systemX\": \"C.5\",", "", "building.systemX"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        std::string text = good;
        const std::size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, std::string(c.from).size(), c.to);
        const JobRead read = readJobFile(text);
        EXPECT_FALSE(read.ok());
        EXPECT_NE(read.error.find("\"" + std::string(c.field) + "\""), std::string::npos)
            << read.error;
    }
}

// Levels that cannot be read are not saved: the file would be refused as it is read.
TEST(JobBuilding, LevelsThatCannotBeReadAreNotSaved) {
    Job job = buildingJob();
    job.site.building->levels = "level,elevation,weight\n1,4,\n";
    EXPECT_NE(jobSaveRefusal(job).find("building.levels"), std::string::npos)
        << jobSaveRefusal(job);
}

} // namespace
} // namespace kev
