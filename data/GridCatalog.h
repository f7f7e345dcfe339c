// The hazard grids a user installs beside the shipped one: each in a folder of its own under
// $XDG_DATA_HOME/kev2021/grids/, with the manifest the program wrote at install, and the setting
// that names the grid in use.
#pragma once

#include "data/IntegritySums.h"
#include "data/Sha256.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kev {

inline constexpr const char* kGridsFolderName = "grids";
inline constexpr const char* kManifestFileName = "manifest.txt";
// In the user's data folder: the name of the grid in use; none means the shipped grid.
inline constexpr const char* kGridInUseFileName = "grid-in-use";

struct GridManifest {
    std::string name;
    std::string pgaSource; // the files it was installed from
    std::string tlSource;
    std::string installed; // the date and time of the install, UTC
    std::size_t nodes = 0;
    Sha256Digest digest{};
    bool demonstration = false;
};

// The manifest as its file holds it: "key=value" lines.
std::string manifestText(const GridManifest& manifest);
// Reads a manifest's text; false with the broken rule in `error`.
bool parseManifest(std::string_view text, GridManifest& manifest, std::string& error);

// A grid's name: 1 to 64 letters, digits, '.', '_' or '-', not starting with '.', and not the
// shipped grid's.
bool isValidGridName(std::string_view name);
inline constexpr const char* kGridNameRule =
    "a grid's name is 1 to 64 letters, digits, '.', '_' or '-', not starting with '.', and not "
    "\"shipped\"";

// The folder of the installed grid `name`.
std::filesystem::path installedGridDir(const std::filesystem::path& userDataDir,
                                       std::string_view name);

enum class CatalogStatus {
    Done,
    Refused,   // the grid or the name breaks a rule; nothing was written
    FileError, // a file could not be read or written
};

struct CatalogResult {
    CatalogStatus status = CatalogStatus::FileError;
    std::string message;
    GridManifest manifest; // of the grid installed
};

// Installs the grid of the files "PGA-SS-S1.CSV" and "TL.CSV" of `sourceDir` as `name`: reads and
// checks them (readCheckedGrid), copies them into the grid's folder under `userDataDir` with their
// manifest, loads the copy once to check it and write its cache, and makes it the grid in use.
// `installedAt` is the time written into the manifest.
CatalogResult installGrid(const std::filesystem::path& sourceDir, const std::string& name,
                          const std::filesystem::path& userDataDir, const std::string& installedAt);

// Removes the installed grid `name`; when it was the grid in use, the shipped grid is used again.
CatalogResult removeGrid(const std::filesystem::path& userDataDir, const std::string& name);

// The grids installed under `userDataDir` whose manifests can be read, by name.
std::vector<GridManifest> installedGrids(const std::filesystem::path& userDataDir);

// The name the setting holds, or an empty text for the shipped grid.
std::string gridInUse(const std::filesystem::path& userDataDir);
// Makes `name` the grid in use (kShippedGridName: the shipped grid).
bool setGridInUse(const std::filesystem::path& userDataDir, const std::string& name,
                  std::string& error);

// The grid a start uses: `requested` (--grid), else the setting's, else the shipped one.
struct GridChoice {
    GridIdentity identity;
    std::filesystem::path dir; // of its text files; the shipped grid's is the data folder
    GridProof proof;
    // Empty when the grid can be loaded; else what is wrong and what to do.
    std::string error;
    bool damaged = false; // the error is a failed check (exit 1), not a grid that is missing
};
GridChoice chooseGrid(const std::filesystem::path& userDataDir,
                      const std::filesystem::path& shippedDir, const std::string& requested);

// What to do about an installed grid that fails its check.
std::string gridRepairAdvice(const GridIdentity& identity,
                             const std::filesystem::path& userDataDir);

// The present time as the manifest writes it: "2026-01-31T12:00:00Z".
std::string currentUtcText();

} // namespace kev
