// kevcalc: the calculation run of the program, without its window.
#pragma once

#include "cli/DrawingProgram.h"
#include "data/DataFiles.h"
#include "data/IntegritySums.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace kev {

// Exit codes of the tool.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitIntegrity = kExitDataIntegrity; // a data file failed its check
inline constexpr int kExitUsage = kExitDataUnreadable;    // bad arguments or input, or a file that
                                                          // cannot be used
inline constexpr int kExitOutput = 3; // standard output or a file could not be written

// Runs the tool with `args` (without the program name), writing results to `out` and messages
// to `err`; returns the exit code. The shipped grid (and the grid of a --data folder) must give
// `shippedProof`. `out` is flushed at the end; when it has failed, the exit code is kExitOutput. A
// chart or a PDF is drawn or handed over as `drawing` says. `outIsTerminal`: `out` is a
// terminal, to which no binary file is written (binaryToTerminal).
int kevcalcMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                const GridProof& shippedProof = shippedGridProof(), const Drawing& drawing = {},
                bool outIsTerminal = false);

// The whole program: kevcalcMain on std::cout and std::cerr (a terminal when isatty says so),
// then standard output is closed, and an error in closing it, which loses what was written,
// gives kExitOutput.
int kevcalcProcessMain(const std::vector<std::string>& args, const Drawing& drawing = {});

} // namespace kev
