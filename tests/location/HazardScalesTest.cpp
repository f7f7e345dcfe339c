// The colour classes of the hazard maps: a value falls into its class, a lower bound belongs to
// its own class, and the legend labels name the bounds with a decimal comma.

#include "location/HazardScales.h"

#include "data/HazardGrid.h"

#include <gtest/gtest.h>

#include <ostream>

namespace kev {
namespace {

struct ClassCase {
    int slot;
    double value;
    int expected;
};

void PrintTo(const ClassCase& c, std::ostream* out) {
    *out << "slot " << c.slot << " value " << c.value;
}

class HazardClassTest : public ::testing::TestWithParam<ClassCase> {};

TEST_P(HazardClassTest, ValueFallsInItsClass) {
    const ClassCase c = GetParam();
    EXPECT_EQ(classIndex(hazardScaleOf(c.slot), c.value), c.expected) << "value " << c.value;
}

// A lower bound belongs to its own class; the top class is open.
INSTANTIATE_TEST_SUITE_P(
    Bounds, HazardClassTest,
    ::testing::Values(ClassCase{SlotPGA, 0.0, 0}, ClassCase{SlotPGA, 0.0499, 0},
                      ClassCase{SlotPGA, 0.05, 1}, ClassCase{SlotPGA, 0.35, 6},
                      ClassCase{SlotPGA, 0.9, 10}, ClassCase{SlotSs, 1.4999, 11},
                      ClassCase{SlotSs, 1.5, 12}, ClassCase{SlotS1, 0.6, 9},
                      ClassCase{SlotCRs, 0.95, 4}, ClassCase{SlotTL, 4, 0}, ClassCase{SlotTL, 6, 1},
                      ClassCase{SlotTL, 12, 3}, ClassCase{SlotTL, 20, 5}));

TEST(HazardScalesTest, OnePerSlotWithRisingBoundsAndDistinctColours) {
    ASSERT_EQ(hazardScales().size(), 6u);
    for (int slot = SlotPGA; slot <= SlotTL; ++slot) {
        const HazardScale& scale = hazardScaleOf(slot);
        EXPECT_EQ(scale.slot, slot) << scale.name;
        for (std::size_t i = 1; i < scale.classes.size(); ++i) {
            EXPECT_LT(scale.classes[i - 1].lower, scale.classes[i].lower) << scale.name;
            EXPECT_NE(scale.classes[i - 1].colour, scale.classes[i].colour) << scale.name;
        }
    }
}

TEST(HazardScalesTest, LegendLabels) {
    const auto& pga = hazardScaleOf(SlotPGA).classes;
    EXPECT_EQ(pga.front().label, "< 0,05");
    EXPECT_EQ(pga[1].label, "0,05 - 0,10");
    EXPECT_EQ(pga.back().label, "\u2265 0,70");
    EXPECT_EQ(hazardScaleOf(SlotSs).classes[1].label, "0,1 - 0,2");
    const auto& tl = hazardScaleOf(SlotTL);
    EXPECT_EQ(tl.classes.front().label, "4");
    EXPECT_EQ(tl.classes.back().label, "20");
    EXPECT_EQ(tl.unit, "detik");
    EXPECT_EQ(tl.sampling, HazardSampling::NearestNode);
}

} // namespace
} // namespace kev
