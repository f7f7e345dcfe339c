#include "data/GridCatalog.h"
#include "data/GridLoader.h"

#include "TestGrid.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kev {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

const std::pair<std::string, std::string>& fullTexts() {
    static const auto texts = test::fullGridTexts();
    return texts;
}

// The offset in `text` of the last character of line `number` (from 1).
std::size_t lastOfLine(const std::string& text, std::size_t number) {
    std::size_t start = 0;
    for (std::size_t n = 1; n < number; ++n)
        start = text.find('\n', start) + 1;
    return text.find('\n', start) - 1;
}

// The line (from 1) of the node (lon, lat), in tenths of a degree, in fullGridTexts.
std::size_t lineOfNode(int lon, int lat) {
    return 2 +
           static_cast<std::size_t>(HazardGrid::kLatCount) *
               static_cast<std::size_t>(lon - HazardGrid::kLonFirst) +
           static_cast<std::size_t>(lat - HazardGrid::kLatFirst);
}

// Writes `byte` at `offset` of the file in place: the same file, of the same size.
void overwriteByte(const fs::path& path, std::size_t offset, char byte) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0) << path;
    ASSERT_EQ(::pwrite(fd, &byte, 1, static_cast<off_t>(offset)), 1);
    ::close(fd);
}

struct timespec modifiedTime(const fs::path& path) {
    struct ::stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return status.st_mtim;
}

void setModifiedTime(const fs::path& path, const struct timespec& time) {
    const struct timespec times[2] = {time, time};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// An installed grid whose cache was written, then its text files changed: a value edited must be
// refused at the next start however the edit kept the file's size and times, and a file whose
// values stayed is read again once and cached anew.
TEST(GridCacheSource, AnInstalledGridEditedAfterItsCacheIsRefused) {
    const auto& [pga, tl] = fullTexts();
    // CR1 of 106.8 E, 6.2 S, and TL of the same node, each written with one digit more or less.
    const std::size_t pgaDigit = lastOfLine(pga, lineOfNode(1068, -62));
    const std::size_t tlDigit = lastOfLine(tl, lineOfNode(1068, -62));
    const auto otherDigit = [](char digit) { return digit == '9' ? '8' : char(digit + 1); };

    const struct {
        const char* what;
        std::function<void(const fs::path&)> change;
        bool refused;
    } cases[] = {
        {"a value of PGA-SS-S1.CSV edited in place",
         [&](const fs::path& dir) {
             overwriteByte(dir / kPgaFileName, pgaDigit, otherDigit(pga[pgaDigit]));
         },
         true},
        {"a value edited, the file's modification time set back",
         [&](const fs::path& dir) {
             const struct timespec before = modifiedTime(dir / kPgaFileName);
             overwriteByte(dir / kPgaFileName, pgaDigit, otherDigit(pga[pgaDigit]));
             setModifiedTime(dir / kPgaFileName, before);
         },
         true},
        {"the file replaced by an edited copy of the same size and time",
         [&](const fs::path& dir) {
             const struct timespec before = modifiedTime(dir / kPgaFileName);
             std::string edited = pga;
             edited[pgaDigit] = otherDigit(edited[pgaDigit]);
             test::writeFile(dir / "edited", edited);
             setModifiedTime(dir / "edited", before);
             fs::rename(dir / "edited", dir / kPgaFileName);
         },
         true},
        {"a value of TL.CSV edited in place",
         [&](const fs::path& dir) {
             overwriteByte(dir / kTlFileName, tlDigit, otherDigit(tl[tlDigit]));
         },
         true},
        {"PGA-SS-S1.CSV written again with the same values",
         [&](const fs::path& dir) { test::writeFile(dir / kPgaFileName, pga); }, false},
    };
    for (const auto& c : cases) {
        TempDir source;
        TempDir user;
        test::writeFile(source / kPgaFileName, pga);
        test::writeFile(source / kTlFileName, tl);
        const CatalogResult installed =
            installGrid(source.path(), "official", user.path(), "2026-01-31T12:00:00Z");
        ASSERT_EQ(installed.status, CatalogStatus::Done) << c.what << ": " << installed.message;
        const GridChoice choice = chooseGrid(user.path(), {}, "");
        ASSERT_TRUE(choice.error.empty()) << c.what << ": " << choice.error;
        ASSERT_TRUE(fs::exists(choice.dir / kBinaryGridFileName)) << c.what;
        ASSERT_TRUE(loadHazardGrid(choice.dir, choice.proof).fromBinary) << c.what;

        c.change(choice.dir);
        const GridLoadResult loaded = loadHazardGrid(choice.dir, choice.proof);
        EXPECT_FALSE(loaded.fromBinary) << c.what;
        EXPECT_NE(loaded.cacheNote.find("was made before"), std::string::npos)
            << c.what << ": " << loaded.cacheNote;
        const GridLoadResult next = loadHazardGrid(choice.dir, choice.proof);
        if (!c.refused) {
            ASSERT_EQ(loaded.status, GridLoadStatus::Loaded) << c.what << ": " << loaded.detail;
            EXPECT_EQ(loaded.grid.at(1068, -62, SlotCR1), test::fullGridNode(1068, -62).CR1);
            EXPECT_TRUE(next.fromBinary) << c.what; // the cache was made again
            continue;
        }
        for (const GridLoadResult* start : {&loaded, &next}) {
            // The refused grid leaves the cache as it was: the next start refuses again.
            EXPECT_EQ(start->status, GridLoadStatus::IntegrityFailure) << c.what;
            EXPECT_FALSE(start->fromBinary) << c.what;
            EXPECT_NE(start->detail.find("do not give the grid's digest"), std::string::npos)
                << c.what << ": " << start->detail;
            EXPECT_NE(start->detail.find(choice.dir.string()), std::string::npos) << c.what;
        }
    }
}

} // namespace
} // namespace kev
