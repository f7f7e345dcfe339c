/*
 * Runs kevcalc's command line inside the test process and checks its exit codes, standard output,
 * messages and files. The fixture's run() clears `out` and `err`, puts the data folder in front of
 * the arguments and hands the fixture's sums and drawing to kevcalcMain, so a text needed later
 * must be copied before the next run. Batch tests write a CSV into the data folder, run it, and
 * read the rows back with rowsOf and tableOf. Tests that need other sums, streams or an empty
 * folder call kevcalcMain themselves, and those that replace the process's own descriptors do so
 * in a child process.
 */
#include "cli/Kevcalc.h"
#include "KevcalcFixture.h"

#include "TestGrid.h"
#include "cli/BatchRun.h"
#include "data/CsvFields.h"
#include "data/Format.h"
#include "data/GridLoader.h"
#include "data/Routines.h"
#include "data/TextEncoding.h"
#include "data/Version.h"
#include "location/PlaceListExport.h"
#include "results/CalculationRun.h"
#include "results/Chart.h"
#include "results/Report.h"
#include "results/SpectrumFile.h"
#include "results/Words.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <streambuf>

namespace kev {
namespace {

using test::TempDir;

// What kevcalc says of each refusal of a run, in its own words.
const std::string kClassSFWords =
    "Site class SF needs a site-specific analysis: no design spectrum is computed for it.";
const std::string kTmaxWords = "Tmax must be a number above 0, up to 20 seconds.";
const std::string kEnteredWords =
    "Hazard values must be decimal numbers with a point: 0.001 <= Ss <= 4 g, 0.001 <= S1 <= 2 g, "
    "1 <= TL <= 20 s, and 0 <= PGA <= 3 g or left empty.";
const std::string kOutsideGridWords = "Selected Coordinate is out of range.";

// A data folder whose grid covers the cell of the default site, and the sums it gives.
class Kevcalc : public test::KevcalcFixture {};

// The expected report is computed in memory from a grid holding the same cell, so the run from
// files must agree with runCalculation line by line.
TEST_F(Kevcalc, PrintsTheReportOfTheRun) {
    ASSERT_EQ(run({"--lon", "106.8167", "--lat", "-6.1750", "--class", "SD", "--place", "Jakarta"}),
              kExitSuccess)
        << err.str();
    HazardGrid grid;
    // The six values are PGA, Ss, S1, CRs, CR1 and TL, as the batch test below reads them back.
    // The indices fit the site in tenths of a degree: 106.8167 and -6.1750 lie in the cell 1068,
    // -62.
    test::setCell(grid, 1068, -62, {0.4, 0.9, 0.3, 0.9, 0.85, 8});
    // The command line gave no --tmax, so the request holds the default text "6"; 4 is the number
    // of class SD.
    const RunResult expected =
        runCalculation(grid, readSiteRequest({"106.8167", "-6.1750", "6", "Jakarta", 4}));
    EXPECT_EQ(out.str(), joinLines(expected.report, "\n"));
    EXPECT_EQ(err.str(), "");

    // The first start wrote the binary grid; the second reads it and prints the same.
    EXPECT_TRUE(std::filesystem::exists(data / kBinaryGridFileName));
    // Copied because the next run() empties `out`.
    const std::string first = out.str();
    // Other spellings of the same request: options joined with "=", and the class in small
    // letters.
    ASSERT_EQ(run({"--lon=106.8167", "--lat=-6.1750", "--class=sd", "--place=Jakarta"}),
              kExitSuccess);
    EXPECT_EQ(out.str(), first);
}

TEST_F(Kevcalc, JsonHoldsEveryValueOfTheRun) {
    ASSERT_EQ(run({"--lon", "106.8167", "--lat", "-6.1750", "--class", "all", "--tmax", "10",
                   "--format", "json"}),
              kExitSuccess)
        << err.str();
    const auto json = nlohmann::json::parse(out.str());
    EXPECT_EQ(json["version"], kVersion);
    EXPECT_EQ(json["standard"], "SNI 1726:2019");
    EXPECT_EQ(json["data"], dataSourceName());
    EXPECT_EQ(json["class"], "all");
    EXPECT_EQ(json["Tmax"], 10.0);
    EXPECT_DOUBLE_EQ(json["hazard"]["Ss"].get<double>(), 0.9);
    EXPECT_EQ(json["hazard"]["TL"], 8.0);
    EXPECT_EQ(json["FPGA"], 1.0);
    ASSERT_EQ(json["classes"].size(), 5u);
    // The classes stand in the order SA, SBC, SC, SD, SE, so index 3 is SD.
    const auto& sd = json["classes"][3];
    EXPECT_EQ(sd["class"], "SD");
    // Sds is two thirds of Fa times Ss: 2/3 x 1.14 x 0.9 = 0.684. PGAm is FPGA times PGA: 1.2 x
    // 0.4 = 0.48.
    EXPECT_DOUBLE_EQ(sd["Sds"].get<double>(), 0.684);
    EXPECT_DOUBLE_EQ(sd["PGAm"].get<double>(), 0.48);
    // 201 samples, the T0 and Ts corners; TL = 8 s is the sample at 8 s.
    EXPECT_EQ(sd["curve"].size(), 203u);
    // Samples lie 0.05 s apart, so a Tmax of 10 s gives 10 / 0.05 + 1 = 201 of them, and the last
    // one falls on Tmax itself.
    EXPECT_EQ(sd["curve"].back()[0], 10.0);
    EXPECT_EQ(sd["curve"][0][0], 0.0);
    // At period 0 the design spectrum starts at 0.4 times Sds.
    EXPECT_DOUBLE_EQ(sd["curve"][0][1].get<double>(), 0.4 * 0.684);
}

// The JSON parser throws on ill-formed UTF-8 and on raw control characters inside a string, so the
// place has to be mended before it is written; otherwise parse() would fail here.
TEST_F(Kevcalc, JsonTakesAnyPlaceText) {
    // Latin-1 "é" is no UTF-8; a line end is a control character.
    ASSERT_EQ(run({"--lon", "106.8167", "--lat", "-6.1750", "--format", "json", "--place",
                   "Caf\xe9\r\nX"}),
              kExitSuccess)
        << err.str();
    const auto json = nlohmann::json::parse(out.str());
    EXPECT_EQ(json["site"]["place"], "Caf\xEF\xBF\xBD  X"); // U+FFFD, two blanks
}

TEST_F(Kevcalc, ExitCodes) {
    // An empty message is found in every text, so for the successful cases only the exit code is
    // checked.
    const struct {
        std::vector<std::string> args;
        int code;
        std::string message;
    } cases[] = {
        {{"--lon", "106.8167", "--lat", "-6.1750"}, kExitSuccess, ""},
        {{"--lon", "106.8167", "--lat", "-6.1750", "--place="}, kExitSuccess, ""},
        {{"--lon", "150", "--lat", "-6.1750"}, kExitUsage, kOutsideGridWords},
        {{"--lon", "106.8", "--lat", "-13"},
         kExitUsage,
         "The grid covers longitude 94 to 142 and latitude -12 to 8 degrees."},
        {{"--lon", "106.8", "--lat", "-6.2", "--class", "SG"},
         kExitUsage,
         "--class: SG not in {all,SA,SBC,SC,SD,SE,SF}"},
        {{"--lon", "106.8", "--lat", "-6.2", "--tmax", "0"}, kExitUsage, kTmaxWords},
        {{"--lon", "106.8", "--lat", "-6.2", "--format", "xml"},
         kExitUsage,
         "--format: xml not in {text,json}"},
        {{}, kExitUsage, "give --lon and --lat"},
        {{"--class", "SD"}, kExitUsage, "give --lon and --lat"},
        {{"--lon", "106.8"}, kExitUsage, "give --lon and --lat"},
        {{"--lat", "-6.2"}, kExitUsage, "give --lon and --lat"},
        {{"--lon", "106.8", "--lat", "-6.2", "--class", "all", "--spectrum", "x"},
         kExitUsage,
         "one site class"},
        {{"--csv", "/no/such/file.csv"}, kExitUsage, "No such file"},
    };
    // run() empties `err` first, so a message found here belongs to this case and not to an
    // earlier one.
    for (const auto& c : cases) {
        EXPECT_EQ(run(c.args), c.code) << testing::PrintToString(c.args) << " " << err.str();
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
    }
}

// Covers unknown options, options given twice, options that exclude each other and options that
// need another one. Where only part of the message is listed, the rest of the wording is left
// open.
TEST_F(Kevcalc, RefusedCommandLines) {
    // Refused before anything is read or written: one line on standard error, exit code 2.
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--bogus"}, "not expected: --bogus (see kevcalc --help)"},
        {{"--csv", "sites.csv", "--output-dialect"}, "--output-dialect"},
        {{"--lon", "106.8", "--lat", "-6.2", "--output-dialect", "comma"},
         "--output-dialect requires --csv"},
        {{"--lon", "106.8", "--lat", "-6.2", "extra"}, "not expected: extra"},
        {{"--lon"}, "--lon"},
        {{"--lon", "106.8", "--lat", "-6.2", "--lon", "106.9"}, "--lon may be given only once"},
        {{"--lon", "106.8", "--lat", "-6.2", "--class=SD", "--class=SE"},
         "--class may be given only once"},
        {{"--print-sums", "--print-sums"}, "--print-sums may be given only once"},
        {{"--print-sums=false"}, "print-sums"},
        {{"--csv", "sites.csv", "--lon", "106.8", "--lat", "-6.2"}, "--lon excludes --csv"},
        {{"--csv", "sites.csv", "--lat", "-6.2"}, "--lat excludes --csv"},
        {{"--csv", "sites.csv", "--format", "json"}, "--format excludes --csv"},
        {{"--csv", "sites.csv", "--place", "Jakarta"}, "--place excludes --csv"},
        {{"--csv", "sites.csv", "--spectrum", "-"}, "--spectrum excludes --csv"},
        {{"--csv", "sites.csv", "--tmax", "10"}, "--tmax excludes --csv"},
        {{"--print-sums", "--lon", "106.8", "--lat", "-6.2"}, "--lon excludes --print-sums"},
        {{"--print-sums", "--class", "SD"}, "--class excludes --print-sums"},
        {{"--export-places", "--csv", "sites.csv"}, "--export-places"},
        {{"--export-places", "--print-sums"}, "--export-places"},
        {{"--export-places", "--class", "SD"}, "--class excludes --export-places"},
        {{"--csv", "sites.csv", "--chart", "x.png"}, "--chart excludes --csv"},
        {{"--csv", "sites.csv", "--pdf", "x.pdf"}, "--pdf excludes --csv"},
        {{"--print-sums", "--pdf", "x.pdf"}, "--pdf excludes --print-sums"},
        {{"--lon", "106.8", "--lat", "-6.2", "--chart-size", "855x520"},
         "--chart-size requires --chart"},
        {{"--lon", "106.8", "--lat", "-6.2", "--spectrum-format", "plain"},
         "--spectrum-format requires --spectrum"},
        {{"--lon", "106.8", "--lat", "-6.2", "--chart", "x.png", "--chart", "y.png"},
         "--chart may be given only once"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run(c.args), kExitUsage) << testing::PrintToString(c.args);
        // Three things hold for each refusal: nothing on standard output, the program's name in
        // front, and exactly one line end, so that usage text or a second message would fail the
        // test.
        EXPECT_EQ(out.str(), "");
        const std::string message = err.str();
        EXPECT_TRUE(message.starts_with("kevcalc: ")) << message;
        EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
    // Nothing was read: the grid was never loaded.
    EXPECT_FALSE(std::filesystem::exists(data / kBinaryGridFileName));
}

TEST_F(Kevcalc, HelpAndVersion) {
    // Everything goes to the streams given, never to the process's own.
    std::ostringstream processOut;
    std::ostringstream processErr;
    // Swaps the buffers of std::cout and std::cerr, so that text sent there by mistake is caught
    // and compared with "" at the end of the test.
    std::streambuf* const savedOut = std::cout.rdbuf(processOut.rdbuf());
    std::streambuf* const savedErr = std::cerr.rdbuf(processErr.rdbuf());
    // Puts the buffers back in its destructor, because a failed ASSERT returns early. It is
    // declared after the two string streams and so destroyed before them; std::cout is not left
    // pointing to a dead buffer.
    const struct Restore {
        std::streambuf* out;
        std::streambuf* err;
        ~Restore() {
            std::cout.rdbuf(out);
            std::cerr.rdbuf(err);
        }
    } restore{savedOut, savedErr};
    // A refusal comes first, so that its message too is covered by the check of the process's own
    // streams.
    EXPECT_EQ(run({"--bogus"}), kExitUsage);

    for (const char* help : {"--help", "-h"}) {
        ASSERT_EQ(run({help}), kExitSuccess);
        EXPECT_EQ(err.str(), "");
        const std::string text = out.str();
        EXPECT_TRUE(text.starts_with("Usage: kevcalc --lon X --lat Y ")) << text;
        // The line end and two blanks put in front of the name make the match an entry of the
        // option list, not a mention of the option inside another text.
        for (const char* option :
             {"-h,--help ", "--version ", "--lon X ", "--lat Y ", "--class CLASS ", "--tmax T ",
              "--place NAME ", "--format text|json ", "--spectrum FILE|- ",
              "--spectrum-format csi|plain\n", "--chart FILE|- ", "--chart-size WxH ",
              "--chart-format png|svg|pdf\n", "--pdf FILE|- ", "--output FILE ", "--csv FILE|- ",
              "--print-sums ", "--export-places ", "--data DIR "})
            EXPECT_NE(text.find(std::string("\n  ") + option), std::string::npos) << option;
        EXPECT_EQ(text.find("Excludes"), std::string::npos) << text;
        // Every line fits a terminal of 80 columns; the groups stand in their order, each
        // option in its group, and the examples come last.
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);)
            EXPECT_LE(line.size(), 80u) << line;
        // `at` moves to each heading found, and the next search starts there, so a heading out of
        // order is not found. After a miss it stays where it was, and the remaining headings are
        // still checked.
        std::size_t at = 0;
        for (const char* group :
             {"\nSite:\n  --lon X ", "\nHazard values, in place of the grid's:\n  --ss SS ",
              "\nOutputs of a site:\n  --tmax T ", "\n  --pdf FILE|- ", "\nBatch:\n  --csv FILE|- ",
              "\n  --output-dialect comma|semicolon\n", "\nData:\n  --data DIR ",
              "\n  --export-places ", "\nHelp:\n  -h,--help ", "\nExit status:\n",
              "\nExamples:\n  kevcalc --lon "}) {
            const std::size_t found = text.find(group, at);
            EXPECT_NE(found, std::string::npos) << group << text;
            at = found == std::string::npos ? at : found;
        }
        for (const char* status : {"\n  0  success", "\n  1  ", "\n  2  ", "\n  3  "})
            EXPECT_NE(text.find(status), std::string::npos) << status;
    }
    // Holds the text printed for "-h", the last round of the loop, to compare with the help asked
    // for on a crowded line.
    const std::string help = out.str();
    // Help wins over everything else on the line.
    ASSERT_EQ(run({"--csv", "x", "--lon", "1", "--help"}), kExitSuccess);
    EXPECT_EQ(out.str(), help);

