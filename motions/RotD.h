// The orientation-independent spectra of a pair of orthogonal components (Boore 2010): at every
// angle θ from 0° to 179° in 1° steps the components are combined into the motion
// a1 cos θ + a2 sin θ; RotD100 is the largest of the 180 angles' peak responses, RotD50 their
// median. The oscillator is linear, so the response at θ is u1 cos θ + u2 sin θ of the two
// components' responses: each period takes two integrations, not 180.
#pragma once

#include "motions/ResponseSpectrum.h"

#include <span>
#include <vector>

namespace kev {

// The angles combined: 0°, 1°, ..., 179°.
inline constexpr int kRotDAngles = 180;

struct RotDValues {
    double rotd50 = 0.0;  // g: the median of the 180 peaks, the mean of the 90th and 91st smallest
    double rotd100 = 0.0; // g: the largest of the 180 peaks
    int angle100 = 0;     // degrees, 0..179: the angle of the largest (the first of equal ones)
};

// RotD50 and RotD100 of the pair at each period (T = 0: of the ground accelerations). The
// components share `dt`; a shorter one is taken as at rest after its end. A period below 0 or not
// finite gives NaN.
std::vector<RotDValues> rotD(std::span<const double> acceleration1G,
                             std::span<const double> acceleration2G, double dt,
                             std::span<const double> periods, double damping = kDefaultDamping);

// The 180 angles' peaks of a trajectory (x(t), y(t)): at angle k°, max over t of
// |x cos θ + y sin θ|. By the support function of the convex hull of the points and their
// negatives, evaluated on the hull's few vertices; `peaks` has kRotDAngles entries.
void rotatedPeaks(std::span<const double> x, std::span<const double> y, std::span<double> peaks);

} // namespace kev
