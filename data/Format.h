// Fixed-layout number formatting that never depends on the process locale: the decimal point is
// always '.', even when the environment asks for a decimal comma.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kev {

// printf's "%<width>.<decimals>f": rounded to nearest, right-aligned in at least `width`
// characters and never cut. Not-a-number and infinities print as "NAN", "INF" and "-INF".
std::string formatFixed(double value, int width, int decimals);

// `value` with `decimals` decimals and the Indonesian decimal comma, "0,25": the numbers of the
// hazard maps' legends and of the formula sheet, which speak Indonesian on their face.
std::string formatDecimalComma(double value, int decimals);

// `value` as formatFixed shows it with `decimals` decimals, read back: the number a reader of that
// text sees. Not-a-number and infinities stay as they are.
double valueAsShown(double value, int decimals);

// printf's "%<width>d".
std::string formatInt(long long value, int width);

// printf's "%-<width>s": the text, padded with blanks on the right to at least `width`.
std::string padRight(std::string_view text, int width);

// The shortest text that reads back as exactly `value` ("0.72", "1e-05"); for files that scripts
// read.
std::string formatShortest(double value);

// The room writeShortest needs at most: "-2.2250738585072014e-308" and more.
inline constexpr std::size_t kShortestRoom = 32;

// formatShortest's text written at `at`, which has room for kShortestRoom characters, without
// building a string; returns the end of the text.
char* writeShortest(char* at, double value);

} // namespace kev
