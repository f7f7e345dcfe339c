// The land of the coastline file as areas to fill: the coast's pieces joined into rings, and the
// land that the file's box cuts closed along the box's edge.
#pragma once

#include "location/Coastline.h"

#include <vector>

namespace kev {

// A box of longitudes and latitudes, in degrees.
struct GeoBox {
    double west = 0.0;
    double east = 0.0;
    double south = 0.0;
    double north = 0.0;
};

// The box the coastline file is cut to: the hazard grid's box widened by half a degree.
inline constexpr GeoBox kCoastBox{93.5, 142.5, -12.5, 8.5};

struct LandShapes {
    GeoBox box;
    // Coasts that close on themselves inside the box (islands, and the lakes in them), the first
    // point repeated at the end: filled and outlined.
    std::vector<GeoPolyline> islands;
    // Land that reaches past the box: its coast inside the box, closed along the box's edge and
    // its corners. Filled only, as the box's edge is no coast.
    std::vector<GeoPolyline> cutLand;
    // The coast of that land, from edge to edge: outlined only. A coast that stops inside the
    // box without closing is here too, and fills nothing.
    std::vector<GeoPolyline> cutCoast;
};

// Joins the file's pieces where one ends at the point the next starts (a long coast is written
// in pieces that share their joining point) and closes the land that `box` cuts. The land lies
// on the right of the coast's direction, as the Natural Earth polygons have it: their outer rings
// run clockwise.
LandShapes assembleLand(const Coastline& coast, const GeoBox& box);

// Whether `point` lies on the land of `land`: inside an odd number of its rings, islands and cut
// land together (a lake in an island is water). A point on a coast may fall either way.
bool liesOnLand(const LandShapes& land, GeoPoint point);

} // namespace kev
