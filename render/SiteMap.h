// A small map of a site for the PDF report: the land and coast of the offline map around it, the
// site marked. Drawn from the coastline compiled into the program; no network.
#pragma once

#include <QRectF>

class QPainter;

namespace kev {

// How far the map reaches north and south of the site, in degrees; east and west as far as the
// place's aspect gives.
inline constexpr double kSiteMapHalfHeight = 1.0;

// Draws the map of the site at `lon`, `lat` (degrees) into `place`, framed; the degrees at its
// edges marked in English (E, S) or Indonesian (BT, LS).
void drawSiteMap(QPainter& painter, const QRectF& place, double lon, double lat, bool english);

} // namespace kev
