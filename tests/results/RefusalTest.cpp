// A refused run says what it refused by its code and the numbers that explain it; each output
// writes it in its own language, from one table per language.

#include "results/CalculationRun.h"
#include "results/Words.h"

#include "TestGrid.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace kev {
namespace {

// The texts of a request for the site of the test grid, or for entered values when `entered` is
// set; nothing stands for an empty text.
struct Typed {
    int Kelas;
    std::string Tmax, lon, lat;
    std::optional<EnteredHazard> entered;
};

std::string typed(std::optional<double> value) {
    return value ? std::to_string(*value) : std::string();
}

Typed query(int Kelas, std::optional<double> Tmax, std::optional<double> lon,
            std::optional<double> lat, std::optional<EnteredHazard> entered = std::nullopt) {
    return Typed{Kelas, typed(Tmax), typed(lon), typed(lat), std::move(entered)};
}

// The run of the texts as every edge makes it: read, then computed.
void runTyped(const HazardGrid& grid, const Typed& t, RunResult& run) {
    const SiteRead read = readSiteRequest({t.lon, t.lat, t.Tmax, "", t.Kelas, t.entered, {}});
    if (read.ok())
        computeRun(grid, read.request, run);
    else
        refuseRun(read, run);
}

// Every refusal of computeRun, with its code and values worked by hand from the coefficient
// tables: TL 2 s below Ts = Sd1 / Sds of class SE at Ss = 0.25 g (Fa 2.4) and S1 = 1 g (Fv 2.0),
// (2/3 x 2.0) / (2/3 x 0.6) = 10/3 s; for all classes, the first class refused is SA, whose
// Fa = Fv = 0.8 give Ts = 0.8 / 0.2 = 4 s.
TEST(Refusal, EachRefusalOfTheRunHasItsCodeAndValues) {
    const HazardGrid grid = test::defaultSiteGrid();
    const EnteredHazard good{"0.9", "0.3", "8", ""};
    const EnteredHazard shortTL{"0.25", "1.0", "2", ""};
    const struct {
        const char* name;
        Typed query;
        RefusalCode code;
        std::vector<double> values;
    } cases[] = {
        {"class SF", query(6, 6.0, 106.8167, -6.175), RefusalCode::ClassSF, {}},
        {"class SF before Tmax",
         query(6, std::nullopt, std::nullopt, std::nullopt),
         RefusalCode::ClassSF,
         {}},
        {"no Tmax", query(4, std::nullopt, 106.8167, -6.175), RefusalCode::TmaxOutOfRange, {}},
        {"Tmax before the site",
         query(4, std::nullopt, std::nullopt, -6.175),
         RefusalCode::TmaxOutOfRange,
         {}},
        {"Ss beyond its range",
         query(4, 6.0, {}, {}, EnteredHazard{"5", "0.3", "8", ""}),
         RefusalCode::EnteredOutOfRange,
         {}},
        {"no TL",
         query(4, 6.0, {}, {}, EnteredHazard{"0.9", "0.3", "", ""}),
         RefusalCode::EnteredOutOfRange,
         {}},
        {"PGA no number",
         query(4, 6.0, {}, {}, EnteredHazard{"0.9", "0.3", "8", "x"}),
         RefusalCode::EnteredOutOfRange,
         {}},
        {"no longitude", query(4, 6.0, std::nullopt, -6.175), RefusalCode::CoordinateNotNumber, {}},
        {"no latitude",
         query(4, 6.0, 106.8167, std::nullopt),
         RefusalCode::CoordinateNotNumber,
         {}},
        {"east of the grid", query(4, 6.0, 142.01, -6.175), RefusalCode::SiteOutsideGrid, {}},
        {"south of the grid", query(4, 6.0, 106.8167, -12.01), RefusalCode::SiteOutsideGrid, {}},
        {"TL below Ts of SE",
         query(5, 6.0, {}, {}, shortTL),
         RefusalCode::TLBelowTs,
         {2.0, 10.0 / 3.0, 5}},
        {"TL below Ts of SA, all classes",
         query(0, 6.0, {}, {}, shortTL),
         RefusalCode::TLBelowTs,
         {2.0, 4.0, 1}},
    };
    RunResult run; // one room for all, as a batch passes it
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        runTyped(grid, c.query, run);
        ASSERT_TRUE(run.refusal);
        EXPECT_FALSE(run.ok());
        EXPECT_EQ(run.refusal->code, c.code);
        ASSERT_EQ(run.refusal->values.size(), c.values.size());
        for (std::size_t i = 0; i < c.values.size(); ++i)
            EXPECT_NEAR(run.refusal->values[i], c.values[i], 1e-12) << i;
        EXPECT_TRUE(run.classes.empty());
    }
    // A run that goes through after a refused one in the same room has no refusal.
    runTyped(grid, query(4, 6.0, {}, {}, good), run);
    EXPECT_TRUE(run.ok());
    EXPECT_FALSE(run.refusal);
    EXPECT_EQ(refusalText(run.refusal, Language::English), "");
}

