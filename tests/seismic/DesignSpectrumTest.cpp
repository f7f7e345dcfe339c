#include "seismic/DesignSpectrum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace kev {
namespace {

// Fa = 1.2 and Fv = 2.0 at Ss = 0.9 g and S1 = 0.3 g.
DesignValues workedExample() {
    DesignValues v;
    v.Fa = 1.2;
    v.Fv = 2.0;
    v.Sms = v.Fa * 0.9;
    v.Sm1 = v.Fv * 0.3;
    v.Sds = (2.0 / 3.0) * v.Sms;
    v.Sd1 = (2.0 / 3.0) * v.Sm1;
    v.T0 = 0.2 * (v.Sd1 / v.Sds);
    v.Ts = v.Sd1 / v.Sds;
    return v;
}

TEST(DesignSpectrum, WorkedExampleUpToSixSeconds) {
    const DesignValues v = workedExample();
    EXPECT_NEAR(v.Sds, 0.72, 1e-12);
    EXPECT_NEAR(v.Sd1, 0.4, 1e-12);
    EXPECT_NEAR(v.T0, 0.1111, 1e-4);
    EXPECT_NEAR(v.Ts, 0.5556, 1e-4);

    SpectrumCurve curve;
    double Samax = 0;
    sampleSpectrum(v, 8.0, 6.0, curve, Samax);
    const auto p = curve.points();
    ASSERT_EQ(p.size(), 123u);
    // Rising branch: 0, 0.05, 0.10.
    EXPECT_EQ(p[0].T, 0.0);
    EXPECT_DOUBLE_EQ(p[0].Sa, 0.4 * v.Sds);
    EXPECT_EQ(p[2].T, 0.1);
    // The T0 corner, then nine plateau samples from 0.15 to 0.55.
    EXPECT_EQ(p[3].T, v.T0);
    EXPECT_EQ(p[3].Sa, v.Sds);
    EXPECT_EQ(p[4].T, 0.15); // formed from its index, not by repeated addition
    for (int i = 4; i <= 12; ++i)
        EXPECT_EQ(p[i].Sa, v.Sds) << i;
    EXPECT_NEAR(p[12].T, 0.55, 1e-12);
    // The Ts corner takes the value of the 1/T branch.
    EXPECT_EQ(p[13].T, v.Ts);
    EXPECT_EQ(p[13].Sa, v.Sd1 / v.Ts);
    EXPECT_NEAR(p[14].T, 0.6, 1e-12);
    EXPECT_EQ(p.back().T, 6.0);
    EXPECT_EQ(p.back().Sa, v.Sd1 / p.back().T);
    for (std::size_t i = 1; i < p.size(); ++i)
        EXPECT_LE(p[i - 1].T, p[i].T) << i;

    EXPECT_EQ(Samax, v.Sds);
    EXPECT_DOUBLE_EQ(roundSamax(Samax), 0.8);
}

TEST(DesignSpectrum, LongerPeriodsAddTheTLCorner) {
    SpectrumCurve curve;
    double Samax = 0;
    // TL = 8.02 s lies between two samples: its corner is a point of its own.
    sampleSpectrum(workedExample(), 8.02, 10.0, curve, Samax);
    auto p = curve.points();
    ASSERT_EQ(p.size(), 204u);
    std::size_t corner = 0;
    while (corner < p.size() && p[corner].T != 8.02)
        ++corner;
    ASSERT_LT(corner + 1, p.size());
    EXPECT_DOUBLE_EQ(p[corner].Sa, 0.4 / 8.02);
    EXPECT_EQ(p[corner - 1].T, 8.0);
    EXPECT_EQ(p[corner + 1].T, 8.05);
    EXPECT_DOUBLE_EQ(p[corner + 1].Sa, 0.4 * 8.02 / (8.05 * 8.05));

    sampleSpectrum(workedExample(), 8.02, kTmaxHighest, curve, Samax);
    EXPECT_EQ(curve.size(), kMaxSpectrumPoints);
    EXPECT_EQ(curve.points().back().T, kTmaxHighest);
}

// Whatever Tmax, TL and corner periods are, the curve holds each period once, in increasing
// order, ends at the last multiple of 0.05 s up to Tmax (or a corner beyond it), and holds every
// corner up to Tmax: the values a file read by straight lines gives are the spectrum's own.
TEST(DesignSpectrum, EveryCornerOncePeriodsRiseAndStopAtTmax) {
    const struct {
        double Ss, S1, TL, Tmax;
        int Kelas;
    } cases[] = {
        {0.9, 0.3, 8.0, 10.0, 4},    // TL on a sample
        {1.0, 0.04, 6.0, 0.3, 3},    // Ts below the first sample after 0
        {1.0, 0.6, 6.0, 2.9995, 5},  // Tmax just short of a sample
        {0.9, 0.3, 8.0, 20.0, 4},    // the longest curve
        {0.9, 0.3, 8.0, 0.56, 4},    // Ts between the last sample and Tmax
        {0.5, 0.25, 6.0, 6.0, 2},    // Ts = 0.5 s and T0 = 0.1 s on samples
        {0.001, 0.001, 6.0, 3.0, 1}, // the smallest entered values
        {1.5, 0.6, 6.0, 20.0, 5},    // Ts a rounding step from 1 s, T0 from 0.2 s
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "Ss " << c.Ss << " S1 " << c.S1 << " TL " << c.TL << " Tmax " << c.Tmax);
        ClassSpectrum spectrum;
        computeClassSpectrum(c.Kelas, c.Ss, c.S1, c.TL, c.Tmax, spectrum);
        const DesignValues& v = spectrum.values;
        const auto p = spectrum.curve.points();
        ASSERT_FALSE(p.empty());
        for (std::size_t i = 1; i < p.size(); ++i)
            ASSERT_GT(p[i].T - p[i - 1].T, 1e-9) << "point " << i << " at " << p[i].T;
        EXPECT_LE(p.back().T, c.Tmax);
        EXPECT_GT(p.back().T, c.Tmax - 0.05);
        for (const double corner : {v.T0, v.Ts, c.TL}) {
            if (corner > c.Tmax)
                continue;
            const bool found = std::any_of(p.begin(), p.end(), [&](const SpectrumPoint& point) {
                return std::fabs(point.T - corner) <= 1e-9;
            });
            EXPECT_TRUE(found) << "corner " << corner;
        }
        // Between two neighbouring points the spectrum is a straight line or the 1/T curve
        // above its chord: the chord never lies above the spectrum, and at the plateau both are
        // Sds.
        for (std::size_t i = 1; i < p.size(); ++i) {
            const double T = (p[i - 1].T + p[i].T) / 2;
            const double chord = (p[i - 1].Sa + p[i].Sa) / 2;
            if (T > v.T0 && T < v.Ts)
                EXPECT_DOUBLE_EQ(chord, v.Sds) << "at " << T;
        }
    }
}

