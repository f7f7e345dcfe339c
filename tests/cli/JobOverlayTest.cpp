// kevcalc given a job and options: the job's request is the base, and each option given on the
// command line overlays its text; an option of the site replaces the job's site whole.
#include "cli/JobOptions.h"

#include "TestGrid.h"
#include "cli/Kevcalc.h"
#include "data/FileIO.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace kev {
namespace {

// SF has its own constant, kClassSF, used further down; here the enum value becomes the plain int
// that classIndex holds.
constexpr int kSC = static_cast<int>(SiteClass::SC);
constexpr int kSD = static_cast<int>(SiteClass::SD);

// The texts of a job saved from a run at Jakarta on class SD, risk category II.
SiteTexts jakarta() {
    SiteTexts texts;
    texts.lonText = "106.8167";
    texts.latText = "-6.1750";
    texts.placeText = "Jakarta";
    texts.tmaxText = "6";
    texts.classIndex = kSD;
    texts.risk = RiskCategory::II;
    return texts;
}

// The same job with entered values, its coordinates kept as labels.
SiteTexts jakartaEntered() {
    SiteTexts texts = jakarta();
    texts.entered = EnteredHazard{"0.8", "0.4", "8", ""};
    return texts;
}

// Parses one command line. An exit code from the parser fails the test and shows the parser's
// error, but the options are returned all the same, so the caller's own checks still run.
Options optionsOf(const std::vector<std::string>& args) {
    const CommandLine line = parseCommandLine(args);
    EXPECT_FALSE(line.exitCode) << line.error;
    return line.options;
}

// `expected` is a plain function pointer, which takes jakarta itself as well as a lambda without
// captures. Its result is built afresh when the case is checked, so an edit made for one case
// cannot leak into another.
struct OverlayCase {
    const char* name;
    SiteTexts base;
    std::vector<std::string> args;
    SiteTexts (*expected)();
};

TEST(JobOverlay, EachOptionGivenReplacesItsTextOfTheJobsRequest) {
    const OverlayCase cases[] = {
        {"nothing given", jakarta(), {}, jakarta},
        {"a new site keeps the place",
         jakarta(),
         {"--lon", "107", "--lat", "-7"},
         [] {
             SiteTexts t = jakarta();
             t.lonText = "107";
             t.latText = "-7";
             return t;
         }},
        {"one coordinate replaces the site whole: the other is gone",
         jakarta(),
         {"--lon", "107"},
         [] {
             SiteTexts t = jakarta();
             t.lonText = "107";
             // The job's latitude of -6.1750 must not be paired with the new longitude: 107 with
             // the old latitude would be a site nobody named.
             t.latText = "";
             return t;
         }},
        {"entered values replace the site's coordinates",
         jakarta(),
         {"--ss", "1", "--s1", "0.5", "--tl", "6"},
         [] {
             SiteTexts t = jakarta();
             t.lonText = "";
             t.latText = "";
             // The fourth text is PGA. It was not given, so it stays empty.
             t.entered = EnteredHazard{"1", "0.5", "6", ""};
             return t;
         }},
        {"coordinates replace the job's entered values",
         jakartaEntered(),
         {"--lon", "110", "--lat", "-7.5"},
         [] {
             // Starts from jakarta(), not jakartaEntered(): the 0.8, 0.4 and 8 of the base must be
             // gone, as coordinates and entered values replace each other.
             SiteTexts t = jakarta();
             t.lonText = "110";
             t.latText = "-7.5";
             return t;
         }},
        {"a PGA alone replaces the entered values whole",
         jakartaEntered(),
         {"--pga", "0.3"},
         [] {
             SiteTexts t = jakarta();
             t.lonText = "";
             t.latText = "";
             // Ss, S1 and TL are not filled from the job: one entered value on the command line
             // drops all those of the base.
             t.entered = EnteredHazard{"", "", "", "0.3"};
             return t;
         }},
        {"the place, Tmax, the class and the risk category each alone",
         jakartaEntered(),
         {"--place", "Café 東京", "--tmax", "3", "--class", "e", "--risk", "iv"},
         [] {
             // None of the four options belongs to the site, so the entered values and the
             // coordinates beside them both stay.
             SiteTexts t = jakartaEntered();
             t.placeText = "Café 東京";
             t.tmaxText = "3";
             t.classIndex = kClassSE;
             t.risk = RiskCategory::IV;
             return t;
         }},
        {"an empty place is a place given",
         jakarta(),
         {"--place", ""},
         [] {
             SiteTexts t = jakarta();
             // Being given is what counts, not having text: the empty string overwrites "Jakarta".
             t.placeText = "";
             return t;
         }},
        {"all classes",
         jakarta(),
         {"--class", "all"},
         [] {
             SiteTexts t = jakarta();
             t.classIndex = kAllClasses;
             return t;
         }},
        {"class SF is given as it is: the run refuses it",
         jakarta(),
         {"--class", "F"},
         [] {
             SiteTexts t = jakarta();
             t.classIndex = kClassSF;
             return t;
         }},
    };
    for (const OverlayCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The same options object type feeds each case, and the trace names the case, since a
        // failed == inside EXPECT_TRUE does not show which texts differ.
        EXPECT_TRUE(overlayOptions(optionsOf(c.args), c.base) == c.expected());
    }
}

TEST(JobOverlay, TheCoordinatesAreGivenByTheOptionsOfTheSiteOrElseByTheJob) {
    SiteTexts noSite = jakarta();
    noSite.lonText = "";
    struct Case {
        std::vector<std::string> args;
        SiteTexts base;
        bool given;
    };
    const Case cases[] = {
        {{}, jakarta(), true},
        {{}, noSite, false},                        // a job's empty text gives nothing
        {{"--lon", "107"}, jakarta(), false},       // the job's latitude went with its site
        {{"--lon", "", "--lat", ""}, noSite, true}, // given, if empty: the run refuses them
        {{"--ss", "1", "--s1", "1", "--tl", "5"}, jakarta(), false},
    };
    for (const Case& c : cases) {
        const Options options = optionsOf(c.args);
        // The answer needs both arguments: the options tell "--lon with an empty text" from "no
        // --lon", and the overlaid texts tell whether the job supplied coordinates when no option
        // of the site was given.
        EXPECT_EQ(coordinatesGiven(options, overlayOptions(options, c.base)), c.given)
            << ::testing::PrintToString(c.args);
    }
}

// applyJobOptions on a job file: the request is the job's run request with the options over it.
class JobFileOverlay : public ::testing::Test {
protected:
    // Writes the job to a real file, so the tests go through jobFileText and the reader behind
    // --job. A failed write ends SetUp fatally, and the test body does not run.
    void SetUp() override {
        job.site = jakarta();
        job.print.project.name = "Gedung A";
        job.print.language = ReportLanguage::Indonesian;
        std::string error;
        ASSERT_EQ(writeOutputFile(path(), jobFileText(job), error), WriteStatus::Written) << error;
    }
    std::string path() const { return (files / "a.kevjob").string(); }

