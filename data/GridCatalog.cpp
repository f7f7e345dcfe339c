#include "data/GridCatalog.h"

#include "data/DataFiles.h"
#include "data/FileIO.h"
#include "data/Format.h"
#include "data/GridCheck.h"
#include "data/GridLoader.h"
#include "data/Routines.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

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

bool isValidGridName(std::string_view name) {
    if (name.empty() || name.size() > 64 || name.front() == '.' || name.front() == '-' ||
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

namespace {

// The grids folder's own files, under names no grid takes: a grid's name never starts with '.'.
constexpr const char* kLockFileName = ".lock";
// The private folders of an install (the new grid as it is built and checked, and once it is in
// place the grid it replaced) and of a removal (the grid renamed away before it is deleted):
// ".new-<process>-<count>" and ".old-<process>-<count>".
constexpr std::string_view kStagingPrefix = ".new-";
constexpr std::string_view kRetiredPrefix = ".old-";

// A name for a private folder of this process in the grids folder, not used before.
fs::path privateFolder(const fs::path& gridsDir, std::string_view prefix) {
    static std::atomic<long long> count{0};
    return gridsDir / (std::string(prefix) + formatInt(static_cast<long long>(::getpid()), 0) +
                       "-" + formatInt(count++, 0));
}

// A write that broke off for want of room or by an I/O error, as opposed to a place that takes
// no file.
CatalogStatus failureOf(int errorNumber) {
    switch (errorNumber) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
    case EIO:
        return CatalogStatus::WriteFailed;
    default:
        return CatalogStatus::FileError;
    }
}

CatalogStatus failureOf(WriteStatus status) {
    return status == WriteStatus::Failed ? CatalogStatus::WriteFailed : CatalogStatus::FileError;
}

std::string systemError(const fs::path& path, int errorNumber) {
    return path.string() + ": " + std::strerror(errorNumber);
}

// The lock of the grids folder, held while the object lives: one install or removal at a time,
// across processes and threads (each lock is a file description of its own). Runs never take it.
class GridsLock {
public:
    GridsLock() = default;
    GridsLock(const GridsLock&) = delete;
    GridsLock& operator=(const GridsLock&) = delete;
    ~GridsLock() {
        if (fd_ >= 0)
            ::close(fd_); // and with it the lock
    }

    // Waits for the lock; false, with the failure, when the lock file cannot be made or used.
    bool take(const fs::path& gridsDir, CatalogResult& failure) {
        const fs::path path = gridsDir / kLockFileName;
        const auto fail = [&](int errorNumber) {
            failure = failed(failureOf(errorNumber), systemError(path, errorNumber));
            return false;
        };
        do
            fd_ = ::open(path.c_str(),
                         O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0600);
        while (fd_ < 0 && errno == EINTR);
        if (fd_ < 0)
            return fail(errno);
        struct ::stat status {};
        if (::fstat(fd_, &status) != 0)
            return fail(errno);
        if (!S_ISREG(status.st_mode)) {
            failure = failed(CatalogStatus::FileError, path.string() + ": not a regular file");
            return false;
        }
        while (::flock(fd_, LOCK_EX) != 0)
            if (errno != EINTR)
                return fail(errno);
        return true;
    }

private:
    int fd_ = -1;
};

// Makes the renames in `dir` survive a power loss.
void syncFolder(const fs::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// Deletes the private folder `dir` with everything in it. A run that wrote the grid's cache just
// as the folder was renamed away can still put a file into it, so a deletion that finds the folder
// not empty tries again. False, with the reason, when it stays.
bool removeTree(const fs::path& dir, std::string& error) {
    std::error_code code;
    for (int attempt = 1; attempt <= 10; ++attempt) {
        fs::remove_all(dir, code);
        if (!code)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2 * attempt));
    }
    error = dir.string() + ": " + code.message();
    return false;
}

// Deletes what installs and removals that were stopped (killed, or by a power loss) left behind.
// The lock is held, so no other one is at work: every private folder is a leftover.
void removeLeftovers(const fs::path& gridsDir) {
    std::vector<fs::path> leftovers;
    std::error_code error;
    for (fs::directory_iterator entry(gridsDir, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (name.starts_with(kStagingPrefix) || name.starts_with(kRetiredPrefix))
            leftovers.push_back(entry->path());
    }
    std::string ignored;
    for (const fs::path& leftover : leftovers)
        removeTree(leftover, ignored);
}

int renameWith(const fs::path& from, const fs::path& to, unsigned flags) {
    return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), flags) == 0 ? 0 : errno;
}

