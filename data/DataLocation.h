// Where the programs find their data files and keep the binary grid: beside the grid when that
// folder may be written, else in the user's cache.
#pragma once

#include "data/IntegritySums.h"

#include <filesystem>

namespace kev {

inline constexpr const char* kDataFolderName = "kev2021";

// The folders searched, in this order after an explicit one.
struct DataSearch {
    std::filesystem::path explicitDir;  // --data, or the window's setting; empty when none
    std::filesystem::path workingDir;   // the folder the program was started in
    std::filesystem::path userDataDir;  // $XDG_DATA_HOME/kev2021, or ~/.local/share/kev2021
    std::filesystem::path installedDir; // <program folder>/../share/kev2021
    std::filesystem::path cacheDir;     // $XDG_CACHE_HOME/kev2021, or ~/.cache/kev2021
};

struct DataLocation {
    std::filesystem::path dataDir;        // where the place table and the grid files are read
    std::filesystem::path binaryGridPath; // where "TABVAL.BIN" is read and written
};

// The search of this process: the environment's folders and the program's own place.
DataSearch dataSearchOfThisProcess(const std::filesystem::path& explicitDir);

// The data folder: the explicit one when given (whatever it holds: its files are checked like
// any others), else the first of the working, user and installed folders that holds the place
// table and a grid, else the working folder (whose missing files are then reported).
//
// "TABVAL.BIN" stays beside the grid when that folder may be written (and is not the installed
// one, which belongs to the package manager) or already holds it; otherwise it goes to the cache
// folder, under a name drawn from the data folder, the sizes and
// times of the grid files and the expected sums, so that another grid never meets a stale file.
DataLocation locateData(const DataSearch& search, const GridSums& expectedSums);

} // namespace kev