    ASSERT_EQ(run({"--version"}), kExitSuccess);
    EXPECT_EQ(out.str(), std::string("kevcalc ") + kVersion + "\n");
    EXPECT_EQ(err.str(), "");
    EXPECT_EQ(processOut.str(), "");
    EXPECT_EQ(processErr.str(), "");
}

// Class names are read without regard to case, and a single letter will do; "B" and "SB" both
// stand for SBC. The JSON gives back the full code whatever was typed.
TEST_F(Kevcalc, SiteClassNames) {
    const struct {
        const char* name;
        const char* code;
    } cases[] = {
        {"SA", "SA"}, {"a", "SA"},  {"SBC", "SBC"}, {"sb", "SBC"}, {"B", "SBC"}, {"sC", "SC"},
        {"c", "SC"},  {"Sd", "SD"}, {"D", "SD"},    {"se", "SE"},  {"e", "SE"},  {"ALL", "all"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(
            run({"--lon", "106.8167", "--lat", "-6.1750", "--class", c.name, "--format", "json"}),
            kExitSuccess)
            << c.name << err.str();
        EXPECT_EQ(nlohmann::json::parse(out.str())["class"], c.code) << c.name;
    }
    // SF is a known name, so it passes the option's own check and is refused by the run, with the
    // run's words and without the list of classes.
    for (const char* sf : {"SF", "sf", "F", "f"}) {
        EXPECT_EQ(run({"--lon", "106.8167", "--lat", "-6.1750", "--class", sf}), kExitUsage);
        EXPECT_EQ(err.str(), "kevcalc: " + kClassSFWords + "\n");
        EXPECT_EQ(out.str(), "");
    }
    // Asked of siteClassFromCode itself: a prefix, two joined letters, a list and the empty text
    // must give no class, not a nearest match.
    for (const char* unknown : {"S", "BC", "SBB", "G", "SA,SD", ""})
        EXPECT_FALSE(siteClassFromCode(unknown).has_value()) << unknown;
}

TEST_F(Kevcalc, DataProblems) {
    // The built-in sums do not fit the test grid: the integrity message and exit code 1.
    std::ostringstream shippedOut;
    std::ostringstream shippedErr;
    // No sums are passed, so kevcalcMain checks the files against its built-in ones. The first
    // message is the general one, the second names the file that failed and its folder.
    EXPECT_EQ(kevcalcMain({"--lon", "106.8167", "--lat", "-6.1750", "--data", data.path().string()},
                          shippedOut, shippedErr),
              kExitIntegrity);
    EXPECT_EQ(shippedErr.str(), "kevcalc: " + std::string(kInvalidDataFileMessage) +
                                    "\nkevcalc: " + kPgaFileName + " in " + data.path().string() +
                                    " failed its integrity check\n");
    EXPECT_EQ(shippedOut.str(), "");

    TempDir empty;
    std::ostringstream emptyErr;
    // With the right sums but no files the exit code is the one for usage, which keeps a missing
    // file apart from a changed one.
    EXPECT_EQ(kevcalcMain({"--lon", "106.8", "--lat", "-6.2", "--data", empty.path().string()},
                          shippedOut, emptyErr, sums),
              kExitUsage);
    EXPECT_NE(emptyErr.str().find("No such file"), std::string::npos) << emptyErr.str();
}

// The rows of a CSV text.
std::vector<std::string> rowsOf(const std::string& text) {
    // Splits at line feeds only. A line end at the close of the text adds no empty row, so
    // "a\nb\n" gives two rows, and in text with CR LF ends each row keeps its carriage return.
    std::vector<std::string> rows;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        rows.push_back(line);
    return rows;
}

// The batch output read back: each row a map from column name to field.
std::vector<std::map<std::string, std::string>> tableOf(const std::string& text,
                                                        std::string_view header = kBatchColumns) {
    // EXPECT is used because ASSERT cannot stand in a function that returns a value. A row whose
    // number of fields differs from the header is reported and left out, so a caller's check of
    // the table's size fails as well.
    const auto rows = rowsOf(text);
    EXPECT_FALSE(rows.empty());
    if (rows.empty())
        return {};
    // The header is compared whole: a column added, renamed or moved fails here before its fields
    // are looked up by name.
    EXPECT_EQ(rows[0], header);
    const auto names = splitCsvLine(rows[0], ',').value_or(std::vector<std::string>{});
    std::vector<std::map<std::string, std::string>> table;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const auto fields = splitCsvLine(rows[i], ',');
        EXPECT_TRUE(fields && fields->size() == names.size()) << rows[i];
        if (!fields || fields->size() != names.size())
            continue;
        auto& row = table.emplace_back();
        for (std::size_t k = 0; k < names.size(); ++k)
            row[names[k]] = (*fields)[k];
    }
    return table;
}

TEST_F(Kevcalc, BatchRowsKeepTheirPlace) {
    test::writeFile(data / "sites.csv", "lon,lat,class\n"
                                        "106.8167,-6.1750,SD\n"
                                        "abc,-6.2\n"
                                        "\n"
                                        "150,-6.2\n"
                                        "106.85,-6.15,XX\n"
                                        "106.85,-6.15,sf\n"
                                        " , ,\n"
                                        "106.85,-6.15\n"
                                        "106.85,-6.15,all\n");
    // One bad row is enough for the exit code of a refusal, although the good rows are computed
    // and printed.
    EXPECT_EQ(run({"--csv", (data / "sites.csv").string()}), kExitUsage);
    const auto table = tableOf(out.str());
    const std::vector<std::string> lines = {"2",  "3",  "5",  "6",  "7", "9",
                                            "10", "10", "10", "10", "10"};
    ASSERT_EQ(table.size(), lines.size()) << out.str();
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(table[i].at("line"), lines[i]) << i;

    // The values of a computed row, under their names.
    const auto& sd = table[0];
    EXPECT_EQ(sd.at("lon"), "106.8167");
    // Typed as -6.1750: numbers are written in their shortest form, not as they were typed.
    EXPECT_EQ(sd.at("lat"), "-6.175");
    EXPECT_EQ(sd.at("class"), "SD");
    EXPECT_EQ(sd.at("error"), "");
    const std::pair<const char*, double> values[] = {
        {"PGA", 0.4}, {"Ss", 0.9},   {"S1", 0.3},    {"CRs", 0.9}, {"CR1", 0.85},
        {"TL", 8},    {"FPGA", 1.2}, {"PGAm", 0.48}, {"Fa", 1.14}, {"Sds", 0.684},
    };
    for (const auto& [name, value] : values)
        EXPECT_DOUBLE_EQ(std::stod(sd.at(name)), value) << name;
    EXPECT_EQ(sd.at("data"), dataSourceName());
    EXPECT_EQ(table[5].at("class"), "SE"); // the default class
    EXPECT_EQ(table[6].at("class"), "SA");
    EXPECT_EQ(table[10].at("class"), "SE");

    // A bad row: its line, its message, and nothing else.
    const std::pair<std::size_t, std::string> bad[] = {
        {1, "longitude and latitude must be decimal numbers"},
        {2, kOutsideGridWords},
        {3, "unknown site class 'XX'"},
        {4, kClassSFWords},
    };
    // Goes through all columns of the bad row by name, so a value left over from the row before
    // would show in whatever column it stood. The same message must also stand in `err`, with the
    // file's name and the line.
    for (const auto& [row, message] : bad) {
        EXPECT_EQ(table[row].at("error"), message);
        for (const auto& [name, field] : table[row])
            if (name != "line" && name != "error")
                EXPECT_EQ(field, "") << row << " " << name;
        EXPECT_NE(err.str().find("sites.csv: line " + table[row].at("line") + ": " + message),
                  std::string::npos)
            << err.str();
    }
}

