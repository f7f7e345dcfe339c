// kevcalc's lateral forces end to end: the worked buildings through the command line, their JSON
// equal to the core's forces for the same values, the refusals with their exit codes,
// --list-systems, and the job that keeps the building. The numbers are the core's (its own tests
// work them by hand); here each case checks the bound or the permission that makes it the case.
#include "KevcalcFixture.h"
#include "cli/Kevcalc.h"
#include "forces/LateralForces.h"
#include "results/ForceReport.h"
#include "results/Job.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>

#include <fcntl.h>
#include <unistd.h>

namespace kev {
namespace {

using nlohmann::json;

// `stories` levels of `height` m and `weight` kN each, named by their number.
std::string uniformBuilding(int stories, double height, double weight) {
    std::string text = "level,height,weight\n";
    for (int i = 1; i <= stories; ++i)
        text +=
            std::to_string(i) + "," + std::to_string(height) + "," + std::to_string(weight) + "\n";
    return text;
}

struct WorkedBuilding {
    const char* what;
    // Entered hazard values and the class: the design values follow from the tables.
    const char* Ss;
    const char* S1;
    const char* TL;
    const char* siteClass;
    const char* risk;
    int stories;
    double height; // m, each story
    const char* system;
    const char* period; // "" for none
    char category;      // the design category the site gives
    const char* governing;
    bool permitted;
};

// Each row worked far enough by hand to know its bound:
// 1. SC, Ss 0.25, S1 0.1: Fa 1.3, Fv 1.5, SDS = 2/3 x 1.3 x 0.25 = 0.217 (B), SD1 = 0.1 (B).
//    Two stories of 3.5 m of C.7 (R 3): Ta = 0.0466 x 7^0.9 = 0.268 s; SDS / R = 0.0722 is below
//    SD1 / (T R) = 0.124: SDS governs. C.7 is TB in B.
// 2. SD, Ss 0.8, S1 0.4: Fa 1.18, Fv 1.9, SDS = 0.629, SD1 = 0.507 (D). Ten stories of 3.5 m of
//    C.5 (R 8): Ta = 0.0466 x 35^0.9 = 1.146 s; SD1 / (T R) = 0.0553 below SDS / R = 0.0787 and
//    above 0.044 SDS = 0.0277: the period cap governs.
// 3. The same site with TL 2 s; 40 stories of 3.75 m of D.3 (R 7), an analysis period of 3 s:
//    Ta = 0.0488 x 150^0.75 = 2.09 s, Cu Ta = 2.93 s, so T = 2.93 s beyond TL: the long-period
//    cap SD1 TL / (T^2 R) = 0.0169 falls below 0.044 SDS = 0.0277, which governs.
// 4. SB, Ss 1.2, S1 0.6: Fa 0.9, Fv 0.8, SDS = 0.72 (D), SD1 = 0.32 (D). Twenty stories of 4 m of
//    C.5: Ta = 0.0466 x 80^0.9 = 2.40 s; SD1 / (T R) = 0.0167 and 0.044 SDS = 0.0317 are below
//    0.5 S1 / R = 0.0375, which governs.
// 5. Site 2 with C.6 (intermediate concrete moment frames, R 5), TI in D: computed, not
//    permitted; SD1 / (T R) = 0.0885 below SDS / R = 0.126 governs.
constexpr WorkedBuilding kWorked[] = {
    {"low-rise frame in SDC B", "0.25", "0.1", "8", "SC", "II", 2, 3.5, "C.7", "", 'B', "SDS",
     true},
    {"10-story concrete moment frame on SD", "0.8", "0.4", "8", "SD", "II", 10, 3.5, "C.5", "", 'D',
     "periodCap", true},
    {"tall dual system beyond TL", "0.8", "0.4", "2", "SD", "II", 40, 3.75, "D.3", "3", 'D',
     "minimum", true},
    {"S1 of 0.6 g: the 0.5 S1 floor", "1.2", "0.6", "8", "SB", "II", 20, 4.0, "C.5", "", 'D',
     "nearFault", true},
    {"a system not permitted", "0.8", "0.4", "8", "SD", "II", 10, 3.5, "C.6", "", 'D', "periodCap",
     false},
};

class ForcesCli : public test::KevcalcFixture {
protected:
    std::string buildingFile(const std::string& text, const char* name = "building.csv") {
        const std::string path = (data / name).string();
        test::writeFile(data / name, text);
        return path;
    }
    std::vector<std::string> siteArgs(const WorkedBuilding& w) {
        return {"--ss", w.Ss, "--s1", w.S1, "--tl", w.TL, "--class", w.siteClass, "--risk", w.risk};
    }
};

// The core's forces for the run's class values, as kevcalc's JSON gives them.
LateralForcesRun coreForces(const json& run, const WorkedBuilding& w, const std::string& levels) {
    const json& c = run["classes"][0];
    ForceInput input;
    input.Sds = c["Sds"].get<double>();
    input.Sd1 = c["Sd1"].get<double>();
    input.S1 = run["hazard"]["S1"].get<double>();
    input.TL = run["hazard"]["TL"].get<double>();
    input.category = designCategory(*riskCategoryFromText(w.risk), input.Sds, input.Sd1, input.S1);
    input.building = readBuildingCsv(levels).building;
    input.x.systemCode = w.system;
    if (*w.period)
        input.x.analysisPeriod = std::stod(w.period);
    input.y = input.x;
    return computeLateralForces(input);
}

TEST_F(ForcesCli, TheWorkedBuildingsGiveTheCoresForces) {
    for (const WorkedBuilding& w : kWorked) {
        SCOPED_TRACE(w.what);
        const std::string levels = uniformBuilding(w.stories, w.height, 1000);
        std::vector<std::string> args = siteArgs(w);
        args.insert(args.end(),
                    {"--building", buildingFile(levels), "--system", w.system, "--format", "json"});
        if (*w.period)
            args.insert(args.end(), {"--period", w.period});
        ASSERT_EQ(run(args), kExitSuccess) << err.str();
        const json output = json::parse(out.str());
        const json& f = output.at("forces");
        EXPECT_EQ(f["category"], std::string(1, w.category));
        EXPECT_EQ(f["stories"], w.stories);
        EXPECT_NEAR(f["hn"].get<double>(), w.stories * w.height, 1e-9);
        EXPECT_EQ(f["W"], 1000.0 * w.stories);
        EXPECT_EQ(f["X"]["CsGoverning"], std::string(w.governing));
        EXPECT_EQ(f["X"]["system"]["permitted"], w.permitted);
        EXPECT_EQ(f["X"], f["Y"]); // Y takes X's system and period

        const LateralForcesRun core = coreForces(output, w, levels);
        ASSERT_TRUE(core.ok());
        const DirectionForces& d = core.forces.x;
        EXPECT_EQ(f["Ev"].get<double>(), core.forces.EvCoefficient);
        EXPECT_EQ(f["X"]["system"]["code"], w.system);
        EXPECT_EQ(f["X"]["system"]["R"].get<double>(), d.system.R);
        EXPECT_EQ(f["X"]["Ct"].get<double>(), d.Ct);
        EXPECT_EQ(f["X"]["x"].get<double>(), d.x);
        EXPECT_EQ(f["X"]["Ta"].get<double>(), d.Ta);
        EXPECT_EQ(f["X"]["Cu"].get<double>(), d.Cu);
        EXPECT_EQ(f["X"]["T"].get<double>(), d.T);
        EXPECT_EQ(f["X"]["Cs"].get<double>(), d.Cs);
        EXPECT_EQ(f["X"]["V"].get<double>(), d.V);
        EXPECT_EQ(f["X"]["k"].get<double>(), d.k);
        ASSERT_EQ(f["X"]["levels"].size(), d.levels.size());
        for (std::size_t i = 0; i < d.levels.size(); ++i) {
            EXPECT_EQ(f["X"]["levels"][i]["Fx"].get<double>(), d.levels[i].Fx);
            EXPECT_EQ(f["X"]["levels"][i]["Vx"].get<double>(), d.levels[i].Vx);
            EXPECT_EQ(f["X"]["levels"][i]["Mx"].get<double>(), d.levels[i].Mx);
        }
        if (std::string(w.TL) == "2")
            EXPECT_GT(f["X"]["T"].get<double>(), 2.0); // beyond TL
        EXPECT_FALSE(f["X"].contains("rsaScale"));
    }
}

// The text says a system not permitted in the report's language, over each direction.
TEST_F(ForcesCli, ASystemNotPermittedIsSaidInTheText) {
    const WorkedBuilding& w = kWorked[4];
    const std::string path = buildingFile(uniformBuilding(w.stories, w.height, 1000));
    for (const auto& [lang, said] :
         {std::pair{"id", "*** C.6 TIDAK DIIZINKAN untuk KDS D (TI) ***"},
          std::pair{"en", "*** C.6 not permitted in SDC D (NP) ***"}}) {
        std::vector<std::string> args = siteArgs(w);
        args.insert(args.end(), {"--building", path, "--system", "C.6", "--lang", lang});
        ASSERT_EQ(run(args), kExitSuccess) << err.str();
        const std::string text = out.str();
        std::size_t count = 0;
        for (std::size_t at = text.find(said); at != std::string::npos;
             at = text.find(said, at + 1))
            ++count;
        EXPECT_EQ(count, 2u) << text;
    }
}

// What kevcalc refuses of the forces: exit 2, the message, and nothing on standard output.
TEST_F(ForcesCli, RefusalsGiveExitTwoAndNoOutput) {
    const std::string good = buildingFile("level,elevation,weight\n1,4,1000\n2,8,900\n");
    const std::string bad = buildingFile("level,elevation,weight\n1,4,1000\n2,3,900\n", "bad.csv");
    const std::vector<std::string> site = {"--ss", "0.8", "--s1", "0.4", "--tl", "8"};
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--building", good, "--system", "C.5"}, "need --risk"},
        {{"--risk", "II", "--building", good, "--system", "C.5", "--class", "all"},
         "need one site class"},
        {{"--risk", "II", "--building", good, "--system", "Z.3"},
         "The structural system \"Z.3\" of direction X is no number of the system table"},
        {{"--risk", "II", "--building", good}, "need a structural system"},
        {{"--risk", "II", "--building", bad, "--system", "C.5"},
         "line 3: elevation 3 m is not above the elevation of the level below it, 4 m"},
        {{"--risk", "II", "--building", good, "--system", "C.5,C.1,C.2"},
         "--system takes one value, or two"},
        {{"--risk", "II", "--building", good, "--system", "C.5", "--period", "0"},
         "The period of direction X must be a number above 0"},
        {{"--risk", "II", "--building", good, "--system", "C.5", "--rsa-shear", ",x"},
         "in direction Y must be a number above 0 kN; \"x\" is not"},
        {{"--risk", "II", "--system", "C.5"}, "--system needs --building"},
        {{"--risk", "II", "--ta-from-stories"}, "--ta-from-stories needs --building"},
        {{"--risk", "II", "--building", (data / "none.csv").string(), "--system", "C.5"},
         "none.csv"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = site;
        args.insert(args.end(), c.args.begin(), c.args.end());
        if (std::find(args.begin(), args.end(), "--class") == args.end())
            args.insert(args.end(), {"--class", "SD"});
        SCOPED_TRACE(c.message);
        EXPECT_EQ(run(args), kExitUsage);
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
        EXPECT_EQ(out.str(), "");
    }
    // The table of systems stands alone.
    EXPECT_EQ(run({"--list-systems", "--lon", "106.8"}), kExitUsage);
    EXPECT_EQ(out.str(), "");
}

TEST_F(ForcesCli, ListSystemsPrintsTheTable) {
    ASSERT_EQ(run({"--list-systems"}), kExitSuccess) << err.str();
    const std::string table = out.str();
    // Each system on a line of its own from its number, then its Indonesian name below.
    for (const StructuralSystem& system : structuralSystems()) {
        const std::string code = std::string(system.code) + " ";
        EXPECT_TRUE(table.find("\n" + code) != std::string::npos) << system.code;
        EXPECT_NE(table.find(std::string(system.nameId)), std::string::npos) << system.code;
    }
    // C.5: R 8, Omega0 3, Cd 5.5, no limit in any category.
    EXPECT_NE(table.find("\nC.5    8     3       5.5   TB   TB   TB   TB   TB    "
                         "Special reinforced concrete moment frames\n"),
              std::string::npos)
        << table;
    EXPECT_NE(table.find("\nA. Bearing wall systems / "), std::string::npos);
}

// --save-job keeps the building as typed, --job gives the same run again, and options given with
// --job replace the job's systems.
TEST_F(ForcesCli, TheJobKeepsTheBuilding) {
    const std::string levels = "tingkat;tinggi;berat\n1;4;1000\n2;3,5;900\n";
    const std::string path = buildingFile(levels);
    const std::string jobPath = (data / "gedung.kevjob").string();
    ASSERT_EQ(run({"--ss",
                   "0.8",
                   "--s1",
                   "0.4",
                   "--tl",
                   "8",
                   "--class",
                   "SD",
                   "--risk",
                   "III",
                   "--building",
                   path,
                   "--system",
                   "C.5,B.4",
                   "--period",
                   "0.6",
                   "--rsa-shear",
                   "200,150",
                   "--ta-from-stories",
                   "--format",
                   "json",
                   "--save-job",
                   jobPath}),
              kExitSuccess)
        << err.str();
    const std::string first = out.str();
    std::ifstream file(jobPath);
    const std::string text((std::istreambuf_iterator<char>(file)), {});
    const JobRead read = readJobFile(text);
    ASSERT_TRUE(read.ok()) << read.error;
    ASSERT_TRUE(read.job->site.building);
    const BuildingTexts expected{path,  "level,elevation,weight\n1,4,1000\n2,7.5,900\n",
                                 "C.5", "B.4",
                                 "0.6", "",
                                 "200", "150",
                                 true};
    EXPECT_TRUE(*read.job->site.building == expected);

    ASSERT_EQ(run({"--job", jobPath, "--format", "json"}), kExitSuccess) << err.str();
    EXPECT_EQ(out.str(), first);

    // The options over the job: another system for both directions, the job's periods kept.
    ASSERT_EQ(run({"--job", jobPath, "--system", "C.1", "--format", "json"}), kExitSuccess)
        << err.str();
    const json over = json::parse(out.str())["forces"];
    EXPECT_EQ(over["X"]["system"]["code"], "C.1");
    EXPECT_EQ(over["Y"]["system"]["code"], "C.1");
    EXPECT_EQ(over["X"]["analysisPeriod"], 0.6);
    EXPECT_EQ(over["Y"]["rsaShear"], 150.0);
}

// A building on standard input with a PDF: what kevcalc read of standard input is handed to the
// drawing program, which runs afresh; standard input is read once.
TEST_F(ForcesCli, ABuildingOnStandardInputIsHandedToTheDrawingProgram) {
    const std::string levels = "level,elevation,weight\n1,4,1000\n";
    const std::string path = buildingFile(levels);
    drawing.handOver = [](const std::vector<std::string>& args,
                          const std::optional<std::string>& standardInput) -> std::string {
        const bool asked = std::find(args.begin(), args.end(), "-") != args.end();
        return asked && standardInput == "level,elevation,weight\n1,4,1000\n"
                   ? "handed over with the building"
                   : "handed over without it";
    };
    EXPECT_EXIT(
        {
            const int fd = ::open(path.c_str(), O_RDONLY);
            ::dup2(fd, STDIN_FILENO);
            const int got = run({"--ss", "0.8", "--s1", "0.4", "--tl", "8", "--class", "SD",
                                 "--risk", "II", "--building", "-", "--system", "C.5", "--pdf",
                                 (data / "gedung.pdf").string()});
            std::_Exit(got == kExitUsage && err.str() == "kevcalc: handed over with the building\n"
                           ? 0
                           : 1);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(run({"--ss", "0.8", "--s1", "0.4", "--tl", "8", "--class", "SD", "--risk", "II",
                   "--building", "-", "--system", "C.5", "--job", "-"}),
              kExitUsage);
    EXPECT_NE(err.str().find("--job - and --building - cannot both read standard input"),
              std::string::npos)
        << err.str();
}

} // namespace
} // namespace kev
