#include "results/Chart.h"

#include "RecordingCanvas.h"
#include "TestGrid.h"
#include "data/Format.h"
#include "data/Routines.h"
#include "seismic/SiteClass.h"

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
using test::RecordedText;
using test::RecordingCanvas;

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kGrey{192, 192, 192};
constexpr Rgb kMarker{192, 220, 192};
constexpr Rgb kOrange{255, 140, 0};

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// A class SD curve in short: the rise to Sds at T0, the plateau to Ts, then Sd1/T.
constexpr std::array<SpectrumPoint, 5> kCurve = {{
    {0.0, 0.288},
    {0.0833, 0.72},
    {0.4167, 0.72},
    {1.0, 0.3},
    {6.0, 0.05},
}};

// An 855 x 520 bitmap, Tmax 6 s, scale to 0.8 g.
ChartPass workedPass() {
    ChartPass pass;
    pass.width = 855;
    pass.height = 520;
    pass.Tmax = 6.0;
    pass.TL = 6.0;
    pass.Samax = 0.8;
    pass.Kelas = 4;
    pass.values.Sds = 0.72;
    pass.values.Sd1 = 0.3;
    pass.values.T0 = 0.0833;
    pass.values.Ts = 0.4167;
    pass.curve = kCurve;
    pass.site = {"Jakarta Pusat", "106.8167", "-6.1750", true};
    return pass;
}

// Texts measured differently at each size, so that a measure taken in the wrong font shows; about
// as wide as Tahoma's.
RecordingCanvas sizedCanvas() {
    RecordingCanvas canvas;
    canvas.metricsBySize = {{8, {5, 11}}, {10, {7, 13}}, {12, {9, 16}}};
    return canvas;
}

RecordedText text8(int x, int y, const char* s) {
    return {x, y, s, 8, false, kBlack};
}

// Margins 85 and 52: frame (85,52)-(770,416), 685 x 364 pixels. scx = 685/6 = 114.1667 px/s and
// scy = 364/0.8 = 455 px/g, so X(t) = 85 + R(114.1667 t) and Y(a) = 416 - R(455 a), R rounding
// half to even. Two values land exactly on a half: 3 x scx is 342.5 (the double 685/6 is too
// large by 2^-47.6, and three times that is under half an ulp of 342.5), so X(3) = 85 + 342; and
// 455 x 0.3 is 136.5 (0.3 is short by 1.1e-17), so Y(0.3) = 416 - 136.
const std::vector<RecordedLine> kWorkedLines = {
    // frame
    {85, 52, 770, 52, kBlack, 1},
    {770, 52, 770, 416, kBlack, 1},
    {770, 416, 85, 416, kBlack, 1},
    {85, 416, 85, 52, kBlack, 1},
    // period grid, t = 0..6: 114.17, 228.33, 342.5, 456.67, 570.83, 685
    {85, 416, 85, 52, kGrey, 1},
    {199, 416, 199, 52, kGrey, 1},
    {313, 416, 313, 52, kGrey, 1},
    {427, 416, 427, 52, kGrey, 1},
    {542, 416, 542, 52, kGrey, 1},
    {656, 416, 656, 52, kGrey, 1},
    {770, 416, 770, 52, kGrey, 1},
    // acceleration grid, a = 0, 0.2, .. 0.8: 91 px a step
    {85, 416, 770, 416, kGrey, 1},
    {85, 325, 770, 325, kGrey, 1},
    {85, 234, 770, 234, kGrey, 1},
    {85, 143, 770, 143, kGrey, 1},
    {85, 52, 770, 52, kGrey, 1},
    // Sds 0.72 (327.6), Sd1 0.3 (136.5); T0 0.0833 (9.51), Ts 0.4167 (47.57), TL 6
    {85, 88, 770, 88, kMarker, 1},
    {85, 280, 770, 280, kMarker, 1},
    {95, 416, 95, 52, kMarker, 1},
    {133, 416, 133, 52, kMarker, 1},
    {770, 416, 770, 52, kMarker, 1},
    // legend at a = -0.12 (-54.6): the class drawn alone, in the first place, t 0.15 to 0.45 s
    {102, 471, 136, 471, kOrange, 2},
    // curve: Sa 0.288 (131.04), 0.05 (22.75)
    {85, 285, 95, 88, kOrange, 2},
    {95, 88, 133, 88, kOrange, 2},
    {133, 88, 199, 280, kOrange, 2},
    {199, 280, 770, 393, kOrange, 2},
};

