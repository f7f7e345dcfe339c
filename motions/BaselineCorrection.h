// The baseline correction of a record that drifts: a low-order polynomial fitted to its
// displacement by least squares, held to the record's final displacement and velocity, and removed
// from the acceleration by its second derivative, so that the corrected record ends at rest.
#pragma once

#include <span>
#include <vector>

namespace kev {

// The powers the polynomial may reach. It has no constant and no linear term, d(t) = Σ c_k t^k for
// k = 2..order, so that removing its second derivative from the acceleration removes exactly the
// polynomial from the displacement and leaves the record starting from rest. Its value and slope
// at the end are the record's final displacement and velocity, which takes two of its terms; the
// others fit the displacement between. A cubic is held by its ends alone.
inline constexpr int kBaselineOrderLowest = 3;
inline constexpr int kBaselineOrderHighest = 6;
inline constexpr int kBaselineOrderDefault = 5;

// When a record drifts: its final velocity beyond this part of its peak velocity, or its final
// displacement beyond this part of its peak displacement.
struct DriftLimits {
    double velocity = 0.05;
    double displacement = 0.10;
};

// What a correction did, for the outputs.
struct BaselineCorrection {
    bool applied = false;
    int order = 0;
    std::vector<double> coefficients;     // c2..c<order> in m / s^k
    double largestRemoved = 0.0;          // g, the largest acceleration taken away
    double finalVelocityBefore = 0.0;     // m/s
    double finalDisplacementBefore = 0.0; // m
    double finalVelocityAfter = 0.0;      // m/s
    double finalDisplacementAfter = 0.0;  // m
};

// Fits the polynomial of `order` (kBaselineOrderLowest..kBaselineOrderHighest; others are held to
// that range) to the displacement of `accelerationG` (g, step `dt` s) and removes its second
// derivative from the samples in place. Always applied; a record shorter than the polynomial has
// terms is left as it is.
BaselineCorrection removeBaseline(std::vector<double>& accelerationG, double dt,
                                  int order = kBaselineOrderDefault);

// True when the record's final velocity or displacement is beyond `limits`.
bool recordDrifts(std::span<const double> accelerationG, double dt, const DriftLimits& limits = {});

// removeBaseline when the record drifts; otherwise nothing is changed and `applied` is false (the
// final values before are still reported).
BaselineCorrection correctDrift(std::vector<double>& accelerationG, double dt,
                                const DriftLimits& limits = {}, int order = kBaselineOrderDefault);

} // namespace kev
