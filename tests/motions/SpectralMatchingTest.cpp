#include "motions/SpectralMatching.h"

#include "TestGrid.h"
#include "motions/RecordReader.h"
#include "motions/RotD.h"
#include "motions/SyntheticRecords.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <string>
#include <vector>

namespace kev {
namespace {

// `count` periods spaced evenly in their logarithm from `lower` to `upper`.
std::vector<double> logPeriods(double lower, double upper, int count) {
    std::vector<double> periods(count);
    for (int i = 0; i < count; ++i)
        periods[i] = lower * std::pow(upper / lower, static_cast<double>(i) / (count - 1));
    return periods;
}

// A generated motion brought to rest at its end, so that it does not drift and the matching
// takes it as it is.
std::vector<double> restingNoise(std::uint64_t seed, std::size_t n) {
    NoiseMotion motion;
    motion.seed = seed;
    motion.n = n;
    std::vector<double> a = filteredNoise(motion);
    removeBaseline(a, motion.dt);
    return a;
}

std::vector<double> times(const std::vector<double>& values, double factor) {
    std::vector<double> out = values;
    for (double& v : out)
        v *= factor;
    return out;
}

// The misfits of a spectrum computed here, by the spectrum code, to the target.
double largestMisfit(const std::vector<double>& spectrum, const std::vector<double>& target) {
    double largest = 0.0;
    for (std::size_t i = 0; i < target.size(); ++i)
        largest = std::max(largest, std::fabs(spectrum[i] - target[i]) / target[i]);
    return largest;
}

constexpr double kDt = 0.01;

TEST(SpectralMatching, ARecordMatchedToItsOwnSpectrumIsLeftAsItIs) {
    const std::vector<double> a = restingNoise(3, 3000);
    const std::vector<double> periods = logPeriods(0.1, 2.0, 60);
    const std::vector<double> own = pseudoSpectrum(a, kDt, periods);
    const MatchResult r = matchComponent(a, kDt, periods, own);
    ASSERT_EQ(r.status, MatchStatus::Matched);
    EXPECT_EQ(r.iterations, 0);
    EXPECT_FALSE(r.components[0].inputBaseline.applied);
    EXPECT_EQ(r.components[0].accelerationG, a);
    EXPECT_EQ(r.maxMisfit, 0.0);
    EXPECT_TRUE(r.outside.empty());
}

// Twice its own spectrum over 100 periods: scaled first, matched by the factor 2 alone; else
// matched by wavelets within ±10 % as the spectrum code computes it
// on the returned record, at the periods matched and halfway between them; the record ends at
// rest (its final velocity below 0.1 % of its peak, its displacement below 0.5 %); its before and
// after measures are those of the records.
TEST(SpectralMatching, ARecordMatchedToTwiceItsSpectrumComesWithinTheTolerance) {
    const std::vector<double> a = restingNoise(5, 4000);
    const std::vector<double> periods = logPeriods(0.1, 2.0, 100);
    const std::vector<double> target = times(pseudoSpectrum(a, kDt, periods), 2.0);
    // Scaled first, the record is matched by its factor alone.
    const MatchResult scaled = matchComponent(a, kDt, periods, target);
    ASSERT_EQ(scaled.status, MatchStatus::Matched);
    EXPECT_NEAR(scaled.scale, 2.0, 1e-12);
    EXPECT_EQ(scaled.iterations, 0);
    EXPECT_LE(std::fabs(scaled.maxMisfit), 1e-12);
    // Without, the wavelets do it.
    MatchOptions options;
    options.scaleFirst = false;
    const MatchResult r = matchComponent(a, kDt, periods, target, options);
    ASSERT_EQ(r.status, MatchStatus::Matched);
    EXPECT_EQ(r.scale, 1.0);
    EXPECT_GE(r.iterations, 1);
    const MatchedComponent& c = r.components[0];
    ASSERT_EQ(c.accelerationG.size(), a.size());
    EXPECT_NE(c.accelerationG, a);

    const std::vector<double> matched = pseudoSpectrum(c.accelerationG, kDt, periods);
    EXPECT_LE(largestMisfit(matched, target), 0.10);
    EXPECT_EQ(matched, r.matched);
    EXPECT_LE(std::fabs(r.maxMisfit), 0.10);
    std::vector<double> between, betweenTarget;
    for (std::size_t i = 0; i + 1 < periods.size(); ++i) {
        between.push_back(std::sqrt(periods[i] * periods[i + 1]));
        betweenTarget.push_back(std::sqrt(target[i] * target[i + 1]));
    }
    EXPECT_LE(largestMisfit(pseudoSpectrum(c.accelerationG, kDt, between), betweenTarget), 0.11);

    const MotionMeasures after = measureMotion(c.accelerationG, kDt);
    EXPECT_LT(std::fabs(after.finalVelocity), 1e-3 * after.pgv);
    EXPECT_LT(std::fabs(after.finalDisplacement), 5e-3 * after.pgd);
    EXPECT_DOUBLE_EQ(c.after.pgv, after.pgv);
    EXPECT_DOUBLE_EQ(c.before.pga, measureMotion(a, kDt).pga);
    EXPECT_DOUBLE_EQ(c.durationChange,
                     (c.after.significantDuration - c.before.significantDuration) /
                         c.before.significantDuration);
    EXPECT_EQ(c.durationChanged, std::fabs(c.durationChange) > 0.2);
}

// A pair matched by its RotD100, computed again here from the returned components.
TEST(SpectralMatching, APairIsMatchedByItsMaximumDirectionSpectrum) {
    const std::vector<double> a1 = restingNoise(11, 3000);
    const std::vector<double> a2 = times(restingNoise(12, 3000), 0.6);
    const std::vector<double> periods = logPeriods(0.2, 2.0, 50);
    std::vector<double> target(periods.size());
    for (std::size_t i = 0; i < periods.size(); ++i)
        target[i] = periods[i] < 0.6 ? 1.2 : 0.72 / periods[i];
    const MatchResult r = matchPair(a1, a2, kDt, periods, target);
    ASSERT_EQ(r.status, MatchStatus::Matched);
    ASSERT_EQ(r.components.size(), 2u);
    EXPECT_TRUE(r.pair);
    std::vector<double> rotd100;
    for (const RotDValues& v :
         rotD(r.components[0].accelerationG, r.components[1].accelerationG, kDt, periods))
        rotd100.push_back(v.rotd100);
    EXPECT_LE(largestMisfit(rotd100, target), 0.10);
    EXPECT_NE(r.components[0].accelerationG, a1);
    EXPECT_NE(r.components[1].accelerationG, a2);
    EXPECT_GT(largestMisfit(r.initial, target), 0.10);
}

// Stopped at the iteration limit: not matched, and the periods said outside are exactly those
// the spectrum code finds outside on the returned record, with their misfits.
TEST(SpectralMatching, ATargetNotReachedWithinTheLimitIsSaidWithItsPeriods) {
    const std::vector<double> a = restingNoise(7, 3000);
    const std::vector<double> periods = logPeriods(0.1, 2.0, 40);
    const std::vector<double> target = times(pseudoSpectrum(a, kDt, periods), 4.0);
    for (const int limit : {0, 1}) {
        SCOPED_TRACE(limit);
        MatchOptions options;
        options.maxIterations = limit;
        options.scaleFirst = false;
        const MatchResult r = matchComponent(a, kDt, periods, target, options);
        ASSERT_EQ(r.status, MatchStatus::NotMatched);
        EXPECT_EQ(r.iterations, limit);
        const std::vector<double> sa = pseudoSpectrum(r.components[0].accelerationG, kDt, periods);
        std::vector<PeriodMisfit> outside;
        double largest = 0.0;
        for (std::size_t i = 0; i < periods.size(); ++i) {
            const double m = (sa[i] - target[i]) / target[i];
            if (std::fabs(m) > 0.10)
                outside.push_back({periods[i], m});
            if (std::fabs(m) > std::fabs(largest))
                largest = m;
        }
        ASSERT_FALSE(outside.empty());
        ASSERT_EQ(r.outside.size(), outside.size());
        for (std::size_t i = 0; i < outside.size(); ++i) {
            EXPECT_EQ(r.outside[i].period, outside[i].period);
            EXPECT_DOUBLE_EQ(r.outside[i].misfit, outside[i].misfit);
        }
        EXPECT_DOUBLE_EQ(r.maxMisfit, largest);
        if (limit == 0)
            EXPECT_EQ(r.components[0].accelerationG, a);
    }
}

TEST(SpectralMatching, ADriftingInputIsCorrectedFirstAndSaidSo) {
    std::vector<double> a = restingNoise(9, 3000);
    for (double& v : a)
        v += 0.003;
    const std::vector<double> periods = logPeriods(0.2, 2.0, 30);
    const MatchResult r = matchComponent(a, kDt, periods, std::vector<double>(30, 0.5));
    ASSERT_EQ(r.status, MatchStatus::Matched);
    const MatchedComponent& c = r.components[0];
    EXPECT_TRUE(c.inputBaseline.applied);
    EXPECT_DOUBLE_EQ(c.inputBaseline.finalVelocityBefore, c.before.finalVelocity);
    EXPECT_LT(std::fabs(c.after.finalVelocity), 1e-3 * c.after.pgv);
    EXPECT_LT(std::fabs(c.after.finalDisplacement), 5e-3 * c.after.pgd);
}

// Periods of 1 to 4 s on a record of 10 s: their wavelets reach past its ends, are cut there, and
// the record comes to drift; it is corrected while matched and said so, and still ends matched
// and at rest.
TEST(SpectralMatching, ARecordThatDriftsWhileMatchedIsCorrectedAndSaidSo) {
    const std::vector<double> a = restingNoise(4, 1000);
    const std::vector<double> periods = logPeriods(1.0, 4.0, 30);
    std::vector<double> target(periods.size());
    for (std::size_t i = 0; i < periods.size(); ++i)
        target[i] = 0.5 / periods[i];
    MatchOptions options;
    options.scaleFirst = false;
    const MatchResult r = matchComponent(a, kDt, periods, target, options);
    ASSERT_EQ(r.status, MatchStatus::Matched);
    const MatchedComponent& c = r.components[0];
    EXPECT_TRUE(c.matchBaseline);
    EXPECT_FALSE(c.inputBaseline.applied);
    EXPECT_LE(largestMisfit(pseudoSpectrum(c.accelerationG, kDt, periods), target), 0.10);
    EXPECT_LT(std::fabs(c.after.finalVelocity), 1e-6 * c.after.pgv);
    EXPECT_LT(std::fabs(c.after.finalDisplacement), 1e-4 * c.after.pgd);
}

TEST(SpectralMatching, RefusalsAndCancel) {
    const std::vector<double> a = restingNoise(3, 1000);
    const std::vector<double> periods = {0.2, 0.5, 1.0};
    EXPECT_EQ(matchComponent(a, kDt, periods, std::vector<double>{0.5, 0.0, 0.3}).status,
              MatchStatus::Refused);
    EXPECT_EQ(matchComponent(a, kDt, {}, {}).status, MatchStatus::Refused);
    EXPECT_EQ(matchComponent(a, 0.0, periods, std::vector<double>(3, 0.5)).status,
              MatchStatus::Refused);
    std::atomic<bool> stop{true};
    const MatchResult r = matchComponent(a, kDt, periods, std::vector<double>(3, 2.0), {}, &stop);
    EXPECT_EQ(r.status, MatchStatus::Cancelled);
    EXPECT_EQ(r.iterations, 0);
}

// The example suite of three pairs matched to a design-like target over 0.2 to 2.0 s: every pair
// within the tolerance; the criterion of 16.2.3.3 worked here from the components' RotD100; the
// matched files written with the common factor and read back.
TEST(SpectralMatching, ASuiteIsMatchedAndMeetsTheCriterionForMatchedMotions) {
    test::TempDir dir;
    ExampleSuite example;
    example.pairs = 3;
    example.n = 2500;
    std::filesystem::path suiteFile;
    std::string error;
    ASSERT_TRUE(writeExampleSuite(example, dir.path(), suiteFile, error)) << error;
    const std::string text = test::readFile(suiteFile);
    const SuiteRead suite = readSuiteCsv(text, dir.path());
    ASSERT_TRUE(suite.ok());
    std::vector<SpectrumPoint> curve;
    for (int i = 0; i <= 80; ++i) {
        const double t = 0.05 * i;
        curve.push_back({t, t < 0.6 ? 0.9 : 0.54 / t});
    }
    const ScalingGridRead grid = scalingGrid(curve, rangeFromPeriod(1.0));
    ASSERT_TRUE(grid.ok()) << grid.error;

    int reports = 0;
    const Progress progress{[&](int done, int total) {
        ++reports;
        EXPECT_LE(done, total);
        return true;
    }};
    SuiteMatchOptions options;
    options.threads = 2;
    const SuiteMatch m = matchSuite(suite.suite, grid.grid, options, progress);
    ASSERT_EQ(m.status, SuiteRunStatus::Done);
    EXPECT_EQ(reports, 3);
    ASSERT_EQ(m.records.size(), 3u);
    EXPECT_EQ(m.matchedCount, 3);
    EXPECT_TRUE(m.fewerThanWanted);

    std::vector<double> mean(m.periods.size(), 0.0);
    for (const MatchResult& r : m.records) {
        EXPECT_EQ(r.status, MatchStatus::Matched);
        const auto values =
            rotD(r.components[0].accelerationG, r.components[1].accelerationG, r.dt, m.periods);
        for (std::size_t k = 0; k < values.size(); ++k)
            mean[k] += values[k].rotd100 / 3.0;
    }
    double lowest = 1e9;
    for (std::size_t k = 0; k < mean.size(); ++k)
        lowest = std::min(lowest, mean[k] / m.target[k]);
    EXPECT_NEAR(m.minRatio, lowest, 1e-12);
    const double factor = lowest < 1.1 ? 1.1 / lowest : 1.0;
    EXPECT_NEAR(m.commonFactor, factor, 1e-12);
    EXPECT_NEAR(m.margin, lowest * factor - 1.1, 1e-12);
    EXPECT_GE(m.margin, -1e-12);

    const SuiteWriteResult written =
        writeMatchedRecords(suite.suite, m, dir.path(), RecordFormat::At2);
    ASSERT_EQ(written.status, SuiteRunStatus::Done);
    ASSERT_EQ(written.written.size(), 6u);
    EXPECT_EQ(written.written[1].filename(), "GM01-2-matched.AT2");
    const RecordRead back = readAt2(test::readFile(written.written[1]));
    ASSERT_TRUE(back.ok());
    ASSERT_EQ(back.record.accelerationG.size(), m.records[0].components[1].accelerationG.size());
    for (std::size_t i = 0; i < back.record.accelerationG.size(); i += 97)
        EXPECT_DOUBLE_EQ(back.record.accelerationG[i],
                         m.commonFactor * m.records[0].components[1].accelerationG[i]);

    const Progress cancel{[](int, int) { return false; }};
    options.threads = 1;
    EXPECT_EQ(matchSuite(suite.suite, grid.grid, options, cancel).status,
              SuiteRunStatus::Cancelled);
}

} // namespace
} // namespace kev
