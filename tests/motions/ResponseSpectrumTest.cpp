// Response spectra against closed forms of the damped oscillator: the step response, the steady
// state under a harmonic ground motion, the free vibration after a short pulse, the rigid and
// the very soft oscillator.

#include "motions/ResponseSpectrum.h"
#include "motions/Record.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace kev {
namespace {

constexpr double kPi = std::numbers::pi;

std::vector<double> harmonic(double amplitude, double omega, double dt, std::size_t n) {
    std::vector<double> a(n);
    for (std::size_t i = 0; i < n; ++i)
        a[i] = amplitude * std::sin(omega * dt * static_cast<double>(i));
    return a;
}

// A constant ground acceleration A from rest: u(t) = -(A/ω²) [1 - e^{-ζωt} (cos ωd t +
// ζ/√(1-ζ²) sin ωd t)]. The excitation is linear between samples, so the recurrence must give
// it to rounding at every sample, whatever ωΔt.
TEST(ResponseSpectrum, StepResponseIsExactAtEverySample) {
    struct Case {
        double period;
        double dt;
        double damping;
    };
    const Case cases[] = {
        {0.02, 0.01, 0.05}, // ωΔt = 3.1
        {0.1, 0.01, 0.05},  // 0.63
        {0.13, 0.01, 0.02}, // 0.48
        {1.0, 0.01, 0.05},  // 0.063
        {4.0, 0.005, 0.10}, // 0.0079
        {100.0, 0.01, 0.05}, {0.5, 0.02, 0.0},
    };
    constexpr double kA = 0.3;
    for (const Case& c : cases) {
        const double omega = 2.0 * kPi / c.period;
        const double omegaD = omega * std::sqrt(1.0 - c.damping * c.damping);
        const std::size_t n = 3000;
        const std::vector<double> a(n, kA);
        const std::vector<double> u = relativeDisplacement(a, c.dt, c.period, c.damping);
        const double scale = kA / (omega * omega);
        double worst = 0.0;
        for (std::size_t i = 0; i < n; ++i) {
            const double t = c.dt * static_cast<double>(i);
            const double expected =
                -scale * (1.0 - std::exp(-c.damping * omega * t) *
                                    (std::cos(omegaD * t) +
                                     c.damping / std::sqrt(1.0 - c.damping * c.damping) *
                                         std::sin(omegaD * t)));
            worst = std::max(worst, std::fabs(u[i] - expected));
        }
        EXPECT_LT(worst, 1e-9 * scale) << "T " << c.period << " dt " << c.dt;
    }
}

// A ground acceleration rising steadily, a = s t, is linear between samples too: once the
// free vibration has died the oscillator lags the ground by u = -(s/ω²)(t - 2ζ/ω).
TEST(ResponseSpectrum, RampResponseSettlesOnItsParticularSolution) {
    struct Case {
        double period;
        double dt;
        double damping;
        std::size_t settled; // samples after which e^{-ζωt} is below 1e-12
    };
    const Case cases[] = {
        {0.05, 0.01, 0.05, 500}, // ωΔt = 1.3
        {0.1, 0.01, 0.10, 500},  // 0.63
        {1.0, 0.01, 0.05, 9000}, // 0.063
    };
    constexpr double kSlope = 0.02; // g/s
    for (const Case& c : cases) {
        const double omega = 2.0 * kPi / c.period;
        const std::size_t n = c.settled + 500;
        std::vector<double> a(n);
        for (std::size_t i = 0; i < n; ++i)
            a[i] = kSlope * c.dt * static_cast<double>(i);
        const std::vector<double> u = relativeDisplacement(a, c.dt, c.period, c.damping);
        for (std::size_t i = c.settled; i < n; i += 7) {
            const double t = c.dt * static_cast<double>(i);
            const double expected = -(kSlope / (omega * omega)) * (t - 2.0 * c.damping / omega);
            EXPECT_NEAR(u[i], expected, 1e-9 * std::fabs(expected)) << "T " << c.period;
        }
    }
}

// The coefficients of one step are one smooth function of the period: either side of the
// ωΔt where their computation changes they agree.
TEST(ResponseSpectrum, StepCoefficientsAreContinuous) {
    const double dt = 0.01;
    const double edge = 2.0 * kPi * dt / 0.5; // the period where ωΔt = 0.5
    const OscillatorStep below = oscillatorStep(edge * (1.0 - 1e-9), 0.05, dt);
    const OscillatorStep above = oscillatorStep(edge * (1.0 + 1e-9), 0.05, dt);
    const double pairs[][2] = {{below.a11, above.a11}, {below.a12, above.a12},
                               {below.a21, above.a21}, {below.a22, above.a22},
                               {below.b11, above.b11}, {below.b12, above.b12},
                               {below.b21, above.b21}, {below.b22, above.b22}};
    for (const auto& pair : pairs)
        EXPECT_NEAR(pair[0], pair[1], 1e-7 * std::max(std::fabs(pair[0]), 1e-6))
            << pair[0] << " " << pair[1];
}

// ü + 2ζωu̇ + ω²u = -A sin Ωt: once the transient has died, |u| = A / √((ω²-Ω²)² +
// (2ζωΩ)²); at resonance u = A/(2ζω²) cos Ωt.
TEST(ResponseSpectrum, HarmonicSteadyStateAtAndOffResonance) {
    constexpr double kPeriod = 1.0;
    constexpr double kDamping = 0.05;
    constexpr double kA = 0.1;
    constexpr double kDt = 0.001;
    const double omega = 2.0 * kPi / kPeriod;
    for (const double ratio : {0.5, 1.0, 1.5, 3.0}) {
        const double forcing = ratio * omega;
        const std::size_t n = 40000; // 40 s; the transient falls by e^{-ζωt}, to 1e-4 by 30 s
        const std::vector<double> a = harmonic(kA, forcing, kDt, n);
        const std::vector<double> u = relativeDisplacement(a, kDt, kPeriod, kDamping);
        const double amplitude =
            kA / std::hypot(omega * omega - forcing * forcing, 2.0 * kDamping * omega * forcing);
        double tail = 0.0;
        for (std::size_t i = 30000; i < n; ++i)
            tail = std::max(tail, std::fabs(u[i]));
        EXPECT_NEAR(tail, amplitude, 5e-4 * amplitude) << "Ω/ω " << ratio;
        if (ratio == 1.0)
            for (std::size_t i = 30000; i < n; i += 37)
                EXPECT_NEAR(u[i], amplitude * std::cos(forcing * kDt * static_cast<double>(i)),
                            1e-3 * amplitude);
    }
}

// At resonance the response grows towards its steady amplitude without overshoot, so the
// spectrum of a long harmonic record is ω² A/(2ζω²) = A/(2ζ): 1 g for 0.1 g at 5 %.
TEST(ResponseSpectrum, SpectrumAtResonanceIsAmplitudeOverTwiceDamping) {
    const double omega = 2.0 * kPi;
    const std::vector<double> a = harmonic(0.1, omega, 0.001, 40000);
    const std::vector<double> periods = {1.0};
    const std::vector<double> sa = pseudoSpectrum(a, 0.001, periods, 0.05);
    ASSERT_EQ(sa.size(), 1u);
    EXPECT_NEAR(sa[0], 1.0, 1e-3);
}

// A triangle of height P over two steps gives the oscillator the velocity -P dt at t = dt;
// then it swings freely: u = -(P dt/ωd) e^{-ζω(t-dt)} sin ωd (t-dt). Its first peak is at
// τ* = atan(√(1-ζ²)/ζ)/ωd after the pulse, negative, with Sa = ω P dt e^{-ζωτ*}.
TEST(ResponseSpectrum, FreeVibrationAfterShortPulse) {
    constexpr double kDt = 0.0005;
    constexpr double kP = 0.4;
    constexpr double kDamping = 0.05;
    constexpr double kPeriod = 1.0;
    const double omega = 2.0 * kPi / kPeriod;
    const double omegaD = omega * std::sqrt(1.0 - kDamping * kDamping);
    std::vector<double> a(12000, 0.0);
    a[1] = kP;
    const double impulse = kP * kDt;
    const std::vector<double> u = relativeDisplacement(a, kDt, kPeriod, kDamping);
    for (std::size_t i = 200; i < a.size(); i += 13) {
        const double tau = kDt * static_cast<double>(i) - kDt;
        const double expected =
            -(impulse / omegaD) * std::exp(-kDamping * omega * tau) * std::sin(omegaD * tau);
        EXPECT_NEAR(u[i], expected, 1e-4 * impulse / omegaD) << "t " << tau + kDt;
    }
    const double peakTau = std::atan(std::sqrt(1.0 - kDamping * kDamping) / kDamping) / omegaD;
    const std::vector<double> periods = {kPeriod};
    const auto peaks = peakResponses(a, kDt, periods, kDamping);
    ASSERT_EQ(peaks.size(), 1u);
    EXPECT_NEAR(peaks[0].sa, omega * impulse * std::exp(-kDamping * omega * peakTau),
                1e-4 * omega * impulse);
    EXPECT_NEAR(peaks[0].peakTime, kDt + peakTau, 1.5 * kDt);
    EXPECT_EQ(peaks[0].sign, -1);
    EXPECT_LT(peaks[0].displacement, 0.0);
}

// T = 0 is the rigid oscillator: the peak ground acceleration, where and with which sign.
TEST(ResponseSpectrum, ZeroPeriodGivesPeakGroundAcceleration) {
    struct Case {
        std::vector<double> a;
        double pga;
        double time;
        int sign;
    };
    const Case cases[] = {
        {{0.0, 0.1, -0.3, 0.2}, 0.3, 0.02, -1},
        {{0.05, 0.25, 0.25, -0.1}, 0.25, 0.01, 1}, // the first of equal peaks
        {{0.0, 0.0, 0.0}, 0.0, 0.0, 0},
    };
    const std::vector<double> periods = {0.0};
    for (const Case& c : cases) {
        const auto peaks = peakResponses(c.a, 0.01, periods);
        EXPECT_DOUBLE_EQ(peaks[0].sa, c.pga);
        EXPECT_DOUBLE_EQ(peaks[0].peakTime, c.time);
        EXPECT_EQ(peaks[0].sign, c.sign);
        EXPECT_DOUBLE_EQ(pseudoSpectrum(c.a, 0.01, periods)[0], c.pga);
    }
}

// A very soft oscillator stays where it was while the ground moves: u = -(ground
// displacement), and Sa = ω² max|u| vanishes. For one cycle of A sin Ωt the ground moves by
// (A/Ω)(t - sin(Ωt)/Ω), and stays at A Tp/Ω after it. (The damper drags the mass along by a
// share of the order of ζωt, so the period is very long indeed.)
TEST(ResponseSpectrum, VeryLongPeriodFollowsGroundDisplacement) {
    constexpr double kA = 0.2;
    constexpr double kPulse = 1.0;
    constexpr double kDt = 0.001;
    const double forcing = 2.0 * kPi / kPulse;
    std::vector<double> a(10000, 0.0); // 10 s
    for (std::size_t i = 0; i < 1000; ++i)
        a[i] = kA * std::sin(forcing * kDt * static_cast<double>(i));
    constexpr double kPeriod = 1e6;
    const std::vector<double> u = relativeDisplacement(a, kDt, kPeriod, 0.05);
    for (std::size_t i = 0; i < a.size(); i += 7) {
        const double t = std::min(kDt * static_cast<double>(i), kPulse);
        const double ground = (kA / forcing) * (t - std::sin(forcing * t) / forcing);
        EXPECT_NEAR(u[i], -ground, 1e-4 * kA * kPulse / forcing) << "t " << kDt * i;
    }
    // Within the sampling of the pulse (1000 samples a cycle), the ground displacement in metres.
    const GroundHistory history = groundHistory(a, kDt);
    EXPECT_NEAR(history.displacement.back(), kStandardGravity * kA * kPulse / forcing,
                1e-4 * kStandardGravity * kA * kPulse / forcing);
    const std::vector<double> periods = {kPeriod};
    EXPECT_LT(pseudoSpectrum(a, kDt, periods)[0], 1e-6 * kA);
}

TEST(ResponseSpectrum, InvalidPeriodGivesNaN) {
    const std::vector<double> a = {0.0, 0.1, 0.0};
    const std::vector<double> periods = {-1.0, std::nan(""), INFINITY, 0.5};
    const std::vector<double> sa = pseudoSpectrum(a, 0.01, periods);
    EXPECT_TRUE(std::isnan(sa[0]));
    EXPECT_TRUE(std::isnan(sa[1]));
    EXPECT_TRUE(std::isnan(sa[2]));
    EXPECT_GT(sa[3], 0.0);
}

} // namespace
} // namespace kev
