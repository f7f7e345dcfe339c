#include "results/RunJson.h"
#include "results/Words.h"

#include "seismic/SoilLog.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace kev {
namespace {

// Entered values for class SD with risk category III, worked by hand from the tables:
// Fa = 1.2 - (0.8 - 0.75) / 0.25 * 0.1 = 1.18 (Ss 0.8 between 0.75 and 1.0), Fv = 1.9 (S1 0.4),
// FPGA = 1.1 (PGA 0.5); SMS = 0.944, SM1 = 0.76, SDS = 2/3 SMS, SD1 = 2/3 SM1,
// T0 = 0.2 SD1 / SDS = 0.2 * 0.76 / 0.944, Ts = SD1 / SDS = 0.76 / 0.944; Ie = 1.25, and
// SDS = 0.629 >= 0.50 and SD1 = 0.507 >= 0.20 give category D both ways.
SiteRequest enteredRequest() {
    SiteRequest request;
    request.lonText = "106.8167";
    request.latText = "";
    request.tmaxText = "4";
    request.placeText = "Gedung\tA";
    request.classIndex = static_cast<int>(SiteClass::SD);
    request.entered = EnteredHazard{"0.8", "0.4", "8", "0.5"};
    request.risk = RiskCategory::III;
    return request;
}

// The pair [T, Sa] of `curve` at period T, or null.
nlohmann::json pointAt(const nlohmann::json& curve, double T) {
    for (const auto& point : curve)
        if (std::abs(point[0].get<double>() - T) < 1e-9)
            return point;
    return nullptr;
}

TEST(RunJson, HoldsTheValuesOfAWorkedRun) {
    const SiteRequest request = enteredRequest();
    const RunResult run = runCalculation(HazardGrid{}, readSiteRequest(request));
    ASSERT_TRUE(run.ok()) << refusalText(run.refusal, Language::English);
    const std::string text = runJsonText(request, run);
    ASSERT_TRUE(text.ends_with("}\n"));
    EXPECT_TRUE(text.starts_with("{\n  \"version\": ")); // two blanks an indent
    const auto json = nlohmann::json::parse(text);
    EXPECT_EQ(json["standard"], "SNI 1726:2019");
    EXPECT_EQ(json["data"], "entered by the user");
    EXPECT_EQ(json["notice"], "Hazard values entered by the user, not read from the grid; check "
                              "every value before use.");
    EXPECT_FALSE(json.contains("grid")); // entered values come from no grid
    EXPECT_EQ(json["site"]["lon"], 106.8167);
    EXPECT_TRUE(json["site"]["lat"].is_null());
    EXPECT_EQ(json["site"]["place"], "Gedung A"); // the tab blanked
    EXPECT_EQ(json["Tmax"], 4.0);
    EXPECT_EQ(json["class"], "SD");
    EXPECT_EQ(json["risk"], "III");
    EXPECT_EQ(json["hazard"]["PGA"], 0.5);
    EXPECT_TRUE(json["hazard"]["CRs"].is_null()); // the grid's alone
    EXPECT_TRUE(json["hazard"]["CR1"].is_null());
    EXPECT_NEAR(json["PGAm"].get<double>(), 0.55, 1e-12);
    ASSERT_EQ(json["classes"].size(), 1u);
    const auto& sd = json["classes"][0];
    EXPECT_EQ(sd["class"], "SD");
    const double Sds = 2.0 / 3.0 * 0.944;
    const double Sd1 = 2.0 / 3.0 * 0.76;
    const std::pair<const char*, double> values[] = {
        {"FPGA", 1.1},       {"PGAm", 0.55}, {"Fa", 1.18},
        {"Fv", 1.9},         {"Sms", 0.944}, {"Sm1", 0.76},
        {"Sds", Sds},        {"Sd1", Sd1},   {"T0", 0.2 * 0.76 / 0.944},
        {"Ts", 0.76 / 0.944}};
    for (const auto& [name, expected] : values)
        EXPECT_NEAR(sd[name].get<double>(), expected, 1e-12) << name;
    // The curve from 0.4 SDS at T = 0 to Tmax; SD1 / T on the descending branch, SM1 / T for
    // the MCER curve.
    EXPECT_NEAR(sd["curve"][0][1].get<double>(), 0.4 * Sds, 1e-12);
    EXPECT_EQ(sd["curve"].back()[0], 4.0);
    const auto design = pointAt(sd["curve"], 2.0);
    ASSERT_FALSE(design.is_null());
    EXPECT_NEAR(design[1].get<double>(), Sd1 / 2.0, 1e-12);
    const auto mcer = pointAt(sd["mcer"]["curve"], 2.0);
    ASSERT_FALSE(mcer.is_null());
    EXPECT_NEAR(mcer[1].get<double>(), 0.76 / 2.0, 1e-12);
    EXPECT_EQ(sd["category"],
              nlohmann::json::parse(R"({"Ie": 1.25, "KDS_SDS": "D", "KDS_SD1": "D", "KDS": "D"})"));
    EXPECT_FALSE(json.contains("soil"));
}

// A log of 600 layers of 5 cm to 30 m, each of vs 300 m/s: the average is 300, class SD
// (175 to 350 m/s), from layers 1 to 600.
SoilClassSource longLog() {
    std::string text = "bottom,vs,soil\n";
    for (int i = 1; i <= 600; ++i) {
        const int centimetres = 5 * i;
        text += std::to_string(centimetres / 100) + "." +
                std::to_string(100 + centimetres % 100).substr(1) + ",300,pasir\n";
    }
    SoilLogRead log = readSoilLog(text);
    EXPECT_TRUE(log.ok()) << log.error;
    SoilClassification classification = classifySoilLog(std::move(log.layers), false);
    EXPECT_TRUE(classification.ok()) << classification.refusal;
    return {"log\x7f.csv", std::move(classification)};
}

// What a sink was handed, piece by piece.
struct Pieces {
    std::vector<std::string> pieces;
    JsonSink sink() {
        return [this](std::string_view piece) {
            pieces.emplace_back(piece);
            return true;
        };
    }
    std::string joined() const {
        std::string text;
        for (const std::string& piece : pieces)
            text += piece;
        return text;
    }
};

// The layers written one at a time make the text of the whole value, in a run and alone.
TEST(RunJson, LayersWrittenOneAtATimeMakeTheWholeText) {
    const SoilClassSource soil = longLog();
    ASSERT_EQ(soil.classification.layers.size(), 600u);

    Pieces alone;
    ASSERT_TRUE(writeSoilOnlyJson(soil, alone.sink()));
    EXPECT_GT(alone.pieces.size(), 600u); // a piece a layer
    const std::string whole = soilOnlyJsonText(soil);
    EXPECT_EQ(alone.joined(), whole);
    const auto json = nlohmann::json::parse(whole);
    EXPECT_EQ(json["standard"], "SNI 1726:2019");
    EXPECT_EQ(json["log"], "log .csv");
    EXPECT_EQ(json["class"], "SD");
    EXPECT_NEAR(json["vs"].get<double>(), 300.0, 1e-9);
    EXPECT_EQ(json["averages"]["vs"]["layers"], nlohmann::json::parse("[[1, 600]]"));
    ASSERT_EQ(json["layers"].size(), 600u);
    EXPECT_EQ(json["layers"][99], nlohmann::json::parse(R"({"top": 4.95, "bottom": 5.0,
        "vs": 300.0, "N": null, "su": null, "PI": null, "w": null, "soil": "cohesionless",
        "special": ""})"));
    EXPECT_EQ(json["layers"][599]["bottom"], 30.0);

    SiteRequest request = enteredRequest();
    request.soil = soil;
    request.classIndex = soil.classification.Kelas;
    const RunResult run = runCalculation(HazardGrid{}, readSiteRequest(request));
    ASSERT_TRUE(run.ok()) << refusalText(run.refusal, Language::English);
    Pieces inRun;
    ASSERT_TRUE(writeRunJson(request, run, inRun.sink()));
    EXPECT_GT(inRun.pieces.size(), 600u);
    const std::string wholeRun = runJsonText(request, run);
    EXPECT_EQ(inRun.joined(), wholeRun);
    const auto runJson = nlohmann::json::parse(wholeRun);
    EXPECT_EQ(runJson["soil"]["layers"], json["layers"]);
    EXPECT_EQ(runJson["soil"]["class"], "SD");
    EXPECT_FALSE(runJson["soil"].contains("standard")); // the run's, once

    // Without a soil log, one piece.
    SiteRequest plain = enteredRequest();
    const RunResult plainRun = runCalculation(HazardGrid{}, readSiteRequest(plain));
    Pieces once;
    ASSERT_TRUE(writeRunJson(plain, plainRun, once.sink()));
    ASSERT_EQ(once.pieces.size(), 1u);
    EXPECT_EQ(once.pieces[0], runJsonText(plain, plainRun));
}

// A sink that refuses a piece is handed nothing more.
TEST(RunJson, StopsAtThePieceTheSinkRefused) {
    const SoilClassSource soil = longLog();
    int handed = 0;
    EXPECT_FALSE(writeSoilOnlyJson(soil, [&handed](std::string_view) { return ++handed < 3; }));
    EXPECT_EQ(handed, 3);
}

} // namespace
} // namespace kev
