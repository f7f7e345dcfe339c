// The six hazard maps of the window's sheets "Peta PGA MCEg" to "Peta TL": the grid's field in
// discrete colour classes over the grid box, coastlines, graticule, legend, scale bar, north
// arrow and title.
#pragma once

#include "data/HazardGrid.h"
#include "location/Coastline.h"
#include "location/HazardScales.h"

#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QRgb>
#include <QString>

#include <string>
#include <vector>

namespace kev {

struct MapLayer {
    std::string fileName;               // "peta-pga.png"
    QString title;                      // the sheet's caption, "Peta PGA MCEg"
    QString titleHtml;                  // the same with sub- and superscripts
    QString subtitleHtml;               // what the values are
    const HazardScale* scale = nullptr; // the slot, unit, sampling and colour classes
    QString legendNoteHtml;             // under the legend, or empty
};

// The six maps in the order of the window's sheets (Image1 to Image6).
const std::vector<MapLayer>& hazardMapLayers();

// A part of the grid, in tenths of a degree like the grid's own indices.
struct MapBox {
    int lonWest = HazardGrid::kLonFirst;
    int lonEast = HazardGrid::kLonLast;
    int latSouth = HazardGrid::kLatFirst;
    int latNorth = HazardGrid::kLatLast;
};

struct MapOptions {
    MapBox box;
    int pixelsPerDegree = 100; // a multiple of 10, so that every grid node falls on a pixel
    bool demonstration = true; // the shipped grid is the demonstration grid: say so on the map
};

// Where the grid box lies in the picture. Each pixel shows the value at its own position: pixel
// (left, top) the north-west corner of the box, pixel (left + width, top + height) its south-east
// corner.
struct MapFrame {
    MapBox box;
    int pixelsPerDegree = 100;
    int left = 0;
    int top = 0;
    int width = 0;  // pixels from the west to the east edge
    int height = 0; // pixels from the north to the south edge

    // The pixel that shows the grid node (lon, lat), given in tenths of a degree.
    QPoint nodePixel(int lon, int lat) const;
    // The painter position of a point: the centre of the pixel that shows it.
    QPointF toPainter(double lon, double lat) const;
};

MapFrame hazardMapFrame(const MapOptions& options);

// Renders one map. The field is written pixel by pixel, without smoothing, so every pixel of it
// is exactly one of the layer's class colours; lines and text are drawn over it.
QImage renderHazardMap(const HazardGrid& grid, const Coastline& coast, const MapLayer& layer,
                       const MapOptions& options);

// The colour of the coastlines.
inline constexpr QRgb kCoastColour = 0xff202020;

} // namespace kev
