#include "motions/RotD.h"

namespace kev {

std::vector<RotDValues> rotD(std::span<const double>, std::span<const double>, double,
                             std::span<const double> periods, double) {
    return std::vector<RotDValues>(periods.size());
}

void rotatedPeaks(std::span<const double>, std::span<const double>, std::span<double> peaks) {
    for (double& peak : peaks)
        peak = 0.0;
}

} // namespace kev