// A batch longer than one chunk of work keeps the input's order in its rows and its messages.
TEST_F(Kevcalc, BatchOrderAcrossChunks) {
    // Enough lines for many chunks. One site in seven is bad, so chunks also differ in the number
    // of rows and messages they produce.
    constexpr int kSites = 10000;
    std::string input = "lon,lat\n";
    std::vector<int> badLines;
    for (int i = 0; i < kSites; ++i) {
        const int line = i + 2;
        if (i % 7 == 3) {
            input += "150,-6.15\n";
            badLines.push_back(line);
        } else {
            // Longitudes run from 106.80 to 106.89 and latitudes from -6.11 to -6.19, so every
            // good site stays in the cell that has values.
            input += "106.8" + std::to_string(i % 10) + ",-6.1" + std::to_string(1 + i % 9) + "\n";
        }
    }
    test::writeFile(data / "many.csv", input);
    EXPECT_EQ(run({"--csv", (data / "many.csv").string(), "--class", "all"}), kExitUsage);
    const auto table = tableOf(out.str());
    // Of the 10000 sites 1429 leave 3 when divided by 7. The other 8571 give five rows each: 42855
    // + 1429 = 44284 rows.
    ASSERT_EQ(table.size(), 5 * (kSites - badLines.size()) + badLines.size());
    std::size_t row = 0;
    for (int line = 2; line < kSites + 2; ++line) {
        const bool bad = std::binary_search(badLines.begin(), badLines.end(), line);
        // `row` runs on through the whole table while `k` counts the rows of one line: five for a
        // good one, one for a bad one. The line is checked with ASSERT, as one row missing would
        // shift all that follow.
        for (int k = 0; k < (bad ? 1 : 5); ++k, ++row) {
            ASSERT_EQ(table[row].at("line"), std::to_string(line)) << row;
            EXPECT_EQ(table[row].at("error").empty(), !bad) << line;
        }
    }
    std::vector<int> messageLines;
    std::istringstream messages(err.str());
    // The text ": line " has seven characters, so the number starts at `at + 7`, and stoi stops at
    // the colon behind it. Messages without a line number are passed over.
    for (std::string text; std::getline(messages, text);)
        if (const auto at = text.find(": line "); at != std::string::npos)
            messageLines.push_back(std::stoi(text.substr(at + 7)));
    EXPECT_EQ(messageLines, badLines);
}

TEST_F(Kevcalc, BatchDialectsAndIds) {
    // Without a header the fields are longitude, latitude, class and id, in that order; with one,
    // the names decide. An empty class falls back to SE, and a tab inside an id becomes a blank.
    const struct {
        std::string input;
        std::string id;
        std::string siteClass;
    } cases[] = {
        // A spreadsheet set to Indonesian: semicolons and decimal commas.
        {"nama;bujur;lintang;kelas\r\n\"Toko; A\";106,8167;-6,175;d\r\n", "Toko; A", "SD"},
        {"106,8167;-6,175;SB;Gedung A\n", "Gedung A", "SBC"},
        {"\xEF\xBB\xBF"
         "id,lon,lat\n7,106.8167,-6.175\n",
         "7", "SE"},
        {"Lat,Lon,Name,Class\n-6.175,106.8167,\"Jakarta, \"\"Pusat\"\"\",c\n", "Jakarta, \"Pusat\"",
         "SC"},
        {"106.8167,-6.175,,Gedung B\n", "Gedung B", "SE"},
        {"106.8167,-6.175,e,x\ty,z\n", "x y", "SE"},
    };
    for (const auto& c : cases) {
        test::writeFile(data / "sites.csv", c.input);
        ASSERT_EQ(run({"--csv", (data / "sites.csv").string()}), kExitSuccess)
            << c.input << err.str();
        const auto table = tableOf(out.str());
        ASSERT_EQ(table.size(), 1u) << c.input;
        EXPECT_EQ(table[0].at("id"), c.id) << c.input;
        EXPECT_EQ(table[0].at("lon"), "106.8167") << c.input;
        EXPECT_EQ(table[0].at("lat"), "-6.175") << c.input;
        EXPECT_EQ(table[0].at("class"), c.siteClass) << c.input;
        EXPECT_EQ(table[0].at("PGA"), "0.4") << c.input;
        // The site is the last line of each input, so its line number equals the number of lines,
        // whether or not a header comes first.
        EXPECT_EQ(table[0].at("line"), std::to_string(rowsOf(c.input).size())) << c.input;
    }
    // The id goes to every row of the site, quoted where it needs it.
    test::writeFile(data / "sites.csv", "name;lon;lat\n\"Jakarta, Pusat\";106,85;-6,15\n");
    ASSERT_EQ(run({"--csv", (data / "sites.csv").string(), "--class", "all"}), kExitSuccess);
    // The header and one row for each of the five classes. The id was read from a semicolon file,
    // where its comma is plain text, and needs quotes again in the comma output.
    const auto rows = rowsOf(out.str());
    ASSERT_EQ(rows.size(), 6u);
    for (std::size_t i = 1; i < rows.size(); ++i)
        EXPECT_TRUE(rows[i].starts_with("2,\"Jakarta, Pusat\",106.85,-6.15,")) << rows[i];
}

// The semicolon dialect holds the same values as the comma one, with decimal commas, in fields
// a spreadsheet set to Indonesian reads as numbers.
TEST_F(Kevcalc, BatchOutputDialects) {
    // The first id holds both separators, so it has to be quoted in either dialect. The second
    // site lies outside the grid and brings a message with a comma into the error column.
    test::writeFile(data / "sites.csv", "nama,lon,lat,kelas\n"
                                        "\"Toko; A, Blok 2\",106.8167,-6.175,SD\n"
                                        "Gedung B,150,-6.175,SD\n");
    const auto path = (data / "sites.csv").string();
    ASSERT_EQ(run({"--csv", path, "--risk", "IV", "--output-dialect", "comma"}), kExitUsage);
    const std::string comma = out.str();
    ASSERT_EQ(run({"--csv", path, "--risk", "IV", "--output-dialect=semicolon"}), kExitUsage);
    const std::string semicolon = out.str();
    ASSERT_EQ(run({"--csv", path, "--risk", "IV"}), kExitUsage);
    EXPECT_EQ(out.str(), comma); // the default

    const auto commaRows = rowsOf(comma);
    const auto semicolonRows = rowsOf(semicolon);
    ASSERT_EQ(commaRows.size(), 3u) << comma;
    ASSERT_EQ(semicolonRows.size(), 3u) << semicolon;
    // The column names hold no comma of their own, so replacing every comma gives the semicolon
    // header.
    std::string header = commaRows[0];
    std::replace(header.begin(), header.end(), ',', ';');
    EXPECT_EQ(semicolonRows[0], header);
    // The bytes of the first row: the id quoted for its semicolon, numbers with a decimal comma.
    EXPECT_TRUE(semicolonRows[1].starts_with(
        "2;\"Toko; A, Blok 2\";106,8167;-6,175;SD;0,4;0,9;0,3;0,9;0,85;8;1,2;0,48;1,14"))
        << semicolonRows[1];
    // The risk category, its factor Ie of 1.5 with a decimal comma, and three category letters.
    EXPECT_NE(semicolonRows[1].find(";IV;1,5;D;D;D;"), std::string::npos) << semicolonRows[1];
    EXPECT_EQ(semicolonRows[1].find('.'), std::string::npos) << semicolonRows[1];
    // Read back, every field is the comma dialect's, its decimal comma a point again; the bad
    // row's message, quoted for its comma, is the same text.
    for (std::size_t i = 0; i < commaRows.size(); ++i) {
        const auto expected = splitCsvLine(commaRows[i], ',');
        const auto fields = splitCsvLine(semicolonRows[i], ';');
        ASSERT_TRUE(expected && fields) << semicolonRows[i];
        ASSERT_EQ(fields->size(), expected->size()) << semicolonRows[i];
        for (std::size_t k = 0; k < fields->size(); ++k) {
            std::string field = (*fields)[k];
            // Turns the decimal comma back only where the result reads as a number. The id "Toko;
            // A, Blok 2" is no number even with a point, so it is compared as it stands.
            std::string number = field;
            std::replace(number.begin(), number.end(), ',', '.');
            EXPECT_EQ(readCoordinate(number) ? number : field, (*expected)[k]) << i << " " << k;
        }
    }

    EXPECT_EQ(run({"--csv", path, "--output-dialect", "excel"}), kExitUsage);
    // A dialect not in the list is refused with the whole list and the hint to the help.
    EXPECT_EQ(err.str(),
              "kevcalc: --output-dialect: excel not in {comma,semicolon} (see kevcalc --help)\n");
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(run({"--lon", "106.8", "--lat", "-6.2", "--output-dialect", "semicolon"}),
              kExitUsage);
    EXPECT_TRUE(err.str().starts_with("kevcalc: ")) << err.str();
}

// What spreadsheets save: Windows-1252 text, Excel's "sep=" line, tab-separated text.
TEST_F(Kevcalc, BatchInputFromSpreadsheets) {
    // The separator may come from a "sep=" line or from the first line itself, and the same site
    // has to come out with a decimal point in each case.
    const struct {
        std::string input;
        std::string id;
        std::size_t line; // of the site
    } cases[] = {
        // Windows-1252 is read as such and written as UTF-8.
        {"nama;bujur;lintang\nCaf\xE9 \x93Sentral\x94;106,8167;-6,175\n",
         "Caf\xC3\xA9 \xE2\x80\x9CSentral\xE2\x80\x9D", 2},
        {"106.8167,-6.175,SE,Caf\xE9\n", "Caf\xC3\xA9", 1},
        // Excel's first line names the separator; it is no row.
        {"sep=;\r\nnama;bujur;lintang\r\nA;106,8167;-6,175\r\n", "A", 3},
        {"sep=,\n106.8167,-6.175,SE,B\n", "B", 2},
        {"\xEF\xBB\xBFsep=;\n106,8167;-6,175;;C\n", "C", 2},
        // Tab-separated, with a decimal point or comma.
        {"nama\tlon\tlat\nD\t106.8167\t-6.175\n", "D", 2},
        {"106,8167\t-6,175\tSE\tE\n", "E", 1},
        {"sep=\t\nnama\tlon\tlat\n\"F, G\"\t106,8167\t-6,175\n", "F, G", 3},
    };
    for (const auto& c : cases) {
        test::writeFile(data / "sites.csv", c.input);
        ASSERT_EQ(run({"--csv", (data / "sites.csv").string()}), kExitSuccess)
            << c.input << err.str();
        // The output has to be UTF-8 whatever the encoding of the input: the single byte E9 comes
        // out as the two bytes C3 A9.
        EXPECT_TRUE(isUtf8(out.str())) << c.input;
        const auto table = tableOf(out.str());
        ASSERT_EQ(table.size(), 1u) << c.input;
        EXPECT_EQ(table[0].at("id"), c.id) << c.input;
        EXPECT_EQ(table[0].at("line"), std::to_string(c.line)) << c.input;
        EXPECT_EQ(table[0].at("lon"), "106.8167") << c.input;
        EXPECT_EQ(table[0].at("PGA"), "0.4") << c.input;
    }
}

