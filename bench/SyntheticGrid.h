// A full-size synthetic hazard grid for the benchmarks: smooth, deterministic values on every node
// of 94.0..142.0 E, 12.0 S..8.0 N, written as the two grid text files. No grid ships with the
// sources that the benchmarks could count on.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace kev::bench {

// Writes "PGA-SS-S1.CSV" and "TL.CSV" with one line for every node of the grid, CR LF line ends;
// `textBytes` receives their size. False with the system's text in `error` on failure.
bool writeSyntheticGrid(const std::filesystem::path& dir, std::uintmax_t& textBytes,
                        std::string& error);

} // namespace kev::bench
