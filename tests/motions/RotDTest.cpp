// RotD50 and RotD100 of pairs whose combinations are known by hand, and the hull's peaks against
// the brute force over every angle and sample.

#include "motions/RotD.h"
#include "motions/ResponseSpectrum.h"
#include "motions/SyntheticRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace kev {
namespace {

constexpr double kPi = std::numbers::pi;

std::vector<double> noise(std::uint64_t seed, double groundPeriod) {
    NoiseMotion motion;
    motion.seed = seed;
    motion.dt = 0.01;
    motion.n = 3000;
    motion.groundPeriod = groundPeriod;
    return filteredNoise(motion);
}

const std::vector<double> kPeriods = {0.0, 0.05, 0.2, 0.5, 1.0, 2.0, 5.0};

// At angle k°, max over t of |x cos θ + y sin θ|, every sample and angle tried.
std::vector<double> bruteForcePeaks(const std::vector<double>& x, const std::vector<double>& y) {
    std::vector<double> peaks(kRotDAngles, 0.0);
    for (int k = 0; k < kRotDAngles; ++k) {
        const double c = std::cos(k * kPi / 180.0);
        const double s = std::sin(k * kPi / 180.0);
        for (std::size_t i = 0; i < x.size(); ++i)
            peaks[k] = std::max(peaks[k], std::fabs(x[i] * c + y[i] * s));
    }
    return peaks;
}

// Component 2 at rest: the angle θ sees cos θ times component 1, so RotD100 is its spectrum, at
// 0°; the 180 values |cos k°| have 89 below cos 45° and two at it (45° and 135°), the 90th and
// 91st: RotD50 is cos 45° times the spectrum.
TEST(RotD, SecondComponentAtRestGivesTheSingleSpectrum) {
    const std::vector<double> a1 = noise(11, 0.3);
    const std::vector<double> a2(a1.size(), 0.0);
    const auto values = rotD(a1, a2, 0.01, kPeriods);
    const auto single = pseudoSpectrum(a1, 0.01, kPeriods);
    for (std::size_t p = 0; p < kPeriods.size(); ++p) {
        EXPECT_NEAR(values[p].rotd100, single[p], 1e-12 * single[p]) << "T " << kPeriods[p];
        EXPECT_EQ(values[p].angle100, 0);
        EXPECT_NEAR(values[p].rotd50, std::cos(kPi / 4.0) * single[p], 1e-12 * single[p]);
    }
}

// Equal components: the angle θ sees (cos θ + sin θ) = √2 sin(θ + 45°) times one, largest at
// 45°; the 180 values √2 |sin m°|, m = 45..224, have 89 below 1 and two at 1 (m = 45 twice
// over, as |cos j| for j = ±45): RotD50 is the single spectrum.
TEST(RotD, EqualComponentsGiveRootTwoTimesTheSingle) {
    const std::vector<double> a = noise(12, 0.5);
    const auto values = rotD(a, a, 0.01, kPeriods);
    const auto single = pseudoSpectrum(a, 0.01, kPeriods);
    for (std::size_t p = 0; p < kPeriods.size(); ++p) {
        EXPECT_NEAR(values[p].rotd100, std::numbers::sqrt2 * single[p], 1e-12 * single[p]);
        EXPECT_EQ(values[p].angle100, 45);
        EXPECT_NEAR(values[p].rotd50, single[p], 1e-12 * single[p]);
    }
}

// A circular motion, a1 = A cos Ωt and a2 = A sin Ωt, looks the same from every angle: RotD50
// equals RotD100. For the ground itself (T = 0) both are A, within the 800 samples a cycle; at
// resonance the responses grow alike towards a circle.
TEST(RotD, CircularMotionHasEqualMedianAndMaximum) {
    constexpr double kA = 0.25;
    constexpr double kDt = 0.001;
    const double forcing = 2.0 * kPi / 0.8;
    std::vector<double> a1(20000);
    std::vector<double> a2(20000);
    for (std::size_t i = 0; i < a1.size(); ++i) {
        a1[i] = kA * std::cos(forcing * kDt * static_cast<double>(i));
        a2[i] = kA * std::sin(forcing * kDt * static_cast<double>(i));
    }
    const std::vector<double> periods = {0.0, 0.8};
    const auto values = rotD(a1, a2, kDt, periods);
    EXPECT_NEAR(values[0].rotd100, kA, 1e-5 * kA);
    EXPECT_NEAR(values[0].rotd50, kA, 1e-5 * kA);
    EXPECT_NEAR(values[1].rotd50, values[1].rotd100, 1e-4 * values[1].rotd100);
    EXPECT_GT(values[1].rotd100, 5.0 * kA); // near A/(2ζ): the resonance was reached
}

// The hull's peaks are the brute force's, to rounding, for trajectories of every shape.
TEST(RotD, HullPeaksEqualBruteForce) {
    const std::vector<double> a = noise(21, 0.25);
    const std::vector<double> b = noise(22, 0.6);
    std::vector<double> line(a.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        line[i] = -2.0 * a[i];
    const std::vector<double> zero(a.size(), 0.0);
    const std::vector<double> few = {0.3, -0.1, 0.2};
    const std::vector<double> fewY = {0.1, 0.4, -0.2};
    struct Case {
        const std::vector<double>* x;
        const std::vector<double>* y;
        const char* name;
    };
    const Case cases[] = {{&a, &b, "noise"},
                          {&a, &line, "a line"},
                          {&zero, &zero, "at rest"},
                          {&a, &zero, "axis"},
                          {&few, &fewY, "three points"}};
    for (const Case& c : cases) {
        std::vector<double> peaks(kRotDAngles);
        rotatedPeaks(*c.x, *c.y, peaks);
        const std::vector<double> expected = bruteForcePeaks(*c.x, *c.y);
        for (int k = 0; k < kRotDAngles; ++k)
            EXPECT_NEAR(peaks[k], expected[k], 1e-13 * std::max(expected[k], 1e-300))
                << c.name << " at " << k << "°";
    }
    // The responses of a pair, at several periods, as RotD combines them.
    for (const double period : {0.1, 0.7, 3.0}) {
        const auto u1 = relativeDisplacement(a, 0.01, period, 0.05);
        const auto u2 = relativeDisplacement(b, 0.01, period, 0.05);
        std::vector<double> expected = bruteForcePeaks(u1, u2);
        const double omega2 = std::pow(2.0 * kPi / period, 2);
        const std::vector<double> one = {period};
        const RotDValues values = rotD(a, b, 0.01, one)[0];
        const auto largest = std::max_element(expected.begin(), expected.end());
        EXPECT_NEAR(values.rotd100, omega2 * *largest, 1e-12 * omega2 * *largest);
        EXPECT_EQ(values.angle100, largest - expected.begin());
        std::sort(expected.begin(), expected.end());
        const double median = 0.5 * (expected[89] + expected[90]);
        EXPECT_NEAR(values.rotd50, omega2 * median, 1e-12 * omega2 * median);
    }
}

// A component that ends first is at rest after its end.
TEST(RotD, ShorterComponentIsAtRestAfterItsEnd) {
    const std::vector<double> a = noise(31, 0.4);
    std::vector<double> b = noise(32, 0.4);
    std::vector<double> shorter(b.begin(), b.begin() + 2000);
    std::fill(b.begin() + 2000, b.end(), 0.0);
    const auto padded = rotD(a, b, 0.01, kPeriods);
    const auto cut = rotD(a, shorter, 0.01, kPeriods);
    for (std::size_t p = 0; p < kPeriods.size(); ++p) {
        EXPECT_DOUBLE_EQ(cut[p].rotd100, padded[p].rotd100);
        EXPECT_DOUBLE_EQ(cut[p].rotd50, padded[p].rotd50);
    }
}

} // namespace
} // namespace kev
