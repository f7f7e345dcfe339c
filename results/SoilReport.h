// The site classification from a soil log as lines of text: the layers of the top 30 m, each
// average with the layers it covers and the class it gives, the governing class and why, and the
// rules that applied.
#pragma once

#include "seismic/SoilClass.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kev {

// The class as the program writes it: "SA", "SBC", "SC", "SD", "SE" or "SF".
std::string soilClassCode(const SoilClassification& result);

// The name of an average's class, with a note where its value lies on a bound two classes share.
std::string averageClassText(const SoilAverage& average, SoilQuantity quantity);

// The classification of the log named `logName`, a line each, without line ends.
std::vector<std::string> soilClassificationLines(const SoilClassification& result,
                                                 std::string_view logName);

// The same lines handed to `line` one by one, without line ends: a long log's text is written
// without being held whole.
void forEachSoilClassificationLine(const SoilClassification& result, std::string_view logName,
                                   const std::function<void(const std::string&)>& line);

} // namespace kev