// Puts the folder `staged` at `target` with one rename. A grid that stood there is exchanged
// with it, and is then at `staged`'s name; on a file system that cannot exchange, it is renamed to
// `retired` first, and for that moment no grid bears the name. Returns 0, or the errno of a
// failure that changed nothing; `oldAt` is where the replaced grid went (empty: there was none).
int putInPlace(const fs::path& staged, const fs::path& target, const fs::path& retired,
               fs::path& oldAt) {
    oldAt.clear();
    int failure = renameWith(staged, target, RENAME_NOREPLACE);
    if (failure == EEXIST) {
        failure = renameWith(staged, target, RENAME_EXCHANGE);
        if (failure == 0)
            oldAt = staged;
    }
    if (failure != EINVAL && failure != ENOSYS)
        return failure;
    struct ::stat standing {};
    if (::lstat(target.c_str(), &standing) == 0) {
        if (::rename(target.c_str(), retired.c_str()) != 0)
            return errno;
        oldAt = retired;
    }
    if (::rename(staged.c_str(), target.c_str()) == 0)
        return 0;
    failure = errno;
    if (!oldAt.empty())
        ::rename(oldAt.c_str(), target.c_str());
    oldAt.clear();
    return failure;
}

// Undoes putInPlace: the grid that stood at `target` stands there again (if there was one), and
// the new one is at `staged`'s name.
void takeBack(const fs::path& staged, const fs::path& target, const fs::path& oldAt) {
    if (oldAt == staged) {
        renameWith(staged, target, RENAME_EXCHANGE);
        return;
    }
    if (::rename(target.c_str(), staged.c_str()) == 0 && !oldAt.empty())
        ::rename(oldAt.c_str(), target.c_str());
}

WriteStatus writeGridInUse(const fs::path& userDataDir, const std::string& name,
                           std::string& error) {
    std::error_code ignored;
    fs::create_directories(userDataDir, ignored);
    return writeOutputFile(userDataDir / kGridInUseFileName, name + "\n", error);
}

// Reads the manifest of the grid `name` in `dir`, its text into `text`; false with what is wrong
// in `error`.
bool readManifestOf(const fs::path& dir, const std::string& name, std::string& text,
                    GridManifest& manifest, std::string& error) {
    if (!readDataFile(dir / kManifestFileName, text, error) ||
        !parseManifest(text, manifest, error))
        return false;
    if (manifest.name != name) {
        error = "it names another grid";
        return false;
    }
    // The shipped demonstration grid installed under a name stays a demonstration grid, whatever
    // its manifest says.
    if (kDemonstrationGrid && digestHex(manifest.digest) == kShippedGridDigest)
        manifest.demonstration = true;
    return true;
}

bool folderIdentity(const fs::path& dir, std::uint64_t& device, std::uint64_t& inode) {
    struct ::stat status {};
    if (::stat(dir.c_str(), &status) != 0)
        return false;
    device = static_cast<std::uint64_t>(status.st_dev);
    inode = static_cast<std::uint64_t>(status.st_ino);
    return true;
}

// The folders of an install that are gone when it returns: its copy when the install failed, the
// grid it replaced when it went through. Deleted while the lock is still held.
struct FoldersToDelete {
    std::vector<fs::path> folders;
    ~FoldersToDelete() {
        std::string ignored;
        for (const fs::path& folder : folders)
            removeTree(folder, ignored);
    }
};

// A failure of an install once its copy is begun: nothing of it stays.
CatalogResult nothingInstalled(CatalogStatus status, const std::string& why) {
    return failed(status, why + "; nothing was installed");
}

// Reads and checks the grid of `source` and writes what vouches for it as `name` into `manifest`;
// false with the failure.
bool checkSourceGrid(const fs::path& source, const std::string& name,
                     const std::string& installedAt, GridManifest& manifest,
                     CatalogResult& failure) {
    const fs::path pgaSource = source / kPgaFileName;
    const fs::path tlSource = source / kTlFileName;
    HazardGrid grid;
    std::string error;
    const GridCheck check = readCheckedGrid(pgaSource, tlSource, grid, error);
    if (check != GridCheck::Passed) {
        failure = failed(
            check == GridCheck::Refused ? CatalogStatus::Refused : CatalogStatus::FileError, error);
        return false;
    }
    manifest.name = name;
    manifest.pgaSource = pgaSource.string();
    manifest.tlSource = tlSource.string();
    manifest.installed = installedAt;
    manifest.nodes = kGridNodeCount;
    manifest.digest = gridDigest(grid);
    // The shipped demonstration grid installed under a name stays a demonstration grid.
    manifest.demonstration = kDemonstrationGrid && digestHex(manifest.digest) == kShippedGridDigest;
    return true;
}

