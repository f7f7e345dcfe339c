// The data files that ship with the program against the sums built into it.
#include "data/GridLoader.h"
#include "data/IntegritySums.h"
#include "data/PlaceTable.h"
#include "data/Routines.h"

#include "TestGrid.h"

#include <gtest/gtest.h>

#include <map>

namespace kev {
namespace {

const std::filesystem::path kShippedData = std::filesystem::path(KEV_SOURCE_DIR) / "assets/data";

TEST(ShippedData, PlaceTableMatchesItsSumAndKeepsItsOrder) {
    const PlaceLoadResult result = loadPlaceTable(kShippedData, SUMKOTA);
    ASSERT_EQ(result.status, PlaceLoadStatus::Loaded) << result.message << " sum " << result.sum;
    ASSERT_EQ(result.list.size(), 6501u);
    std::map<std::string, int> categories;
    for (int id = 1; id <= PlaceTable::kCapacity; ++id) {
        const KotaRec& place = result.table[id];
        // List entry n belongs to record n: the ids follow the lines without a gap.
        ASSERT_EQ(place.id, id);
        EXPECT_EQ(place.namakota, trimControls(place.namakota)) << id;
        EXPECT_FALSE(place.namakota.empty()) << id;
        EXPECT_TRUE(place.bujur >= 94.0 && place.bujur < 142.0) << id << " " << place.namakota;
        EXPECT_TRUE(place.lintang > -12.0 && place.lintang < 8.0) << id << " " << place.namakota;
        ++categories[place.kategori];
    }
    EXPECT_EQ(categories["Provinsi"], 38);
    EXPECT_EQ(categories["Kabupaten"] + categories["Kota"], 514);
    EXPECT_GT(categories["Kecamatan"], 1000);
}

TEST(ShippedData, GridFilesGiveTheBuiltInSums) {
    GridSums measured;
    std::string error;
    ASSERT_TRUE(measureGridSums(kShippedData, measured, error)) << error;
    const GridSums shipped = shippedGridSums();
    EXPECT_EQ(measured.pgaInteger, shipped.pgaInteger);
    EXPECT_EQ(measured.pgaReal, shipped.pgaReal);
    EXPECT_EQ(measured.tlInteger, shipped.tlInteger);
    EXPECT_EQ(measured.tlReal, shipped.tlReal);
    EXPECT_EQ(measured.binaryInteger, shipped.binaryInteger);
    EXPECT_EQ(measured.binaryReal, shipped.binaryReal);
}

TEST(ShippedData, AFirstStartWritesABinaryGridThatPassesTheNextStart) {
    test::TempDir dir;
    for (const char* name : {kPgaFileName, kTlFileName})
        std::filesystem::copy_file(kShippedData / name, dir / name);
    const GridLoadResult first = loadHazardGrid(dir.path(), shippedGridSums());
    ASSERT_EQ(first.status, GridLoadStatus::Loaded) << first.message;
    EXPECT_FALSE(first.fromBinary);
    EXPECT_TRUE(first.binaryWriteError.empty()) << first.binaryWriteError;

    const GridLoadResult next = loadHazardGrid(dir.path(), shippedGridSums());
    ASSERT_EQ(next.status, GridLoadStatus::Loaded) << next.message;
    EXPECT_TRUE(next.fromBinary);
    EXPECT_TRUE(next.grid == first.grid);
}

} // namespace
} // namespace kev
