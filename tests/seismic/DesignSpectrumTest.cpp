#include "seismic/DesignSpectrum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace kev {
namespace {

// Fa = 1.2 and Fv = 2.0 at Ss = 0.9 g and S1 = 0.3 g, worked by hand: SMS = 1.2 x 0.9 = 1.08,
// SM1 = 2.0 x 0.3 = 0.6, SDS = 2/3 x 1.08 = 0.72, SD1 = 2/3 x 0.6 = 0.4, Ts = 0.4 / 0.72 = 5/9 s,
// T0 = 0.2 x 5/9 = 1/9 s.
DesignValues workedExample() {
    DesignValues v;
    v.Fa = 1.2;
    v.Fv = 2.0;
    v.Sms = 1.08;
    v.Sm1 = 0.6;
    v.Sds = 0.72;
    v.Sd1 = 0.4;
    v.T0 = 0.1111111111111111;
    v.Ts = 0.5555555555555556;
    return v;
}

TEST(DesignSpectrum, WorkedExampleUpToSixSeconds) {
    const DesignValues v = workedExample();
    SpectrumCurve curve;
    double Samax = 0;
    sampleSpectrum(v, 8.0, 6.0, curve, Samax);
    const auto p = curve.points();
    ASSERT_EQ(p.size(), 123u);
    // Rising branch: 0, 0.05, 0.10, Sa = SDS (0.4 + 0.6 T / T0); at 0 that is 0.4 x 0.72, at
    // 0.10 s 0.72 x (0.4 + 0.6 x 0.9) = 0.72 x 0.94.
    EXPECT_EQ(p[0].T, 0.0);
    EXPECT_NEAR(p[0].Sa, 0.288, 1e-12);
    EXPECT_EQ(p[2].T, 0.1);
    EXPECT_NEAR(p[2].Sa, 0.6768, 1e-12);
    // The T0 corner, then nine plateau samples from 0.15 to 0.55 at SDS.
    EXPECT_NEAR(p[3].T, 0.1111111111111111, 1e-15);
    EXPECT_NEAR(p[3].Sa, 0.72, 1e-12);
    EXPECT_EQ(p[4].T, 0.15); // formed from its index, not by repeated addition
    for (int i = 4; i <= 12; ++i)
        EXPECT_EQ(p[i].Sa, 0.72) << i;
    EXPECT_NEAR(p[12].T, 0.55, 1e-12);
    // The Ts corner takes the value of the 1/T branch, SD1 / Ts = 0.4 / (5/9) = 0.72.
    EXPECT_NEAR(p[13].T, 0.5555555555555556, 1e-15);
    EXPECT_NEAR(p[13].Sa, 0.72, 1e-12);
    // Then SD1 / T: 0.4 / 0.6 and 0.4 / 6.
    EXPECT_NEAR(p[14].T, 0.6, 1e-12);
    EXPECT_NEAR(p[14].Sa, 0.6666666666666667, 1e-12);
    EXPECT_EQ(p.back().T, 6.0);
    EXPECT_NEAR(p.back().Sa, 0.06666666666666667, 1e-12);
    for (std::size_t i = 1; i < p.size(); ++i)
        EXPECT_LE(p[i - 1].T, p[i].T) << i;

    EXPECT_NEAR(Samax, 0.72, 1e-12);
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
    // At TL the 1/T branch gives SD1 / TL = 0.4 / 8.02; past it SD1 TL / T^2, at 8.05 s
    // 0.4 x 8.02 / 64.8025 = 3.208 / 64.8025.
    EXPECT_NEAR(p[corner].Sa, 0.0498753117207, 1e-12);
    EXPECT_EQ(p[corner - 1].T, 8.0);
    EXPECT_EQ(p[corner + 1].T, 8.05);
    EXPECT_NEAR(p[corner + 1].Sa, 0.0495042629528, 1e-12);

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
        {0.5, 0.25, 6.0, 6.0, 1},    // SA: Ts = 0.5 s and T0 = 0.1 s on samples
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

// Design values of SNI 1726:2019 Pasal 6.2 and 6.3 for real sites, worked by hand from Tabel 6
// and Tabel 7: SMS = Fa Ss, SM1 = Fv S1, SDS = 2/3 SMS, SD1 = 2/3 SM1, Ts = SD1 / SDS,
// T0 = 0.2 SD1 / SDS.
TEST(DesignSpectrum, DesignValuesOfWorkedSites) {
    const struct {
        int Kelas;
        double Ss, S1;
        double Fa, Fv, Sms, Sm1, Sds, Sd1, T0, Ts;
    } cases[] = {
        // SD, Ss = 0.8: Fa = 1.2 + 0.2 x (1.1 - 1.2) = 1.18; S1 = 0.4: Fv = 1.9.
        // SMS = 0.944, SM1 = 0.76, SDS = 0.629333, SD1 = 0.506667, Ts = 0.76 / 0.944 = 95/118.
        {4, 0.8, 0.4, 1.18, 1.9, 0.944, 0.76, 0.629333333333, 0.506666666667, 0.161016949153,
         0.805084745763},
        // SD, Ss = 0.9: Fa = 1.2 + 0.6 x (1.1 - 1.2) = 1.14; S1 = 0.3: Fv = 2.0.
        // SMS = 1.026, SM1 = 0.6, SDS = 0.684, SD1 = 0.4, Ts = 0.4 / 0.684.
        {4, 0.9, 0.3, 1.14, 2.0, 1.026, 0.6, 0.684, 0.4, 0.116959064327, 0.584795321637},
        // SE, Ss = 1.5 and S1 = 0.6: the last cells 0.8 and 2.0. SMS = SM1 = 1.2,
        // SDS = SD1 = 0.8, Ts = 1 s, T0 = 0.2 s.
        {5, 1.5, 0.6, 0.8, 2.0, 1.2, 1.2, 0.8, 0.8, 0.2, 1.0},
        // SE, Ss = 0.6: Fa = 1.7 + 0.4 x (1.3 - 1.7) = 1.54; S1 = 0.15: Fv = 4.2 + 0.5 x (3.3 -
        // 4.2) = 3.75. SMS = 0.924, SM1 = 0.5625, SDS = 0.616, SD1 = 0.375, Ts = 0.375 / 0.616.
        {5, 0.6, 0.15, 1.54, 3.75, 0.924, 0.5625, 0.616, 0.375, 0.121753246753, 0.608766233766},
        // SC, Ss = 0.5: Fa = 1.3; S1 = 0.25: Fv = 1.5. SMS = 0.65, SM1 = 0.375,
        // SDS = 0.433333, SD1 = 0.25, Ts = 0.25 / 0.433333 = 15/26.
        {3, 0.5, 0.25, 1.3, 1.5, 0.65, 0.375, 0.433333333333, 0.25, 0.115384615385, 0.576923076923},
        // SB, Ss = 0.5: Fa = 0.9; S1 = 0.25: Fv = 0.8. SMS = 0.45, SM1 = 0.2, SDS = 0.3,
        // SD1 = 0.133333, Ts = 4/9 s.
        {2, 0.5, 0.25, 0.9, 0.8, 0.45, 0.2, 0.3, 0.133333333333, 0.0888888888889, 0.444444444444},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "class " << c.Kelas << " Ss " << c.Ss << " S1 " << c.S1);
        const DesignValues v = computeDesignValues(c.Kelas, c.Ss, c.S1);
        EXPECT_NEAR(v.Fa, c.Fa, 1e-12);
        EXPECT_NEAR(v.Fv, c.Fv, 1e-12);
        EXPECT_NEAR(v.Sms, c.Sms, 1e-12);
        EXPECT_NEAR(v.Sm1, c.Sm1, 1e-12);
        EXPECT_NEAR(v.Sds, c.Sds, 1e-11);
        EXPECT_NEAR(v.Sd1, c.Sd1, 1e-11);
        EXPECT_NEAR(v.T0, c.T0, 1e-11);
        EXPECT_NEAR(v.Ts, c.Ts, 1e-11);
    }
}

// Sa on each branch of the design spectrum (SNI 1726:2019 Pasal 6.4) for class SD at Ss = 0.8 g,
// S1 = 0.4 g and TL = 8 s (SDS = 0.629333, SD1 = 0.506667, T0 = 0.161017 s, Ts = 0.805085 s, as
// above), worked by hand:
//   T < T0:        Sa = SDS (0.4 + 0.6 T / T0); at 0.05 s: 0.629333 x (0.4 + 0.6 x 0.310526)
//                  = 0.629333 x 0.586316; at 0.10 s: 0.629333 x (0.4 + 0.6 x 0.621053)
//   T0 <= T < Ts:  Sa = SDS
//   Ts <= T <= TL: Sa = SD1 / T; at 1 s 0.506667, at 2 s 0.253333, at TL 0.506667 / 8
//   T > TL:        Sa = SD1 TL / T^2; at 10 s 4.053333 / 100, at 12 s 4.053333 / 144
TEST(DesignSpectrum, SaOnEachBranchOfAWorkedSite) {
    ClassSpectrum spectrum;
    computeClassSpectrum(4, 0.8, 0.4, 8.0, 12.0, spectrum);
    const auto p = spectrum.curve.points();
    const std::pair<double, double> cases[] = {
        {0.0, 0.251733333333},            // 0.4 SDS
        {0.05, 0.368988070175},           // rising
        {0.1, 0.486242807018},            // rising
        {0.161016949153, 0.629333333333}, // the T0 corner
        {0.5, 0.629333333333},            // plateau
        {0.805084745763, 0.629333333333}, // the Ts corner, SD1 / Ts = SDS
        {1.0, 0.506666666667},            // 1/T
        {2.0, 0.253333333333},            // 1/T
        {8.0, 0.0633333333333},           // TL
        {10.0, 0.0405333333333},          // 1/T^2
        {12.0, 0.0281481481481},          // 1/T^2, the last point
    };
    for (const auto& [T, Sa] : cases) {
        const auto point = std::find_if(p.begin(), p.end(), [&](const SpectrumPoint& q) {
            return std::fabs(q.T - T) <= 1e-11;
        });
        ASSERT_NE(point, p.end()) << "no point at " << T;
        EXPECT_NEAR(point->Sa, Sa, 1e-11) << "at " << T;
    }
    EXPECT_EQ(p.back().T, 12.0);
    // Samax = SDS = 0.629333, raised to the next tenth.
    EXPECT_DOUBLE_EQ(spectrum.Samax, 0.7);
}

TEST(DesignSpectrum, ClassSpectrumOfClassSD) {
    // Class SD at Ss = 0.9 g, S1 = 0.3 g: SDS = 0.684 (above), T0 = 0.116959 s and Ts = 0.584795
    // s fall between samples, so up to 6 s the curve has 121 samples and two corners.
    ClassSpectrum spectrum;
    computeClassSpectrum(4, 0.9, 0.3, 8.0, 6.0, spectrum);
    EXPECT_NEAR(spectrum.values.Sds, 0.684, 1e-12);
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
