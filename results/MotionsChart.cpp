/*
 * Turns a suite's spectra into a framed chart by mapping period and acceleration to pixels.
 * motionsChartTop and targetEnd fix the world window first, and a Frame carries it with the plot
 * rectangle to the drawing helpers. The grid, range lines, curves and legend are then laid down in
 * that order, later ones over earlier ones. The helpers share the canvas's pen and font state, so
 * some of them rely on what the step before left set.
 */
#include "results/MotionsChart.h"

#include "data/Format.h"
#include "results/ChartScales.h"
#include "results/ReportSources.h"
#include "results/Words.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace kev {

namespace {

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kGridGrey{192, 192, 192};

constexpr std::string_view kAccelerationAxisTitle = "SA (g)";
// The dashes of the fraction of the target: pixels drawn, then pixels left out.
constexpr double kDashLength = 8.0;
constexpr double kDashGap = 5.0;
// A real chart has at most 21 period lines and 13 acceleration lines; this only stops a loop
// whose step no longer moves its value.
constexpr int kMaxGridLines = 1000;
// Pixel positions are held within this bound so that the cast to int in X and Y stays defined: 1e9
// fits a 32-bit int, while a point far above the axis top could otherwise exceed it.
constexpr double kPixelLimit = 1.0e9;

// The plot area and the world window (period in s by acceleration in g) mapped onto it.
struct Frame {
    // Tmax and Samax must be above 0 before any mapping, since both are divisors. drawMotionsChart
    // checks them before it fills a Frame.
    int left = 0, top = 0, right = 0, bottom = 0;
    double Tmax = 0.0;
    double Samax = 0.0;