TEST_F(Kevcalc, BatchFirstRow) {
    // Shows how the first line that is not empty is taken: as a header when it names known
    // columns, otherwise as data. A header without a latitude stops the batch, while an unknown
    // column is only reported.
    const std::string site = "106.85,-6.15\n";
    const struct {
        std::string input;
        int code;
        std::size_t results; // rows after the header of the output
        const char* message;
    } cases[] = {
        {"\xEF\xBB\xBFlon,lat\n" + site, kExitSuccess, 1, ""},
        {"\xEF\xBB\xBF" + site, kExitSuccess, 1, ""},
        {" Longitude ;Latitude\r\n106,85;-6,15\n", kExitSuccess, 1, ""},
        {"BUJUR,lintang,kelas\n" + site, kExitSuccess, 1, ""},
        {"\n\nlon,lat\n" + site, kExitSuccess, 1, ""},
        // A column without a known name is not used, and said so.
        {"lon,lat,cls\n" + site, kExitSuccess, 1, "line 1: column 'cls' is not used"},
        // A header without a class column still takes a class after the named columns; a value
        // beyond that is not dropped silently.
        {"lon,lat\n106.85,-6.15,SD\n" + site, kExitSuccess, 2, ""},
        {"lon,lat\n106.85,-6.15,SD,x\n" + site, kExitUsage, 2,
         "line 2: field 4 has no column in the header"},
        // Without a latitude column no row can be read.
        {"lon,y\n" + site, kExitUsage, 0, "line 1: the header has no latitude column"},
        // Anything else is data, and a bad row like every other one.
        {"lonn,lat\n" + site, kExitUsage, 2, "line 1: longitude and latitude"},
        {"x,y\n" + site + site, kExitUsage, 3, "line 1: longitude and latitude"},
        {site + "lon,lat\n", kExitUsage, 2, "line 2: longitude and latitude"},
        // The first line sets the separator: a comma row cannot follow a semicolon one.
        {"106,85;-6,15\n" + site, kExitUsage, 2, "line 2: longitude and latitude"},
        {"\"106.85,-6.15\n", kExitUsage, 1, "line 1: a quoted field"},
    };
    for (const auto& c : cases) {
        test::writeFile(data / "sites.csv", c.input);
        EXPECT_EQ(run({"--csv", (data / "sites.csv").string()}), c.code) << c.input;
        // The output's header counts as one row and is printed even when the batch stops at the
        // input's header, so 0 results still mean one row.
        EXPECT_EQ(rowsOf(out.str()).size(), 1 + c.results) << c.input;
        EXPECT_NE(err.str().find(c.message), std::string::npos) << c.input << err.str();
        // A success with no message listed must be silent: the empty message would match even if
        // `err` held complaints about a line.
        if (c.code == kExitSuccess && *c.message == '\0')
            EXPECT_EQ(err.str().find("line "), std::string::npos) << c.input << err.str();
    }
}