// Periods are the doubles nearest their decimal values, so a curve meets Tmax exactly where the
// user asked for a multiple of 0.05 s.
TEST(DesignSpectrum, PeriodsAreFormedFromTheirIndex) {
    SpectrumCurve curve;
    double Samax = 0;
    sampleSpectrum(workedExample(), 8.0, 20.0, curve, Samax);
    const auto p = curve.points();
    EXPECT_EQ(p.back().T, 20.0);
    const auto at = [&](double T) {
        return std::any_of(p.begin(), p.end(),
                           [&](const SpectrumPoint& point) { return point.T == T; });
    };
    for (const double T : {0.15, 0.3, 0.7, 6.0, 12.35, 19.95})
        EXPECT_TRUE(at(T)) << T;
}

TEST(DesignSpectrum, NeverWritesPastTheCurve) {
    SpectrumCurve curve;
    double Samax = 0;
    sampleSpectrum(workedExample(), 8.02, 1000.0, curve, Samax);
    EXPECT_EQ(curve.size(), kMaxSpectrumPoints);
}

TEST(DesignSpectrum, DegenerateHazardValues) {
    SpectrumCurve curve;
    double Samax = 0;

    // Ss = 0: T0 and Ts are infinite, every sample rises with Sa = 0, no corner.
    const DesignValues noSs = computeDesignValues(4, 0.0, 0.3);
    EXPECT_TRUE(std::isinf(noSs.T0));
    sampleSpectrum(noSs, 8.0, 6.0, curve, Samax);
    EXPECT_EQ(curve.size(), 121);
    EXPECT_EQ(curve.points()[60].Sa, 0.0);
    EXPECT_EQ(Samax, 0.0);

    // S1 = 0: the first sample opens the 1/T branch at its corner, 0 s, where Sa is 0/0.
    const DesignValues noS1 = computeDesignValues(4, 0.9, 0.0);
    EXPECT_EQ(noS1.T0, 0.0);
    sampleSpectrum(noS1, 8.0, 6.0, curve, Samax);
    ASSERT_EQ(curve.size(), 121);
    EXPECT_TRUE(std::isnan(curve.points()[0].Sa));
    EXPECT_EQ(curve.points()[1].Sa, 0.0);
    EXPECT_EQ(Samax, 0.0);
    EXPECT_EQ(roundSamax(Samax), 0.0);

    // A negative Tmax gives no sample at all.
    sampleSpectrum(workedExample(), 8.0, -1.0, curve, Samax);
    EXPECT_EQ(curve.size(), 0);
}