// The words of every code in both languages: the Indonesian table holds what the Indonesian
// window shows, the English one what kevcalc prints; a site outside the grid is told the range.
TEST(Refusal, EachCodeHasItsWordsInBothLanguages) {
    const std::string tmax = "Tmax must be a number above 0, up to 20 seconds.";
    const std::string entered = "Hazard values must be decimal numbers with a point: 0.001 <= Ss "
                                "<= 4 g, 0.001 <= S1 <= 2 g, 1 <= TL <= 20 s, and 0 <= PGA <= 3 g "
                                "or left empty.";
    const std::string coordinate = "Longitude and latitude must be decimal numbers with a point, "
                                   "for example 106.8167 and -6.1750.";
    const std::string outside = "Selected Coordinate is out of range.";
    const std::string tlBelowTs = "TL (2 s) is below Ts (3.333 s) of site class SE; the design "
                                  "spectrum needs TL >= Ts. Check the value of TL.";
    const struct {
        Refusal refusal;
        std::string indonesian;
        std::string english;
    } cases[] = {
        {{RefusalCode::ClassSF},
         "Kelas F memerlukan Site Specific Analysis.",
         "Site class SF needs a site-specific analysis: no design spectrum is computed for it."},
        {{RefusalCode::TmaxOutOfRange},
         "Tmax harus berupa angka di atas 0, sampai 20 detik.",
         tmax},
        {{RefusalCode::EnteredOutOfRange},
         "Nilai hazard harus berupa angka desimal dengan titik: 0.001 <= Ss <= 4 g, 0.001 <= S1 "
         "<= 2 g, 1 <= TL <= 20 s, dan 0 <= PGA <= 3 g atau dikosongkan.",
         entered},
        {{RefusalCode::CoordinateNotNumber},
         "Bujur dan lintang harus berupa angka desimal, misalnya 106.8167 dan -6.1750.",
         coordinate},
        {{RefusalCode::SiteOutsideGrid},
         "Koordinat terpilih di luar jangkauan grid hazard: bujur 94 sampai di bawah 142, lintang "
         "di atas -12 sampai di bawah 8 derajat.",
         outside},
        {{RefusalCode::TLBelowTs, {2.0, 10.0 / 3.0, 5}},
         "TL (2 s) lebih kecil daripada Ts (3.333 s) kelas situs SE; spektrum desain memerlukan "
         "TL >= Ts. Periksa nilai TL.",
         tlBelowTs},
        // Ts as the report shows it, to three decimals; TL and Ts in their shortest form.
        {{RefusalCode::TLBelowTs, {6.5, 7.0004, 2}},
         "TL (6.5 s) lebih kecil daripada Ts (7 s) kelas situs SBC; spektrum desain memerlukan "
         "TL >= Ts. Periksa nilai TL.",
         "TL (6.5 s) is below Ts (7 s) of site class SBC; the design spectrum needs TL >= Ts. "
         "Check the value of TL."},
        // A suite of ground-motion records, with the ranges of what it is given.
        {{RefusalCode::MotionPeriodOrRange},
         "Rekaman gempa memerlukan periode bangunan T atau rentang periode, salah satunya.",
         "Ground-motion records need the building's period T or a period range, one of the two."},
        {{RefusalCode::MotionPeriodOutOfRange},
         "Periode bangunan harus angka 0 < T <= 10 s.",
         "The building's period must be a number 0 < T <= 10 s."},
        {{RefusalCode::MotionRangeBad},
         "Rentang periode adalah dua periode A,B dengan A < B, masing-masing 0 <= T <= 20 s.",
         "The period range is two periods A,B with A < B, each 0 <= T <= 20 s."},
        {{RefusalCode::MotionPeriodsBad},
         "Periode tambahan adalah daftar angka dipisah koma, masing-masing 0 <= T <= 20 s, paling "
         "banyak 200.",
         "Extra periods are a list of numbers separated by commas, each 0 <= T <= 20 s, at most "
         "200."},
        {{RefusalCode::MotionDampingOutOfRange},
         "Redaman harus angka 0 <= damping <= 30 %.",
         "The damping must be a number 0 <= damping <= 30 %."},
        {{RefusalCode::MotionRecordFormatUnknown},
         "Format rekaman adalah at2, column atau time-value.",
         "The records' format is at2, column or time-value."},
        {{RefusalCode::MotionsNeedOneClass},
         "Rekaman gempa diskalakan ke spektrum MCER satu kelas situs: pilih satu kelas.",
         "Ground-motion records are scaled to the MCER spectrum of one site class: choose one "
         "class."},
        {{RefusalCode::MotionMatchToleranceOutOfRange},
         "Toleransi pencocokan harus angka 1 <= tolerance <= 50 %.",
         "The matching's tolerance must be a number 1 <= tolerance <= 50 %."},
        {{RefusalCode::MotionMatchIterationsOutOfRange},
         "Batas iterasi pencocokan harus bilangan bulat 1 sampai 1000.",
         "The matching's iteration limit must be a whole number from 1 to 1000."},
    };
    std::set<RefusalCode> said;
    for (const auto& c : cases) {
        EXPECT_EQ(refusalText(c.refusal, Language::Indonesian), c.indonesian);
        EXPECT_EQ(refusalText(c.refusal, Language::English), c.english);
        said.insert(c.refusal.code);
    }
    EXPECT_EQ(said.size(), static_cast<std::size_t>(kRefusalCodeCount)); // every code
    EXPECT_EQ(refusalText(std::optional<Refusal>{}, Language::Indonesian), "");
}

} // namespace
} // namespace kev
