// The lateral forces through the run: a request with a building gives the forces of its one class
// in the run, the text report, the JSON and the PDF's sheet; what is refused of them is refused
// without the spectrum. The numbers themselves are the core's (tests/forces/); here they must
// come through unchanged.
#include "results/ForceReport.h"
#include "results/Report.h"
#include "results/ReportSheet.h"
#include "results/RunJson.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace kev {
namespace {

// Three stories of 4 m, 1000 kN each.
constexpr const char* kThreeStories = "level,elevation,weight\n1,4,1000\n2,8,1000\nroof,12,800\n";

// Entered values for class SD with risk category II: Fa = 1.1 (Ss 1.0), Fv = 1.9 (S1 0.4), so
// SDS = 2/3 x 1.1 = 0.7333 and SD1 = 2/3 x 1.9 x 0.4 = 0.5067: category D both ways.
SiteRequest buildingRequest(const std::string& system) {
    SiteRequest request;
    request.lonText = "106.8";
    request.latText = "-6.2";
    request.tmaxText = "4";
    request.classIndex = static_cast<int>(SiteClass::SD);
    request.entered = EnteredHazard{"1.0", "0.4", "8", ""};
    request.risk = RiskCategory::II;
    request.building =
        BuildingTexts{"gedung.csv", kThreeStories, system, "", "", "", "", "", false};
    return request;
}

RunResult runOf(const SiteRequest& request) {
    return runCalculation(HazardGrid{}, readSiteRequest(request));
}

TEST(ForceRun, TheJsonHoldsTheCoresForcesOfTheRunsClass) {
    SiteRequest request = buildingRequest("C.5");
    request.building->systemY = "B.4";
    request.building->periodX = "0.9";
    request.building->rsaShearX = "1000";
    const RunResult run = runOf(request);
    ASSERT_TRUE(run.ok());
    ASSERT_TRUE(run.forces && run.forces->ok());

    // The same forces from the core, given the run's class values by hand.
    ForceInput input;
    const ClassResult& sd = run.classes.at(0);
    input.Sds = sd.spectrum.values.Sds;
    input.Sd1 = sd.spectrum.values.Sd1;
    input.S1 = 0.4;
    input.TL = 8;
    input.category = designCategory(RiskCategory::II, input.Sds, input.Sd1, 0.4);
    input.building = readBuildingCsv(kThreeStories).building;
    input.x = {"C.5", 0.9, 1000.0};
    input.y = {"B.4", 0.9, 1000.0}; // Y takes X's period and shear
    const LateralForcesRun core = computeLateralForces(input);
    ASSERT_TRUE(core.ok());
    EXPECT_EQ(input.category.governing, 'D');

    const auto json = nlohmann::json::parse(runJsonText(request, run));
    ASSERT_TRUE(json.contains("forces"));
    const auto& f = json["forces"];
    EXPECT_EQ(f["building"], "gedung.csv");
    EXPECT_EQ(f["hn"], 12.0);
    EXPECT_EQ(f["W"], 2800.0);
    EXPECT_EQ(f["category"], "D");
    EXPECT_DOUBLE_EQ(f["Ev"].get<double>(), 0.2 * input.Sds);
    const std::pair<const char*, const DirectionForces*> directions[] = {{"X", &core.forces.x},
                                                                         {"Y", &core.forces.y}};
    for (const auto& [name, d] : directions) {
        SCOPED_TRACE(name);
        const auto& j = f[name];
        EXPECT_EQ(j["system"]["code"], std::string(d->system.code));
        EXPECT_EQ(j["system"]["R"], d->system.R);
        EXPECT_EQ(j["system"]["Omega0"], d->system.Omega0);
        EXPECT_EQ(j["system"]["Cd"], d->system.Cd);
        EXPECT_EQ(j["system"]["permitted"], d->permission.permitted);
        for (const auto& [key, value] : std::vector<std::pair<const char*, double>>{{"Ct", d->Ct},
                                                                                    {"x", d->x},
                                                                                    {"Ta", d->Ta},
                                                                                    {"Cu", d->Cu},
                                                                                    {"T", d->T},
                                                                                    {"Cs", d->Cs},
                                                                                    {"V", d->V},
                                                                                    {"k", d->k}})
            EXPECT_EQ(j[key].get<double>(), value) << key;
        EXPECT_EQ(j["CsGoverning"], csGoverningCode(d->csGoverning));
        ASSERT_EQ(j["levels"].size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(j["levels"][i]["level"], d->levels[i].name);
            EXPECT_EQ(j["levels"][i]["elevation"], d->levels[i].elevation);
            EXPECT_EQ(j["levels"][i]["weight"], d->levels[i].weight);
            EXPECT_EQ(j["levels"][i]["Cvx"], d->levels[i].Cvx);
            EXPECT_EQ(j["levels"][i]["Fx"], d->levels[i].Fx);
            EXPECT_EQ(j["levels"][i]["Vx"], d->levels[i].Vx);
            EXPECT_EQ(j["levels"][i]["Mx"], d->levels[i].Mx);
        }
        EXPECT_EQ(j["rsaShear"], 1000.0);
        EXPECT_EQ(j["rsaScale"].get<double>(), d->rsaScale.value());
    }
    // C.5 in SDC D has no limit; B.4 (R 5) differs from it in R.
    EXPECT_EQ(f["X"]["system"]["limit"], "TB");
    EXPECT_NE(f["X"]["V"], f["Y"]["V"]);

    // Without the building the run has no forces, and no output shows any.
    request.building.reset();
    const RunResult plain = runOf(request);
    ASSERT_TRUE(plain.ok());
    EXPECT_FALSE(plain.forces);
    EXPECT_FALSE(nlohmann::json::parse(runJsonText(request, plain)).contains("forces"));
    EXPECT_FALSE(buildReportSheet(request, plain).forces);
}

// C.6, intermediate concrete moment frames, is "TI" in SDC D: computed, and said in every output.
TEST(ForceRun, ASystemNotPermittedIsSaidInEveryOutput) {
    for (const Language language : {Language::Indonesian, Language::English}) {
        SiteRequest request = buildingRequest("C.6");
        request.print.language = language;
        const RunResult run = runOf(request);
        ASSERT_TRUE(run.forces && run.forces->ok());
        const std::string said = language == Language::English ? "C.6 not permitted in SDC D"
                                                               : "C.6 TIDAK DIIZINKAN untuk KDS D";
        const std::string report = joinLines(run.report, "\n");
        EXPECT_NE(report.find("*** " + said), std::string::npos) << report;
        const ReportSheet sheet = buildReportSheet(request, run);
        ASSERT_TRUE(sheet.forces);
        EXPECT_EQ(sheet.forces->x.warning.rfind(said, 0), 0u) << sheet.forces->x.warning;
        EXPECT_EQ(sheet.forces->y.warning, sheet.forces->x.warning); // Y takes X's system
        const auto json = nlohmann::json::parse(runJsonText(request, run));
        EXPECT_EQ(json["forces"]["X"]["system"]["permitted"], false);
        EXPECT_EQ(json["forces"]["X"]["system"]["limit"], "TI");
    }
    // C.5 is permitted: no warning anywhere.
    const RunResult run = runOf(buildingRequest("C.5"));
    EXPECT_EQ(joinLines(run.report, "\n").find("TIDAK DIIZINKAN"), std::string::npos);
}

// What is refused of the forces refuses them alone: the spectrum is still computed.
TEST(ForceRun, RefusalsOfTheForcesKeepTheSpectrum) {
    struct Case {
        const char* what;
        void (*change)(SiteRequest&);
        ForceRefusalKind kind;
        const char* english; // a part of the English words
    };
    const Case cases[] = {
        {"a weight that is no number",
         [](SiteRequest& r) { r.building->levels = "level,elevation,weight\n1,4,heavy\n"; },
         ForceRefusalKind::Building, "line 2: weight \"heavy\" is no number above 0 (kN)"},
        {"an unknown system", [](SiteRequest& r) { r.building->systemX = "Z.9"; },
         ForceRefusalKind::SystemUnknown, "\"Z.9\" of direction X"},
        {"no system", [](SiteRequest& r) { r.building->systemX = " "; },
         ForceRefusalKind::SystemMissing, "need a structural system"},
        {"an unknown Y system", [](SiteRequest& r) { r.building->systemY = "C.99"; },
         ForceRefusalKind::SystemUnknown, "\"C.99\" of direction Y"},
        {"a period of 0", [](SiteRequest& r) { r.building->periodX = "0"; },
         ForceRefusalKind::PeriodInvalid, "direction X must be a number above 0, up to 20 s"},
        {"a Y period that is no number", [](SiteRequest& r) { r.building->periodY = "1,2"; },
         ForceRefusalKind::PeriodInvalid, "\"1,2\" is not"},
        {"a negative shear", [](SiteRequest& r) { r.building->rsaShearX = "-5"; },
         ForceRefusalKind::RsaShearInvalid, "above 0 kN"},
        {"all classes", [](SiteRequest& r) { r.classIndex = kAllClasses; },
         ForceRefusalKind::NeedsOneClass, "one site class"},
        {"no risk category", [](SiteRequest& r) { r.risk.reset(); }, ForceRefusalKind::NeedsRisk,
         "need a risk category"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SiteRequest request = buildingRequest("C.5");
        c.change(request);
        const RunResult run = runOf(request);
        ASSERT_TRUE(run.ok());
        EXPECT_FALSE(run.classes.empty());
        ASSERT_TRUE(run.forces);
        ASSERT_FALSE(run.forces->ok());
        EXPECT_EQ(run.forces->refusal->kind, c.kind);
        const std::string words = forcesRefusalText(*run.forces->refusal, Language::English);
        EXPECT_NE(words.find(c.english), std::string::npos) << words;
        EXPECT_FALSE(forcesRefusalText(*run.forces->refusal, Language::Indonesian).empty());
        EXPECT_FALSE(nlohmann::json::parse(runJsonText(request, run)).contains("forces"));
    }
}

// Every refusal has its words in both languages, each brace filled.
TEST(ForceRun, EveryRefusalHasItsWords) {
    for (const Language language : {Language::Indonesian, Language::English}) {
        std::vector<ForcesRefused> refusals;
        for (int kind = 0; kind <= static_cast<int>(ForceRefusalKind::Computation); ++kind)
            refusals.push_back({static_cast<ForceRefusalKind>(kind), Direction::Y, "Z.1",
                                BuildingError{3, BuildingRule::ElevationNotRising, {3, 4}, ""},
                                std::nullopt});
        for (int code = 0; code <= static_cast<int>(ForceRefusalCode::RsaShearInvalid); ++code)
            refusals.push_back(
                {ForceRefusalKind::Computation, Direction::Y, "", std::nullopt,
                 ForceRefusal{
                     static_cast<ForceRefusalCode>(code), Direction::Y, {2, 4, 0, 4}, "Z.1"}});
        std::vector<std::string> said;
        for (const ForcesRefused& refused : refusals) {
            const std::string words = forcesRefusalText(refused, language);
            EXPECT_EQ(words.find('{'), std::string::npos) << words;
            EXPECT_GT(words.size(), 20u) << words;
            EXPECT_EQ(std::count(said.begin(), said.end(), words), 0) << words;
            said.push_back(words);
        }
    }
}

// The text report's section: every value beside its clause in both standards.
TEST(ForceRun, TheReportPrintsTheClausesBesideTheValues) {
    const RunResult run = runOf(buildingRequest("C.5"));
    const std::string report = joinLines(run.report, "\n");
    for (const char* expected :
         {"GAYA LATERAL EKIVALEN", "[SNI 1726:2019 Tabel 12; ASCE 7-16 Table 12.2-1]",
          "[SNI 1726:2019 Tabel 18; ASCE 7-16 Table 12.8-2]",
          "[SNI 1726:2019 Tabel 17; ASCE 7-16 Table 12.8-1]",
          "[SNI 1726:2019 Pasal 7.8.1.1; ASCE 7-16 12.8.1.1]",
          "[SNI 1726:2019 Pasal 7.8.1; ASCE 7-16 12.8.1]", "Arah X", "Arah Y", "roof", "dasar"})
        EXPECT_NE(report.find(expected), std::string::npos) << expected;

    // Ta = 0.1 N asked for: taken for the moment frame of X, and said why not for Y's walls.
    SiteRequest request = buildingRequest("C.5");
    request.building->systemY = "B.4";
    request.building->taFromStories = true;
    request.print.language = Language::English;
    const std::string stories = joinLines(runOf(request).report, "\n");
    EXPECT_NE(stories.find("  Ta = 0.1 N                  : 0.3000 s "), std::string::npos)
        << stories;
    EXPECT_NE(stories.find("Ta = 0.1 N not taken: the system is no moment frame"),
              std::string::npos);
}

} // namespace
} // namespace kev
