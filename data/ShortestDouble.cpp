#include "data/ShortestDouble.h"

#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace kev {

namespace {

// The digits come from Giulietti's Schubfach method ("The Schubfach way to render doubles",
// 2020). A double is c 2^q; its rounding interval, the values that read back as it, is c 2^q
// plus or minus half a step. One 126-bit approximation g of the power of ten 10^-k that brings
// c 2^q to 16 or 17 digits gives the value and both ends of the interval in units of 10^k, from
// which the one decimal of 15 or 16 digits inside the interval, or else the one of 16 or 17
// digits closest to the value, is read off. Every shorter decimal inside the interval is that
// one with trailing zeros removed.

struct PowerOfTen {
    std::uint64_t high; // g = high 2^63 + low
    std::uint64_t low;
};

constexpr int kFirstPower = -324;
constexpr PowerOfTen kPowers[] = {
#include "data/ShortestDoubleTable.inc"
};

__extension__ typedef unsigned __int128 Product;

std::uint64_t multiplyHigh(std::uint64_t a, std::uint64_t b) {
    return static_cast<std::uint64_t>((static_cast<Product>(a) * b) >> 64);
}

// c' g 2^-127, rounded to odd: its lowest bit tells whether anything was cut off.
std::uint64_t scaled(const PowerOfTen& g, std::uint64_t cp) {
    constexpr std::uint64_t kLow63 = (std::uint64_t{1} << 63) - 1;
    const std::uint64_t x1 = multiplyHigh(g.low, cp);
    const std::uint64_t y0 = g.high * cp;
    const std::uint64_t y1 = multiplyHigh(g.high, cp);
    const std::uint64_t z = (y0 >> 1) + x1;
    const std::uint64_t rounded = y1 + (z >> 63);
    return rounded | (((z & kLow63) + kLow63) >> 63);
}

// floor(q log10(2)), floor(log10(3/4 2^q)) and floor(e log2(10)), in integer arithmetic exact
// over the exponents of doubles.
int floorLog10Pow2(int q) {
    return static_cast<int>((std::int64_t{q} * 661971961083) >> 41);
}
int floorLog10ThreeQuartersPow2(int q) {
    return static_cast<int>((std::int64_t{q} * 661971961083 - 274743187321) >> 41);
}
int floorLog2Pow10(int e) {
    return static_cast<int>((std::int64_t{e} * 913124641741) >> 38);
}

constexpr auto kDigitPairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[static_cast<std::size_t>(2 * i)] = static_cast<char>('0' + i / 10);
        pairs[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

void writeFourDigits(char* at, std::uint32_t value) {
    std::memcpy(at, kDigitPairs.data() + 2 * (value / 100), 2);
    std::memcpy(at + 2, kDigitPairs.data() + 2 * (value % 100), 2);
}

void writeEightDigits(char* at, std::uint32_t value) {
    writeFourDigits(at, value / 10000);
    writeFourDigits(at + 4, value % 10000);
}

char* writeByStandardLibrary(char* at, double magnitude) {
    return std::to_chars(at, at + 32, magnitude).ptr;
}

// The text of `digits` 10^exponent, the digits below 10^17 or 10^17 itself, for `magnitude`.
// std::to_chars writes the fixed form unless the exponent form is shorter; the fixed forms
// "0.000ddd", "ddd.ddd" and "ddd00" are written here, and the rare others (whole numbers from 2^53
// on, whose fixed form shows all their exact digits, and exponent forms) by the standard library.
char* writeDecimal(char* at, std::uint64_t digits, int exponent, double magnitude) {
    constexpr std::uint64_t kEightDigits = 100000000;
    if (digits >= kEightDigits * kEightDigits * 10) {
        digits /= 10;
        ++exponent;
    }
    // Seventeen digits with leading zeros, and room to copy whole blocks past them.
    char text[40] = {};
    const std::uint64_t high = digits / kEightDigits;
    writeEightDigits(text + 9, static_cast<std::uint32_t>(digits - high * kEightDigits));
    const std::uint64_t top = high / kEightDigits;
    text[0] = static_cast<char>('0' + top);
    writeEightDigits(text + 1, static_cast<std::uint32_t>(high - top * kEightDigits));
    int first = 0;
    while (text[first] == '0')
        ++first;
    int last = 17;
    while (text[last - 1] == '0')
        --last;
    exponent += 17 - last;
    const char* const significant = text + first;
    const int count = last - first;
    const int point = count + exponent; // digits before the decimal point
    if (exponent >= 0) {
        // A whole number: "100000" is longer than "1e+05", "120000" as long as "1.2e+05".
        constexpr double kExactWhole = 9007199254740992.0; // 2^53
        if (magnitude >= kExactWhole || exponent > (count > 1 ? 5 : 4))
            return writeByStandardLibrary(at, magnitude);
        std::memcpy(at, significant, 17);
        std::memcpy(at + count, "00000", 5);
        return at + count + exponent;
    }
    // "0.001" and "1e-03" are as long, and the fixed form wins; "0.0001" is longer. Past 14
    // digits before the point the block copy below, after a sign, would reach past the 32
    // characters.
    if (point < (count > 1 ? -3 : -2) || point > 14)
        return writeByStandardLibrary(at, magnitude);
    if (point > 0) {
        std::memcpy(at, significant, 16);
        at[point] = '.';
        std::memcpy(at + point + 1, significant + point, 16);
        return at + count + 1;
    }
    std::memcpy(at, "0.000", 5);
    at += 2 - point;
    std::memcpy(at, significant, 17);
    return at + count;
}

} // namespace

char* writeShortestDouble(char* at, double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const int biasedExponent = static_cast<int>(bits >> 52) & 0x7FF;
    // Zero, subnormal values, infinities and not-a-number.
    if (biasedExponent == 0 || biasedExponent == 0x7FF)
        return std::to_chars(at, at + 32, value).ptr;
    if ((bits >> 63) != 0)
        *at++ = '-';
    const double magnitude = value < 0 ? -value : value;
    constexpr std::uint64_t kHidden = std::uint64_t{1} << 52;
    const std::uint64_t c = kHidden | (bits & (kHidden - 1));
    const int q = biasedExponent - 1075;
    // A whole number below 2^53 is its own shortest text.
    if (q < 0 && q > -53) {
        const std::uint64_t whole = c >> -q;
        if (whole << -q == c)
            return writeDecimal(at, whole, 0, magnitude);
    }

    const std::uint64_t odd = c & 1; // an even c reads back from the ends of its interval
    const std::uint64_t cb = c << 2;
    const std::uint64_t cbRight = cb + 2;
    std::uint64_t cbLeft = cb - 2;
    int k = floorLog10Pow2(q);
    if (c == kHidden && q != -1074) {
        // At a power of two the step below is half the step above.
        cbLeft = cb - 1;
        k = floorLog10ThreeQuartersPow2(q);
    }
    const int h = q + floorLog2Pow10(-k) + 2;
    const PowerOfTen& g = kPowers[k - kFirstPower];
    const std::uint64_t vb = scaled(g, cb << h);
    const std::uint64_t vbLeft = scaled(g, cbLeft << h);
    const std::uint64_t vbRight = scaled(g, cbRight << h);

    const std::uint64_t s = vb >> 2;
    // One digit fewer: the multiples of ten next to s, at most one of them inside the interval
    // (multiplying by 2^64 / 10 rounded up divides s by ten exactly at these sizes).
    const std::uint64_t sTens = 10 * multiplyHigh(s, 1844674407370955168u);
    const std::uint64_t tTens = sTens + 10;
    const bool sTensInside = vbLeft + odd <= sTens << 2;
    const bool tTensInside = (tTens << 2) + odd <= vbRight;
    if (sTensInside != tTensInside)
        return writeDecimal(at, sTensInside ? sTens : tTens, k, magnitude);
    const std::uint64_t t = s + 1;
    const bool sInside = vbLeft + odd <= s << 2;
    const bool tInside = (t << 2) + odd <= vbRight;
    if (sInside != tInside)
        return writeDecimal(at, sInside ? s : t, k, magnitude);
    // Both inside: the closer one, the even one at a tie.
    const auto distance = static_cast<std::int64_t>(vb - ((s + t) << 1));
    return writeDecimal(at, distance < 0 || (distance == 0 && (s & 1) == 0) ? s : t, k, magnitude);
}

} // namespace kev
