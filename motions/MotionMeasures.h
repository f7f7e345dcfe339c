// The measures of one acceleration history that say what a record is like beside its spectrum:
// its peaks, its energy (Arias intensity), its strong-motion duration and where velocity and
// displacement end. The matching reports them before and after it adjusts a record.
#pragma once

#include <span>

namespace kev {

struct MotionMeasures {
    double pga = 0.0;               // g, the largest absolute acceleration
    double pgv = 0.0;               // m/s
    double pgd = 0.0;               // m
    double ariasIntensity = 0.0;    // m/s, Ia = π / (2 g) ∫ a² dt
    double time5 = 0.0;             // s, where the normalised Husid curve reaches 5 %
    double time95 = 0.0;            // s, where it reaches 95 %
    double significantDuration = 0; // s, D5-95 = time95 - time5
    double finalVelocity = 0.0;     // m/s, at the last sample
    double finalDisplacement = 0.0; // m, at the last sample
};

// The measures of `accelerationG` (g) at the step `dt` (s). The acceleration is taken as linear
// between samples, as the response spectra take it: velocity and displacement are groundHistory's
// (velocity by the trapezoid rule, displacement the exact integral of that velocity). The Husid
// curve ∫ a² dt is summed by the trapezoid rule on the samples, and its 5 % and 95 % times read
// from it by linear interpolation between samples. A history of no energy has zero duration.
MotionMeasures measureMotion(std::span<const double> accelerationG, double dt);

// The relative change of D5-95 beyond which a matched record is said to have lost the character
// of its duration.
inline constexpr double kDurationChangeLimit = 0.20;

// (after - before) / before of the significant duration; zero when before is zero.
double durationChange(const MotionMeasures& before, const MotionMeasures& after);

} // namespace kev
