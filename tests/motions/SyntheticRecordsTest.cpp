// The generator of test motions: SplitMix64's published sequence, Box–Muller's moments, and
// the motions it makes.

#include "motions/SyntheticRecords.h"
#include "TestGrid.h"

#include "data/FileIO.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kev {
namespace {

// The first outputs of SplitMix64 from the seed 0, as its authors' reference code gives them.
TEST(SyntheticRecords, SplitMixGivesItsReferenceSequence) {
    SplitMix64 generator(0);
    EXPECT_EQ(generator.next(), 0xE220A8397B1DCDAFull);
    EXPECT_EQ(generator.next(), 0x6E789E6AA1B965F4ull);
    EXPECT_EQ(generator.next(), 0x06C45D188009454Full);
}

// The fixed seed makes every run draw the same 200000 numbers, so the bounds cannot fail by chance
// now and then. The standard error of the mean is 1 / sqrt(200000) = 0.0022 and that of the mean
// square sqrt(2 / 200000) = 0.0032, so both tolerances lie more than four of them out.
TEST(SyntheticRecords, NormalsHaveZeroMeanAndUnitVariance) {
    SplitMix64 generator(7);
    constexpr int kCount = 200000;
    double sum = 0.0;
    double squares = 0.0;
    int beyondTwo = 0;
    for (int i = 0; i < kCount; ++i) {
        const double z = generator.normal();
        sum += z;
        squares += z * z;
        beyondTwo += std::fabs(z) > 2.0;
    }
    EXPECT_NEAR(sum / kCount, 0.0, 0.01);
    EXPECT_NEAR(squares / kCount, 1.0, 0.015);
    // P(|z| > 2) = 0.0455 for a normal; its standard error here is 0.0005.
    EXPECT_NEAR(static_cast<double>(beyondTwo) / kCount, 0.0455, 0.002);
    // Both ends are excluded because Box–Muller takes the logarithm of a uniform number, and that
    // of 0 is infinite.
    for (int i = 0; i < 1000; ++i) {
        const double u = generator.uniform();
        EXPECT_GT(u, 0.0);
        EXPECT_LT(u, 1.0);
    }
}

TEST(SyntheticRecords, SineBurstHasItsCycles) {
    // Two cycles of 0.5 s starting at 0.1 s end at 1.1 s, so at steps of 0.01 s samples 5 and 120
    // lie outside the burst. The crest, 0.125 s after the start, falls between two samples: the
    // nearest gives 0.2 sin(1.508) = 0.1996, hence the tolerance of 1e-3.
    const std::vector<double> a = sineBurst(0.2, 0.5, 2.0, 0.1, 0.01, 200);
    EXPECT_EQ(a[5], 0.0);
    EXPECT_NEAR(a[10 + 12], 0.2 * std::sin(2.0 * std::numbers::pi * 0.12 / 0.5), 1e-12);
    EXPECT_EQ(a[120], 0.0);
    EXPECT_NEAR(*std::max_element(a.begin(), a.end()), 0.2, 1e-3);
}

TEST(SyntheticRecords, NoiseIsRepeatableAndReachesItsPeak) {
    NoiseMotion motion;
    motion.seed = 42;
    motion.pgaG = 0.35;
    const std::vector<double> a = filteredNoise(motion);
    EXPECT_EQ(a, filteredNoise(motion));
    EXPECT_EQ(a.size(), motion.n);
    EXPECT_DOUBLE_EQ(peakAbs(a), 0.35);
    EXPECT_EQ(a[0], 0.0); // the envelope starts at rest
    // Only the seed changes, so a different record can come from nothing else.
    motion.seed = 43;
    EXPECT_NE(a, filteredNoise(motion));
}

TEST(SyntheticRecords, ExampleSuiteIsWritten) {
    test::TempDir dir;
    std::filesystem::path file;
    std::string error;
    ExampleSuite example;
    // Eleven pairs cover both one-digit and two-digit numbers: GM01 is padded with a zero, GM11 is
    // not.
    example.pairs = 11;
    example.n = 500;
    ASSERT_TRUE(writeExampleSuite(example, dir.path(), file, error)) << error;
    EXPECT_EQ(file, dir / "suite.csv");
    std::string text;
    ASSERT_TRUE(readWholeFile(file, text, error));
    EXPECT_TRUE(text.starts_with("id,file1,file2,units\nGM01,GM01-1.AT2,GM01-2.AT2,g\n"));
    EXPECT_NE(text.find("GM11,GM11-1.AT2,GM11-2.AT2,g\n"), std::string::npos);
    for (int pair = 1; pair <= 11; ++pair)
        for (int c = 1; c <= 2; ++c) {
            const std::string name = std::string("GM") + (pair < 10 ? "0" : "") +
                                     std::to_string(pair) + "-" + std::to_string(c) + ".AT2";
            EXPECT_TRUE(std::filesystem::is_regular_file(dir / name)) << name;
        }
}

} // namespace
} // namespace kev
