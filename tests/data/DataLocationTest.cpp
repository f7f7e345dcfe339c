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

// The working, user, installed and cache folders of one search, inside one scratch folder.
struct Folders {
    Folders() {
        for (const char* name : {"work", "user", "installed", "cache"})
            fs::create_directory(root / name);
        search.workingDir = root / "work";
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
};

TEST(DataLocation, TheFirstFolderThatHoldsTheDataIsUsed) {
    const struct {
        std::vector<const char*> filled;
        const char* explicitDir;
        const char* expected;
    } cases[] = {
        {{"work", "user", "installed"}, nullptr, "work"},
        {{"user", "installed"}, nullptr, "user"},
        {{"installed"}, nullptr, "installed"},
        {{"work", "installed"}, "user", "user"}, // an explicit folder, whatever it holds
        {{}, nullptr, "work"},                   // none: the working folder reports what lacks
    };
    for (const auto& c : cases) {
        Folders folders;
        for (const char* name : c.filled)
            folders.fill(name);
        if (c.explicitDir)
            folders.search.explicitDir = folders.root / c.explicitDir;
        const DataLocation location = locateData(folders.search, shippedGridSums());
        EXPECT_EQ(location.dataDir, folders.root / c.expected) << c.expected;
        if (std::string_view(c.expected) != "installed")
            EXPECT_EQ(location.binaryGridPath, folders.root / c.expected / kBinaryGridFileName);
    }

    // A place table alone is no data folder; with the binary grid instead of the text it is.
    Folders folders;
    test::writeFile(folders.root / "work" / kPlaceFileName, "header\n");
    folders.fill("installed");
    EXPECT_EQ(locateData(folders.search, shippedGridSums()).dataDir, folders.root / "installed");
    test::writeFile(folders.root / "work" / kBinaryGridFileName, "");
    EXPECT_EQ(locateData(folders.search, shippedGridSums()).dataDir, folders.root / "work");
}

TEST(DataLocation, TheInstalledOrAReadOnlyFolderKeepsTheBinaryGridInTheCache) {
    Folders folders;
    folders.fill("installed");
    const GridSums sums = shippedGridSums();
    const DataLocation location = locateData(folders.search, sums);
    EXPECT_EQ(location.dataDir, folders.root / "installed");
    EXPECT_EQ(location.binaryGridPath.parent_path(), folders.root / "cache");
    EXPECT_TRUE(location.binaryGridPath.filename().string().starts_with("TABVAL-"));
    EXPECT_EQ(locateData(folders.search, sums).binaryGridPath, location.binaryGridPath);

    // Another grid (other files, other sums) never meets the cached one.
    test::writeFile(folders.root / "installed" / kTlFileName, "header\n");
    EXPECT_NE(locateData(folders.search, sums).binaryGridPath, location.binaryGridPath);
    GridSums otherSums = sums;
    otherSums.binaryReal += 1;
    EXPECT_NE(locateData(folders.search, otherSums).binaryGridPath,
              locateData(folders.search, sums).binaryGridPath);

    if (::geteuid() == 0)
        return; // root may write every folder
    folders.fill("user");
    fs::permissions(folders.root / "user", fs::perms::owner_write, fs::perm_options::remove);
    EXPECT_EQ(locateData(folders.search, sums).binaryGridPath.parent_path(),
              folders.root / "cache");
}

TEST(DataLocation, TheLoaderWritesTheBinaryGridWhereItIsToldAndReadsItBack) {
    TempDir dir;
    test::writeDefaultSiteGridFiles(dir.path());
    GridSums sums;
    std::string error;
    ASSERT_TRUE(measureGridSums(dir.path(), sums, error)) << error;
    const fs::path cached = dir / "cache" / "kev2021" / "TABVAL-0123.BIN";
    const GridLoadResult first = loadHazardGrid(dir.path(), sums, cached);
    ASSERT_EQ(first.status, GridLoadStatus::Loaded) << first.message;
    EXPECT_TRUE(first.binaryWriteError.empty()) << first.binaryWriteError;
    EXPECT_TRUE(fs::exists(cached));
    EXPECT_FALSE(fs::exists(dir / kBinaryGridFileName));
    const GridLoadResult second = loadHazardGrid(dir.path(), sums, cached);
    EXPECT_EQ(second.status, GridLoadStatus::Loaded);
    EXPECT_TRUE(second.fromBinary);
}

} // namespace
} // namespace kev
