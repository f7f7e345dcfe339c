/*
 * Keeps named hazard grids under the user's data folder, each in its own folder with copies of its
 * two text files and a manifest, and one small file beside them naming the grid in use. Installing
 * checks the source, copies it, writes the manifest, loads the copy back and only then switches
 * the choice. Choosing turns a name, or the stored choice, into a folder and the digest that the
 * loader is given as proof. The manifest ties these together: a folder whose manifest is
 * unreadable or names another grid is not listed and is reported as damaged when chosen.
 */
#include "data/GridCatalog.h"

#include "data/DataFiles.h"
#include "data/FileIO.h"
#include "data/Format.h"
#include "data/GridCheck.h"
#include "data/GridLoader.h"
#include "data/Routines.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <ctime>

namespace kev {

namespace {

namespace fs = std::filesystem;

// Keeps the last two digits, with a leading zero: 7 gives "07".
std::string twoDigits(int value) {
    return std::string(1, static_cast<char>('0' + value / 10 % 10)) +
           static_cast<char>('0' + value % 10);
}

// Folds ASCII letters only, so the result does not hang on the locale; texts of different length
// are unequal.
bool sameLetters(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

// The manifest stays at its defaults, so a failed result carries none of the details gathered
// before the failure.
CatalogResult failed(CatalogStatus status, std::string message) {
    CatalogResult result;
    result.status = status;
    result.message = std::move(message);
    return result;
}

} // namespace

// The format is one key=value per line, as parseManifest reads it. A path may itself hold a line
// break, which would split its value over two lines, so both sources go through blankControls
// first.
std::string manifestText(const GridManifest& m) {
    return "name=" + m.name + "\n" + "pga-source=" + blankControls(m.pgaSource) + "\n" +
           "tl-source=" + blankControls(m.tlSource) + "\n" + "installed=" + m.installed + "\n" +
           "nodes=" + formatInt(static_cast<long long>(m.nodes), 0) + "\n" +
           "digest=" + digestHex(m.digest) + "\n" +
           "demonstration=" + (m.demonstration ? "true" : "false") + "\n";
}

// Fills a local manifest and moves it out only at the end, so the caller's is untouched on
// failure. Name, digest and demonstration flag must be present; the other keys may be missing and
// keep their defaults. Unknown keys are skipped, and of a repeated key the last value counts.
bool parseManifest(std::string_view text, GridManifest& manifest, std::string& error) {
    GridManifest read;
    bool haveDigest = false;
    bool haveFlag = false;
    std::string refusal;
    forEachLine(text, [&](std::string_view line) {
        // A return here ends only the current line, so the first refusal is kept by skipping every
        // line after it.
        if (!refusal.empty() || trimControls(line).empty())
            return;
        // Splits at the first '=', so a value may hold more of them: "pga-source=/a=b/x" gives the
        // value "/a=b/x".
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            refusal = "a line without '='";
            return;
        }
        const std::string_view key = line.substr(0, equals);
        const std::string_view value = line.substr(equals + 1);
        if (key == "name") {
            read.name = value;
        } else if (key == "pga-source") {
            read.pgaSource = value;
        } else if (key == "tl-source") {
            read.tlSource = value;
        } else if (key == "installed") {
            read.installed = value;
        } else if (key == "nodes") {
            std::size_t nodes = 0;
            const auto [end, code] =
                std::from_chars(value.data(), value.data() + value.size(), nodes);
            // The number must fill the whole value: "12x" stops at the x and is refused, as are an
            // empty value and "-1".
            if (code != std::errc() || end != value.data() + value.size())
                refusal = "nodes is no number";
            read.nodes = nodes;
        } else if (key == "digest") {
            const auto digest = digestFromHex(value);
            if (!digest)
                refusal = "digest is not 64 hex digits";
            else
                read.digest = *digest;
            haveDigest = digest.has_value();
        } else if (key == "demonstration") {
            haveFlag = value == "true" || value == "false";
            if (!haveFlag)
                refusal = "demonstration is neither true nor false";
            read.demonstration = value == "true";
        }
    });
    // A manifest without a name line also ends here, since the empty name is not valid. The
    // refusal.empty() tests keep an earlier, more exact message from being overwritten.
    if (refusal.empty() && !isValidGridName(read.name))
        refusal = "no valid name";
    if (refusal.empty() && !haveDigest)
        refusal = "no digest";
    if (refusal.empty() && !haveFlag)
        refusal = "no demonstration flag";
    if (!refusal.empty()) {
        error = refusal;
        return false;
    }
    manifest = std::move(read);
    return true;
}

// A valid name is a single folder name: no slash is allowed, and refusing a leading dot rules out
// "." and "..". removeGrid deletes the resulting folder with all its contents, so loosening this
// rule could let it reach outside the grids folder. The shipped grid's name is reserved in any
// casing because gridInUse and chooseGrid take it to mean the shipped grid.
bool isValidGridName(std::string_view name) {
    if (name.empty() || name.size() > 64 || name.front() == '.' ||
        sameLetters(name, kShippedGridName))
        return false;
    return std::ranges::all_of(name, [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '.' || c == '_' || c == '-';
    });
}

// Does not check the name itself; installGrid, removeGrid and chooseGrid do so first. An absolute
// path as name would replace everything to its left.
fs::path installedGridDir(const fs::path& userDataDir, std::string_view name) {
    return userDataDir / kGridsFolderName / name;
}

std::string currentUtcText() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    // tm_year counts from 1900 and tm_mon from 0, so March, stored as 2, prints as "03".
    return formatInt(utc.tm_year + 1900, 0) + "-" + twoDigits(utc.tm_mon + 1) + "-" +
           twoDigits(utc.tm_mday) + "T" + twoDigits(utc.tm_hour) + ":" + twoDigits(utc.tm_min) +
           ":" + twoDigits(utc.tm_sec) + "Z";
}

