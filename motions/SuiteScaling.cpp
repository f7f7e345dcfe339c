#include "motions/SuiteScaling.h"

namespace kev {

PeriodRange rangeFromPeriod(double period) {
    return {kRangeLowerShare * period, kRangeUpperShare * period};
}

ScalingGridRead scalingGrid(std::span<const SpectrumPoint>, PeriodRange, std::span<const double>) {
    return {{}, "not made yet"};
}

SuiteScaling scaleSuite(const ScalingGrid&, std::span<const RecordSpectrum>) {
    SuiteScaling scaling;
    scaling.error = "not scaled yet";
    return scaling;
}

} // namespace kev