// Measures: 8 pt 5 px a character and 11 high, 10 pt 7 and 13, 12 pt 9 and 16.
const std::vector<RecordedText> kWorkedTexts = {
    // (85 + 770) div 2 - 207 div 2, 52 - 2 x 16
    {324, 20, "Spektral Percepatan (g)", 12, true, kBlack},
    // 85 + 85 div 10, 416 + 52 div 2
    {93, 442, "Lokasi : Jakarta Pusat (Long: 106.8167, Lat: -6.1750)", 10, false, kBlue},
    // 416 + 11 div 2
    text8(85, 421, "0"),
    text8(199, 421, "1"),
    text8(313, 421, "2"),
    text8(427, 421, "3"),
    text8(542, 421, "4"),
    text8(656, 421, "5"),
    text8(770, 421, "6"),
    // 770 - 2 x 63, 416 + 39 div 2
    {644, 435, "T (detik)", 10, false, kBlack},
    // 85 - (3 x 20) div 2, line - 11
    text8(55, 405, "0.00"),
    text8(55, 314, "0.20"),
    text8(55, 223, "0.40"),
    text8(55, 132, "0.60"),
    text8(55, 41, "0.80"),
    // above the top label, short of the frame: 85 - 6 x 7 - 7 div 2, 41 - 13 - 13 div 4
    {40, 25, "SA (g)", 10, false, kBlack},
    // 770 + 5, line - 11
    text8(775, 77, "Sds=0.72"),
    text8(775, 269, "Sd1=0.30"),
    // the curve's class, level with its end: 393 - 11 div 2
    text8(775, 388, "SD"),
    // line, 52 - 11; Ts's line at 133 is within T0's text, which ends at 95 + 35: Ts follows a
    // blank after it
    text8(95, 41, "T0=0.08"),
    text8(135, 41, "Ts=0.42"),
    text8(770, 41, "TL=6.00"),
    // swatch end, 471 - 11 div 2
    text8(136, 466, " Tanah Sedang (D)"),
};

TEST(ChartPass, WorkedExample) {
    RecordingCanvas canvas = sizedCanvas();
    drawChartPass(canvas, workedPass());
    EXPECT_EQ(canvas.lines, kWorkedLines);
    EXPECT_EQ(canvas.texts, kWorkedTexts);
    // The frame is one closed path, the first drawn.
    const auto first = std::find(canvas.calls.begin(), canvas.calls.end(), "moveTo");
    ASSERT_GE(canvas.calls.end() - first, 5);
    EXPECT_EQ(std::vector<std::string>(first, first + 5),
              (std::vector<std::string>{"moveTo", "lineTo", "lineTo", "lineTo", "lineTo"}));

    // A TL beyond Tmax lies off the period axis: neither its line nor its name is drawn, so that
    // nothing stands outside the frame.
    ChartPass longTL = workedPass();
    longTL.TL = 8.0;
    RecordingCanvas other = sizedCanvas();
    drawChartPass(other, longTL);
    std::vector<RecordedLine> lines = kWorkedLines;
    std::vector<RecordedText> texts = kWorkedTexts;
    lines.erase(lines.begin() + 20);
    texts.erase(texts.begin() + 21);
    EXPECT_EQ(other.lines, lines);
    EXPECT_EQ(other.texts, texts);
}

TEST(ChartPass, DrawsNothingWithoutAScaleOrClass) {
    const struct {
        double Samax;
        double Tmax;
        int Kelas;
    } cases[] = {
        {0.0, 6.0, 4},  {-0.4, 6.0, 4}, {kNaN, 6.0, 4}, {kInf, 6.0, 4},
        {0.8, kInf, 4}, {0.8, kNaN, 4}, {0.8, 6.0, 0},  {0.8, 6.0, 6},
    };
    for (const auto& c : cases) {
        ChartPass pass = workedPass();
        pass.Samax = c.Samax;
        pass.Tmax = c.Tmax;
        pass.Kelas = c.Kelas;
        RecordingCanvas canvas;
        drawChartPass(canvas, pass);
        EXPECT_TRUE(canvas.calls.empty())
            << "Samax " << c.Samax << " Tmax " << c.Tmax << " Kelas " << c.Kelas;
    }
}

