// The demonstration hazard grid shipped in assets/data: loaded through the program's own loader,
// it must give plausible values at the cities, stay what its generator writes, and exercise the
// plateau rules of the interpolation.

#include "DemoHazardModel.h"

#include "data/FileIO.h"
#include "data/GridLoader.h"
#include "seismic/Interpolation.h"

#include "TestGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kev {
namespace {

const std::filesystem::path kShippedDir = std::filesystem::path(KEV_SOURCE_DIR) / "assets" / "data";

constexpr std::size_t kNodeCount = std::size_t{HazardGrid::kLonCount} * HazardGrid::kLatCount;

// The shipped grid, loaded once. The two text files are copied to a scratch folder first: loading
// writes "TABVAL.BIN" beside them, and a stale binary file in assets/data would be read instead.
// The expected sums are measured from the files themselves.
const GridLoadResult& shippedGrid() {
    static const GridLoadResult loaded = [] {
        GridLoadResult result;
        test::TempDir dir;
        for (const char* name : {kPgaFileName, kTlFileName}) {
            std::error_code error;
            if (!std::filesystem::copy_file(kShippedDir / name, dir / name, error)) {
                result.message = (kShippedDir / name).string() + ": " + error.message();
                return result;
            }
        }
        GridProof proof;
        if (!measureGridProof(dir.path(), proof, result.message))
            return result;
        return loadHazardGrid(dir.path(), proof);
    }();
    return loaded;
}

const DemoGridText& generatedText() {
    static const DemoGridText text = generateDemoGridText();
    return text;
}

// The line of `text` around `offset`, without its line end.
std::string lineAround(std::string_view text, std::size_t offset) {
    const std::size_t newline = offset == 0 ? std::string_view::npos : text.rfind('\n', offset - 1);
    const std::size_t from = newline == std::string_view::npos ? 0 : newline + 1;
    const std::size_t to = std::min(text.find_first_of("\r\n", from), text.size());
    return std::string(text.substr(from, to - from));
}

// Where two texts first differ, with both lines, for a readable failure.
std::string firstDifference(std::string_view generated, std::string_view shipped) {
    const auto at =
        std::mismatch(generated.begin(), generated.end(), shipped.begin(), shipped.end());
    const auto offset = static_cast<std::size_t>(at.first - generated.begin());
    const auto line = 1 + std::count(generated.begin(), at.first, '\n');
    return "line " + std::to_string(line) + ": generated \"" + lineAround(generated, offset) +
           "\", shipped \"" + lineAround(shipped, offset) + "\"";
}

TEST(DemoGrid, ShippedFilesAreWhatTheGeneratorWrites) {
    // After a change to the model, run kevgridgen and commit the files it writes.
    for (const auto& [name, generated] : {std::pair{kPgaFileName, &generatedText().pga},
                                          std::pair{kTlFileName, &generatedText().tl}}) {
        SCOPED_TRACE(name);
        std::string shipped;
        std::string error;
        ASSERT_TRUE(readWholeFile(kShippedDir / name, shipped, error)) << error;
        EXPECT_EQ(shipped.size(), generated->size());
        EXPECT_TRUE(shipped == *generated)
            << "first difference at " << firstDifference(*generated, shipped);
    }
}

// Splits a text into its lines, each of which must end with CR LF.
std::vector<std::string_view> crLfLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string_view::npos) {
            ADD_FAILURE() << "text after the last CR LF: " << text.substr(start, 60);
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// The coordinates of a node as the files write them: one decimal, from the tenths.
std::string tenthsText(int tenths) {
    std::string text = tenths < 0 ? "-" : "";
    text += std::to_string(std::abs(tenths) / 10);
    text += '.';
    text += std::to_string(std::abs(tenths) % 10);
    return text;
}

bool isDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) != 0;
    });
}

// An unsigned number with exactly `decimals` decimals, and no point when there are none.
bool isFixed(std::string_view field, std::size_t decimals) {
    if (decimals == 0)
        return isDigits(field);
    const std::size_t point = field.find('.');
    return point != std::string_view::npos && isDigits(field.substr(0, point)) &&
           isDigits(field.substr(point + 1)) && field.size() - point - 1 == decimals;
}

std::vector<std::string_view> fieldsOf(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = line.find(',', start);
        fields.push_back(line.substr(start, comma - start));
        if (comma == std::string_view::npos)
            return fields;
        start = comma + 1;
    }
}

