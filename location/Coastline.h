// The coastlines of the hazard maps and of the offline map, read from the compact text file that
// tools/mapgen/build-coast.mjs writes (assets/coast/coastline.txt).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kev {

struct GeoPoint {
    double lon = 0.0; // degrees east
    double lat = 0.0; // degrees, south negative
    friend bool operator==(const GeoPoint&, const GeoPoint&) = default;
};

using GeoPolyline = std::vector<GeoPoint>;

struct Coastline {
    std::vector<GeoPolyline> lines;
};

struct CoastlineReadResult {
    bool ok = false;
    Coastline coast;
    std::string error; // "line N: what is wrong" when not ok
};

// Parses the file's text: comment lines starting with "#", the count line
// "KEVCOAST 1 <polylines> <points>", then one polyline a line, the first point in thousandths of
// a degree and the steps to the next points likewise. The counts must match what follows.
CoastlineReadResult parseCoastline(std::string_view text);

} // namespace kev
