/*
 * Prepares and draws the acceleration, velocity and displacement of one matched record component,
 * before and after matching. matchHistories picks the component, scales the matched acceleration
 * and derives the other two quantities from the accelerations. drawMatchHistories then measures
 * the font, fixes a HistoryFrame and passes it to the panels, the time axis and the legend, so
 * that they share the same edges and duration. Drawing stops at once on empty histories.
 */
#include "results/MatchHistoryChart.h"

#include "data/Format.h"
#include "motions/Record.h"
#include "results/Words.h"

#include <algorithm>
#include <cmath>

namespace kev {

namespace {

constexpr Rgb kInk{0, 0, 0};
constexpr Rgb kGridGrey{210, 210, 210};

// Taken over both histories so that before and after share one scale and can be compared by eye.
// Values that are not finite are skipped, and two empty histories give 0.
double largestAbs(const std::vector<double>& a, const std::vector<double>& b) {
    double largest = 0.0;
    for (const std::vector<double>* values : {&a, &b})
        for (const double v : *values)
            if (std::isfinite(v))
                largest = std::max(largest, std::fabs(v));
    return largest;
}

// A history as a polyline, at most one point per pixel column kept at its extremes so that the
// peaks show whatever the record's length.
void drawHistory(Canvas& canvas, const std::vector<double>& values, double dt, double duration,
                 int left, int right, int middle, double scale) {
    if (values.empty() || !(duration > 0.0))
        return;
    // Pixels per sample. 800 pixels, a dt of 0.01 and a duration of 40 give 0.2, so five samples
    // share a column.
    const double perSample = (right - left) * dt / duration;
    // The value is subtracted because y grows downwards on the canvas.
    const auto y = [&](double v) { return middle - v * scale; };
    bool started = false;
    std::size_t i = 0;
    while (i < values.size()) {
        const int column = static_cast<int>(std::floor(static_cast<double>(i) * perSample));
        double low = values[i], high = values[i];
        // Gathers samples i to j - 1 of one column. Starting at i + 1 makes sure the outer loop
        // advances.
        std::size_t j = i + 1;
        while (j < values.size() &&
               static_cast<int>(std::floor(static_cast<double>(j) * perSample)) == column) {
            low = std::min(low, values[j]);
            high = std::max(high, values[j]);
            ++j;
        }
        const double x = left + static_cast<double>(i) * perSample;
        if (!started) {
            canvas.moveToExact(x, y(values[i]));
            started = true;
        }
        canvas.lineToExact(x, y(low));
        canvas.lineToExact(x, y(high));
        // After its low and high the column ends at its last sample, so the line to the next
        // column starts from a real value and not from an extreme.
        canvas.lineToExact(left + static_cast<double>(j - 1) * perSample, y(values[j - 1]));
        i = j;
    }
}

// Where the three panels and the time axis stand, from the canvas's size and its font.
struct HistoryFrame {
    int line = 0; // the height of a line of text
    int left = 0; // the panels' axes
    int right = 0;
    int top = 0;
    int axis = 0;  // the time axis
    int panel = 0; // the height of one panel
    double duration = 0.0;
};

// One panel: its zero line, its axis and name, its peak, and the history before and after.
void drawHistoryPanel(Canvas& canvas, const HistoryFrame& f, const MatchHistories& histories, int k,
                      const char* name) {
    const int line = f.line;
    const int panelTop = f.top + k * f.panel;
    const int middle = panelTop + f.panel / 2;
    const double largest = largestAbs(histories.before[k], histories.after[k]);
    // The largest value stops half a text line short of the panel's edge. A panel of 120, a line
    // of 12 and a largest of 0.5 give (60 - 6) / 0.5 = 108. All-zero histories get scale 0 and lie
    // flat, without a division by zero.
    const double scale = largest > 0.0 ? (f.panel / 2.0 - line / 2.0) / largest : 0.0;
    canvas.setPenWidth(1);
    canvas.setPenColor(kGridGrey);
    canvas.moveTo(f.left, middle);
    canvas.lineTo(f.right, middle);
    canvas.setPenColor(kInk);
    canvas.moveTo(f.left, panelTop + line / 4);
    canvas.lineTo(f.left, panelTop + f.panel - line / 4);
    canvas.textOut(f.left - canvas.textWidth(name) - line / 2, middle - line / 2, name);
    const std::string peak = formatShortest(valueAsShown(largest, 4));
    canvas.textOut(f.left + line / 4, panelTop, "±" + peak);
    canvas.setPenColor(kBeforeGrey);
    drawHistory(canvas, histories.before[k], histories.dt, f.duration, f.left, f.right, middle,
                scale);
    // Drawn second, so the matched history lies over the original where they cross.
    canvas.setPenColor(kAfterBlue);
    drawHistory(canvas, histories.after[k], histories.dt, f.duration, f.left, f.right, middle,
                scale);
}

// The time axis, with ticks at round seconds: the smallest step of 1, 2, 5 times a power of ten
// that gives at most ten of them.
void drawTimeAxis(Canvas& canvas, const HistoryFrame& f, const MatchingWords& words) {
    const int line = f.line;
    canvas.setPenColor(kInk);
    canvas.moveTo(f.left, f.axis);
    canvas.lineTo(f.right, f.axis);
    double step = 1.0;
    // For 40 seconds the steps 1 and 2 give 40 and 20 intervals, and 5 gives 8, so ticks stand at
    // 0, 5, up to 40. Above 5000 seconds the step stays at 500.
    for (const double s : {1.0, 2.0, 5.0, 10.0, 20.0, 50.0, 100.0, 200.0, 500.0}) {
        step = s;
        if (f.duration / s <= 10.0)
            break;
    }
    // The small margin keeps the last tick when rounding puts the duration just under a round
    // number.
    for (double t = 0.0; t <= f.duration * (1.0 + 1e-12); t += step) {
        const int x = f.left + static_cast<int>(std::lround((f.right - f.left) * t / f.duration));
        canvas.moveTo(x, f.axis);
        canvas.lineTo(x, f.axis + line / 3);
        const std::string label = formatShortest(t);
        canvas.textOut(x - canvas.textWidth(label) / 2, f.axis + line / 2, label);
    }
    canvas.textOut(f.right - canvas.textWidth(words.time), f.axis + (3 * line) / 2, words.time);
}

// The legend under the time axis: before in grey, after in blue.
void drawHistoryLegend(Canvas& canvas, const HistoryFrame& f, const MatchingWords& words) {
    const int line = f.line;
    int x = f.left;
    const int y = f.axis + 3 * line;
    for (const auto& [color, name] :
         {std::pair{kBeforeGrey, words.before}, std::pair{kAfterBlue, words.after}}) {
        canvas.setPenColor(color);
        canvas.setPenWidth(2);
        canvas.moveTo(x, y);
        canvas.lineTo(x + 2 * line, y);
        canvas.textOut(x + 2 * line + line / 2, y - line / 2, name);
        // Moves past the line sample, the name and a gap. With a line of 12 and a name 40 wide
        // that is 24 + 12 + 40 + 24 = 100.
        x += 2 * line + line + canvas.textWidth(name) + 2 * line;
    }
    canvas.setPenWidth(1);
    canvas.setPenColor(kInk);
}

} // namespace

// `record` counts from 0 and `component` from 1. A choice that does not exist returns histories
// with nothing but the language set.
MatchHistories matchHistories(const MotionsRun& motions, std::size_t record, int component,
                              ReportLanguage language) {
    MatchHistories h;
    h.language = language;
    if (!motions.match || record >= motions.match->records.size())
        return h;
    const MatchResult& r = motions.match->records[record];
    // The test against 1 comes first, so a negative component is not cast to a huge unsigned
    // number.
    if (component < 1 || static_cast<std::size_t>(component) > r.components.size())
        return h;
    const MatchedComponent& c = r.components[static_cast<std::size_t>(component - 1)];
    h.id = record < motions.match->ids.size() ? motions.match->ids[record] : std::string();
    h.component = component;
    h.dt = r.dt;
    h.before[0] = c.inputG;
    h.after[0] = c.accelerationG;
    // The common factor applies to the matched side alone and must come before the loop below, so
    // that velocity and displacement carry it too.
    for (double& v : h.after[0])
        v *= motions.match->commonFactor;
    for (std::array<std::vector<double>, 3>* side : {&h.before, &h.after}) {
        GroundHistory g = groundHistory((*side)[0], h.dt);
        (*side)[1] = std::move(g.velocity);
        (*side)[2] = std::move(g.displacement);
    }
    return h;
}

void drawMatchHistories(Canvas& canvas, int width, int height, const MatchHistories& histories) {
    if (histories.empty() || !(histories.dt > 0.0))
        return;
    const MatchingWords& words = matchingWords(
        histories.language == ReportLanguage::English ? Language::English : Language::Indonesian);
    const std::size_t samples = std::max(histories.before[0].size(), histories.after[0].size());
    HistoryFrame f;
    // n samples span n - 1 steps: 4001 samples at 0.01 last 40 seconds. The longer history sets
    // the axis for both.
    f.duration = histories.dt * static_cast<double>(samples > 0 ? samples - 1 : 0);
    // The font is set before anything is measured, because the text sizes below shape the whole
    // frame.
    canvas.setFontSize(9);
    canvas.setFontBold(false);
    canvas.setFontColor(kInk);
    f.line = canvas.textHeight("A");
    const std::array<const char*, 3> names = {words.acceleration, words.velocity,
                                              words.displacement};
    int widest = 0;
    for (const char* name : names)
        widest = std::max(widest, canvas.textWidth(name));
    // The panels' names stand left of their axes, whole.
    f.left = std::max(width / 10, widest + f.line);
    f.right = width - width / 25;
    f.top = 2 * f.line;
    // The four lines below the axis hold the tick labels, the axis title and the legend, which
    // stands three lines down.
    f.axis = height - 4 * f.line;
    // Needs top and axis first. The whole-number division may leave up to two pixels unused above
    // the axis.
    f.panel = (f.axis - f.top) / 3;

    const std::string title =
        fillWords(words.historiesTitle, {histories.id, formatInt(histories.component, 0)});
    canvas.textOut((width - canvas.textWidth(title)) / 2, f.line / 2, title);

    for (int k = 0; k < 3; ++k)
        drawHistoryPanel(canvas, f, histories, k, names[static_cast<std::size_t>(k)]);
    drawTimeAxis(canvas, f, words);
    drawHistoryLegend(canvas, f, words);
}

} // namespace kev