// Refused means the name or the grid itself is not acceptable, FileError that a folder or file
// could not be used. The choice of the grid in use is changed as the last step, so an install that
// fails earlier leaves it as it was.
CatalogResult installGrid(const fs::path& sourceDir, const std::string& name,
                          const fs::path& userDataDir, const std::string& installedAt) {
    if (!isValidGridName(name))
        return failed(CatalogStatus::Refused, "'" + blankControls(name) + "': " + kGridNameRule);
    if (userDataDir.empty())
        return failed(CatalogStatus::FileError,
                      "no folder for installed grids: neither XDG_DATA_HOME nor HOME is set");
    std::error_code ignored;
    // Made absolute because the manifest records these paths, and gridRepairAdvice offers their
    // folder again in a later run, perhaps from another working folder.
    const fs::path source = fs::absolute(sourceDir, ignored);
    const fs::path pgaSource = source / kPgaFileName;
    const fs::path tlSource = source / kTlFileName;

    HazardGrid grid;
    std::string error;
    // Nothing under the user's data folder is touched until the source has passed this check.
    const GridCheck check = readCheckedGrid(pgaSource, tlSource, grid, error);
    if (check != GridCheck::Passed)
        return failed(
            check == GridCheck::Refused ? CatalogStatus::Refused : CatalogStatus::FileError, error);

    CatalogResult result;
    result.manifest.name = name;
    result.manifest.pgaSource = pgaSource.string();
    result.manifest.tlSource = tlSource.string();
    result.manifest.installed = installedAt;
    result.manifest.nodes = kGridNodeCount;
    // Taken from the grid as parsed from the source; the read-back below is given it as the proof
    // for the copies.
    result.manifest.digest = gridDigest(grid);
    // The shipped demonstration grid installed under a name stays a demonstration grid.
    result.manifest.demonstration =
        kDemonstrationGrid && digestHex(result.manifest.digest) == kShippedGridDigest;

    const fs::path target = installedGridDir(userDataDir, name);
    std::error_code folderError;
    fs::create_directories(target, folderError);
    if (folderError)
        return failed(CatalogStatus::FileError, target.string() + ": " + folderError.message());
    // The copies are the files as they came; the manifest, written last, vouches for them.
    for (const fs::path& from : {pgaSource, tlSource}) {
        std::string bytes;
        // The sources are read a second time, since the check above yields a parsed grid and not
        // the files' bytes.
        if (!readDataFile(from, bytes, error))
            return failed(CatalogStatus::FileError, error);
        if (writeOutputFile(target / from.filename(), bytes, error) != WriteStatus::Written)
            return failed(CatalogStatus::FileError, error);
    }
    // The read-back below names this path as its cache, so what an earlier grid left there has to
    // go first. A missing file is no error for fs::remove.
    fs::remove(target / kBinaryGridFileName, ignored); // of a grid installed before as `name`
    if (writeOutputFile(target / kManifestFileName, manifestText(result.manifest), error) !=
        WriteStatus::Written)
        return failed(CatalogStatus::FileError, error);

    // Loads the copies from the target folder, not the source, before the grid may become the one
    // in use.
    const GridLoadResult copy =
        loadHazardGrid(target, GridProof{std::nullopt, result.manifest.digest},
                       GridCachePlace(target / kBinaryGridFileName));
    if (copy.status != GridLoadStatus::Loaded)
        return failed(copy.status == GridLoadStatus::FileError ? CatalogStatus::FileError
                                                               : CatalogStatus::Refused,
                      "the installed copy in " + target.string() +
                          " does not read back: " + copy.message);
    if (!setGridInUse(userDataDir, name, error))
        return failed(CatalogStatus::FileError, error);
    result.status = CatalogStatus::Done;
    return result;
}

