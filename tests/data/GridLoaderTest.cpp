#include "data/GridLoader.h"
#include "data/FileIO.h"

#include "TestGrid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>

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

void writeTextGrid(const TempDir& dir, const char* pga = kPgaText, const char* tl = kTlText) {
    writeFile(dir / kPgaFileName, pga);
    writeFile(dir / kTlFileName, tl);
}

TEST(GridLoader, TextFilesFillTheGridAndWriteTheBinaryFile) {
    TempDir dir;
    writeTextGrid(dir);
    const GridLoadResult text = loadHazardGrid(dir.path(), kFixtureSums);
    ASSERT_EQ(text.status, GridLoadStatus::Loaded) << text.message;
    EXPECT_FALSE(text.fromBinary);
    EXPECT_TRUE(text.binaryWriteError.empty());
    EXPECT_EQ(text.grid.at(1000, -50, SlotPGA), 0.5);
    EXPECT_EQ(text.grid.at(1000, -50, SlotCR1), 0.25);
    EXPECT_EQ(text.grid.at(1001, -50, SlotSs), 1.5);
    EXPECT_EQ(text.grid.at(1000, -50, SlotTL), 8.0);
    EXPECT_EQ(text.grid.at(1001, -50, SlotTL), 6.0);
    EXPECT_EQ(text.grid.at(1002, -50, SlotPGA), 0.0);
    EXPECT_EQ(std::filesystem::file_size(dir / kBinaryGridFileName), 4'640'688u);

    // The next start reads the binary file alone and gets the same grid, bit for bit.
    std::filesystem::remove(dir / kPgaFileName);
    std::filesystem::remove(dir / kTlFileName);
    const GridLoadResult binary = loadHazardGrid(dir.path(), kFixtureSums);
    ASSERT_EQ(binary.status, GridLoadStatus::Loaded) << binary.message;
    EXPECT_TRUE(binary.fromBinary);
    const auto a = text.grid.values();
    const auto b = binary.grid.values();
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size_bytes()), 0);

    // Bytes after the grid are ignored.
    std::ofstream(dir / kBinaryGridFileName, std::ios::app | std::ios::binary) << "trailing";
    EXPECT_EQ(loadHazardGrid(dir.path(), kFixtureSums).status, GridLoadStatus::Loaded);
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
        const GridLoadResult result = loadHazardGrid(dir.path(), c.sums);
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
        const GridLoadResult result = loadHazardGrid(dir.path(), kFixtureSums);
        EXPECT_EQ(result.status, GridLoadStatus::IntegrityFailure) << c.what;
        EXPECT_EQ(result.message, kInvalidDataFileMessage) << c.what;
        EXPECT_FALSE(std::filesystem::exists(dir / kBinaryGridFileName)) << c.what;
    }
}

TEST(GridLoader, AChangedBinaryValueFailsEvenBesideValidTextFiles) {
    TempDir dir;
    writeTextGrid(dir);
    ASSERT_EQ(loadHazardGrid(dir.path(), kFixtureSums).status, GridLoadStatus::Loaded);

    std::string bytes = test::readFile(dir / kBinaryGridFileName);
    const std::size_t tlOffset = 8 * (6 * (201 * (1000 - 940) + (-50 + 120)) + 5);
    double tl = 0;
    std::memcpy(&tl, bytes.data() + tlOffset, sizeof tl);
    ASSERT_EQ(tl, 8.0);
    tl += 0.001; // still rounds to 8: only the real sum notices
    std::memcpy(bytes.data() + tlOffset, &tl, sizeof tl);
    writeFile(dir / kBinaryGridFileName, bytes);

    const GridLoadResult result = loadHazardGrid(dir.path(), kFixtureSums);
    EXPECT_EQ(result.status, GridLoadStatus::IntegrityFailure);
    EXPECT_EQ(result.message, kInvalidDataFileMessage);
}

