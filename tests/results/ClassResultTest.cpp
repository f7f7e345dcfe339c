// One class of a run keeps each value once; what the window shows of it (valrec) is a view.

#include "results/CalculationRun.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kev {
namespace {

// A class result made by hand, every value a different number: the view puts each in its place.
TEST(ClassResult, TheRecordIsAViewOfTheStoredValues) {
    ClassResult result;
    result.Kelas = 4;
    result.hazard = {0.5, 1.1, 0.45, 0.93, 0.88, 12};
    result.FPGA = 1.1;
    result.spectrum.values = {1.06, 1.85, 1.166, 0.8325, 0.7773, 0.555, 0.1428, 0.714};
    const valrec r = result.record();
    const std::pair<double, double> fields[] = {
        {r.PGA, 0.5},    {r.Ss, 1.1},    {r.S1, 0.45},   {r.CRs, 0.93},
        {r.CR1, 0.88},   {r.TL, 12},     {r.FPGA, 1.1},  {r.PGAm, 0.55},
        {r.Fa, 1.06},    {r.Fv, 1.85},   {r.Sms, 1.166}, {r.Sm1, 0.8325},
        {r.Sds, 0.7773}, {r.Sd1, 0.555}, {r.T0, 0.1428}, {r.Ts, 0.714},
    };
    for (std::size_t i = 0; i < std::size(fields); ++i)
        EXPECT_DOUBLE_EQ(fields[i].first, fields[i].second) << i;
    // The values a run does not have stay so: no PGA, no FPGA and no PGAm.
    result.hazard.PGA = std::nan("");
    result.FPGA = std::nan("");
    EXPECT_TRUE(std::isnan(result.PGAm()));
    EXPECT_TRUE(std::isnan(result.record().PGAm));
}

// A run's classes hold the site's values and each class's own FPGA: SNI 1726:2019's FPGA table
// at PGA = 0.4 g gives 0.8, 0.9, 1.2, 1.2 and 1.4 for SA to SE.
TEST(ClassResult, EveryClassOfARunHoldsTheSiteAndItsOwnFpga) {
    SiteRequest query;
    query.Kelas = kAllClasses;
    query.Tmax = 6.0;
    query.enteredValues = EnteredValues{0.9, 0.3, 8.0, 0.4};
    RunResult run;
    computeRun(HazardGrid{}, query, run);
    ASSERT_EQ(run.classes.size(), 5u);
    const double fpga[] = {0.8, 0.9, 1.2, 1.2, 1.4};
    for (std::size_t i = 0; i < 5; ++i) {
        const ClassResult& c = run.classes[i];
        EXPECT_EQ(c.Kelas, static_cast<int>(i) + 1);
        EXPECT_EQ(c.hazard.Ss, 0.9);
        EXPECT_EQ(c.hazard.S1, 0.3);
        EXPECT_EQ(c.hazard.TL, 8.0);
        EXPECT_EQ(c.hazard.PGA, 0.4);
        EXPECT_DOUBLE_EQ(c.FPGA, fpga[i]) << i;
        EXPECT_DOUBLE_EQ(c.PGAm(), fpga[i] * 0.4) << i;
    }
}

} // namespace
} // namespace kev
