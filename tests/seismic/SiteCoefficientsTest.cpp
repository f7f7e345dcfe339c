#include "seismic/SiteCoefficients.h"

#include <gtest/gtest.h>

#include <array>

namespace kev {
namespace {

using Row = std::array<double, 6>;
const std::array<Row, 5> kFa = {{{0.8, 0.8, 0.8, 0.8, 0.8, 0.8},
                                 {0.9, 0.9, 0.9, 0.9, 0.9, 0.9},
                                 {1.3, 1.3, 1.2, 1.2, 1.2, 1.2},
                                 {1.6, 1.4, 1.2, 1.1, 1.0, 1.0},
                                 {2.4, 1.7, 1.3, 1.1, 0.9, 0.8}}};
const std::array<Row, 5> kFv = {{{0.8, 0.8, 0.8, 0.8, 0.8, 0.8},
                                 {0.8, 0.8, 0.8, 0.8, 0.8, 0.8},
                                 {1.5, 1.5, 1.5, 1.5, 1.5, 1.4},
                                 {2.4, 2.2, 2.0, 1.9, 1.8, 1.7},
                                 {4.2, 3.3, 2.8, 2.4, 2.2, 2.0}}};
const std::array<Row, 5> kFpga = {{{0.8, 0.8, 0.8, 0.8, 0.8, 0.8},
                                   {0.9, 0.9, 0.9, 0.9, 0.9, 0.9},
                                   {1.3, 1.2, 1.2, 1.2, 1.2, 1.2},
                                   {1.6, 1.4, 1.3, 1.2, 1.1, 1.1},
                                   {2.4, 1.9, 1.6, 1.4, 1.2, 1.1}}};
const Row kSs = {0.25, 0.5, 0.75, 1.0, 1.25, 1.5};
const Row kS1 = {0.1, 0.2, 0.3, 0.4, 0.5, 0.6};
const Row kPga = {0.1, 0.2, 0.3, 0.4, 0.5, 0.6};

TEST(SiteCoefficients, TableValuesAtEveryBreakpointToTheLastBit) {
    for (int k = 1; k <= 5; ++k) {
        for (std::size_t j = 0; j < 6; ++j) {
            EXPECT_EQ(Compute_Fa(k, kSs[j]), kFa[k - 1][j]) << "class " << k << " Ss " << kSs[j];
            EXPECT_EQ(Compute_Fv(k, kS1[j]), kFv[k - 1][j]) << "class " << k << " S1 " << kS1[j];
            EXPECT_DOUBLE_EQ(computeFPGA(k, kPga[j]), kFpga[k - 1][j]) << "class " << k;
        }
    }
}

TEST(SiteCoefficients, HeldOutsideAndLinearBetweenBreakpoints) {
    for (int k = 1; k <= 5; ++k) {
        const auto& fa = kFa[k - 1];
        const auto& fv = kFv[k - 1];
        const auto& fp = kFpga[k - 1];
        EXPECT_EQ(Compute_Fa(k, 0.1), fa[0]);
        EXPECT_EQ(Compute_Fa(k, -1.0), fa[0]);
        EXPECT_EQ(Compute_Fa(k, 3.0), fa[5]);
        EXPECT_EQ(Compute_Fv(k, 0.0), fv[0]);
        EXPECT_EQ(Compute_Fv(k, 0.9), fv[5]);
        EXPECT_DOUBLE_EQ(Compute_Fa(k, 0.625), (fa[1] + fa[2]) / 2);
        EXPECT_DOUBLE_EQ(Compute_Fv(k, 0.45), (fv[3] + fv[4]) / 2);
        EXPECT_DOUBLE_EQ(computeFPGA(k, 0.55), (fp[4] + fp[5]) / 2);
        EXPECT_DOUBLE_EQ(computeFPGA(k, 0.15), (fp[0] + fp[1]) / 2);
        EXPECT_EQ(computeFPGA(k, 0.05), fp[0]);
        EXPECT_EQ(computeFPGA(k, 0.0), fp[0]);
        EXPECT_EQ(computeFPGA(k, 0.9), fp[5]);
        // No step at a breakpoint.
        for (double p : {0.2, 0.3, 0.4, 0.5})
            EXPECT_NEAR(computeFPGA(k, p - 1e-12), computeFPGA(k, p + 1e-12), 1e-9) << p;
    }
}

TEST(SiteCoefficients, ClassesWithoutCoefficients) {
    for (double s : {0.0, 0.3, 1.0, 2.0}) {
        EXPECT_EQ(Compute_Fa(0, s), 0.0);
        EXPECT_EQ(Compute_Fa(6, s), 0.0);
        EXPECT_EQ(Compute_Fv(-1, s), 0.0);
        EXPECT_EQ(computeFPGA(0, s), 1.0); // all classes: PGAm = PGA
    }
}

} // namespace
} // namespace kev
