// The offline map page and everything it loads, served by the program under kevmap://map/: the
// page, its script and style and the map library from the program's resources, and the data
// script written from what the program has loaded. Nothing of it comes from the network.
#pragma once

#include "data/HazardGrid.h"
#include "data/IntegritySums.h"
#include "data/PlaceTable.h"

#include <QByteArray>
#include <QWebEngineUrlSchemeHandler>

#include <functional>
#include <string>
#include <vector>

namespace kev {

// Makes the scheme known to the web engine. Must run before the application object is made.
void registerOfflineMapScheme();

// The scheme's name, kOfflineMapScheme, as the engine takes it.
QByteArray offlineMapSchemeName();

// The data script of the offline map: the places and the grid as the window loaded them (no
// grid when it did not load), and the land of the coastline file the program carries.
QByteArray offlineMapData(const std::vector<std::string>& placeList, const PlaceTable& places,
                          const HazardGrid* grid,
                          const GridIdentity& identity = shippedGridIdentity());

class OfflineMapScheme : public QWebEngineUrlSchemeHandler {
    Q_OBJECT
public:
    explicit OfflineMapScheme(QObject* parent = nullptr);

    // `writeData` writes the data script; it is called when the page next asks for it.
    void setDataWriter(std::function<QByteArray()> writeData);

    void requestStarted(QWebEngineUrlRequestJob* job) override;

private:
    std::function<QByteArray()> writeData_;
    QByteArray data_; // the data script, once written
};

} // namespace kev
