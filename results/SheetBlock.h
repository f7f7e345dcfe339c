// A headed list of labelled values, as the printed report and the lateral forces' sheet lay them
// out.
#pragma once

#include <string>
#include <vector>

namespace kev {

// A value as the report shows it: "SDS", "0.684000", "g". Texts are UTF-8.
struct SheetRow {
    std::string label;
    std::string value;
    std::string unit;
    std::string source; // where the value comes from (results/ReportSources.h); may be empty
};

struct SheetBlock {
    std::string heading;
    std::vector<SheetRow> rows;
};

} // namespace kev
