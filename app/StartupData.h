// Where the window finds its data, and the loading of that data at the start, with the messages
// of what failed.
#pragma once

#include "data/GridLoader.h"
#include "data/GridSession.h"
#include "data/IntegritySums.h"
#include "data/PlaceTable.h"
#include "results/WindowSession.h"

#include <cstdint>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>

class QWidget;

namespace kev {

class Prompts;

// Where the window finds its data and what the data must give.
struct StartupConfig {
    std::filesystem::path dataDir = ".";
    std::filesystem::path gridDir; // the grid's text files; empty: those of dataDir
    GridCachePlace gridCache;      // empty: "TABVAL.BIN" beside the grid files
    GridProof gridProof = shippedGridProof();
    GridIdentity gridIdentity = shippedGridIdentity();
    // The grid as the start chose and loaded it (openGridSession), with gridIdentity its
    // identity; loadGridData says its outcome. None: loadGridData loads the grid of gridDir
    // against gridProof, as it is handed (tests).
    std::optional<GridSession> openedGrid;
    // The place table of dataDir against placeSum, read on a thread of its own while the window
    // is built (readPlacesAside); loadPlaceData takes it out. None: loadPlaceData reads it then.
    std::shared_ptr<std::future<PlaceLoadResult>> placesRead;
    // The user's data folder, where "Data hazard..." installs grids; empty: none.
    std::filesystem::path userDataDir;
    std::int32_t placeSum = SUMKOTA;
    bool withBrowser = true; // false: navigation is only recorded (tests)
    // The Google Maps key, from the environment: with it the "Lokasi" sheet shows the map
    // service, without it the offline map. Kept in memory only.
    std::string mapKey;
    // The setting that keeps the last five jobs between starts; empty: kept in memory only.
    std::string recentJobsSetting;
    // The window keeps its settings (its language, ...) in KEV2021.conf between starts; false:
    // in memory only (tests).
    bool keepsSettings = false;
};

// The setting of the window's language, "id" or "en", in KEV2021.conf.
inline constexpr const char* kLanguageSetting = "language";

// How far a step of the start got.
enum class LoadStep {
    Loaded,  // the step's data is in the session
    Stopped, // a file could not be read: told, and the rest of the start skipped
    Refused, // a file failed its integrity check: told, and the program ends
};

// Starts reading the place table of `config` (its dataDir and placeSum, as they are now) on a
// thread of its own, for loadPlaceData.
void readPlacesAside(StartupConfig& config);

// The place table into `data`: the one read aside, taken out of `config`, or else read now.
LoadStep loadPlaceData(QWidget* window, Prompts& prompts, StartupConfig& config, LoadedData& data);
// The hazard grid into `data`: the one the start opened, taken out of `config`, or else the grid
// of gridDir loaded now; its outcome said by showGridSession.
LoadStep loadGridData(QWidget* window, Prompts& prompts, StartupConfig& config, LoadedData& data);

// The grid session's outcome as the window says it, its grid into `data`: a choice that failed
// (before the window is made), a failed check, a file that could not be read; a cache made
// again, or none kept, is said on standard error, a cache that could not be written in a message.
LoadStep showGridSession(QWidget* window, Prompts& prompts, GridSession grid, LoadedData& data);

} // namespace kev
