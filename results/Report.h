// The text report of a calculation run.
#pragma once

#include "results/CalculationRun.h"

#include <string>
#include <string_view>
#include <vector>

namespace kev {

// The notice on the report's second line: what the hazard grid is, and the publisher's word.
std::string reportNotice();

// The name of the source of the hazard values, as the batch CSV and the JSON give it:
// "demonstration grid" or "hazard grid" (the national map).
std::string dataSourceName();

// The lines of the report of a completed run: the head, then one block per class, SA first.
std::vector<std::string> buildReport(const RunRequest& request, const RunResult& run);

// The lines joined, each followed by `lineEnd`.
std::string joinLines(const std::vector<std::string>& lines, std::string_view lineEnd);

} // namespace kev
