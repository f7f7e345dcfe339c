/*
 * Turns numbers into text through std::to_chars, which knows no locale, in stack buffers that need
 * no terminating zero because the returned end marks the length. The fixed forms share formatFixed
 * and its padding, while valueAsShown writes the same digits and parses them back. The shortest
 * form goes through writeShortest, so the string and the in-place variant agree.
 */
#include "data/Format.h"

#include "data/ShortestDouble.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace kev {

namespace {

// The size is compared as int, so a zero or negative width adds nothing instead of wrapping to a
// huge count.
std::string padLeft(std::string text, int width) {
    if (static_cast<int>(text.size()) < width)
        text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    return text;
}

} // namespace

std::string formatFixed(double value, int width, int decimals) {
    if (std::isnan(value))
        return padLeft("NAN", width);
    if (std::isinf(value))
        return padLeft(value > 0 ? "INF" : "-INF", width);
    // 309 integer digits, a sign, a point and the decimals fit.
    std::array<char, 400> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, decimals);
    return padLeft(std::string(buffer.data(), result.ptr), width);
}

double valueAsShown(double value, int decimals) {
    if (!std::isfinite(value))
        return value;
    std::array<char, 400> buffer{};
    // 2.675 with 2 decimals gives 2.67, not 2.68, because the nearest double lies just below the
    // half.
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                       std::chars_format::fixed, decimals);
    double shown = value;
    std::from_chars(buffer.data(), written.ptr, shown);
    return shown;
}

std::string formatDecimalComma(double value, int decimals) {
    std::string text = formatFixed(value, 0, decimals);
    std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

std::string formatInt(long long value, int width) {
    // The longest value, -9223372036854775808, takes 20 characters.
    std::array<char, 24> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return padLeft(std::string(buffer.data(), result.ptr), width);
}

std::string padRight(std::string_view text, int width) {
    std::string padded(text);
    if (static_cast<int>(padded.size()) < width)
        padded.append(static_cast<std::size_t>(width) - padded.size(), ' ');
    return padded;
}

std::string formatShortest(double value) {
    std::array<char, kShortestRoom> buffer{};
    return std::string(buffer.data(), writeShortest(buffer.data(), value));
}

char* writeShortest(char* at, double value) {
    // Caught before the digits are made, so a NaN with its sign bit set also prints plain "nan".
    if (std::isnan(value)) {
        constexpr std::string_view kNan = "nan";
        return std::copy(kNan.begin(), kNan.end(), at);
    }
    return writeShortestDouble(at, value);
}

} // namespace kev