TEST(ChartPass, PeriodLabelsUpToTmaxFinerBelowASecond) {
    const struct {
        double Tmax;
        std::vector<std::string> labels;
    } cases[] = {
        // Shorter than a second: four steps at least, of 0.5, 0.2 or 0.1 times a power of ten.
        {0.5, {"0.0", "0.1", "0.2", "0.3", "0.4", "0.5"}},
        {0.9, {"0.0", "0.2", "0.4", "0.6", "0.8"}},
        {0.3, {"0.00", "0.05", "0.10", "0.15", "0.20", "0.25", "0.30"}},
        {0.01, {"0.000", "0.002", "0.004", "0.006", "0.008", "0.010"}},
        {1.0, {"0", "1"}},
        // The last line is the last whole second within Tmax.
        {6.5, {"0", "1", "2", "3", "4", "5", "6"}},
        {12.0, {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}},
        {20.0, {"0",  "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9", "10",
                "11", "12", "13", "14", "15", "16", "17", "18", "19", "20"}},
    };
    for (const auto& c : cases) {
        ChartPass pass = workedPass();
        pass.Tmax = c.Tmax;
        RecordingCanvas canvas; // 13 px high: the labels stand at 416 + 6
        drawChartPass(canvas, pass);
        std::vector<std::string> labels;
        for (const RecordedText& t : canvas.texts)
            if (t.y == 422)
                labels.push_back(t.text);
        EXPECT_EQ(labels, c.labels) << "Tmax " << c.Tmax;
    }
}

TEST(ChartPass, SettingsCarryOverBetweenPasses) {
    RecordingCanvas canvas;
    canvas.fontColor = {10, 20, 30};
    canvas.penWidth = 3;
    drawChartPass(canvas, workedPass());
    // The title and the frame take what the canvas had.
    EXPECT_EQ(canvas.texts.front().text, "Spektral Percepatan (g)");
    EXPECT_EQ(canvas.texts.front().color, (Rgb{10, 20, 30}));
    EXPECT_EQ(canvas.lines.front().width, 3);
    EXPECT_EQ(canvas.penWidth, 1);
    EXPECT_EQ(canvas.fontColor, kBlack);

    // A second pass, over the first: its title is black and its frame 1 px.
    const std::size_t texts = canvas.texts.size();
    const std::size_t lines = canvas.lines.size();
    ChartPass second = workedPass();
    second.Kelas = 1;
    drawChartPass(canvas, second);
    ASSERT_GT(canvas.texts.size(), texts);
    EXPECT_EQ(canvas.texts[texts].text, "Spektral Percepatan (g)");
    EXPECT_EQ(canvas.texts[texts].color, kBlack);
    EXPECT_EQ(canvas.lines[lines].width, 1);
    EXPECT_EQ(canvas.lines.back().color, (Rgb{0, 255, 0}));
    EXPECT_EQ(canvas.penWidth, 1);
}

TEST(ChartPass, ValuesThatAreNotFiniteAreLeftOut) {
    const std::array<SpectrumPoint, 8> curve = {{
        {0.0, 0.3},
        {kNaN, 0.5},
        {1.0, 0.6},
        {2.0, kInf},
        {3.0, 0.2},
        {4.0, 0.12},
        {1e300, 0.12},
        {5.0, -1e300},
    }};
    ChartPass pass = workedPass();
    pass.curve = curve;
    pass.values.Sds = 0.0;
    pass.values.Sd1 = kNaN;
    pass.values.T0 = kNaN;
    pass.values.Ts = kInf;
    RecordingCanvas canvas;
    drawChartPass(canvas, pass);

    // The curve is what follows the last legend label.
    std::vector<RecordedLine> segments;
    for (const RecordedLine& l : canvas.lines)
        if (l.call > canvas.texts.back().call)
            segments.push_back(l);
    ASSERT_EQ(segments.size(), 3u);
    // (3, 0.2) to (4, 0.12): 342.5 and 91; 456.67 and 54.6.
    EXPECT_EQ(segments[0], (RecordedLine{427, 325, 542, 361, kOrange, 2}));
    // Points far beyond the bitmap are drawn towards where they lie.
    EXPECT_GT(segments[1].x2, 855);
    EXPECT_EQ(segments[1].y2, 361);
    EXPECT_GT(segments[2].y2, 520);

    std::vector<std::string> markers;
    for (const RecordedText& t : canvas.texts)
        if (t.text.find('=') != std::string::npos)
            markers.push_back(t.text);
    EXPECT_EQ(markers, (std::vector<std::string>{"Sds=0.00", "TL=6.00"}));
    EXPECT_EQ(canvas.lines.size(), 4u + 7u + 5u + 2u + 1u + 3u);
}

