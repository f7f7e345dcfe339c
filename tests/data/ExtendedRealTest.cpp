// The portable x87 extended arithmetic of the integrity sums: hand-worked roundings, then the x87
// unit itself over random operands where the machine has one.
#include "data/ExtendedReal.h"

#include "X87Reference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <random>
#include <vector>

namespace kev {
namespace {

constexpr std::uint64_t kTop = std::uint64_t{1} << 63;
constexpr std::int64_t kIndefinite = std::numeric_limits<std::int64_t>::min();
constexpr double kMax = std::numeric_limits<double>::max();
constexpr double kInf = std::numeric_limits<double>::infinity();

ExtendedReal sumOf(std::initializer_list<double> values) {
    ExtendedReal sum;
    for (const double value : values)
        sum += value;
    return sum;
}

std::uint64_t bitsOf(double value) {
    return std::bit_cast<std::uint64_t>(value);
}

// Each addition rounds to 64 significant bits, half to even, and only the double at the end to 53:
// summed in doubles, the first row gives 0, the third and fourth 0, the fifth 0, the sixth
// 1 + 2^-52 and the seventh infinity.
TEST(ExtendedReal, EachAdditionRoundsToSixtyFourBitsHalfToEven) {
    const struct {
        const char* what;
        std::initializer_list<double> values;
        double expected;
    } cases[] = {
        {"2^-60 is kept beside 1", {1, 0x1p-60, -1}, 0x1p-60},
        {"2^-64 beside 1 is a tie, to the even 1", {1, 0x1p-64, -1}, 0},
        {"a little over the tie rounds up", {1, 0x1p-64 + 0x1p-90, -1}, 0x1p-63},
        {"a tie beside an odd significand rounds up", {1, 0x1p-63, 0x1p-64, -1}, 0x1p-62},
        // 1 - (2^-65 + 2^-128): the bit of 2^-128 lies beyond both words of the alignment, and
        // still puts the difference below the tie between 1 - 2^-64 and 1.
        {"bits beyond the alignment break a tie", {-0x1p-65, -0x1p-128, 1, -1}, -0x1p-64},
        {"1 + 2^-53 + 2^-78 rounds twice, to 1", {1, 0x1p-53 + 0x1p-78}, 1},
        {"no overflow before the double", {kMax, kMax, -kMax}, kMax},
        {"past the largest double", {kMax, kMax}, kInf},
        {"subnormals add exactly", {0x1p-1074, 0x1p-1074, 0x1p-1060}, 0x1p-1060 + 0x1p-1073},
        {"ties to even in the carry", {2, -0x1p-63, 0x1p-64, -2}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bitsOf(sumOf(c.values).toDouble()), bitsOf(c.expected))
            << c.what << ": " << sumOf(c.values).toDouble();

    // The parts of the sum itself, not only its double.
    const ExtendedReal belowOne = sumOf({1, -(0x1p-65 + 0x1p-100)});
    EXPECT_FALSE(belowOne.negative());
    EXPECT_EQ(belowOne.exponent(), -64);
    EXPECT_EQ(belowOne.significand(), ~std::uint64_t{0}); // 1 - 2^-64
    const ExtendedReal tieToOne = sumOf({1, -0x1p-65});
    EXPECT_EQ(tieToOne.exponent(), -63);
    EXPECT_EQ(tieToOne.significand(), kTop);
    // (1 + 2^-63) - (2^-64 - 2^-128) lies 2^-128 above the tie between 1 and 1 + 2^-63, the bit
    // of 2^-128 beyond both words of the alignment.
    ExtendedReal aboveTie = ExtendedReal::fromParts(false, -63, kTop | 1);
    aboveTie += ExtendedReal::fromParts(true, -128, ~std::uint64_t{0});
    EXPECT_EQ(aboveTie.exponent(), -63);
    EXPECT_EQ(aboveTie.significand(), kTop | 1);
    // Each addition rounds: the tie to 1 first, and 2^-100 then changes nothing.
    EXPECT_EQ(test::partsOf(sumOf({1, -0x1p-65, -0x1p-100})), test::partsOf(tieToOne));

    // Zeros keep the signs IEEE 754 gives them; infinities of both signs give a negative
    // not-a-number.
    ExtendedReal negativeZero = ExtendedReal::fromDouble(-0.0);
    negativeZero += -0.0;
    EXPECT_EQ(bitsOf(negativeZero.toDouble()), bitsOf(-0.0));
    EXPECT_EQ(bitsOf(sumOf({-0.0, -0.0}).toDouble()), bitsOf(0.0)); // from +0
    negativeZero += 0.0;
    EXPECT_EQ(bitsOf(negativeZero.toDouble()), bitsOf(0.0));
    EXPECT_EQ(bitsOf(sumOf({-1.5, 1.5}).toDouble()), bitsOf(0.0));
    EXPECT_EQ(bitsOf(sumOf({kInf, 1}).toDouble()), bitsOf(kInf));
    EXPECT_EQ(bitsOf(sumOf({kInf, -kInf}).toDouble()), 0xfff8000000000000u);
}

TEST(ExtendedReal, ConvertsToADoubleHalfToEven) {
    const struct {
        const char* what;
        ExtendedReal value;
        double expected;
    } cases[] = {
        {"1 + 2^-53 is a tie", ExtendedReal::fromParts(false, -63, kTop | 0x400), 1},
        {"just over it", ExtendedReal::fromParts(false, -63, kTop | 0x401), 1 + 0x1p-52},
        {"1 + 3 * 2^-53 to even", ExtendedReal::fromParts(true, -63, kTop | 0xc00), -1 - 0x1p-51},
        {"all ones carry into 2", ExtendedReal::fromParts(false, -63, ~std::uint64_t{0}), 2},
        {"2^-1075 is a tie, to 0", ExtendedReal::fromParts(false, -1075 - 63, kTop), 0},
        {"just over 2^-1075", ExtendedReal::fromParts(false, -1075 - 63, kTop | 1), 0x1p-1074},
        {"3 * 2^-1075 to even", ExtendedReal::fromParts(false, -1075 - 62, 3 * (kTop >> 1)),
         0x1p-1073},
        {"up to the smallest normal",
         ExtendedReal::fromParts(false, -1086, ((kTop >> 10) - 1) << 11), 0x1p-1022},
        {"far below every double", ExtendedReal::fromParts(true, -5000, kTop), -0.0},
        {"the largest double and a half unit",
         ExtendedReal::fromParts(false, 960, ~std::uint64_t{0} << 10), kInf},
        {"a little less", ExtendedReal::fromParts(false, 960, (~std::uint64_t{0} << 11) | 0x3ff),
         kMax},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bitsOf(c.value.toDouble()), bitsOf(c.expected))
            << c.what << ": " << c.value.toDouble();
}

TEST(ExtendedReal, RoundsToAWholeNumberHalfToEven) {
    const struct {
        const char* what;
        ExtendedReal value;
        std::int64_t expected;
    } cases[] = {
        {"2.5", ExtendedReal::fromDouble(2.5), 2},
        {"3.5", ExtendedReal::fromDouble(3.5), 4},
        {"-2.5", ExtendedReal::fromDouble(-2.5), -2},
        {"-3.5", ExtendedReal::fromDouble(-3.5), -4},
        {"0.5", ExtendedReal::fromDouble(0.5), 0},
        {"0.5 + 2^-64", ExtendedReal::fromParts(false, -64, kTop | 1), 1},
        {"the smallest subnormal", ExtendedReal::fromDouble(0x1p-1074), 0},
        {"2^62 + 0.5", ExtendedReal::fromParts(false, -1, kTop | 1), std::int64_t{1} << 62},
        {"2^62 + 1.5", ExtendedReal::fromParts(false, -1, kTop | 3), (std::int64_t{1} << 62) + 2},
        {"-(2^63 - 1)", ExtendedReal::fromParts(true, -1, ~std::uint64_t{0} - 1), kIndefinite + 1},
        {"2^63 - 0.5 rounds to 2^63", ExtendedReal::fromParts(false, -1, ~std::uint64_t{0}),
         kIndefinite},
        {"2^63", ExtendedReal::fromDouble(0x1p63), kIndefinite},
        {"-2^63", ExtendedReal::fromDouble(-0x1p63), kIndefinite},
        {"infinity", ExtendedReal::fromDouble(kInf), kIndefinite},
        {"not-a-number", ExtendedReal::fromDouble(std::nan("")), kIndefinite},
        // Tenths of a degree from the exact product: rounded to a double first, 94.45 * 10 would
        // be the tie 944.5 and give 944, 0.15 * 10 the tie 1.5 and give 2.
        {"94.45 * 10", ExtendedReal::timesTen(94.45), 945},
        {"7.45 * 10", ExtendedReal::timesTen(7.45), 75},
        {"0.15 * 10", ExtendedReal::timesTen(0.15), 1},
        {"-0.15 * 10", ExtendedReal::timesTen(-0.15), -1},
        {"0.35 * 10", ExtendedReal::timesTen(0.35), 3},
        {"0.25 * 10", ExtendedReal::timesTen(0.25), 2},
        {"-142 * 10", ExtendedReal::timesTen(-142), -1420},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.value.roundHalfEven(), c.expected) << c.what;
}

double randomDouble(std::mt19937_64& random, int near);

// A line's total rounded to a whole number: where the double sum cannot tell which way it goes,
// the extended sum does.
TEST(ExtendedReal, LineTotalsRoundHalfEvenAsTheExtendedSum) {
    const struct {
        const char* what;
        std::initializer_list<double> values;
        std::int64_t expected;
    } cases[] = {
        {"0.5 + 2^-60 (a double sum is the tie 0.5)", {0.5, 0x1p-60}, 1},
        {"0.5 - 2^-60", {0.5, -0x1p-60}, 0},
        {"1 + 2^-60 - 1", {1, 0x1p-60, -1}, 0},
        {"0.1 + 0.2 + 0.2 lies above 0.5", {0.1, 0.2, 0.2}, 1},
        {"just below 0.5", {0.49999999999999994}, 0},
        {"2.5", {2.5}, 2},
        {"3.5", {3.5}, 4},
        {"-2.5", {-2.5}, -2},
        {"-0.7", {-0.7}, -1},
        {"-1.2", {-1.2}, -1},
        {"1.4 + 0.2", {1.4, 0.2}, 2},
        {"nothing", {}, 0},
        {"zeros", {0.0, -0.0}, 0},
        {"2^45 + 0.5", {0x1p45, 0.5}, std::int64_t{1} << 45},
        {"1e300 - 1e300 + 0.5", {1e300, -1e300, 0.5}, 0},
        {"not-a-number", {std::nan(""), 1}, kIndefinite},
        {"infinity", {kInf}, kIndefinite},
    };
    for (const auto& c : cases) {
        const std::vector<double> values(c.values);
        EXPECT_EQ(ExtendedReal::sumRoundedHalfEven(values), c.expected) << c.what;
    }
}

// Values whose double sum falls close to a half-integer, on either side, or on it.
std::vector<double> nearTie(std::mt19937_64& random) {
    std::vector<double> values{static_cast<double>(static_cast<int>(random() % 41) - 20) + 0.5};
    const auto count = static_cast<int>(random() % 5);
    for (int i = 0; i < count; ++i) {
        const double tiny = std::ldexp(1.0 + static_cast<double>(random() % 4096) / 4096,
                                       -40 - static_cast<int>(random() % 35));
        values.push_back((random() & 1) != 0 ? tiny : -tiny);
    }
    std::shuffle(values.begin(), values.end(), random);
    return values;
}

TEST(ExtendedReal, LineTotalsRoundAsTheExtendedSumOnRandomLines) {
    std::mt19937_64 random(1726);
    for (int round = 0; round < 200000; ++round) {
        std::vector<double> values;
        if (round % 2 == 0) {
            values = nearTie(random);
        } else {
            const auto count = static_cast<int>(random() % 8);
            for (int i = 0; i < count; ++i)
                values.push_back(randomDouble(random, static_cast<int>(random() % 80) - 40));
        }
        ExtendedReal sum;
        sum.addEach(values);
        ASSERT_EQ(ExtendedReal::sumRoundedHalfEven(values), sum.roundHalfEven()) << round;
        if (test::x87LongDoubleAtHand()) {
            long double native = 0;
            for (const double value : values)
                native += value;
            ASSERT_EQ(sum.roundHalfEven(), test::x87RoundHalfEven(native)) << round;
        }
    }
}

// A random double: any sign and bits, or one near `near` in magnitude (within 140 binary
// places, subnormals and the ends of the range included), or a zero now and then.
double randomDouble(std::mt19937_64& random, int near) {
    const std::uint64_t bits = random();
    switch (bits % 8) {
    case 0:
        return (bits & 16) != 0 ? -0.0 : 0.0;
    case 1:
    case 2: {
        const double value = std::bit_cast<double>(bits);
        return std::isfinite(value) ? value : 1.0;
    }
    default: {
        const int offset = static_cast<int>((bits >> 3) % 281) - 140;
        const int exponent = std::clamp(near + offset, -1074, 1023);
        const double mantissa = std::ldexp(static_cast<double>(random() >> 11), -53); // [0, 1)
        return std::ldexp((bits & 4) != 0 ? -1 - mantissa : 1 + mantissa, exponent);
    }
    }
}

TEST(ExtendedReal, AgreesWithTheX87UnitOnRandomOperands) {
    if (!test::x87LongDoubleAtHand())
        GTEST_SKIP() << "long double is not the x87 unit's 80-bit format here";
    // Not-a-number, which no grid value is, comes back quiet. (Of two, the x87 unit keeps the one
    // with the larger significand; which of them the compiler puts first is its own choice.)
    for (const std::uint64_t nan : {0x7ff8000000000001u, 0xfff4000000000000u, 0x7ff0000000000010u})
        for (const double number : {1.0, -kInf, 0x1p-1074}) {
            const double a = std::bit_cast<double>(nan);
            volatile long double first = a;
            volatile long double second = number;
            ExtendedReal sum = ExtendedReal::fromDouble(a);
            sum += number;
            EXPECT_EQ(bitsOf(sum.toDouble()), bitsOf(static_cast<double>(first + second)))
                << std::hex << nan << " + " << number;
            ExtendedReal reversed = ExtendedReal::fromDouble(number);
            reversed += a;
            EXPECT_EQ(bitsOf(reversed.toDouble()), bitsOf(static_cast<double>(second + first)))
                << std::hex << number << " + " << nan;
        }
    std::mt19937_64 random(20270102);
    constexpr int kRounds = 2000000;
    int mismatches = 0;
    for (int round = 0; round < kRounds && mismatches < 10; ++round) {
        // An extended operand: a sum of doubles, or any significand and exponent.
        ExtendedReal value;
        if (round % 3 != 2) {
            const int exponent = round % 3 == 0 ? static_cast<int>(random() % 2300) - 1150
                                                : static_cast<int>(random() % 140) - 70;
            value = ExtendedReal::fromParts((random() & 1) != 0, exponent - 63, random() | kTop);
        } else {
            value = ExtendedReal::fromDouble(randomDouble(random, 0));
            value += randomDouble(random, 0);
        }
        const int near =
            value.significand() == 0 ? 0 : std::clamp(value.exponent() + 63, -1074, 1023);
        const double other = randomDouble(random, near);
        const long double native = test::toLongDouble(value);
        // Two extended operands, a few binary places apart or many.
        const int apart = round % 5 == 0 ? static_cast<int>(random() % 200) - 100
                                         : static_cast<int>(random() % 6) - 3;
        const ExtendedReal partner = ExtendedReal::fromParts(
            (random() & 1) != 0, value.exponent() + apart,
            (random() % 4 == 0 ? ~std::uint64_t{0} << (random() % 64) : random()) | kTop);
        ExtendedReal pair = value;
        pair += partner;
        if (value.significand() != 0 &&
            !(test::partsOf(pair) == test::partsOf(native + test::toLongDouble(partner)))) {
            ++mismatches;
            ADD_FAILURE() << std::hexfloat << "round " << round << ": " << native << " + "
                          << test::toLongDouble(partner);
        }
        ExtendedReal sum = value;
        sum += other;
        const long double nativeSum = native + static_cast<long double>(other);
        const bool same = test::partsOf(sum) == test::partsOf(nativeSum) &&
                          bitsOf(sum.toDouble()) == bitsOf(static_cast<double>(nativeSum)) &&
                          bitsOf(value.toDouble()) == bitsOf(static_cast<double>(native));
        const long double tenfold = static_cast<long double>(other) * 10.0L;
        const bool wholeSame =
            sum.roundHalfEven() == test::x87RoundHalfEven(nativeSum) &&
            test::partsOf(ExtendedReal::timesTen(other)) == test::partsOf(tenfold) &&
            ExtendedReal::timesTen(other).roundHalfEven() == test::x87RoundHalfEven(tenfold);
        if (!same || !wholeSame) {
            ++mismatches;
            ADD_FAILURE() << std::hexfloat << "round " << round << ": " << native << " + " << other
                          << " gives " << static_cast<double>(nativeSum) << " on the x87 unit, "
                          << sum.toDouble() << " here";
        }
    }
    EXPECT_EQ(mismatches, 0);
}

} // namespace
} // namespace kev
