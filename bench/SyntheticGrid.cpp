#include "SyntheticGrid.h"

#include "data/FileIO.h"
#include "data/GridLoader.h"
#include "data/HazardGrid.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace kev::bench {

namespace {

namespace fs = std::filesystem;

// The TL values the hazard maps use, in seconds.
constexpr std::array<int, 6> kTlSteps = {4, 6, 8, 12, 16, 20};

// A coordinate in tenths of a degree as the data files print it: one decimal, no rounding.
std::string tenthsText(int tenths) {
    const int whole = std::abs(tenths) / 10;
    const int decimal = std::abs(tenths) % 10;
    char text[16];
    std::snprintf(text, sizeof text, "%s%d.%d", tenths < 0 ? "-" : "", whole, decimal);
    return text;
}

// Smooth synthetic hazard values of the node (lon, lat), in degrees. Ss and S1 follow PGA loosely,
// as the real maps do, and every value stays in the range the real maps cover.
struct NodeValues {
    double PGA, Ss, S1, CRs, CR1;
    int TL;
};

NodeValues syntheticNode(double lon, double lat) {
    NodeValues v{};
    v.PGA = 0.30 + 0.15 * std::sin(0.37 * lon) * std::cos(0.53 * lat) +
            0.10 * std::cos(0.21 * (lon + lat));
    v.Ss = 2.2 * v.PGA + 0.06 * std::sin(0.71 * lon - 0.43 * lat);
    v.S1 = 0.42 * v.Ss + 0.03 * std::cos(0.29 * lon + 0.61 * lat);
    v.CRs = 0.92 + 0.06 * std::sin(0.17 * lon + 0.23 * lat);
    v.CR1 = 0.88 + 0.08 * std::cos(0.19 * lon - 0.31 * lat);
    const double level = 2.5 + 2.99 * std::sin(0.11 * lon) * std::cos(0.17 * lat);
    const int step = std::clamp(static_cast<int>(std::floor(level)), 0, 5);
    v.TL = kTlSteps[static_cast<std::size_t>(step)];
    return v;
}

} // namespace

bool writeSyntheticGrid(const fs::path& dir, std::uintmax_t& textBytes, std::string& error) {
    std::string pga = "LON,LAT,PGA,SS,S1,CRS,CR1\r\n";
    std::string tl = "LON,LAT,TL\r\n";
    pga.reserve(5'000'000);
    tl.reserve(2'000'000);
    char line[160];
    for (int lon = HazardGrid::kLonFirst; lon <= HazardGrid::kLonLast; ++lon) {
        for (int lat = HazardGrid::kLatFirst; lat <= HazardGrid::kLatLast; ++lat) {
            const NodeValues v = syntheticNode(lon / 10.0, lat / 10.0);
            const std::string coords = tenthsText(lon) + "," + tenthsText(lat);
            std::snprintf(line, sizeof line, "%s,%.4f,%.4f,%.4f,%.4f,%.4f\r\n", coords.c_str(),
                          v.PGA, v.Ss, v.S1, v.CRs, v.CR1);
            pga += line;
            std::snprintf(line, sizeof line, "%s,%d\r\n", coords.c_str(), v.TL);
            tl += line;
        }
    }
    textBytes = pga.size() + tl.size();
    return writeOutputFile(dir / kPgaFileName, pga, error) == WriteStatus::Written &&
           writeOutputFile(dir / kTlFileName, tl, error) == WriteStatus::Written;
}

} // namespace kev::bench