TEST_F(Kevcalc, BatchFromStandardInput) {
    test::writeFile(data / "sites.csv", "lon,lat,class\n106.8167,-6.175,SD\n");
    EXPECT_EXIT(
        {
            const int sites = ::open((data / "sites.csv").c_str(), O_RDONLY);
            ::dup2(sites, STDIN_FILENO);
            const int code = run({"--csv", "-"});
            std::_Exit(code == kExitSuccess &&
                               out.str().find("\n2,,106.8167,-6.175,SD,0.4,") != std::string::npos
                           ? 0
                           : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(Kevcalc, BatchInputThatIsNoText) {
    const std::string site = "106.85,-6.15";
    // The longest line taken: the site, padded with blanks to the limit.
    const std::string longest = site + std::string(kMaxLineLength - site.size(), ' ');
    const auto sites = data / "sites.csv";
    // An overlong line costs only its own row, and the line after it is read: three results in the
    // first case. A NUL byte ends the reading: in the last case the site after it gives no row,
    // which leaves two.
    const struct {
        std::string input;
        int code;
        std::size_t results;
        const char* message;
    } cases[] = {
        {longest + "\n" + longest + " \n" + site + "\n", kExitUsage, 3,
         "line 2: the line is longer than 64 KiB\n"},
        {site + "\n" + longest + "x", kExitUsage, 2, "line 2: the line is longer than 64 KiB\n"},
        {site + std::string("\n1,\0\n", 5) + site + "\n", kExitUsage, 2,
         "sites.csv: line 2: a NUL byte"},
    };
    for (const auto& c : cases) {
        test::writeFile(sites, c.input);
        // Only the start of the input is shown on failure, since some of these lines are 64 KiB
        // long.
        EXPECT_EQ(run({"--csv", sites.string()}), c.code) << c.input.substr(0, 40);
        EXPECT_EQ(rowsOf(out.str()).size(), 1 + c.results) << c.input.substr(0, 40);
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
    }

    // Endless NUL bytes end the run at once; a folder cannot be read.
    EXPECT_EQ(run({"--csv", "/dev/zero"}), kExitUsage);
    EXPECT_TRUE(err.str().ends_with(
        "kevcalc: /dev/zero: line 1: a NUL byte; this is not a text file, reading stopped\n"))
        << err.str();
    EXPECT_EQ(run({"--csv", data.path().string()}), kExitUsage);
    EXPECT_NE(err.str().find("Is a directory"), std::string::npos) << err.str();
}

TEST_F(Kevcalc, SpectrumFileForAnalysisPrograms) {
    // Reads the file back as an analysis program would: comment lines with "$" first, then one
    // period and one acceleration on each line, parted by a tab.
    const auto path = data / "spectrum.txt";
    // Control characters in the typed texts must not break the header lines.
    ASSERT_EQ(run({"--lon", "106.8167\t", "--lat", "-6.1750", "--class", "SD", "--place",
                   "Jakarta\r\n12\t3", "--spectrum", path.string()}),
              kExitSuccess)
        << err.str();
    const std::string text = test::readFile(path);
    // The tab behind the longitude is gone, while the carriage return, the line feed and the tab
    // within the place each became a blank; the header stays on one line.
    EXPECT_NE(text.find("$ Site: longitude 106.8167, latitude -6.1750 (Jakarta  12 3)\r\n"),
              std::string::npos)
        << text;
    std::vector<std::string> header;
    std::vector<std::pair<double, double>> points;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // getline takes off the line feed only, so the carriage return of the CR LF end must still
        // be there.
        ASSERT_TRUE(line.ends_with('\r')) << line;
        line.pop_back();
        ASSERT_FALSE(line.empty()) << "no blank line";
        if (line.starts_with("$")) {
            ASSERT_TRUE(points.empty()) << "header lines come first";
            header.push_back(line);
            continue;
        }
        const auto tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos) << line;
        points.emplace_back(std::stod(line.substr(0, tab)), std::stod(line.substr(tab + 1)));
    }
    EXPECT_NE(text.find("$ Site class: SD - Tanah Sedang\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("$ SDS = 0.684000 g\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("$ TL = 8.000000 s\r\n"), std::string::npos) << text;
    // Tmax is 6 s by default: 6 / 0.05 + 1 = 121 samples, and the corners T0 and Ts. TL at 8 s
    // lies beyond the end and adds none.
    ASSERT_EQ(points.size(), 123u);
    // Strictly rising, since a period listed twice would give two values for one point.
    for (std::size_t i = 1; i < points.size(); ++i)
        EXPECT_LT(points[i - 1].first, points[i].first) << i;
    // The first value is 0.4 x 0.684 = 0.2736. The last lies between Ts and TL, where the curve
    // falls as Sd1 / T: 0.4 / 6 = 0.066667 in six decimals.
    EXPECT_EQ(points.front(), (std::pair{0.0, 0.2736}));
    EXPECT_EQ(points.back(), (std::pair{6.0, 0.066667}));
}

// Official values typed in: the report of a grid run at a site with those values, but for the
// notice and CRs and CR1; no grid is read, so none need be there.
TEST_F(Kevcalc, EnteredValues) {
    const std::vector<std::string> site = {"--lon",   "106.8167", "--lat",   "-6.1750",
                                           "--class", "SD",       "--place", "Jakarta"};
    // The report from the grid is the measure: the values typed in below are those of this cell.
    ASSERT_EQ(run(site), kExitSuccess) << err.str();
    const auto fromGrid = rowsOf(out.str());
    TempDir empty;
    std::vector<std::string> args = {
        "--data", empty.path().string(), "--ss", "0.9", "--s1", "0.3", "--tl", "8", "--pga", "0.4"};
    args.insert(args.end(), site.begin(), site.end());
    ASSERT_EQ(kevcalcMain(args, out, err, sums), kExitSuccess) << err.str();
    // kevcalcMain is called directly and appends to `out`, which still holds the first report.
    // Searching from position 1 passes over the title at the very start and finds that of the
    // second report.
    const auto entered = rowsOf(out.str().substr(out.str().find("Tarvelin 2021", 1)));
    ASSERT_EQ(entered.size(), fromGrid.size());
    // The second line names the source of the values, so it differs by design. The loop compares
    // the rest, without the lines of CRs and CR1, which entered values do not have.
    EXPECT_EQ(entered[1], kEnteredValuesNotice);
    for (std::size_t i = 2; i < entered.size(); ++i)
        if (!fromGrid[i].starts_with("   CR"))
            EXPECT_EQ(entered[i], fromGrid[i]) << i;
    // The binary grid is not written either, so the folder stays empty.
    EXPECT_TRUE(std::filesystem::is_empty(empty.path()));

    ASSERT_EQ(run({"--ss", "0.9", "--s1", "0.3", "--tl", "8", "--class", "all", "--risk", "IV",
                   "--format", "json"}),
              kExitSuccess)
        << err.str();
    const auto json = nlohmann::json::parse(out.str());
    EXPECT_EQ(json["data"], kEnteredSourceName);
    EXPECT_EQ(json["notice"], kEnteredValuesNotice);
    // Neither coordinates nor --pga were given. What is not known is null in the JSON, not 0, and
    // PGAm is null too because it is computed from PGA.
    EXPECT_TRUE(json["site"]["lon"].is_null());
    for (const char* missing : {"PGA", "CRs", "CR1"})
        EXPECT_TRUE(json["hazard"][missing].is_null()) << missing;
    EXPECT_EQ(json["hazard"]["Ss"], 0.9);
    EXPECT_TRUE(json["PGAm"].is_null());
    EXPECT_EQ(json["risk"], "IV");
    ASSERT_EQ(json["classes"].size(), 5u);
    // The category is computed again here from each class's own Sds and Sd1 and the entered S1 of
    // 0.3, so the JSON is checked against the function and not against fixed letters.
    for (const auto& result : json["classes"]) {
        const DesignCategory expected = designCategory(
            RiskCategory::IV, result["Sds"].get<double>(), result["Sd1"].get<double>(), 0.3);
        EXPECT_EQ(result["category"]["KDS"], std::string(1, expected.governing));
        EXPECT_EQ(result["category"]["Ie"], 1.5);
        EXPECT_EQ(result["mcer"]["curve"].size(), result["curve"].size());
        // The design values are two thirds of the MCER ones, so a point of the MCER curve is 1.5
        // times the same point of the design curve.
        EXPECT_NEAR(result["mcer"]["curve"][5][1].get<double>(),
                    1.5 * result["curve"][5][1].get<double>(), 1e-12);
    }

    // Ss, S1 and TL go together, and a PGA alone does not count as a set, not even with
    // coordinates beside it. Of the last two cases one lacks the --spectrum it needs, and the
    // other mixes a batch with a single site.
    const struct {
        std::vector<std::string> args;
        std::string message;
    } refused[] = {
        {{"--ss", "0.9", "--s1", "0.3"}, "--ss, --s1 and --tl"},
        {{"--pga", "0.4", "--lon", "106.8167", "--lat", "-6.1750"}, "--ss, --s1 and --tl"},
        {{"--ss", "5", "--s1", "0.3", "--tl", "8"}, kEnteredWords},
        {{"--ss", "0.9", "--s1", "0.3", "--tl", "8", "--risk", "V"},
         "--risk: V not in {I,II,III,IV}"},
        {{"--ss", "0.9", "--s1", "0.3", "--tl", "8", "--spectrum", "-", "--spectrum-kind", "x"},
         "--spectrum-kind: x not in {design,mcer}"},
        {{"--ss", "0.9", "--s1", "0.3", "--tl", "8", "--spectrum-kind", "mcer"}, "--spectrum"},
        {{"--csv", "-", "--ss", "0.9"}, "excludes"},
    };
    for (const auto& c : refused) {
        EXPECT_EQ(run(c.args), kExitUsage) << c.message;
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
        EXPECT_EQ(out.str(), "");
    }
}

// A chart is never written blank: a site whose spectrum has no value above 0 g (a node of the
// fixture without values) gets no chart, and the file stays as it was.
TEST_F(Kevcalc, NoBlankChart) {
    // Stands in for the drawing program and reports success. If kevcalc asked for a drawing of the
    // empty spectrum, a file holding "drawn" would appear.
    drawing.draw = [](RenderKind, int, int, const SiteRequest&, const RunResult&,
                      std::string& bytes, std::string&) {
        bytes = "drawn";
        return true;
    };
    const auto chart = data / "chart.svg";
    // A site inside the grid's range but without values: the request itself is good, and only the
    // chart is refused.
    EXPECT_EQ(run({"--lon", "100", "--lat", "-6", "--chart", chart.string()}), kExitUsage);
    EXPECT_NE(err.str().find(kNoChartMessage), std::string::npos) << err.str();
    EXPECT_FALSE(std::filesystem::exists(chart));
    ASSERT_EQ(run({"--lon", "106.8167", "--lat", "-6.1750", "--chart", chart.string()}),
              kExitSuccess)
        << err.str();
    EXPECT_EQ(test::readFile(chart), "drawn");
}

// --threads chooses the batch's workers: the rows and the messages come out the same, in input
// order, whatever their number, on standard output or into a file; a number of threads that is
// no whole number from 1 to 64 is refused.
TEST_F(Kevcalc, BatchThreadsLeaveTheRowsAsTheyAre) {
    // Lines of every class, or of one, or bad: chunks of rows of differing sizes.
    std::string text = "lon,lat,class,id\n";
    // Starts at 1 for the header of the output.
    std::ptrdiff_t rows = 1;
    std::ptrdiff_t bad = 0;
    for (int i = 0; i < 9000; ++i) {
        // Bad where i can be divided by 7 but not by 3, as 7, 14 and 28. Such a site gives one row
        // even if it asks for all classes, as 35 does; a good one with all classes, as 5, gives
        // five.
        const bool good = i % 3 == 0 || i % 7 != 0;
        const bool all = i % 5 == 0;
        text += std::string(good ? (i % 2 == 0 ? "106.8167" : "106.85") : "999") +
                (all ? ",-6.1750,all,s" : ",-6.1750,SD,s") + std::to_string(i) + "\n";
        rows += good && all ? 5 : 1;
        bad += good ? 0 : 1;
    }
    const auto sites = data / "many.csv";
    const auto file = data / "rows.csv";
    test::writeFile(sites, text);
    // The run without --threads sets the rows and messages that the other runs must repeat byte
    // for byte.
    ASSERT_EQ(run({"--csv", sites.string()}), kExitUsage);
    const std::string byDefault = out.str();
    const std::string messages = err.str();
    EXPECT_EQ(std::count(byDefault.begin(), byDefault.end(), '\n'), rows);
    std::ptrdiff_t badMessages = 0;
    // Counts the messages that name a line; `++at` steps into the match just found, so that the
    // search goes on to the next one.
    for (std::size_t at = 0; (at = messages.find("many.csv: line ", at)) != std::string::npos; ++at)
        ++badMessages;
    EXPECT_EQ(badMessages, bad);
    // From a single worker up to the largest number allowed, each once to standard output and once
    // into a file.
    for (const char* threads : {"1", "2", "3", "64"}) {
        EXPECT_EQ(run({"--csv", sites.string(), "--threads", threads}), kExitUsage) << threads;
        EXPECT_EQ(out.str(), byDefault) << threads;
        EXPECT_EQ(err.str(), messages) << threads;
        EXPECT_EQ(run({"--csv", sites.string(), "--threads", threads, "--output", file.string()}),
                  kExitUsage)
            << threads;
        // Compared inside EXPECT_TRUE, so that a difference does not print thousands of rows.
        EXPECT_TRUE(test::readFile(file) == byDefault) << threads;
        EXPECT_EQ(err.str(), messages) << threads;
    }
    // Just below and just above the range, a number with a letter behind it, an empty text and a
    // negative number.
    for (const char* threads : {"0", "65", "2x", "", "-1"}) {
        EXPECT_EQ(run({"--csv", sites.string(), "--threads", threads}), kExitUsage) << threads;
        EXPECT_NE(err.str().find("--threads is a whole number from 1 to 64"), std::string::npos)
            << err.str();
        EXPECT_EQ(out.str(), "");
    }
    EXPECT_EQ(run({"--lon", "106.8167", "--lat", "-6.1750", "--threads", "2"}), kExitUsage);
    EXPECT_NE(err.str().find("--threads requires --csv"), std::string::npos) << err.str();
    // A count of 0 must still give at least one worker, or no row would be computed; a number that
    // was chosen is kept as it is.
    EXPECT_GE(batchThreads(0), 1U);
    EXPECT_EQ(batchThreads(5), 5U);
}

// A batch with --pdf-dir and --chart-dir: one file of each per good row and class, named by the
// row's id made safe, or its line number; a bad row gets none; the CSV is as without them.
TEST_F(Kevcalc, BatchDrawsAFilePerRowAndClass) {
    // Writes what it was given into the file: the kind, the place, the class number and the size.
    // The files' contents then tell which request and which run each drawing was made from.
    drawing.draw = [](RenderKind kind, int width, int height, const SiteRequest& request,
                      const RunResult& run, std::string& bytes, std::string&) {
        bytes = (kind == RenderKind::ReportPdf ? "report " : "chart ") + request.placeText + " " +
                std::to_string(run.Kelas) + " " + std::to_string(width) + "x" +
                std::to_string(height);
        return true;
    };
    const auto sites = data / "sites.csv";
    test::writeFile(sites, "lon,lat,class,id\n"
                           "106.8167,-6.1750,SD,Jakarta Pusat/../1\n"
                           "106.8167,-6.1750,SD,\n"
                           "999,-6.1750,SD,far\n"
                           "106.8167,-6.1750,,Jakarta Pusat/../1\n"
                           "106.8167,-6.1750,SE,..\n");
    // The same batch without folders, to show that drawing leaves the CSV as it is.
    ASSERT_EQ(run({"--csv", sites.string(), "--class", "all"}), kExitUsage);
    const std::string plain = out.str();
    const auto pdfs = data / "pdf";
    const auto charts = data / "charts";
    // The folders are made here because kevcalc does not make them: a missing one is refused, as
    // the end of the test shows.
    std::filesystem::create_directory(pdfs);
    std::filesystem::create_directory(charts);
    ASSERT_EQ(
        run({"--csv", sites.string(), "--class", "all", "--pdf-dir", pdfs.string(), "--chart-dir",
             charts.string(), "--chart-format", "svg", "--chart-size", "400x300"}),
        kExitUsage)
        << err.str();
    EXPECT_EQ(out.str(), plain);
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(pdfs))
        names.insert(entry.path().filename().string());
    const std::set<std::string> expected = {
        "Jakarta_Pusat____1-SD.pdf",        "line-3-SD.pdf",
        "Jakarta_Pusat____1-line-5-SA.pdf", "Jakarta_Pusat____1-line-5-SBC.pdf",
        "Jakarta_Pusat____1-line-5-SC.pdf", "Jakarta_Pusat____1-line-5-SD.pdf",
        "Jakarta_Pusat____1-line-5-SE.pdf", "line-6-SE.pdf"};
    EXPECT_EQ(names, expected);
    // Only the file's name is changed: the drawing gets the id as it was typed for its place. The
    // 3 is class SC, and the size given for the charts reaches the report as well.
    EXPECT_EQ(test::readFile(pdfs / "Jakarta_Pusat____1-line-5-SC.pdf"),
              "report Jakarta Pusat/../1 3 400x300");
    EXPECT_EQ(test::readFile(charts / "line-3-SD.svg"), "chart  4 400x300");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(charts),
                            std::filesystem::directory_iterator()),
              8);

    // A folder that is not there is refused before the batch begins.
    EXPECT_EQ(run({"--csv", sites.string(), "--pdf-dir", (data / "missing").string()}), kExitUsage);
    EXPECT_NE(err.str().find("missing"), std::string::npos) << err.str();

    // The folders go with --csv, and the chart's options with a chart or a folder of them.
    EXPECT_EQ(run({"--lon", "106.8167", "--lat", "-6.1750", "--pdf-dir", pdfs.string()}),
              kExitUsage);
    EXPECT_NE(err.str().find("--pdf-dir requires --csv"), std::string::npos) << err.str();
    EXPECT_EQ(run({"--csv", sites.string(), "--chart-format", "svg"}), kExitUsage);
    EXPECT_NE(err.str().find("--chart-format requires --chart or --chart-dir"), std::string::npos)
        << err.str();
}