TEST(ChartRun, AllClassesToOneScale) {
    const SiteRequest request = {"106.8167", "-6.1750", "6", "Jakarta", kAllClasses};
    const RunResult run = runCalculation(test::defaultSiteGrid(), readSiteRequest(request));
    ASSERT_TRUE(run.ok()) << refusalText(run.refusal, Language::English);
    ASSERT_EQ(run.classes.size(), 5u);
    double Samax = 0.0;
    for (const ClassResult& result : run.classes)
        Samax = std::max(Samax, result.spectrum.Samax);

    RecordingCanvas canvas;
    drawRunChart(canvas, 855, 520, request, run);

    // One frame, one title, and the acceleration scale's top label (x 85 - 42, y 52 - 13) at
    // the largest Samax.
    EXPECT_EQ(
        std::count_if(canvas.texts.begin(), canvas.texts.end(),
                      [](const RecordedText& t) { return t.text == "Spektral Percepatan (g)"; }),
        1);
    const auto top = std::find_if(canvas.texts.begin(), canvas.texts.end(),
                                  [](const RecordedText& t) { return t.x == 43 && t.y == 39; });
    ASSERT_NE(top, canvas.texts.end());
    EXPECT_EQ(top->text, formatFixed(Samax, 4, 2));
    EXPECT_EQ(std::count_if(canvas.lines.begin(), canvas.lines.end(),
                            [](const RecordedLine& l) { return l.color == kBlack; }),
              4);

    // Each curve in its class's colour reaches its Sds on the common scale, 364 px to Samax, and
    // its Sds is named in that colour.
    for (const ClassResult& result : run.classes) {
        SCOPED_TRACE(result.Kelas);
        const Rgb color = classColour(result.Kelas);
        const double Sds = result.spectrum.values.Sds;
        // SA's curve is wider than the others', so that it shows either side of SBC's.
        const int pen = result.Kelas == kClassSA ? 5 : 2;
        int highest = 520;
        int segments = 0;
        for (const RecordedLine& l : canvas.lines)
            if (l.color == color && l.width == pen && l.call > canvas.texts.back().call) {
                highest = std::min({highest, l.y1, l.y2});
                ++segments;
            }
        EXPECT_EQ(segments, result.spectrum.curve.size() - 1);
        EXPECT_EQ(highest, 416 - static_cast<int>(std::nearbyint(Sds * (364.0 / Samax))));
        const std::string name = "Sds=" + formatFixed(Sds, 4, 2);
        EXPECT_TRUE(
            std::any_of(canvas.texts.begin(), canvas.texts.end(),
                        [&](const RecordedText& t) { return t.text == name && t.color == color; }));
    }
    EXPECT_EQ(canvas.fontColor, kBlack);
    // SA's curve comes first, under SBC's.
    const auto firstCurve =
        std::find_if(canvas.lines.begin(), canvas.lines.end(),
                     [&](const RecordedLine& l) { return l.call > canvas.texts.back().call; });
    ASSERT_NE(firstCurve, canvas.lines.end());
    EXPECT_EQ(firstCurve->color, classColour(kClassSA));

    const Rgb colors[] = {{0, 255, 0}, {0, 0, 255}, {0, 128, 0}, {255, 140, 0}, {255, 0, 0}};
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(classColour(i), colors[i - 1]);

    // A run for one class draws that class's chart, to its own scale, in its colour.
    const SiteRequest one = {"106.8167", "-6.1750", "6", "Jakarta", 5};
    const RunResult oneRun = runCalculation(test::defaultSiteGrid(), readSiteRequest(one));
    ASSERT_EQ(oneRun.classes.size(), 1u);
    RecordingCanvas single;
    drawRunChart(single, 855, 520, one, oneRun);
    RecordingCanvas pass;
    drawClassChart(pass, 855, 520, one, oneRun.Tmax, oneRun.classes[0].hazard.TL, 5,
                   oneRun.classes[0].spectrum);
    EXPECT_EQ(single.texts, pass.texts);
    EXPECT_EQ(single.lines, pass.lines);
    EXPECT_EQ(single.lines.back().color, (Rgb{255, 0, 0}));
}

