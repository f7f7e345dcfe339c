// A record's units and formats by name, and the ground's velocity and displacement under it.

#include "motions/Record.h"

#include <gtest/gtest.h>

#include <vector>

namespace kev {
namespace {

TEST(Record, UnitsAndFormatsByName) {
    struct Case {
        const char* text;
        std::optional<AccelerationUnit> unit;
    };
    const Case cases[] = {
        {"g", AccelerationUnit::G},
        {" G ", AccelerationUnit::G},
        {"m/s2", AccelerationUnit::MetresPerSecond2},
        {"M/S^2", AccelerationUnit::MetresPerSecond2},
        {"m/s\xC2\xB2", AccelerationUnit::MetresPerSecond2},
        {"gal", AccelerationUnit::Gal},
        {"cm/s2", AccelerationUnit::Gal},
        {"mg", std::nullopt},
        {"", std::nullopt},
        {"ft/s2", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(accelerationUnitNamed(c.text), c.unit) << c.text;
    EXPECT_EQ(accelerationUnitName(AccelerationUnit::MetresPerSecond2), "m/s2");
    EXPECT_DOUBLE_EQ(gPerUnit(AccelerationUnit::Gal) * 980.665, 1.0);
    EXPECT_DOUBLE_EQ(gPerUnit(AccelerationUnit::MetresPerSecond2) * 9.80665, 1.0);
    EXPECT_EQ(recordFormatNamed("Time-Value"), RecordFormat::TimeValue);
    EXPECT_EQ(recordFormatNamed("csv"), std::nullopt);
    EXPECT_EQ(recordFormatName(RecordFormat::SingleColumn), "column");
}

// The acceleration is linear between samples, so the integrals are exact: under a constant
// 0.1 g the ground reaches v = 0.1 g t and d = 0.1 g t²/2; under a ramp s t, d = s t³/6.
TEST(Record, GroundHistoryIntegratesThePiecewiseLinearMotion) {
    constexpr double kDt = 0.02;
    const std::vector<double> constant(101, 0.1);
    std::vector<double> ramp(101);
    for (std::size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = 0.5 * kDt * static_cast<double>(i);
    const GroundHistory c = groundHistory(constant, kDt);
    const GroundHistory r = groundHistory(ramp, kDt);
    for (std::size_t i = 0; i < constant.size(); i += 10) {
        const double t = kDt * static_cast<double>(i);
        EXPECT_NEAR(c.velocity[i], 0.1 * kStandardGravity * t, 1e-12);
        EXPECT_NEAR(c.displacement[i], 0.1 * kStandardGravity * t * t / 2.0, 1e-12);
        EXPECT_NEAR(r.velocity[i], 0.5 * kStandardGravity * t * t / 2.0, 1e-12);
        EXPECT_NEAR(r.displacement[i], 0.5 * kStandardGravity * t * t * t / 6.0, 1e-12);
    }
    EXPECT_DOUBLE_EQ(peakAbs(std::vector<double>{0.1, -0.4, 0.3}), 0.4);
    EXPECT_EQ(peakAbs({}), 0.0);
}

} // namespace
} // namespace kev
