// The site class of a soil log where its averages and thicknesses lie on the bounds of the table
// and of the SE and SF rules, read from the log's CSV as a user writes it. Each expected class is
// worked from the table's bounds in the comment of its row: vs < 175 SE, 175 to 350 SD, 350 to
// 750 SC, 750 to 1500 SB, > 1500 SA (350 and 750 named by both classes: the softer); N < 15 SE,
// 15 to 50 SD, > 50 SC; su < 50 SE, 50 to 100 SD, > 100 SC (100 named by both).
#include "results/Report.h"
#include "results/SoilReport.h"
#include "seismic/SoilClass.h"
#include "seismic/SoilLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kev {
namespace {

struct Case {
    const char* what;
    std::string log;
    bool extend;
    const char* code;                    // the class, or "" for a log that is refused
    std::vector<std::string> contains;   // in the report's text, or in the refusal
    std::vector<std::string> lacks = {}; // nowhere in the report's text
};

// The report's text of `log`, or the reader's or the classification's refusal.
std::string classified(const Case& c, std::string& code) {
    code.clear();
    const SoilLogRead read = readSoilLog(c.log);
    if (!read.ok())
        return "refused: " + read.error;
    const SoilClassification result = classifySoilLog(read.layers, c.extend);
    if (!result.ok())
        return "refused: " + result.refusal;
    code = soilClassCode(result);
    return joinLines(soilClassificationLines(result, "log.csv"), "\n");
}

const std::string kOnSharedBound = " (on the bound between ";

TEST(SoilBounds, AveragesOnABoundAreReadAsTheReportPrintsThem) {
    const Case cases[] = {
        // Uniform 750 m/s: vs = 750 exactly, named by SC and SB: SC, as one layer of it gives.
        {"uniform 750 m/s",
         "bottom,vs\n0.1,750\n30,750\n",
         false,
         "SC",
         {"class SC" + kOnSharedBound + "SC and SBC"}},
        {"one layer of 750 m/s",
         "bottom,vs\n30,750\n",
         false,
         "SC",
         {"class SC" + kOnSharedBound + "SC and SBC"}},
        // Uniform 350 m/s: on the bound of SD and SC: SD.
        {"uniform 350 m/s",
         "bottom,vs\n0.6,350\n30,350\n",
         false,
         "SD",
         {"class SD" + kOnSharedBound + "SD and SC"}},
        // Uniform 1500 m/s: SA needs more than 1500: SB.
        {"uniform 1500 m/s",
         "bottom,vs\n0.1,1500\n30,1500\n",
         false,
         "SBC",
         {"   1500.0 m/s", "class SBC\n"}},
        // 174.96 m/s prints as 175.0, the lower end of SD: SD, as the printed value says.
        {"vs printed as 175.0", "bottom,vs\n30,174.96\n", false, "SD", {"    175.0 m/s"}},
        // One cohesive layer of su 50 kPa: su = 3.4 / (3.4 / 50) = 50, SD's lower end; the sand
        // below gives Nch = 20, SD: SD.
        {"su 50 kPa over 3.4 m",
         "bottom,N,su,soil\n3.4,,50,cohesive\n30,20,,cohesionless\n",
         false,
         "SD",
         {"     50.0 kPa  layers 1          class SD\n"}},
        // Uniform clay of su 100 kPa: on the bound of SD and SC: SD, marked.
        {"uniform su 100 kPa",
         "bottom,su,soil\n0.4,100,cohesive\n30,100,cohesive\n",
         false,
         "SD",
         {"class SD" + kOnSharedBound + "SD and SC"}},
        // Uniform N 50: SC needs more than 50: SD.
        {"uniform N 50", "bottom,N\n3.1,50\n30,50\n", false, "SD", {"     50.0      layers 1, 2"}},
    };
    for (const Case& c : cases) {
        std::string code;
        const std::string text = classified(c, code);
        EXPECT_EQ(code, c.code) << c.what << "\n" << text;
        for (const std::string& part : c.contains)
            EXPECT_NE(text.find(part), std::string::npos) << c.what << ": " << part << "\n" << text;
    }
}

// Depths and thicknesses are compared to the millimetre: a log reaching 30 m within half a
// millimetre reaches it; "more than 3 m" (7.5 m, 35 m) is not met by exactly that thickness, and
// is by a millimetre more. The base of every row is a rock-like SC profile, vs 400 m/s.
TEST(SoilBounds, DepthsAndThicknessesAreComparedToTheMillimetre) {
    const Case cases[] = {
        // 2.1 + 11.5 + 1 + 8.2 + 3.8 + 3.4 = 30 m of 300 m/s: SD.
        {"thicknesses summing to 30 m",
         "thickness,vs\n2.1,300\n11.5,300\n1,300\n8.2,300\n3.8,300\n3.4,300\n",
         false,
         "SD",
         {}},
        {"a log to 29.9996 m", "bottom,vs\n29.9996,300\n", false, "SD", {"30.00     300.0"}},
        {"a log to 29.999 m", "bottom,vs\n29.999,300\n", false, "", {"the log reaches 29.999 m"}},
        // Peat from 1.4 to 4.4 m: 3 m, not more than 3 m: SC.
        {"3 m of peat",
         "bottom,vs,special\n1.4,400,\n4.4,400,peat\n30,400,\n",
         false,
         "SC",
         {"Site class: SC"},
         {"SF:"}},
        {"3.001 m of peat",
         "bottom,vs,special\n1.4,400,\n4.401,400,peat\n30,400,\n",
         false,
         "SF",
         {"SF: 3.001 m of peat or highly organic clay, more than 3 m."}},
        // PI 80 from 0.8 to 8.3 m: 7.5 m, not more than 7.5 m: SC.
        {"7.5 m of PI 80",
         "bottom,vs,PI\n0.8,400,\n8.3,400,80\n30,400,\n",
         false,
         "SC",
         {"Site class: SC"},
         {"SF:"}},
        // Soft clay from 1.4 to 4.4 m: 3 m, not more than 3 m: SC.
        {"3 m of soft clay",
         "bottom,vs,su,PI,w,soil\n1.4,400,,,,\n4.4,400,20,30,50,cohesive\n30,400,,,,\n",
         false,
         "SC",
         {"Site class: SC"},
         {"SE:"}},
    };
    for (const Case& c : cases) {
        std::string code;
        const std::string text = classified(c, code);
        EXPECT_EQ(code, c.code) << c.what << "\n" << text;
        for (const std::string& part : c.contains)
            EXPECT_NE(text.find(part), std::string::npos) << c.what << ": " << part << "\n" << text;
        for (const std::string& part : c.lacks)
            EXPECT_EQ(text.find(part), std::string::npos) << c.what << ": " << part << "\n" << text;
    }
}

// A last layer taken on to 30 m is part of the profile for every rule, and the report says so;
// an average that leaves out layers says which and why; vs measured in some layers is not "no
// vs"; long lists of layers are ranges.
TEST(SoilBounds, TheReportSaysWhatTheProfileAndTheAveragesTake) {
    const Case cases[] = {
        // 2 m of PI 80 clay taken on to 30 m: 30 m of it, more than 7.5 m: SF.
        {"PI 80 taken on",
         "bottom,vs,PI\n2,400,80\n",
         true,
         "SF",
         {"SF: 30 m of very high plasticity clay (PI > 75), more than 7.5 m.",
          "The log ends at 2 m: its last layer, layer 1, is taken to go on to 30 m"}},
        // 2 m of peat taken on to 30 m: SF.
        {"peat taken on",
         "bottom,vs,special\n2,400,peat\n",
         true,
         "SF",
         {"SF: 30 m of peat or highly organic clay, more than 3 m."}},
        // 0-10 m vs 200, 10-20 m vs 400 taken on: vs = 30 / (10/200 + 20/400) = 300: SD.
        {"vs taken on",
         "bottom,vs\n10,200\n20,400\n",
         true,
         "SD",
         {"    300.0 m/s", "The log ends at 20 m: its last layer, layer 2, is taken to go on"}},
        // Sand N 20 over a layer of N 30 of unknown soil: Nch = 20 (SD), N = 30 / (10/20 +
        // 20/30) = 25.7 (SD): SD; Nch leaves out layer 2.
        {"soil not given",
         "bottom,N,soil\n10,20,pasir\n30,30,\n",
         false,
         "SD",
         {"Average Nch leaves out layer 2: N is given, but not whether the soil is cohesive or "
          "cohesionless."},
         {"Average su leaves out"}},
        // vs in layer 1 only; N = 20 throughout (SD) governs.
        {"vs in part",
         "bottom,vs,N\n10,400,20\n30,,20\n",
         false,
         "SD",
         {"Site class: SD (average N governs: vs is not given for layer 2)"},
         {"no vs was measured"}},
        {"vs in layers 1-5 only",
         "bottom,vs,N\n1,300,20\n2,300,20\n3,300,20\n4,300,20\n5,300,20\n6,,20\n7,,20\n8,,20\n"
         "9,,20\n30,,20\n",
         false,
         "SD",
         {"(vs is not given for layers 6-10)"}},
        {"liquefiable layers 1-3",
         "bottom,vs,special\n1,300,liquefiable\n2,300,liquefiable\n3,300,liquefiable\n30,300,\n",
         false,
         "SF",
         {"  SF: layers 1-3 are liquefiable.\n"},
         {"SF: layer 2"}},
    };
    for (const Case& c : cases) {
        std::string code;
        const std::string text = classified(c, code);
        EXPECT_EQ(code, c.code) << c.what << "\n" << text;
        for (const std::string& part : c.contains)
            EXPECT_NE(text.find(part), std::string::npos) << c.what << ": " << part << "\n" << text;
        for (const std::string& part : c.lacks)
            EXPECT_EQ(text.find(part), std::string::npos) << c.what << ": " << part << "\n" << text;
    }
}

// The batch's dialects: Excel's "sep=" first line, tabs, with a decimal point or comma.
TEST(SoilBounds, LogsInTheBatchsDialects) {
    const Case cases[] = {
        // vs 300.5: SD.
        {"sep=;", "sep=;\nbottom;vs\n30;300,5\n", false, "SD", {"    300.5 m/s"}},
        {"sep=, with a byte order mark",
         "\xEF\xBB\xBFsep=,\r\nbottom,vs\r\n30,300.5\r\n",
         false,
         "SD",
         {"    300.5 m/s"}},
        // vs 1500.5, more than 1500: SA.
        {"tabs, decimal comma", "bottom\tvs\tN\n30\t1500,5\t20\n", false, "SA", {"   1500.5 m/s"}},
        {"tabs, decimal point", "Bottom\tVS\n10\t200\n30\t400\n", false, "SD", {}},
    };
    for (const Case& c : cases) {
        std::string code;
        const std::string text = classified(c, code);
        EXPECT_EQ(code, c.code) << c.what << "\n" << text;
        for (const std::string& part : c.contains)
            EXPECT_NE(text.find(part), std::string::npos) << c.what << ": " << part << "\n" << text;
    }
}

// A log of a million layers: the report grows by a line a layer, and no line with the log.
TEST(SoilBounds, ALongLogIsReportedInRanges) {
    constexpr int kLayers = 1000000;
    std::string log = "bottom,vs,N,soil,special\n";
    log.reserve(static_cast<std::size_t>(kLayers) * 24);
    for (int i = 1; i <= kLayers; ++i) {
        // 0.02 mm layers, the last reaching 20 m; vs and sand in every layer but the 10th;
        // every layer from the 500001st liquefiable.
        const bool odd = i % 10 == 0;
        log += std::to_string(i / 50000) + "." + std::to_string(100000 + i % 50000 * 2).substr(1) +
               (odd ? ",," : ",300,") + "20," + (odd ? "," : "pasir,") +
               (i > kLayers / 2 ? "liquefiable" : "") + "\n";
    }
    const SoilLogRead read = readSoilLog(log);
    ASSERT_TRUE(read.ok()) << read.error;
    ASSERT_EQ(read.layers.size(), static_cast<std::size_t>(kLayers));
    const SoilClassification result = classifySoilLog(read.layers, true);
    ASSERT_TRUE(result.ok()) << result.refusal;
    std::size_t lines = 0;
    std::size_t longest = 0;
    std::string tail;
    forEachSoilClassificationLine(result, "log.csv", [&](const std::string& line) {
        ++lines;
        longest = std::max(longest, line.size());
        if (lines > static_cast<std::size_t>(kLayers))
            tail += line + "\n";
    });
    EXPECT_LT(lines, static_cast<std::size_t>(kLayers) + 20);
    EXPECT_LT(longest, 200u) << tail;
    // 100000 layers lack vs, every tenth: the first ten and the count of the rest.
    EXPECT_NE(tail.find("(vs is not given for layers 10, 20, 30, 40, 50, 60, 70, 80, 90, 100 "
                        "and 99990 more)"),
              std::string::npos)
        << tail;
    EXPECT_NE(tail.find("  average N   =     20.0      layers 1-1000000 "), std::string::npos)
        << tail;
    EXPECT_NE(tail.find("SF: layers 500001-1000000 are liquefiable."), std::string::npos) << tail;
    EXPECT_NE(tail.find("Average Nch leaves out layers 10, 20, 30"), std::string::npos) << tail;
}

} // namespace
} // namespace kev
