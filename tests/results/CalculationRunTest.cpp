#include "results/CalculationRun.h"

#include "TestGrid.h"

#include <gtest/gtest.h>

namespace kev {
namespace {

using test::defaultSiteGrid;

RunRequest defaultRequest(int classIndex) {
    return {"106.8167", "-6.1750", "6", "Jakarta", classIndex};
}

TEST(CalculationRun, RefusalsChangeNoResult) {
    const HazardGrid grid = defaultSiteGrid();
    const struct {
        RunRequest request;
        const char* message;
    } cases[] = {
        {{"106.8167", "-6.1750", "6", "", 6}, kClassSFMessage},
        {{"106.8167", "-6.1750", "0", "", 5}, kTmaxMessage},
        {{"106.8167", "-6.1750", "nan", "", 5}, kTmaxMessage},
        {{"106.8167", "-6.1750", "-3", "", 5}, kTmaxMessage},
        {{"106.8167", "-6.1750", "20.5", "", 5}, kTmaxMessage},
        {{"106.8167", "-6.1750", "abc", "", 5}, kTmaxMessage},
        {{"106.8167", "-6.1750", "", "", 5}, kTmaxMessage},
        {{"", "-6.1750", "6", "", 5}, kCoordinateFormatMessage},
        {{"142.0", "-6.1750", "6", "", 5}, kOutOfRangeMessage},
        {{"106.8167", "-12.0", "6", "", 5}, kOutOfRangeMessage},
        // A coordinate that is no number is refused as such, not read as 0 (the equator).
        {{"106.8167", "", "6", "", 5}, kCoordinateFormatMessage},
        {{"106.8167", "-6,175", "6", "", 5}, kCoordinateFormatMessage},
        // SF is refused before anything else is looked at.
        {{"", "", "abc", "", 6}, kClassSFMessage},
    };
    for (const auto& c : cases) {
        const RunResult run = runCalculation(grid, c.request);
        EXPECT_EQ(run.refusal, c.message)
            << c.request.lonText << " " << c.request.latText << " " << c.request.tmaxText
            << " class " << c.request.classIndex;
        EXPECT_FALSE(run.ok());
        EXPECT_TRUE(run.classes.empty());
        EXPECT_TRUE(run.report.empty());
        EXPECT_EQ(run.hazard.PGA, 0.0);
    }
    // What the window keeps even from a refused run.
    const RunResult sf = runCalculation(grid, {"106.8167", "-6.1750", "7", "", 6});
    EXPECT_EQ(sf.Kelas, 6);
    EXPECT_EQ(sf.Tmax, 7.0);
    EXPECT_EQ(sf.Bujur, 106.8167);
    EXPECT_EQ(sf.Lintang, -6.175);
}

TEST(CalculationRun, AcceptedInputs) {
    const HazardGrid grid = defaultSiteGrid();
    // Blanks around a coordinate, as pasted text brings them, are dropped.
    const RunResult blanks = runCalculation(grid, {" 106.8167", " -6.1750 ", " 12.5 ", "", 4});
    ASSERT_TRUE(blanks.ok()) << blanks.refusal;
    EXPECT_EQ(blanks.Lintang, -6.175);
    EXPECT_EQ(blanks.Tmax, 12.5);
    // No class chosen counts as all classes.
    const RunResult none = runCalculation(grid, {"106.8167", "-6.1750", "1", "", -1});
    ASSERT_TRUE(none.ok());
    EXPECT_EQ(none.Kelas, 0);
    EXPECT_EQ(none.classes.size(), 5u);
    EXPECT_TRUE(runCalculation(grid, {"106.8167", "-6.1750", "20", "", 1}).ok());
    // Any Tmax above 0 is computed: the curve ends at it.
    const RunResult short_ = runCalculation(grid, {"106.8167", "-6.1750", "0.5", "", 4});
    ASSERT_TRUE(short_.ok()) << short_.refusal;
    EXPECT_NEAR(short_.classes.front().spectrum.curve.points().back().T, 0.5, 1e-9);
}

TEST(CalculationRun, OneClass) {
    const RunResult run = runCalculation(defaultSiteGrid(), defaultRequest(4));
    ASSERT_TRUE(run.ok()) << run.refusal;
    EXPECT_EQ(run.Kelas, 4);
    EXPECT_DOUBLE_EQ(run.hazard.PGA, 0.4);
    EXPECT_EQ(run.hazard.TL, 8.0);
    EXPECT_DOUBLE_EQ(run.FPGA, 1.2);
    EXPECT_DOUBLE_EQ(run.PGAm, 0.48);
    ASSERT_EQ(run.classes.size(), 1u);
    const ClassResult& sd = run.classes.front();
    EXPECT_EQ(sd.Kelas, 4);
    EXPECT_DOUBLE_EQ(sd.record.PGAm, 0.48);
    EXPECT_DOUBLE_EQ(sd.record.CR1, 0.85);
    EXPECT_DOUBLE_EQ(sd.record.Sds, 0.684);
    EXPECT_EQ(sd.spectrum.curve.size(), 123);
    EXPECT_DOUBLE_EQ(sd.spectrum.Samax, 0.7);
    EXPECT_EQ(runCalculation(defaultSiteGrid(), defaultRequest(4)).report, run.report);
}

TEST(CalculationRun, AllClasses) {
    const RunResult run = runCalculation(defaultSiteGrid(), defaultRequest(0));
    ASSERT_TRUE(run.ok());
    EXPECT_EQ(run.FPGA, 1.0);
    EXPECT_EQ(run.PGAm, run.hazard.PGA);
    ASSERT_EQ(run.classes.size(), 5u);
    const double expectedFPGA[] = {0.8, 0.9, 1.2, 1.2, 1.4};
    for (int i = 0; i < 5; ++i) {
        const ClassResult& c = run.classes[static_cast<std::size_t>(i)];
        EXPECT_EQ(c.Kelas, i + 1);
        EXPECT_DOUBLE_EQ(c.record.PGAm, expectedFPGA[i] * 0.4) << "class " << i + 1;
        EXPECT_DOUBLE_EQ(c.record.Ss, 0.9);
        EXPECT_GT(c.spectrum.curve.size(), 0);
    }
}

} // namespace
} // namespace kev
