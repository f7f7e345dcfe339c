/*
 * Takes a job through its file text and back, then on to the request of its run. One fully filled
 * job is the base: it is written with jobFileText, read with readJobFile and compared, and its
 * text is also damaged one field at a time to see that the reader refuses it and names the field.
 * The last tests turn the job into a run request, where a soil log sets the site class, and
 * compare the job's grid with another by digest.
 */
#include "results/Job.h"

#include "data/Version.h"

#include <gtest/gtest.h>

#include <string>

namespace kev {
namespace {

Job fullJob() {
    Job job;
    job.print.project = {"Gedung \xC3\x89tude",
                         "Kantor",
                         "Jl. Merdeka 1",
                         "PT Contoh",
                         "Ir. Siti",
                         "SKA 123",
                         "Ir. Budi",
                         "KEV/001",
                         "16-12-2026",
                         "catatan\nbaris dua"};
    job.site.lonText = "106.8167";
    job.site.latText = "-6.1750";
    job.site.placeText = "Jakarta";
    job.site.tmaxText = "8";
    job.site.classIndex = 4;
    job.site.risk = RiskCategory::III;
    job.soil = JobSoil{"log.csv", "bottom,vs\n30,250\n", true};
    job.gridName = "shipped";
    // Sixty-four hex digits; the "short digest" case below cuts them to three and is refused.
    job.gridDigest = std::string(64, 'a');
    job.mcer = true;
    job.print.language = ReportLanguage::English;
    return job;
}

TEST(JobTest, AJobSavedReadsBackTheSame) {
    const Job job = fullJob();
    const std::string text = jobFileText(job);
    // The texts, UTF-8, go into the file as they are.
    EXPECT_NE(text.find("Gedung \xC3\x89tude"), std::string::npos);
    const JobRead read = readJobFile(text);
    ASSERT_TRUE(read.ok()) << read.error;
    const Job& back = *read.job;
    // The whole job comes back; the program is the one that wrote the file.
    EXPECT_EQ(back.program, std::string(kProgramName) + ' ' + kVersion);
    // fullJob() sets no program, while the file carries the one that wrote it. Copying that one
    // field over lets a single comparison cover all the others.
    Job written = job;
    written.program = back.program;
    EXPECT_TRUE(back == written);
    EXPECT_FALSE(back.site.entered);
    // Writing the job that was read must give the same bytes, so a load followed by a save leaves
    // the file unchanged.
    EXPECT_EQ(jobFileText(back), text);
}

TEST(JobTest, EnteredValuesAndEveryClassReadBack) {
    for (int classIndex = 0; classIndex <= 5; ++classIndex) {
        Job job;
        job.site.classIndex = classIndex;
        // The fourth text is left empty and the job has no coordinates; the comparison of the
        // whole site shows that both come back as they were.
        job.site.entered = EnteredHazard{"0.8", "0.4", "8", ""};
        const JobRead read = readJobFile(jobFileText(job));
        ASSERT_TRUE(read.ok()) << read.error;
        EXPECT_TRUE(read.job->site == job.site);
    }
}

// A job whose `from` is replaced by `to` is refused, and the message names `field`.
struct Refusal {
    const char* name;
    // Must match the writer's output to the letter, spacing and escapes included, since it is
    // searched for in the finished text.
    std::string from;
    std::string to;
    std::string field;
};

TEST(JobTest, BadFilesAreRefusedNamingTheField) {
    const std::string good = jobFileText(fullJob());
    const Refusal refusals[] = {
        {"newer version", "\"version\": 1", "\"version\": 7", "\"version\""},
        {"version as text", "\"version\": 1", "\"version\": \"1\"", "\"version\""},
        {"other format", "\"kev2021-job\"", "\"something\"", "\"format\""},
        {"missing Tmax", "\"Tmax\": \"8\",", "", "\"Tmax\""},
        {"Tmax out of range", "\"Tmax\": \"8\"", "\"Tmax\": \"21\"", "\"Tmax\""},
        {"class SF", "\"class\": \"SD\"", "\"class\": \"SF\"", "\"class\""},
        {"risk V", "\"risk\": \"III\"", "\"risk\": \"V\"", "\"risk\""},
        {"number for a text", "\"lon\": \"106.8167\"", "\"lon\": 106.8167", "\"site.lon\""},
        {"unknown field", "\"mcer\": true", "\"mcer\": true, \"colour\": 1", "\"colour\""},
        {"unknown project field", "\"note\":", "\"phone\": \"0\", \"note\":", "\"project.phone\""},
        {"mcer as text", "\"mcer\": true", "\"mcer\": \"yes\"", "\"mcer\""},
        {"language", "\"language\": \"en\"", "\"language\": \"fr\"", "\"language\""},
        {"short digest", std::string(64, 'a'), "abc", "\"grid.digest\""},
        {"soil log no log", "\"log\": \"bottom,vs\\n30,250\\n\"", "\"log\": \"x\\n\"",
         "\"soil.log\""},
    };
    // Each case damages its own copy of the good text, at the first place where `from` occurs.
    // With `from` absent, replace() would throw on npos, so the assertion stops first and the
    // trace names the case. The expected field keeps its quotes, so the message must give the full
    // name, such as "site.lon", and not merely contain the letters.
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.name);
        std::string text = good;
        const std::size_t at = text.find(refusal.from);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, refusal.from.size(), refusal.to);
        const JobRead read = readJobFile(text);
        EXPECT_FALSE(read.ok());
        EXPECT_NE(read.error.find(refusal.field), std::string::npos) << read.error;
    }
}