// Makes the folder of the installed grids; false with the failure.
bool makeGridsFolder(const fs::path& gridsDir, CatalogResult& failure) {
    std::error_code folderError;
    fs::create_directories(gridsDir, folderError);
    if (!folderError)
        return true;
    failure =
        failed(failureOf(folderError.value()), gridsDir.string() + ": " + folderError.message());
    return false;
}

// Stages the install in the private folder `staged`: the files as they came, and the manifest
// that vouches for them; false with the failure.
bool stageGrid(const fs::path& source, const GridManifest& manifest, const fs::path& staged,
               CatalogResult& failure) {
    if (::mkdir(staged.c_str(), 0777) != 0) {
        const int reason = errno;
        failure = nothingInstalled(failureOf(reason), systemError(staged, reason));
        return false;
    }
    std::string error;
    for (const fs::path& from : {source / kPgaFileName, source / kTlFileName}) {
        std::string bytes;
        if (!readDataFile(from, bytes, error)) {
            failure = nothingInstalled(CatalogStatus::FileError, error);
            return false;
        }
        if (const WriteStatus status = writeOutputFile(staged / from.filename(), bytes, error);
            status != WriteStatus::Written) {
            failure = nothingInstalled(failureOf(status), error);
            return false;
        }
    }
    if (const WriteStatus status =
            writeOutputFile(staged / kManifestFileName, manifestText(manifest), error);
        status != WriteStatus::Written) {
        failure = nothingInstalled(failureOf(status), error);
        return false;
    }
    return true;
}

// Verifies the staged copy: loaded as a start loads it, which checks it against the manifest's
// digest and writes its cache; false with the failure.
bool verifyStagedCopy(const fs::path& source, const fs::path& staged, const GridManifest& manifest,
                      CatalogResult& failure) {
    const GridLoadResult copy = loadHazardGrid(staged, GridProof{std::nullopt, manifest.digest},
                                               GridCachePlace(staged / kBinaryGridFileName));
    if (copy.status == GridLoadStatus::IntegrityFailure)
        failure = nothingInstalled(CatalogStatus::Refused,
                                   std::string(kPgaFileName) + " or " + kTlFileName + " in " +
                                       source.string() +
                                       " changed while it was copied: the copy is not the grid "
                                       "checked");
    else if (copy.status != GridLoadStatus::Loaded)
        failure = nothingInstalled(CatalogStatus::FileError,
                                   "the copy of the grid does not read back: " + copy.message);
    else if (!copy.binaryWriteError.empty())
        failure = nothingInstalled(CatalogStatus::WriteFailed, copy.binaryWriteError);
    else
        return true;
    return false;
}

// Puts the staged folder in place of the grid `name` with one rename (see putInPlace); false with
// the failure, which changed nothing.
bool putGridInPlace(const fs::path& staged, const fs::path& target, const fs::path& gridsDir,
                    fs::path& oldAt, CatalogResult& failure) {
    if (const int reason =
            putInPlace(staged, target, privateFolder(gridsDir, kRetiredPrefix), oldAt);
        reason != 0) {
        failure = nothingInstalled(failureOf(reason), systemError(target, reason));
        return false;
    }
    syncFolder(gridsDir);
    return true;
}

// Makes the grid `name` the grid in use, unless the setting names it already; false with the
// failure.
bool setGridInUse(const fs::path& userDataDir, const std::string& name,
                  const GridInUseSetting& setting, CatalogResult& failure) {
    if (setting.name == name)
        return true;
    std::string error;
    if (const WriteStatus status = writeGridInUse(userDataDir, name, error);
        status != WriteStatus::Written) {
        failure = nothingInstalled(failureOf(status), error);
        return false;
    }
    return true;
}

} // namespace