// The site class from a soil log: alone, the classification; with a site, the spectrum of the
// class found, which every output says came from the log.
TEST_F(Kevcalc, SiteClassFromASoilLog) {
    // Sand over clay without vs: N = 30 / (3/4 + 7.5/18 + 19.5/40) = 18.1 (SD), Nch = 27 /
    // (7.5/18 + 19.5/40) = 29.9 (SD), su = 20 kPa (SE): the softer, SE, governs.
    const auto log = data / "log.csv";
    // Written as a spreadsheet set to Indonesian saves it: semicolons, a decimal comma in 10,5 and
    // Indonesian names. The depths are bottoms, so the layers are 3, 7.5 and 19.5 m thick.
    test::writeFile(log, "kedalaman;N;su;tanah\n3;4;20;lempung\n10,5;18;;pasir\n30;40;;pasir\n");
    // No coordinates and no values: --soil alone is a complete command and prints just the
    // classification.
    ASSERT_EQ(run({"--soil", log.string()}), kExitSuccess) << err.str();
    EXPECT_TRUE(out.str().starts_with("Site class from the soil log: " + log.string() + "\n"));
    EXPECT_NE(out.str().find("  Site class: SE (the softer of average N (SD) and of Nch with su "
                             "(SE) governs)\n"),
              std::string::npos)
        << out.str();

    ASSERT_EQ(
        run({"--soil", log.string(), "--lon", "106.8167", "--lat", "-6.1750", "--format", "json"}),
        kExitSuccess)
        << err.str();
    const auto json = nlohmann::json::parse(out.str());
    EXPECT_EQ(json["class"], "SE");
    EXPECT_EQ(json["soil"]["class"], "SE");
    EXPECT_TRUE(json["soil"]["vs"].is_null());
    // Nch counts the two sand layers alone, 7.5 + 19.5 = 27 m, and leaves out the clay, so it is
    // worked out again here from those two.
    EXPECT_NEAR(json["soil"]["Nch"].get<double>(), 27 / (7.5 / 18 + 19.5 / 40), 1e-9);
    ASSERT_EQ(run({"--soil", log.string(), "--lon", "106.8167", "--lat", "-6.1750"}), kExitSuccess);
    EXPECT_NE(out.str().find("  Kelas dari log tanah: " + log.string() + "\n"), std::string::npos);
    EXPECT_NE(out.str().find("  Kelas Situs         : SE - Tanah Lunak\n"), std::string::npos);
    ASSERT_EQ(
        run({"--soil", log.string(), "--ss", "0.8", "--s1", "0.4", "--tl", "8", "--spectrum", "-"}),
        kExitSuccess);
    EXPECT_NE(out.str().find("$ Site class from the soil log: " + log.string() + "\r\n"),
              std::string::npos);

    // A log of 20 m is refused, unless its last layer goes on to 30 m.
    test::writeFile(data / "short.csv", "bottom,vs\n10,200\n20,400\n");
    EXPECT_EQ(run({"--soil", (data / "short.csv").string()}), kExitUsage);
    EXPECT_NE(err.str().find("reaches 20 m"), std::string::npos) << err.str();
    // The second layer then runs from 10 to 30 m: the average vs is 30 / (10/200 + 20/400) = 300
    // m/s, which is class SD.
    ASSERT_EQ(run({"--soil", (data / "short.csv").string(), "--extend-last-layer"}), kExitSuccess);
    EXPECT_NE(out.str().find("Site class: SD"), std::string::npos) << out.str();

    // SF: the classification alone says so; a spectrum is refused as for class SF.
    test::writeFile(data / "sf.csv", "bottom,vs,special\n2,150,liquefiable\n30,300,\n");
    // Finding SF is a result and a success; only the spectrum asked for in the next run cannot be
    // given.
    ASSERT_EQ(run({"--soil", (data / "sf.csv").string()}), kExitSuccess);
    EXPECT_NE(out.str().find("SF: layer 1 is liquefiable."), std::string::npos) << out.str();
    EXPECT_EQ(run({"--soil", (data / "sf.csv").string(), "--lon", "106.8167", "--lat", "-6.1750"}),
              kExitUsage);
    EXPECT_NE(err.str().find(kClassSFWords), std::string::npos) << err.str();

    // A FIFO is refused at once, not waited on.
    ASSERT_EQ(::mkfifo((data / "fifo.csv").c_str(), 0600), 0);
    const struct {
        std::vector<std::string> args;
        std::string message;
    } refused[] = {
        {{"--soil", log.string(), "--class", "SD", "--lon", "106.8", "--lat", "-6.2"}, "excludes"},
        {{"--soil", (data / "none.csv").string()}, "No such file"},
        {{"--soil", (data / "fifo.csv").string()}, "not a regular file"},
        {{"--soil", log.string(), "--pdf", "x.pdf"}, "need a site"},
        {{"--extend-last-layer", "--lon", "106.8", "--lat", "-6.2"}, "requires --soil"},
    };
    for (const auto& c : refused) {
        EXPECT_EQ(run(c.args), kExitUsage) << c.message;
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
        EXPECT_EQ(out.str(), "");
    }
    test::writeFile(data / "bad.csv", "bottom,vs\n3,150\n2,200\n");
    EXPECT_EQ(run({"--soil", (data / "bad.csv").string()}), kExitUsage);
    EXPECT_NE(err.str().find("bad.csv: line 3: the bottom, 2 m, is not below the top, 3 m"),
              std::string::npos)
        << err.str();
}

// A TL typed below Ts is refused, with both values, before anything is written.
TEST_F(Kevcalc, TLBelowTsIsRefused) {
    EXPECT_EQ(run({"--ss", "1.0", "--s1", "0.6", "--tl", "1", "--class", "SE", "--tmax", "3",
                   "--spectrum", "-"}),
              kExitUsage);
    EXPECT_EQ(out.str(), "");
    // Only the start is compared here; the full sentence with Ts of 1.091 s is checked for the
    // same values in BatchRowsAreRefusedAsTheRunRefuses.
    EXPECT_TRUE(err.str().starts_with("kevcalc: TL (1 s) is below Ts (")) << err.str();
}

