// kevcalc: the calculation run of the program, without its window.
#pragma once

#include "data/IntegritySums.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace kev {

// Exit codes of the tool.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitIntegrity = 1; // a data file failed its integrity check
inline constexpr int kExitUsage = 2;     // bad arguments or input, or a file that cannot be used

// Runs the tool with `args` (without the program name), writing results to `out` and messages
// to `err`; returns the exit code. The grid files must give `expectedSums`.
int kevcalcMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                const GridSums& expectedSums = shippedGridSums());

} // namespace kev