// With the MCER curve the scale reaches its Samax, and the curve is dashed in the class's colour
// from the design curve's T0 plateau at SMS; without it the chart is as it always was.
TEST(ChartRun, McerCurveDashedOnItsOwnScale) {
    const SiteRequest request = {"106.8167", "-6.1750", "6", "Jakarta", 4};
    const RunResult run = runCalculation(test::defaultSiteGrid(), readSiteRequest(request));
    ASSERT_TRUE(run.ok()) << refusalText(run.refusal, Language::English);
    const ClassResult& sd = run.classes.front();

    RecordingCanvas plain;
    drawRunChart(plain, 855, 520, request, run);
    RecordingCanvas design;
    drawRunChart(design, 855, 520, request, run, ChartCurves::Design);
    EXPECT_EQ(design.lines, plain.lines);
    EXPECT_EQ(design.texts, plain.texts);

    RecordingCanvas canvas;
    drawRunChart(canvas, 855, 520, request, run, ChartCurves::DesignAndMcer);
    const double Samax = sd.mcer.Samax;
    ASSERT_GT(Samax, sd.spectrum.Samax);
    const auto top = std::find_if(canvas.texts.begin(), canvas.texts.end(),
                                  [](const RecordedText& t) { return t.x == 43 && t.y == 39; });
    ASSERT_NE(top, canvas.texts.end());
    EXPECT_EQ(top->text, formatFixed(Samax, 4, 2));
    EXPECT_TRUE(std::any_of(canvas.texts.begin(), canvas.texts.end(),
                            [](const RecordedText& t) { return t.text == " MCER"; }));

    // After the design curve's segments come the dashes: none longer than a dash, gaps between
    // some of them, the highest at SMS.
    const Rgb color = classColour(4);
    std::vector<RecordedLine> curves;
    for (const RecordedLine& l : canvas.lines)
        if (l.color == color && l.width == 2 && l.call > canvas.texts.back().call)
            curves.push_back(l);
    const std::size_t designSegments = static_cast<std::size_t>(sd.spectrum.curve.size() - 1);
    ASSERT_GT(curves.size(), designSegments);
    int highest = 520;
    int gaps = 0;
    for (std::size_t i = designSegments; i < curves.size(); ++i) {
        const RecordedLine& l = curves[i];
        EXPECT_LE(std::hypot(l.x2 - l.x1, l.y2 - l.y1), 9.5) << i;
        highest = std::min({highest, l.y1, l.y2});
        if (i > designSegments && (curves[i - 1].x2 != l.x1 || curves[i - 1].y2 != l.y1))
            ++gaps;
    }
    EXPECT_EQ(highest, 416 - static_cast<int>(std::nearbyint(sd.record().Sms * (364.0 / Samax))));
    EXPECT_GT(gaps, 20);
}

// Entered values may come without coordinates: the site line then names the place alone.
TEST(ChartRun, SiteLineWithoutCoordinates) {
    SiteRequest request = {"", "", "6", "Gedung A", 4};
    request.entered = EnteredHazard{"0.9", "0.3", "8", ""};
    const RunResult run = runCalculation(HazardGrid{}, readSiteRequest(request));
    ASSERT_TRUE(run.ok()) << refusalText(run.refusal, Language::English);
    RecordingCanvas canvas;
    drawRunChart(canvas, 855, 520, request, run);
    EXPECT_TRUE(std::any_of(canvas.texts.begin(), canvas.texts.end(),
                            [](const RecordedText& t) { return t.text == "Lokasi : Gedung A"; }));
}

// The smallest values that may be entered give a curve of a few ten-thousandths of a g: the chart
// draws it on a scale of its own, with labels that tell its steps apart, and nothing above the
// frame.
TEST(ChartRun, TheSmallestEnteredValuesAreDrawn) {
    SiteRequest request = {"", "", "6", "", 1};
    request.entered = EnteredHazard{"0.001", "0.001", "6", ""};
    const RunResult run = runCalculation(HazardGrid{}, readSiteRequest(request));
    ASSERT_TRUE(run.ok()) << refusalText(run.refusal, Language::English);
    RecordingCanvas canvas;
    drawRunChart(canvas, 855, 520, request, run);
    const auto curve = std::count_if(canvas.lines.begin(), canvas.lines.end(),
                                     [](const RecordedLine& l) { return l.width == 2; });
    EXPECT_GT(curve, 10);
    std::vector<std::string> labels;
    for (const RecordedText& t : canvas.texts)
        if (t.text.starts_with("0.0"))
            labels.push_back(t.text);
    // Samax 0.0006 g: 0.0002 g would give three steps, 0.0001 g gives six, written with four
    // decimals.
    const std::vector<std::string> steps = {"0.0000", "0.0001", "0.0002", "0.0003",
                                            "0.0004", "0.0005", "0.0006"};
    EXPECT_EQ(labels, steps);
}

// The run of all classes, or of one, at a site whose Sds and Sd1 lie close: class SE has
// 0.650 and 0.640, SC and SD share an Sds of 0.600.
RunResult closeValuesRun(int Kelas, double Tmax) {
    RunResult run;
    run.Tmax = Tmax;
    run.Kelas = Kelas;
    for (int k = kClassSA; k <= kClassSE; ++k) {
        if (Kelas != kAllClasses && k != Kelas)
            continue;
        ClassResult result;
        result.Kelas = k;
        result.hazard.TL = 8.0;
        computeClassSpectrum(k, 0.75, 0.4, 8.0, Tmax, result.spectrum);
        computeMcerSpectrum(result.spectrum.values, 8.0, Tmax, result.mcer);
        run.classes.push_back(result);
    }
    return run;
}

bool inside(const RecordedText& t, int x, int y) {
    return x >= t.x && x < t.x + t.width && y >= t.y && y < t.y + t.height;
}

