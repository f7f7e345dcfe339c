/*
 * Reduces an acceleration history to its peaks, Arias intensity, 5-95 % duration and end values.
 * groundHistory supplies velocity and displacement; one pass then takes the peaks and sums the
 * squared acceleration, whose end value must be known before timeOfLevel can look up fractions of
 * it.
 */
#include "motions/MotionMeasures.h"

#include "motions/Record.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kev {

namespace {

// The time at which the running sum `husid` first reaches `level`, linear between samples.
double timeOfLevel(const std::vector<double>& husid, double level, double dt) {
    // Expects a sum that starts at 0 and does not fall. For 0, 2, 6 at dt 0.01 and level 3 the
    // loop stops at i = 2, part is 0.25 and the time 0.0125 s.
    for (std::size_t i = 1; i < husid.size(); ++i) {
        if (husid[i] >= level) {
            const double rise = husid[i] - husid[i - 1];
            const double part = rise > 0.0 ? (level - husid[i - 1]) / rise : 0.0;
            return (static_cast<double>(i - 1) + part) * dt;
        }
    }
    return static_cast<double>(husid.size() - 1) * dt;
}

} // namespace

MotionMeasures measureMotion(std::span<const double> accelerationG, double dt) {
    MotionMeasures m;
    const std::size_t n = accelerationG.size();
    if (n == 0)
        return m;
    const GroundHistory h = groundHistory(accelerationG, dt);
    std::vector<double> husid(n, 0.0);
    for (std::size_t i = 0; i < n; ++i) {
        m.pga = std::max(m.pga, std::fabs(accelerationG[i]));
        m.pgv = std::max(m.pgv, std::fabs(h.velocity[i]));
        m.pgd = std::max(m.pgd, std::fabs(h.displacement[i]));
        if (i > 0) {
            const double a0 = accelerationG[i - 1] * kStandardGravity;
            const double a1 = accelerationG[i] * kStandardGravity;
            husid[i] = husid[i - 1] + 0.5 * dt * (a0 * a0 + a1 * a1);
        }
    }
    const double total = husid.back();
    m.ariasIntensity = std::numbers::pi / (2.0 * kStandardGravity) * total;
    // A history of zeros or of one sample has no level to look for, so its times stay zero.
    if (total > 0.0) {
        m.time5 = timeOfLevel(husid, 0.05 * total, dt);
        m.time95 = timeOfLevel(husid, 0.95 * total, dt);
        m.significantDuration = m.time95 - m.time5;
    }
    m.finalVelocity = h.velocity.back();
    m.finalDisplacement = h.displacement.back();
    return m;
}

double durationChange(const MotionMeasures& before, const MotionMeasures& after) {
    if (before.significantDuration <= 0.0)
        return 0.0;
    // From 10 s to 12 s gives 0.2; a shorter duration gives a negative change.
    return (after.significantDuration - before.significantDuration) / before.significantDuration;
}

} // namespace kev
