#include "data/GridLoader.h"
#include "data/FileIO.h"

#include "TestGrid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>

#include <sys/stat.h>
#include <unistd.h>

namespace kev {
namespace {

using test::TempDir;
using test::writeFile;

// Two nodes. The line totals 2.5 and 3.5 round half to even to 2 and 4; the TL lines total
// 103.0 and 101.1 (the coordinates count there).
constexpr const char* kPgaText = "lon:lat, any header \xff text 1e9\r\n"
                                 "100.0,-5.0,0.5,1.0,0.5,0.25,0.25\r\n"
                                 "100.1;-5.0;0.5;1.5;0.5;0.5;0.5\r\n"
                                 "\r\n";
constexpr const char* kTlText = "header\n100.0,-5.0,8\n100.1,-5.0,6\n";

// Binary sums: each value rounded half to even (0.5 -> 0, 1.5 -> 2), and their plain sum.
constexpr GridSums kFixtureSums{6, 6.0, 204, 204.1, 17, 20.0};

// The sums given, and the digest of the grid the fixture files describe, built here by hand.
GridProof fixtureProof(const GridSums& sums = kFixtureSums) {
    HazardGrid grid;
    test::setNode(grid, 1000, -50, {0.5, 1.0, 0.5, 0.25, 0.25, 8});
    test::setNode(grid, 1001, -50, {0.5, 1.5, 0.5, 0.5, 0.5, 6});
    return {sums, gridDigest(grid)};
}

void writeTextGrid(const TempDir& dir, const char* pga = kPgaText, const char* tl = kTlText) {
    writeFile(dir / kPgaFileName, pga);
    writeFile(dir / kTlFileName, tl);
}

TEST(GridLoader, TextFilesFillTheGridAndWriteTheBinaryFile) {
    TempDir dir;
    writeTextGrid(dir);
    const GridLoadResult text = loadHazardGrid(dir.path(), fixtureProof());
    ASSERT_EQ(text.status, GridLoadStatus::Loaded) << text.message;
    EXPECT_FALSE(text.fromBinary);
    EXPECT_TRUE(text.binaryWriteError.empty());
    EXPECT_EQ(text.grid.at(1000, -50, SlotPGA), 0.5);
    EXPECT_EQ(text.grid.at(1000, -50, SlotCR1), 0.25);
    EXPECT_EQ(text.grid.at(1001, -50, SlotSs), 1.5);
    EXPECT_EQ(text.grid.at(1000, -50, SlotTL), 8.0);
    EXPECT_EQ(text.grid.at(1001, -50, SlotTL), 6.0);
    EXPECT_EQ(text.grid.at(1002, -50, SlotPGA), 0.0);
    EXPECT_EQ(std::filesystem::file_size(dir / kBinaryGridFileName), 4096u + 4'640'688u);

    // The next start reads the binary file alone and gets the same grid, bit for bit.
    std::filesystem::remove(dir / kPgaFileName);
    std::filesystem::remove(dir / kTlFileName);
    const GridLoadResult binary = loadHazardGrid(dir.path(), fixtureProof());
    ASSERT_EQ(binary.status, GridLoadStatus::Loaded) << binary.message;
    EXPECT_TRUE(binary.fromBinary);
    const auto a = text.grid.values();
    const auto b = binary.grid.values();
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size_bytes()), 0);

    // A cache with bytes after the grid is not the one written: without the text files to make
    // it again, the start fails naming the missing file.
    std::ofstream(dir / kBinaryGridFileName, std::ios::app | std::ios::binary) << "trailing";
    const GridLoadResult trailing = loadHazardGrid(dir.path(), fixtureProof());
    EXPECT_EQ(trailing.status, GridLoadStatus::FileError);
    EXPECT_NE(trailing.message.find(std::string(kPgaFileName) + " in " + dir.path().string()),
              std::string::npos)
        << trailing.message;
    EXPECT_NE(trailing.cacheNote.find("bytes past the grid"), std::string::npos);
}

