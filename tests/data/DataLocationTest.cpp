#include "data/DataLocation.h"

#include "TestGrid.h"
#include "data/GridLoader.h"
#include "data/PlaceTable.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace kev {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// The program's, user, installed and cache folders of one search, inside one scratch folder,
// and a working folder that is never searched.
struct Folders {
    Folders() {
        for (const char* name : {"work", "program", "user", "installed", "cache"})
            fs::create_directory(root / name);
        search.programDir = root / "program";
        search.userDataDir = root / "user";
        search.installedDir = root / "installed";
        search.cacheDir = root / "cache";
    }
    // A place table and a grid text file: what makes a folder a data folder.
    void fill(const char* name) const {
        test::writeFile(root / name / kPlaceFileName, "header\n");
        test::writeFile(root / name / kPgaFileName, "header\n");
    }
    TempDir root;
    DataSearch search;
    Sha256Digest digest = shippedGridProof().digest;
};

TEST(DataLocation, TheFirstFolderThatHoldsTheDataIsUsedAndNeverTheWorkingOne) {
    const struct {
        std::vector<const char*> filled;
        const char* explicitDir;
        const char* expected;
    } cases[] = {
        {{"work", "program", "user", "installed"}, nullptr, "program"},
        {{"work", "user", "installed"}, nullptr, "user"},
        {{"work", "installed"}, nullptr, "installed"},
        {{"program", "installed"}, "user", "user"}, // an explicit folder, whatever it holds
        {{"work"}, nullptr, "program"},             // none: the program's reports what lacks
    };
    for (const auto& c : cases) {
        Folders folders;
        const fs::path working = fs::current_path();
        fs::current_path(folders.root / "work");
        for (const char* name : c.filled)
            folders.fill(name);
        if (c.explicitDir)
            folders.search.explicitDir = folders.root / c.explicitDir;
        const DataLocation location = locateData(folders.search, folders.digest);
        fs::current_path(working);
        EXPECT_EQ(location.dataDir, folders.root / c.expected) << c.expected;
        if (std::string_view(c.expected) != "installed")
            EXPECT_EQ(location.cache.path, folders.root / c.expected / kBinaryGridFileName);
    }
    // A program that cannot find itself still never falls back to the working folder.
    Folders lost;
    lost.search.programDir.clear();
    EXPECT_EQ(locateData(lost.search, lost.digest).dataDir, lost.root / "user");
    lost.search.userDataDir.clear();
    EXPECT_EQ(locateData(lost.search, lost.digest).dataDir, fs::path("/"));

    // The search of this process does not know the working folder at all.
    const DataSearch own = dataSearchOfThisProcess({});
    EXPECT_EQ(own.programDir, fs::read_symlink("/proc/self/exe").parent_path());
}

TEST(DataLocation, TheInstalledFolderIsKnownByIdentityAndNeverTakesTheCache) {
    Folders folders;
    folders.fill("installed");
    fs::create_directory_symlink(folders.root / "installed", folders.root / "link");
    // However the installed folder is spelt, its cache goes to the cache folder.
    for (const fs::path& spelling :
         {folders.root / "installed", fs::path(folders.root.path().string() + "/installed/"),
          folders.root / "program" / ".." / "installed", folders.root / "link"}) {
        folders.search.explicitDir = spelling;
        const DataLocation location = locateData(folders.search, folders.digest);
        EXPECT_EQ(location.cache.path.parent_path(), folders.root / "cache") << spelling;
        EXPECT_TRUE(location.cache.path.filename().string().starts_with("TABVAL-"));
        EXPECT_TRUE(location.cache.sweepFolder);
        EXPECT_TRUE(isInstalledFolder(folders.search, spelling)) << spelling;
    }
    EXPECT_FALSE(isInstalledFolder(folders.search, folders.root / "user"));

    // Another grid (other files, another digest) never meets the cached one.
    folders.search.explicitDir.clear();
    const fs::path cached = locateData(folders.search, folders.digest).cache.path;
    test::writeFile(folders.root / "installed" / kTlFileName, "header\n");
    EXPECT_NE(locateData(folders.search, folders.digest).cache.path, cached);
    Sha256Digest other = folders.digest;
    other[0] ^= 1;
    EXPECT_NE(locateData(folders.search, other).cache.path,
              locateData(folders.search, folders.digest).cache.path);

    // Without a cache folder (no HOME, no XDG_CACHE_HOME) the grid is kept in memory.
    folders.search.cacheDir.clear();
    const DataLocation bare = locateData(folders.search, folders.digest);
    EXPECT_TRUE(bare.cache.inMemoryOnly);

    if (::geteuid() == 0)
        return; // root may write every folder
    folders.search.cacheDir = folders.root / "cache";
    folders.fill("user");
    fs::permissions(folders.root / "user", fs::perms::owner_write, fs::perm_options::remove);
    EXPECT_EQ(locateData(folders.search, folders.digest).cache.path.parent_path(),
              folders.root / "cache");
}

TEST(DataLocation, TheLoaderWritesTheCacheWhereItIsToldAndReadsItBack) {
    TempDir dir;
    test::writeDefaultSiteGridFiles(dir.path());
    GridProof proof;
    std::string error;
    ASSERT_TRUE(measureGridProof(dir.path(), proof, error)) << error;
    const fs::path cached = dir / "cache" / "kev2021" / "TABVAL-0123.BIN";
    const GridLoadResult first = loadHazardGrid(dir.path(), proof, cached);
    ASSERT_EQ(first.status, GridLoadStatus::Loaded) << first.message;
    EXPECT_TRUE(first.binaryWriteError.empty()) << first.binaryWriteError;
    EXPECT_TRUE(fs::exists(cached));
    EXPECT_FALSE(fs::exists(dir / kBinaryGridFileName));
    const GridLoadResult second = loadHazardGrid(dir.path(), proof, cached);
    EXPECT_EQ(second.status, GridLoadStatus::Loaded);
    EXPECT_TRUE(second.fromBinary);
}

} // namespace
} // namespace kev
