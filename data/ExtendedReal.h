// Numbers in the 80-bit extended format of the x87 unit (a sign, an exponent and a 64-bit
// significand), with its addition, its exact product by ten and its conversions, done in integers.
// The integrity sums were defined by `long double` sums on x86-64, where long double is this
// format; elsewhere (a 64-bit or 128-bit long double, or an emulator such as valgrind) long double
// gives other sums, so the sums are formed here instead, bit for bit as the x87 unit forms them
// with its precision set to 64 bits and its rounding to nearest, ties to even.
#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <utility>

namespace kev {

class ExtendedReal {
public:
    // +0.
    ExtendedReal() = default;

    // A double, exactly: every double is an extended number.
    static ExtendedReal fromDouble(double value);

    // The exact product of a double and ten: at most 53 + 3 significant bits, which the 64 of
    // the significand hold, so the x87 unit does not round it either.
    static ExtendedReal timesTen(double value);

    // A finite value from the parts below, for tests: the significand has bit 63 set, or is 0.
    static ExtendedReal fromParts(bool negative, std::int32_t exponent, std::uint64_t significand) {
        ExtendedReal result;
        result.negative_ = negative;
        result.exponent_ = significand == 0 ? 0 : exponent;
        result.significand_ = significand;
        return result;
    }

    // The sum rounded to 64 significant bits, half to even, as one x87 addition rounds it. The
    // exponent range of the format is far beyond that of any sum of doubles, so a finite sum never
    // overflows or becomes subnormal here. Infinities and not-a-number follow the x87 unit: a
    // not-a-number operand comes back quiet (of two, the one with the larger significand, where the
    // x87 unit's choice also depends on how the compiler loads them: no grid value is one), and
    // infinities of opposite signs give its "real indefinite", a negative quiet not-a-number.
    ExtendedReal& operator+=(const ExtendedReal& other);
    ExtendedReal& operator+=(double value) {
        addEach({&value, 1});
        return *this;
    }
    // Adds the values left to right, each addition rounded as above.
    void addEach(std::span<const double> values);

    // The values added left to right from 0 as addEach adds them, then rounded half to even to a
    // whole number as roundHalfEven does, without the extended sum where the double sum proves
    // the result (see the definition).
    static std::int64_t sumRoundedHalfEven(std::span<const double> values);

    // Rounded to a double half to even, as the x87 unit stores a double: to a subnormal below
    // the smallest normal, to infinity past the largest double.
    double toDouble() const;

    // Rounded half to even to a whole number; any value no 64-bit integer holds (magnitude
    // 2^63 and more, after the rounding for a positive value, and not-a-number) gives the x87
    // "integer indefinite", the smallest std::int64_t, as roundHalfEven of a long double did.
    std::int64_t roundHalfEven() const;

    // The parts, for tests: value = (-1)^negative * significand * 2^exponent for a finite value,
    // with bit 63 of the significand set unless the value is 0.
    bool negative() const { return negative_; }
    bool isFinite() const { return kind_ == Kind::Finite; }
    std::int32_t exponent() const { return exponent_; }
    std::uint64_t significand() const { return significand_; }

private:
    enum class Kind : std::uint8_t { Finite, Infinite, NotANumber };
    static constexpr std::uint64_t kTopBit = std::uint64_t{1} << 63;
    static constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 62;

    ExtendedReal& addNonFinite(const ExtendedReal& other);
    // Adds to the significand and exponent of a finite value one of the same sign whose
    // exponent is `distance` (0 to 63) below.
    static void addBelow(std::uint64_t& significand, std::int32_t& exponent, std::uint64_t smaller,
                         int distance);
    // The same for one of the opposite sign and no larger magnitude; an exact 0 leaves a
    // significand of 0.
    static void subtractBelow(std::uint64_t& significand, std::int32_t& exponent,
                              std::uint64_t smaller, int distance);
    // Rounds the significand `kept` with the bits below it: `round` the first of them, `sticky`
    // whether any further one is set.
    void roundAndStore(std::uint64_t kept, bool round, bool sticky, std::int32_t exponent);