TEST(GridLoader, SumToleranceOfEachSource) {
    struct Case {
        const char* what;
        GridSums sums;
        GridLoadStatus expected;
    };
    GridSums pgaOff = kFixtureSums;
    pgaOff.pgaReal += 2e-8;
    GridSums pgaInteger = kFixtureSums;
    pgaInteger.pgaInteger += 1;
    GridSums tlNear = kFixtureSums;
    tlNear.tlReal = 204.1 - 0.099;
    GridSums tlFar = kFixtureSums;
    tlFar.tlReal = 204.1 + 0.11;
    GridSums tlInteger = kFixtureSums;
    tlInteger.tlInteger = 205;
    const Case cases[] = {
        {"PGA real sum 2e-8 away", pgaOff, GridLoadStatus::IntegrityFailure},
        {"PGA integer sum differs", pgaInteger, GridLoadStatus::IntegrityFailure},
        {"TL real sum within 0.1", tlNear, GridLoadStatus::Loaded},
        {"TL real sum 0.11 away", tlFar, GridLoadStatus::IntegrityFailure},
        {"TL integer sum differs", tlInteger, GridLoadStatus::IntegrityFailure},
    };
    for (const auto& c : cases) {
        TempDir dir;
        writeTextGrid(dir);
        const GridLoadResult result = loadHazardGrid(dir.path(), fixtureProof(c.sums));
        EXPECT_EQ(result.status, c.expected) << c.what;
        if (c.expected == GridLoadStatus::IntegrityFailure) {
            EXPECT_EQ(result.message, kInvalidDataFileMessage) << c.what;
            EXPECT_FALSE(std::filesystem::exists(dir / kBinaryGridFileName)) << c.what;
        }
    }
}
// Changes the text sums cannot see: the PGA file's coordinates are not summed, and TL may drift
// by up to 0.1. The grid such files build is not the checked one and must never be used.
TEST(GridLoader, TextFilesThatKeepTheirSumsButBuildAnotherGridFail) {
    const struct {
        const char* what;
        const char* pga;
        const char* tl;
    } cases[] = {
        {"a record of coordinates only appended",
         "h\n100.0,-5.0,0.5,1.0,0.5,0.25,0.25\n"
         "100.1;-5.0;0.5;1.5;0.5;0.5;0.5\n100.0,-5.0\n",
         kTlText},
        {"a node moved onto another",
         "h\n100.0,-5.0,0.5,1.0,0.5,0.25,0.25\n"
         "100.0;-5.0;0.5;1.5;0.5;0.5;0.5\n",
         kTlText},
        {"a coordinate garbled",
         "h\n1x0.0,-5.0,0.5,1.0,0.5,0.25,0.25\n"
         "100.1;-5.0;0.5;1.5;0.5;0.5;0.5\n",
         kTlText},
        {"a TL changed by 0.05", kPgaText, "header\n100.0,-5.0,8.05\n100.1,-5.0,6\n"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        writeTextGrid(dir, c.pga, c.tl);
        const GridLoadResult result = loadHazardGrid(dir.path(), fixtureProof());
        EXPECT_EQ(result.status, GridLoadStatus::IntegrityFailure) << c.what;
        EXPECT_EQ(result.message, kInvalidDataFileMessage) << c.what;
        EXPECT_FALSE(std::filesystem::exists(dir / kBinaryGridFileName)) << c.what;
    }
}

// What the sums cannot see: values exchanged within a line or between nodes keep every sum,
// and only the digest, which takes each value at its place, finds them.
TEST(GridLoader, ValuesMovedWithinTheGridFailTheDigest) {
    const struct {
        const char* what;
        const char* pga;
        const char* tl;
    } cases[] = {
        {"Ss and S1 exchanged",
         "h\n100.0,-5.0,0.5,0.5,1.0,0.25,0.25\n100.1;-5.0;0.5;0.5;1.5;0.5;0.5\n", kTlText},
        {"PGA and CRs of one node exchanged",
         "h\n100.0,-5.0,0.25,1.0,0.5,0.5,0.25\n100.1;-5.0;0.5;1.5;0.5;0.5;0.5\n", kTlText},
        {"two nodes' values exchanged",
         "h\n100.0,-5.0,0.5,1.5,0.5,0.5,0.5\n100.1;-5.0;0.5;1.0;0.5;0.25;0.25\n", kTlText},
        {"two nodes' TL exchanged", kPgaText, "header\n100.0,-5.0,6\n100.1,-5.0,8\n"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        writeTextGrid(dir, c.pga, c.tl);
        const GridLoadResult result = loadHazardGrid(dir.path(), fixtureProof());
        EXPECT_EQ(result.status, GridLoadStatus::IntegrityFailure) << c.what;
        EXPECT_EQ(result.message, kInvalidDataFileMessage) << c.what;
        EXPECT_NE(result.detail.find(dir.path().string()), std::string::npos) << result.detail;
        EXPECT_FALSE(std::filesystem::exists(dir / kBinaryGridFileName)) << c.what;
    }
}

// A line with a field more or less than the shipped files' lines fails the check, naming the line,
// even where the values the grid takes from it keep the sums and the digest.
TEST(GridLoader, ALineOfAnotherFieldCountFailsTheCheck) {
    const struct {
        const char* what;
        const char* pga;
        const char* tl;
        const char* said;
    } cases[] = {
        {"a field appended to a PGA line",
         "h\n100.0,-5.0,0.5,1.0,0.5,0.25,0.25,9\n100.1;-5.0;0.5;1.5;0.5;0.5;0.5\n", kTlText,
         "PGA-SS-S1.CSV in DIR, line 2: the line has 8 fields, the grid's lines 7"},
        {"a field appended to a TL line", kPgaText, "header\n100.0,-5.0,8\n100.1,-5.0,6,1\n",
         "TL.CSV in DIR, line 3: the line has 4 fields, the grid's lines 3"},
        {"a line of separators only",
         "h\n100.0,-5.0,0.5,1.0,0.5,0.25,0.25\n,;,\n"
         "100.1;-5.0;0.5;1.5;0.5;0.5;0.5\n",
         kTlText, "PGA-SS-S1.CSV in DIR, line 3: the line has 0 fields"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        writeTextGrid(dir, c.pga, c.tl);
        std::string said = c.said;
        said.replace(said.find("DIR"), 3, dir.path().string());
        const GridLoadResult result = loadHazardGrid(dir.path(), fixtureProof());
        EXPECT_EQ(result.status, GridLoadStatus::IntegrityFailure) << c.what;
        EXPECT_EQ(result.message, kInvalidDataFileMessage) << c.what;
        EXPECT_NE(result.detail.find(said), std::string::npos) << c.what << ": " << result.detail;
        EXPECT_FALSE(std::filesystem::exists(dir / kBinaryGridFileName)) << c.what;
        GridProof measured;
        std::string error;
        EXPECT_FALSE(measureGridProof(dir.path(), measured, error)) << c.what;
        EXPECT_NE(error.find(said), std::string::npos) << c.what << ": " << error;
    }
}

// A text file edited after the cache was written is read and checked again, not passed by.
TEST(GridLoader, ATextFileChangedSinceTheCacheIsCheckedAgain) {
    TempDir dir;
    writeTextGrid(dir);
    ASSERT_EQ(loadHazardGrid(dir.path(), fixtureProof()).status, GridLoadStatus::Loaded);
    ASSERT_TRUE(loadHazardGrid(dir.path(), fixtureProof()).fromBinary);
    writeFile(dir / kPgaFileName, "h\n100.0,-5.0,0.5,1.1,0.5,0.25,0.25\n"
                                  "100.1;-5.0;0.5;1.5;0.5;0.5;0.5\n");
    const GridLoadResult edited = loadHazardGrid(dir.path(), fixtureProof());
    EXPECT_EQ(edited.status, GridLoadStatus::IntegrityFailure);
    EXPECT_FALSE(edited.fromBinary);
    EXPECT_NE(edited.cacheNote.find("was made before PGA-SS-S1.CSV changed"), std::string::npos)
        << edited.cacheNote;
}

// A cache is not data: one that fails its check is made again from the checked text files, with
// one line to say so, and the next start reads the new one.
TEST(GridLoader, ADamagedCacheIsMadeAgainFromTheTextFiles) {
    TempDir dir;
    writeTextGrid(dir);
    ASSERT_EQ(loadHazardGrid(dir.path(), fixtureProof()).status, GridLoadStatus::Loaded);
    const std::string good = test::readFile(dir / kBinaryGridFileName);

    const auto valueAt = [](int lon, int lat, int slot) {
        return 4096 + 8 * (6 * (201 * static_cast<std::size_t>(lon - 940) +
                                static_cast<std::size_t>(lat + 120)) +
                           static_cast<std::size_t>(slot - 1));
    };
    std::string changed = good;
    double tl = 0;
    std::memcpy(&tl, changed.data() + valueAt(1000, -50, SlotTL), sizeof tl);
    ASSERT_EQ(tl, 8.0);
    tl += 0.001;
    std::memcpy(changed.data() + valueAt(1000, -50, SlotTL), &tl, sizeof tl);
    std::string exchanged = good; // two nodes' Ss exchanged: every sum stays
    std::memcpy(exchanged.data() + valueAt(1000, -50, SlotSs),
                good.data() + valueAt(1001, -50, SlotSs), 8);
    std::memcpy(exchanged.data() + valueAt(1001, -50, SlotSs),
                good.data() + valueAt(1000, -50, SlotSs), 8);
    std::string withNaN = good;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::memcpy(withNaN.data() + 4096 + 8 * 1000, &nan, sizeof nan);
    std::string garbage(good.size(), '\0');
    for (std::size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = static_cast<char>((i * 2654435761u) >> 13);
    std::string otherGrid = good; // a sound cache of another grid
    otherGrid[16] = static_cast<char>(otherGrid[16] ^ 1);
    std::string versionOne = good; // the header of the caches that knew no text files
    versionOne[7] = '1';

    const struct {
        const char* what;
        std::string bytes;
        const char* said;
    } cases[] = {
        {"a changed value", changed, "fails its check"},
        {"two values exchanged", exchanged, "fails its check"},
        {"a not-a-number value", withNaN, "fails its check"},
        {"truncated", good.substr(0, 100000), "is truncated"},
        {"empty", "", "is empty"},
        {"garbage", garbage, "is not a cache of this program"},
        {"the headerless cache of older versions", good.substr(4096), "older version"},
        {"the cache of another grid", otherGrid, "was made from another grid"},
        {"a cache of version 1", versionOne, "is of an older version"},
    };
    for (const auto& c : cases) {
        writeFile(dir / kBinaryGridFileName, c.bytes);
        const GridLoadResult mended = loadHazardGrid(dir.path(), fixtureProof());
        ASSERT_EQ(mended.status, GridLoadStatus::Loaded) << c.what << ": " << mended.message;
        EXPECT_FALSE(mended.fromBinary) << c.what;
        EXPECT_EQ(mended.grid.at(1000, -50, SlotTL), 8.0) << c.what;
        EXPECT_EQ(mended.grid.at(1001, -50, SlotSs), 1.5) << c.what;
        EXPECT_EQ(mended.grid.at(940, -120, SlotPGA), 0.0) << c.what;
        EXPECT_NE(mended.cacheNote.find(c.said), std::string::npos)
            << c.what << ": " << mended.cacheNote;
        EXPECT_NE(mended.cacheNote.find((dir / kBinaryGridFileName).string()), std::string::npos);
        EXPECT_EQ(test::readFile(dir / kBinaryGridFileName), good) << c.what;
        const GridLoadResult next = loadHazardGrid(dir.path(), fixtureProof());
        EXPECT_TRUE(next.fromBinary) << c.what;
        EXPECT_TRUE(next.cacheNote.empty()) << c.what;
    }

    // Another user's cache is not taken (root can make one to try).
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown((dir / kBinaryGridFileName).c_str(), 65534, 65534), 0);
        const GridLoadResult foreign = loadHazardGrid(dir.path(), fixtureProof());
        EXPECT_FALSE(foreign.fromBinary);
        EXPECT_NE(foreign.cacheNote.find("belongs to another user"), std::string::npos)
            << foreign.cacheNote;
    }

    // A FIFO in the cache's place is passed by at once, not waited on; the write cannot replace
    // it and says so.
    std::filesystem::remove(dir / kBinaryGridFileName);
    ASSERT_EQ(::mkfifo((dir / kBinaryGridFileName).c_str(), 0600), 0);
    const GridLoadResult fifo = loadHazardGrid(dir.path(), fixtureProof());
    EXPECT_EQ(fifo.status, GridLoadStatus::Loaded);
    EXPECT_NE(fifo.cacheNote.find("not a regular file"), std::string::npos) << fifo.cacheNote;
}

// Without a folder to keep the cache the grid is read from the text files each time, and said
// so; with the user's cache folder, caches of grids that are gone are swept away.
TEST(GridLoader, CachePlaces) {
    TempDir dir;
    writeTextGrid(dir);
    GridCachePlace none;
    none.inMemoryOnly = true;
    const GridLoadResult memory = loadHazardGrid(dir.path(), fixtureProof(), none);
    ASSERT_EQ(memory.status, GridLoadStatus::Loaded);
    EXPECT_NE(memory.cacheNote.find("kept in memory"), std::string::npos) << memory.cacheNote;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              2);

    TempDir gone;
    writeTextGrid(gone);
    TempDir cache;
    ASSERT_EQ(loadHazardGrid(gone.path(), fixtureProof(), cache / "TABVAL-1.BIN").status,
              GridLoadStatus::Loaded);
    std::filesystem::remove(gone / kPgaFileName);
    writeFile(cache / "TABVAL-2.BIN", "foreign");
    writeFile(cache / "other.txt", "not ours");
    GridCachePlace swept(cache / "TABVAL-3.BIN");
    swept.sweepFolder = true;
    ASSERT_EQ(loadHazardGrid(dir.path(), fixtureProof(), swept).status, GridLoadStatus::Loaded);
    EXPECT_FALSE(std::filesystem::exists(cache / "TABVAL-1.BIN"));
    EXPECT_FALSE(std::filesystem::exists(cache / "TABVAL-2.BIN"));
    EXPECT_TRUE(std::filesystem::exists(cache / "TABVAL-3.BIN"));
    EXPECT_TRUE(std::filesystem::exists(cache / "other.txt"));
}

// Data files that are no files, or too large to be ones, are refused before they are read.
TEST(GridLoader, HostileTextFilesAreRefusedAtOnce) {
    TempDir dir;
    writeTextGrid(dir);
    std::filesystem::remove(dir / kPgaFileName);
    ASSERT_EQ(::mkfifo((dir / kPgaFileName).c_str(), 0600), 0);
    const GridLoadResult fifo = loadHazardGrid(dir.path(), fixtureProof());
    EXPECT_EQ(fifo.status, GridLoadStatus::FileError);
    EXPECT_NE(fifo.message.find("not a regular file"), std::string::npos) << fifo.message;
    EXPECT_NE(fifo.message.find(dir.path().string()), std::string::npos) << fifo.message;

    std::filesystem::remove(dir / kPgaFileName);
    { std::ofstream sparse(dir / kPgaFileName, std::ios::binary); }
    std::filesystem::resize_file(dir / kPgaFileName, std::uintmax_t{200} << 30); // 200 GB, sparse
    const GridLoadResult huge = loadHazardGrid(dir.path(), fixtureProof());
    EXPECT_EQ(huge.status, GridLoadStatus::FileError);
    EXPECT_NE(huge.message.find("larger than 64 MiB"), std::string::npos) << huge.message;
}

// The binary sum rounds each value half to even as llrint does, with 0x8000000000000000 for what
// no 64-bit integer holds; the integer sum keeps the low 32 bits of each.
TEST(GridLoader, BinarySumRoundsEveryValueLikeLlrint) {
    const auto reference = [](double value) -> std::int32_t {
        const std::int64_t rounded = std::fabs(value) < 9223372036854775808.0
                                         ? std::llrint(value)
                                         : std::numeric_limits<std::int64_t>::min();
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(rounded));
    };
    const double values[] = {0.5,
                             1.5,
                             2.5,
                             -0.5,
                             -1.5,
                             -2.5,
                             0.49999999999999994,
                             -0.49999999999999994,
                             1e-310,
                             -0.0,
                             7.0,
                             -7.0,
                             4503599627370495.5,
                             -4503599627370495.5,
                             2251799813685247.5,
                             4503599627370497.0,
                             9007199254740993.0,
                             4294967296.5,
                             6442450943.5,
                             -2147483648.5,
                             9223372036854774784.0,
                             -9223372036854774784.0,
                             9223372036854775808.0,
                             -9223372036854775808.0,
                             1e300,
                             -1e300,
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN()};
    HazardGrid grid;
    for (const double value : values) {
        grid.set(1000, -50, SlotPGA, value);
        EXPECT_EQ(binaryGridSum(grid).integer, reference(value)) << value;
    }
}

