/*
 * Turns a request for a hazard grid into a session that holds either the loaded grid or the reason
 * there is none. A grid is chosen first, then loaded with its proof and cache place, and the
 * outcome maps to an exit code. Choice and load are repeated as a pair, since a grid replaced in
 * between makes the earlier choice stale.
 */
#include "data/GridSession.h"

#include "data/DataFiles.h"

#include <utility>

namespace kev {

namespace {

namespace fs = std::filesystem;

// A choice that failed: chooseGrid says a failed check by `damaged`; a setting that cannot be
// read leaves the identity without a name, a grid that is not installed names it.
GridSession choiceFailure(const GridChoice& choice) {
    GridSession session;
    // The order matters: a choice marked damaged is reported as such even when its identity has no
    // name.
    session.outcome = choice.damaged                 ? GridOutcome::ManifestDamaged
                      : choice.identity.name.empty() ? GridOutcome::SettingUnreadable
                                                     : GridOutcome::NotInstalled;
    session.identity = choice.identity;
    session.dir = choice.dir;
    session.message = choice.error;
    return session;
}

// The grid to ask chooseGrid for: --grid's, else the shipped one of a data folder given, else
// none (the setting's).
std::string requestedGrid(const GridSessionRequest& request) {
    if (request.grid)
        return *request.grid;
    return request.dataFolderGiven ? std::string(kShippedGridName) : std::string();
}

} // namespace

GridSession loadChosenGrid(const GridChoice& choice, const GridCachePlace& cache,
                           const fs::path& userDataDir) {
    GridSession session;
    session.identity = choice.identity;
    session.dir = choice.dir;
    GridLoadResult loaded = loadHazardGrid(choice.dir, choice.proof, cache);
    // A status other than Loaded or IntegrityFailure counts as a file error.
    session.outcome = loaded.status == GridLoadStatus::Loaded ? GridOutcome::Loaded
                      : loaded.status == GridLoadStatus::IntegrityFailure
                          ? GridOutcome::IntegrityFailure
                          : GridOutcome::FileError;
    session.grid = std::move(loaded.grid);
    session.message = std::move(loaded.message);
    session.detail = std::move(loaded.detail);
    session.cacheNote = std::move(loaded.cacheNote);
    session.cacheNotSaved = std::move(loaded.binaryWriteError);
    session.fromCache = loaded.fromBinary;
    if (!session.loaded() && !session.shipped())
        session.advice = gridRepairAdvice(session.identity, userDataDir);
    return session;
}

GridSession openGridSession(const GridSessionRequest& request) {
    const std::string requested = requestedGrid(request);
    GridSession session;
    // The loop ends only by a return. A failed choice is final at once; only a failed load can
    // lead to another attempt.
    for (int attempt = 1;; ++attempt) {
        GridChoice choice = chooseGrid(request.search.userDataDir, request.data.dataDir, requested);
        if (!choice.error.empty()) {
            session = choiceFailure(choice);
            session.choices = attempt;
            return session;
        }
        const bool shipped = choice.identity.name == kShippedGridName;
        // Must come before the load, which checks the text files against choice.proof.
        if (shipped)
            choice.proof = request.shippedProof;
        const GridCachePlace cache =
            shipped ? request.data.cache
                    : gridCachePlace(request.search, choice.dir, choice.proof.digest);
        session = loadChosenGrid(choice, cache, request.search.userDataDir);
        session.choices = attempt;
        // gridReplacedSince is asked only after a failed load with attempts left. On the last
        // attempt the failure stands, and choices equals kGridChoices.
        if (session.loaded() || attempt == kGridChoices || !gridReplacedSince(choice))
            return session;
    }
}

int gridExitCode(GridOutcome outcome) {
    switch (outcome) {
    case GridOutcome::Loaded:
        return 0;
    case GridOutcome::ManifestDamaged:
    case GridOutcome::IntegrityFailure:
        return kExitDataIntegrity;
    case GridOutcome::SettingUnreadable:
    case GridOutcome::NotInstalled:
    case GridOutcome::FileError:
        break;
    }
    // Reached by the three outcomes that break out above. Without a default label, a compiler can
    // warn when a new outcome is not handled.
    return kExitDataUnreadable;
}

} // namespace kev