// --output: what would go to standard output goes into the file, put in place whole and only
// when the run went through or the batch read its input to the end.
TEST_F(Kevcalc, OutputFileIsWholeOrUntouched) {
    const auto file = data / "results.csv";
    test::writeFile(data / "sites.csv", "lon,lat\n106.8167,-6.175\n0,0\n");
    // The bad row gives the exit code of a refusal, but the input was read to its end, so the file
    // is still put in place.
    EXPECT_EQ(run({"--csv", (data / "sites.csv").string(), "--output", file.string()}), kExitUsage);
    EXPECT_EQ(out.str(), "");
    const std::string rows = test::readFile(file);
    ASSERT_EQ(rowsOf(rows).size(), 3u) << rows; // the header, the site's row, the bad row

    // A refused run and a batch whose input stops leave the file as it was, and no other file.
    EXPECT_EQ(
        run({"--lon", "106.8167", "--lat", "-6.1750", "--tmax", "0", "--output", file.string()}),
        kExitUsage);
    // The length is given because the text holds a NUL byte, at which a string made from the bare
    // literal would end: 8 + 11 + 2 = 21 bytes.
    test::writeFile(data / "nul.csv", std::string("lon,lat\n106.8,-6.2\n\0\n", 21));
    EXPECT_EQ(run({"--csv", (data / "nul.csv").string(), "--output", file.string()}), kExitUsage);
    // Both failed runs named the same file, which must still hold the rows of the first one.
    EXPECT_EQ(test::readFile(file), rows);

    ASSERT_EQ(run({"--lon", "106.8167", "--lat", "-6.1750", "--output", file.string()}),
              kExitSuccess)
        << err.str();
    EXPECT_EQ(out.str(), "");
    EXPECT_TRUE(test::readFile(file).starts_with("Tarvelin 2021\n"));
    std::vector<std::string> names;
    // Lists the folder after two failed and two finished runs: a temporary file left by any of
    // them would show.
    for (const auto& entry : std::filesystem::directory_iterator(data.path()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(std::count_if(names.begin(), names.end(),
                            [](const std::string& name) { return name.ends_with(".tmp"); }),
              0);

    EXPECT_EQ(run({"--lon", "106.8167", "--lat", "-6.1750", "--output", data.path().string()}),
              kExitUsage);
    EXPECT_NE(err.str().find("Is a directory"), std::string::npos) << err.str();
    // A device that takes nothing stops a batch of many chunks, and says why.
    if (std::filesystem::exists("/dev/full")) {
        // /dev/full accepts being opened and fails each write for want of space, so the error
        // comes in the midst of the batch and not when the target is checked.
        std::string many = "lon,lat\n";
        for (int i = 0; i < 5000; ++i)
            many += "106.8167,-6.175\n";
        test::writeFile(data / "many.csv", many);
        EXPECT_EQ(run({"--csv", (data / "many.csv").string(), "--output", "/dev/full"}),
                  kExitOutput);
        EXPECT_TRUE(err.str().ends_with("\nkevcalc: /dev/full: No space left on device\n"))
            << err.str();
    }
    // "-" is standard output.
    ASSERT_EQ(run({"--lon", "106.8167", "--lat", "-6.1750", "--output", "-"}), kExitSuccess);
    EXPECT_TRUE(out.str().starts_with("Tarvelin 2021\n"));
}

// The MCER spectrum file: SMS and SM1 in the header, every Sa 1.5 times the design file's.
TEST_F(Kevcalc, McerSpectrumFile) {
    const std::vector<std::string> site = {"--lon", "106.8167", "--lat", "-6.1750",    "--class",
                                           "SE",    "--tmax",   "10",    "--spectrum", "-"};
    ASSERT_EQ(run(site), kExitSuccess) << err.str();
    const auto design = rowsOf(out.str());
    // The same request with one option added, so the two files differ only by the kind of
    // spectrum.
    auto mcerArgs = site;
    mcerArgs.insert(mcerArgs.end(), {"--spectrum-kind", "mcer"});
    ASSERT_EQ(run(mcerArgs), kExitSuccess) << err.str();
    const auto mcer = rowsOf(out.str());
    // rowsOf leaves the carriage return at the end of the row.
    EXPECT_EQ(mcer[0], "$ MCER response spectrum, SNI 1726:2019\r");
    EXPECT_NE(out.str().find("$ SMS = "), std::string::npos);
    ASSERT_EQ(mcer.size(), design.size());
    std::size_t points = 0;
    for (std::size_t i = 0; i < mcer.size(); ++i) {
        if (mcer[i].starts_with("$"))
            continue;
        const auto tab = mcer[i].find('\t');
        // Both files must list the same periods in the same order, or the values beside them could
        // not be compared.
        ASSERT_EQ(mcer[i].substr(0, tab), design[i].substr(0, tab));
        // Both values are rounded to six decimals: up to 0.5e-6 on the MCER side and 1.5 x 0.5e-6
        // on the other, 1.25e-6 in all, which the tolerance of 2e-6 covers.
        EXPECT_NEAR(std::stod(mcer[i].substr(tab + 1)), 1.5 * std::stod(design[i].substr(tab + 1)),
                    2e-6);
        ++points;
    }
    // Guards the loop: had all the rows been taken for header lines, no value would have been
    // compared. With a Tmax of 10 s there are 201 samples alone.
    EXPECT_GT(points, 200u);
}

// A batch row, kevcalc's run of the same values and the window's run are one run, and kevcalc
// says its refusal one way: the row's error column and kevcalc's message hold the same words,
// the English words of the run's refusal.
TEST_F(Kevcalc, BatchRowsAreRefusedAsTheRunRefuses) {
    const std::string tlBelowTs = "TL (1 s) is below Ts (1.091 s) of site class SE; the design "
                                  "spectrum needs TL >= Ts. Check the value of TL.";
    // Each case goes three ways: as a batch row, through runCalculation, and as a command line.
    // The refusal code is checked on the second, the words on all three.
    const struct {
        const char* code;
        EnteredHazard values;
        RefusalCode refusal;
        std::string words;
    } cases[] = {
        {"SD", {"5", "0.3", "8", ""}, RefusalCode::EnteredOutOfRange, kEnteredWords},
        {"SE", {"1.0", "0.6", "1", ""}, RefusalCode::TLBelowTs, tlBelowTs},
        {"SF", {"0.9", "0.3", "8", ""}, RefusalCode::ClassSF, kClassSFWords},
        {"SD", {"0.9", "0.3", "", ""}, RefusalCode::EnteredOutOfRange, kEnteredWords},
    };
    std::string input = "ss,s1,tl,pga,kelas\n";
    for (const auto& c : cases)
        input += c.values.Ss + ',' + c.values.S1 + ',' + c.values.TL + ',' + c.values.PGA + ',' +
                 c.code + '\n';
    // One file for all the cases, in their order, so table row i belongs to case i.
    test::writeFile(data / "refused.csv", input);
    EXPECT_EQ(run({"--csv", (data / "refused.csv").string()}), kExitUsage);
    const auto table = tableOf(out.str());
    ASSERT_EQ(table.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        // The coordinates stay empty and Tmax is the default "6", as in a command line that gives
        // only the values.
        SiteRequest request{"", "", "6", "", static_cast<int>(*siteClassFromCode(c.code))};
        request.entered = c.values;
        // An empty grid will do, because entered values are not looked up in it.
        const RunResult refused = runCalculation(HazardGrid{}, readSiteRequest(request));
        ASSERT_FALSE(refused.ok()) << i;
        EXPECT_EQ(refused.refusal->code, c.refusal) << i;
        EXPECT_EQ(refusalText(refused.refusal, Language::English), c.words) << i;
        EXPECT_EQ(table[i].at("error"), c.words) << i;
        // --pga is left out because it is empty in all the cases. The missing TL of the last case
        // is passed as an empty text, so --tl is given and the run itself refuses it.
        std::vector<std::string> args = {"--class", c.code,      "--ss", c.values.Ss,
                                         "--s1",    c.values.S1, "--tl", c.values.TL};
        EXPECT_EQ(run(args), kExitUsage) << i;
        EXPECT_EQ(err.str(), "kevcalc: " + c.words + "\n") << i;
    }
    // A site outside the grid: kevcalc adds the grid's range, a row does not.
    test::writeFile(data / "outside.csv", "lon,lat,class\n150,-6.1750,SD\n");
    EXPECT_EQ(run({"--csv", (data / "outside.csv").string()}), kExitUsage);
    EXPECT_EQ(tableOf(out.str()).at(0).at("error"), kOutsideGridWords);
    EXPECT_EQ(run({"--lon", "150", "--lat", "-6.1750", "--class", "SD"}), kExitUsage);
    EXPECT_EQ(err.str(),
              "kevcalc: " + kOutsideGridWords +
                  " The grid covers longitude 94 to 142 and latitude -12 to 8 degrees.\n");
}

// Entered values by the row: a header that names ss, s1 and tl; longitude and latitude, if
// named, only label the rows. With --risk the category columns come before "data".
TEST_F(Kevcalc, BatchOfEnteredValuesWithRisk) {
    // Rows a, b and e can be computed; c has an Ss above 4 g and d a TL below Ts. Only a has a
    // PGA.
    test::writeFile(data / "values.csv", "id;ss;s1;tl;pga;kelas\n"
                                         "a;0,9;0,3;8;0,4;SD\n"
                                         "b;1,5;0,8;12;;SE\n"
                                         "c;5;0,3;8;;SD\n"
                                         "d;1,0;0,6;1;;SE\n"
                                         "e;0,313125;0,001;6;;SA\n");
    EXPECT_EQ(run({"--csv", (data / "values.csv").string(), "--risk", "II"}), kExitUsage);
    // Puts the header together from the two constants: the usual columns up to "data", then those
    // of the category, then "data" and "error". tableOf compares it whole, which fixes the place
    // of the new columns.
    const std::string header = std::string(kBatchColumns.substr(0, kBatchColumns.find(",data"))) +
                               "," + std::string(kBatchCategoryColumns) + ",data,error";
    const auto table = tableOf(out.str(), header);
    ASSERT_EQ(table.size(), 5u);
    // Computes row a directly, so that its fields can be compared with the run's own numbers. The
    // lambda is called on the spot because `entered` is set after the request is made.
    const RunResult a =
        runCalculation(HazardGrid{}, readSiteRequest([] {
                           SiteRequest request{"", "", "6", "", 4};
                           request.entered = EnteredHazard{"0.9", "0.3", "8", "0.4"};
                           return request;
                       }()));
    ASSERT_TRUE(a.ok());
    EXPECT_EQ(table[0].at("id"), "a");
    EXPECT_EQ(table[0].at("lon"), "");
    EXPECT_EQ(table[0].at("CRs"), "");
    // The batch writes numbers with formatShortest, so the same call gives the very text of the
    // field and no tolerance is needed.
    EXPECT_EQ(table[0].at("PGAm"), formatShortest(a.PGAm));
    EXPECT_EQ(table[0].at("Sds"), formatShortest(a.classes[0].record().Sds));
    EXPECT_EQ(table[0].at("risk"), "II");
    EXPECT_EQ(table[0].at("Ie"), "1");
    const valrec sd = a.classes[0].record();
    EXPECT_EQ(table[0].at("KDS"),
              std::string(1, designCategory(RiskCategory::II, sd.Sds, sd.Sd1, sd.S1).governing));
    EXPECT_EQ(table[0].at("data"), kEnteredSourceName);
    // S1 of 0.8 g: E whatever SDS and SD1 give; no PGA, so none of the values that need it.
    EXPECT_EQ(table[1].at("KDS"), "E");
    EXPECT_EQ(table[1].at("KDS_SD1"), "D");
    EXPECT_EQ(table[1].at("PGA"), "");
    EXPECT_EQ(table[1].at("FPGA"), "");
    EXPECT_EQ(table[2].at("error"), kEnteredWords);
    EXPECT_EQ(table[2].at("KDS"), "");
    // The run's own refusals reach the batch: a TL below Ts.
    EXPECT_TRUE(table[3].at("error").starts_with("TL (1 s) is below Ts (")) << table[3].at("error");
    // SDS of 0.167 in exact arithmetic: category B, as a reader of the row takes it.
    EXPECT_EQ(formatFixed(std::stod(table[4].at("Sds")), 0, 6), "0.167000");
    EXPECT_EQ(table[4].at("KDS"), "B");

    // A header naming ss without tl stops the batch.
    test::writeFile(data / "values.csv", "ss,s1\n0.9,0.3\n");
    // This is a fault of the header and not of one row, so there is nothing to gain from reading
    // on.
    EXPECT_EQ(run({"--csv", (data / "values.csv").string()}), kExitUsage);
    EXPECT_NE(err.str().find("names ss but not both s1 and tl"), std::string::npos);
}

TEST_F(Kevcalc, SpectrumTargets) {
    const std::vector<std::string> site = {"--lon",   "106.8167", "--lat",
                                           "-6.1750", "--class",  "SD"};
    // Appends the target to the arguments of the site, so the cases differ in where the spectrum
    // goes and in nothing else.
    const auto withSpectrum = [&](const std::string& target) {
        std::vector<std::string> args = site;
        args.insert(args.end(), {"--spectrum", target});
        return run(args);
    };
    const auto file = data / "spectrum.txt";
    ASSERT_EQ(withSpectrum(file.string()), kExitSuccess) << err.str();
    // Kept as the measure for "-": a file and standard output must receive the same bytes.
    const std::string spectrum = test::readFile(file);

    // "-": the spectrum alone on standard output.
    ASSERT_EQ(withSpectrum("-"), kExitSuccess) << err.str();
    EXPECT_EQ(out.str(), spectrum);
    // The spectrum and the JSON would both claim standard output, so the pair is refused. With the
    // default text format the report gives way to the spectrum.
    std::vector<std::string> spectrumAndJson = site;
    spectrumAndJson.insert(spectrumAndJson.end(), {"--spectrum", "-", "--format", "json"});
    EXPECT_EQ(run(spectrumAndJson), kExitUsage);
    EXPECT_EQ(out.str(), "");

    // Refused targets change nothing and give exit code 2, before any report is printed.
    const auto readOnly = data / "read-only.txt";
    test::writeFile(readOnly, "earlier");
    std::filesystem::permissions(readOnly, std::filesystem::perms::owner_read |
                                               std::filesystem::perms::group_read |
                                               std::filesystem::perms::others_read);
    const auto folder = data / "folder";
    std::filesystem::create_directory(folder);
    // A file that may not be written, a folder, and a file in a folder that does not exist.
    for (const auto& target : {readOnly, folder, data / "no-such-folder" / "x.txt"}) {
        EXPECT_EQ(withSpectrum(target.string()), kExitUsage) << target;
        EXPECT_TRUE(err.str().starts_with("kevcalc: ")) << err.str();
        EXPECT_EQ(out.str(), "");
    }
    EXPECT_EQ(test::readFile(readOnly), "earlier");
    EXPECT_TRUE(std::filesystem::is_directory(folder));

    // A write that fails on the way is lost output.
    if (std::filesystem::exists("/dev/full")) {
        // The device can be opened, so the target passes the first check and the write itself
        // fails; hence the code for lost output and not the one for usage.
        EXPECT_EQ(withSpectrum("/dev/full"), kExitOutput);
        EXPECT_NE(err.str().find("No space left"), std::string::npos) << err.str();
        EXPECT_EQ(out.str(), "");
    }
}

TEST_F(Kevcalc, SpectrumFormats) {
    const std::vector<std::string> site = {"--lon",   "106.8167", "--lat",
                                           "-6.1750", "--class",  "SD"};
    // Returns the spectrum from wherever it was sent, so that results from "-" and from a file can
    // be compared directly.
    const auto spectrum = [&](std::vector<std::string> format, const std::string& target) {
        std::vector<std::string> args = site;
        args.insert(args.end(), {"--spectrum", target});
        args.insert(args.end(), format.begin(), format.end());
        EXPECT_EQ(run(args), kExitSuccess) << err.str();
        return target == "-" ? out.str() : test::readFile(target);
    };
    const std::string csi = spectrum({}, "-");
    EXPECT_EQ(spectrum({"--spectrum-format", "csi"}, "-"), csi);
    const std::string plain = spectrum({"--spectrum-format", "plain"}, "-");
    const std::string file = (data / "plain.txt").string();
    EXPECT_EQ(spectrum({"--spectrum-format=plain"}, file), plain);
    // The plain file is the CSI file's point lines, a blank for the tab, and nothing else.
    std::string points;
    std::istringstream lines(csi);
    // getline leaves the carriage return in place, so adding the line feed restores the CR LF end
    // of each point line.
    for (std::string line; std::getline(lines, line);)
        if (!line.starts_with("$"))
            points += line + "\n";
    std::replace(points.begin(), points.end(), '\t', ' ');
    EXPECT_EQ(plain, points);
    // Periods have four decimals and accelerations six, as in the CSI format.
    EXPECT_TRUE(plain.starts_with("0.0000 0.273600\r\n")) << plain;
}

TEST_F(Kevcalc, ChartAndPdfOptionsAreCheckedBeforeAnythingIsRead) {
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--chart", "chart.jpg"}, "--chart names a file ending in .png, .svg or .pdf"},
        {{"--chart", "chart"}, "--chart names a file ending in .png, .svg or .pdf"},
        {{"--chart", "c.png", "--chart-size", "99x520"}, "--chart-size is WIDTHxHEIGHT"},
        {{"--chart", "c.png", "--chart-size", "855x8001"}, "--chart-size is WIDTHxHEIGHT"},
        {{"--chart", "c.png", "--chart-size", "855x"}, "--chart-size is WIDTHxHEIGHT"},
        {{"--chart", "c.png", "--chart-size", "x520"}, "--chart-size is WIDTHxHEIGHT"},
        {{"--chart", "c.png", "--chart-size", "855*520"}, "--chart-size is WIDTHxHEIGHT"},
        {{"--chart", "c.png", "--chart-size", "855x520x2"}, "--chart-size is WIDTHxHEIGHT"},
        {{"--chart", "c.png", "--chart-size", "+855x520"}, "--chart-size is WIDTHxHEIGHT"},
        {{"--chart", "c.png", "--chart-size", "855 x 520"}, "--chart-size is WIDTHxHEIGHT"},
        {{"--spectrum", "s.txt", "--spectrum-format", "CSI"},
         "--spectrum-format: CSI not in {csi,plain}"},
        // This test program has no chart and PDF program beside it, nor an installed one.
        {{"--chart", "c.svg", "--spectrum", "s.txt"}, "the chart and PDF program is not installed"},
        {{"--pdf", "r.pdf"}, "the chart and PDF program is not installed"},
    };
    // Uses the real hand-over to the drawing program. The other cases are refused for their own
    // reasons, and the last two for the program that is not there.
    drawing.handOver = &handOverToDrawingProgram;
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--lon", "106.8167", "--lat", "-6.1750", "--class", "SD"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        EXPECT_EQ(run(args), kExitUsage) << testing::PrintToString(c.args);
        EXPECT_EQ(out.str(), "");
        const std::string message = err.str();
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
        // One complaint on one line, even where two outputs were asked for.
        EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
    }
    // Nothing was read or written.
    EXPECT_FALSE(std::filesystem::exists(data / kBinaryGridFileName));
    // The names are relative, so files would land in the working folder. "s.txt" is the telling
    // one: the spectrum could have been written, but the chart beside it was refused first.
    for (const char* name : {"s.txt", "c.svg", "r.pdf", "c.png"})
        EXPECT_FALSE(std::filesystem::exists(name)) << name;
}

