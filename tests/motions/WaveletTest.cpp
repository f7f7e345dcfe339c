#include "motions/Wavelet.h"

#include "motions/MotionMeasures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace kev {
namespace {

constexpr double kG = 9.80665;

// The wavelet's parameters worked by hand at T = 1 s, β = 0.05: ω' = 2π sqrt(0.9975),
// γ = 1.178, Δt = atan(sqrt(0.9975) / 0.05) / ω'.
TEST(Wavelet, ParametersOfTheOneSecondOscillator) {
    const TaperedCosineWavelet w(1.0, 0.05, 4.0);
    const double wd = 2.0 * std::numbers::pi * std::sqrt(0.9975);
    EXPECT_NEAR(w.dampedFrequency(), wd, 1e-12);
    EXPECT_NEAR(w.width(), 1.178, 1e-12);
    EXPECT_NEAR(w.shift(), std::atan(std::sqrt(0.9975) / 0.05) / wd, 1e-12);
    EXPECT_NEAR(w.centre(), 4.0 - w.shift(), 1e-12);
    EXPECT_DOUBLE_EQ(w(w.centre()), 1.0);
}

// Sampled finely over its whole reach and integrated as a record (in g), the wavelet ends with
// the velocity g ∫f and the displacement g (L ∫f - ∫t f) of the closed forms, L the end time, up to
// the envelope's tails beyond the reach (below 1e-8 γ). Both are a small part of the wavelet's own
// peak velocity and displacement; the displacement's part, reach × ∫f against 1/ω'², grows towards
// long periods, whose wavelets are wide.
TEST(Wavelet, IntegratesToZeroVelocityAndDisplacement) {
    struct Case {
        double period, displacementPart;
    };
    for (const Case c :
         {Case{0.05, 1e-3}, Case{0.2, 1e-3}, Case{1.0, 1e-3}, Case{3.0, 5e-3}, Case{10.0, 2e-2}}) {
        SCOPED_TRACE(c.period);
        const TaperedCosineWavelet w(c.period, 0.05, 40.0);
        const double dt = c.period / 200.0;
        const double start = w.centre() - w.reach();
        const int n = static_cast<int>(std::ceil(2.0 * w.reach() / dt)) + 1;
        std::vector<double> a(n);
        for (int i = 0; i < n; ++i)
            a[i] = w(start + i * dt);
        const MotionMeasures m = measureMotion(a, dt);
        const double end = start + (n - 1) * dt;
        const double velocity = kG * w.integral();
        const double displacement = kG * (end * w.integral() - w.firstMoment());
        EXPECT_NEAR(m.finalVelocity, velocity, 1e-8 * kG * w.width());
        EXPECT_NEAR(m.finalDisplacement, displacement, 1e-8 * kG * w.width() * end);
        EXPECT_LT(std::fabs(m.finalVelocity), 1e-3 * m.pgv);
        EXPECT_LT(std::fabs(m.finalDisplacement), c.displacementPart * m.pgd);
    }
}

// The oscillator's response to its wavelet turns at the peak time the wavelet was made for:
// integrated by fourth-order Runge-Kutta on the wavelet's closed form, the relative velocity
// changes sign within 2 % of the period of tj.
TEST(Wavelet, TheOscillatorsResponseTurnsAtThePeakTime) {
    for (const double period : {0.1, 1.0, 5.0}) {
        SCOPED_TRACE(period);
        const double beta = 0.05, tj = 30.0;
        const TaperedCosineWavelet w(period, beta, tj);
        const double omega = 2.0 * std::numbers::pi / period;
        const auto accel = [&](double t, double u, double v) {
            return -w(t) - 2.0 * beta * omega * v - omega * omega * u;
        };
        const double h = period / 2000.0;
        double t = w.centre() - w.reach(), u = 0.0, v = 0.0;
        double nearest = 1e9;
        while (t < tj + period) {
            const double k1u = v, k1v = accel(t, u, v);
            const double k2u = v + h / 2 * k1v,
                         k2v = accel(t + h / 2, u + h / 2 * k1u, v + h / 2 * k1v);
            const double k3u = v + h / 2 * k2v,
                         k3v = accel(t + h / 2, u + h / 2 * k2u, v + h / 2 * k2v);
            const double k4u = v + h * k3v, k4v = accel(t + h, u + h * k3u, v + h * k3v);
            const double nv = v + h / 6 * (k1v + 2 * k2v + 2 * k3v + k4v);
            u += h / 6 * (k1u + 2 * k2u + 2 * k3u + k4u);
            if (v * nv < 0.0 && std::fabs(t - tj) < std::fabs(nearest))
                nearest = t - tj;
            v = nv;
            t += h;
        }
        EXPECT_LT(std::fabs(nearest), 0.02 * period);
    }
}

} // namespace
} // namespace kev
