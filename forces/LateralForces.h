// The equivalent lateral force procedure of SNI 1726:2019 section 7.8 (ASCE 7-16 section 12.8)
// for one building in its two directions: the approximate period and the period used, the seismic
// response coefficient Cs with the limit that governs it, the base shear V, and the forces, story
// shears and overturning moments over the height; beside them the vertical seismic load effect
// coefficient, the condition under which the procedure is permitted, and the factor that scales a
// modal response spectrum analysis to V.
#pragma once

#include "forces/Building.h"
#include "forces/StructuralSystem.h"
#include "seismic/DesignCategory.h"

#include <optional>
#include <string>
#include <vector>

namespace kev {

enum class Direction { X, Y };

// What the user gives for one direction.
struct DirectionInput {
    std::string systemCode;               // a number of the system table, "C.5"
    std::optional<double> analysisPeriod; // Tc from the user's model, s
    std::optional<double> rsaShear;       // the base shear of the modal response spectrum
                                          // analysis in this direction, kN
    bool operator==(const DirectionInput&) const = default;
};

struct ForceInput {
    // The design values of the site's class, as the run gives them.
    double Sds = 0.0; // g
    double Sd1 = 0.0; // g
    double S1 = 0.0;  // the mapped MCER at 1 s, g
    double TL = 0.0;  // s
    // The risk category, Ie and the governing design category letter ('A' to 'F').
    DesignCategory category;
    Building building;
    // Both directions: the programs give Y what X has where the user names one.
    DirectionInput x;
    DirectionInput y;
    // Ta = 0.1 N where section 7.8.2.1 allows it, in place of Ct hn^x.
    bool taFromStories = false;