// The name is checked before any path is built from it, because remove_all deletes whatever that
// path names.
CatalogResult removeGrid(const fs::path& userDataDir, const std::string& name) {
    if (!isValidGridName(name))
        return failed(CatalogStatus::Refused, "'" + blankControls(name) + "': " + kGridNameRule);
    const fs::path dir = installedGridDir(userDataDir, name);
    std::error_code error;
    // symlink_status does not follow links, so a dangling link still counts as installed and can
    // be removed; remove_all then takes the link and not its target. With an empty data folder the
    // path would be relative to the working folder, hence the first test.
    if (userDataDir.empty() || !fs::exists(fs::symlink_status(dir, error)))
        return failed(CatalogStatus::Refused, "no grid '" + name + "' is installed");
    fs::remove_all(dir, error);
    if (error)
        return failed(CatalogStatus::FileError, dir.string() + ": " + error.message());
    CatalogResult result;
    result.status = CatalogStatus::Done;
    std::string settingError;
    // Removing the grid in use falls back to the shipped one by writing its name into the setting.
    // If that write fails, the result is FileError although the grid's folder is already gone.
    if (gridInUse(userDataDir) == name &&
        !setGridInUse(userDataDir, kShippedGridName, settingError))
        return failed(CatalogStatus::FileError, settingError);
    return result;
}

// Reads only the manifests, not the grids' data. Without a grids folder the iterator reports an
// error at once and the list is empty; an error further on ends the list with what was found so
// far.
std::vector<GridManifest> installedGrids(const fs::path& userDataDir) {
    std::vector<GridManifest> grids;
    if (userDataDir.empty())
        return grids;
    std::error_code error;
    for (fs::directory_iterator entry(userDataDir / kGridsFolderName, error), end;
         !error && entry != end; entry.increment(error)) {
        std::string text;
        std::string ignored;
        GridManifest manifest;
        // The manifest must name its own folder, so one copied or renamed by hand is left out.
        if (readDataFile(entry->path() / kManifestFileName, text, ignored) &&
            parseManifest(text, manifest, ignored) &&
            manifest.name == entry->path().filename().string())
            grids.push_back(std::move(manifest));
    }
    // Folder order is unspecified, so the list is sorted, by character code: "Zeta" comes before
    // "alpha".
    std::ranges::sort(grids, {}, &GridManifest::name);
    return grids;
}

