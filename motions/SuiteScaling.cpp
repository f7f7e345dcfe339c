/*
 * Scales a suite of response spectra to a target spectrum over a period range. scalingGrid comes
 * first: it merges the target's periods, the range's ends and the extra periods into one rising
 * list with the target's value at each, and checks what scaleSuite later divides by. scaleSuite
 * then gives each record its own factor, holds it to the record's limits, and raises all factors
 * together if the mean spectrum falls too far below the target. Both report a refusal as a
 * sentence in their result rather than throwing.
 */
#include "motions/SuiteScaling.h"

#include "data/Format.h"

#include <algorithm>
#include <cmath>

namespace kev {

// scalingGrid compares periods exactly, so a lower end one rounding step away from a target period
// would enter the grid as a second point beside it.
PeriodRange rangeFromPeriod(double period) {
    // 0.2 is no binary fraction: 0.2 * 0.9 is 0.18000000000000002, T / 5 the double nearest 0.18.
    return {period / (1.0 / kRangeLowerShare), kRangeUpperShare * period};
}

namespace {

// The curve's value at `period`, linear between its points; the first of points at one period.
double interpolate(std::span<const SpectrumPoint> curve, double period) {
    for (std::size_t i = 0; i < curve.size(); ++i) {
        if (curve[i].T == period)
            return curve[i].Sa;
        // The strict comparisons keep two points at one period from being a segment, so the
        // division is never by zero. Between (0.2, 1.0) and (0.4, 0.5), period 0.3 has share 0.5
        // and gives 0.75.
        if (i + 1 < curve.size() && curve[i].T < period && period < curve[i + 1].T) {
            const double share = (period - curve[i].T) / (curve[i + 1].T - curve[i].T);
            return curve[i].Sa + share * (curve[i + 1].Sa - curve[i].Sa);
        }
    }
    // Reached for a period outside the curve; scalingGrid refuses such periods before it
    // interpolates.
    return 0.0;
}

} // namespace

ScalingGridRead scalingGrid(std::span<const SpectrumPoint> target, PeriodRange range,
                            std::span<const double> extraPeriods) {
    ScalingGridRead read;
    if (target.size() < 2)
        return {{}, "the target has fewer than two points"};
    // Written as a negated >= so that a NaN period is refused too. Equal neighbours pass: they
    // make a step in the target.
    for (std::size_t i = 1; i < target.size(); ++i)
        if (!(target[i].T >= target[i - 1].T))
            return {{}, "the target's periods do not rise"};
    const double lowest = target.front().T;
    const double highest = target.back().T;
    const auto within = [&](double period) { return period >= lowest && period <= highest; };
    if (!(range.lower < range.upper) || !std::isfinite(range.lower) || !std::isfinite(range.upper))
        return {{},
                "the period range " + formatShortest(range.lower) + " to " +
                    formatShortest(range.upper) + " s is empty or reversed"};
    if (!within(range.lower) || !within(range.upper))
        return {{},
                "the period range " + formatShortest(range.lower) + " to " +
                    formatShortest(range.upper) + " s lies outside the target's periods, " +
                    formatShortest(lowest) + " to " + formatShortest(highest) + " s"};
    ScalingGrid& grid = read.grid;
    grid.range = range;
    for (const SpectrumPoint& point : target)
        grid.periods.push_back(point.T);
    grid.periods.push_back(range.lower);
    grid.periods.push_back(range.upper);
    for (const double period : extraPeriods) {
        if (!within(period))
            return {{},
                    "the period " + formatShortest(period) + " s lies outside the target's " +
                        "periods, " + formatShortest(lowest) + " to " + formatShortest(highest) +
                        " s"};
        grid.periods.push_back(period);
    }
    // Merging equal periods makes each count once in the mean of logarithms. Target periods 0.1,
    // 0.5 and 1.0 with the range 0.2 to 1.0 give 0.1, 0.2, 0.5, 1.0, so `first` is 1 and `last` is
    // 3.
    std::sort(grid.periods.begin(), grid.periods.end());
    grid.periods.erase(std::unique(grid.periods.begin(), grid.periods.end()), grid.periods.end());
    for (const double period : grid.periods)
        grid.target.push_back(interpolate(target, period));
    // Exact search succeeds because both ends were put into the list themselves and passed the
    // finite check.
    grid.first = static_cast<std::size_t>(
        std::find(grid.periods.begin(), grid.periods.end(), range.lower) - grid.periods.begin());
    grid.last = static_cast<std::size_t>(
        std::find(grid.periods.begin(), grid.periods.end(), range.upper) - grid.periods.begin());
    // scaleSuite divides by these values and takes logarithms of them. Outside the range the
    // target may be 0.
    for (std::size_t j = grid.first; j <= grid.last; ++j)
        if (!(grid.target[j] > 0.0))
            return {{},
                    "the target is not above 0 g at " + formatShortest(grid.periods[j]) +
                        " s, within the period range"};
    return read;
}

SuiteScaling scaleSuite(const ScalingGrid& grid, std::span<const RecordSpectrum> records) {
    SuiteScaling scaling;
    if (records.empty()) {
        scaling.error = "the suite has no record";
        return scaling;
    }
    const std::size_t periods = grid.periods.size();
    const double inRange = static_cast<double>(grid.last - grid.first + 1);
    scaling.records.resize(records.size());
    for (std::size_t k = 0; k < records.size(); ++k) {
        const RecordSpectrum& record = records[k];
        if (record.sa.size() != periods) {
            scaling.error = "record " + formatInt(static_cast<long long>(k) + 1, 0) +
                            " has no spectrum at the grid's periods";
            return scaling;
        }
        double sum = 0.0;
        for (std::size_t j = grid.first; j <= grid.last; ++j) {
            // One zero or infinite value would make the logarithm infinite and spoil the record's
            // factor, so it is refused with its period.
            if (!(record.sa[j] > 0.0) || !std::isfinite(record.sa[j])) {
                scaling.error = "record " + formatInt(static_cast<long long>(k) + 1, 0) +
                                " has no response above 0 g at " + formatShortest(grid.periods[j]) +
                                " s, within the period range";
                return scaling;
            }
            sum += std::log(grid.target[j] / record.sa[j]);
        }
        ScaledRecord& scaled = scaling.records[k];
        // The geometric mean of target over record, which makes the mean logarithmic difference in
        // the range zero: ratios 1 and 4 give 2. Each grid period weighs the same, so closely
        // spaced periods pull harder.
        scaled.ownFactor = std::exp(sum / inRange);
        // std::clamp needs scaleMin no greater than scaleMax. An own factor of 5 with a maximum of
        // 4 becomes 4, and the limit is noted as Max.
        scaled.limitedFactor = std::clamp(scaled.ownFactor, record.scaleMin, record.scaleMax);
        scaled.limit = scaled.ownFactor < record.scaleMin   ? FactorLimit::Min
                       : scaled.ownFactor > record.scaleMax ? FactorLimit::Max
                                                            : FactorLimit::None;
        scaled.factor = scaled.limitedFactor;
    }
    // Averages over the whole grid, not just the range, with the factors as they stand; it must
    // run again once the common factor has changed them.
    const auto meanOf = [&] {
        scaling.mean.assign(periods, 0.0);
        for (std::size_t k = 0; k < records.size(); ++k)
            for (std::size_t j = 0; j < periods; ++j)
                scaling.mean[j] += scaling.records[k].factor * records[k].sa[j];
        for (double& value : scaling.mean)
            value /= static_cast<double>(records.size());
    };
    meanOf();
    scaling.minRatio = scaling.mean[grid.first] / grid.target[grid.first];
    scaling.minRatioPeriod = grid.periods[grid.first];
    for (std::size_t j = grid.first + 1; j <= grid.last; ++j) {
        const double ratio = scaling.mean[j] / grid.target[j];
        // The strict comparison keeps the shortest period when ratios tie.
        if (ratio < scaling.minRatio) {
            scaling.minRatio = ratio;
            scaling.minRatioPeriod = grid.periods[j];
        }
    }
    if (scaling.minRatio < kMeanShareOfTarget) {
        // A lowest ratio of 0.75 against a share of 0.9 gives 1.2. The same factor for all keeps
        // the records' proportions to each other, but it can carry one past its maximum: 4 becomes
        // 4.8.
        scaling.commonFactor = kMeanShareOfTarget / scaling.minRatio;
        for (ScaledRecord& scaled : scaling.records)
            scaled.factor *= scaling.commonFactor;
        meanOf();
        // Every ratio grows by the same factor: the lowest stays where it was, at 90 %.
        scaling.minRatio = kMeanShareOfTarget;
    }
    // Runs after the common factor, since both results depend on the final factor. Passing the
    // maximum is only flagged here, not cut back.
    for (std::size_t k = 0; k < records.size(); ++k) {
        ScaledRecord& scaled = scaling.records[k];
        scaled.aboveLimit = scaled.factor > records[k].scaleMax;
        scaled.scaledPga = scaled.factor * records[k].pga;
    }
    scaling.fewerThanWanted = static_cast<int>(records.size()) < kSuiteSizeWanted;
    return scaling;
}

} // namespace kev
