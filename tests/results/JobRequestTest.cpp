// A job and the request of its run: the request takes the job's typed request and its project
// block whole, and the job of that request is the job again.
#include "results/Job.h"

#include <gtest/gtest.h>

#include <string>

namespace kev {
namespace {

constexpr int kSC = static_cast<int>(SiteClass::SC);
constexpr int kSD = static_cast<int>(SiteClass::SD);

GridIdentity gridOf(const Job& job) {
    GridIdentity grid;
    grid.name = job.gridName;
    grid.digestHex = job.gridDigest;
    return grid;
}

Job siteJob() {
    Job job;
    job.site.lonText = "106.8167";
    job.site.latText = "-6.1750";
    job.site.placeText = "Café 東京 — Gedung";
    job.site.tmaxText = "8";
    job.site.classIndex = kSD;
    job.site.risk = RiskCategory::III;
    job.print.project.name = "Gedung A";
    job.print.project.note = "catatan";
    job.print.language = ReportLanguage::English;
    job.gridName = "shipped";
    job.gridDigest = std::string(64, 'a');
    job.mcer = true;
    return job;
}

TEST(JobRequest, AJobToItsRequestAndBackIsTheSameJob) {
    Job entered = siteJob();
    entered.site.entered = EnteredHazard{"0.8", "0.4", "8", "0.3"};
    entered.gridName.clear(); // entered values read no grid: the job names none
    entered.gridDigest.clear();
    Job allClasses = siteJob();
    allClasses.site.classIndex = kAllClasses;
    allClasses.site.risk.reset();
    allClasses.print = {};
    Job fromLog = siteJob();
    // Vs 250 m/s down to 30 m: class SD, the class the job keeps with its log.
    fromLog.soil = JobSoil{"log.csv", "bottom,vs\n30,250\n", false};
    for (const Job& job : {siteJob(), entered, allClasses, fromLog}) {
        SCOPED_TRACE(job.site.placeText + " " + std::to_string(job.site.classIndex));
        std::string error;
        const std::optional<SiteRequest> request = jobRunRequest(job, gridOf(job), error);
        ASSERT_TRUE(request) << error;
        EXPECT_TRUE(static_cast<const SiteTexts&>(*request) == job.site);
        EXPECT_TRUE(static_cast<const ProjectPrint&>(request->print) == job.print);
        EXPECT_TRUE(request->print.withProject);
        EXPECT_TRUE(jobOfRequest(*request, job.soil, job.mcer) == job);
    }
}

TEST(JobRequest, ALogsClassStandsForTheTypedClass) {
    Job job = siteJob();
    job.site.classIndex = kClassSA;
    job.soil = JobSoil{"log.csv", "bottom,vs\n30,250\n", false};
    std::string error;
    const std::optional<SiteRequest> request = jobRunRequest(job, gridOf(job), error);
    ASSERT_TRUE(request) << error;
    SiteTexts expected = job.site;
    expected.classIndex = kSD;
    EXPECT_TRUE(static_cast<const SiteTexts&>(*request) == expected);
}

// A request read in place again and again, as a batch reads its rows: each reading holds only
// what its own texts say.
TEST(JobRequest, ARequestReadInPlaceKeepsNothingOfTheReadingBefore) {
    SiteRequest request;
    request.tmaxText = "6";
    request.classIndex = kSD;
    request.entered = EnteredHazard{"0.8", "0.4", "8", "0.3"};
    ASSERT_FALSE(readSiteTexts(request));
    ASSERT_TRUE(request.enteredValues);
    EXPECT_TRUE(*request.enteredValues == (EnteredValues{0.8, 0.4, 8.0, 0.3}));

    // The site's coordinates now, one of them no number: the entered values read before are gone.
    request.entered.reset();
    request.lonText = "106.8";
    request.latText = "x";
    EXPECT_TRUE(readSiteTexts(request) == Refusal{RefusalCode::CoordinateNotNumber});
    EXPECT_FALSE(request.enteredValues);
    EXPECT_EQ(request.lon, 106.8);
    EXPECT_EQ(request.lat, 0.0);

    request.entered = EnteredHazard{"9", "0.4", "8", ""}; // Ss above 4 g
    EXPECT_TRUE(readSiteTexts(request) == Refusal{RefusalCode::EnteredOutOfRange});
    EXPECT_FALSE(request.enteredValues);
    request.entered.reset();

    request.latText = "-6.2";
    request.classIndex = -1; // none chosen: all classes
    EXPECT_FALSE(readSiteTexts(request));
    EXPECT_EQ(request.Kelas, kAllClasses);
    EXPECT_EQ(request.lat, -6.2);
    EXPECT_EQ(request.Tmax, 6.0);

    // The same texts read as a whole give the same request.
    const SiteRead whole = readSiteRequest(request);
    EXPECT_TRUE(whole.ok());
    EXPECT_EQ(whole.request.Kelas, request.Kelas);
    EXPECT_EQ(whole.request.lon, request.lon);
    EXPECT_EQ(whole.request.lat, request.lat);
}

} // namespace
} // namespace kev
