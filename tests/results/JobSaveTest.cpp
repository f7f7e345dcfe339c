// A job is refused when it is saved exactly when its file would be refused as it is read back.
#include "results/Job.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace kev {
namespace {

// The base that every case changes in one respect. The first case saves it untouched, so a refusal
// in a later case comes from that case's change and not from the base.
Job goodJob() {
    Job job;
    job.site.lonText = "106.8167";
    job.site.latText = "-6.1750";
    job.site.placeText = "Jakarta";
    job.site.classIndex = 4;
    return job;
}

TEST(JobSaveTest, AJobIsRefusedForWhatItsReaderRefuses) {
    struct Case {
        const char* name;
        std::function<void(Job&)> change;
        const char* said; // a part of the refusal; empty: the job is saved
    };
    const Case cases[] = {
        {"a good job", [](Job&) {}, ""},
        {"a place of 400 bytes", [](Job& j) { j.site.placeText = std::string(400, 'x'); }, ""},
        {"a place of 401 bytes", [](Job& j) { j.site.placeText = std::string(401, 'x'); },
         "\"site.place\": is longer than 400 bytes"},
        {"a longitude of 101 bytes", [](Job& j) { j.site.lonText = std::string(101, '1'); },
         "\"site.lon\""},
        {"a project note of 4097 bytes",
         [](Job& j) { j.print.project.note = std::string(4097, 'n'); }, "\"project.note\""},
        {"Tmax out of range", [](Job& j) { j.site.tmaxText = "21"; }, "\"Tmax\""},
        {"entered values out of range",
         [](Job& j) {
             j.site.entered = EnteredHazard{"5", "0.3", "8", ""};
         },
         "\"entered\""},
        {"a soil log that is none",
         [](Job& j) {
             j.soil = JobSoil{"log.csv", "x\n", false};
         },
         "\"soil.log\""},
        {"a soil log too long",
         [](Job& j) {
             // The header and the row take 17 bytes before the padding, so this log is 17 bytes
             // longer than kJobSoilLogBytes. It opens with the same readable row as the other
             // tests' logs, which leaves its length as the reason to refuse it.
             j.soil = JobSoil{"long.csv",
                              "bottom,vs\n30,250\n" + std::string(kJobSoilLogBytes, ' '), false};
         },
         "the soil log long.csv is"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh job for each case, so that no change carries over into the next one.
        Job job = goodJob();
        c.change(job);
        const std::string refusal = jobSaveRefusal(job);
        // An empty part needs its own branch: find("") succeeds at position 0 of any string, so
        // the search below would pass whatever the refusal said.
        if (std::string(c.said).empty()) {
            EXPECT_EQ(refusal, "");
            EXPECT_TRUE(readJobFile(jobFileText(job)).ok());
        } else {
            EXPECT_NE(refusal.find(c.said), std::string::npos) << refusal;
            // The text is written in spite of the refusal, to put the same job before the reader:
            // both sides have to refuse it.
            EXPECT_FALSE(readJobFile(jobFileText(job)).ok());
        }
    }
}

} // namespace
} // namespace kev