TEST(ChartTexts, NeverOverprintInAWideFont) {
    const std::string longPlace(60, 'W');
    const std::string coordinates = " (Long: 106.8167, Lat: -6.1750)";
    const struct {
        int width;
        int height;
        int Kelas;
        double Tmax;
        std::string place;
        ChartCurves curves = ChartCurves::Design;
    } cases[] = {
        {800, 600, kAllClasses, 6.0, longPlace},
        // The chart sheet of the window at its smallest, and between that and 800 px.
        {600, 440, kAllClasses, 6.0, longPlace},
        {600, 440, kClassSE, 0.5, "Jakarta", ChartCurves::DesignAndMcer},
        {600, 440, kAllClasses, 0.3, longPlace, ChartCurves::DesignAndMcer},
        {700, 450, kAllClasses, 20.0, "Jakarta"},
        {1920, 1080, kAllClasses, 6.0, longPlace},
        {800, 600, kAllClasses, 20.0, "Jakarta"},
        {1920, 1080, kAllClasses, 20.0, longPlace},
        {800, 600, kClassSE, 6.0, longPlace},
        {855, 520, kClassSE, 1.0, "Jakarta"},
        {855, 520, kAllClasses, 2.0, "Jakarta"},
        {800, 600, kAllClasses, 6.0, longPlace, ChartCurves::DesignAndMcer},
        {855, 520, kClassSE, 6.0, longPlace, ChartCurves::DesignAndMcer},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " class " +
                     std::to_string(c.Kelas) + " Tmax " + formatFixed(c.Tmax, 1, 0));
        const SiteRequest request = {"106.8167", "-6.1750", "", c.place, c.Kelas};
        const RunResult run = closeValuesRun(c.Kelas, c.Tmax);
        const DesignValues& SE = run.classes.back().spectrum.values;
        ASSERT_LT(std::abs(SE.Sds - SE.Sd1), 0.02);
        RecordingCanvas canvas;
        canvas.dejaVuSans = true;
        drawRunChart(canvas, c.width, c.height, request, run, c.curves);
        ASSERT_FALSE(canvas.texts.empty());

        const auto& texts = canvas.texts;
        // Every text is whole on the chart.
        for (const RecordedText& t : texts)
            EXPECT_TRUE(t.x >= 0 && t.y >= 0 && t.x + t.width <= c.width &&
                        t.y + t.height <= c.height)
                << testing::PrintToString(t);
        for (std::size_t i = 0; i < texts.size(); ++i)
            for (std::size_t j = i + 1; j < texts.size(); ++j) {
                const RecordedText& a = texts[i];
                const RecordedText& b = texts[j];
                EXPECT_FALSE(a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
                             b.y < a.y + a.height)
                    << "\"" << a.text << "\" and \"" << b.text << "\"";
            }
        // No line strikes through a text drawn before it.
        for (const RecordedLine& l : canvas.lines) {
            const int steps = std::max(std::abs(l.x2 - l.x1), std::abs(l.y2 - l.y1));
            for (const RecordedText& t : texts) {
                if (t.call > l.call)
                    continue;
                for (int s = 0; s <= steps; ++s) {
                    const int x = l.x1 + (steps == 0 ? 0 : (l.x2 - l.x1) * s / steps);
                    const int y = l.y1 + (steps == 0 ? 0 : (l.y2 - l.y1) * s / steps);
                    if (inside(t, x, y)) {
                        ADD_FAILURE() << "a line through \"" << t.text << "\" at " << x << "," << y;
                        break;
                    }
                }
            }
        }

        // The site line keeps its coordinates and ends before the period axis's title.
        const auto site = std::find_if(texts.begin(), texts.end(), [](const RecordedText& t) {
            return t.text.starts_with("Lokasi : ");
        });
        const auto axis = std::find_if(texts.begin(), texts.end(),
                                       [](const RecordedText& t) { return t.text == "T (detik)"; });
        ASSERT_NE(site, texts.end());
        ASSERT_NE(axis, texts.end());
        EXPECT_TRUE(site->text.ends_with(coordinates)) << site->text;
        EXPECT_LT(site->x + site->width, axis->x);
        const std::string whole = "Lokasi : " + c.place + coordinates;
        if (site->text != whole) {
            const std::string kept = site->text.substr(0, site->text.size() - coordinates.size());
            EXPECT_TRUE(kept.ends_with("...")) << site->text;
            EXPECT_TRUE(whole.starts_with(kept.substr(0, kept.size() - 3))) << site->text;
        }

        // Moved apart, the names of the design values keep the order of their values: the
        // column downwards by falling value, the row rightwards by rising period.
        std::vector<RecordedText> column;
        std::vector<RecordedText> row;
        for (const RecordedText& t : texts) {
            if (t.text.starts_with("Sds=") || t.text.starts_with("Sd1="))
                column.push_back(t);
            if (t.text.starts_with("To=") || t.text.starts_with("Ts=") || t.text.starts_with("TL="))
                row.push_back(t);
        }
        ASSERT_EQ(column.size(), 2 * run.classes.size());
        const auto value = [](const RecordedText& t) {
            return kev::stof(t.text.substr(t.text.find('=') + 1));
        };
        std::sort(column.begin(), column.end(),
                  [](const RecordedText& a, const RecordedText& b) { return a.y < b.y; });
        for (std::size_t k = 1; k < column.size(); ++k)
            EXPECT_GE(value(column[k - 1]), value(column[k]));
        std::sort(row.begin(), row.end(),
                  [](const RecordedText& a, const RecordedText& b) { return a.x < b.x; });
        for (std::size_t k = 1; k < row.size(); ++k)
            EXPECT_LE(value(row[k - 1]), value(row[k]));
    }
}

