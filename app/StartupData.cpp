#include "app/StartupData.h"

#include "app/Prompts.h"
#include "data/DataFiles.h"
#include "render/Utf8Text.h"

#include <cstdio>

namespace kev {

LoadStep loadPlaceData(QWidget* window, Prompts& prompts, const StartupConfig& config,
                       LoadedData& data) {
    PlaceLoadResult places = loadPlaceTable(config.dataDir, config.placeSum);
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

LoadStep loadGridData(QWidget* window, Prompts& prompts, const StartupConfig& config,
                      LoadedData& data) {
    GridLoadResult grid = loadHazardGrid(config.gridDir.empty() ? config.dataDir : config.gridDir,
                                         config.gridProof, config.gridCache);
    // Said once, on standard error: a cache made again, or none kept.
    if (!grid.cacheNote.empty())
        std::fprintf(stderr, "KEV2021: %s\n", grid.cacheNote.c_str());
    const std::string advice = config.gridAdvice.empty() ? "" : "\n" + config.gridAdvice;
    if (grid.status == GridLoadStatus::IntegrityFailure) {
        prompts.message(window, fromUtf8(grid.message + "\n" + grid.detail + advice));
        return LoadStep::Refused;
    }
    if (grid.status == GridLoadStatus::FileError) {
        data.gridLoadFailure = grid.message + advice;
        prompts.message(window, fromUtf8(data.gridLoadFailure));
        return LoadStep::Stopped;
    }
    data.TABVAL = std::move(grid.grid);
    data.gridLoaded = true;
    if (!grid.binaryWriteError.empty())
        prompts.message(window, fromUtf8(grid.binaryWriteError));
    return LoadStep::Loaded;
}

} // namespace kev
