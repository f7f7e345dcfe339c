// The general addition of two extended numbers; the common cases of the sums are inline in the
// header.

#include "data/ExtendedReal.h"

namespace kev {

ExtendedReal& ExtendedReal::operator+=(const ExtendedReal& other) {
    if (kind_ != Kind::Finite || other.kind_ != Kind::Finite)
        return addNonFinite(other);
    if (other.significand_ == 0) {
        // x + 0 is x; a sum of zeros is -0 only when both are.
        if (significand_ == 0)
            negative_ = negative_ && other.negative_;
        return *this;
    }
    if (significand_ == 0)
        return *this = other;

    // `big` has the larger magnitude; `small` is moved down by the difference of the exponents
    // into two words, `high` beside big's significand and `low` below it, with `lost` telling
    // whether any set bit fell below even those.
    const bool thisIsBig = exponent_ > other.exponent_ ||
                           (exponent_ == other.exponent_ && significand_ >= other.significand_);
    const ExtendedReal& big = thisIsBig ? *this : other;
    const ExtendedReal& small = thisIsBig ? other : *this;
    const bool negative = big.negative_;
    const bool subtract = big.negative_ != small.negative_;
    const std::uint64_t bigSignificand = big.significand_;
    const std::uint64_t smallSignificand = small.significand_;
    std::int32_t exponent = big.exponent_;
    const std::int64_t distance = std::int64_t{big.exponent_} - small.exponent_;
    std::uint64_t high = 0;
    std::uint64_t low = 0;
    bool lost = false;
    if (distance == 0) {
        high = smallSignificand;
    } else if (distance < 64) {
        high = smallSignificand >> distance;
        low = smallSignificand << (64 - distance);
    } else if (distance == 64) {
        low = smallSignificand;
    } else if (distance < 128) {
        low = smallSignificand >> (distance - 64);
        lost = (smallSignificand << (128 - distance)) != 0;
    } else {
        lost = true;
    }

    negative_ = negative;
    if (!subtract) {
        const std::uint64_t sum = bigSignificand + high;
        if (sum < bigSignificand) // a carry: the sum has 65 bits
            roundAndStore(kTopBit | (sum >> 1), (sum & 1) != 0, low != 0 || lost, exponent + 1);
        else
            roundAndStore(sum, (low >> 63) != 0, (low << 1) != 0 || lost, exponent);
        return *this;
    }

    // big - small over the two words. Where bits were lost below `low`, the difference is one
    // unit of `low` less plus a part of a unit: that part stays behind as a set sticky bit.
    std::uint64_t differenceLow = std::uint64_t{0} - low;
    std::uint64_t differenceHigh = bigSignificand - high - (low != 0 ? 1 : 0);
    if (lost) {
        if (differenceLow == 0)
            --differenceHigh;
        --differenceLow;
    }
    if (differenceHigh == 0 && differenceLow == 0) {
        // Equal magnitudes (nothing can be lost then): an exact 0 is +0 when rounding to nearest.
        negative_ = false;
        significand_ = 0;
        exponent_ = 0;
        return *this;
    }
    // Normalised again; a shift of more than one bit happens only when the exponents differ by
    // at most one, where `low` holds every bit of the difference.
    if (differenceHigh == 0) {
        differenceHigh = differenceLow;
        differenceLow = 0;
        exponent -= 64;
    }
    if (const int shift = std::countl_zero(differenceHigh); shift > 0) {
        differenceHigh = (differenceHigh << shift) | (differenceLow >> (64 - shift));
        differenceLow <<= shift;
        exponent -= shift;
    }
    roundAndStore(differenceHigh, (differenceLow >> 63) != 0, (differenceLow << 1) != 0 || lost,
                  exponent);
    return *this;
}

ExtendedReal& ExtendedReal::addNonFinite(const ExtendedReal& other) {
    const bool thisNan = kind_ == Kind::NotANumber;
    const bool otherNan = other.kind_ == Kind::NotANumber;
    if (thisNan || otherNan) {
        if (!thisNan || (otherNan && other.significand_ > significand_))
            *this = other;
        significand_ |= kQuietBit;
        return *this;
    }
    if (kind_ == Kind::Infinite && other.kind_ == Kind::Infinite) {
        if (negative_ != other.negative_) {
            kind_ = Kind::NotANumber;
            negative_ = true;
            significand_ = kTopBit | kQuietBit;
        }
        return *this;
    }
    if (other.kind_ == Kind::Infinite)
        *this = other;
    return *this;
}

} // namespace kev
