// The sums and node places of the grid text files come out as the x87 unit forms them, on every
// machine: a hand-worked fixture, then random grids against long double where that is the x87
// format.
#include "data/Format.h"
#include "data/GridLoader.h"
#include "data/Routines.h"

#include "TestGrid.h"
#include "X87Reference.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace kev {
namespace {

// 8.673617379884035e-19 is 2^-60, 1.110223057712381e-16 is 2^-53 + 2^-78.
//
// PGA file, each line's five values added at extended precision:
// - line 1 totals 2^-60, which rounds to 0; the running real sum holds 2^-60 (a double sum: 0);
// - line 2 totals 0.5 + 2^-60, which rounds to 1 (a double total is the tie 0.5, which gives 0);
//   the running sum 0.5 + 2^-59 goes back to a double as 0.5;
// - line 3 totals 1 + 2^-53, to 1; the running sum 1.5 + 2^-53 (2^-78 is below its last bit) is
//   the tie between the doubles 1.5 and 1.5 + 2^-52, and goes to the even 1.5 (in doubles the sum
//   passes the tie and gives 1.5 + 2^-52).
// The tenths of the coordinates come from the exact products: 94.45 and 7.45 lie just above their
// decimals, -11.95 just above (towards 0), so the nodes are 945, 75 and -119, where products
// rounded to doubles are the ties 944.5, 74.5 and -119.5, which give 944, 74 and -120.
constexpr const char* kPgaText = "LON,LAT,PGA,SS,S1,CRS,CR1\n"
                                 "94.45,7.45,1,8.673617379884035e-19,-1,0,0\n"
                                 "94.25,-11.95,0.5,8.673617379884035e-19,0,0,0\n"
                                 "0.15,0.35,1,1.110223057712381e-16,0,0,0\n";
// TL: 109.9 rounds to 110, 141.95 - 11.95 + 6 to 136; 141.95 lies below its decimal, at node 1419
// (a product rounded to a double: the tie 1419.5, which gives 1420).
constexpr const char* kTlText = "LON,LAT,TL\n94.45,7.45,8\n141.95,-11.95,6\n";

TEST(GridSums, TextSumsAndNodesAreThoseOfTheX87Unit) {
    test::TempDir dir;
    test::writeFile(dir / kPgaFileName, kPgaText);
    test::writeFile(dir / kTlFileName, kTlText);
    HazardGrid grid;
    IntegritySum pga;
    IntegritySum tl;
    std::string error;
    ASSERT_TRUE(readGridText(dir.path(), grid, pga, tl, error)) << error;
    EXPECT_EQ(pga.integer, 2);
    EXPECT_EQ(pga.real, 1.5);
    EXPECT_EQ(tl.integer, 246);

    EXPECT_EQ(grid.at(945, 75, SlotPGA), 1.0);
    EXPECT_EQ(grid.at(945, 75, SlotSs), 0x1p-60);
    EXPECT_EQ(grid.at(945, 75, SlotS1), -1.0);
    EXPECT_EQ(grid.at(945, 75, SlotTL), 8.0);
    EXPECT_EQ(grid.at(942, -119, SlotPGA), 0.5);
    EXPECT_EQ(grid.at(1419, -119, SlotTL), 6.0);
    // Nothing where products rounded to doubles would have put the lines.
    EXPECT_EQ(grid.at(944, 74, SlotPGA), 0.0);
    EXPECT_EQ(grid.at(942, -120, SlotPGA), 0.0);
    EXPECT_EQ(grid.at(1420, -120, SlotTL), 0.0);
}

// The loader's sums as they were formed in long double: the values of each line left to right, the
// line's total rounded half to even into the wrapping integer, the running real sum back to a
// double at the end of each line; nodes at the tenths of the long double products.
struct NativeGrid {
    HazardGrid grid;
    IntegritySum sum;
};

template <std::size_t FieldCount>
void addNativeLine(NativeGrid& native, const std::array<double, FieldCount>& fields,
                   bool coordinatesSummed, int firstSlot) {
    long double lineTotal = 0.0L;
    long double runningReal = native.sum.real;
    for (std::size_t i = coordinatesSummed ? 0 : 2; i < FieldCount; ++i) {
        lineTotal += fields[i];
        runningReal += fields[i];
    }
    native.sum.integer =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(native.sum.integer) +
                                  static_cast<std::uint32_t>(test::x87RoundHalfEven(lineTotal)));
    native.sum.real = static_cast<double>(runningReal);
    const std::int64_t lon = test::x87RoundHalfEven(static_cast<long double>(fields[0]) * 10.0L);
    const std::int64_t lat = test::x87RoundHalfEven(static_cast<long double>(fields[1]) * 10.0L);
    if (lon < HazardGrid::kLonFirst || lon > HazardGrid::kLonLast || lat < HazardGrid::kLatFirst ||
        lat > HazardGrid::kLatLast)
        return;
    for (std::size_t i = 2; i < FieldCount; ++i)
        native.grid.set(static_cast<int>(lon), static_cast<int>(lat),
                        firstSlot + static_cast<int>(i) - 2, fields[i]);
}

