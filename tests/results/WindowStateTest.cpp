#include "results/WindowState.h"

#include "TestGrid.h"

#include <gtest/gtest.h>

namespace kev {
namespace {

TEST(WindowState, ARefusedRunChangesNothingShown) {
    const HazardGrid grid = test::defaultSiteGrid();
    WindowState state;
    EXPECT_EQ(state.shownRun(), nullptr);

    const RunRequest sd{"106.8167", "-6.1750", "8", "Jakarta", 4};
    ASSERT_TRUE(state.take(sd, runCalculation(grid, sd)));
    const double sdSds = state.shownRun()->classes.at(0).record().Sds;
    EXPECT_GT(sdSds, 0.0);

    // Refused: another class and Tmax, a place outside the grid. The run shown and its labels
    // (what a redraw at another size draws) stay.
    const RunRequest refused{"150", "-6.1750", "12", "Elsewhere", 2};
    EXPECT_FALSE(state.take(refused, runCalculation(grid, refused)));
    EXPECT_EQ(state.shownRun()->Kelas, 4);
    EXPECT_EQ(state.shownRun()->Tmax, 8.0);
    EXPECT_EQ(state.shownRun()->classes.at(0).record().Sds, sdSds);
    EXPECT_EQ(state.labels().placeText, "Jakarta");
}

} // namespace
} // namespace kev
