// The data of the offline map page, written as the script that the page loads before its own:
// the named places, the land, and the hazard field of the grid in the colour classes of the
// hazard maps. All of it comes from what the program has loaded; nothing is fetched.
#pragma once

#include "data/HazardGrid.h"
#include "data/PlaceTable.h"
#include "location/Land.h"

#include <string>
#include <string_view>
#include <vector>

namespace kev {

// The grid slots the offline map offers as hazard layers, in the order it lists them.
inline constexpr int kOfflineMapHazardSlots[] = {SlotPGA, SlotSs, SlotS1, SlotTL};

// What the hazard layer's legend says about the grid.
struct GridNotice {
    std::string text;
    bool demonstration = false; // the text warns that the grid is not for design
};

// "kevMapData = {...};", a script of one JSON object:
// - the places: entry k of `placeList` (as loaded, the user's own input at 0) names record k of
//   `places`; records that the file left cleared are no places; each place is its list text, its
//   longitude and latitude, and k;
// - the land of `land`, coordinates in thousandths of a degree, a flat list of longitude and
//   latitude per line;
// - the hazard field of `grid`, none when it is null (the grid did not load): per layer its
//   classes, and the class of every node as one letter ("A" the first class), row by row from
//   the north, each row from the west.
// The script is UTF-8: the names of places and the grid's notice have their characters beyond
// ASCII escaped.
std::string offlineMapScript(const std::vector<std::string>& placeList, const PlaceTable& places,
                             const LandShapes& land, const HazardGrid* grid,
                             const GridNotice& notice);

} // namespace kev
