// The chart of a suite of ground-motion records against its target, drawn on a Canvas: the
// spectrum of each record after scaling in grey, the suite's mean, the MCER target, 90 % of it
// (the least the mean may reach over the period range) and the range's ends.
#pragma once

#include "results/Canvas.h"
#include "results/ProjectBlock.h"
#include "seismic/DesignSpectrum.h"

#include <span>
#include <string>
#include <vector>

namespace kev {

// What a record's spectrum on the chart is: the record times its factor, or the record changed
// until its spectrum follows the target.
enum class RecordCurveKind { Scaled, Matched };

// What the chart shows, as plain curves of period (s) and pseudo-acceleration (g).
struct MotionsChart {
    std::span<const SpectrumPoint> target; // the MCER curve
    double rangeLow = 0.0;                 // s, the period range's ends
    double rangeHigh = 0.0;
    // The spectra of the records as scaled (or matched): RotD100 of a pair, the spectrum of a
    // single component.
    std::vector<std::span<const SpectrumPoint>> records;
    RecordCurveKind recordKind = RecordCurveKind::Scaled;
    std::span<const SpectrumPoint> mean; // the suite's mean of the curves above
    // The fraction of the target the mean must reach over the range, drawn dashed: 0.9 for a
    // scaled suite.
    double targetFraction = 0.9;
    std::string caption; // a line below the legend (the site and the suite); may be empty
    ReportLanguage language = ReportLanguage::Indonesian;
};

// The colours of the chart's curves, for the window's legend and for tests.
inline constexpr Rgb kRecordGrey{160, 160, 160};
inline constexpr Rgb kMeanBlack{0, 0, 0};
inline constexpr Rgb kTargetRed{220, 0, 0};
inline constexpr Rgb kRangeBlue{0, 90, 200};

// Draws the chart on a canvas of `width` x `height` pixels over whatever it shows. The period
// axis runs from 0 to the target's last period, the acceleration axis from 0 to a round value
// above every curve at those periods. Points that are not finite are left out; nothing is drawn
// for a target of fewer than two points or with no value above 0 g.
void drawMotionsChart(Canvas& canvas, int width, int height, const MotionsChart& chart);

// The top of the acceleration axis drawMotionsChart uses: a round value (1, 2, 2.5 or 5 times a
// power of ten, a whole number of steps of the grid) at or above the largest finite value of
// `chart`'s curves at periods up to the target's last; 0 when there is none above 0.
double motionsChartTop(const MotionsChart& chart);

} // namespace kev
