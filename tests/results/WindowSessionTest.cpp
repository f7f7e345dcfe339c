#include "results/WindowSession.h"

#include "TestGrid.h"

#include <gtest/gtest.h>

namespace kev {
namespace {

TEST(WindowSession, ARefusedRunChangesNothingShown) {
    const HazardGrid grid = test::defaultSiteGrid();
    WindowSession state;
    EXPECT_EQ(state.shownRun(), nullptr);

    const SiteRequest sd{"106.8167", "-6.1750", "8", "Jakarta", 4};
    ASSERT_TRUE(state.take(sd, runCalculation(grid, readSiteRequest(sd))));
    const double sdSds = state.shownRun()->classes.at(0).record().Sds;
    EXPECT_GT(sdSds, 0.0);

    // Refused: another class and Tmax, a place outside the grid. The run shown and its labels
    // (what a redraw at another size draws) stay.
    const SiteRequest refused{"150", "-6.1750", "12", "Elsewhere", 2};
    EXPECT_FALSE(state.take(refused, runCalculation(grid, readSiteRequest(refused))));
    EXPECT_EQ(state.shownRun()->Kelas, 4);
    EXPECT_EQ(state.shownRun()->Tmax, 8.0);
    EXPECT_EQ(state.shownRun()->classes.at(0).record().Sds, sdSds);
    EXPECT_EQ(state.labels().placeText, "Jakarta");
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