CatalogResult installGrid(const fs::path& sourceDir, const std::string& name,
                          const fs::path& userDataDir, const std::string& installedAt) {
    if (!isValidGridName(name))
        return failed(CatalogStatus::Refused, "'" + blankControls(name) + "': " + kGridNameRule);
    if (userDataDir.empty())
        return failed(CatalogStatus::FileError,
                      "no folder for installed grids: neither XDG_DATA_HOME nor HOME is set");
    std::error_code ignored;
    const fs::path source = fs::absolute(sourceDir, ignored);
    CatalogResult result;
    if (CatalogResult failure;
        !checkSourceGrid(source, name, installedAt, result.manifest, failure))
        return failure;

    // The installs of the folder take their turns.
    const fs::path gridsDir = userDataDir / kGridsFolderName;
    GridsLock lock;
    if (CatalogResult failure; !makeGridsFolder(gridsDir, failure) || !lock.take(gridsDir, failure))
        return failure;
    removeLeftovers(gridsDir);
    const GridInUseSetting setting = readGridInUse(userDataDir);
    if (!setting.error.empty())
        return failed(CatalogStatus::FileError, setting.error);

    // Staged, verified, put in place, made the grid in use: a step that fails leaves the grids as
    // they were.
    const fs::path staged = privateFolder(gridsDir, kStagingPrefix);
    FoldersToDelete afterwards{{staged}};
    if (CatalogResult failure; !stageGrid(source, result.manifest, staged, failure) ||
                               !verifyStagedCopy(source, staged, result.manifest, failure))
        return failure;

    const fs::path target = installedGridDir(userDataDir, name);
    fs::path oldAt;
    if (CatalogResult failure; !putGridInPlace(staged, target, gridsDir, oldAt, failure))
        return failure;
    if (CatalogResult failure; !setGridInUse(userDataDir, name, setting, failure)) {
        takeBack(staged, target, oldAt); // the grid that stood there stands again
        syncFolder(gridsDir);
        if (!oldAt.empty())
            afterwards.folders.push_back(oldAt);
        return failure;
    }
    if (!oldAt.empty())
        afterwards.folders.push_back(oldAt);
    result.status = CatalogStatus::Done;
    return result;
}

CatalogResult removeGrid(const fs::path& userDataDir, const std::string& name) {
    if (!isValidGridName(name))
        return failed(CatalogStatus::Refused, "'" + blankControls(name) + "': " + kGridNameRule);
    const fs::path gridsDir = userDataDir / kGridsFolderName;
    const fs::path dir = installedGridDir(userDataDir, name);
    const auto notInstalled = [&] {
        return failed(CatalogStatus::Refused, "no grid '" + name + "' is installed");
    };
    std::error_code error;
    if (userDataDir.empty() || !fs::exists(fs::symlink_status(dir, error)))
        return notInstalled();
    GridsLock lock;
    if (CatalogResult failure; !lock.take(gridsDir, failure))
        return failure;
    removeLeftovers(gridsDir);
    if (!fs::exists(fs::symlink_status(dir, error)))
        return notInstalled(); // removed meanwhile
    const GridInUseSetting setting = readGridInUse(userDataDir);
    if (!setting.error.empty())
        return failed(CatalogStatus::FileError, setting.error);
    // The setting changes first: a run that then finds the grid gone reads the setting again and
    // finds the grid that follows it, and a removal stopped in between leaves the grid installed.
    const bool inUse = setting.name == name;
    std::string settingError;
    if (inUse) {
        if (const WriteStatus status = writeGridInUse(userDataDir, kShippedGridName, settingError);
            status != WriteStatus::Written)
            return failed(failureOf(status), settingError);
    }
    const fs::path away = privateFolder(gridsDir, kRetiredPrefix);
    if (::rename(dir.c_str(), away.c_str()) != 0) {
        const int reason = errno;
        if (inUse)
            writeGridInUse(userDataDir, name, settingError);
        return failed(failureOf(reason), systemError(dir, reason));
    }
    syncFolder(gridsDir);
    CatalogResult result;
    result.status = CatalogStatus::Done;
    // No start finds the grid any more; a folder that cannot be deleted now is at the next
    // install or removal.
    if (std::string left; !removeTree(away, left))
        result.message = "the removed grid's files stay in " + left;
    return result;
}

std::vector<InstalledGridEntry> installedGridEntries(const fs::path& userDataDir) {
    std::vector<InstalledGridEntry> entries;
    if (userDataDir.empty())
        return entries;
    std::error_code error;
    for (fs::directory_iterator entry(userDataDir / kGridsFolderName, error), end;
         !error && entry != end; entry.increment(error)) {
        InstalledGridEntry listed;
        listed.name = entry->path().filename().string();
        std::error_code typeError;
        if (!isValidGridName(listed.name) ||
            !(entry->is_directory(typeError) || entry->is_symlink(typeError)))
            continue;
        std::string text;
        if (!readManifestOf(entry->path(), listed.name, text, listed.manifest, listed.damage) &&
            listed.damage.empty())
            listed.damage = "it cannot be read";
        entries.push_back(std::move(listed));
    }
    std::ranges::sort(entries, {}, &InstalledGridEntry::name);
    return entries;
}

