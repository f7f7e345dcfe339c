// The general addition of two extended numbers; the common cases of the sums are inline in the
// header.

#include "data/ExtendedReal.h"

namespace kev {

namespace {

constexpr std::uint64_t kTopBit = std::uint64_t{1} << 63;

// The smaller addend's significand moved down by the difference of the exponents into two
// words: `high` beside the larger significand and `low` below it, with `lost` telling whether any
// set bit fell below even those.
struct AlignedSignificand {
    std::uint64_t high = 0;
    std::uint64_t low = 0;
    bool lost = false;
};

[[gnu::always_inline]] inline AlignedSignificand alignBelow(std::uint64_t significand,
                                                            std::int64_t distance) {
    AlignedSignificand aligned;
    if (distance == 0) {
        aligned.high = significand;
    } else if (distance < 64) {
        aligned.high = significand >> distance;
        aligned.low = significand << (64 - distance);
    } else if (distance == 64) {
        aligned.low = significand;
    } else if (distance < 128) {
        aligned.low = significand >> (distance - 64);
        aligned.lost = (significand << (128 - distance)) != 0;
    } else {
        aligned.lost = true;
    }
    return aligned;
}

// Adds the aligned significand to the larger one `big` of exponent `exponent`, and hands the sum
// with the bits below it to `round` (kept bits, the first bit below, whether any further one is
// set, exponent). A carry gives 65 bits, and one goes below the kept ones.
template <typename Round>
[[gnu::always_inline]] inline void addMagnitudes(std::uint64_t big, const AlignedSignificand& small,
                                                 std::int32_t exponent, Round round) {
    const std::uint64_t sum = big + small.high;
    if (sum < big) // a carry: the sum has 65 bits
        round(kTopBit | (sum >> 1), (sum & 1) != 0, small.low != 0 || small.lost, exponent + 1);
    else
        round(sum, (small.low >> 63) != 0, (small.low << 1) != 0 || small.lost, exponent);
}

// Subtracts the aligned significand from the larger one `big` over the two words, normalises the
// difference again and hands it to `round` as addMagnitudes does; false, with nothing handed on,
// for equal magnitudes (nothing can be lost then). Where bits were lost below `low`, the difference
// is one unit of `low` less plus a part of a unit: that part stays behind as a set sticky bit.
template <typename Round>
[[gnu::always_inline]] inline bool subtractMagnitudes(std::uint64_t big,
                                                      const AlignedSignificand& small,
                                                      std::int32_t exponent, Round round) {
    std::uint64_t differenceLow = std::uint64_t{0} - small.low;
    std::uint64_t differenceHigh = big - small.high - (small.low != 0 ? 1 : 0);
    if (small.lost) {
        if (differenceLow == 0)
            --differenceHigh;
        --differenceLow;
    }
    if (differenceHigh == 0 && differenceLow == 0)
        return false;
    // A shift of more than one bit happens only when the exponents differ by at most one, where
    // `low` holds every bit of the difference.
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
    round(differenceHigh, (differenceLow >> 63) != 0, (differenceLow << 1) != 0 || small.lost,
          exponent);
    return true;
}

} // namespace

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

    // `big` has the larger magnitude; `small` is aligned below it.
    const bool thisIsBig = exponent_ > other.exponent_ ||
                           (exponent_ == other.exponent_ && significand_ >= other.significand_);
    const ExtendedReal& big = thisIsBig ? *this : other;
    const ExtendedReal& small = thisIsBig ? other : *this;
    const bool negative = big.negative_;
    const bool subtract = big.negative_ != small.negative_;
    const std::uint64_t bigSignificand = big.significand_;
    const std::int32_t exponent = big.exponent_;
    const AlignedSignificand aligned =
        alignBelow(small.significand_, std::int64_t{big.exponent_} - small.exponent_);
    const auto round = [this](std::uint64_t kept, bool roundBit, bool sticky, std::int32_t e) {
        roundAndStore(kept, roundBit, sticky, e);
    };
    negative_ = negative;
    if (!subtract) {
        addMagnitudes(bigSignificand, aligned, exponent, round);
        return *this;
    }
    if (!subtractMagnitudes(bigSignificand, aligned, exponent, round)) {
        // Equal magnitudes: an exact 0 is +0 when rounding to nearest.
        negative_ = false;
        significand_ = 0;
        exponent_ = 0;
    }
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
