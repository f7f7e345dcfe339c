// The text report of a calculation run.
#pragma once

#include "results/CalculationRun.h"

#include <string>
#include <string_view>
#include <vector>

namespace kev {

// The publisher's notice: what the hazard grid is, and that values are to be checked. The one
// wording of the report's second line, the window's title and label, and of the notice that the
// JSON, the batch run, the spectrum file and the hazard maps carry while the grid is the
// demonstration grid.
std::string publisherNotice();

// The name of the source of the hazard values, as the batch CSV and the JSON give it:
// "demonstration grid" or "hazard grid" (the national map).
std::string dataSourceName();

// The lines of the report of a completed run: the head, then one block per class, SA first.
std::vector<std::string> buildReport(const RunRequest& request, const RunResult& run);

// The lines joined, each followed by `lineEnd`.
std::string joinLines(const std::vector<std::string>& lines, std::string_view lineEnd);

} // namespace kev
