#include "data/Format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace kev {

namespace {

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

std::string formatDecimalComma(double value, int decimals) {
    std::string text = formatFixed(value, 0, decimals);
    std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

std::string formatInt(long long value, int width) {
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
    if (std::isnan(value))
        return "nan";
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

char* writeShortest(char* at, double value) {
    if (std::isnan(value)) {
        constexpr std::string_view kNan = "nan";
        return std::copy(kNan.begin(), kNan.end(), at);
    }
    return std::to_chars(at, at + kShortestRoom, value).ptr;
}

} // namespace kev
