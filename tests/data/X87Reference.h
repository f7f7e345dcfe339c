// The x87 unit itself, as the reference of the portable extended arithmetic: where long double is
// the x87 80-bit format and the processor really computes it (not an emulator that computes long
// double as a double, such as valgrind).
#pragma once

#include "data/ExtendedReal.h"

#include <cstdint>
#include <cstring>
#include <limits>

namespace kev::test {

// True where long double is the x87 format and its additions keep 64 bits.
inline bool x87LongDoubleAtHand() {
    if constexpr (std::numeric_limits<long double>::digits != 64) {
        return false;
    } else {
        volatile long double one = 1.0L;
        volatile long double tiny = 0x1p-63L;
        return (one + tiny) - one == tiny;
    }
}

// A long double rounded half to even as the loader rounded its sums when it formed them in long
// double: 0x8000000000000000 for what no 64-bit integer holds.
inline std::int64_t x87RoundHalfEven(long double value) {
    const long double magnitude = value < 0 ? -value : value;
    if (!(magnitude < 0x1p63L))
        return std::numeric_limits<std::int64_t>::min();
    const long double shift = value < 0 ? -0x1p63L : 0x1p63L;
    const long double whole = (value + shift) - shift;
    if (whole >= 0x1p63L)
        return std::numeric_limits<std::int64_t>::min(); // what the x87 conversion gives
    return static_cast<std::int64_t>(whole);
}

// The long double of a finite extended value, and back; only where x87LongDoubleAtHand.
inline long double toLongDouble(const ExtendedReal& value) {
    unsigned char bytes[sizeof(long double)] = {};
    const std::uint64_t significand = value.significand();
    const auto biased =
        static_cast<std::uint16_t>((value.significand() == 0 ? 0 : value.exponent() + 63 + 16383) |
                                   (value.negative() ? 0x8000 : 0));
    std::memcpy(bytes, &significand, 8);
    std::memcpy(bytes + 8, &biased, 2);
    long double result = 0;
    std::memcpy(&result, bytes, sizeof result);
    return result;
}

struct X87Parts {
    bool negative = false;
    int biasedExponent = 0; // 0x7fff: infinity or not-a-number
    std::uint64_t significand = 0;
    bool operator==(const X87Parts&) const = default;
};

inline X87Parts partsOf(long double value) {
    unsigned char bytes[sizeof(long double)] = {};
    std::memcpy(bytes, &value, sizeof value);
    X87Parts parts;
    std::uint16_t top = 0;
    std::memcpy(&parts.significand, bytes, 8);
    std::memcpy(&top, bytes + 8, 2);
    parts.negative = (top & 0x8000) != 0;
    parts.biasedExponent = top & 0x7fff;
    return parts;
}

inline X87Parts partsOf(const ExtendedReal& value) {
    return {value.negative(),
            value.significand() == 0 ? 0
            : value.isFinite()       ? value.exponent() + 63 + 16383
                                     : 0x7fff,
            value.significand()};
}

} // namespace kev::test
