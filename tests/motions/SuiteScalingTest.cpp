// The suite's scaling to its target, in cases worked by hand: each record's own factor (the mean
// of the logarithms of target / Sa over the range), held by its limits, then the one common
// factor that lifts the mean to 90 % of the target.

#include "motions/SuiteScaling.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace kev {
namespace {

// A target of five points; the range 0.5 to 1.5 s holds the three middle ones.
const std::vector<SpectrumPoint> kTarget = {
    {0.0, 0.4}, {0.5, 1.0}, {1.0, 0.8}, {1.5, 0.6}, {2.0, 0.4}};

ScalingGrid middleGrid() {
    const ScalingGridRead read = scalingGrid(kTarget, {0.5, 1.5});
    EXPECT_TRUE(read.ok()) << read.error;
    return read.grid;
}

// A record whose spectrum is the target times `ratios` at 0.5, 1.0 and 1.5 s (and times the
// first ratio outside them).
RecordSpectrum shaped(const ScalingGrid& grid, std::vector<double> ratios, double scaleMax = 4.0) {
    RecordSpectrum record;
    record.pga = 0.2;
    record.scaleMax = scaleMax;
    for (std::size_t j = 0; j < grid.periods.size(); ++j) {
        const std::size_t k = j < grid.first ? 0 : j > grid.last ? 2 : j - grid.first;
        record.sa.push_back(grid.target[j] * ratios[k]);
    }
    return record;
}

TEST(SuiteScaling, GridTakesTheCurveTheRangeEndsAndExtraPeriods) {
    const ScalingGrid middle = middleGrid();
    EXPECT_EQ(middle.periods, (std::vector<double>{0.0, 0.5, 1.0, 1.5, 2.0}));
    EXPECT_EQ(middle.first, 1u);
    EXPECT_EQ(middle.last, 3u);
    const std::vector<double> extra = {0.75};
    const ScalingGridRead read = scalingGrid(kTarget, {0.25, 1.75}, extra);
    ASSERT_TRUE(read.ok()) << read.error;
    const ScalingGrid& grid = read.grid;
    EXPECT_EQ(grid.periods, (std::vector<double>{0.0, 0.25, 0.5, 0.75, 1.0, 1.5, 1.75, 2.0}));
    // Linear between the curve's points: 0.4 + (1.0 - 0.4)/2, 1.0 - 0.2/2, 0.6 - 0.2/2.
    EXPECT_DOUBLE_EQ(grid.target[1], 0.7);
    EXPECT_DOUBLE_EQ(grid.target[3], 0.9);
    EXPECT_DOUBLE_EQ(grid.target[6], 0.5);
    EXPECT_EQ(grid.first, 1u);
    EXPECT_EQ(grid.last, 6u);
    const PeriodRange fromPeriod = rangeFromPeriod(1.5);
    EXPECT_DOUBLE_EQ(fromPeriod.lower, 0.3);
    EXPECT_DOUBLE_EQ(fromPeriod.upper, 3.0);
    // The range printed and written is the one typed: 0.2 x 0.9 s is 0.18 s to the last bit
    // (0.2 * 0.9 in doubles is 0.18000000000000002).
    EXPECT_EQ(rangeFromPeriod(0.9).lower, 0.18);
}

TEST(SuiteScaling, GridRefusesRangesItCannotScaleOver) {
    const std::vector<SpectrumPoint> zeroTail = {{0.0, 0.4}, {1.0, 0.4}, {2.0, 0.0}};
    struct Case {
        std::vector<SpectrumPoint> target;
        PeriodRange range;
        std::vector<double> extra;
        const char* words;
    };
    const Case cases[] = {
        {kTarget, {1.0, 1.0}, {}, "empty or reversed"},
        {kTarget, {1.5, 0.5}, {}, "empty or reversed"},
        {kTarget, {0.5, 2.5}, {}, "outside the target's periods"},
        {kTarget, {0.5, 1.5}, {3.0}, "the period 3 s lies outside"},
        {zeroTail, {0.5, 2.0}, {}, "not above 0 g at 2 s"},
    };
    for (const Case& c : cases) {
        const ScalingGridRead read = scalingGrid(c.target, c.range, c.extra);
        ASSERT_FALSE(read.ok()) << c.words;
        EXPECT_NE(read.error.find(c.words), std::string::npos) << read.error;
    }
}

TEST(SuiteScaling, OneRecordCases) {
    const ScalingGrid grid = middleGrid();
    struct Case {
        const char* name;
        std::vector<double> ratios;
        double scaleMax;
        double own;
        FactorLimit limit;
        double factor;
        double common;
        double minRatio;
        double minRatioPeriod;
    };
    const Case cases[] = {
        // Half the target everywhere: factor 2, the mean is the target.
        {"half", {0.5, 0.5, 0.5}, 4.0, 2.0, FactorLimit::None, 2.0, 1.0, 1.0, 0.5},
        // An eighth: its own 8 is held at 4, the mean is half the target, lifted by 1.8.
        {"an eighth", {0.125, 0.125, 0.125}, 4.0, 8.0, FactorLimit::Max, 7.2, 1.8, 0.9, 0.5},
        // Ten times: 0.1 is held at 0.25.
        {"ten times", {10, 10, 10}, 4.0, 0.1, FactorLimit::Min, 0.25, 1.0, 2.5, 0.5},
        // (ln 2 + ln 2 + ln 8)/3 = ln 32^(1/3); the mean at 1.5 s is 32^(1/3)/8 of the target,
        // lifted to 0.9: the factor is 0.9 * 8 whatever the own factor was.
        {"shaped",
         {0.5, 0.5, 0.125},
         4.0,
         std::cbrt(32.0),
         FactorLimit::None,
         7.2,
         0.9 * 8.0 / std::cbrt(32.0),
         0.9,
         1.5},
        // Held by an upper limit of its own, 1.5, then lifted by 0.9 / 0.75.
        {"own limit", {0.5, 0.5, 0.5}, 1.5, 2.0, FactorLimit::Max, 1.8, 1.2, 0.9, 0.5},
    };
    for (const Case& c : cases) {
        const std::vector<RecordSpectrum> records = {shaped(grid, c.ratios, c.scaleMax)};
        const SuiteScaling scaling = scaleSuite(grid, records);
        ASSERT_TRUE(scaling.ok()) << c.name << scaling.error;
        const ScaledRecord& r = scaling.records[0];
        EXPECT_NEAR(r.ownFactor, c.own, 1e-12) << c.name;
        EXPECT_EQ(r.limit, c.limit) << c.name;
        EXPECT_NEAR(r.factor, c.factor, 1e-12) << c.name;
        EXPECT_EQ(r.aboveLimit, c.factor > c.scaleMax + 1e-12) << c.name;
        EXPECT_NEAR(r.scaledPga, 0.2 * c.factor, 1e-12) << c.name;
        EXPECT_NEAR(scaling.commonFactor, c.common, 1e-12) << c.name;
        EXPECT_NEAR(scaling.minRatio, c.minRatio, 1e-12) << c.name;
        EXPECT_DOUBLE_EQ(scaling.minRatioPeriod, c.minRatioPeriod) << c.name;
        EXPECT_TRUE(scaling.fewerThanWanted);
        for (std::size_t j = 0; j < grid.periods.size(); ++j)
            EXPECT_NEAR(scaling.mean[j], c.factor * records[0].sa[j], 1e-12) << c.name;
    }
}

// Two records: A at half the target throughout (own factor 2), B at the target but a quarter
// of it at 1.5 s (own factor 4^(1/3)). The mean at 1.5 s is (2 * 0.5 + 4^(1/3) * 0.25) / 2 =
// (1 + 4^(-2/3)) / 2 of the target, the lowest; the common factor 0.9 / that lifts it to 90 %.
TEST(SuiteScaling, TwoRecordsLiftedTogether) {
    const ScalingGrid grid = middleGrid();
    const std::vector<RecordSpectrum> records = {shaped(grid, {0.5, 0.5, 0.5}),
                                                 shaped(grid, {1.0, 1.0, 0.25})};
    const SuiteScaling scaling = scaleSuite(grid, records);
    ASSERT_TRUE(scaling.ok()) << scaling.error;
    const double ownB = std::cbrt(4.0);
    const double lowest = (1.0 + std::pow(4.0, -2.0 / 3.0)) / 2.0;
    const double common = 0.9 / lowest;
    EXPECT_NEAR(scaling.records[0].ownFactor, 2.0, 1e-12);
    EXPECT_NEAR(scaling.records[1].ownFactor, ownB, 1e-12);
    EXPECT_NEAR(scaling.commonFactor, common, 1e-12);
    EXPECT_NEAR(scaling.records[0].factor, 2.0 * common, 1e-12);
    EXPECT_NEAR(scaling.records[1].factor, ownB * common, 1e-12);
    EXPECT_DOUBLE_EQ(scaling.minRatio, 0.9);
    EXPECT_DOUBLE_EQ(scaling.minRatioPeriod, 1.5);
    // At 0.5 s the mean is (2 * 0.5 + 4^(1/3)) / 2 * common of the target.
    EXPECT_NEAR(scaling.mean[1] / grid.target[1], (1.0 + ownB) / 2.0 * common, 1e-12);
    // Both held at 1.5 first, the mean at 1.5 s is 1.5 * (0.5 + 0.25) / 2, lifted by
    // 0.9 / 0.5625 = 1.6 to 2.4 each, above their limit.
    const std::vector<RecordSpectrum> held = {shaped(grid, {0.5, 0.5, 0.5}, 1.5),
                                              shaped(grid, {1.0, 1.0, 0.25}, 1.5)};
    const SuiteScaling limited = scaleSuite(grid, held);
    ASSERT_TRUE(limited.ok());
    EXPECT_EQ(limited.records[0].limit, FactorLimit::Max);
    EXPECT_EQ(limited.records[1].limit, FactorLimit::Max);
    EXPECT_NEAR(limited.commonFactor, 1.6, 1e-12);
    EXPECT_NEAR(limited.records[0].factor, 2.4, 1e-12);
    EXPECT_TRUE(limited.records[0].aboveLimit);
}

TEST(SuiteScaling, ElevenRecordsAreEnoughAndDeadRecordsAreRefused) {
    const ScalingGrid grid = middleGrid();
    std::vector<RecordSpectrum> records(11, shaped(grid, {0.5, 0.5, 0.5}));
    EXPECT_FALSE(scaleSuite(grid, records).fewerThanWanted);
    records.pop_back();
    EXPECT_TRUE(scaleSuite(grid, records).fewerThanWanted);
    records.push_back(shaped(grid, {0.5, 0.0, 0.5}));
    const SuiteScaling dead = scaleSuite(grid, records);
    EXPECT_FALSE(dead.ok());
    EXPECT_NE(dead.error.find("record 11"), std::string::npos) << dead.error;
    EXPECT_NE(dead.error.find("at 1 s"), std::string::npos) << dead.error;
    EXPECT_FALSE(scaleSuite(grid, {}).ok());
}

} // namespace
} // namespace kev