TEST(GridLoader, BadBinaryFilesFailTheirCheck) {
    TempDir dir;
    writeTextGrid(dir);
    ASSERT_EQ(loadHazardGrid(dir.path(), kFixtureSums).status, GridLoadStatus::Loaded);
    const std::string good = test::readFile(dir / kBinaryGridFileName);

    std::string withNaN = good;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::memcpy(withNaN.data() + 8 * 1000, &nan, sizeof nan);
    std::string garbage(good.size(), '\0');
    for (std::size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = static_cast<char>((i * 2654435761u) >> 13);

    const std::pair<const char*, std::string> cases[] = {
        {"truncated", good.substr(0, 100000)},
        {"empty", ""},
        {"a not-a-number value", withNaN},
        {"garbage", garbage},
    };
    for (const auto& [what, bytes] : cases) {
        writeFile(dir / kBinaryGridFileName, bytes);
        const GridLoadResult result = loadHazardGrid(dir.path(), kFixtureSums);
        EXPECT_EQ(result.status, GridLoadStatus::IntegrityFailure) << what;
    }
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
        const GridLoadResult result = loadHazardGrid(dir.path(), kFixtureSums);
        EXPECT_EQ(result.status, GridLoadStatus::IntegrityFailure) << what;
    }
}

TEST(GridLoader, NodesMissingFromOneFileKeepZero) {
    TempDir dir;
    writeTextGrid(dir, "h\n100.0,-5.0,0.5,1.0,0.5,0.25,0.25\n", "h\n100.1,-5.0,6\n");
    GridSums sums;
    std::string error;
    ASSERT_TRUE(measureGridSums(dir.path(), sums, error)) << error;
    const GridLoadResult result = loadHazardGrid(dir.path(), sums);
    ASSERT_EQ(result.status, GridLoadStatus::Loaded);
    EXPECT_EQ(result.grid.at(1000, -50, SlotTL), 0.0);
    EXPECT_EQ(result.grid.at(1001, -50, SlotPGA), 0.0);
    EXPECT_EQ(result.grid.at(1001, -50, SlotTL), 6.0);
}

TEST(GridLoader, MissingFilesAreFileErrorsWithTheSystemText) {
    TempDir dir;
    const GridLoadResult none = loadHazardGrid(dir.path(), kFixtureSums);
    EXPECT_EQ(none.status, GridLoadStatus::FileError);
    EXPECT_NE(none.message.find(kPgaFileName), std::string::npos) << none.message;
    EXPECT_NE(none.message.find("No such file"), std::string::npos) << none.message;

    writeFile(dir / kPgaFileName, kPgaText);
    const GridLoadResult noTl = loadHazardGrid(dir.path(), kFixtureSums);
    EXPECT_EQ(noTl.status, GridLoadStatus::FileError);
    EXPECT_NE(noTl.message.find(kTlFileName), std::string::npos) << noTl.message;

    // A bad first file is reported as such even when the second is missing.
    writeFile(dir / kPgaFileName, "header only\n");
    EXPECT_EQ(loadHazardGrid(dir.path(), kFixtureSums).status, GridLoadStatus::IntegrityFailure);

    // A binary file that cannot be read is a file error, not an integrity failure.
    std::filesystem::create_directory(dir / kBinaryGridFileName);
    EXPECT_EQ(loadHazardGrid(dir.path(), kFixtureSums).status, GridLoadStatus::FileError);
}

TEST(GridLoader, AFailedBinaryWriteKeepsTheGridAndLeavesNoPartialFile) {
    TempDir dir;
    writeTextGrid(dir);
    GridLoadResult result;
    {
        test::FileSizeLimit limit(1 << 20);
        result = loadHazardGrid(dir.path(), kFixtureSums);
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
    const GridLoadResult next = loadHazardGrid(dir.path(), kFixtureSums);
    EXPECT_EQ(next.status, GridLoadStatus::Loaded);
    EXPECT_TRUE(next.binaryWriteError.empty());
    EXPECT_TRUE(std::filesystem::exists(dir / kBinaryGridFileName));
}

} // namespace
} // namespace kev