TEST(DemoGrid, FilesHoldEveryNodeInOrderWithTheirFixedLayout) {
    struct Case {
        std::string_view file;
        std::string_view header;
        std::size_t valueCount;
        std::size_t decimals;
    };
    const Case cases[] = {
        {generatedText().pga, kDemoPgaHeader, 5, 4},
        {generatedText().tl, kDemoTlHeader, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        const auto lines = crLfLines(c.file);
        ASSERT_EQ(lines.size(), kNodeCount + 1);
        EXPECT_EQ(lines[0], c.header);
        std::size_t bad = 0;
        std::size_t index = 1;
        for (int lon = HazardGrid::kLonFirst; lon <= HazardGrid::kLonLast; ++lon) {
            for (int lat = HazardGrid::kLatFirst; lat <= HazardGrid::kLatLast; ++lat, ++index) {
                const auto fields = fieldsOf(lines[index]);
                bool ok = fields.size() == 2 + c.valueCount && fields[0] == tenthsText(lon) &&
                          fields[1] == tenthsText(lat);
                for (std::size_t i = 2; ok && i < fields.size(); ++i)
                    ok = isFixed(fields[i], c.decimals);
                if (!ok && bad++ < 5)
                    ADD_FAILURE() << "line " << index + 1 << ": " << lines[index];
            }
        }
        EXPECT_EQ(bad, 0u);
    }
}

// Indicative values of Ss and S1 in g at the cities, which the demonstration grid is to land near
// (within a third); `plateau` marks the cities that lie on the plateau, where the interpolation
// must give 1.5 and 0.6 exactly.
struct City {
    const char* name;
    double lon;
    double lat;
    double Ss;
    double S1;
    bool plateau;
};

constexpr City kCities[] = {
    {"Banda Aceh", 95.3238, 5.5483, 1.5, 0.6, true},
    {"Medan", 98.6722, 3.5952, 0.85, 0.45, false},
    {"Padang", 100.3543, -0.9471, 1.5, 0.6, true},
    {"Pekanbaru", 101.4478, 0.5071, 0.5, 0.3, false},
    {"Bengkulu", 102.2655, -3.8004, 1.5, 0.6, true},
    {"Palembang", 104.7458, -2.9761, 0.30, 0.25, false},
    {"Bandar Lampung", 105.2610, -5.4292, 0.9, 0.45, false},
    {"Jakarta", 106.8456, -6.2088, 0.8, 0.4, false},
    {"Bandung", 107.6191, -6.9175, 1.45, 0.6, false},
    {"Semarang", 110.4203, -6.9666, 0.9, 0.4, false},
    {"Yogyakarta", 110.3695, -7.7956, 1.2, 0.5, false},
    {"Surabaya", 112.7521, -7.2575, 0.75, 0.35, false},
    {"Denpasar", 115.2126, -8.6705, 1.0, 0.42, false},
    {"Mataram", 116.1165, -8.5833, 1.1, 0.45, false},
    {"Kupang", 123.6070, -10.1772, 1.2, 0.5, false},
    {"Pontianak", 109.3425, -0.0263, 0.1, 0.06, false},
    {"Banjarmasin", 114.5908, -3.3186, 0.2, 0.15, false},
    {"Balikpapan", 116.8312, -1.2379, 0.2, 0.15, false},
    {"Makassar", 119.4327, -5.1477, 0.3, 0.2, false},
    {"Palu", 119.8707, -0.8950, 1.5, 0.6, true},
    {"Manado", 124.8421, 1.4748, 1.2, 0.5, false},
    {"Ternate", 127.3838, 0.7893, 1.3, 0.55, false},
    {"Ambon", 128.1814, -3.6954, 1.4, 0.6, false},
    {"Sorong", 131.2558, -0.8762, 1.3, 0.55, false},
    {"Jayapura", 140.7181, -2.5337, 1.5, 0.6, true},
    {"Merauke", 140.4070, -8.4932, 0.1, 0.06, false},
};

void PrintTo(const City& city, std::ostream* out) {
    *out << city.name;
}

class DemoGridCity : public testing::TestWithParam<City> {};

TEST_P(DemoGridCity, InterpolatedValuesLandNearTheIndicativeOnes) {
    const GridLoadResult& loaded = shippedGrid();
    ASSERT_EQ(loaded.status, GridLoadStatus::Loaded) << loaded.message;
    const City& city = GetParam();
    const auto site = interpolateSite(loaded.grid, city.lon * 10.0, city.lat * 10.0, city.lat);
    ASSERT_TRUE(site.has_value());
    EXPECT_NEAR(site->Ss / city.Ss, 1.0, 1.0 / 3.0) << "Ss " << site->Ss;
    EXPECT_NEAR(site->S1 / city.S1, 1.0, 1.0 / 3.0) << "S1 " << site->S1;
    if (city.plateau) {
        EXPECT_EQ(site->Ss, kDemoSsPlateau);
        EXPECT_EQ(site->S1, kDemoS1Plateau);
    }
    EXPECT_GT(site->PGA, 0.0);
    EXPECT_LT(site->PGA, site->Ss);
}

INSTANTIATE_TEST_SUITE_P(Cities, DemoGridCity, testing::ValuesIn(kCities),
                         [](const testing::TestParamInfo<City>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c)))
                                     name += *c;
                             return name;
                         });

