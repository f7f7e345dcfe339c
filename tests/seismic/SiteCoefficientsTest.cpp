#include "seismic/SiteCoefficients.h"

#include <gtest/gtest.h>

namespace kev {
namespace {

// Site class numbers as the window lists them.
constexpr int SA = 1, SB = 2, SC = 3, SD = 4, SE = 5;

struct CoefficientCase {
    int Kelas;
    double at;       // Ss, S1 or PGA in g
    double expected; // the coefficient, as read from the standard's table or worked by hand
};

// The coefficients at the breakpoints of SNI 1726:2019 Tabel 6 (Fa) and Tabel 7 (Fv), one case
// per cell, read from the standard. The code must give each cell to the last bit: an inner
// breakpoint is the end of the interval below it, and (b - a) / (b - a) x (Fb - Fa) + Fa is Fb
// exactly.
TEST(SiteCoefficients, FaAtTheBreakpointsOfTabel6) {
    // clang-format off
    const CoefficientCase cases[] = {
        // Ss: <= 0.25, 0.5, 0.75, 1.0, 1.25, >= 1.5
        {SA, 0.25, 0.8}, {SA, 0.5, 0.8}, {SA, 0.75, 0.8}, {SA, 1.0, 0.8}, {SA, 1.25, 0.8}, {SA, 1.5, 0.8},
        {SB, 0.25, 0.9}, {SB, 0.5, 0.9}, {SB, 0.75, 0.9}, {SB, 1.0, 0.9}, {SB, 1.25, 0.9}, {SB, 1.5, 0.9},
        {SC, 0.25, 1.3}, {SC, 0.5, 1.3}, {SC, 0.75, 1.2}, {SC, 1.0, 1.2}, {SC, 1.25, 1.2}, {SC, 1.5, 1.2},
        {SD, 0.25, 1.6}, {SD, 0.5, 1.4}, {SD, 0.75, 1.2}, {SD, 1.0, 1.1}, {SD, 1.25, 1.0}, {SD, 1.5, 1.0},
        {SE, 0.25, 2.4}, {SE, 0.5, 1.7}, {SE, 0.75, 1.3}, {SE, 1.0, 1.1}, {SE, 1.25, 0.9}, {SE, 1.5, 0.8},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(Compute_Fa(c.Kelas, c.at), c.expected) << "class " << c.Kelas << " Ss " << c.at;
}

TEST(SiteCoefficients, FvAtTheBreakpointsOfTabel7) {
    // clang-format off
    const CoefficientCase cases[] = {
        // S1: <= 0.1, 0.2, 0.3, 0.4, 0.5, >= 0.6
        {SA, 0.1, 0.8}, {SA, 0.2, 0.8}, {SA, 0.3, 0.8}, {SA, 0.4, 0.8}, {SA, 0.5, 0.8}, {SA, 0.6, 0.8},
        {SB, 0.1, 0.8}, {SB, 0.2, 0.8}, {SB, 0.3, 0.8}, {SB, 0.4, 0.8}, {SB, 0.5, 0.8}, {SB, 0.6, 0.8},
        {SC, 0.1, 1.5}, {SC, 0.2, 1.5}, {SC, 0.3, 1.5}, {SC, 0.4, 1.5}, {SC, 0.5, 1.5}, {SC, 0.6, 1.4},
        {SD, 0.1, 2.4}, {SD, 0.2, 2.2}, {SD, 0.3, 2.0}, {SD, 0.4, 1.9}, {SD, 0.5, 1.8}, {SD, 0.6, 1.7},
        {SE, 0.1, 4.2}, {SE, 0.2, 3.3}, {SE, 0.3, 2.8}, {SE, 0.4, 2.4}, {SE, 0.5, 2.2}, {SE, 0.6, 2.0},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(Compute_Fv(c.Kelas, c.at), c.expected) << "class " << c.Kelas << " S1 " << c.at;
}

// The PGA coefficient of ASCE 7-16 Table 11.8-1 (classes A to E), which the program uses for
// FPGA; rock classes have one value whatever the PGA.
TEST(SiteCoefficients, FpgaAtTheBreakpointsOfAsce7Table11_8_1) {
    // clang-format off
    const CoefficientCase cases[] = {
        // PGA: <= 0.1, 0.2, 0.3, 0.4, 0.5, >= 0.6
        {SA, 0.1, 0.8}, {SA, 0.2, 0.8}, {SA, 0.3, 0.8}, {SA, 0.4, 0.8}, {SA, 0.5, 0.8}, {SA, 0.6, 0.8},
        {SB, 0.1, 0.9}, {SB, 0.2, 0.9}, {SB, 0.3, 0.9}, {SB, 0.4, 0.9}, {SB, 0.5, 0.9}, {SB, 0.6, 0.9},
        {SC, 0.1, 1.3}, {SC, 0.2, 1.2}, {SC, 0.3, 1.2}, {SC, 0.4, 1.2}, {SC, 0.5, 1.2}, {SC, 0.6, 1.2},
        {SD, 0.1, 1.6}, {SD, 0.2, 1.4}, {SD, 0.3, 1.3}, {SD, 0.4, 1.2}, {SD, 0.5, 1.1}, {SD, 0.6, 1.1},
        {SE, 0.1, 2.4}, {SE, 0.2, 1.9}, {SE, 0.3, 1.6}, {SE, 0.4, 1.4}, {SE, 0.5, 1.2}, {SE, 0.6, 1.1},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_NEAR(computeFPGA(c.Kelas, c.at), c.expected, 1e-12)
            << "class " << c.Kelas << " PGA " << c.at;
}

// Between breakpoints the tables are read by linear interpolation (the note under Tabel 6 and
// Tabel 7); below the first and above the last breakpoint the end value holds. Each result is
// worked by hand from the table cells in the comment.
TEST(SiteCoefficients, FaBetweenAndBeyondTheBreakpoints) {
    const CoefficientCase cases[] = {
        {SD, 0.9, 1.14},   // 1.2 + (0.9 - 0.75) / 0.25 x (1.1 - 1.2) = 1.2 - 0.06
        {SD, 0.8, 1.18},   // 1.2 + 0.2 x (1.1 - 1.2)
        {SD, 0.3, 1.56},   // 1.6 + 0.2 x (1.4 - 1.6)
        {SC, 0.625, 1.25}, // halfway between 1.3 and 1.2
        {SE, 0.625, 1.5},  // halfway between 1.7 and 1.3
        {SE, 0.6, 1.54},   // 1.7 + 0.4 x (1.3 - 1.7) = 1.7 - 0.16
        {SE, 1.1, 1.02},   // 1.1 + 0.4 x (0.9 - 1.1)
        {SE, 1.4, 0.84},   // 0.9 + 0.6 x (0.8 - 0.9)
        {SA, 0.9, 0.8},    // a constant row stays constant
        {SB, 0.3, 0.9},    // likewise
        {SE, 0.1, 2.4},    // below Ss = 0.25: the first cell
        {SE, 0.0, 2.4},    // likewise
        {SE, -1.0, 2.4},   // likewise
        {SD, 0.2, 1.6},    // likewise
        {SE, 3.0, 0.8},    // above Ss = 1.5: the last cell
        {SD, 2.0, 1.0},    // likewise
        {SC, 1.6, 1.2},    // likewise
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Compute_Fa(c.Kelas, c.at), c.expected, 1e-12)
            << "class " << c.Kelas << " Ss " << c.at;
}

TEST(SiteCoefficients, FvBetweenAndBeyondTheBreakpoints) {
    const CoefficientCase cases[] = {
        {SD, 0.45, 1.85}, // halfway between 1.9 and 1.8
        {SE, 0.45, 2.3},  // halfway between 2.4 and 2.2
        {SE, 0.15, 3.75}, // 4.2 + 0.5 x (3.3 - 4.2) = 4.2 - 0.45
        {SE, 0.33, 2.68}, // 2.8 + 0.3 x (2.4 - 2.8)
        {SD, 0.25, 2.1},  // 2.2 + 0.5 x (2.0 - 2.2)
        {SD, 0.36, 1.94}, // 2.0 + 0.6 x (1.9 - 2.0)
        {SC, 0.55, 1.45}, // 1.5 + 0.5 x (1.4 - 1.5)
        {SC, 0.25, 1.5},  // a flat part of the row
        {SB, 0.45, 0.8},  // a constant row
        {SE, 0.05, 4.2},  // below S1 = 0.1: the first cell
        {SE, 0.0, 4.2},   // likewise
        {SD, 0.9, 1.7},   // above S1 = 0.6: the last cell
        {SE, 0.9, 2.0},   // likewise
        {SC, 0.7, 1.4},   // likewise
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Compute_Fv(c.Kelas, c.at), c.expected, 1e-12)
            << "class " << c.Kelas << " S1 " << c.at;
}

TEST(SiteCoefficients, FpgaBetweenAndBeyondTheBreakpoints) {
    const CoefficientCase cases[] = {
        {SE, 0.55, 1.15}, // halfway between 1.2 and 1.1
        {SE, 0.25, 1.75}, // halfway between 1.9 and 1.6
        {SE, 0.35, 1.5},  // halfway between 1.6 and 1.4
        {SD, 0.15, 1.5},  // halfway between 1.6 and 1.4
        {SD, 0.32, 1.28}, // 1.3 + 0.2 x (1.2 - 1.3)
        {SD, 0.45, 1.15}, // halfway between 1.2 and 1.1
        {SC, 0.15, 1.25}, // halfway between 1.3 and 1.2
        {SD, 0.05, 1.6},  // below 0.1 g: the first cell, so PGAm = 0 for PGA = 0
        {SD, 0.0, 1.6},   // likewise
        {SE, 0.9, 1.1},   // above 0.6 g: the last cell
        {SA, 0.05, 0.8},  // rock: one value whatever the PGA
        {SA, 0.9, 0.8},   // likewise
        {SB, 0.35, 0.9},  // likewise
    };
    for (const auto& c : cases)
        EXPECT_NEAR(computeFPGA(c.Kelas, c.at), c.expected, 1e-12)
            << "class " << c.Kelas << " PGA " << c.at;
}

TEST(SiteCoefficients, FpgaHasNoStepAtABreakpoint) {
    for (int k = SA; k <= SE; ++k)
        for (double p : {0.2, 0.3, 0.4, 0.5})
            EXPECT_NEAR(computeFPGA(k, p - 1e-12), computeFPGA(k, p + 1e-12), 1e-9)
                << "class " << k << " PGA " << p;
}

TEST(SiteCoefficients, ClassesWithoutCoefficients) {
    for (double s : {0.0, 0.3, 1.0, 2.0}) {
        EXPECT_EQ(Compute_Fa(0, s), 0.0);
        EXPECT_EQ(Compute_Fa(6, s), 0.0);
        EXPECT_EQ(Compute_Fv(-1, s), 0.0);
        EXPECT_EQ(Compute_Fv(6, s), 0.0);
        EXPECT_EQ(computeFPGA(0, s), 1.0); // all classes: PGAm = PGA
    }
}

} // namespace
} // namespace kev