// A value as a grid file might hold it, or one far from it in size; each written as the reader
// reads it back exactly.
double randomValue(std::mt19937_64& random) {
    for (;;) {
        double value = 0;
        switch (random() % 4) {
        case 0: // four decimals, as the shipped files
            value = static_cast<double>(random() % 30001) / 10000;
            break;
        case 1: // any size a grid value can have
            value = std::ldexp(static_cast<double>(random() >> 11),
                               static_cast<int>(random() % 160) - 160);
            break;
        case 2: // tiny beside the others: bits below a double's last one
            value = std::ldexp(1.0 + static_cast<double>(random() % 1024) / 1024,
                               -static_cast<int>(random() % 80));
            break;
        default: // whole numbers and halves, for ties of the line totals
            value = static_cast<double>(random() % 41) / 2;
            break;
        }
        if (random() % 3 == 0)
            value = -value;
        if (kev::stof(formatShortest(value)) == value)
            return value;
    }
}

// A coordinate in hundredths of a degree around the grid, as text, and its value.
std::string randomCoordinate(std::mt19937_64& random, int firstTenth, int lastTenth) {
    const auto span = static_cast<std::uint64_t>((lastTenth - firstTenth + 4) * 10);
    const std::int64_t hundredths =
        std::int64_t{firstTenth - 2} * 10 + static_cast<std::int64_t>(random() % span);
    const std::int64_t magnitude = hundredths < 0 ? -hundredths : hundredths;
    std::string text = (hundredths < 0 ? "-" : "") + std::to_string(magnitude / 100) + ".";
    text += static_cast<char>('0' + magnitude / 10 % 10);
    text += static_cast<char>('0' + magnitude % 10);
    return text;
}

TEST(GridSums, RandomGridsSumAsLongDoubleDidOnTheX87Unit) {
    if (!test::x87LongDoubleAtHand())
        GTEST_SKIP() << "long double is not the x87 unit's 80-bit format here";
    std::mt19937_64 random(6021);
    for (int round = 0; round < 12; ++round) {
        test::TempDir dir;
        NativeGrid native;
        IntegritySum nativePga;
        std::string pgaText = "LON,LAT,PGA,SS,S1,CRS,CR1\n";
        std::string tlText = "LON,LAT,TL\n";
        for (int line = 0; line < 400; ++line) {
            const std::string lon =
                randomCoordinate(random, HazardGrid::kLonFirst, HazardGrid::kLonLast);
            const std::string lat =
                randomCoordinate(random, HazardGrid::kLatFirst, HazardGrid::kLatLast);
            std::array<double, 7> pga{kev::stof(lon), kev::stof(lat)};
            pgaText += lon + "," + lat;
            for (std::size_t i = 2; i < pga.size(); ++i) {
                pga[i] = randomValue(random);
                pgaText += "," + formatShortest(pga[i]);
            }
            pgaText += "\n";
            addNativeLine(native, pga, false, SlotPGA);
        }
        nativePga = native.sum;
        native.sum = {};
        for (int line = 0; line < 400; ++line) {
            const std::string lon =
                randomCoordinate(random, HazardGrid::kLonFirst, HazardGrid::kLonLast);
            const std::string lat =
                randomCoordinate(random, HazardGrid::kLatFirst, HazardGrid::kLatLast);
            const std::array<double, 3> tl{kev::stof(lon), kev::stof(lat), randomValue(random)};
            tlText += lon + "," + lat + "," + formatShortest(tl[2]) + "\n";
            addNativeLine(native, tl, true, SlotTL);
        }
        test::writeFile(dir / kPgaFileName, pgaText);
        test::writeFile(dir / kTlFileName, tlText);

        HazardGrid grid;
        IntegritySum pga;
        IntegritySum tl;
        std::string error;
        ASSERT_TRUE(readGridText(dir.path(), grid, pga, tl, error)) << error;
        EXPECT_EQ(pga.integer, nativePga.integer) << round;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(pga.real),
                  std::bit_cast<std::uint64_t>(nativePga.real))
            << round << ": " << pga.real << " against " << nativePga.real;
        EXPECT_EQ(tl.integer, native.sum.integer) << round;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(tl.real),
                  std::bit_cast<std::uint64_t>(native.sum.real))
            << round << ": " << tl.real << " against " << native.sum.real;
        EXPECT_TRUE(grid == native.grid) << round;
    }
}

} // namespace
} // namespace kev
