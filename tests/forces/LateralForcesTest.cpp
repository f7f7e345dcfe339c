#include "forces/LateralForces.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace kev {
namespace {

// Levels of equal story height h from the bottom, all of weight w but the roof's.
Building evenBuilding(int stories, double first, double h, double w, double roof) {
    Building building;
    for (int i = 0; i < stories; ++i)
        building.levels.push_back(
            {"L" + std::to_string(i + 1), first + h * i, i + 1 == stories ? roof : w});
    return building;
}

DesignCategory categoryOf(RiskCategory risk, double Ie, char fromSds, char fromSd1) {
    return DesignCategory{risk, Ie, fromSds, fromSd1, std::max(fromSds, fromSd1), false};
}

// A value worked by hand, to the digits written: checked to one part in a million.
void expectWorked(double actual, double worked, const std::string& what) {
    EXPECT_NEAR(actual, worked, 1e-6 * std::abs(worked) + 1e-9) << what;
}

struct LevelCheck {
    std::size_t index; // from the bottom, 0 first
    double Cvx;
    double Fx;
    double Vx;
    double Mx;
};

struct DirectionWorked {
    HeightLimit limit;
    bool permitted;
    double Ct;
    double x;
    double TaHeight;
    double Ta;
    double Cu;
    PeriodSource source;
    double T;
    double CsCap;
    double Cs;
    CsGoverning governing;
    double V;
    double k;
    std::vector<LevelCheck> levels;
    double baseMoment;
    double rsaScale; // 0: no modal base shear given
};

struct WorkedBuilding {
    const char* name;
    ForceInput input;
    double W;
    double Ts;
    bool always;
    bool belowLimitX;
    bool belowLimitY;
    DirectionWorked x;
    DirectionWorked y;
};

constexpr HeightLimit kTB{HeightLimitKind::NoLimit, 0.0};
constexpr HeightLimit kTI{HeightLimitKind::NotPermitted, 0.0};

std::vector<WorkedBuilding> workedBuildings() {
    std::vector<WorkedBuilding> rows;

    // 1. A low-rise frame in category B. SDS 0.30 (B: 0.167 to 0.33), SD1 0.12 (B: 0.067 to
    //    0.133), S1 0.10, TL 6 s, risk category II (Ie 1). Levels at 4, 8 and 12 m, weights 800,
    //    800 and 600 kN: W = 2200 kN. Ta from the stories asked for.
    //    Cu: SD1 0.12 lies between 0.1 (1.7) and 0.15 (1.6): 1.7 - 0.1 * 0.02 / 0.05 = 1.66.
    //    X, C.6 (intermediate RC moment frame, R 5, TB in B): a concrete moment frame of 3 stories
    //    of 4 m, so Ta = 0.1 N = 0.3 s (Ct hn^x = 0.0466 * 12^0.9 = 0.0466 * 9.3597257 = 0.4361632
    //    is not used). T = Ta = 0.3. Cs = SDS / (R / Ie) = 0.30 / 5 = 0.06; the cap
    //    SD1 / (T R) = 0.12 / 1.5 = 0.08 is above it; the floor max(0.044 * 0.3, 0.01) = 0.0132
    //    below: SDS governs. V = 0.06 * 2200 = 132 kN. k = 1 (T <= 0.5).
    //    wi hi = 3200, 6400, 7200, sum 16800: Cvx = 4/21 = 0.1904762, 8/21 = 0.3809524,
    //    9/21 = 0.4285714; Fx = 132 Cvx = 176/7 = 25.142857, 352/7 = 50.285714, 396/7 = 56.571429.
    //    Vx from the top: 396/7 = 56.571429, 748/7 = 106.857143, 924/7 = 132.
    //    Mx: at 12 m 0; at 8 m 396/7 * 4 = 226.285714; at 4 m 396/7 * 8 + 352/7 * 4 = 4576/7 =
    //    653.714286; at the base 4576/7 + 924/7 * 4 = 8272/7 = 1181.714286.
    //    Y, B.4 (special RC shear walls of a building frame, R 6): no moment frame, so Ta is
    //    Ct hn^x = 0.0488 * 12^0.75 = 0.0488 * 6.4474196 = 0.3146341 s. Cs = 0.30 / 6 = 0.05, cap
    //    0.12 / (0.3146341 * 6) = 0.0635659: SDS governs. V = 110 kN, k = 1, each value of X's
    //    times 110 / 132 = 5/6: Fx = 20.952381 at 4 m, 47.142857 at 12 m; Mx at 4 m
    //    653.714286 * 5/6 = 544.761905, at the base 1181.714286 * 5/6 = 984.761905.
    //    Category B: the procedure is always permitted. Ts = 0.12 / 0.30 = 0.4, 3.5 Ts = 1.4.
    {
        WorkedBuilding row{"low-rise frame, category B", {}, 2200, 0.4, true, true, true, {}, {}};
        ForceInput& in = row.input;
        in.Sds = 0.30;
        in.Sd1 = 0.12;
        in.S1 = 0.10;
        in.TL = 6;
        in.category = categoryOf(RiskCategory::II, 1.0, 'B', 'B');
        in.building.levels = {{"1", 4, 800}, {"2", 8, 800}, {"Atap", 12, 600}};
        in.x.systemCode = "C.6";
        in.y.systemCode = "B.4";
        in.taFromStories = true;
        row.x = {kTB,
                 true,
                 0.0466,
                 0.9,
                 0.4361632,
                 0.3,
                 1.66,
                 PeriodSource::Approximate,
                 0.3,
                 0.08,
                 0.06,
                 CsGoverning::Sds,
                 132,
                 1,
                 {{0, 0.1904762, 25.142857, 132, 653.714286},
                  {1, 0.3809524, 50.285714, 106.857143, 226.285714},
                  {2, 0.4285714, 56.571429, 56.571429, 0}},
                 1181.714286,
                 0};
        row.y = {
            kTB,
            true,
            0.0488,
            0.75,
            0.3146341,
            0.3146341,
            1.66,
            PeriodSource::Approximate,
            0.3146341,
            0.0635659,
            0.05,
            CsGoverning::Sds,
            110,
            1,
            {{0, 0.1904762, 20.952381, 110, 544.761905}, {2, 0.4285714, 47.142857, 47.142857, 0}},
            984.761905,
            0};
        rows.push_back(row);
    }

    // 2. A 10-story special RC moment frame (C.5: R 8, TB everywhere) on site class SD in
    //    category D: SDS 0.8, SD1 0.5, S1 0.35, TL 20 s, risk II. The first story 4.5 m, the nine
    //    above 3.5 m: levels at 4.5, 8, ..., 36 m; 6000 kN each, the roof 4500: W = 58500 kN.
    //    Ta = 0.0466 * 36^0.9 = 0.0466 * 25.157776 = 1.1723524 s; Cu = 1.4 (SD1 >= 0.4).
    //    X: the analysis gave 2.0 s, above Cu Ta = 1.6412933: T = 1.6412933. Cs = 0.8 / 8 = 0.1,
    //    cap 0.5 / (1.6412933 * 8) = 0.5 / 13.130347 = 0.0380797 (T <= TL), floor
    //    max(0.044 * 0.8, 0.01) = 0.0352: the period cap governs. V = 0.0380797 * 58500 =
    //    2227.664 kN. k = 1 + (1.6412933 - 0.5) / 2 = 1.5706467.
    //    wi hi^k: 4.5^k = 10.616126 -> 63696.755; 8^k = 26.208084 -> 157248.50;
    //    11.5^k = 46.342720 -> 278056.32; 15^k = 70.343474 -> 422060.84; 18.5^k = 97.786532 ->
    //    586719.19; 22^k = 128.37241 -> 770234.47; 25.5^k = 161.87420 -> 971245.21;
    //    29^k = 198.11189 -> 1188671.32; 32.5^k = 236.93791 -> 1421627.46; 36^k = 278.22832 * 4500
    //    -> 1252027.42; sum 7111587.5.
    //    Roof: Cvx = 1252027.42 / 7111587.5 = 0.1760546, Fx = 392.1904 = Vx, Mx 0.
    //    First level: Cvx = 63696.755 / 7111587.5 = 0.00895676, Fx = 19.952643, Vx = V, Mx = the
    //    forces above times their height over 4.5 m = 49299.824; base moment sum Fi hi = 59324.312.
    //    The modal base shear 1500 kN is below V: scaled by 2227.664 / 1500 = 1.4851093.
    //    Y: no analysis period: T = Ta = 1.1723524. Cap 0.5 / (1.1723524 * 8) = 0.5 / 9.378819 =
    //    0.0533116: governs; V = 0.0533116 * 58500 = 3118.7296 kN; k = 1 + 0.6723524 / 2 =
    //    1.3361762. hi^k from 4.5 m up: 7.461171, 16.094865, 26.138412, 37.279076, 49.336086,
    //    62.188949, 75.750499, 89.954187, 104.747229 (each * 6000) and 120.086543 (* 4500):
    //    sum 3354092.3. The first level: Cvx = 44767.03 / 3354092.3 = 0.01334699, Fx = 41.625644,
    //    Mx = 66804.518; the roof: Cvx = 540389.44 / 3354092.3 = 0.1611135, Fx = 502.46934; the
    //    base moment 80838.801. The modal 2500 kN scales by 3118.7296 / 2500 = 1.2474918.
    //    Ts = 0.5 / 0.8 = 0.625, 3.5 Ts = 2.1875: both periods below.
    {
        WorkedBuilding row{"10-story RC moment frame on SD, category D",
                           {},
                           58500,
                           0.625,
                           false,
                           true,
                           true,
                           {},
                           {}};
        ForceInput& in = row.input;
        in.Sds = 0.8;
        in.Sd1 = 0.5;
        in.S1 = 0.35;
        in.TL = 20;
        in.category = categoryOf(RiskCategory::II, 1.0, 'D', 'D');
        in.building = evenBuilding(10, 4.5, 3.5, 6000, 4500);
        in.x = {"C.5", 2.0, 1500};
        in.y = {"C.5", std::nullopt, 2500};
        row.x = {kTB,
                 true,
                 0.0466,
                 0.9,
                 1.1723524,
                 1.1723524,
                 1.4,
                 PeriodSource::CappedAnalysis,
                 1.6412933,
                 0.0380797,
                 0.0380797,
                 CsGoverning::PeriodCap,
                 2227.664,
                 1.5706467,
                 {{0, 0.00895676, 19.952643, 2227.664, 49299.824},
                  {9, 0.1760546, 392.1904, 392.1904, 0}},
                 59324.312,
                 1.4851093};
        row.y = {kTB,
                 true,
                 0.0466,
                 0.9,
                 1.1723524,
                 1.1723524,
                 1.4,
                 PeriodSource::Approximate,
                 1.1723524,
                 0.0533116,
                 0.0533116,
                 CsGoverning::PeriodCap,
                 3118.7296,
                 1.3361762,
                 {{0, 0.01334699, 41.625644, 3118.7296, 66804.518},
                  {9, 0.1611135, 502.46934, 502.46934, 0}},
                 80838.801,
                 1.2474918};
        rows.push_back(row);
    }

    // 3. A tall dual system beyond TL: D.3 (special RC shear walls with special moment frames,
    //    R 7, TB), 60 stories of 4 m (hn = 240 m), 10000 kN each: W = 600000 kN. A soft site:
    //    SDS 0.4 (C), SD1 0.7 (D), S1 0.25, TL 4 s, risk II: category D.
    //    Ta = 0.0488 * 240^0.75 = 0.0488 * 60.975930 = 2.9756254 s; Cu = 1.4; Cu Ta = 4.1658755.
    //    X: the analysis gave 5.0 s: T = 4.1658755 > TL. Cs = 0.4 / 7 = 0.0571429; cap
    //    SD1 TL / (T^2 R) = 0.7 * 4 / (17.354519 * 7) = 2.8 / 121.48163 = 0.02304875; floor
    //    max(0.044 * 0.4, 0.01) = 0.0176: the long-period cap governs. V = 0.02304875 * 600000 =
    //    13829.251 kN. k = 2 (T >= 2.5). With equal weights, Cvx = i^2 / sum i^2 (i = 1..60,
    //    sum 60 * 61 * 121 / 6 = 73810): the roof 3600 / 73810 = 0.04877388, Fx = 674.50622; the
    //    first level 1 / 73810, Fx = 0.18736284. The base moment V * 4 * sum i^3 / sum i^2 =
    //    V * 4 * 3348900 / 73810 = V * 181.48760 = 2509837.6 kNm; at the first level less V * 4 m
    //    = 55317.005: 2454520.6.
    //    Y: no analysis period: T = 2.9756254 <= TL; cap 0.7 / (2.9756254 * 7) = 0.7 / 20.829378 =
    //    0.03360638 governs; V = 20163.829 kN; k = 2.
    //    Ts = 0.7 / 0.4 = 1.75, 3.5 Ts = 6.125: both below.
    {
        WorkedBuilding row{
            "tall dual system beyond TL", {}, 600000, 1.75, false, true, true, {}, {}};
        ForceInput& in = row.input;
        in.Sds = 0.4;
        in.Sd1 = 0.7;
        in.S1 = 0.25;
        in.TL = 4;
        in.category = categoryOf(RiskCategory::II, 1.0, 'C', 'D');
        in.building = evenBuilding(60, 4, 4, 10000, 10000);
        in.x = {"D.3", 5.0, std::nullopt};
        in.y = {"D.3", std::nullopt, std::nullopt};
        row.x = {kTB,
                 true,
                 0.0488,
                 0.75,
                 2.9756254,
                 2.9756254,
                 1.4,
                 PeriodSource::CappedAnalysis,
                 4.1658755,
                 0.02304875,
                 0.02304875,
                 CsGoverning::LongCap,
                 13829.251,
                 2,
                 {{0, 1.0 / 73810, 0.18736284, 13829.251, 2454520.6},
                  {59, 0.04877388, 674.50622, 674.50622, 0}},
                 2509837.6,
                 0};
        row.y = {kTB,
                 true,
                 0.0488,
                 0.75,
                 2.9756254,
                 2.9756254,
                 1.4,
                 PeriodSource::Approximate,
                 2.9756254,
                 0.03360638,
                 0.03360638,
                 CsGoverning::PeriodCap,
                 20163.829,
                 2,
                 {{59, 0.04877388, 20163.829 * 3600 / 73810, 20163.829 * 3600 / 73810, 0}},
                 20163.829 * 181.48760,
                 0};
        rows.push_back(row);
    }

    // 4. A site with S1 >= 0.6 g where 0.5 S1 / (R / Ie) governs: SDS 0.9, SD1 0.4, S1 0.65
    //    (below 0.75: the category comes from SDS and SD1, D), TL 8 s, risk II. C.1 (steel special
    //    moment frame, R 8, TB), 20 stories of 4 m (hn = 80 m), 5000 kN each: W = 100000 kN.
    //    Ta = 0.0724 * 80^0.8 = 0.0724 * 33.302128 = 2.4110741 s; Cu = 1.4; Cu Ta = 3.3755037.
    //    X: the analysis gave 3.0 s, below Cu Ta: T = 3.0. Cs = 0.9 / 8 = 0.1125; cap
    //    0.4 / (3 * 8) = 1/60; floors 0.044 * 0.9 = 0.0396 and 0.5 * 0.65 / 8 = 0.040625:
    //    the near-fault floor governs. V = 4062.5 kN; k = 2. Cvx = i^2 / sum i^2 (sum of 1..20 is
    //    2870): the roof 400 / 2870 = 0.1393728, Fx = 566.20209; the first level
    //    Fx = 4062.5 / 2870 = 1.4155052. The moment at the 19th level 566.20209 * 4 = 2264.8084;
    //    at the base V * 4 * sum i^3 / sum i^2 = 4062.5 * 4 * 44100 / 2870 = 249695.12.
    //    Y: the analysis gave 4.0 s, above Cu Ta: T = 3.3755037; cap 0.4 / (3.3755037 * 8) =
    //    0.0148126, and the near-fault floor governs again: Cs = 0.040625, V = 4062.5.
    //    Ts = 0.4 / 0.9 = 0.4444444, 3.5 Ts = 1.5555556: both periods above.
    {
        WorkedBuilding row{
            "S1 >= 0.6 g, the 0.5 S1 floor", {}, 100000, 0.4444444, false, false, false, {}, {}};
        ForceInput& in = row.input;
        in.Sds = 0.9;
        in.Sd1 = 0.4;
        in.S1 = 0.65;
        in.TL = 8;
        in.category = categoryOf(RiskCategory::II, 1.0, 'D', 'D');
        in.building = evenBuilding(20, 4, 4, 5000, 5000);
        in.x = {"C.1", 3.0, std::nullopt};
        in.y = {"C.1", 4.0, std::nullopt};
        row.x = {
            kTB,
            true,
            0.0724,
            0.8,
            2.4110741,
            2.4110741,
            1.4,
            PeriodSource::Analysis,
            3.0,
            1.0 / 60,
            0.040625,
            CsGoverning::NearFault,
            4062.5,
            2,
            {{0, 1.0 / 2870, 1.4155052, 4062.5, 249695.12 - 4062.5 * 4},
             {18, 361.0 / 2870, 4062.5 * 361 / 2870, 566.20209 + 4062.5 * 361 / 2870, 2264.8084},
             {19, 0.1393728, 566.20209, 566.20209, 0}},
            249695.12,
            0};
        row.y = row.x;
        row.y.source = PeriodSource::CappedAnalysis;
        row.y.T = 3.3755037;
        row.y.CsCap = 0.0148126;
        rows.push_back(row);
    }

    // 5. Systems not permitted: SDS 0.6, SD1 0.3, S1 0.25, TL 6 s, risk III (Ie 1.25): category D.
    //    13 stories of 4 m (hn = 52 m), 4000 kN each, the roof 3000: W = 51000 kN. Ta from the
    //    stories asked for, and refused in both directions.
    //    X, C.6 (intermediate RC moment frame, R 5): TI in D. A moment frame, but of 13 stories:
    //    Ta = 0.0466 * 52^0.9 = 0.0466 * 35.027005 = 1.6322585 s. R / Ie = 4; Cs = 0.6 / 4 = 0.15,
    //    cap 0.3 / (1.6322585 * 4) = 0.0459486, floor 0.044 * 0.6 * 1.25 = 0.033: the cap
    //    governs; V = 0.0459486 * 51000 = 2343.3789 kN; k = 1 + 1.1322585 / 2 = 1.5661292.
    //    Y, B.4 (special RC shear walls, R 6): limited to 48 m in D, and hn is 52: not permitted.
    //    Not a moment frame: Ta = 0.0488 * 52^0.75 = 0.0488 * 19.364331 = 0.9449794 s. R / Ie =
    //    4.8; cap 0.3 / (0.9449794 * 4.8) = 0.0661390 governs; V = 3373.0895 kN;
    //    k = 1 + 0.4449794 / 2 = 1.2224897.
    //    Ts = 0.5, 3.5 Ts = 1.75: both below.
    {
        WorkedBuilding row{"systems not permitted", {}, 51000, 0.5, false, true, true, {}, {}};
        ForceInput& in = row.input;
        in.Sds = 0.6;
        in.Sd1 = 0.3;
        in.S1 = 0.25;
        in.TL = 6;
        in.category = categoryOf(RiskCategory::III, 1.25, 'D', 'D');
        in.building = evenBuilding(13, 4, 4, 4000, 3000);
        in.x.systemCode = "C.6";
        in.y.systemCode = "B.4";
        in.taFromStories = true;
        row.x = {kTI,       false,     0.0466,    0.9,
                 1.6322585, 1.6322585, 1.4,       PeriodSource::Approximate,
                 1.6322585, 0.0459486, 0.0459486, CsGoverning::PeriodCap,
                 2343.3789, 1.5661292, {},        0,
                 0};
        row.y = {{HeightLimitKind::Metres, 48},
                 false,
                 0.0488,
                 0.75,
                 0.9449794,
                 0.9449794,
                 1.4,
                 PeriodSource::Approximate,
                 0.9449794,
                 0.0661390,
                 0.0661390,
                 CsGoverning::PeriodCap,
                 3373.0895,
                 1.2224897,
                 {},
                 0,
                 0};
        rows.push_back(row);
    }
    return rows;
}

void expectDirection(const DirectionForces& got, const DirectionWorked& worked,
                     const std::string& what) {
    EXPECT_EQ(got.permission.limit, worked.limit) << what;
    EXPECT_EQ(got.permission.permitted, worked.permitted) << what;
    expectWorked(got.Ct, worked.Ct, what + " Ct");
    expectWorked(got.x, worked.x, what + " x");
    expectWorked(got.TaHeight, worked.TaHeight, what + " Ct hn^x");
    expectWorked(got.Ta, worked.Ta, what + " Ta");
    expectWorked(got.Cu, worked.Cu, what + " Cu");
    EXPECT_EQ(got.periodSource, worked.source) << what;
    expectWorked(got.T, worked.T, what + " T");
    expectWorked(got.CsCap, worked.CsCap, what + " Cs cap");
    expectWorked(got.Cs, worked.Cs, what + " Cs");
    EXPECT_EQ(got.csGoverning, worked.governing) << what;
    expectWorked(got.V, worked.V, what + " V");
    expectWorked(got.k, worked.k, what + " k");
    for (const LevelCheck& level : worked.levels) {
        ASSERT_LT(level.index, got.levels.size()) << what;
        const LevelForces& g = got.levels[level.index];
        const std::string at = what + " level " + std::to_string(level.index + 1);
        if (level.Cvx > 0.0) {
            expectWorked(g.Cvx, level.Cvx, at + " Cvx");
            expectWorked(g.Fx, level.Fx, at + " Fx");
        }
        expectWorked(g.Vx, level.Vx, at + " Vx");
        expectWorked(g.Mx, level.Mx, at + " Mx");
    }
    if (worked.baseMoment > 0.0)
        expectWorked(got.baseMoment, worked.baseMoment, what + " base moment");
    if (worked.rsaScale > 0.0) {
        ASSERT_TRUE(got.rsaScale.has_value()) << what;
        expectWorked(*got.rsaScale, worked.rsaScale, what + " modal scale");
    } else {
        EXPECT_FALSE(got.rsaScale.has_value()) << what;
    }
}

TEST(LateralForces, WorkedBuildings) {
    for (const WorkedBuilding& row : workedBuildings()) {
        const LateralForcesRun run = computeLateralForces(row.input);
        ASSERT_TRUE(run.ok()) << row.name;
        const LateralForces& f = run.forces;
        expectWorked(f.hn, row.input.building.levels.back().elevation, row.name);
        EXPECT_EQ(f.stories, static_cast<int>(row.input.building.levels.size())) << row.name;
        expectWorked(f.W, row.W, std::string(row.name) + " W");
        expectWorked(f.EvCoefficient, 0.2 * row.input.Sds, std::string(row.name) + " 0.2 SDS");
        EXPECT_EQ(f.category, row.input.category.governing) << row.name;
        EXPECT_EQ(f.elf.always, row.always) << row.name;
        expectWorked(f.elf.Ts, row.Ts, std::string(row.name) + " Ts");
        expectWorked(f.elf.periodLimit, 3.5 * row.Ts, std::string(row.name) + " 3.5 Ts");
        EXPECT_EQ(f.elf.belowLimitX, row.belowLimitX) << row.name;
        EXPECT_EQ(f.elf.belowLimitY, row.belowLimitY) << row.name;
        expectDirection(f.x, row.x, std::string(row.name) + " X");
        expectDirection(f.y, row.y, std::string(row.name) + " Y");
        // Over the height the forces add up to V and the shear at the base is V in each
        // direction.
        for (const DirectionForces* d : {&f.x, &f.y}) {
            double sumCvx = 0.0;
            for (const LevelForces& level : d->levels)
                sumCvx += level.Cvx;
            EXPECT_NEAR(sumCvx, 1.0, 1e-12) << row.name;
            expectWorked(d->levels.front().Vx, d->V, std::string(row.name) + " base shear");
        }
    }
}

// The story rule of Ta = 0.1 N and the reason it is not taken.
TEST(LateralForces, TaFromStories) {
    const struct {
        const char* code;
        std::vector<double> elevations;
        std::optional<StoryRuleBar> bar;
        double Ta;
    } cases[] = {
        // Stories of 3.1 and 3 m: 6.1 - 3.1 is 2.9999999999999996 in doubles, and a story of
        // 3 m to the millimetre. 0.1 * 3 = 0.3 s.
        {"C.5", {3.1, 6.1, 9.1}, std::nullopt, 0.3},
        // A steel moment frame alone qualifies as well: 0.1 * 2.
        {"C.1", {4.0, 8.0}, std::nullopt, 0.2},
        // A story of 2.9 m: Ta = 0.0466 * 5.9^0.9 = 0.0466 * 4.9404534 = 0.2302251.
        {"C.5", {3.0, 5.9}, StoryRuleBar::StoryBelow3m, 0.2302251},
        // A dual system is no moment frame alone: 0.0488 * 8^0.75 = 0.0488 * 4.7568285 =
        // 0.2321332.
        {"D.3", {4.0, 8.0}, StoryRuleBar::NotMomentFrame, 0.2321332},
        // 13 stories of 3 m: 0.0466 * 39^0.9 = 0.0466 * 27.036978 = 1.2599232.
        {"C.5",
         {3, 6, 9, 12, 15, 18, 21, 24, 27, 30, 33, 36, 39},
         StoryRuleBar::OverTwelve,
         1.2599232},
    };
    for (const auto& c : cases) {
        ForceInput in;
        in.Sds = 0.8;
        in.Sd1 = 0.5;
        in.S1 = 0.3;
        in.TL = 6;
        in.category = categoryOf(RiskCategory::II, 1.0, 'D', 'D');
        for (const double e : c.elevations)
            in.building.levels.push_back({"", e, 100});
        in.x.systemCode = in.y.systemCode = c.code;
        in.taFromStories = true;
        const LateralForcesRun run = computeLateralForces(in);
        ASSERT_TRUE(run.ok()) << c.code;
        EXPECT_EQ(run.forces.x.storyBar, c.bar) << c.code << " " << c.elevations.size();
        EXPECT_EQ(run.forces.x.TaFromStories, !c.bar.has_value()) << c.code;
        expectWorked(run.forces.x.Ta, c.Ta, c.code);
        // Not asked for: Ct hn^x whatever the building.
        in.taFromStories = false;
        const LateralForcesRun plain = computeLateralForces(in);
        EXPECT_FALSE(plain.forces.x.storyBar.has_value());
        EXPECT_FALSE(plain.forces.x.TaFromStories);
        expectWorked(plain.forces.x.Ta, plain.forces.x.TaHeight, c.code);
    }
}

// The floors of Cs on a building of one level, where Cvx is 1 and the one force is V.
TEST(LateralForces, CsFloors) {
    const struct {
        const char* code;
        double Sds, Sd1, S1, TL, h, Tc;
        double Cs;
        CsGoverning governing;
    } cases[] = {
        // C.5 at 36 m: Ta = 1.1723524, Cu (SD1 0.08 <= 0.1) 1.7, T = Ta. Cs = 0.2 / 8 = 0.025,
        // cap 0.08 / (1.1723524 * 8) = 0.0085299, 0.044 * 0.2 = 0.0088: 0.01 governs.
        {"C.5", 0.2, 0.08, 0.05, 4, 36, 0, 0.01, CsGoverning::Absolute},
        // D.3 at 240 m, the analysis at 5 s: T = Cu Ta = 4.1658755 > TL = 4, cap
        // 0.4 * 4 / (17.354519 * 7) = 0.0131707, 0.044 * 0.6 = 0.0264 governs.
        {"D.3", 0.6, 0.4, 0.3, 4, 240, 5, 0.0264, CsGoverning::Minimum},
        // C.1 at 80 m: T = Ta = 2.4110741, cap 0.3 / (2.4110741 * 8) = 0.0155532, 0.044 * 0.5 =
        // 0.022. S1 = 0.5999999 is shown as 0.600000: its floor 0.5 * 0.5999999 / 8 =
        // 0.03749999375 governs; S1 = 0.599999 is below 0.6 as shown, and 0.022 governs.
        {"C.1", 0.5, 0.3, 0.5999999, 8, 80, 0, 0.03749999375, CsGoverning::NearFault},
        {"C.1", 0.5, 0.3, 0.599999, 8, 80, 0, 0.022, CsGoverning::Minimum},
    };
    for (const auto& c : cases) {
        ForceInput in;
        in.Sds = c.Sds;
        in.Sd1 = c.Sd1;
        in.S1 = c.S1;
        in.TL = c.TL;
        in.category = categoryOf(RiskCategory::II, 1.0, 'D', 'D');
        in.building.levels = {{"Atap", c.h, 1000}};
        in.x.systemCode = in.y.systemCode = c.code;
        if (c.Tc > 0)
            in.x.analysisPeriod = c.Tc;
        const LateralForcesRun run = computeLateralForces(in);
        ASSERT_TRUE(run.ok()) << c.code;
        const DirectionForces& x = run.forces.x;
        expectWorked(x.Cs, c.Cs, c.code);
        EXPECT_EQ(x.csGoverning, c.governing) << c.code;
        expectWorked(x.V, c.Cs * 1000, c.code);
        ASSERT_EQ(x.levels.size(), 1u);
        expectWorked(x.levels[0].Fx, c.Cs * 1000, c.code);
        EXPECT_EQ(x.levels[0].Mx, 0.0);
        expectWorked(x.baseMoment, c.Cs * 1000 * c.h, c.code);
    }
}

// A modal base shear at or above V is not scaled down.
TEST(LateralForces, ModalShearAboveVIsNotScaled) {
    ForceInput in;
    in.Sds = 0.30;
    in.Sd1 = 0.12;
    in.S1 = 0.10;
    in.TL = 6;
    in.category = categoryOf(RiskCategory::II, 1.0, 'B', 'B');
    in.building.levels = {{"1", 4, 800}, {"2", 8, 800}, {"Atap", 12, 600}};
    in.x = {"C.6", std::nullopt, 132.0}; // V is 132 kN (the first worked building)
    in.y = {"B.4", std::nullopt, 200.0};
    const LateralForcesRun run = computeLateralForces(in);
    ASSERT_TRUE(run.ok());
    EXPECT_EQ(run.forces.x.rsaScale, 1.0);
    EXPECT_EQ(run.forces.y.rsaScale, 1.0);
}

// Two stories of risk category II in category D: the row of Table 16 for low buildings.
TEST(LateralForces, LowBuildingRowOfTheProcedure) {
    const struct {
        RiskCategory risk;
        int stories;
        bool low;
    } cases[] = {
        {RiskCategory::I, 2, true},    {RiskCategory::II, 1, true},  {RiskCategory::II, 3, false},
        {RiskCategory::III, 2, false}, {RiskCategory::IV, 1, false},
    };
    for (const auto& c : cases) {
        ForceInput in;
        in.Sds = 0.8;
        in.Sd1 = 0.5;
        in.S1 = 0.3;
        in.TL = 6;
        in.category = categoryOf(c.risk, importanceFactor(c.risk), 'D', 'D');
        in.building = evenBuilding(c.stories, 3.5, 3.5, 500, 400);
        in.x.systemCode = in.y.systemCode = "C.5";
        const LateralForcesRun run = computeLateralForces(in);
        ASSERT_TRUE(run.ok());
        EXPECT_EQ(run.forces.elf.lowRiskTwoStories, c.low) << c.stories;
        EXPECT_FALSE(run.forces.elf.always);
    }
}

TEST(LateralForces, Refusals) {
    const auto good = [] {
        ForceInput in;
        in.Sds = 0.8;
        in.Sd1 = 0.5;
        in.S1 = 0.3;
        in.TL = 6;
        in.category = categoryOf(RiskCategory::II, 1.0, 'D', 'D');
        in.building.levels = {{"1", 4, 800}, {"2", 8, 700}};
        in.x.systemCode = in.y.systemCode = "C.5";
        return in;
    };
    ASSERT_TRUE(computeLateralForces(good()).ok());
    const struct {
        const char* what;
        void (*change)(ForceInput&);
        ForceRefusal refusal;
    } cases[] = {
        {"SDS 0",
         [](ForceInput& in) { in.Sds = 0; },
         {ForceRefusalCode::DesignValuesInvalid, Direction::X, {0, 0.5, 0.3, 6, 1}, ""}},
        {"S1 below 0",
         [](ForceInput& in) { in.S1 = -0.1; },
         {ForceRefusalCode::DesignValuesInvalid, Direction::X, {0.8, 0.5, -0.1, 6, 1}, ""}},
        {"TL 0",
         [](ForceInput& in) { in.TL = 0; },
         {ForceRefusalCode::DesignValuesInvalid, Direction::X, {0.8, 0.5, 0.3, 0, 1}, ""}},
        {"no levels",
         [](ForceInput& in) { in.building.levels.clear(); },
         {ForceRefusalCode::NoLevels, Direction::X, {}, ""}},
        {"a weight of 0",
         [](ForceInput& in) { in.building.levels[1].weight = 0; },
         {ForceRefusalCode::LevelInvalid, Direction::X, {2, 8, 0, 4}, ""}},
        {"an elevation that falls",
         [](ForceInput& in) { in.building.levels[1].elevation = 3; },
         {ForceRefusalCode::LevelInvalid, Direction::X, {2, 3, 700, 4}, ""}},
        {"a level at the base",
         [](ForceInput& in) { in.building.levels[0].elevation = 0; },
         {ForceRefusalCode::LevelInvalid, Direction::X, {1, 0, 800, 0}, ""}},
        {"an unknown system in Y",
         [](ForceInput& in) { in.y.systemCode = "C.13"; },
         {ForceRefusalCode::UnknownSystem, Direction::Y, {}, "C.13"}},
        {"a period of 0 in X",
         [](ForceInput& in) { in.x.analysisPeriod = 0.0; },
         {ForceRefusalCode::PeriodInvalid, Direction::X, {0}, ""}},
        {"a modal shear below 0 in Y",
         [](ForceInput& in) { in.y.rsaShear = -5.0; },
         {ForceRefusalCode::RsaShearInvalid, Direction::Y, {-5}, ""}},
    };
    for (const auto& c : cases) {
        ForceInput in = good();
        c.change(in);
        const LateralForcesRun run = computeLateralForces(in);
        ASSERT_FALSE(run.ok()) << c.what;
        EXPECT_EQ(*run.refusal, c.refusal) << c.what;
    }
}

TEST(LateralForces, UpperLimitCoefficientAndExponent) {
    // Table 17, and the straight line between its rows.
    const std::pair<double, double> cu[] = {
        {0.05, 1.7},  {0.1, 1.7}, {0.125, 1.65}, {0.15, 1.6}, {0.175, 1.55}, {0.2, 1.5},
        {0.25, 1.45}, {0.3, 1.4}, {0.35, 1.4},   {0.4, 1.4},  {0.9, 1.4},
    };
    for (const auto& [Sd1, Cu] : cu)
        EXPECT_NEAR(upperLimitCoefficient(Sd1), Cu, 1e-12) << Sd1;
    const std::pair<double, double> k[] = {{0.2, 1.0},  {0.5, 1.0}, {1.0, 1.25}, {1.5, 1.5},
                                           {2.0, 1.75}, {2.5, 2.0}, {4.0, 2.0}};
    for (const auto& [T, exponent] : k)
        EXPECT_NEAR(distributionExponent(T), exponent, 1e-12) << T;
    // Table 18.
    const struct {
        PeriodKind kind;
        double Ct, x;
    } coefficients[] = {{PeriodKind::SteelMomentFrame, 0.0724, 0.8},
                        {PeriodKind::ConcreteMomentFrame, 0.0466, 0.9},
                        {PeriodKind::SteelBracedEccentric, 0.0731, 0.75},
                        {PeriodKind::Other, 0.0488, 0.75}};
    for (const auto& c : coefficients) {
        EXPECT_EQ(periodCoefficients(c.kind).Ct, c.Ct);
        EXPECT_EQ(periodCoefficients(c.kind).x, c.x);
    }
}

} // namespace
} // namespace kev
