#include "results/MotionsChart.h"

#include "RecordingCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace kev {
namespace {

using test::RecordedLine;
using test::RecordingCanvas;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A target of four points to 4 s, two records and their mean; the largest value is the first
// record's 1.2 g, whose round top is 1.25 g (steps of 0.25 g).
constexpr std::array<SpectrumPoint, 4> kTarget = {
    {{0.0, 1.0}, {1.0, 1.0}, {2.0, 0.5}, {4.0, 0.25}}};
constexpr std::array<SpectrumPoint, 4> kFirst = {{{0.0, 0.8}, {1.0, 1.2}, {2.0, 0.6}, {4.0, 0.2}}};
constexpr std::array<SpectrumPoint, 4> kSecond = {{{0.0, 0.6}, {1.0, 0.8}, {2.0, 0.4}, {4.0, 0.3}}};
constexpr std::array<SpectrumPoint, 4> kMean = {{{0.0, 0.7}, {1.0, 1.0}, {2.0, 0.5}, {4.0, 0.25}}};

// On 1000 x 800 pixels the frame runs from x 100 to 950 and y 100 to 600: T maps to
// 100 + 212.5 T and Sa to 600 - 400 Sa.
MotionsChart workedChart() {
    MotionsChart chart;
    chart.target = kTarget;
    chart.rangeLow = 0.4;
    chart.rangeHigh = 3.0;
    chart.records = {kFirst, kSecond};
    chart.mean = kMean;
    return chart;
}

// The lines of one pen within the frame (the legend's swatches stand below it).
std::vector<RecordedLine> linesOf(const RecordingCanvas& canvas, Rgb color, int width) {
    std::vector<RecordedLine> lines;
    for (const RecordedLine& line : canvas.lines)
        if (line.color == color && line.width == width && line.y1 <= 600 && line.y2 <= 600)
            lines.push_back(line);
    return lines;
}

bool hasLine(const std::vector<RecordedLine>& lines, int x1, int y1, int x2, int y2) {
    return std::any_of(lines.begin(), lines.end(), [&](const RecordedLine& l) {
        return l.x1 == x1 && l.y1 == y1 && l.x2 == x2 && l.y2 == y2;
    });
}

bool hasText(const RecordingCanvas& canvas, const std::string& text) {
    return std::any_of(canvas.texts.begin(), canvas.texts.end(),
                       [&](const auto& t) { return t.text == text; });
}

bool hasTextIn(const RecordingCanvas& canvas, const std::string& text, Rgb color) {
    return std::any_of(canvas.texts.begin(), canvas.texts.end(),
                       [&](const auto& t) { return t.text == text && t.color == color; });
}

TEST(MotionsChart, DrawsEachCurveInItsPenAtItsPlace) {
    RecordingCanvas canvas;
    drawMotionsChart(canvas, 1000, 800, workedChart());

    // Target, solid and wide: (1, 1.0)-(2, 0.5) is (312.5, 200)-(525, 400), 312.5 to even 312.
    const auto target = linesOf(canvas, kTargetRed, 2);
    EXPECT_EQ(target.size(), 3u);
    EXPECT_TRUE(hasLine(target, 100, 200, 312, 200));
    EXPECT_TRUE(hasLine(target, 312, 200, 525, 400));
    // 90 % of it, dashed: the first dash from (100, 240) runs 8 pixels along the flat top.
    const auto fraction = linesOf(canvas, kTargetRed, 1);
    EXPECT_GT(fraction.size(), 10u);
    EXPECT_TRUE(hasLine(fraction, 100, 240, 108, 240));
    // Each record's three segments in grey: the first record's peak at (312, 120).
    const auto records = linesOf(canvas, kRecordGrey, 1);
    EXPECT_EQ(records.size(), 6u);
    EXPECT_TRUE(hasLine(records, 100, 280, 312, 120));
    EXPECT_TRUE(hasLine(records, 100, 360, 312, 280));
    // The mean, black and wide: (0, 0.7) is (100, 320).
    const auto mean = linesOf(canvas, kMeanBlack, 2);
    EXPECT_TRUE(hasLine(mean, 100, 320, 312, 200));
    // The range's ends upright across the frame: 0.4 s at x 185, 3 s at 737.5, to even 738.
    const auto range = linesOf(canvas, kRangeBlue, 2);
    EXPECT_TRUE(hasLine(range, 185, 600, 185, 100));
    EXPECT_TRUE(hasLine(range, 738, 600, 738, 100));
    EXPECT_TRUE(hasTextIn(canvas, "0.4", kRangeBlue));
    EXPECT_TRUE(hasTextIn(canvas, "3", kRangeBlue));
    // The acceleration grid's top label is the round top, 1.25 g.
    EXPECT_TRUE(hasText(canvas, "1.25"));
    EXPECT_FALSE(hasText(canvas, "1.50"));
    // The legend in the chart's language.
    EXPECT_TRUE(hasText(canvas, "rekaman, diskalakan"));
    EXPECT_TRUE(hasText(canvas, "90 % target"));
    EXPECT_TRUE(hasText(canvas, "target MCER"));
}

TEST(MotionsChart, LegendNamesMatchedRecordsAndSpeaksEnglish) {
    MotionsChart chart = workedChart();
    chart.recordKind = RecordCurveKind::Matched;
    chart.targetFraction = 1.1;
    chart.language = ReportLanguage::English;
    RecordingCanvas canvas;
    drawMotionsChart(canvas, 1000, 800, chart);
    EXPECT_TRUE(hasText(canvas, "records, matched"));
    EXPECT_TRUE(hasText(canvas, "110 % of target"));
    EXPECT_FALSE(hasText(canvas, "records, scaled"));
    // 110 % of the flat top, 1.1 g, at y 160.
    EXPECT_TRUE(hasLine(linesOf(canvas, kTargetRed, 1), 100, 160, 108, 160));
}

TEST(MotionsChart, TopIsRoundAboveEveryCurve) {
    struct Case {
        double targetTop;
        double recordTop;
        double expected;
    } const cases[] = {
        {1.0, 1.2, 1.25}, // steps of 0.25
        {1.0, 0.5, 1.0},  // the target's own top, already round
        {0.3, 0.31, 0.4}, // steps of 0.1
        {2.6, 0.0, 3.0},  // steps of 0.5
        {0.0, 0.0, 0.0},  // nothing above 0 g
    };
    for (const Case& c : cases) {
        const std::array<SpectrumPoint, 2> target = {{{0.0, c.targetTop}, {2.0, c.targetTop}}};
        // The record reaches higher beyond the target's last period, which is not drawn.
        const std::array<SpectrumPoint, 3> record = {
            {{0.0, c.recordTop}, {1.0, c.recordTop}, {3.0, 100.0}}};
        MotionsChart chart;
        chart.target = target;
        chart.records = {record};
        EXPECT_NEAR(motionsChartTop(chart), c.expected, 1e-12) << c.targetTop << " " << c.recordTop;
    }
}

TEST(MotionsChart, DrawsNothingWithoutATargetAndLeavesOutPointsThatAreNoNumber) {
    RecordingCanvas blank;
    MotionsChart none;
    const std::array<SpectrumPoint, 1> one = {{{0.0, 1.0}}};
    none.target = one;
    drawMotionsChart(blank, 1000, 800, none);
    EXPECT_TRUE(blank.calls.empty());

    const std::array<SpectrumPoint, 4> gap = {{{0.0, 0.8}, {1.0, kNaN}, {2.0, 0.6}, {4.0, 0.2}}};
    MotionsChart chart = workedChart();
    chart.records = {gap};
    chart.rangeHigh = 5.0; // beyond the axis: not drawn
    RecordingCanvas canvas;
    drawMotionsChart(canvas, 1000, 800, chart);
    EXPECT_EQ(linesOf(canvas, kRecordGrey, 1).size(), 1u);
    EXPECT_EQ(linesOf(canvas, kRangeBlue, 2).size(), 1u);
}

} // namespace
} // namespace kev