    Kind kind_ = Kind::Finite;
    bool negative_ = false;
    std::int32_t exponent_ = 0;
    std::uint64_t significand_ = 0; // infinities: kTopBit; not-a-number: its payload, kTopBit set
};

namespace extended_detail {

// `value` / 2^shift rounded half to even, for a shift of 1 and more.
inline std::uint64_t shiftRoundingHalfEven(std::uint64_t value, int shift) {
    if (shift > 64)
        return 0; // below 2^64, which is less than half of 2^shift
    const std::uint64_t kept = shift == 64 ? 0 : value >> shift;
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    const std::uint64_t rest = value & ((half << 1) - 1); // all of it for a shift of 64
    return (rest > half || (rest == half && (kept & 1) != 0)) ? kept + 1 : kept;
}

} // namespace extended_detail

inline ExtendedReal ExtendedReal::fromDouble(double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const auto field = static_cast<std::int32_t>((bits >> 52) & 0x7ff);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    ExtendedReal result;
    result.negative_ = (bits >> 63) != 0;
    if (field == 0x7ff) {
        // Loading a signalling not-a-number quietens it.
        result.kind_ = fraction == 0 ? Kind::Infinite : Kind::NotANumber;
        result.significand_ = kTopBit | (fraction << 11) | (fraction == 0 ? 0 : kQuietBit);
    } else if (field != 0) {
        // (2^52 + fraction) * 2^(field - 1075), the significand moved up by 11 bits.
        result.significand_ = kTopBit | (fraction << 11);
        result.exponent_ = field - 1075 - 11;
    } else if (fraction != 0) {
        // A subnormal: fraction * 2^-1074.
        const int shift = std::countl_zero(fraction);
        result.significand_ = fraction << shift;
        result.exponent_ = -1074 - shift;
    }
    return result;
}

inline ExtendedReal ExtendedReal::timesTen(double value) {
    ExtendedReal result = fromDouble(value);
    if (result.kind_ != Kind::Finite || result.significand_ == 0)
        return result; // infinities, not-a-number and zeros stay as they are
    // A double's significand ends in at least 11 zero bits; five times the rest is below 2^56.
    const std::uint64_t product = (result.significand_ >> 11) * 5;
    const int shift = std::countl_zero(product);
    result.significand_ = product << shift;
    result.exponent_ += 11 + 1 - shift; // the 1 is the factor 2 of ten
    return result;
}

inline void ExtendedReal::roundAndStore(std::uint64_t kept, bool round, bool sticky,
                                        std::int32_t exponent) {
    kept += static_cast<std::uint64_t>(round && (sticky || (kept & 1) != 0));
    if (kept == 0) { // carried out of the significand: 2^64
        kept = kTopBit;
        ++exponent;
    }
    significand_ = kept;
    exponent_ = exponent;
}

inline void ExtendedReal::addBelow(std::uint64_t& significand, std::int32_t& exponent,
                                   std::uint64_t smaller, int distance) {
    // Without branches on the bits: a sum's carry and its rounding are as likely as not.
    const std::uint64_t high = smaller >> distance;
    const std::uint64_t low = (smaller << 1) << (63 - distance); // 0 for a distance of 0
    std::uint64_t sum = significand + high;
    const std::uint64_t carry = sum < high ? 1 : 0; // the sum has 65 bits
    const std::uint64_t carried = 0 - carry;        // all ones on a carry
    const std::uint64_t lowFirst = low >> 63;
    const std::uint64_t lowRest = (low << 1) != 0 ? 1 : 0;
    const std::uint64_t round = lowFirst ^ ((lowFirst ^ (sum & 1)) & carried);
    const std::uint64_t sticky = lowRest | (lowFirst & carried);
    sum = (sum >> carry) | (carry << 63);
    exponent += static_cast<std::int32_t>(carry);
    sum += round & (sticky | (sum & 1));
    if (sum == 0) { // carried out of the significand: 2^64
        sum = kTopBit;
        ++exponent;
    }
    significand = sum;
}

inline void ExtendedReal::subtractBelow(std::uint64_t& significand, std::int32_t& exponent,
                                        std::uint64_t smaller, int distance) {
    // (significand, 0) - (high, low) over two words, which hold every bit of the difference.
    const std::uint64_t high = smaller >> distance;
    const std::uint64_t low = (smaller << 1) << (63 - distance); // 0 for a distance of 0
    std::uint64_t differenceLow = 0 - low;
    std::uint64_t differenceHigh = significand - high - (low != 0 ? 1 : 0);
    if (differenceHigh == 0) { // only for a distance of 0 or 1
        if (differenceLow == 0) {
            significand = 0;
            exponent = 0;
            return;
        }
        differenceHigh = differenceLow;
        differenceLow = 0;
        exponent -= 64;
    }
    if (const int shift = std::countl_zero(differenceHigh); shift > 0) {
        differenceHigh = (differenceHigh << shift) | (differenceLow >> (64 - shift));
        differenceLow <<= shift;
        exponent -= shift;
    }
    const std::uint64_t round = differenceLow >> 63;
    const std::uint64_t sticky = (differenceLow << 1) != 0 ? 1 : 0;
    differenceHigh += round & (sticky | (differenceHigh & 1));
    if (differenceHigh == 0) { // carried out of the significand: 2^64
        differenceHigh = kTopBit;
        ++exponent;
    }
    significand = differenceHigh;
}

[[gnu::always_inline]] inline void ExtendedReal::addEach(std::span<const double> values) {
    std::size_t i = 0;
    while (i < values.size()) {
        // The common cases of the sums, in registers: zeros, and normal doubles added to 0 or to a
        // value whose exponent is less than 64 from theirs. The rest (subnormals, infinities,
        // not-a-number, far apart values) goes the general way.
        if (kind_ == Kind::Finite) {
            std::uint64_t significand = significand_;
            std::int32_t exponent = exponent_;
            std::uint64_t sign = negative_ ? 1 : 0;
            for (; i < values.size(); ++i) {
                const auto bits = std::bit_cast<std::uint64_t>(values[i]);
                const std::uint64_t addedSign = bits >> 63;
                if ((bits << 1) == 0) { // x + 0 is x; a sum of zeros is -0 only when both are
                    if (significand == 0)
                        sign &= addedSign;
                    continue;
                }
                const auto field = static_cast<std::int32_t>((bits >> 52) & 0x7ff);
                if (field == 0 || field == 0x7ff)
                    break;
                const std::uint64_t added = kTopBit | (bits << 11);
                const std::int32_t addedExponent = field - 1075 - 11;
                if (significand == 0) { // 0 + x is x
                    significand = added;
                    exponent = addedExponent;
                    sign = addedSign;
                    continue;
                }
                const std::int32_t apart = addedExponent - exponent;
                const std::int32_t distance = apart < 0 ? -apart : apart;
                if (distance >= 64)
                    break;
                if (addedSign == sign && apart < 0) {
                    // A running sum and a value: the common case, on its own, well predicted.
                    const std::uint64_t high = added >> distance;
                    const std::uint64_t low = added << (64 - distance);
                    std::uint64_t sum = significand + high;
                    if (sum < high) [[unlikely]] {
                        addBelow(significand, exponent, added, static_cast<int>(distance));
                        continue;
                    }
                    sum += (low >> 63) & (static_cast<std::uint64_t>((low << 1) != 0) | (sum & 1));
                    if (sum == 0) [[unlikely]] {
                        sum = kTopBit;
                        ++exponent;
                    }
                    significand = sum;
                    continue;
                }
                if (addedSign == sign) {
                    // The larger of the two chosen without a branch: either is as likely.
                    const std::uint64_t addedIsBigger = 0 - static_cast<std::uint64_t>(apart > 0);
                    const std::uint64_t smaller = added ^ ((added ^ significand) & addedIsBigger);
                    significand ^= (significand ^ added) & addedIsBigger;
                    exponent = std::max(exponent, addedExponent);
                    addBelow(significand, exponent, smaller, static_cast<int>(distance));
                    continue;
                }
                if (apart < -1) {
                    // A smaller value of the opposite sign, on its own: the difference loses at
                    // most its first bit.
                    const std::uint64_t high = added >> distance;
                    const std::uint64_t low = added << (64 - distance);
                    std::uint64_t differenceLow = 0 - low;
                    std::uint64_t difference = significand - high - (low != 0 ? 1 : 0);
                    if ((difference >> 63) == 0) [[unlikely]] {
                        difference = (difference << 1) | (differenceLow >> 63);
                        differenceLow <<= 1;
                        --exponent;
                    }
                    difference +=
                        (differenceLow >> 63) &
                        (static_cast<std::uint64_t>((differenceLow << 1) != 0) | (difference & 1));
                    if (difference == 0) [[unlikely]] {
                        difference = kTopBit;
                        ++exponent;
                    }
                    significand = difference;
                    continue;
                }
                // Opposite signs: the larger magnitude keeps its sign, an exact 0 is +0.
                std::uint64_t smaller = added;
                if (apart > 0 || (apart == 0 && added > significand)) {
                    smaller = std::exchange(significand, added);
                    exponent = addedExponent;
                    sign = addedSign;
                }
                subtractBelow(significand, exponent, smaller, static_cast<int>(distance));
                if (significand == 0)
                    sign = 0;
            }
            significand_ = significand;
            exponent_ = exponent;
            negative_ = sign != 0;
            if (i == values.size())
                return;
        }
        *this += fromDouble(values[i++]);
    }
}

[[gnu::always_inline]] inline std::int64_t
ExtendedReal::sumRoundedHalfEven(std::span<const double> values) {
    // With A the sum of the magnitudes and n values, each addition of the x87 unit is off by at
    // most 2^-64 of its result, each double addition (at double precision or more) by at most
    // 2^-53 + 2^-64 of its own, and every partial sum is at most A (1 + 2^-50): the extended sum
    // and the double sum lie within (n - 1) 2^-51 A of each other, less than `bound` (A as summed
    // in doubles is above 0.99 A). When no half-integer lies within `bound` of the double sum, the
    // extended sum lies between the same two half-integers and rounds to the same whole number.
    // Below 2^40 the bound stays below 1/32: the whole part and the fraction are exact, and so is
    // the fraction's distance from 1/2 down to 1/4.
    constexpr std::size_t kMostValues = 64;
    if (values.size() <= kMostValues) {
        double sum = 0;
        double magnitude = 0;
        for (const double value : values) {
            sum += value;
            magnitude += std::fabs(value);
        }
        if (magnitude < 0x1p40) { // not-a-number and infinities take the extended sum
            const double bound = static_cast<double>(values.size()) * 0x1p-51 * magnitude;
            const auto whole = static_cast<std::int64_t>(sum); // towards 0
            const double fraction = sum - static_cast<double>(whole);
            const double fromHalf = std::fabs(fraction) - 0.5;
            if (fromHalf < -bound)
                return whole;
            if (fromHalf > bound)
                return fraction < 0 ? whole - 1 : whole + 1;
        }
    }
    ExtendedReal sum;
    sum.addEach(values);
    return sum.roundHalfEven();
}

inline double ExtendedReal::toDouble() const {
    const std::uint64_t sign = negative_ ? kTopBit : 0;
    if (kind_ == Kind::Infinite)
        return std::bit_cast<double>(sign | (std::uint64_t{0x7ff} << 52));
    if (kind_ == Kind::NotANumber)
        return std::bit_cast<double>(sign | (std::uint64_t{0x7ff} << 52) |
                                     ((significand_ >> 11) & ((std::uint64_t{1} << 52) - 1)));
    if (significand_ == 0)
        return std::bit_cast<double>(sign);
    // The value lies in [2^power, 2^(power + 1)).
    const std::int64_t power = std::int64_t{exponent_} + 63;
    std::uint64_t bits = 0;
    if (power >= -1022) {
        std::uint64_t kept = extended_detail::shiftRoundingHalfEven(significand_, 11);
        std::int64_t field = power + 1023;
        if (kept == (std::uint64_t{1} << 53)) {
            kept >>= 1;
            ++field;
        }
        if (field >= 0x7ff)
            return std::bit_cast<double>(sign | (std::uint64_t{0x7ff} << 52));
        bits = (static_cast<std::uint64_t>(field) << 52) | (kept & ((std::uint64_t{1} << 52) - 1));
    } else {
        // A subnormal counts units of 2^-1074; rounding up to 2^52 of them reaches the smallest
        // normal double, whose bits are the same number.
        const std::int64_t shift = -1074 - std::int64_t{exponent_};
        bits = extended_detail::shiftRoundingHalfEven(significand_,
                                                      shift > 65 ? 65 : static_cast<int>(shift));
    }
    return std::bit_cast<double>(sign | bits);
}

inline std::int64_t ExtendedReal::roundHalfEven() const {
    constexpr std::int64_t kIndefinite = std::numeric_limits<std::int64_t>::min();
    if (kind_ != Kind::Finite)
        return kIndefinite;
    if (significand_ == 0)
        return 0;
    if (exponent_ >= 0)
        return kIndefinite; // 2^63 or more
    const std::uint64_t whole = extended_detail::shiftRoundingHalfEven(
        significand_, exponent_ < -65 ? 65 : static_cast<int>(-exponent_));
    if (whole >= kTopBit)
        return kIndefinite; // -2^63 is held, and is this same value
    return negative_ ? -static_cast<std::int64_t>(whole) : static_cast<std::int64_t>(whole);
}

} // namespace kev
