/*
 * Brings the place table and the hazard grid into the session's data at the start, each from work
 * begun earlier if there is some, or else by loading it now. A failure is told in a message, and
 * the returned step tells the caller whether to go on, skip the rest or end. The tables are moved
 * into the data only on success.
 */
#include "app/StartupData.h"

#include "app/Prompts.h"
#include "data/DataFiles.h"
#include "render/Utf8Text.h"

#include <cstdio>
#include <utility>

namespace kev {

// The folder and the sum are copied into the task, so later changes to the configuration do not
// reach it. If the result is never taken out, letting go of the last pointer waits for the thread.
void readPlacesAside(StartupConfig& config) {
    config.placesRead = std::make_shared<std::future<PlaceLoadResult>>(
        std::async(std::launch::async, loadPlaceTable, config.dataDir, config.placeSum));
}

LoadStep loadPlaceData(QWidget* window, Prompts& prompts, StartupConfig& config, LoadedData& data) {
    // Moving the pointer out empties the configuration, because get() can be called only once on a
    // future; a second call here reads the table anew. get() waits if the reading is still going
    // on.
    const std::shared_ptr<std::future<PlaceLoadResult>> aside = std::move(config.placesRead);
    PlaceLoadResult places = aside ? aside->get() : loadPlaceTable(config.dataDir, config.placeSum);
    if (places.status == PlaceLoadStatus::IntegrityFailure) {
        prompts.message(window, QString::fromLatin1(kInvalidPlaceFileMessage) + QLatin1Char('\n') +
                                    fromUtf8(fileInFolder(config.dataDir / kPlaceFileName) +
                                             " failed its integrity check"));
        return LoadStep::Refused;
    }
    if (places.status == PlaceLoadStatus::FileError) {
        // The grid's loading is skipped with the rest of the start-up.
        data.gridLoadFailure = places.message;
        prompts.message(window, fromUtf8(places.message));
        return LoadStep::Stopped;
    }
    data.TABKOTA = std::move(places.table);
    data.placeList = std::move(places.list);
    data.placeNames = std::move(places.names);
    return LoadStep::Loaded;
}

LoadStep loadGridData(QWidget* window, Prompts& prompts, StartupConfig& config, LoadedData& data) {
    if (config.openedGrid) {
        GridSession grid = std::move(*config.openedGrid);
        // A moved-from optional still holds a value; without the reset a later call would take the
        // emptied session instead of loading the grid.
        config.openedGrid.reset();
        return showGridSession(window, prompts, std::move(grid), data);
    }
    GridChoice choice;
    choice.identity = config.gridIdentity;
    choice.dir = config.gridDir.empty() ? config.dataDir : config.gridDir;
    choice.proof = config.gridProof;
    return showGridSession(window, prompts,
                           loadChosenGrid(choice, config.gridCache, config.userDataDir), data);
}

LoadStep showGridSession(QWidget* window, Prompts& prompts, GridSession grid, LoadedData& data) {
    if (grid.choiceFailed()) {
        prompts.message(window, QString::fromStdString(grid.message));
        return grid.outcome == GridOutcome::ManifestDamaged ? LoadStep::Refused : LoadStep::Stopped;
    }
    // Said once, on standard error: a cache made again, or none kept.
    if (!grid.cacheNote.empty())
        std::fprintf(stderr, "KEV2021: %s\n", grid.cacheNote.c_str());
    const std::string advice = grid.advice.empty() ? "" : "\n" + grid.advice;
    if (grid.outcome == GridOutcome::IntegrityFailure) {
        prompts.message(window, fromUtf8(grid.message + "\n" + grid.detail + advice));
        return LoadStep::Refused;
    }
    if (grid.outcome == GridOutcome::FileError) {
        data.gridLoadFailure = grid.message + advice;
        prompts.message(window, fromUtf8(data.gridLoadFailure));
        return LoadStep::Stopped;
    }
    data.TABVAL = std::move(grid.grid);
    data.gridLoaded = true;
    // The grid is already in place, so a cache that could not be saved is only told and the step
    // still counts as loaded.
    if (!grid.cacheNotSaved.empty())
        prompts.message(window, fromUtf8(grid.cacheNotSaved));
    return LoadStep::Loaded;
}

} // namespace kev
