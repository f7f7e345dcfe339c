// The run model against an independent table: tests/data/verification/*.csv hold sites and
// entered values with the values worked by hand from the tables of SNI 1726:2019 and ASCE 7-16
// (and, for the grid's sites, from its nodes), each row with its tolerance and its working. Every
// row goes through computeRun as the programs call it.
#include "data/CsvFields.h"
#include "data/GridLoader.h"
#include "data/IntegritySums.h"
#include "results/CalculationRun.h"
#include "results/InputRanges.h"
#include "seismic/SiteClass.h"

#include "TestGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace kev {
namespace {

const std::filesystem::path kVerification =
    std::filesystem::path(KEV_SOURCE_DIR) / "tests/data/verification";
const std::filesystem::path kShippedData = std::filesystem::path(KEV_SOURCE_DIR) / "assets/data";

// A row of a table, by its header's names, and where it stands.
struct Row {
    std::string where; // "file:line"
    std::map<std::string, std::string> fields;
    const std::string& operator[](const std::string& name) const { return fields.at(name); }
};

// The rows of every table, the files in name order; "#" begins a line of comment.
std::vector<Row> verificationRows() {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(kVerification))
        if (entry.path().extension() == ".csv")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    std::vector<Row> rows;
    for (const auto& file : files) {
        std::ifstream in(file);
        std::vector<std::string> header;
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            if (line.empty() || line.front() == '#')
                continue;
            const auto fields = splitCsvLine(line, ',');
            EXPECT_TRUE(fields) << file.filename().string() << ":" << number;
            if (!fields)
                continue;
            if (header.empty()) {
                header = *fields;
                continue;
            }
            EXPECT_EQ(fields->size(), header.size()) << file.filename().string() << ":" << number;
            Row row{file.filename().string() + ":" + std::to_string(number), {}};
            for (std::size_t i = 0; i < header.size() && i < fields->size(); ++i)
                row.fields[header[i]] = (*fields)[i];
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

// The shipped grid, loaded once as the programs load it, from a copy of its files.
const HazardGrid& shippedGrid() {
    static const HazardGrid grid = [] {
        test::TempDir dir;
        for (const char* name : {kPgaFileName, kTlFileName})
            std::filesystem::copy_file(kShippedData / name, dir / name);
        GridLoadResult loaded = loadHazardGrid(dir.path(), shippedGridProof());
        EXPECT_EQ(loaded.status, GridLoadStatus::Loaded) << loaded.message;
        return std::move(loaded.grid);
    }();
    return grid;
}

TEST(VerificationTable, EveryRowWithinItsTolerance) {
    const std::vector<Row> rows = verificationRows();
    ASSERT_GE(rows.size(), 12u);
    std::map<int, int> classesSeen;
    for (const Row& row : rows) {
        const std::string context = row.where + " " + row["id"] + "; worked from: " + row["source"];
        const std::optional<SiteClass> named = siteClassFromCode(row["class"]);
        ASSERT_TRUE(named) << context;
        SiteRequest query;
        query.Kelas = static_cast<int>(*named);
        query.Tmax = kDefaultTmax;
        const bool grid = row["kind"] == "grid";
        if (grid) {
            query.lon = std::stod(row["lon"]);
            query.lat = std::stod(row["lat"]);
        } else {
            ASSERT_EQ(row["kind"], "entered") << context;
            query.enteredValues = readEnteredValues({row["Ss"], row["S1"], row["TL"], row["PGA"]});
            ASSERT_TRUE(query.enteredValues) << context;
        }
        RunResult run;
        computeRun(grid ? shippedGrid() : HazardGrid(), query, run);
        ASSERT_TRUE(run.ok()) << refusalText(run.refusal, Language::English) << "\n" << context;
        ASSERT_EQ(run.classes.size(), 1u) << context;
        const valrec r = run.classes.front().record();
        ++classesSeen[run.classes.front().Kelas];

        const double tolerance = std::stod(row["tolerance"]);
        const std::pair<const char*, double> values[] = {
            {"Ss", r.Ss},     {"S1", r.S1},   {"PGA", r.PGA}, {"TL", r.TL},   {"FPGA", r.FPGA},
            {"PGAm", r.PGAm}, {"Fa", r.Fa},   {"Fv", r.Fv},   {"SMS", r.Sms}, {"SM1", r.Sm1},
            {"SDS", r.Sds},   {"SD1", r.Sd1}, {"T0", r.T0},   {"Ts", r.Ts},
        };
        for (const auto& [name, value] : values) {
            const std::string& expected = row[name];
            if (expected.empty()) // a value the run does not give
                EXPECT_TRUE(std::isnan(value)) << name << " = " << value << "\n" << context;
            else
                EXPECT_NEAR(value, std::stod(expected), tolerance) << name << "\n" << context;
        }
    }
    // Every computed class is worked at least twice.
    for (int Kelas = kClassSA; Kelas <= kClassSE; ++Kelas)
        EXPECT_GE(classesSeen[Kelas], 2) << siteClass(Kelas).code;
}

} // namespace
} // namespace kev