    // Puts --job in front of the arguments, parses them and applies the file. A failure is
    // recorded with the message from `err`, and the result is returned anyway.
    JobOptions apply(std::vector<std::string> args) {
        args.insert(args.begin(), {"--job", path()});
        JobOptions jobOptions;
        std::ostringstream err;
        EXPECT_EQ(applyJobOptions(optionsOf(args), jobOptions, err), kExitSuccess) << err.str();
        return jobOptions;
    }

    test::TempDir files;
    Job job;
};

TEST_F(JobFileOverlay, TheRequestIsTheJobsWithTheOptionsOverIt) {
    const JobOptions plain = apply({});
    // The casts compare only the SiteTexts and ProjectPrint parts of the request with the job;
    // withProject lies outside the second comparison and is checked by itself.
    EXPECT_TRUE(static_cast<const SiteTexts&>(plain.request) == job.site);
    EXPECT_TRUE(static_cast<const ProjectPrint&>(plain.request.print) == job.print);
    EXPECT_TRUE(plain.request.print.withProject);

    const JobOptions moved = apply({"--lon", "110", "--lat", "-7.5", "--lang", "en"});
    SiteTexts expected = job.site;
    expected.lonText = "110";
    expected.latText = "-7.5";
    EXPECT_TRUE(static_cast<const SiteTexts&>(moved.request) == expected);
    // Only the language may differ from the job: the project name "Gedung A" has to survive
    // --lang.
    ProjectPrint print = job.print;
    print.language = ReportLanguage::English;
    EXPECT_TRUE(static_cast<const ProjectPrint&>(moved.request.print) == print);
}

TEST_F(JobFileOverlay, ABatchTakesOnlyTheJobsProjectAndLanguage) {
    test::TempDir sites;
    // No sites.csv is written here: applying the job's options succeeds without the batch's input.
    const JobOptions batch = apply({"--csv", (sites / "sites.csv").string(), "--class", "SC"});
    // Jakarta's coordinates and place must not reach a batch, so the expected texts come from a
    // new Job, with the class from the command line.
    SiteTexts expected = Job().site; // a job's defaults
    expected.classIndex = kSC;
    EXPECT_TRUE(static_cast<const SiteTexts&>(batch.request) == expected);
    EXPECT_TRUE(static_cast<const ProjectPrint&>(batch.request.print) == job.print);
}

} // namespace
} // namespace kev