bool isDemoTl(double value) {
    return std::find(std::begin(kDemoTlSteps), std::end(kDemoTlSteps), value) !=
           std::end(kDemoTlSteps);
}

TEST(DemoGrid, EveryNodeHoldsValuesInTheirRanges) {
    const GridLoadResult& loaded = shippedGrid();
    ASSERT_EQ(loaded.status, GridLoadStatus::Loaded) << loaded.message;
    EXPECT_FALSE(loaded.fromBinary);
    const HazardGrid& grid = loaded.grid;

    std::size_t bad = 0;
    std::size_t ssPlateau = 0, ssAbove = 0, s1Plateau = 0, s1Above = 0;
    for (int lon = HazardGrid::kLonFirst; lon <= HazardGrid::kLonLast; ++lon) {
        for (int lat = HazardGrid::kLatFirst; lat <= HazardGrid::kLatLast; ++lat) {
            const double pga = grid.at(lon, lat, SlotPGA);
            const double ss = grid.at(lon, lat, SlotSs);
            const double s1 = grid.at(lon, lat, SlotS1);
            const double crs = grid.at(lon, lat, SlotCRs);
            const double cr1 = grid.at(lon, lat, SlotCR1);
            const double tl = grid.at(lon, lat, SlotTL);
            const bool ok = pga > 0.0 && pga < ss && s1 > 0.0 && crs >= 0.85 && crs <= 1.05 &&
                            cr1 >= 0.8 && cr1 <= 1.0 && isDemoTl(tl);
            if (!ok && bad++ < 5)
                ADD_FAILURE() << "node " << lon << ", " << lat << ": PGA " << pga << " Ss " << ss
                              << " S1 " << s1 << " CRs " << crs << " CR1 " << cr1 << " TL " << tl;
            ssPlateau += ss == kDemoSsPlateau;
            ssAbove += ss > kDemoSsPlateau;
            s1Plateau += s1 == kDemoS1Plateau;
            s1Above += s1 > kDemoS1Plateau;
        }
    }
    EXPECT_EQ(bad, 0u);
    // Wide plateaus, exactly on the value, and small cores above them next to the sources.
    EXPECT_GT(ssPlateau, 2000u);
    EXPECT_GT(s1Plateau, 2000u);
    EXPECT_GT(ssAbove, 100u);
    EXPECT_GT(s1Above, 100u);
    EXPECT_LT(ssAbove, ssPlateau / 2);
    EXPECT_LT(s1Above, s1Plateau / 2);
}

// The values vary smoothly: a jump between neighbouring nodes (the cap of the plateau applied
// discontinuously, say) shows as a step larger than any the attenuation gives.
TEST(DemoGrid, NeighbouringNodesDifferLittle) {
    const GridLoadResult& loaded = shippedGrid();
    ASSERT_EQ(loaded.status, GridLoadStatus::Loaded) << loaded.message;
    struct Case {
        const char* name;
        HazardSlot slot;
        double largestStep;
    };
    const Case cases[] = {
        {"PGA", SlotPGA, 0.25}, {"Ss", SlotSs, 0.5},    {"S1", SlotS1, 0.15},
        {"CRs", SlotCRs, 0.02}, {"CR1", SlotCR1, 0.02},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double largest = 0.0;
        for (int lon = HazardGrid::kLonFirst; lon < HazardGrid::kLonLast; ++lon) {
            for (int lat = HazardGrid::kLatFirst; lat < HazardGrid::kLatLast; ++lat) {
                const double here = loaded.grid.at(lon, lat, c.slot);
                largest = std::max({largest, std::fabs(loaded.grid.at(lon + 1, lat, c.slot) - here),
                                    std::fabs(loaded.grid.at(lon, lat + 1, c.slot) - here)});
            }
        }
        EXPECT_LT(largest, c.largestStep);
    }
}

// TL is longest next to the great subduction zones and short far from every source.
TEST(DemoGrid, LongPeriodTransitionFollowsTheSubductionZones) {
    const GridLoadResult& loaded = shippedGrid();
    ASSERT_EQ(loaded.status, GridLoadStatus::Loaded) << loaded.message;
    struct Case {
        const char* where;
        int lon;
        int lat;
        double lowest;
        double highest;
    };
    const Case cases[] = {
        {"Sunda megathrust off Padang", 988, -12, 20, 20},
        {"Sunda megathrust south of Java", 1105, -94, 20, 20},
        {"Banda arc", 1318, -70, 20, 20},
        {"central Kalimantan", 1135, -5, 4, 8},
        {"Pontianak", 1093, 0, 4, 8},
        {"Arafura Sea south of Merauke", 1400, -110, 4, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        const double tl = loaded.grid.at(c.lon, c.lat, SlotTL);
        EXPECT_GE(tl, c.lowest);
        EXPECT_LE(tl, c.highest);
    }
}

} // namespace
} // namespace kev
