// The shortest text that reads back as a double, written faster than std::to_chars writes it:
// a batch formats some fifty numbers a site, and that conversion took most of its time.
#pragma once

namespace kev {

// Exactly what std::to_chars(at, at + 32, value) writes ("0.72", "16", "1e-05", "-inf"), at `at`,
// which has room for 32 characters; returns the end of the text. The characters after the end,
// up to the 32nd, may be overwritten.
char* writeShortestDouble(char* at, double value);

} // namespace kev
