#include "motions/MotionMeasures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace kev {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kG = 9.80665;

// A sine of amplitude `amplitude` g and frequency `frequency` Hz lasting `duration` s from rest,
// with `before` s of zeros ahead of it and `after` s behind, at the step `dt`.
std::vector<double> sineBurst(double amplitude, double frequency, double duration, double before,
                              double after, double dt) {
    const int n = static_cast<int>(std::lround((before + duration + after) / dt)) + 1;
    std::vector<double> a(n, 0.0);
    for (int i = 0; i < n; ++i) {
        const double t = i * dt - before;
        if (t >= 0.0 && t <= duration)
            a[i] = amplitude * std::sin(2.0 * kPi * frequency * t);
    }
    return a;
}

// A sine from rest over whole cycles, worked by hand: v = A g (1 - cos ωt) / ω peaks at 2 A g / ω
// and ends at 0; d = A g (t / ω - sin ωt / ω²) grows to A g D / ω at the end, its largest;
// Ia = π / (2 g) ∫ (A g sin ωt)² dt = π g A² D / 4.
TEST(MotionMeasures, SineFromRestAgainstClosedForms) {
    const double A = 0.3, f = 2.0, D = 10.0, dt = 0.005;
    const double w = 2.0 * kPi * f;
    const MotionMeasures m = measureMotion(sineBurst(A, f, D, 0.0, 0.0, dt), dt);
    EXPECT_NEAR(m.pga, A, 1e-12);
    EXPECT_NEAR(m.pgv, 2.0 * A * kG / w, 1e-3 * 2.0 * A * kG / w);
    EXPECT_NEAR(m.finalVelocity, 0.0, 1e-12);
    EXPECT_NEAR(m.finalDisplacement, A * kG * D / w, 1e-3 * A * kG * D / w);
    EXPECT_NEAR(m.pgd, A * kG * D / w, 1e-3 * A * kG * D / w);
    // The trapezoid rule is exact for sin² over whole cycles.
    EXPECT_NEAR(m.ariasIntensity, kPi * kG * A * A * D / 4.0, 1e-9 * m.ariasIntensity);
}

// The Husid curve of the burst worked in closed form: ∫0^t sin² ωs ds = t/2 - sin 2ωt / (4ω), over
// its total D/2. The 5 % and 95 % times are its roots, found by bisection.
double husidRoot(double level, double w, double D) {
    double lo = 0.0, hi = D;
    for (int k = 0; k < 200; ++k) {
        const double mid = 0.5 * (lo + hi);
        const double h = (mid / 2.0 - std::sin(2.0 * w * mid) / (4.0 * w)) / (D / 2.0);
        (h < level ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
}

TEST(MotionMeasures, SignificantDurationOfAConstantAmplitudeBurst) {
    struct Case {
        double frequency, duration, before, after;
    };
    for (const Case c :
         {Case{2.0, 10.0, 2.0, 3.0}, Case{5.0, 4.0, 0.5, 6.0}, Case{1.0, 20.0, 0.0, 1.0}}) {
        SCOPED_TRACE(c.duration);
        const double dt = 0.005;
        const double w = 2.0 * kPi * c.frequency;
        const MotionMeasures m =
            measureMotion(sineBurst(0.2, c.frequency, c.duration, c.before, c.after, dt), dt);
        const double t5 = c.before + husidRoot(0.05, w, c.duration);
        const double t95 = c.before + husidRoot(0.95, w, c.duration);
        EXPECT_NEAR(m.time5, t5, 2e-3);
        EXPECT_NEAR(m.time95, t95, 2e-3);
        EXPECT_NEAR(m.significantDuration, t95 - t5, 2e-3);
        // Of a constant amplitude, the burst's energy grows evenly: D5-95 is 0.9 of its length,
        // within the half cycle the sine's own ripple moves it.
        EXPECT_NEAR(m.significantDuration, 0.9 * c.duration, 1.0 / w);
    }
}

TEST(MotionMeasures, ARecordAtRestHasNoDurationAndADurationChangeIsRelative) {
    const MotionMeasures m = measureMotion(std::vector<double>(100, 0.0), 0.01);
    EXPECT_EQ(m.pga, 0.0);
    EXPECT_EQ(m.ariasIntensity, 0.0);
    EXPECT_EQ(m.significantDuration, 0.0);
    MotionMeasures before, after;
    before.significantDuration = 10.0;
    after.significantDuration = 7.5;
    EXPECT_DOUBLE_EQ(durationChange(before, after), -0.25);
    EXPECT_EQ(durationChange(m, after), 0.0);
}

} // namespace
} // namespace kev