TEST(DesignSpectrum, SamaxRounding) {
    const std::pair<double, double> cases[] = {{0.72, 0.8},   {1.08, 1.1}, {0.5, 0.5},
                                               {1.0004, 1.0}, {0.0, 0.0},  {0.1001, 0.1},
                                               {0.1011, 0.2}};
    for (const auto& [raw, rounded] : cases)
        EXPECT_DOUBLE_EQ(roundSamax(raw), rounded) << raw;
    // Below a thousandth of a g the scale takes the next step of the value's decade, never 0.
    const std::pair<double, double> tiny[] = {{0.000533, 0.0006}, {0.0009, 0.0009}, {2e-5, 2e-5}};
    for (const auto& [raw, rounded] : tiny)
        EXPECT_NEAR(roundSamax(raw), rounded, rounded * 1e-12) << raw;
}

TEST(DesignSpectrum, ClassValues) {
    // Class SD at Ss = 0.9 g, S1 = 0.3 g: Fa between 1.2 and 1.1, Fv on its breakpoint.
    const DesignValues v = computeDesignValues(4, 0.9, 0.3);
    EXPECT_DOUBLE_EQ(v.Fa, 1.14);
    EXPECT_EQ(v.Fv, 2.0);
    EXPECT_DOUBLE_EQ(v.Sms, 1.026);
    EXPECT_DOUBLE_EQ(v.Sm1, 0.6);
    EXPECT_DOUBLE_EQ(v.Sds, 0.684);
    EXPECT_DOUBLE_EQ(v.Sd1, 0.4);
    EXPECT_EQ(v.T0, 0.2 * (v.Sd1 / v.Sds)); // formed from the quotient, not from Ts
    EXPECT_EQ(v.Ts, v.Sd1 / v.Sds);

    ClassSpectrum spectrum;
    computeClassSpectrum(4, 0.9, 0.3, 8.0, 6.0, spectrum);
    EXPECT_EQ(spectrum.values.Sds, v.Sds);
    EXPECT_EQ(spectrum.curve.size(), 123);
    EXPECT_DOUBLE_EQ(spectrum.Samax, 0.7);
}

} // namespace
} // namespace kev

namespace kev {
namespace {

// The MCER curve is the design curve 1.5 times over: the same periods, corners T0, Ts and TL
// included, each Sa from SMS and SM1 in place of SDS and SD1.
TEST(DesignSpectrum, McerCurveIsTheDesignCurveScaled) {
    ClassSpectrum designSpectrum;
    computeClassSpectrum(4, 0.9, 0.3, 4.0, 8.0, designSpectrum);
    ClassSpectrum mcer;
    computeMcerSpectrum(designSpectrum.values, 4.0, 8.0, mcer);

    EXPECT_EQ(mcer.values.Sds, designSpectrum.values.Sms);
    EXPECT_EQ(mcer.values.Sd1, designSpectrum.values.Sm1);
    EXPECT_EQ(mcer.values.T0, designSpectrum.values.T0);
    EXPECT_EQ(mcer.values.Ts, designSpectrum.values.Ts);
    const auto d = designSpectrum.curve.points();
    const auto m = mcer.curve.points();
    ASSERT_EQ(m.size(), d.size());
    ASSERT_GT(m.size(), 160u); // beyond TL = 4 s: all three corners
    for (std::size_t i = 0; i < m.size(); ++i) {
        EXPECT_EQ(m[i].T, d[i].T) << i;
        EXPECT_NEAR(m[i].Sa, 1.5 * d[i].Sa, 1e-12) << i;
    }
    EXPECT_NEAR(mcer.Samax, roundSamax(1.5 * designSpectrum.values.Sds), 1e-12);
}

} // namespace
} // namespace kev
