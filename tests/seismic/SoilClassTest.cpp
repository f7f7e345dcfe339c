#include "seismic/SoilClass.h"

#include "seismic/SiteClass.h"
#include "seismic/SoilLog.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kev {
namespace {

constexpr int kSB = 2, kSC = 3, kSD = 4;

// A layer down to `bottom` from the bottom of the one before.
struct Layer {
    double bottom;
    std::optional<double> vs, N, su, PI, w;
    SoilKind soil = SoilKind::Unknown;
    SpecialSoil special = SpecialSoil::None;
};

std::vector<SoilLayer> logOf(std::initializer_list<Layer> layers) {
    std::vector<SoilLayer> log;
    for (const Layer& l : layers)
        log.push_back({log.empty() ? 0.0 : log.back().bottom, l.bottom, l.vs, l.N, l.su, l.PI, l.w,
                       l.soil, l.special});
    return log;
}

constexpr auto kClay = SoilKind::Cohesive;
constexpr auto kSand = SoilKind::Cohesionless;

// Every bound of the table, on it and a step either side. Where the signs decide (vs < 175 is
// SE, N > 50 is SC), the bound goes where they say; where both classes name it (vs 350 and 750,
// su 100), to the softer class, marked.
TEST(SoilClass, EveryBoundOfTheTable) {
    const struct {
        SoilQuantity quantity;
        double value;
        int Kelas;
        bool shared;
    } cases[] = {
        {SoilQuantity::Vs, 174.9, kClassSE, false}, {SoilQuantity::Vs, 175, kSD, false},
        {SoilQuantity::Vs, 349.9, kSD, false},      {SoilQuantity::Vs, 350, kSD, true},
        {SoilQuantity::Vs, 350.1, kSC, false},      {SoilQuantity::Vs, 749.9, kSC, false},
        {SoilQuantity::Vs, 750, kSC, true},         {SoilQuantity::Vs, 750.1, kSB, false},
        {SoilQuantity::Vs, 1500, kSB, false},       {SoilQuantity::Vs, 1500.1, kClassSA, false},
        {SoilQuantity::N, 14.9, kClassSE, false},   {SoilQuantity::N, 15, kSD, false},
        {SoilQuantity::N, 50, kSD, false},          {SoilQuantity::N, 50.1, kSC, false},
        {SoilQuantity::N, 100, kSC, false},         {SoilQuantity::Su, 49.9, kClassSE, false},
        {SoilQuantity::Su, 50, kSD, false},         {SoilQuantity::Su, 100, kSD, true},
        {SoilQuantity::Su, 100.1, kSC, false},      {SoilQuantity::Su, 250, kSC, false},
    };
    for (const auto& c : cases) {
        const QuantityClass found = classOfQuantity(c.quantity, c.value);
        EXPECT_EQ(found.Kelas, c.Kelas) << c.value;
        EXPECT_EQ(found.onSharedBound, c.shared) << c.value;
    }
}

// Worked profiles; each expected average is computed by hand in its comment.
TEST(SoilClass, WorkedProfiles) {
    // Uniform clay, 30 m: N = 8, su = 40 kPa. Average N = 8 (SE), su = 40 (SE); no sand, so no
    // Nch; no vs. SE.
    {
        const auto r = classifySoilLog(logOf({{30, {}, 8, 40, 15, 30, kClay}}), false);
        ASSERT_TRUE(r.ok()) << r.refusal;
        EXPECT_DOUBLE_EQ(*r.N.value, 8);
        EXPECT_DOUBLE_EQ(*r.su.value, 40);
        EXPECT_FALSE(r.Nch.value);
        EXPECT_FALSE(r.vs.value);
        EXPECT_EQ(r.Kelas, kClassSE);
    }
    // Sand over clay: 0-10 m sand N = 60, 10-30 m clay N = 20, su = 60 kPa.
    // N = 30 / (10/60 + 20/20) = 25.714 (SD); Nch = 10 / (10/60) = 60 (SC);
    // su = 20 / (20/60) = 60 (SD). Nch and su disagree: the softer, SD; with N, SD.
    {
        const auto r = classifySoilLog(
            logOf({{10, {}, 60, {}, {}, {}, kSand}, {30, {}, 20, 60, {}, {}, kClay}}), false);
        ASSERT_TRUE(r.ok()) << r.refusal;
        EXPECT_NEAR(*r.N.value, 30.0 / (10.0 / 60 + 1), 1e-12);
        EXPECT_EQ(r.N.Kelas, kSD);
        EXPECT_DOUBLE_EQ(*r.Nch.value, 60);
        EXPECT_EQ(r.Nch.Kelas, kSC);
        EXPECT_EQ(r.Nch.layers.numbers(), "1");
        EXPECT_DOUBLE_EQ(*r.su.value, 60);
        EXPECT_EQ(r.su.Kelas, kSD);
        EXPECT_EQ(r.Kelas, kSD);
        ASSERT_EQ(r.rules.size(), 1u);
        EXPECT_EQ(r.rules[0], "Nch gives SC and su gives SD: the softer class counts.");
    }
    // Measured vs governs: 0-10 m vs 200, 10-30 m vs 500: vs = 30 / (10/200 + 20/500) = 333.3
    // (SD), though N = 60 throughout gives SC.
    {
        const auto r = classifySoilLog(logOf({{10, 200, 60}, {30, 500, 60}}), false);
        ASSERT_TRUE(r.ok()) << r.refusal;
        EXPECT_NEAR(*r.vs.value, 1000.0 / 3, 1e-9);
        EXPECT_EQ(r.N.Kelas, kSC);
        EXPECT_EQ(r.Kelas, kSD);
        EXPECT_EQ(r.governing, "average vs governs: it was measured");
    }
    // A log deeper than 30 m is cut there: 0-20 m vs 300, 20-50 m vs 1000:
    // vs = 30 / (20/300 + 10/1000) = 391.3 (SC).
    {
        const auto r = classifySoilLog(logOf({{20, 300}, {50, 1000}}), false);
        ASSERT_TRUE(r.ok()) << r.refusal;
        EXPECT_NEAR(*r.vs.value, 30.0 / (20.0 / 300 + 10.0 / 1000), 1e-9);
        EXPECT_EQ(r.layers.back().bottom, 30);
        EXPECT_EQ(r.Kelas, kSC);
    }
    // N above 100 counts as 100: 0-15 m N = 40, 15-30 m N = 1000:
    // N = 30 / (15/40 + 15/100) = 57.14 (SC). su above 250 as 250: clay su = 60 over su = 1000:
    // su = 30 / (15/60 + 15/250) = 96.77 (SD; 113.2 and SC without the limit).
    {
        const auto r = classifySoilLog(
            logOf({{15, {}, 40, 60, {}, {}, kClay}, {30, {}, 1000, 1000, {}, {}, kClay}}), false);
        ASSERT_TRUE(r.ok()) << r.refusal;
        EXPECT_NEAR(*r.N.value, 30.0 / (15.0 / 40 + 15.0 / 100), 1e-9);
        EXPECT_NEAR(*r.su.value, 30.0 / (15.0 / 60 + 15.0 / 250), 1e-9);
        EXPECT_EQ(r.su.Kelas, kSD);
        EXPECT_EQ(r.Kelas, kSD);
    }
    // A layer without vs: no average vs, and N decides.
    {
        const auto r = classifySoilLog(logOf({{10, 400, 20}, {30, {}, 20}}), false);
        ASSERT_TRUE(r.ok()) << r.refusal;
        EXPECT_FALSE(r.vs.value);
        EXPECT_EQ(r.vs.missing, "vs is not given for layer 2");
        EXPECT_EQ(r.Kelas, kSD);
    }
    // Nothing but depths: no average decides; SE, as the standard allows.
    {
        const auto r = classifySoilLog(logOf({{30}}), false);
        ASSERT_TRUE(r.ok()) << r.refusal;
        EXPECT_TRUE(r.undecided);
        EXPECT_EQ(r.Kelas, kClassSE);
    }
}

// A log that stops above 30 m is refused with its depth, unless its last layer is said to go on:
// 0-10 m vs 200, 10-20 m vs 400 taken to 30 m: vs = 30 / (10/200 + 20/400) = 300 (SD).
TEST(SoilClass, AShallowLogIsRefusedOrItsLastLayerGoesOn) {
    const auto log = logOf({{10, 200}, {20, 400}});
    const auto refused = classifySoilLog(log, false);
    EXPECT_FALSE(refused.ok());
    EXPECT_NE(refused.refusal.find("reaches 20 m"), std::string::npos) << refused.refusal;
    const auto extended = classifySoilLog(log, true);
    ASSERT_TRUE(extended.ok()) << extended.refusal;
    EXPECT_DOUBLE_EQ(*extended.vs.value, 300);
    EXPECT_EQ(extended.Kelas, kSD);
}

// The rules that override the averages, each just over and on its thickness. The base is a
// rock-like SC profile (vs 400 m/s) with the layer under test on top.
TEST(SoilClass, SoftClayAndSiteSpecificRules) {
    const struct {
        Layer top;
        double bottom; // the log's depth
        int Kelas;
    } cases[] = {
        {{3.5, 400, {}, 20, 30, 50, kClay}, 30, kClassSE}, // PI > 20, w >= 40 %, su < 25: SE
        {{3.0, 400, {}, 20, 30, 50, kClay}, 30, kSC},      // 3 m is not more than 3 m
        {{3.5, 400, {}, 20, 20, 50, kClay}, 30, kSC},      // PI of 20 is not above 20
        {{1.0, 400, {}, {}, {}, {}, kSand, SpecialSoil::Liquefiable}, 30, kClassSF},
        {{1.0, 400, {}, {}, {}, {}, kClay, SpecialSoil::Sensitive}, 30, kClassSF},
        {{1.0, 400, {}, {}, {}, {}, kSand, SpecialSoil::Collapsible}, 30, kClassSF},
        {{3.5, 400, {}, {}, {}, {}, kClay, SpecialSoil::Peat}, 30, kClassSF},
        {{3.0, 400, {}, {}, {}, {}, kClay, SpecialSoil::Peat}, 30, kSC},
        {{8.0, 400, {}, 80, 80, 30, kClay}, 30, kClassSF}, // PI > 75 over more than 7.5 m
        {{7.5, 400, {}, 80, 80, 30, kClay}, 30, kSC},
        {{36, 400, {}, 45, {}, {}, kClay}, 40, kClassSF}, // su < 50 over more than 35 m
        {{35, 400, {}, 45, {}, {}, kClay}, 40, kSC},
    };
    for (const auto& c : cases) {
        const auto r = classifySoilLog(logOf({c.top, {c.bottom, 400}}), false);
        ASSERT_TRUE(r.ok()) << r.refusal;
        EXPECT_EQ(r.Kelas, c.Kelas) << c.top.bottom << " m of " << soilKindName(c.top.soil) << " "
                                    << specialSoilName(c.top.special);
        EXPECT_EQ(r.rules.empty(), c.Kelas == kSC);
    }
}

// The CSV log: either dialect, English or Indonesian names, thickness or bottom; written and read
// back unchanged.
TEST(SoilLog, ReadsBothDialectsAndWritesWhatItReads) {
    const SoilLogRead comma = readSoilLog("Bottom,VS,N,su,PI,w,Soil,Special\n"
                                          "3,150,4,20,30,50,lempung,\n"
                                          "10.5,250,18,,,,pasir,liquefiable\n"
                                          "30,,,,,,,\n");
    ASSERT_TRUE(comma.ok()) << comma.error;
    const SoilLogRead semicolon = readSoilLog("\xEF\xBB\xBFtebal;vs;n;su;pi;w;tanah;khusus\r\n"
                                              "3;150;4;20;30;50;cohesive;\r\n"
                                              "\r\n"
                                              "7,5;250;18;;;;sand;likuifaksi\r\n"
                                              "19,5;;;;;;;\r\n");
    ASSERT_TRUE(semicolon.ok()) << semicolon.error;
    for (const auto* read : {&comma, &semicolon}) {
        const auto& layers = read->layers;
        ASSERT_EQ(layers.size(), 3u);
        EXPECT_EQ(layers[1].top, 3);
        EXPECT_EQ(layers[1].bottom, 10.5);
        EXPECT_EQ(layers[0].soil, SoilKind::Cohesive);
        EXPECT_EQ(layers[1].soil, SoilKind::Cohesionless);
        EXPECT_EQ(layers[1].special, SpecialSoil::Liquefiable);
        EXPECT_EQ(*layers[0].w, 50);
        EXPECT_FALSE(layers[1].su);
        EXPECT_EQ(layers[2].bottom, 30);
    }
    const SoilLogRead again = readSoilLog(soilLogText(comma.layers));
    ASSERT_TRUE(again.ok()) << again.error;
    EXPECT_EQ(soilLogText(again.layers), soilLogText(comma.layers));
}

// Bad logs are refused with the line and the rule; nothing is guessed.
TEST(SoilLog, BadLinesAreRefusedWithTheirLineAndRule) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"", "the log has no header line"},
        {"bottom,vs\n", "the log has no layer"},
        {"vs,N\n150,4\n", "line 1: the header names neither bottom (kedalaman) nor thickness"},
        {"bottom,thickness\n3,3\n", "line 1: the header names both bottom and thickness"},
        {"bottom,colour\n3,red\n", "line 1: unknown column 'colour'"},
        {"bottom,vs,VS\n3,1,1\n", "line 1: column 'VS' is named twice"},
        {"bottom,vs\n3,150\n2,200\n", "line 3: the bottom, 2 m, is not below the top, 3 m"},
        {"bottom,vs\n3,0\n", "line 2: vs must be a number above 0 in m/s, not '0'"},
        {"bottom,N\n3,-1\n", "line 2: N must be a number of 0 or more in blows per 30 cm"},
        {"bottom,su\n3,abc\n", "line 2: su must be a number of 0 or more in kPa, not 'abc'"},
        {"bottom,vs\n3,1,5\n", "line 2: field 3 has no column in the header"},
        {"bottom,soil\n3,rock\n", "line 2: soil is cohesive (lempung) or cohesionless (pasir)"},
        {"bottom,special\n3,x\n", "line 2: special is liquefiable, sensitive, collapsible or peat"},
        {"bottom,vs\n,150\n", "line 2: the layer's bottom is missing"},
        {"bottom;vs\n3,5;1,5\n", ""}, // decimal commas with semicolons: fine
    };
    for (const auto& c : cases) {
        const SoilLogRead read = readSoilLog(c.text);
        if (*c.error == '\0') {
            EXPECT_TRUE(read.ok()) << c.text << ": " << read.error;
            continue;
        }
        EXPECT_TRUE(read.error.starts_with(c.error)) << c.text << ": " << read.error;
        EXPECT_TRUE(read.layers.empty() || !read.ok());
    }
}

} // namespace
} // namespace kev