TEST(JobTest, TextThatIsNoJsonIsRefused) {
    // In turn: nothing at all, a bare word, an object cut off after its key, an array where a job
    // is an object, and a string holding the byte FF, which is never valid in UTF-8. The array is
    // sound JSON and is still refused.
    for (const char* text : {"", "KEV2021", "{\"format\": ", "[1, 2]", "{\"a\": \"\xFF\"}"}) {
        const JobRead read = readJobFile(text);
        EXPECT_FALSE(read.ok()) << text;
        EXPECT_FALSE(read.error.empty());
    }
}

TEST(JobTest, TheRunRequestCarriesTheProjectAndTheLogsClass) {
    Job job = fullJob();
    // The same log as in fullJob(), but with its last member false, as in the other tests that
    // take the class from the log.
    job.soil = JobSoil{"log.csv", "bottom,vs\n30,250\n", false};
    std::string error;
    const std::optional<SiteRequest> request = jobRunRequest(job, shippedGridIdentity(), error);
    ASSERT_TRUE(request) << error;
    EXPECT_TRUE(request->print.withProject);
    EXPECT_TRUE(static_cast<const ProjectPrint&>(request->print) == job.print);
    EXPECT_EQ(request->print.language, ReportLanguage::English);
    ASSERT_TRUE(request->soil);
    // Vs 250 m/s over 30 m: class SD, whatever the job's class said.
    EXPECT_EQ(request->classIndex, 4);
    EXPECT_EQ(request->soil->logName, "log.csv");

    // The log now ends at 3 m instead of 30 m. No request comes back, and the error names the
    // log's field, not the class.
    job.soil->log = "bottom,vs\n3,250\n"; // too shallow to classify
    EXPECT_FALSE(jobRunRequest(job, shippedGridIdentity(), error));
    EXPECT_NE(error.find("soil.log"), std::string::npos);
}

TEST(JobTest, AnotherGridIsNamedOnlyWhenItsDigestDiffers) {
    Job job = fullJob();
    GridIdentity grid;
    grid.name = "grid2024";
    grid.digestHex = std::string(64, 'b');
    const std::string message = gridMismatchMessage(job, grid);
    EXPECT_NE(message.find("grid2024"), std::string::npos);
    EXPECT_NE(message.find("shipped"), std::string::npos);
    // The digests now agree while the names still differ, "grid2024" against "shipped": the digest
    // alone decides.
    grid.digestHex = job.gridDigest;
    EXPECT_EQ(gridMismatchMessage(job, grid), "");
    job.site.entered = EnteredHazard{"0.8", "0.4", "8", ""};
    // The digest is made to differ again, so the empty message can only come from the entered
    // values.
    grid.digestHex = std::string(64, 'b');
    EXPECT_EQ(gridMismatchMessage(job, grid), ""); // entered values read no grid
}

} // namespace
} // namespace kev
