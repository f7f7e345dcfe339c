#include "results/WindowState.h"

#include "TestGrid.h"

#include <gtest/gtest.h>

namespace kev {
namespace {

TEST(WindowState, ARefusedRunChangesNothingShownAndVALTABKeepsEarlierClasses) {
    const HazardGrid grid = test::defaultSiteGrid();
    WindowState state;
    EXPECT_EQ(state.shownRun(), nullptr);

    const RunRequest all{"106.8167", "-6.1750", "6", "Jakarta", 0};
    ASSERT_TRUE(state.take(all, runCalculation(grid, all)));
    const double seSds = state.VALTAB()[4].Sds;
    EXPECT_GT(seSds, 0.0);

    const RunRequest sd{"106.8167", "-6.1750", "8", "Jakarta", 4};
    ASSERT_TRUE(state.take(sd, runCalculation(grid, sd)));
    EXPECT_EQ(state.shownRun()->Kelas, 4);
    EXPECT_EQ(state.VALTAB()[4].Sds, seSds); // SE from the run for all classes

    // Refused: another class and Tmax, a place outside the grid. The run shown, its labels (what
    // a redraw at another size draws) and VALTAB stay.
    const RunRequest refused{"150", "-6.1750", "12", "Elsewhere", 2};
    EXPECT_FALSE(state.take(refused, runCalculation(grid, refused)));
    EXPECT_EQ(state.shownRun()->Kelas, 4);
    EXPECT_EQ(state.shownRun()->Tmax, 8.0);
    EXPECT_EQ(state.labels().placeText, "Jakarta");
    EXPECT_EQ(state.VALTAB()[1].Sds, runCalculation(grid, all).classes[1].record.Sds);
}

} // namespace
} // namespace kev
