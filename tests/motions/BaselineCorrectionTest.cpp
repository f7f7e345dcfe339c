#include "motions/BaselineCorrection.h"

#include "motions/MotionMeasures.h"
#include "motions/Wavelet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace kev {
namespace {

constexpr double kG = 9.80665;

// A drift in acceleration a0 + a1 t (g) integrates to the displacement g (a0 t²/2 + a1 t³/6), a
// cubic of no constant or linear term: the fit of a cubic, or of the default quintic, takes it
// whole (the higher terms 0), and removing it leaves nothing.
TEST(BaselineCorrection, AnOffsetAndARampAreRemovedExactly) {
    struct Case {
        double offset, ramp; // g, g/s
        int order;
    };
    for (const Case c : {Case{0.01, 0.0, 3}, Case{0.0, 0.002, 3}, Case{-0.005, 0.001, 3},
                         Case{0.01, 0.0, 5}, Case{-0.005, 0.001, 5}}) {
        SCOPED_TRACE(c.offset);
        SCOPED_TRACE(c.order);
        const double dt = 0.01;
        std::vector<double> a(2001);
        for (std::size_t i = 0; i < a.size(); ++i)
            a[i] = c.offset + c.ramp * static_cast<double>(i) * dt;
        const double largest = std::max(std::fabs(a.front()), std::fabs(a.back()));
        const BaselineCorrection b = removeBaseline(a, dt, c.order);
        ASSERT_TRUE(b.applied);
        ASSERT_EQ(b.coefficients.size(), static_cast<std::size_t>(c.order - 1));
        EXPECT_NEAR(b.coefficients[0], kG * c.offset / 2.0, 1e-9);
        EXPECT_NEAR(b.coefficients[1], kG * c.ramp / 6.0, 1e-9);
        for (std::size_t k = 2; k < b.coefficients.size(); ++k)
            EXPECT_NEAR(b.coefficients[k], 0.0, 1e-9);
        for (const double v : a)
            ASSERT_NEAR(v, 0.0, c.order == 3 ? 1e-12 : 1e-10);
        EXPECT_NEAR(b.largestRemoved, largest, 1e-12);
        EXPECT_NEAR(b.finalVelocityBefore, kG * (c.offset * 20.0 + c.ramp * 200.0), 1e-9);
        EXPECT_NEAR(b.finalVelocityAfter, 0.0, 1e-9);
        EXPECT_NEAR(b.finalDisplacementAfter, 0.0, 1e-9);
    }
}

// A motion that ends at rest with a drift added: the correction brings it back to rest at its end,
// and the record no longer drifts; the same motion without the drift is left as it is.
TEST(BaselineCorrection, ADriftingRecordIsCorrectedAndOneAtRestIsLeftAlone) {
    const double dt = 0.01;
    const TaperedCosineWavelet w(1.0, 0.05, 10.0);
    std::vector<double> still(2001);
    for (std::size_t i = 0; i < still.size(); ++i)
        still[i] = 0.3 * w(static_cast<double>(i) * dt);
    std::vector<double> drifting = still;
    for (double& v : drifting)
        v += 0.002;
    ASSERT_TRUE(recordDrifts(drifting, dt));
    ASSERT_FALSE(recordDrifts(still, dt));

    const MotionMeasures before = measureMotion(drifting, dt);
    const BaselineCorrection b = correctDrift(drifting, dt);
    EXPECT_TRUE(b.applied);
    EXPECT_EQ(b.order, kBaselineOrderDefault);
    EXPECT_DOUBLE_EQ(b.finalVelocityBefore, before.finalVelocity);
    EXPECT_DOUBLE_EQ(b.finalDisplacementBefore, before.finalDisplacement);
    EXPECT_NEAR(b.finalVelocityAfter, 0.0, 1e-9 * std::fabs(before.finalVelocity));
    EXPECT_NEAR(b.finalDisplacementAfter, 0.0, 1e-9 * std::fabs(before.finalDisplacement));
    EXPECT_EQ(b.coefficients.size(), 4u);
    EXPECT_FALSE(recordDrifts(drifting, dt));
    EXPECT_GT(b.largestRemoved, 0.0);

    const std::vector<double> copy = still;
    const BaselineCorrection none = correctDrift(still, dt);
    EXPECT_FALSE(none.applied);
    EXPECT_EQ(still, copy);
}

TEST(BaselineCorrection, TheOrderIsHeldToItsRange) {
    std::vector<double> a(500, 0.001);
    EXPECT_EQ(removeBaseline(a, 0.01, 1).order, kBaselineOrderLowest);
    EXPECT_EQ(removeBaseline(a, 0.01, 9).order, kBaselineOrderHighest);
    std::vector<double> shortOne(3, 0.01);
    EXPECT_FALSE(removeBaseline(shortOne, 0.01, 6).applied);
    EXPECT_EQ(shortOne, std::vector<double>(3, 0.01));
}

} // namespace
} // namespace kev
