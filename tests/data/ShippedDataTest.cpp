// The data files that ship with the program against the sums built into it.
#include "data/GridCheck.h"
#include "data/GridLoader.h"
#include "data/IntegritySums.h"
#include "data/PlaceTable.h"
#include "data/Routines.h"

#include "TestGrid.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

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
    // Every entry of the list can be told from the others; the names stay the places' own.
    EXPECT_EQ(result.list[40], "Surabaya [112.75, -7.25]"); // the city; a village follows
    EXPECT_EQ(result.names[40], "Surabaya");
    std::map<std::string, int> seen;
    for (std::size_t i = 0; i < result.list.size(); ++i) {
        const auto [at, fresh] = seen.emplace(result.list[i], static_cast<int>(i));
        EXPECT_TRUE(fresh) << "entries " << at->second << " and " << i << ": " << result.list[i];
        if (i > 0)
            EXPECT_EQ(result.names[i], placeListEntry(result.table[static_cast<int>(i)].namakota,
                                                      result.table[static_cast<int>(i)].kategori));
    }
    EXPECT_EQ(categories["Provinsi"], 38);
    EXPECT_EQ(categories["Kabupaten"] + categories["Kota"], 514);
    EXPECT_GT(categories["Kecamatan"], 1000);
}

// A typed prefix completes to the best-known place of that name, which must lie at the place:
// the known centre is given to within 0.15 degree.
TEST(ShippedData, APrefixCompletesToTheBestKnownPlace) {
    const PlaceLoadResult result = loadPlaceTable(kShippedData, SUMKOTA);
    ASSERT_EQ(result.status, PlaceLoadStatus::Loaded) << result.message;
    const struct {
        const char* typed;
        const char* entry;
        double lon;
        double lat;
    } cases[] = {
        {"jak", "Jakarta", 106.83, -6.18},
        {"band", "Bandung", 107.61, -6.91},
        {"pad", "Padang", 100.36, -0.95},
        {"sura", "Surabaya", 112.75, -7.26},
        {"med", "Medan", 98.67, 3.59},
        {"mak", "Makassar", 119.42, -5.14},
        {"sem", "Semarang", 110.42, -6.98},
        {"yog", "Yogyakarta", 110.37, -7.80},
        {"den", "Denpasar", 115.22, -8.66},
        {"pale", "Palembang", 104.76, -2.98},
        {"palu", "Palu", 119.87, -0.90},
        {"amb", "Ambon", 128.18, -3.70},
        {"jay", "Jayapura", 140.70, -2.54},
        {"kup", "Kupang", 123.60, -10.17},
        {"bog", "Bogor", 106.80, -6.60},
        {"mala", "Malang", 112.63, -7.98},
        {"pon", "Pontianak", 109.34, -0.03},
        {"banda a", "Banda Aceh", 95.32, 5.55},
        {"banda", "Bandar Lampung", 105.26, -5.43},
        {"pek", "Pekanbaru", 101.45, 0.51},
        {"man", "Manado", 124.84, 1.49},
        {"mal", "Maluku (P)", 128.18, -3.70},
    };
    for (const auto& c : cases) {
        const int index = completePlaceIndex(result.list, c.typed);
        if (index <= 0) {
            ADD_FAILURE() << c.typed << " completes to entry " << index;
            continue;
        }
        // A city that a village shares its name with shows its point in the list as well.
        EXPECT_EQ(result.names[static_cast<std::size_t>(index)], c.entry) << c.typed;
        // List entry n is record n.
        const KotaRec& place = result.table[index];
        EXPECT_NEAR(place.bujur, c.lon, 0.15) << c.typed;
        EXPECT_NEAR(place.lintang, c.lat, 0.15) << c.typed;
    }
}

TEST(ShippedData, GridFilesGiveTheBuiltInSumsAndDigest) {
    GridProof proof;
    std::string error;
    ASSERT_TRUE(measureGridProof(kShippedData, proof, error)) << error;
    EXPECT_EQ(digestHex(proof.digest), kShippedGridDigest);
    const GridSums& measured = *proof.sums;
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
    const GridLoadResult first = loadHazardGrid(dir.path(), shippedGridProof());
    ASSERT_EQ(first.status, GridLoadStatus::Loaded) << first.message;
    EXPECT_FALSE(first.fromBinary);
    EXPECT_TRUE(first.binaryWriteError.empty()) << first.binaryWriteError;

    const GridLoadResult next = loadHazardGrid(dir.path(), shippedGridProof());
    ASSERT_EQ(next.status, GridLoadStatus::Loaded) << next.message;
    EXPECT_TRUE(next.fromBinary);
    EXPECT_TRUE(next.grid == first.grid);
}

// The shipped files meet every rule of a grid a user installs, and read by their column names
// give the same grid.
TEST(ShippedData, GridFilesPassTheInstallCheck) {
    HazardGrid grid;
    std::string error;
    ASSERT_EQ(readCheckedGrid(kShippedData / kPgaFileName, kShippedData / kTlFileName, grid, error),
              GridCheck::Passed)
        << error;
    EXPECT_EQ(digestHex(gridDigest(grid)), kShippedGridDigest);
}

// Ss and S1 exchanged in a spreadsheet keep every sum; the digest refuses them.
TEST(ShippedData, ExchangedColumnsAreRefused) {
    test::TempDir dir;
    std::string pga = test::readFile(kShippedData / kPgaFileName);
    std::string exchanged;
    forEachLine(pga, [&](std::string_view line) {
        std::vector<std::string_view> fields;
        for (std::size_t start = 0;;) {
            const std::size_t comma = line.find(',', start);
            fields.push_back(line.substr(start, comma - start));
            if (comma == std::string_view::npos)
                break;
            start = comma + 1;
        }
        if (fields.size() == 7)
            std::swap(fields[3], fields[4]);
        for (std::size_t i = 0; i < fields.size(); ++i)
            exchanged += std::string(i ? "," : "") + std::string(fields[i]);
        exchanged += "\n";
    });
    test::writeFile(dir / kPgaFileName, exchanged);
    std::filesystem::copy_file(kShippedData / kTlFileName, dir / kTlFileName);
    GridProof measured;
    std::string error;
    ASSERT_TRUE(measureGridProof(dir.path(), measured, error)) << error;
    ASSERT_EQ(measured.sums->binaryReal, shippedGridSums().binaryReal); // the sums cannot see it
    const GridLoadResult result = loadHazardGrid(dir.path(), shippedGridProof());
    EXPECT_EQ(result.status, GridLoadStatus::IntegrityFailure);
    EXPECT_EQ(result.message, kInvalidDataFileMessage);
    EXPECT_FALSE(std::filesystem::exists(dir / kBinaryGridFileName));
}

} // namespace
} // namespace kev