// Below T0 the chart is of the rising branch alone: every line stays within the frame, and no
// corner period beyond the axis is named.
TEST(ChartPass, NothingOutsideTheFrameBelowT0) {
    ChartPass pass = workedPass(); // T0 0.0833 s
    pass.Tmax = 0.05;
    const std::array<SpectrumPoint, 2> rising = {{{0.0, 0.288}, {0.05, 0.288 + 0.6 * 0.72 * 0.6}}};
    pass.curve = rising;
    RecordingCanvas canvas = sizedCanvas();
    drawChartPass(canvas, pass);
    ASSERT_FALSE(canvas.lines.empty());
    for (const RecordedLine& l : canvas.lines) {
        if (l.y1 > 416 && l.y2 > 416)
            continue; // the legend's swatches, below the frame
        EXPECT_TRUE(l.x1 >= 85 && l.x1 <= 770 && l.x2 >= 85 && l.x2 <= 770 && l.y1 >= 52 &&
                    l.y1 <= 416 && l.y2 >= 52 && l.y2 <= 416)
            << testing::PrintToString(l);
    }
    for (const RecordedText& t : canvas.texts)
        EXPECT_FALSE(t.text.starts_with("To=") || t.text.starts_with("Ts=") ||
                     t.text.starts_with("TL="))
            << t.text;
}

// Each curve is named by its class where it ends, right of the frame, so that the chart reads
// in grey print; the names never overprint one another.
TEST(ChartRun, EachCurveNamedByItsClassAtItsEnd) {
    const SiteRequest request = {"106.8167", "-6.1750", "6", "Jakarta", kAllClasses};
    const RunResult run = runCalculation(test::defaultSiteGrid(), readSiteRequest(request));
    ASSERT_EQ(run.classes.size(), 5u);
    RecordingCanvas canvas;
    drawRunChart(canvas, 855, 520, request, run);
    for (const ClassResult& result : run.classes) {
        SCOPED_TRACE(result.Kelas);
        const Rgb color = classColour(result.Kelas);
        const auto last =
            std::find_if(canvas.lines.rbegin(), canvas.lines.rend(), [&](const RecordedLine& l) {
                return l.color == color && l.width >= 2 && l.x2 == 770;
            });
        ASSERT_NE(last, canvas.lines.rend());
        const auto name =
            std::find_if(canvas.texts.begin(), canvas.texts.end(), [&](const RecordedText& t) {
                return t.text == siteClass(result.Kelas).code;
            });
        ASSERT_NE(name, canvas.texts.end());
        EXPECT_EQ(name->color, kBlack);
        EXPECT_GT(name->x, 770);
        EXPECT_LE(name->x, 770 + 10);
        // Level with the curve's end, or moved off a neighbour by a line at most.
        EXPECT_LE(std::abs(name->y + name->height / 2 - last->y2), 2 * name->height);
    }
}

} // namespace
} // namespace kev