TEST(GridLoader, BadTextFiles) {
    const std::string hugeLine = "100.0,-5.0," + std::string(1 << 20, '7') + "\n";
    const std::pair<const char*, std::string> cases[] = {
        {"header only", "lon,lat,PGA,Ss,S1,CRs,CR1\n"},
        {"empty", ""},
        {"binary garbage",
         std::string("\x00\x01\xff,;:\x80\r\n\x7f", 10) + std::string(5000, '\xfe')},
        {"a 1 MB line", "h\n" + hugeLine},
    };
    for (const auto& [what, pga] : cases) {
        TempDir dir;
        writeTextGrid(dir, pga.c_str());
        const GridLoadResult result = loadHazardGrid(dir.path(), fixtureProof());
        EXPECT_EQ(result.status, GridLoadStatus::IntegrityFailure) << what;
    }
}

TEST(GridLoader, NodesMissingFromOneFileKeepZero) {
    TempDir dir;
    writeTextGrid(dir, "h\n100.0,-5.0,0.5,1.0,0.5,0.25,0.25\n", "h\n100.1,-5.0,6\n");
    GridProof proof;
    std::string error;
    ASSERT_TRUE(measureGridProof(dir.path(), proof, error)) << error;
    const GridLoadResult result = loadHazardGrid(dir.path(), proof);
    ASSERT_EQ(result.status, GridLoadStatus::Loaded);
    EXPECT_EQ(result.grid.at(1000, -50, SlotTL), 0.0);
    EXPECT_EQ(result.grid.at(1001, -50, SlotPGA), 0.0);
    EXPECT_EQ(result.grid.at(1001, -50, SlotTL), 6.0);
}