TEST_F(Kevcalc, SpectrumFileDropsARepeatedPeriod) {
    // Ss = S1 = 0.5 g on rock (SA): T0 = 0.2 s, which the sample at 0.2 meets exactly.
    ClassResult result;
    result.Kelas = 1;
    result.spectrum.values.Sds = 1;
    result.spectrum.curve.push({0.15, 0.9});
    result.spectrum.curve.push({0.2, 1.0});
    // The sample and the corner at the same period. The file must list 0.2000 once, since its
    // periods have to rise from line to line.
    result.spectrum.curve.push({0.2, 1.0});
    result.spectrum.curve.push({0.25, 1.0});
    const SiteRequest request{"100", "-5", "6", "", 1};
    const std::string text = spectrumFileText(request, result);
    EXPECT_NE(text.find("0.1500\t0.900000\r\n0.2000\t1.000000\r\n0.2500\t1.000000\r\n"),
              std::string::npos)
        << text;
}

TEST_F(Kevcalc, ExportPlaces) {
    // Without the input file the run is refused, and the message names the file to provide.
    EXPECT_EQ(run({"--export-places"}), kExitUsage);
    EXPECT_NE(err.str().find(kExportInputName), std::string::npos) << err.str();
    test::writeFile(data / kExportInputName, "1,Jakarta,106.8167,-6.175\n");
    ASSERT_EQ(run({"--export-places"}), kExitSuccess) << err.str();
    // The fields have fixed widths, the name is filled up with blanks, and the coordinates are
    // written with six decimals.
    EXPECT_EQ(test::readFile(data / kExportOutputName),
              "   '  1,Jakarta             ,  106.816700,   -6.175000',\r\n");
}

TEST_F(Kevcalc, ExportPlacesIntoAFolderIsRefused) {
    test::writeFile(data / kExportInputName, "1,Jakarta,106.8167,-6.175\n");
    // A folder of the output's name stands in the way. It must be refused and left there, not
    // replaced.
    std::filesystem::create_directory(data / kExportOutputName);
    EXPECT_EQ(run({"--export-places"}), kExitUsage);
    EXPECT_NE(err.str().find(kExportOutputName), std::string::npos) << err.str();
    EXPECT_TRUE(std::filesystem::is_directory(data / kExportOutputName));
}

TEST_F(Kevcalc, PrintSums) {
    ASSERT_EQ(run({"--print-sums"}), kExitSuccess) << err.str();
    // The sums are printed as C++ definitions. They are compared with those the fixture measured
    // from the same files.
    EXPECT_NE(
        out.str().find("const std::int32_t SUMBIN1 = " + std::to_string(sums.sums->binaryInteger)),
        std::string::npos)
        << out.str();
    EXPECT_NE(out.str().find("SUMTL2 = "), std::string::npos);
    EXPECT_NE(out.str().find("kShippedGridDigest =\n    \"" + digestHex(sums.digest) + "\";\n"),
              std::string::npos)
        << out.str();
}

// An output that takes `room` bytes and then fails, like a full disk; with `flushFails`, a flush
// fails too.
class FullOutput : public std::streambuf {
public:
    // No buffer is set up, so each byte comes straight to overflow or xsputn and the failure shows
    // at the very write that exceeds the room.
    FullOutput(std::size_t room, bool flushFails) : room_(room), flushFails_(flushFails) {}

protected:
    int_type overflow(int_type c) override {
        // A call with eof carries no character to write. It must answer with something other than
        // eof, or the stream would take it for a failure.
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::not_eof(c);
        if (room_ == 0)
            return traits_type::eof();
        --room_;
        return c;
    }
    std::streamsize xsputn(const char*, std::streamsize count) override {
        // Takes what still fits and returns that count. With 100 bytes of room and 150 to write it
        // returns 100, and the stream marks itself bad because fewer were taken than asked.
        const auto taken = std::min(count, static_cast<std::streamsize>(room_));
        room_ -= static_cast<std::size_t>(taken);
        return taken;
    }
    // A result of -1 makes flush() mark the stream bad. That is the only sign of a loss when all
    // the bytes were accepted.
    int sync() override { return flushFails_ ? -1 : 0; }

private:
    // Bytes still accepted; counts down to 0.
    std::size_t room_;
    bool flushFails_;
};

TEST_F(Kevcalc, LostOutputIsAnError) {
    // Many sites, then a bad row that a run going on past the failure would report.
    std::string sites;
    for (int i = 0; i < 2000; ++i)
        sites += "106.85,-6.15\n";
    sites += "abc,def\n";
    test::writeFile(data / "sites.csv", sites);
    const std::string dataDir = data.path().string();
    // These call kevcalcMain without run(), so each one that needs the folder names it itself.
    const std::vector<std::string> commands[] = {
        {"--help"},
        {"--print-sums", "--data", dataDir},
        {"--lon", "106.8167", "--lat", "-6.1750", "--data", dataDir},
        {"--lon", "106.8167", "--lat", "-6.1750", "--format", "json", "--data", dataDir},
        {"--lon", "106.8167", "--lat", "-6.1750", "--spectrum", "-", "--data", dataDir},
        {"--csv", (data / "sites.csv").string(), "--data", dataDir},
    };
    for (const auto& args : commands) {
        for (const bool flushFails : {false, true}) {
            // Room for some output, or for all of it with the flush failing.
            FullOutput full(flushFails ? 1 << 30 : 100, flushFails);
            std::ostream failing(&full);
            std::ostringstream messages;
            EXPECT_EQ(kevcalcMain(args, failing, messages, sums), kExitOutput)
                << args[0] << " " << flushFails;
            EXPECT_NE(messages.str().find("kevcalc: could not write standard output"),
                      std::string::npos)
                << messages.str();
            if (!flushFails) // the batch stopped at the failure
                EXPECT_EQ(messages.str().find("line 2001"), std::string::npos) << messages.str();
        }
    }
}

TEST(KevcalcProcess, StandardOutputThatTakesNothing) {
    // The child processes copy the buffer of standard output. Text still waiting in it would be
    // written again by them, or fail there in place of kevcalc's own output.
    std::fflush(stdout);
    // A batch too: its rows are written on a thread of their own, and the reason still comes.
    TempDir entered;
    std::string values = "ss,s1,tl\n";
    // With --class all this makes 25000 rows, far more than one write holds.
    for (int i = 0; i < 5000; ++i)
        values += "0.8,0.4,8\n";
    test::writeFile(entered / "values.csv", values);
    const std::vector<std::string> batch = {"--csv", (entered / "values.csv").string(), "--class",
                                            "all"};
    // The pattern runs from "^" to "$", so the reason must come once and alone on standard error,
    // from the help as well as from the batch.
    if (std::filesystem::exists("/dev/full"))
        for (const auto& args : {std::vector<std::string>{"--help"}, batch})
            EXPECT_EXIT(
                {
                    const int full = ::open("/dev/full", O_WRONLY);
                    ::dup2(full, STDOUT_FILENO);
                    std::_Exit(kevcalcProcessMain(args));
                },
                ::testing::ExitedWithCode(kExitOutput),
                "^kevcalc: could not write standard output: No space left on device\n$")
                << args[0];
    // Here the descriptor is closed and not full. The reason given has to be that of the failed
    // write, "Bad file descriptor".
    EXPECT_EXIT(
        {
            ::close(STDOUT_FILENO);
            std::_Exit(kevcalcProcessMain({"--help"}));
        },
        ::testing::ExitedWithCode(kExitOutput),
        "^kevcalc: could not write standard output: Bad file descriptor\n$");

    // Writing nothing to a closed standard output loses nothing.
    TempDir dir;
    test::writeFile(dir / kExportInputName, "1,Jakarta,106.8167,-6.175\n");
    // The export writes its own file and prints nothing, so the closed descriptor does no harm:
    // success, and an empty standard error.
    EXPECT_EXIT(
        {
            ::close(STDOUT_FILENO);
            std::_Exit(kevcalcProcessMain({"--export-places", "--data", dir.path().string()}));
        },
        ::testing::ExitedWithCode(kExitSuccess), "^$");
    // The file was written by the child, but on the shared disk, so its result can be checked
    // here.
    EXPECT_TRUE(std::filesystem::exists(dir / kExportOutputName));
}

} // namespace
} // namespace kev

namespace kev {
namespace {

// A batch reads the grid only when its rows do: entered values need no grid files at all, and
// a batch of sites in a folder without them writes nothing and names the missing file.
TEST(KevcalcBatch, EnteredValuesNeedNoGridFiles) {
    // Holds the two batch files and no grid file, so only the batch that looks up sites can fail
    // here.
    TempDir empty;
    test::writeFile(empty / "entered.csv", "ss,s1,tl\n0.8,0.4,8\n");
    test::writeFile(empty / "sites.csv", "106.8167,-6.175\n");
    std::ostringstream out;
    std::ostringstream err;
    const std::string folder = empty.path().string();
    // No sums are passed either. The success shows that neither the files nor their integrity were
    // looked at.
    EXPECT_EQ(
        kevcalcMain({"--data", folder, "--csv", (empty / "entered.csv").string(), "--class", "SD"},
                    out, err),
        kExitSuccess)
        << err.str();
    // The end of the row: the source in the "data" column, then an empty "error" column.
    EXPECT_NE(out.str().find(",entered by the user,\n"), std::string::npos) << out.str();
    EXPECT_EQ(err.str(), "");

    std::ostringstream sitesOut;
    std::ostringstream sitesErr;
    EXPECT_EQ(kevcalcMain({"--data", folder, "--csv", (empty / "sites.csv").string()}, sitesOut,
                          sitesErr),
              kExitUsage);
    // Not even the header is printed: the grid is loaded before the first output, so a missing
    // file leaves nothing half written.
    EXPECT_EQ(sitesOut.str(), "");
    EXPECT_NE(sitesErr.str().find(std::string(kPgaFileName) + " in " + folder), std::string::npos)
        << sitesErr.str();
}

} // namespace
} // namespace kev
