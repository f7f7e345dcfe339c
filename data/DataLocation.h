// Where the programs find their data files and keep the grid's cache: beside the grid when that
// folder may be written and is not the installed one, else in the user's cache, else nowhere.
#pragma once

#include "data/GridLoader.h"
#include "data/Sha256.h"

#include <filesystem>

namespace kev {

inline constexpr const char* kDataFolderName = "kev2021";

// The folders searched, in this order after an explicit one. The working folder is not one of
// them: files left in a shared folder such as /tmp by someone else are never read.
struct DataSearch {
    std::filesystem::path explicitDir;  // --data, or the window's setting; empty when none
    std::filesystem::path programDir;   // the folder of the program itself (the build tree)
    std::filesystem::path userDataDir;  // $XDG_DATA_HOME/kev2021, or ~/.local/share/kev2021
    std::filesystem::path installedDir; // <program folder>/../share/kev2021
    std::filesystem::path cacheDir;     // $XDG_CACHE_HOME/kev2021, or ~/.cache/kev2021
};

struct DataLocation {
    std::filesystem::path dataDir; // where the place table and the shipped grid's files are read
    GridCachePlace cache;          // where the cache of the grid in dataDir is kept
};

// The search of this process: the environment's folders and the program's own place.
DataSearch dataSearchOfThisProcess(const std::filesystem::path& explicitDir);

// Whether `dir` is the installed data folder: the same folder by device and inode, however it is
// spelt or linked to.
bool isInstalledFolder(const DataSearch& search, const std::filesystem::path& dir);

// The data folder: the explicit one when given (whatever it holds: its files are checked like
// any others), else the first of the program's, the user's and the installed folder that holds
// the place table and a grid, else the program's folder (whose missing files are then reported;
// never the working folder).
// The cache of its grid (`digest`) is placed by gridCachePlace.
DataLocation locateData(const DataSearch& search, const Sha256Digest& digest);

// Where the cache of the grid whose text files are in `gridDir` goes: beside them when that
// folder may be written and is not the installed one; otherwise in the cache folder, under a name
// drawn from the folder, the sizes and times of the grid files and the grid's digest, so that
// another grid never meets a stale file; with no cache folder, nowhere (kept in memory).
GridCachePlace gridCachePlace(const DataSearch& search, const std::filesystem::path& gridDir,
                              const Sha256Digest& digest);

} // namespace kev