TEST(GridLoader, MissingFilesAreFileErrorsWithTheSystemText) {
    TempDir dir;
    const GridLoadResult none = loadHazardGrid(dir.path(), fixtureProof());
    EXPECT_EQ(none.status, GridLoadStatus::FileError);
    EXPECT_NE(none.message.find(kPgaFileName), std::string::npos) << none.message;
    EXPECT_NE(none.message.find("No such file"), std::string::npos) << none.message;

    writeFile(dir / kPgaFileName, kPgaText);
    const GridLoadResult noTl = loadHazardGrid(dir.path(), fixtureProof());
    EXPECT_EQ(noTl.status, GridLoadStatus::FileError);
    EXPECT_NE(noTl.message.find(kTlFileName), std::string::npos) << noTl.message;

    // A bad first file is reported as such even when the second is missing.
    writeFile(dir / kPgaFileName, "header only\n");
    EXPECT_EQ(loadHazardGrid(dir.path(), fixtureProof()).status, GridLoadStatus::IntegrityFailure);

    // A folder in the cache's place is no cache: the text files are read, and the cache cannot
    // be written.
    writeTextGrid(dir);
    std::filesystem::create_directory(dir / kBinaryGridFileName);
    const GridLoadResult folder = loadHazardGrid(dir.path(), fixtureProof());
    EXPECT_EQ(folder.status, GridLoadStatus::Loaded);
    EXPECT_FALSE(folder.binaryWriteError.empty());
}

TEST(GridLoader, AFailedBinaryWriteKeepsTheGridAndLeavesNoPartialFile) {
    TempDir dir;
    writeTextGrid(dir);
    GridLoadResult result;
    {
        test::FileSizeLimit limit(1 << 20);
        result = loadHazardGrid(dir.path(), fixtureProof());
    }
    ASSERT_EQ(result.status, GridLoadStatus::Loaded);
    EXPECT_EQ(result.grid.at(1000, -50, SlotTL), 8.0);
    EXPECT_NE(result.binaryWriteError.find(kBinaryGridFileName), std::string::npos)
        << result.binaryWriteError;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_TRUE(entry.path().filename() == kPgaFileName ||
                    entry.path().filename() == kTlFileName)
            << "left behind: " << entry.path();

    // The next start reads the text files again and now writes the binary file.
    const GridLoadResult next = loadHazardGrid(dir.path(), fixtureProof());
    EXPECT_EQ(next.status, GridLoadStatus::Loaded);
    EXPECT_TRUE(next.binaryWriteError.empty());
    EXPECT_TRUE(std::filesystem::exists(dir / kBinaryGridFileName));
}

} // namespace
} // namespace kev
