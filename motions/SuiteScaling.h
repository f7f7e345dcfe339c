// Amplitude scaling of a suite of ground motions to a target spectrum, the procedure of ASCE 7-16
// 16.2.3 as SNI 1726:2019 section 11 adopts it: each record's own factor, then one factor common
// to the suite so that its mean spectrum reaches 90 % of the target over the period range.
#pragma once

#include "seismic/DesignSpectrum.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kev {

// The clauses each rule follows, as the outputs print them.
inline constexpr std::string_view kAdoptingClause = "SNI 1726:2019 section 11";
inline constexpr std::string_view kTargetClause = "ASCE 7-16 16.2.1";        // the MCER target
inline constexpr std::string_view kSuiteSizeClause = "ASCE 7-16 16.2.2";     // 11 motions or more
inline constexpr std::string_view kPeriodRangeClause = "ASCE 7-16 16.2.3.1"; // 0.2T to 2.0T
inline constexpr std::string_view kAmplitudeClause = "ASCE 7-16 16.2.3.2";   // mean >= 90 %

// The fewest records a suite should have, and the share of the target the mean must reach.
inline constexpr int kSuiteSizeWanted = 11;
inline constexpr double kMeanShareOfTarget = 0.9;
// The period range from the building's period: 0.2 T to 2.0 T.
inline constexpr double kRangeLowerShare = 0.2;
inline constexpr double kRangeUpperShare = 2.0;

struct PeriodRange {
    double lower = 0.0; // s
    double upper = 0.0; // s
};

// 0.2 T to 2.0 T, T the largest first-mode period of the building's two directions.
PeriodRange rangeFromPeriod(double period);

// The periods the suite is computed and scaled at, with the target there.
struct ScalingGrid {
    std::vector<double> periods; // s, rising, unique; 0 first when the target has it
    std::vector<double> target;  // g, the target at each period
    PeriodRange range;
    // The periods within the range: [first, last] indices of `periods`. The range's own ends
    // are periods of the grid (the target linearly interpolated there when they fall between its
    // points), so both ends are in the range.
    std::size_t first = 0;
    std::size_t last = 0;
};

struct ScalingGridRead {
    ScalingGrid grid;
    std::string error; // empty when the grid was made

    bool ok() const { return error.empty(); }
};

// The grid of the target curve's periods, the range's ends and `extraPeriods` (each with the
// target linearly interpolated between the curve's points). Refused when the range is empty or
// reversed, lies outside the curve's periods, an extra period lies outside them, or the target
// is not above 0 somewhere within the range.
ScalingGridRead scalingGrid(std::span<const SpectrumPoint> target, PeriodRange range,
                            std::span<const double> extraPeriods = {});

// A record's spectrum at the grid's periods: its RotD100 for a pair, the spectrum of its one
// component otherwise, with its limits.
struct RecordSpectrum {
    std::vector<double> sa; // g, at ScalingGrid::periods
    double pga = 0.0;       // g, the larger of the components' peaks
    double scaleMin = 0.25;
    double scaleMax = 4.0;
};

enum class FactorLimit { None, Min, Max };

struct ScaledRecord {
    double ownFactor = 1.0;     // minimising the mean squared log difference, before the limits
    double limitedFactor = 1.0; // within [scaleMin, scaleMax]
    FactorLimit limit = FactorLimit::None; // which limit held it
    double factor = 1.0;     // after the suite's common factor: the one the record is scaled by
    bool aboveLimit = false; // the common factor took it above scaleMax
    double scaledPga = 0.0;  // g
};

struct SuiteScaling {
    std::vector<ScaledRecord> records;
    std::vector<double> mean;     // g, the mean of the scaled spectra at every period of the grid
    double commonFactor = 1.0;    // 1 when the mean already reached 90 % of the target
    double minRatio = 0.0;        // the lowest mean / target within the range, after scaling
    double minRatioPeriod = 0.0;  // s, where it is (the first of equal ones)
    bool fewerThanWanted = false; // fewer than kSuiteSizeWanted records
    std::string error; // empty when scaled: a record without a spectrum above 0 in the range

    bool ok() const { return error.empty(); }
};

// Each record's factor f minimises the mean over the periods in the range (each period of the
// grid weighing the same) of (ln(f Sa) - ln(target))², so ln f is the mean of ln(target / Sa);
// it is then held within the record's limits. If the mean of the scaled spectra falls below 90 %
// of the target at a period in the range, every factor is multiplied by the one common factor
// that lifts the lowest ratio to exactly 90 %.
SuiteScaling scaleSuite(const ScalingGrid& grid, std::span<const RecordSpectrum> records);

} // namespace kev