    bool operator==(const ForceInput&) const = default;
};

// Why Ta = 0.1 N was not taken when asked for.
enum class StoryRuleBar {
    NotMomentFrame, // the system is not a steel or concrete moment frame alone
    OverTwelve,     // more than 12 stories
    StoryBelow3m,   // a story lower than 3 m
};

// The S1 from which Cs has the floor 0.5 S1 / (R / Ie) (section 7.8.1.1).
inline constexpr double kNearFaultFloorS1 = 0.6; // g

// Which of the bounds of section 7.8.1.1 gives Cs.
enum class CsGoverning {
    Sds,       // Cs = SDS / (R / Ie)
    PeriodCap, // SD1 / (T (R / Ie)), for T <= TL
    LongCap,   // SD1 TL / (T^2 (R / Ie)), for T > TL
    Minimum,   // 0.044 SDS Ie
    Absolute,  // 0.01
    NearFault, // 0.5 S1 / (R / Ie), where S1 >= 0.6 g
};

// Where the period T used comes from.
enum class PeriodSource {
    Approximate,    // no analysis period given: T = Ta
    Analysis,       // the analysis period, at most Cu Ta
    CappedAnalysis, // the analysis period was above Cu Ta: T = Cu Ta
};

struct LevelForces {
    std::string name;
    double elevation = 0.0; // hx, m
    double weight = 0.0;    // wx, kN
    double Cvx = 0.0;       // wx hx^k / sum wi hi^k
    double Fx = 0.0;        // Cvx V, kN
    double Vx = 0.0;        // the story shear below the level: the forces of it and above, kN
    double Mx = 0.0;        // the overturning moment at the level from the forces above it, kNm
};

struct DirectionForces {
    StructuralSystem system;
    SystemPermission permission; // at the site's design category and hn
    // The approximate period, section 7.8.2.1.
    double Ct = 0.0;
    double x = 0.0;
    double TaHeight = 0.0;                // Ct hn^x, s
    bool TaFromStories = false;           // Ta is 0.1 N
    std::optional<StoryRuleBar> storyBar; // why 0.1 N was asked for and not taken
    double Ta = 0.0;                      // the one used, s
    double Cu = 0.0;                      // Table 17, from SD1
    std::optional<double> analysisPeriod;
    PeriodSource periodSource = PeriodSource::Approximate;
    double T = 0.0; // s
    // Section 7.8.1.1.
    double CsSds = 0.0;                // SDS / (R / Ie)
    double CsCap = 0.0;                // the upper bound of T's branch
    double CsMinimum = 0.0;            // max(0.044 SDS Ie, 0.01)
    std::optional<double> CsNearFault; // 0.5 S1 / (R / Ie), where S1 >= 0.6 g
    double Cs = 0.0;
    CsGoverning csGoverning = CsGoverning::Sds;
    double V = 0.0; // Cs W, kN
    // Section 7.8.3.
    double k = 1.0;
    std::vector<LevelForces> levels; // from the bottom up, as the building's
    double baseMoment = 0.0;         // sum Fi hi, kNm
    // Section 7.9.1.4.1.
    std::optional<double> rsaShear; // kN
    std::optional<double> rsaScale; // V / Vrsa where Vrsa < V, else 1
};

// The condition of Table 16 (ASCE 7-16 Table 12.6-1) under which the equivalent lateral force
// procedure may be used. In design categories A to C it always may; in D to F the table lets it
// for buildings of risk category I or II of at most two stories, for structures of light frame
// construction, for regular structures with T < 3.5 Ts, and for irregular ones with T < 3.5 Ts
// whose irregularities are only certain types. The regularity is the user's to state: this says
// the numbers.
struct ElfCondition {
    char category = 'A';
    bool always = true;             // category A, B or C
    bool lowRiskTwoStories = false; // risk category I or II and at most two stories
    double Ts = 0.0;                // SD1 / SDS, s
    double periodLimit = 0.0;       // 3.5 Ts, s
    double TX = 0.0;                // the period used in X, s
    double TY = 0.0;                // and in Y
    bool belowLimitX = false;       // TX < 3.5 Ts
    bool belowLimitY = false;
};

struct LateralForces {
    double hn = 0.0; // m
    int stories = 0; // N, the levels above the base
    double W = 0.0;  // kN
    double Ie = 1.0;
    char category = 'A';
    double EvCoefficient = 0.0; // 0.2 SDS: Ev = 0.2 SDS D
    ElfCondition elf;
    DirectionForces x;
    DirectionForces y;
};

// What computeLateralForces refuses, and the numbers that say why. The words live with the
// outputs' words.
enum class ForceRefusalCode {
    DesignValuesInvalid, // values: SDS, SD1, S1, TL, Ie (one of them not a positive number; S1
                         // may be 0)
    NoLevels,            // the building has no level
    LevelInvalid,        // values: the level's number from 1, its elevation (m), its weight
                         // (kN), the elevation below it (m); an elevation that does not rise, or
                         // a weight not above 0
    UnknownSystem,       // field: the code given
    PeriodInvalid,       // values: the analysis period; not above 0
    RsaShearInvalid,     // values: the base shear; not above 0
};

struct ForceRefusal {
    ForceRefusalCode code;
    Direction direction = Direction::X; // for the codes of one direction
    std::vector<double> values;
    std::string field;

    bool operator==(const ForceRefusal&) const = default;
};

struct LateralForcesRun {
    LateralForces forces;
    std::optional<ForceRefusal> refusal;

    bool ok() const { return !refusal.has_value(); }
};

LateralForcesRun computeLateralForces(const ForceInput& input);

// The parts of the procedure, each after its clause.

// Table 18: Ct and x of a system's kind, hn in metres.
struct PeriodCoefficients {
    double Ct;
    double x;
};
PeriodCoefficients periodCoefficients(PeriodKind kind);

// Table 17: the coefficient for the upper limit on the calculated period, from SD1 (g).
double upperLimitCoefficient(double Sd1);

// Section 7.8.3: the exponent k of the period T (s).
double distributionExponent(double T);

} // namespace kev
