/*
 * Decides which folder the data is read from and where the binary form of its grid is kept.
 * dataSearchOfThisProcess gathers candidate folders from the environment and the program's own
 * path, and locateData picks one and passes it to gridCachePlace. An empty path stands for a
 * folder that is not known, and the later steps test for it. File system errors are not thrown by
 * the lookups that take an error code; they count as an absent file or folder.
 */
#include "data/DataLocation.h"

#include "data/PlaceTable.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <sys/stat.h>
#include <unistd.h>

namespace kev {

namespace {

namespace fs = std::filesystem;

// $VARIABLE/kev2021 when the variable holds an absolute path, else ~/<fallback>/kev2021.
fs::path userFolder(const char* variable, const char* fallback) {
    // A relative value is ignored, since it would depend on the working folder.
    const char* value = std::getenv(variable);
    if (value != nullptr && fs::path(value).is_absolute())
        return fs::path(value) / kDataFolderName;
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0' && fs::path(home).is_absolute())
        return fs::path(home) / fallback / kDataFolderName;
    return {};
}

// Needs the place file together with at least one form of the grid, either the text file or the
// binary one.
bool holdsData(const fs::path& dir) {
    if (dir.empty())
        return false;
    std::error_code ignored;
    return fs::is_regular_file(dir / kPlaceFileName, ignored) &&
           (fs::is_regular_file(dir / kPgaFileName, ignored) ||
            fs::is_regular_file(dir / kBinaryGridFileName, ignored));
}

// FNV-1a, 64 bits: enough to tell grids apart by name, not a guard (the digest is).
class NameHash {
public:
    void add(std::string_view bytes) {
        for (unsigned char c : bytes) {
            value_ ^= c;
            value_ *= 0x100000001b3ULL;
        }
    }
    // Feeds the eight bytes in memory order, so the resulting names differ between machines of
    // different byte order.
    void add(std::uint64_t number) {
        for (int i = 0; i < 8; ++i)
            add(std::string_view(reinterpret_cast<const char*>(&number) + i, 1));
    }
    std::uint64_t value() const { return value_; }

private:
    std::uint64_t value_ = 0xcbf29ce484222325ULL;
};

// The name depends on the folder, the size and time of both grid files, and the digest, so
// changing one of them leads to another cache file instead of a stale one. A file that cannot be
// examined contributes zeros.
fs::path cachedGridPath(const fs::path& cacheDir, const fs::path& dataDir,
                        const Sha256Digest& digest) {
    NameHash hash;
    std::error_code ignored;
    // Resolving links and dots lets different spellings of one folder share a cache file.
    hash.add(fs::weakly_canonical(dataDir, ignored).string());
    for (const char* name : {kPgaFileName, kTlFileName}) {
        std::error_code statError;
        const auto size = fs::file_size(dataDir / name, statError);
        hash.add(statError ? 0 : static_cast<std::uint64_t>(size));
        const auto time = fs::last_write_time(dataDir / name, statError);
        hash.add(statError ? 0 : static_cast<std::uint64_t>(time.time_since_epoch().count()));
    }
    hash.add(std::string_view(reinterpret_cast<const char*>(digest.data()), digest.size()));
    char hex[16];
    const auto end = std::to_chars(hex, hex + sizeof hex, hash.value(), 16).ptr;
    const std::string digits(hex, end);
    // to_chars writes no leading zeros, so they are added to keep the name at a fixed length: 1f
    // gets fourteen zeros in front.
    return cacheDir / ("TABVAL-" + std::string(16 - digits.size(), '0') + digits + ".BIN");
}

} // namespace

DataSearch dataSearchOfThisProcess(const fs::path& explicitDir) {
    DataSearch search;
    search.explicitDir = explicitDir;
    search.userDataDir = userFolder("XDG_DATA_HOME", ".local/share");
    search.cacheDir = userFolder("XDG_CACHE_HOME", ".cache");
    std::error_code ignored;
    // Empty when the link cannot be read; programDir and installedDir then stay unset.
    const fs::path program = fs::read_symlink("/proc/self/exe", ignored);
    if (!program.empty()) {
        search.programDir = program.parent_path();
        // A program at /usr/bin/kevcalc gives /usr/share followed by the data folder name.
        search.installedDir = program.parent_path().parent_path() / "share" / kDataFolderName;
    }
    return search;
}

bool isInstalledFolder(const DataSearch& search, const fs::path& dir) {
    if (search.installedDir.empty() || dir.empty())
        return false;
    // Comparing device and inode recognises the folder through a symbolic link or another spelling
    // too. If either folder cannot be examined, the answer is no.
    struct ::stat installed {};
    struct ::stat other {};
    return ::stat(search.installedDir.c_str(), &installed) == 0 &&
           ::stat(dir.c_str(), &other) == 0 && installed.st_dev == other.st_dev &&
           installed.st_ino == other.st_ino;
}

GridCachePlace gridCachePlace(const DataSearch& search, const fs::path& gridDir,
                              const Sha256Digest& digest) {
    // The installed folder belongs to the package manager, even when root could write it.
    if (!isInstalledFolder(search, gridDir) && ::access(gridDir.c_str(), W_OK) == 0)
        return {gridDir / kBinaryGridFileName};
    GridCachePlace place;
    if (search.cacheDir.empty()) {
        place.inMemoryOnly = true;
        return place;
    }
    place.path = cachedGridPath(search.cacheDir, gridDir, digest);
    // Set only for cacheDir, where file names change with the data; beside the data the name is
    // fixed.
    place.sweepFolder = true;
    return place;
}

DataLocation locateData(const DataSearch& search, const Sha256Digest& digest) {
    DataLocation location;
    // An explicit folder is taken without looking inside, so a wrong one is not silently replaced
    // by another that holds data.
    location.dataDir = search.explicitDir;
    if (location.dataDir.empty()) {
        // Never the working folder, not even when the program cannot find itself (no /proc):
        // then the user's folder, or the root folder, which only root may write.
        location.dataDir = !search.programDir.empty()    ? search.programDir
                           : !search.userDataDir.empty() ? search.userDataDir
                                                         : fs::path("/");
        // The first folder holding data wins, so data beside the program goes before the user's,
        // and that before the installed one. When none does, the choice made above stands, and the
        // returned folder may lack the files.
        for (const fs::path& dir : {search.programDir, search.userDataDir, search.installedDir})
            if (holdsData(dir)) {
                location.dataDir = dir;
                break;
            }
    }
    location.cache = gridCachePlace(search, location.dataDir, digest);
    return location;
}

} // namespace kev
