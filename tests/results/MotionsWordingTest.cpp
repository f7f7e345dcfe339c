// The sentences of the records' text output that say what a limit or a common factor did, in
// both languages, filled from a scaled suite and a matched one made by hand.
#include "results/MotionsRun.h"
#include "seismic/SiteClass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace kev {
namespace {

// The id and the limit stand in two separate lists, one entry in each at index 0; the sentences
// about GM11 need both. The range 0.24 to 2.4 s is 0.2 T to 2.0 T for T = 1.2 s.
MotionsRun scaledRun() {
    MotionsRun run;
    run.Kelas = static_cast<int>(SiteClass::SD);
    run.grid.range = {0.24, 2.4};
    run.result.records.resize(1);
    run.result.records[0].id = "GM11";
    run.result.scaling.records.resize(1);
    run.result.scaling.records[0].limit = FactorLimit::Max;
    run.result.scaling.records[0].aboveLimit = true;
    // Four decimals that differ from zero, so a sentence that rounded the factor to fewer would
    // not match.
    run.result.scaling.commonFactor = 1.1245;
    return run;
}

// Starts from the scaled run and adds a match, so the scaling's results are still there. The
// matched record has its own id, GM01, which tells its sentences from those about GM11.
MotionsRun matchedRun() {
    MotionsRun run = scaledRun();
    SuiteMatch match;
    match.ids = {"GM01"};
    match.records.resize(1);
    MatchResult& record = match.records[0];
    record.status = MatchStatus::Matched;
    record.iterations = 6;
    record.components.resize(1);
    // Index 0 is written as component 1 in the sentences; the order and the largest value removed
    // fill in the rest of the drift line.
    record.components[0].inputBaseline.applied = true;
    record.components[0].inputBaseline.order = 5;
    record.components[0].inputBaseline.largestRemoved = 0.0025;
    // Printed as 1.1200: the factor keeps four decimals even when the last ones are zero.
    match.commonFactor = 1.12;
    run.match = match;
    return run;
}

// Compares whole lines, so a changed word, space or full stop counts as a missing line.
bool hasLine(const std::vector<std::string>& lines, const std::string& wanted) {
    return std::find(lines.begin(), lines.end(), wanted) != lines.end();
}

struct WordingCase {
    bool matched;
    Language language;
    std::string line;
};

// Neither builder sets the 90 % or 110 % named in the expected lines; which of them appears
// depends on whether the run holds a match.
TEST(MotionsWording, SaysWhatTheLimitsAndTheCommonFactorDid) {
    const WordingCase cases[] = {
        {false, Language::English, "GM11's own factor is held at its scale_max."},
        {false, Language::English, "The common factor takes GM11 above its scale_max."},
        {false, Language::English,
         "Every factor multiplied by 1.1245 so that the mean reaches 90 % of the target at its "
         "lowest point (ASCE 7-16 16.2.3.2)"},
        {false, Language::Indonesian, "Faktor sendiri GM11 tertahan pada scale_max-nya."},
        {false, Language::Indonesian,
         "Semua faktor dikalikan 1.1245 agar rata-rata mencapai 90 % target pada titik "
         "terendahnya (ASCE 7-16 16.2.3.2)"},
        {true, Language::English,
         "Every matched record multiplied by 1.1200 so that the mean reaches 110 % of the target "
         "at its lowest point (ASCE 7-16 16.2.3.3)"},
        {true, Language::English,
         "GM01 component 1: drifted; a baseline polynomial of order 5 (up to 0.0025 g) removed "
         "from its acceleration"},
        {true, Language::Indonesian,
         "Semua rekaman yang dicocokkan dikalikan 1.1200 agar rata-rata mencapai 110 % target pada "
         "titik terendahnya (ASCE 7-16 16.2.3.3)"},
        {true, Language::Indonesian,
         "GM01 komponen 1: hanyut; polinomial garis dasar orde 5 (sampai 0.0025 g) dikeluarkan "
         "dari percepatannya"},
    };
    const MotionsRun scaled = scaledRun();
    const MotionsRun matched = matchedRun();
    for (const WordingCase& c : cases) {
        const auto lines = motionSummaryLines(c.matched ? matched : scaled, c.language, false);
        // Looks for one line among those returned, so other lines and their order are not checked.
        EXPECT_TRUE(hasLine(lines, c.line)) << c.line;
    }
}

} // namespace
} // namespace kev