    double x(double T) const {
        return std::clamp(left + T / Tmax * (right - left), -kPixelLimit, kPixelLimit);
    }
    // Pixel rows grow downwards, so acceleration is subtracted from the bottom. With top 75,
    // bottom 450 and Samax 1.5, a value of 0.6 lands at 450 - 0.4 * 375 = 300.
    double y(double Sa) const {
        return std::clamp(bottom - Sa / Samax * (bottom - top), -kPixelLimit, kPixelLimit);
    }
    // Whole pixels serve the grid, the range lines and the labels. The curves use x and y
    // unrounded, so that closely spaced points don't turn into steps.
    int X(double T) const { return static_cast<int>(std::nearbyint(x(T))); }
    int Y(double Sa) const { return static_cast<int>(std::nearbyint(y(Sa))); }
};

// The step of the period grid: as the design spectrum's chart has it, and two seconds on a
// chart longer than ten.
double recordsPeriodStep(double Tmax) {
    return Tmax > 10.0 ? 2.0 : periodStep(Tmax);
}

// The step of the acceleration grid for a top of at least `largest`: 1, 2, 2.5 or 5 times a
// power of ten, the largest that gives four steps or more.
double accelerationStep(double largest) {
    // Needs a finite value above 0, as the logarithm gives no usable power otherwise. For 1.3 the
    // power is 1; no multiple of 1 fits three times, nor does 0.5 (2.6), so the step is 0.25
    // (5.2).
    const double power = std::pow(10.0, std::floor(std::log10(largest)));
    for (double base = power; base > power * 1e-3; base /= 10.0)
        for (const double multiple : {5.0, 2.5, 2.0, 1.0})
            if (largest / (multiple * base) >= 3.0)
                return multiple * base;
    // An ordinary positive value doesn't get here: at the second power, a tenth of the first, even
    // the multiple 1 fits about ten times or more. The loop's lower bound only makes sure that it
    // ends.
    return largest / 4.0;
}

// The search starts from 0, so a curve with only negative values, or with no finite point up to
// Tmax, gives 0 and motionsChartTop can treat it as nothing to show.
double largestValue(std::span<const SpectrumPoint> curve, double Tmax, double factor) {
    double largest = 0.0;
    for (const SpectrumPoint& p : curve)
        if (finitePoint(p) && p.T <= Tmax)
            largest = std::max(largest, p.Sa * factor);
    return largest;
}

// Takes the last finite point in the curve's order, not the largest period, so the target has to
// be sorted by rising period. Without a finite point the result is 0, which stops the drawing.
double targetEnd(const MotionsChart& chart) {
    const SpectrumPoint* last = nullptr;
    for (const SpectrumPoint& p : chart.target)
        if (finitePoint(p))
            last = &p;
    return last ? last->T : 0.0;
}

// Each segment is drawn on its own with a fresh move. A point that is not finite therefore leaves
// a gap instead of a line bridging its neighbours, and a segment ending beyond Tmax is dropped
// whole, not cut at the frame. The small tolerance keeps a segment that ends at Tmax but for
// rounding.
void drawCurve(Canvas& canvas, const Frame& f, std::span<const SpectrumPoint> curve,
               double factor = 1.0) {
    for (std::size_t j = 0; j + 1 < curve.size(); ++j) {
        const SpectrumPoint& a = curve[j];
        const SpectrumPoint& b = curve[j + 1];
        if (!finitePoint(a) || !finitePoint(b) || b.T > f.Tmax * (1.0 + 1e-9))
            continue;
        canvas.moveToExact(f.x(a.T), f.y(a.Sa * factor));
        canvas.lineToExact(f.x(b.T), f.y(b.Sa * factor));
    }
}

// The curve dashed, the dashes running on from one segment to the next.
void drawDashedCurve(Canvas& canvas, const Frame& f, std::span<const SpectrumPoint> curve,
                     double factor) {
    // The distance in pixels into the current dash and gap, from 0 up to 13. It lives outside the
    // segment loop: a first segment of 10 pixels draws 8 and skips 2, and the next one begins with
    // the remaining 3 of the gap.
    double phase = 0.0;
    for (std::size_t j = 0; j + 1 < curve.size(); ++j) {
        const SpectrumPoint& a = curve[j];
        const SpectrumPoint& b = curve[j + 1];
        if (!finitePoint(a) || !finitePoint(b) || b.T > f.Tmax * (1.0 + 1e-9))
            continue;
        const double x1 = f.x(a.T), y1 = f.y(a.Sa * factor);
        const double dx = f.x(b.T) - x1, dy = f.y(b.Sa * factor) - y1;
        const double length = std::hypot(dx, dy);
        // Each pass goes to the end of the segment or of the current dash or gap, whichever is
        // nearer. A segment of no length skips the loop, which also avoids dividing by zero below.
        for (double along = 0.0; along < length;) {
            const bool drawn = phase < kDashLength;
            const double step =
                std::min(length - along, (drawn ? kDashLength : kDashLength + kDashGap) - phase);
            if (drawn) {
                canvas.moveToExact(x1 + dx * along / length, y1 + dy * along / length);
                canvas.lineToExact(x1 + dx * (along + step) / length,
                                   y1 + dy * (along + step) / length);
            }
            along += step;
            phase += step;
            // The step is cut at the end of the gap, so there is no excess to carry over and the
            // phase can restart from 0.
            if (phase >= kDashLength + kDashGap)
                phase = 0.0;
        }
    }
}

void drawGrid(Canvas& canvas, const Frame& f, const MotionWords& words,
              std::string_view periodTitle) {
    canvas.setPenWidth(1);
    canvas.setFontBold(false);
    canvas.setFontSize(8);
    canvas.setFontColor(kBlack);
    const int height = canvas.textHeight("A");
    canvas.setPenColor(kGridGrey);
    const double tStep = recordsPeriodStep(f.Tmax);
    // Multiplying by k keeps rounding errors from adding up, and the tolerance saves the last
    // line: 3 * 0.1 comes out just above 0.3 in floating point and would otherwise be lost on an
    // axis ending there.
    for (int k = 0; k < kMaxGridLines && k * tStep <= f.Tmax * (1.0 + 1e-9); ++k) {
        const double T = k * tStep;
        canvas.moveTo(f.X(T), f.bottom);
        canvas.lineTo(f.X(T), f.top);
        const std::string label = formatFixed(T, 1, stepDecimals(tStep));
        canvas.textOut(f.X(T) - canvas.textWidth(label) / 2, f.bottom + height / 2, label);
    }
    const double saStep = accelerationStep(f.Samax);
    const int decimals = std::max(2, stepDecimals(saStep));
    for (int k = 0; k < kMaxGridLines && k * saStep <= f.Samax * (1.0 + 1e-9); ++k) {
        const double Sa = k * saStep;
        canvas.moveTo(f.left, f.Y(Sa));
        canvas.lineTo(f.right, f.Y(Sa));
        const std::string label = formatFixed(Sa, 1, decimals);
        canvas.textOut(f.left - canvas.textWidth(label) - canvas.textWidth(" "),
                       f.Y(Sa) - height / 2, label);
    }
    // The frame comes after the grid so that its black covers the grey lines lying on its edges.
    canvas.setPenColor(kBlack);
    canvas.moveTo(f.left, f.top);
    canvas.lineTo(f.right, f.top);
    canvas.lineTo(f.right, f.bottom);
    canvas.lineTo(f.left, f.bottom);
    canvas.lineTo(f.left, f.top);

    // The variable height still holds the height of the 8-point labels, which the period title
    // below has to clear; titleHeight is measured anew for the larger font.
    canvas.setFontSize(10);
    const int titleHeight = canvas.textHeight("A");
    canvas.textOut(f.right - canvas.textWidth(periodTitle), f.bottom + height + titleHeight / 2,
                   periodTitle);
    canvas.textOut(std::max(0, f.left - canvas.textWidth(kAccelerationAxisTitle)),
                   std::max(0, f.top - 2 * titleHeight), kAccelerationAxisTitle);
    canvas.setFontBold(true);
    canvas.setFontSize(12);
    canvas.textOut((f.left + f.right) / 2 - canvas.textWidth(words.chartTitle) / 2,
                   std::max(0, f.top - 3 * canvas.textHeight("A")), words.chartTitle);
    // Back to the plain 8-point font: drawRange measures its labels, and drawMotionsChart the
    // legend's offset, without setting a font of their own.
    canvas.setFontBold(false);
    canvas.setFontSize(8);
}

// The ends of the period range: an upright line at each, and its period above the frame.
void drawRange(Canvas& canvas, const Frame& f, const MotionsChart& chart) {
    canvas.setPenColor(kRangeBlue);
    canvas.setPenWidth(2);
    canvas.setFontColor(kRangeBlue);
    const int height = canvas.textHeight("A");
    // One pixel left of the frame, so the first label can't start before the frame's left edge.
    int labelEnd = f.left - 1;
    // An end beyond the target's last period gets neither line nor label, and doesn't move the
    // other end's label.
    for (const double T : {chart.rangeLow, chart.rangeHigh}) {
        if (!std::isfinite(T) || T < 0.0 || T > f.Tmax * (1.0 + 1e-9))
            continue;
        canvas.moveTo(f.X(T), f.bottom);
        canvas.lineTo(f.X(T), f.top);
        const std::string label = formatShortest(valueAsShown(T, 3));
        // The second label stands clear of the first.
        const int x = std::max(f.X(T) - canvas.textWidth(label) / 2, labelEnd + 1);
        canvas.textOut(x, f.top - height - height / 4, label);
        // A first label starting at pixel 100, 20 wide with a space of 4, sets this to 124, so the
        // second starts at 125 or further right.
        labelEnd = x + canvas.textWidth(label) + canvas.textWidth(" ");
    }
    canvas.setPenWidth(1);
    canvas.setFontColor(kBlack);
}

// The legend below the period axis: a swatch and the name of each kind of curve.
void drawLegend(Canvas& canvas, const Frame& f, const MotionsChart& chart, const MotionWords& words,
                int width, int y) {
    struct Entry {
        Rgb color;
        int pen = 1;
        bool dashed = false;
        std::string name;
    };
    const std::string percent = formatShortest(valueAsShown(chart.targetFraction * 100.0, 1));
    std::vector<Entry> entries;
    // Records and mean are listed only when the chart has them; the target, its fraction and the
    // range are listed regardless.
    if (!chart.records.empty())
        entries.push_back({kRecordGrey, 1, false,
                           chart.recordKind == RecordCurveKind::Matched ? words.matchedRecords
                                                                        : words.scaledRecords});
    if (!chart.mean.empty())
        entries.push_back({kMeanBlack, 2, false, words.mean});
    entries.push_back({kTargetRed, 2, false, words.target});
    entries.push_back({kTargetRed, 1, true, fillWords(words.targetFraction, {percent})});
    entries.push_back({kRangeBlue, 2, false, words.range});

    canvas.setFontSize(8);
    const int swatch = 3 * canvas.textWidth("M");
    const int gap = 2 * canvas.textWidth(" ");
    const int height = canvas.textHeight("A");
    int x = f.left;
    for (const Entry& entry : entries) {
        const int entryWidth = swatch + gap / 2 + canvas.textWidth(entry.name);
        // The test on x keeps an entry wider than the canvas on the row it starts, as moving it
        // down would gain nothing and leave an empty row.
        if (x > f.left && x + entryWidth > width) { // on to a second row
            x = f.left;
            y += height + height / 4;
        }
        canvas.setPenColor(entry.color);
        canvas.setPenWidth(entry.pen);
        // The first and last thirds of the swatch are drawn: for 30 pixels, 0 to 10 and 20 to 30.
        if (entry.dashed) {
            canvas.moveTo(x, y);
            canvas.lineTo(x + swatch / 3, y);
            canvas.moveTo(x + (2 * swatch) / 3, y);
            canvas.lineTo(x + swatch, y);
        } else {
            canvas.moveTo(x, y);
            canvas.lineTo(x + swatch, y);
        }
        canvas.textOut(x + swatch + gap / 2, y - height / 2, entry.name);
        x += entryWidth + gap;
    }
    canvas.setPenWidth(1);
    canvas.setPenColor(kBlack);
    // y has moved down with every wrapped row, so the caption stays below the last one.
    if (!chart.caption.empty())
        canvas.textOut(f.left, y + height, chart.caption);
}

} // namespace

