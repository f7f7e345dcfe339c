// The grid a start uses, chosen, loaded and checked once for kevcalc and the window alike: the
// grid named by --grid, else the shipped grid of a data folder given (--data, the window's
// setting), else the grid the setting of the grid in use names; its cache; and what happened, as
// a value that each program words in its own way.
#pragma once

#include "data/DataLocation.h"
#include "data/GridCatalog.h"
#include "data/GridLoader.h"
#include "data/HazardGrid.h"
#include "data/IntegritySums.h"

#include <filesystem>
#include <optional>
#include <string>

namespace kev {

// What chooses the grid of a start.
struct GridSessionRequest {
    DataSearch search;      // the user's data folder (installed grids, the setting), caches
    DataLocation data;      // the data folder, which holds the shipped grid, and its cache
    GridProof shippedProof; // what the shipped grid's files must give
    std::optional<std::string> grid; // --grid NAME
    bool dataFolderGiven = false;    // --data, or the window's setting: the folder's own grid
};

enum class GridOutcome {
    Loaded,            // the grid is filled and checked; the notes of GridSession may say more
    SettingUnreadable, // the setting of the grid in use is there but cannot be read
    NotInstalled,      // no grid of the name asked for (--grid, or the setting's) is installed
    ManifestDamaged,   // the installed grid's manifest cannot be used: a failed check
    IntegrityFailure,  // the grid's text files failed their proof
    FileError,         // a file of the grid could not be read
};

struct GridSession {
    GridOutcome outcome = GridOutcome::FileError;
    // The grid chosen; for NotInstalled and ManifestDamaged the name asked for alone (control
    // characters blanked), for SettingUnreadable nothing.
    GridIdentity identity;
    std::filesystem::path dir; // of its text files
    HazardGrid grid;           // Loaded: the grid
    // SettingUnreadable, NotInstalled, ManifestDamaged: what is wrong and what to do.
    // IntegrityFailure: kInvalidDataFileMessage for the shipped grid, else the rule broken.
    // FileError: the file, its folder and the system's text.
    std::string message;
    std::string detail; // IntegrityFailure: which files, in which folder, failed
    // IntegrityFailure and FileError of an installed grid: how to reinstall or remove it.
    std::string advice;
    // Notes of the load, whatever its outcome: a damaged cache made again, or none kept.
    std::string cacheNote;
    // Loaded from the text files, but the cache could not be written: the system's text.
    std::string cacheNotSaved;
    bool fromCache = false;
    // More than 1: the installed grid was replaced or removed while it was read, and chosen again.
    int choices = 1;

    bool loaded() const { return outcome == GridOutcome::Loaded; }
    bool shipped() const { return identity.name == kShippedGridName; }
    // Nothing was loaded because no grid could be chosen; said before anything else is read.
    bool choiceFailed() const {
        return outcome == GridOutcome::SettingUnreadable || outcome == GridOutcome::NotInstalled ||
               outcome == GridOutcome::ManifestDamaged;
    }
    // A loaded grid that is the demonstration grid: every output says so.
    bool demonstration() const { return loaded() && identity.demonstration; }
};

// How many times a grid replaced while it is read is chosen again before its failure stands.
inline constexpr int kGridChoices = 4;

// Chooses the grid of `request` and loads it. An installed grid replaced or removed while it was
// read is chosen again: a start takes the grid before or the grid after, and only a grid that
// stays as it is can fail its check.
GridSession openGridSession(const GridSessionRequest& request);

// Loads the grid of `choice` (chosen already, its proof complete) with its cache at `cache`, and
// never chooses again: the load step of openGridSession, and the window's for a grid it is
// handed. `userDataDir` gives the advice for an installed grid that fails.
GridSession loadChosenGrid(const GridChoice& choice, const GridCachePlace& cache,
                           const std::filesystem::path& userDataDir);

// The exit code of an outcome, the same for kevcalc and the window: 0 when loaded,
// kExitDataIntegrity (1) for a failed check, kExitDataUnreadable (2) for a grid that is missing,
// cannot be read, or a setting that cannot be read.
int gridExitCode(GridOutcome outcome);

} // namespace kev
