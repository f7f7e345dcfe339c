/*
 * Takes a job's settings for matching records to the job file and back. A helper builds a matching
 * or a scaling job; jobFileText writes it and readJobFile reads it. The refusal test edits the
 * text in between, spoiling one field at a time.
 */
#include "results/Job.h"

#include <gtest/gtest.h>

#include <string>

namespace kev {
namespace {

Job jobWithRecords(bool match) {
    Job job;
    MotionTexts motions;
    motions.suite = "suite.csv";
    motions.period = "1.2";
    motions.match = match;
    if (match) {
        motions.matchTolerance = "5";
        motions.matchIterations = "40";
    }
    job.site.motions = motions;
    job.motionFactors = {{"GM01", 1.12}};
    return job;
}

// A job that matches its records keeps that, with the matching's texts, and reads back the same;
// one that scales them writes no field of the matching.
TEST(MatchJob, TheMatchingIsKeptByAJobThatMatches) {
    const Job matched = jobWithRecords(true);
    const std::string text = jobFileText(matched);
    EXPECT_NE(text.find("\"match\": true"), std::string::npos) << text;
    EXPECT_NE(text.find("\"matchTolerance\": \"5\""), std::string::npos) << text;
    const JobRead read = readJobFile(text);
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(read.job->site.motions, matched.site.motions);
    EXPECT_EQ(read.job->motionFactors, matched.motionFactors);

    // The whole file is searched for the bare word, so no other text of the helper's job, its
    // suite name included, may contain it.
    const std::string scaled = jobFileText(jobWithRecords(false));
    EXPECT_EQ(scaled.find("match"), std::string::npos) << scaled;
    const JobRead back = readJobFile(scaled);
    ASSERT_TRUE(back.ok()) << back.error;
    EXPECT_FALSE(back.job->site.motions->match);
}

TEST(MatchJob, AMatchThatIsNoSwitchOrAToleranceOutOfRangeIsRefused) {
    std::string text = jobFileText(jobWithRecords(true));
    std::string notFlag = text;
    // 13 is the length of the text sought. If the writer's spacing changed, find would give npos
    // and replace would throw, so the test cannot go on with an unspoiled file.
    notFlag.replace(notFlag.find("\"match\": true"), 13, "\"match\": \"yes\"");
    const JobRead a = readJobFile(notFlag);
    ASSERT_FALSE(a.ok());
    EXPECT_NE(a.error.find("motions.match"), std::string::npos) << a.error;
    std::string wide = text;
    wide.replace(wide.find("\"matchTolerance\": \"5\""), 21, "\"matchTolerance\": \"80\"");
    const JobRead b = readJobFile(wide);
    ASSERT_FALSE(b.ok());
    EXPECT_NE(b.error.find("tolerance"), std::string::npos) << b.error;
}

} // namespace
} // namespace kev
