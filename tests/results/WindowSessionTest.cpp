#include "results/WindowSession.h"

#include "TestGrid.h"

#include <gtest/gtest.h>

namespace kev {
namespace {

TEST(WindowSession, ARefusedRunClearsTheRunShown) {
    const HazardGrid grid = test::defaultSiteGrid();
    WindowSession state;
    EXPECT_EQ(state.shownRun(), nullptr);

    const SiteRequest sd{"106.8167", "-6.1750", "8", "Jakarta", 4};
    ASSERT_TRUE(state.take(sd, runCalculation(grid, readSiteRequest(sd))));
    const double sdSds = state.shownRun()->classes.at(0).record().Sds;
    EXPECT_GT(sdSds, 0.0);

    EXPECT_TRUE(state.showsResultsOf(sd));
    SiteTexts otherTmax = sd;
    otherTmax.tmaxText = "9";
    EXPECT_FALSE(state.showsResultsOf(otherTmax));

    // Refused: another class and Tmax, a place outside the grid. Nothing is shown (nothing a
    // redraw at another size draws), and nothing belongs to any input, the one before included.
    const SiteRequest refused{"150", "-6.1750", "12", "Elsewhere", 2};
    EXPECT_FALSE(state.take(refused, runCalculation(grid, readSiteRequest(refused))));
    EXPECT_EQ(state.shownRun(), nullptr);
    EXPECT_EQ(state.labels().placeText, "");
    EXPECT_FALSE(state.showsResultsOf(refused));
    EXPECT_FALSE(state.showsResultsOf(sd));

    // The next accepted run is shown again; a class text that named none shows all classes.
    SiteRequest all = sd;
    all.classIndex = -1;
    ASSERT_TRUE(state.take(all, runCalculation(grid, readSiteRequest(all))));
    EXPECT_EQ(state.shownRun()->classes.size(), 5u);
    SiteTexts boxShowsAll = all;
    boxShowsAll.classIndex = kAllClasses;
    EXPECT_TRUE(state.showsResultsOf(boxShowsAll));
}

// The mark of unsaved changes: what the controls do while a job is applied is no change, and the
// question on closing is asked once for each change.
TEST(WindowSession, TheJobIsChangedByTheUserOnly) {
    JobState job;
    EXPECT_FALSE(job.modified());
    EXPECT_FALSE(job.closeNeedsAsking());

    job.beginApplying();
    EXPECT_FALSE(job.change());
    job.endApplying();
    EXPECT_FALSE(job.modified());

    EXPECT_TRUE(job.change());
    EXPECT_TRUE(job.closeNeedsAsking());
    job.closeAsked();
    EXPECT_FALSE(job.closeNeedsAsking());
    EXPECT_TRUE(job.modified());
    job.change();
    EXPECT_TRUE(job.closeNeedsAsking());

    job.savedAs("/jobs/a.kevjob");
    EXPECT_FALSE(job.modified());
    EXPECT_FALSE(job.closeNeedsAsking());
    EXPECT_EQ(job.path(), "/jobs/a.kevjob");
}

} // namespace
} // namespace kev
