// The design spectrum of one class as a text file that structural analysis programs import as a
// user-defined response spectrum function.
#pragma once

#include "results/CalculationRun.h"

#include <string>

namespace kev {

// Which of a class's curves a file holds.
enum class SpectrumKind {
    Design, // the design response spectrum (SDS, SD1)
    Mcer,   // the MCER spectrum (SMS, SM1)
};

// Header lines beginning with "$" (site, class, SDS and SD1 or SMS and SM1, T0, Ts, TL, units),
// then one "T<TAB>Sa" line per point, periods strictly ascending (a corner that repeats the
// period of the sample after it appears once), lines ending in CR LF, no blank line.
std::string spectrumFileText(const RunRequest& request, const ClassResult& result,
                             SpectrumKind kind = SpectrumKind::Design);

} // namespace kev
