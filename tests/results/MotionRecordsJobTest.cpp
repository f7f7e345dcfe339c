// A suite with no file kept row by row in a job: the rows come back whole from the job file and
// read back to the same records; rows beside a suite file, or rows the suite's rules refuse,
// refuse the job.
#include "results/Job.h"
#include "results/MotionsRun.h"

#include <gtest/gtest.h>

#include <string>

namespace kev {
namespace {

Job jobWithRows() {
    Job job;
    MotionTexts motions;
    motions.period = "1.2";
    motions.records = {
        {"GM01", "/data/a 1.AT2", "/data/a 2.AT2", "", "", "at2", "0.25", "4"},
        {"GM02", "/data/b.txt", "", "gal", "0.005", "column", "0.5", "2"},
    };
    job.site.motions = motions;
    job.motionFactors = {{"GM01", 1.5}, {"GM02", 0.75}};
    return job;
}

TEST(MotionRecordsJob, RowsComeBackWholeAndReadAsTheirRecords) {
    const Job job = jobWithRows();
    const JobRead read = readJobFile(jobFileText(job));
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_TRUE(read.job->site.motions == job.site.motions);
    EXPECT_TRUE(read.job->motionFactors == job.motionFactors);

    const SuiteRead suite = suiteOfRecordTexts(job.site.motions->records);
    ASSERT_TRUE(suite.ok()) << suiteErrorText(*suite.error);
    ASSERT_EQ(suite.suite.entries.size(), 2u);
    const SuiteEntry& pair = suite.suite.entries[0];
    ASSERT_EQ(pair.sources.size(), 2u);
    EXPECT_EQ(pair.sources[1].path, std::filesystem::path("/data/a 2.AT2"));
    EXPECT_EQ(pair.sources[0].format, RecordFormat::At2);
    const SuiteEntry& single = suite.suite.entries[1];
    ASSERT_EQ(single.sources.size(), 1u);
    EXPECT_EQ(single.sources[0].format, RecordFormat::SingleColumn);
    EXPECT_EQ(single.sources[0].unit, AccelerationUnit::Gal);
    EXPECT_EQ(single.sources[0].dt, 0.005);
    EXPECT_EQ(single.scaleMin, 0.5);
    EXPECT_EQ(single.scaleMax, 2.0);
    // Made into rows again, the suite gives the rows it was read from.
    EXPECT_TRUE(suiteRecordTexts(suite.suite) == job.site.motions->records);
}

TEST(MotionRecordsJob, RowsBesideASuiteFileOrAgainstTheSuitesRulesAreRefused) {
    struct Case {
        const char* what;
        void (*change)(MotionTexts&);
        const char* said;
    };
    const Case cases[] = {
        {"beside a file", [](MotionTexts& m) { m.suite = "suite.csv"; }, "\"suite\" must be empty"},
        {"a column file with no dt", [](MotionTexts& m) { m.records[1].dt.clear(); },
         "a column file needs its dt"},
        {"two rows of one id", [](MotionTexts& m) { m.records[1].id = "gm01"; },
         "two records have the same id"},
    };
    for (const Case& c : cases) {
        Job job = jobWithRows();
        c.change(*job.site.motions);
        const JobRead read = readJobFile(jobFileText(job));
        ASSERT_FALSE(read.ok()) << c.what;
        EXPECT_NE(read.error.find("motions.records"), std::string::npos) << read.error;
        EXPECT_NE(read.error.find(c.said), std::string::npos) << read.error;
    }
}

} // namespace
} // namespace kev