namespace kev {
namespace {

// Every chart names the grid its values came from on a line below the legend, and a
// demonstration grid's caption is its notice whole; entered values come from no grid.
TEST(ChartRun, NamesTheGridItCameFrom) {
    const auto captions = [](const SiteRequest& request) {
        const RunResult run = runCalculation(test::defaultSiteGrid(), readSiteRequest(request));
        RecordingCanvas canvas = sizedCanvas();
        drawRunChart(canvas, 855, 520, request, run);
        std::vector<RecordedText> found;
        for (const RecordedText& t : canvas.texts)
            if (t.text.find("grid") != std::string::npos)
                found.push_back(t);
        return found;
    };
    const auto texts = [&](const SiteRequest& request) {
        std::vector<std::string> found;
        for (const RecordedText& t : captions(request))
            found.push_back(t.text);
        return found;
    };
    SiteRequest request = {"106.8167", "-6.1750", "6", "Jakarta", kClassSE};
    ASSERT_TRUE(request.grid.demonstration);
    // 85 + 85 div 10; the legend's row at 471, 471 - 11 div 2 + 11 + 11 div 4
    EXPECT_EQ(
        captions(request),
        std::vector<RecordedText>{text8(
            93, 479, "DEMONSTRATION hazard grid, not the national hazard map: not for design.")});
    request.grid = {"official", "0123456789abcdef" + std::string(48, '0'), false};
    EXPECT_EQ(texts(request), std::vector<std::string>{"Hazard grid official (0123456789abcdef)"});
    request.classIndex = kAllClasses;
    request.grid.demonstration = true;
    EXPECT_EQ(texts(request),
              std::vector<std::string>{"DEMONSTRATION hazard grid official (digest "
                                       "0123456789abcdef), not the national hazard map: not for "
                                       "design."});
    request.entered = EnteredHazard{"0.8", "0.4", "8", ""};
    EXPECT_TRUE(texts(request).empty());
}

// The acceleration scale steps by 1, 2, 2.5 or 5 times a power of ten: the largest that divides
// Samax into 4 to 12 steps, else the largest that gives four at least.
TEST(ChartPass, AccelerationScaleInRoundSteps) {
    const struct {
        double Samax;
        std::vector<std::string> labels;
    } cases[] = {
        {0.7, {"0.00", "0.10", "0.20", "0.30", "0.40", "0.50", "0.60", "0.70"}},
        {0.8, {"0.00", "0.20", "0.40", "0.60", "0.80"}},
        {1.2, {"0.00", "0.20", "0.40", "0.60", "0.80", "1.00", "1.20"}},
        {1.5, {"0.00", "0.25", "0.50", "0.75", "1.00", "1.25", "1.50"}},
        {2.5, {"0.00", "0.50", "1.00", "1.50", "2.00", "2.50"}},
        // 13 tenths are too many: 0.25 g, and the frame's top has no label
        {1.3, {"0.00", "0.25", "0.50", "0.75", "1.00", "1.25"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Samax);
        ChartPass pass = workedPass();
        pass.Samax = c.Samax;
        RecordingCanvas canvas = sizedCanvas();
        drawChartPass(canvas, pass);
        std::vector<std::string> labels; // 85 - (3 x 20) div 2
        for (const RecordedText& t : canvas.texts)
            if (t.x == 55)
                labels.push_back(t.text);
        EXPECT_EQ(labels, c.labels);
    }
}

} // namespace
} // namespace kev

namespace kev {
namespace {

// The chart of an English PDF report speaks English: title, period axis, site line and legend.
// The window's chart and kevcalc's chart files stay Indonesian whatever the report's language.
TEST(ChartRun, TheEnglishReportsChartIsInEnglish) {
    const auto texts = [](SiteRequest request) {
        const RunResult run = runCalculation(test::defaultSiteGrid(), readSiteRequest(request));
        RecordingCanvas canvas;
        drawRunChart(canvas, 855, 520, request, run);
        std::vector<std::string> found;
        for (const RecordedText& t : canvas.texts)
            found.push_back(t.text);
        return found;
    };
    const auto has = [](const std::vector<std::string>& found, const std::string& text) {
        return std::find(found.begin(), found.end(), text) != found.end();
    };
    for (const int Kelas : {kClassSE - 1, kAllClasses}) {
        SiteRequest request = {"106.8167", "-6.1750", "6", "Jakarta", Kelas};
        request.print.language = ReportLanguage::English;
        const std::vector<std::string> chartFile = texts(request);
        request.print.reportChart = true;
        const std::vector<std::string> english = texts(request);
        request.print.language = ReportLanguage::Indonesian;
        const std::vector<std::string> indonesian = texts(request);
        SCOPED_TRACE(Kelas);

        for (const char* text : {"Spectral Acceleration (g)", "T (s)",
                                 "Site: Jakarta (Long: 106.8167, Lat: -6.1750)", " Stiff Soil (D)"})
            EXPECT_TRUE(has(english, text)) << text;
        EXPECT_EQ(has(english, " Soft Soil (E)"), Kelas == kAllClasses);
        for (const char* text :
             {"Spektral Percepatan (g)", "T (detik)",
              "Lokasi : Jakarta (Long: 106.8167, Lat: -6.1750)", " Tanah Sedang (D)"}) {
            EXPECT_TRUE(has(indonesian, text)) << text;
            EXPECT_TRUE(has(chartFile, text)) << text;
            EXPECT_FALSE(has(english, text)) << text;
        }
        // The same chart otherwise: as many texts, the design values named alike.
        EXPECT_EQ(english.size(), indonesian.size());
        EXPECT_TRUE(has(english, "Sds=0.68") && has(indonesian, "Sds=0.68"));
    }
}

} // namespace
} // namespace kev
