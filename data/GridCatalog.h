// The hazard grids a user installs beside the shipped one: each in a folder of its own under
// $XDG_DATA_HOME/kev2021/grids/, with the manifest the program wrote at install, and the setting
// that names the grid in use.
//
// An install or a removal is all or nothing, and one at a time: it holds the lock of the grids
// folder (a file in it), builds the new grid in a private folder beside the others (a name no
// grid takes, starting with '.') and verifies it there, then puts it in place with one rename,
// exchanging it with the grid it replaces. A removal renames the grid away before it deletes it.
// Runs take no lock: they find a grid's folder whole, before or after, never in between.
#pragma once

#include "data/IntegritySums.h"
#include "data/Sha256.h"

#include <cstddef>
#include <cstdint>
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

// A grid's name: 1 to 64 letters, digits, '.', '_' or '-', not starting with '.' (the grids
// folder's own files) or '-' (an option), and not the shipped grid's.
bool isValidGridName(std::string_view name);
inline constexpr const char* kGridNameRule =
    "a grid's name is 1 to 64 letters, digits, '.', '_' or '-', not starting with '.' or '-', "
    "and not \"shipped\"";

// The folder of the installed grid `name`.
std::filesystem::path installedGridDir(const std::filesystem::path& userDataDir,
                                       std::string_view name);

enum class CatalogStatus {
    Done,
    Refused,   // the grid or the name breaks a rule, or a source changed as it was read
    FileError, // a file could not be read, or a folder takes no file; nothing was changed
    // A file could not be written whole (a full disk, an I/O error); nothing was changed.
    WriteFailed,
};

struct CatalogResult {
    CatalogStatus status = CatalogStatus::FileError;
    // What went wrong; with Done, empty or a warning (a removed grid's folder that stays behind).
    std::string message;
    GridManifest manifest; // of the grid installed
};

// Installs the grid of the files "PGA-SS-S1.CSV" and "TL.CSV" of `sourceDir` as `name`: reads and
// checks them (readCheckedGrid), copies them with their manifest into a private folder beside the
// installed grids, loads the copy once to check it against the digest and write its cache, puts
// the folder in place of the grid `name` (if any) and makes it the grid in use. Anything short of
// Done leaves the grids and the setting as they were. `installedAt` is the time written into the
// manifest.
CatalogResult installGrid(const std::filesystem::path& sourceDir, const std::string& name,
                          const std::filesystem::path& userDataDir, const std::string& installedAt);

// Removes the installed grid `name`; when it was the grid in use, the shipped grid is used again.
CatalogResult removeGrid(const std::filesystem::path& userDataDir, const std::string& name);

// The grids installed under `userDataDir` whose manifests can be read, by name.
std::vector<GridManifest> installedGrids(const std::filesystem::path& userDataDir);

// Every folder of the grids folder that bears a grid's name, by name: with its manifest, or with
// why the manifest cannot be used.
struct InstalledGridEntry {
    std::string name;
    GridManifest manifest; // when `damage` is empty
    std::string damage;    // what is wrong with the manifest
};
std::vector<InstalledGridEntry> installedGridEntries(const std::filesystem::path& userDataDir);

// The setting of the grid in use as read: the name it holds (empty: the shipped grid, also when
// there is no setting), or, for a setting that is there but cannot be read (a FIFO, a folder, a
// link to a device), what is wrong with it, naming it.
struct GridInUseSetting {
    std::string name;
    std::string error;
};
GridInUseSetting readGridInUse(const std::filesystem::path& userDataDir);

// The name the setting holds, or an empty text for the shipped grid (and for a setting that
// cannot be read).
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
    // Of an installed grid: its folder (device and inode) and its manifest's text as they were
    // read together, to tell whether the grid was replaced or removed since.
    std::uint64_t folderDevice = 0;
    std::uint64_t folderInode = 0;
    std::string manifestText;
};
GridChoice chooseGrid(const std::filesystem::path& userDataDir,
                      const std::filesystem::path& shippedDir, const std::string& requested);

// Whether the installed grid of `choice` was replaced or removed since it was chosen: a load of
// it that failed then read a grid in the middle of its replacement, and the grid is chosen again.
bool gridReplacedSince(const GridChoice& choice);

// What to do about an installed grid that fails its check.
std::string gridRepairAdvice(const GridIdentity& identity,
                             const std::filesystem::path& userDataDir);

// The present time as the manifest writes it: "2026-01-31T12:00:00Z".
std::string currentUtcText();

} // namespace kev
