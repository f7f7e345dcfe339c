#include "results/MatchHistoryChart.h"

#include "RecordingCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace kev {
namespace {

using test::RecordedLine;
using test::RecordingCanvas;

constexpr double kG = 9.80665;

// A matched suite of one record, made by hand: its input a constant 0.1 g over 101 samples of
// 0.01 s, its matched record a constant 0.05 g, and the suite's factor 2. From rest a constant a
// gives v = a g t and d = a g t² / 2.
MotionsRun handMatched() {
    MotionsRun motions;
    SuiteMatch match;
    match.ids = {"GM01"};
    match.commonFactor = 2.0;
    MatchResult record;
    record.dt = 0.01;
    MatchedComponent c;
    c.inputG.assign(101, 0.1);
    c.accelerationG.assign(101, 0.05);
    record.components = {c, c};
    match.records = {record};
    motions.match = match;
    return motions;
}

TEST(MatchHistoryChart, TheHistoriesAreTheInputsAndTheMatchedRecordTimesTheFactor) {
    const MatchHistories h = matchHistories(handMatched(), 0, 2, ReportLanguage::English);
    ASSERT_FALSE(h.empty());
    EXPECT_EQ(h.id, "GM01");
    EXPECT_EQ(h.component, 2);
    ASSERT_EQ(h.after[0].size(), 101u);
    EXPECT_DOUBLE_EQ(h.after[0][50], 0.1);
    EXPECT_DOUBLE_EQ(h.before[0][50], 0.1);
    // At t = 1 s: v = 0.1 g, d = 0.05 g, for both (the matched record doubled is the input).
    EXPECT_NEAR(h.before[1][100], 0.1 * kG, 1e-12);
    EXPECT_NEAR(h.before[2][100], 0.05 * kG, 1e-12);
    EXPECT_NEAR(h.after[1][100], 0.1 * kG, 1e-12);
    EXPECT_NEAR(h.after[2][100], 0.05 * kG, 1e-12);

    EXPECT_TRUE(matchHistories(MotionsRun{}).empty());
    EXPECT_TRUE(matchHistories(handMatched(), 1, 1).empty());
    EXPECT_TRUE(matchHistories(handMatched(), 0, 3).empty());
}

TEST(MatchHistoryChart, ThreePanelsInBothColoursWithTheirPeaksAndTheTitle) {
    MotionsRun motions = handMatched();
    // The matched record differs from the input: a ramp, so that both curves show.
    for (std::size_t i = 0; i < 101; ++i)
        motions.match->records[0].components[0].accelerationG[i] = 0.001 * static_cast<double>(i);
    const MatchHistories h = matchHistories(motions, 0, 1, ReportLanguage::English);
    RecordingCanvas canvas;
    drawMatchHistories(canvas, 800, 600, h);
    const auto hasText = [&](const std::string& text) {
        return std::any_of(canvas.texts.begin(), canvas.texts.end(),
                           [&](const auto& t) { return t.text == text; });
    };
    EXPECT_TRUE(hasText("GM01 component 1: time histories before and after matching"));
    for (const char* name : {"a (g)", "v (m/s)", "d (m)", "t (s)", "before", "after (matched)"})
        EXPECT_TRUE(hasText(name)) << name;
    // The largest of each panel: a 0.2 g (the ramp doubled at its end), v 0.1 g m/s, d 0.05 g m.
    EXPECT_TRUE(hasText("±0.2"));
    EXPECT_TRUE(hasText("±0.9807"));
    EXPECT_TRUE(hasText("±0.4903"));
    int grey = 0, blue = 0;
    for (const RecordedLine& l : canvas.lines) {
        EXPECT_GE(std::min(l.x1, l.x2), 0);
        EXPECT_LE(std::max(l.x1, l.x2), 800);
        EXPECT_GE(std::min(l.y1, l.y2), 0);
        EXPECT_LE(std::max(l.y1, l.y2), 600);
        grey += l.color == kBeforeGrey;
        blue += l.color == kAfterBlue;
    }
    EXPECT_GT(grey, 3 * 50);
    EXPECT_GT(blue, 3 * 50);

    RecordingCanvas none;
    drawMatchHistories(none, 800, 600, MatchHistories{});
    EXPECT_TRUE(none.lines.empty());
    EXPECT_TRUE(none.texts.empty());
}

} // namespace
} // namespace kev