std::vector<GridManifest> installedGrids(const fs::path& userDataDir) {
    std::vector<GridManifest> grids;
    for (InstalledGridEntry& entry : installedGridEntries(userDataDir))
        if (entry.damage.empty())
            grids.push_back(std::move(entry.manifest));
    return grids;
}

GridInUseSetting readGridInUse(const fs::path& userDataDir) {
    GridInUseSetting setting;
    if (userDataDir.empty())
        return setting;
    const fs::path path = userDataDir / kGridInUseFileName;
    std::error_code error;
    if (!fs::exists(fs::symlink_status(path, error))) // no setting: the shipped grid
        return setting;
    std::string text;
    std::string readError;
    if (!readDataFile(path, text, readError)) {
        setting.error = "the setting of the grid in use cannot be read: " + readError +
                        " (remove it, and the shipped grid is in use)";
        return setting;
    }
    const std::string name(trimControls(text));
    if (!sameLetters(name, kShippedGridName))
        setting.name = name;
    return setting;
}

std::string gridInUse(const fs::path& userDataDir) {
    return readGridInUse(userDataDir).name;
}

bool setGridInUse(const fs::path& userDataDir, const std::string& name, std::string& error) {
    return writeGridInUse(userDataDir, name, error) == WriteStatus::Written;
}

GridChoice chooseGrid(const fs::path& userDataDir, const fs::path& shippedDir,
                      const std::string& requested) {
    GridChoice choice;
    std::string name = requested;
    if (requested.empty()) {
        const GridInUseSetting setting = readGridInUse(userDataDir);
        if (!setting.error.empty()) {
            choice.error = setting.error;
            return choice;
        }
        name = setting.name;
    }
    if (name.empty() || sameLetters(name, kShippedGridName)) {
        choice.identity = shippedGridIdentity();
        choice.dir = shippedDir;
        choice.proof = shippedGridProof();
        return choice;
    }
    choice.identity.name = blankControls(name);
    if (!isValidGridName(name) || userDataDir.empty()) {
        choice.error = "no grid '" + choice.identity.name +
                       "' is installed (kevcalc --list-grids lists the grids)";
        return choice;
    }
    choice.dir = installedGridDir(userDataDir, name);
    const fs::path manifestPath = choice.dir / kManifestFileName;
    const auto folderGone = [&choice] {
        std::error_code ignored;
        return !fs::exists(fs::symlink_status(choice.dir, ignored));
    };
    const auto notInstalled = [&] {
        // A removal changes the setting before it takes the grid away: read again, the setting
        // names the grid that follows.
        if (requested.empty())
            if (const GridInUseSetting again = readGridInUse(userDataDir);
                again.error.empty() && again.name != name)
                return chooseGrid(userDataDir, shippedDir,
                                  again.name.empty() ? std::string(kShippedGridName) : again.name);
        choice.error = "no grid '" + name +
                       "' is installed (kevcalc --list-grids lists the grids; --grid shipped "
                       "uses the shipped one)";
        return choice;
    };
    if (folderGone())
        return notInstalled();
    // The manifest and the folder it was read from, together: the same folder before and after.
    GridManifest manifest;
    std::string error;
    bool read = false;
    for (int look = 0; look < 3; ++look) {
        const bool before = folderIdentity(choice.dir, choice.folderDevice, choice.folderInode);
        error.clear();
        read = readManifestOf(choice.dir, name, choice.manifestText, manifest, error);
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        if (!before || (folderIdentity(choice.dir, device, inode) &&
                        device == choice.folderDevice && inode == choice.folderInode))
            break;
    }
    // A grid removed while its manifest was read is a grid not installed, not a damaged one.
    if (!read && folderGone())
        return notInstalled();
    if (!read) {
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

bool gridReplacedSince(const GridChoice& choice) {
    if (choice.folderInode == 0 && choice.manifestText.empty())
        return false; // not an installed grid
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    if (!folderIdentity(choice.dir, device, inode) || device != choice.folderDevice ||
        inode != choice.folderInode)
        return true;
    std::string text;
    std::string ignored;
    readDataFile(choice.dir / kManifestFileName, text, ignored);
    return text != choice.manifestText;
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
