// The drawing of a direction's forces on a recording canvas: each level at its height, each
// force an arrow as long as its share of the largest, the shears in steps, and the labels of a
// tall building a line apart.
#include "results/ForceDiagram.h"

#include "RecordingCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace kev {
namespace {

constexpr Rgb kForceInk{200, 40, 30};
constexpr Rgb kShearInk{20, 80, 180};

// The forces' arrows: the horizontal red strokes of width 2, from the bottom up.
std::vector<test::RecordedLine> arrows(const test::RecordingCanvas& canvas) {
    std::vector<test::RecordedLine> found;
    for (const test::RecordedLine& line : canvas.lines)
        if (line.color == kForceInk && line.width == 2 && line.y1 == line.y2 && line.x2 > line.x1)
            found.push_back(line);
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.y1 > b.y1; });
    return found;
}

bool hasText(const test::RecordingCanvas& canvas, const std::string& text) {
    return std::any_of(canvas.texts.begin(), canvas.texts.end(),
                       [&](const test::RecordedText& t) { return t.text == text; });
}

// Three levels of 4 m with the forces of 410.7 kN over them.
const std::vector<ForceDiagramLevel> kThree = {
    {"1", 4, 73.0, 410.7}, {"2", 8, 151.6, 337.7}, {"atap", 12, 186.1, 186.1}};

TEST(ForceDiagram, ArrowsAreTheForcesShareOfTheLargest) {
    test::RecordingCanvas canvas;
    drawForceDiagram(canvas, 500, 400, kThree, "X", Language::English);
    const auto found = arrows(canvas);
    ASSERT_EQ(found.size(), 3u);
    // All from one line; higher levels higher up, at heights in proportion to their elevations.
    const int start = found[0].x1;
    for (const auto& arrow : found)
        EXPECT_EQ(arrow.x1, start);
    EXPECT_GT(found[0].y1, found[1].y1);
    EXPECT_GT(found[1].y1, found[2].y1);
    EXPECT_NEAR(found[0].y1 - found[1].y1, found[1].y1 - found[2].y1, 1);
    // Lengths as the forces: 73 / 186.1 and 151.6 / 186.1 of the longest.
    const double longest = found[2].x2 - start;
    EXPECT_NEAR((found[0].x2 - start) / longest, 73.0 / 186.1, 0.02);
    EXPECT_NEAR((found[1].x2 - start) / longest, 151.6 / 186.1, 0.02);
    for (const char* label : {"73", "152", "186", "411", "338", "atap  12.00", "1  4.00"})
        EXPECT_TRUE(hasText(canvas, label)) << label;
    EXPECT_TRUE(hasText(canvas, "Story forces Fx and story shears Vx, Direction X"));
    // The shears in the shears' ink, the largest the furthest out.
    int furthest = 0;
    for (const auto& line : canvas.lines)
        if (line.color == kShearInk && line.width == 2)
            furthest = std::max({furthest, line.x1, line.x2});
    EXPECT_GT(furthest, found[2].x2);
}

TEST(ForceDiagram, LabelsOfATallBuildingStandALineApart) {
    std::vector<ForceDiagramLevel> levels;
    for (int i = 1; i <= 40; ++i)
        levels.push_back({std::to_string(i), 3.75 * i, 2.0 * i, 100.0 * (41 - i)});
    test::RecordingCanvas canvas; // text 13 pixels high
    drawForceDiagram(canvas, 400, 500, levels, "Y", Language::Indonesian);
    EXPECT_EQ(arrows(canvas).size(), 40u);
    std::vector<int> tops;
    for (const auto& text : canvas.texts)
        if (text.text.find("  ") != std::string::npos && text.text != "0.00")
            tops.push_back(text.y);
    std::sort(tops.begin(), tops.end());
    ASSERT_GT(tops.size(), 5u);
    EXPECT_LT(tops.size(), 40u);
    for (std::size_t i = 1; i < tops.size(); ++i)
        EXPECT_GE(tops[i] - tops[i - 1], 13) << i;
    EXPECT_TRUE(hasText(canvas, "40  150.00")); // the top level is always named
}

TEST(ForceDiagram, LevelsThatDoNotRiseDrawTheFrameAndTitleAlone) {
    std::vector<ForceDiagramLevel> levels = kThree;
    levels[1].elevation = 3;
    test::RecordingCanvas canvas;
    drawForceDiagram(canvas, 500, 400, levels, "X", Language::Indonesian);
    EXPECT_EQ(canvas.texts.size(), 1u);
    EXPECT_TRUE(arrows(canvas).empty());
}

} // namespace
} // namespace kev
