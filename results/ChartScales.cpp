/*
 * Picks a round grid step for the period axis and the decimals its labels need, and rejects points
 * holding a NaN or an infinity.
 */
#include "results/ChartScales.h"

#include <cmath>

namespace kev {

bool finitePoint(const SpectrumPoint& p) {
    return std::isfinite(p.T) && std::isfinite(p.Sa);
}

double periodStep(double Tmax) {
    if (Tmax >= 1.0)
        return 1.0;
    // Tmax 0.5 gives base 0.1, where 0.5 / 0.1 passes.
    for (double base = std::pow(10.0, std::floor(std::log10(Tmax))); base > 0.0; base /= 10.0)
        for (const double multiple : {5.0, 2.0, 1.0})
            if (Tmax / (multiple * base) >= 4.0)
                return multiple * base;
    return Tmax;
}

int stepDecimals(double step) {
    return step >= 1.0 ? 0 : static_cast<int>(-std::floor(std::log10(step) + 1e-9));
}

} // namespace kev
