#include "data/ShortestDouble.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace kev {
namespace {

// Compares with std::to_chars, whose text the batch files have always had, and checks that
// nothing is written past the 32 characters of room.
class ShortestDouble : public ::testing::Test {
protected:
    void expectSameText(double value) {
        char standard[32];
        const std::string expected(standard,
                                   std::to_chars(standard, standard + sizeof standard, value).ptr);
        char written[64];
        std::memset(written, '#', sizeof written);
        const std::string text(written, writeShortestDouble(written, value));
        if (text != expected || !outsideUntouched(written)) {
            ADD_FAILURE() << std::hexfloat << value << ": " << text << " instead of " << expected;
            ++failures_;
        }
    }

    void expectSameTextForBits(std::uint64_t bits) {
        const double value = std::bit_cast<double>(bits);
        if (value == value) // not-a-number is the caller's
            expectSameText(value);
    }

    // Stops a run of cases once some have failed, so that a fault shows a few lines, not millions.
    bool failedOften() const { return failures_ >= 10; }

private:
    static bool outsideUntouched(const char* written) {
        for (int i = 32; i < 64; ++i)
            if (written[i] != '#')
                return false;
        return true;
    }

    int failures_ = 0;
};

TEST_F(ShortestDouble, SameTextAsToCharsForEveryForm) {
    const double cases[] = {0.0,
                            -0.0,
                            std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::min(),
                            std::numeric_limits<double>::max(),
                            std::numeric_limits<double>::denorm_min(),
                            std::numeric_limits<double>::epsilon(),
                            0.1 + 0.2,
                            0.72,
                            -6.175,
                            16,
                            1.5,
                            0.001,
                            0.0012,
                            0.0001,
                            0.00012,
                            0.5,
                            99999.5,
                            100000,
                            120000,
                            123456,
                            1e15 + 0.25,
                            1e16,
                            9007199254740991.0,
                            9007199254740992.0,
                            9007199254740994.0,
                            1e22,
                            1e23,
                            5e-324,
                            2.2250738585072009e-308};
    for (const double value : cases) {
        expectSameText(value);
        expectSameText(-value);
    }
    // Every binary exponent, at a power of two (whose interval is lopsided) and beside it.
    for (std::uint64_t exponent = 0; exponent < 2047; ++exponent)
        for (const std::uint64_t fraction :
             {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{2}, std::uint64_t{12345},
              std::uint64_t{1} << 51, (std::uint64_t{1} << 52) - 1})
            expectSameTextForBits(exponent << 52 | fraction);
    // Whole numbers, tenths, thousandths and millionths.
    for (int i = 1; i < 200000 && !failedOften(); ++i) {
        expectSameText(i);
        expectSameText(i / 10.0);
        expectSameText(i / 1000.0);
        expectSameText(i * 1e-6);
    }
}

TEST_F(ShortestDouble, SameTextAsToCharsForRandomValues) {
    std::mt19937_64 random(20261216);
    // Any bit pattern, and the values of a batch: hazard values, coefficients and periods.
    std::uniform_real_distribution<double> batchValue(0.0, 25.0);
    for (int i = 0; i < 2000000 && !failedOften(); ++i) {
        expectSameTextForBits(random());
        expectSameText(batchValue(random));
    }
}

} // namespace
} // namespace kev
