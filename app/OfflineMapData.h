// The offline map's data script, written by the window from what it loaded, and the name of the
// scheme the map module serves the offline map under.
#pragma once

#include "location/Land.h"

#include "data/HazardGrid.h"
#include "data/IntegritySums.h"
#include "data/PlaceTable.h"
#include "location/MapAddress.h"

#include <QByteArray>

#include <string>
#include <vector>

namespace kev {

// The scheme's name, kOfflineMapScheme, as the engine takes it.
inline QByteArray offlineMapSchemeName() {
    return QByteArray(kOfflineMapScheme.data(), static_cast<qsizetype>(kOfflineMapScheme.size()));
}

// The data script of the offline map: the places and the grid as the window loaded them (no
// grid when it did not load), and the land of the coastline file the program carries.
// The land of the coastline file the program carries, read once.
const LandShapes& shippedLand();

// The page's own texts in the window's language: a script that sets window.kevMapTexts.
QByteArray offlineMapTexts();

QByteArray offlineMapData(const std::vector<std::string>& placeList, const PlaceTable& places,
                          const HazardGrid* grid,
                          const GridIdentity& identity = shippedGridIdentity());

} // namespace kev