// An empty result stands for the shipped grid: no data folder, an unreadable or blank setting, or
// the shipped name itself. Any other name is returned unchecked; chooseGrid validates it.
std::string gridInUse(const fs::path& userDataDir) {
    std::string text;
    std::string ignored;
    if (userDataDir.empty() || !readDataFile(userDataDir / kGridInUseFileName, text, ignored))
        return {};
    // setGridInUse ends the name with a line feed, which must be gone for the comparison in
    // removeGrid to match.
    const std::string name(trimControls(text));
    return sameLetters(name, kShippedGridName) ? std::string() : name;
}

bool setGridInUse(const fs::path& userDataDir, const std::string& name, std::string& error) {
    std::error_code ignored;
    // An error here needs no handling of its own: without the folder the write below is refused
    // and fills in the message.
    fs::create_directories(userDataDir, ignored);
    return writeOutputFile(userDataDir / kGridInUseFileName, name + "\n", error) ==
           WriteStatus::Written;
}

// A requested name outranks the stored choice and does not change it. A non-empty error means no
// usable grid; damaged is set as well only when the grid's folder exists but its manifest cannot
// be used. The two data files are not opened here, so the proof is left for the loader to apply.
GridChoice chooseGrid(const fs::path& userDataDir, const fs::path& shippedDir,
                      const std::string& requested) {
    GridChoice choice;
    const std::string name = requested.empty() ? gridInUse(userDataDir) : requested;
    if (name.empty() || sameLetters(name, kShippedGridName)) {
        choice.identity = shippedGridIdentity();
        choice.dir = shippedDir;
        choice.proof = shippedGridProof();
        return choice;
    }
    // The name may come from the command or from an edited setting file, so the messages use the
    // blanked form until it has passed the check.
    choice.identity.name = blankControls(name);
    if (!isValidGridName(name) || userDataDir.empty()) {
        choice.error = "no grid '" + choice.identity.name +
                       "' is installed (kevcalc --list-grids lists the grids)";
        return choice;
    }
    choice.dir = installedGridDir(userDataDir, name);
    const fs::path manifestPath = choice.dir / kManifestFileName;
    std::string text;
    std::string error;
    std::error_code ignored;
    // Tells a grid that is absent from one that is damaged, which needs the repair advice instead.
    if (!fs::exists(fs::symlink_status(choice.dir, ignored))) {
        choice.error = "no grid '" + name +
                       "' is installed (kevcalc --list-grids lists the grids; --grid shipped "
                       "uses the shipped one)";
        return choice;
    }
    GridManifest manifest;
    if (!readDataFile(manifestPath, text, error) || !parseManifest(text, manifest, error) ||
        manifest.name != name) {
        // A name mismatch puts no text into error, so it gets its own: a folder "b" copied from
        // "a" still says name=a.
        if (error.empty())
            error = "it names another grid";
        choice.damaged = true;
        choice.error = "the grid '" + name + "': its manifest " + fileInFolder(manifestPath) +
                       " cannot be used (" + error + "); " +
                       gridRepairAdvice(choice.identity, userDataDir);
        return choice;
    }
    choice.identity.digestHex = digestHex(manifest.digest);
    choice.identity.demonstration = manifest.demonstration;
    choice.proof = GridProof{std::nullopt, manifest.digest};
    return choice;
}

std::string gridRepairAdvice(const GridIdentity& identity, const fs::path& userDataDir) {
    std::string from = "DIR";
    std::string text;
    std::string ignored;
    GridManifest manifest;
    // The folder of the recorded source is offered when the manifest can still be parsed, even if
    // it names another grid: "/data/java/x" gives "/data/java". Otherwise the placeholder DIR
    // stays for the user to fill in.
    if (readDataFile(installedGridDir(userDataDir, identity.name) / kManifestFileName, text,
                     ignored) &&
        parseManifest(text, manifest, ignored) && !manifest.pgaSource.empty())
        from = fs::path(manifest.pgaSource).parent_path().string();
    return "reinstall it with kevcalc --install-grid " + from + " --grid-name " + identity.name +
           ", or remove it with kevcalc --remove-grid " + identity.name;
}

} // namespace kev
