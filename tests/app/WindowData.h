// A data folder for the window's tests: the grid of the default site's cell and a place table,
// with the start's configuration that reads them (no browser).
#pragma once

#include "TestGrid.h"
#include "app/StartupData.h"
#include "data/GridLoader.h"
#include "data/PlaceTable.h"

#include <string>

namespace kev::test {

// The place table's header and Jakarta, its one place unless a test gives more.
inline constexpr const char* kJakartaPlaceTable = "id,namakota,kategori,bujur,lintang\r\n"
                                                  "1,DKI Jakarta,Provinsi,106.8451,-6.2146\r\n";

struct WindowData {
    // `placeTable` is the place file's text; `namesItsDigest` gives the grid identity the data's
    // own digest, as a job saved from it records.
    explicit WindowData(const std::string& placeTable = kJakartaPlaceTable,
                        bool namesItsDigest = true) {
        writeDefaultSiteGridFiles(dir.path());
        writeFile(dir / kPlaceFileName, placeTable);
        std::string error;
        measureGridProof(dir.path(), config.gridProof, error);
        if (namesItsDigest)
            config.gridIdentity.digestHex = digestHex(config.gridProof.digest);
        config.placeSum = loadPlaceTable(dir.path(), 0).sum;
        config.dataDir = dir.path();
        config.withBrowser = false;
    }
    TempDir dir;
    StartupConfig config;
};

} // namespace kev::test