double motionsChartTop(const MotionsChart& chart) {
    const double Tmax = targetEnd(chart);
    double largest = largestValue(chart.target, Tmax, 1.0);
    largest = std::max(largest, largestValue(chart.mean, Tmax, 1.0));
    for (const std::span<const SpectrumPoint> record : chart.records)
        largest = std::max(largest, largestValue(record, Tmax, 1.0));
    // Written as a negated comparison so that a NaN is refused too; accelerationStep must not be
    // given such a value or 0.
    if (!(largest > 0.0) || !std::isfinite(largest))
        return 0.0;
    const double step = accelerationStep(largest);
    // Rounds up to a whole number of steps: 1.3 with step 0.25 is 5.2 steps, hence 6 and a top of
    // 1.5. The factor just below 1 stops a value already on a step from gaining another through
    // rounding.
    return std::ceil(largest / step * (1.0 - 1e-12)) * step;
}

void drawMotionsChart(Canvas& canvas, int width, int height, const MotionsChart& chart) {
    const double Tmax = targetEnd(chart);
    const double Samax = motionsChartTop(chart);
    if (chart.target.size() < 2 || !(Tmax > 0.0) || !(Samax > 0.0))
        return;
    const MotionWords& words = motionWords(chart.language);
    Frame f;
    // The margins hold the labels, titles and legend. A canvas of 800 x 600 gives a frame from 80
    // to 760 across and from 75 to 450 down.
    f.left = width / 10;
    f.top = height / 8;
    f.right = width - width / 20;
    f.bottom = height - height / 4;
    f.Tmax = Tmax;
    f.Samax = Samax;
    drawGrid(canvas, f, words, reportWords(chart.language).period);
    drawRange(canvas, f, chart);

    // The order decides what stays visible: records lie at the bottom, then the dashed and the
    // full target, with the mean on top. The dashed curve still uses the thin pen set here.
    canvas.setPenWidth(1);
    canvas.setPenColor(kRecordGrey);
    for (const std::span<const SpectrumPoint> record : chart.records)
        drawCurve(canvas, f, record);
    canvas.setPenColor(kTargetRed);
    drawDashedCurve(canvas, f, chart.target, chart.targetFraction);
    canvas.setPenWidth(2);
    drawCurve(canvas, f, chart.target);
    canvas.setPenColor(kMeanBlack);
    drawCurve(canvas, f, chart.mean);
    canvas.setPenWidth(1);

    const int labelHeight = canvas.textHeight("A");
    drawLegend(canvas, f, chart, words, width, f.bottom + 4 * labelHeight);
}

} // namespace kev
