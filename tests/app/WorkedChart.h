// The chart's worked example, drawn by the pixel tests: class SD on an 855 x 520 chart, Tmax 6 s,
// TL 8 s, the scale up to 0.8 g, and a curve from (0 s, 0.288 g) to (1 s, 0.72 g).
#pragma once

#include "results/Chart.h"

namespace kev::test {

struct WorkedChart {
    WorkedChart() {
        curve.push({0.0, 0.288});
        curve.push({1.0, 0.72});
        pass.width = 855;
        pass.height = 520;
        pass.Tmax = 6;
        pass.TL = 8;
        pass.Samax = 0.8;
        pass.Kelas = 4;
        pass.values = {1.2, 2.0, 1.08, 0.6, 0.72, 0.4, 0.1111, 0.5556};
        pass.curve = curve.points();
    }
    // The pass's curve points into `curve`.
    WorkedChart(const WorkedChart&) = delete;
    WorkedChart& operator=(const WorkedChart&) = delete;

    SpectrumCurve curve;
    ChartPass pass;
};

} // namespace kev::test
