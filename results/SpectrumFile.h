// The design spectrum of one class as a text file that structural analysis programs import as a
// user-defined response spectrum function.
#pragma once

#include "results/CalculationRun.h"

#include <string>

namespace kev {

// Header lines beginning with "$" (site, class, SDS, SD1, T0, Ts, TL, units), then one
// "T<TAB>Sa" line per point, periods strictly ascending (a corner that repeats the period of
// the sample after it appears once), lines ending in CR LF, no blank line.
std::string spectrumFileText(const RunRequest& request, const ClassResult& result);

} // namespace kev
