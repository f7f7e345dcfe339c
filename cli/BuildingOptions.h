// kevcalc's lateral forces: --building and the options of its systems, periods and base shears
// read into a request's building, and --list-systems.
#pragma once

#include "cli/CommandLine.h"
#include "results/ForceRequest.h"

#include <iosfwd>
#include <optional>
#include <string>

namespace kev {

// Puts the options of the lateral forces over `building` (a job's, or none): --building reads
// the levels' file whole ("-": standard input), --system, --period and --rsa-shear give
// X's value and, after a comma, Y's, --ta-from-stories switches Ta = 0.1 N on. kExitSuccess, or
// kExitUsage with the message on `err`: a file that cannot be read, more than two values, a system,
// period or shear without a building.
int readBuildingOptions(const Options& options, std::optional<BuildingTexts>& building,
                        std::ostream& err);

// The table of structural systems as --list-systems prints it: each system's number, R, Omega0,
// Cd and its height limits in design categories B to F, with its English and Indonesian names.
std::string systemTableText();

} // namespace kev
