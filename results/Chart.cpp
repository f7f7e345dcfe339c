#include "results/Chart.h"

#include "data/Format.h"
#include "data/IntegritySums.h"
#include "results/ChartScales.h"
#include "results/Report.h"
#include "results/ReportSources.h"
#include "seismic/SiteClass.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numeric>
#include <string_view>
#include <vector>

namespace kev {

namespace {

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kLocationBlue{0, 0, 255};
constexpr Rgb kGridGrey{192, 192, 192};
constexpr Rgb kMarkerGreen{192, 220, 192};

constexpr std::string_view kAccelerationAxisTitle = "SA (g)";
// Only its width is used: the acceleration labels are set off from the frame by 1.5 of it.
constexpr std::string_view kAccelerationLabelTemplate = "2.50";

// The key of the dashed MCER curves, drawn left above the frame when they are shown.
constexpr std::string_view kMcerKey = " MCER";
// The dashes of an MCER curve: pixels drawn, then pixels left out, along its length.
constexpr double kDashLength = 8.0;
constexpr double kDashGap = 5.0;

// The pen of SA's curve on a chart of several classes, wider than the others' 2.
constexpr int kWideCurvePen = 5;

// What stands for the part of a place name left out of a site line too long for its room.
constexpr std::string_view kEllipsis = "...";

// Far beyond any bitmap, yet a margin added to it cannot overflow an int.
constexpr double kPixelLimit = 1.0e9;

// A real chart has at most 21 period lines and 5 acceleration lines; this only stops a loop
// whose step no longer moves its value.
constexpr int kMaxGridLines = 1000;

// Rounds half to even. Converting a double outside int's range is undefined, so a value is held
// within kPixelLimit first; not-a-number gives 0 (the callers leave such values out anyway).
int roundPixel(double value) {
    if (std::isnan(value))
        return 0;
    return static_cast<int>(std::nearbyint(std::clamp(value, -kPixelLimit, kPixelLimit)));
}

// The bitmap's plot area and the world window (period in s by acceleration in g) mapped onto it.
struct Mapping {
    int mgx = 0, mgy = 0;
    int xs1 = 0, ys1 = 0, xs2 = 0, ys2 = 0;
    int rsx = 0, rsy = 0;
    double xw1 = 0.0, yw1 = 0.0, xw2 = 0.0, yw2 = 0.0;
    double rwx = 0.0, rwy = 0.0;
    double scx = 0.0, scy = 0.0;

    // `rightMargin`: room right of the frame, at least a tenth of the width.
    Mapping(int width, int height, double Tmax, double Samax, int rightMargin = 0) {
        mgx = width / 10;
        mgy = height / 10;
        xs1 = mgx;
        ys1 = mgy;
        xs2 = width - std::max(mgx, rightMargin);
        ys2 = height - 2 * mgy;
        rsx = xs2 - xs1;
        rsy = ys2 - ys1;
        xw2 = Tmax;
        yw2 = Samax;
        rwx = xw2 - xw1;
        rwy = yw2 - yw1;
        scx = rsx / rwx;
        scy = rsy / rwy;
    }

    int X(double x) const { return xs1 + roundPixel((x - xw1) * scx); }
    int Y(double y) const { return ys1 + rsy - roundPixel((y - yw1) * scy); }
    // Between pixels, for a canvas that keeps fractions; within kPixelLimit.
    double exactX(double x) const {
        return std::clamp(xs1 + (x - xw1) * scx, -kPixelLimit, kPixelLimit);
    }
    double exactY(double y) const {
        return std::clamp(ys1 + rsy - (y - yw1) * scy, -kPixelLimit, kPixelLimit);
    }
};

void line(Canvas& canvas, int x1, int y1, int x2, int y2) {
    canvas.moveTo(x1, y1);
    canvas.lineTo(x2, y2);
}

int textHeight(Canvas& canvas) {
    return canvas.textHeight("A");
}

// What a chart shows besides its curves.
struct Sheet {
    int width = 0; // the bitmap's size in pixels
    int height = 0;
    double Tmax = 0.0;  // s
    double TL = 0.0;    // s
    double Samax = 0.0; // g, the top of the acceleration axis
    const SiteLabel* site = nullptr;
    std::string_view gridCaption;
    ReportLanguage language = ReportLanguage::Indonesian; // of the title, axis, site and legend
};

// A class on the chart: its curve, and its design values marked on the axes; its MCER curve,
// dashed, when it is shown.
struct Trace {
    int Kelas = 0;
    DesignValues values;
    std::span<const SpectrumPoint> curve;
    std::span<const SpectrumPoint> mcer;
};

// A dashed line through the points (x, y), the dashes running on from one segment to the next.
// On a canvas that keeps fractions the points and dashes keep theirs; otherwise the points are
// whole pixels and so are the dashes' ends.
class DashedLine {
public:
    explicit DashedLine(Canvas& canvas, bool exact = false) : canvas_(canvas), exact_(exact) {}

    void segment(double x1, double y1, double x2, double y2) {
        const double dx = x2 - x1;
        const double dy = y2 - y1;
        const double length = std::hypot(dx, dy);
        const auto at = [&](double along, double delta, double from) {
            return exact_ ? from + delta * along / length
                          : from + roundPixel(delta * along / length);
        };
        for (double along = 0.0; along < length;) {
            const bool drawn = phase_ < kDashLength;
            const double step =
                std::min(length - along, (drawn ? kDashLength : kDashLength + kDashGap) - phase_);
            if (drawn && exact_) {
                canvas_.moveToExact(at(along, dx, x1), at(along, dy, y1));
                canvas_.lineToExact(at(along + step, dx, x1), at(along + step, dy, y1));
            } else if (drawn) {
                line(canvas_, roundPixel(at(along, dx, x1)), roundPixel(at(along, dy, y1)),
                     roundPixel(at(along + step, dx, x1)), roundPixel(at(along + step, dy, y1)));
            }
            along += step;
            phase_ += step;
            if (phase_ >= kDashLength + kDashGap)
                phase_ = 0.0;
        }
    }

private:
    Canvas& canvas_;
    bool exact_;
    double phase_ = 0.0;
};

// A stretch along one axis: a text's or a legend entry's place.
struct Slot {
    int start = 0;
    int size = 0;
    double rank = 0.0; // orders slots that start together
};

// Moves the slots, taken in the order of their starts, so that each begins at least `gap` after
// the one before it ends, and none before `low`; a slot that keeps its distance stays where it
// is. Should the last then end beyond `limit`, they are moved back, each no further than needed,
// though none before `low`.
void spread(std::span<Slot> slots, int gap, int low, int limit) {
    std::vector<std::size_t> order(slots.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return slots[a].start != slots[b].start ? slots[a].start < slots[b].start
                                                : slots[a].rank < slots[b].rank;
    });
    for (std::size_t k = 0; k < order.size(); ++k) {
        Slot& slot = slots[order[k]];
        slot.start = std::max(slot.start, low);
        if (k > 0) {
            const Slot& before = slots[order[k - 1]];
            slot.start = std::max(slot.start, before.start + before.size + gap);
        }
    }
    for (std::size_t k = order.size(); k-- > 0;) {
        Slot& slot = slots[order[k]];
        const int end = k + 1 < order.size() ? slots[order[k + 1]].start - gap : limit;
        slot.start = std::max(std::min(slot.start, end - slot.size), low);
    }
}

// The site line, shortened to `room` pixels where it is wider: the place name loses its end to
// "...", the coordinates stay; if even they do not fit, the line itself is cut.
std::string siteLine(Canvas& canvas, const Sheet& sheet, int room) {
    const SiteLabel& site = *sheet.site;
    const std::string tail = site.coordinatesTail();
    // A site without a name: its coordinates follow the colon a blank apart, as a name would.
    const std::string head = std::string(reportWords(sheet.language).chartSite) +
                             (site.place.empty() && !tail.empty() ? "" : " ");
    const std::string whole = head + site.place + tail;
    if (canvas.textWidth(whole) <= room)
        return whole;

    // The longest beginning of `text` that fits with the ellipsis and `after` behind it.
    const auto shortened = [&](std::string_view text, std::string_view after) {
        const auto line = [&](std::size_t keep) {
            std::string_view kept = text.substr(0, keep);
            while (!kept.empty() && kept.back() == ' ')
                kept.remove_suffix(1);
            return std::string(kept) + std::string(kEllipsis) + std::string(after);
        };
        std::size_t fits = 0; // the width grows with what is kept: halve the range
        std::size_t tooLong = text.size();
        while (tooLong - fits > 1) {
            const std::size_t middle = fits + (tooLong - fits) / 2;
            if (canvas.textWidth(line(middle)) <= room)
                fits = middle;
            else
                tooLong = middle;
        }
        return line(fits);
    };
    const std::string withoutPlace = head + std::string(kEllipsis) + tail;
    if (canvas.textWidth(withoutPlace) <= room)
        return shortened(head + site.place, tail);
    return shortened(whole, "");
}

// A marked design value: its line across or upright, and the text naming it.
struct Marker {
    double value = 0.0;
    std::string text;
    Rgb color;
    int x = 0; // where the text stands
    int y = 0;
    int width = 0;
    bool line = true; // false: the name of a curve at its end, which has no line of its own
};

// The last point of a curve that can be drawn, or null.
const SpectrumPoint* lastFinitePoint(std::span<const SpectrumPoint> curve) {
    for (auto point = curve.rbegin(); point != curve.rend(); ++point)
        if (finitePoint(*point))
            return &*point;
    return nullptr;
}

// The step of the acceleration grid, a round one: 1, 2, 2.5 or 5 times a power of ten. The
// largest that divides Samax into 4 to 12 steps, so that the frame's top has its label (Samax 0.9:
// 0.1); else the largest that gives four steps at least (and so fewer than ten).
double accelerationStep(double Samax) {
    constexpr int kMostSteps = 12;
    const double top = std::pow(10.0, std::floor(std::log10(Samax)));
    for (const bool dividing : {true, false})
        for (double base = top; base > top * 1e-3; base /= 10.0)
            for (const double multiple : {5.0, 2.5, 2.0, 1.0}) {
                const double steps = Samax / (multiple * base);
                if (steps < 4.0 * (1.0 - 1e-9))
                    continue;
                if (!dividing)
                    return multiple * base;
                if (steps <= kMostSteps + 1e-9 &&
                    std::abs(steps - std::nearbyint(steps)) <= 1e-9 * steps)
                    return multiple * base;
            }
    return Samax / 4.0;
}

// Two decimals, or as many more as write every multiple of `step` exactly (0.025 g: three), so
// that the labels of a scale of a few thousandths of a g do not all read "0.00".
int accelerationLabelDecimals(double step) {
    constexpr int kDecimals = 2;
    constexpr int kMostDecimals = 8;
    if (!(step > 0.0))
        return kDecimals;
    for (int decimals = kDecimals; decimals < kMostDecimals; ++decimals) {
        const double scaled = step * std::pow(10.0, decimals);
        if (std::abs(scaled - std::nearbyint(scaled)) <= 1e-6 * scaled)
            return decimals;
    }
    return kMostDecimals;
}

// A design value's name and value as the chart writes it, measured in the canvas's font.
Marker valueMarker(Canvas& canvas, double value, std::string_view name, Rgb color) {
    std::string text = std::string(name) + formatFixed(value, 4, 2);
    const int width = canvas.textWidth(text);
    return Marker{value, std::move(text), color, 0, 0, width};
}

// The names of the design values across the chart, and of each curve at its end by its class,
// so that the chart reads without its colours: they stand in a column right of the frame.
std::vector<Marker> columnMarkers(Canvas& canvas, const Sheet& sheet, std::span<const Trace> traces,
                                  bool classColors) {
    std::vector<Marker> levels;
    for (const Trace& trace : traces) {
        const Rgb color = classColors ? classColour(trace.Kelas) : kBlack;
        for (const auto& [value, name] :
             {std::pair{trace.values.Sds, "Sds="}, std::pair{trace.values.Sd1, "Sd1="}})
            if (std::isfinite(value))
                levels.push_back(valueMarker(canvas, value, name, color));
    }
    for (const Trace& trace : traces)
        if (const SpectrumPoint* end = lastFinitePoint(trace.curve);
            end && end->T <= sheet.Tmax && end->Sa >= 0.0 && end->Sa <= sheet.Samax) {
            const std::string_view code = siteClass(trace.Kelas).code;
            levels.push_back(
                {end->Sa, std::string(code), kBlack, 0, 0, canvas.textWidth(code), false});
        }
    return levels;
}

// The frame; its pen width is whatever the canvas has (1 after an earlier pass).
void drawFrame(Canvas& canvas, const Mapping& m) {
    canvas.setPenColor(kBlack);
    canvas.moveTo(m.xs1, m.ys1);
    canvas.lineTo(m.xs2, m.ys1);
    canvas.lineTo(m.xs2, m.ys2);
    canvas.lineTo(m.xs1, m.ys2);
    canvas.lineTo(m.xs1, m.ys1);
}

// The title above the frame, in the font colour the canvas has. Returns the title's top.
int drawTitle(Canvas& canvas, const Sheet& sheet, const Mapping& m) {
    const std::string_view title = reportWords(sheet.language).chartTitle;
    canvas.setFontBold(true);
    canvas.setFontSize(12);
    const int titleY = m.ys1 - 2 * textHeight(canvas);
    canvas.textOut((m.xs1 + m.xs2) / 2 - canvas.textWidth(title) / 2, titleY, title);
    return titleY;
}

// The row of the legend's swatches, below the frame.
int legendY(const Mapping& m) {
    return m.Y(m.yw1 - 0.15 * m.rwy);
}

// The grid's caption, whole, on a line of its own below the legend: from where the site line
// starts, moved left where it would leave the chart.
void drawCaption(Canvas& canvas, const Sheet& sheet, const Mapping& m) {
    if (sheet.gridCaption.empty())
        return;
    canvas.setFontBold(false);
    canvas.setFontSize(8);
    const int height = textHeight(canvas);
    const int width = canvas.textWidth(sheet.gridCaption);
    const int x = std::max(0, std::min(m.xs1 + m.mgx / 10, sheet.width - width));
    canvas.textOut(x, legendY(m) - height / 2 + height + height / 4,
                   std::string(sheet.gridCaption));
}

// The site line below the frame. It ends a blank short of the period axis's title, which it may
// stand level with; returns where that title starts.
int drawSiteLine(Canvas& canvas, const Sheet& sheet, const Mapping& m) {
    canvas.setFontBold(false);
    canvas.setFontSize(10);
    canvas.setFontColor(kLocationBlue);
    const int periodTitleX = m.xs2 - 2 * canvas.textWidth(reportWords(sheet.language).period);
    const int siteX = m.xs1 + m.mgx / 10;
    canvas.textOut(siteX, m.ys2 + m.mgy / 2,
                   siteLine(canvas, sheet, periodTitleX - canvas.textWidth(" ") - siteX));
    canvas.setFontSize(8);
    canvas.setFontColor(kBlack);
    return periodTitleX;
}

// The period grid, a line every second (finer on a chart shorter than a second), its labels and
// the axis's title.
void drawPeriodAxis(Canvas& canvas, const Sheet& sheet, const Mapping& m, int periodTitleX) {
    canvas.setPenColor(kGridGrey);
    const double step = periodStep(sheet.Tmax);
    const int decimals = stepDecimals(step);
    for (int k = 0; k < kMaxGridLines && k * step <= sheet.Tmax + 0.001 * step; ++k) {
        const double t = k * step;
        line(canvas, m.X(t), m.ys2, m.X(t), m.Y(sheet.Samax));
        canvas.textOut(m.X(t), m.ys2 + textHeight(canvas) / 2,
                       formatFixed(t, t < 10.0 ? 1 : 2, decimals));
    }
    canvas.setFontSize(10);
    canvas.textOut(periodTitleX, m.ys2 + (3 * textHeight(canvas)) / 2,
                   reportWords(sheet.language).period);
    canvas.setFontSize(8);
}

// The acceleration grid at round steps, its labels and the axis's title.
void drawAccelerationAxis(Canvas& canvas, const Sheet& sheet, const Mapping& m) {
    const double dy = accelerationStep(sheet.Samax);
    const int labelDecimals = accelerationLabelDecimals(dy);
    for (int k = 0; k < kMaxGridLines && k * dy <= sheet.Samax * (1.0 + 1e-9); ++k) {
        const double y = k * dy;
        line(canvas, m.xs1, m.Y(y), m.X(sheet.Tmax), m.Y(y));
        canvas.textOut(m.xs1 - (3 * canvas.textWidth(kAccelerationLabelTemplate)) / 2,
                       m.Y(y) - textHeight(canvas), formatFixed(y, 4, labelDecimals));
    }
    // The axis's title above the top label, ending short of the frame: at the left of the
    // scale, whose labels may be as many as thirteen, it would meet one of them.
    const int labelTop = m.Y(sheet.Samax) - textHeight(canvas);
    canvas.setFontSize(10);
    const int titleHeight = textHeight(canvas);
    canvas.textOut(
        std::max(0, m.xs1 - canvas.textWidth(kAccelerationAxisTitle) - canvas.textWidth("A") / 2),
        std::max(0, labelTop - titleHeight - titleHeight / 4), kAccelerationAxisTitle);
    canvas.setFontSize(8);
}

// The corner periods and TL, named in a row above the frame. A value that is not finite (a site
// with a zero Ss or S1) has no place on the chart, nor has a period beyond the period axis.
std::vector<Marker> rowMarkers(Canvas& canvas, const Sheet& sheet, std::span<const Trace> traces,
                               bool classColors) {
    std::vector<Marker> periods;
    const auto onAxis = [&](double period) {
        return std::isfinite(period) && period <= sheet.Tmax * (1.0 + 1e-9);
    };
    for (const Trace& trace : traces) {
        const Rgb color = classColors ? classColour(trace.Kelas) : kBlack;
        for (const auto& [value, name] :
             {std::pair{trace.values.T0, "T0="}, std::pair{trace.values.Ts, "Ts="}})
            if (onAxis(value))
                periods.push_back(valueMarker(canvas, value, name, color));
    }
    if (onAxis(sheet.TL))
        periods.push_back(valueMarker(canvas, sheet.TL, "TL=", kBlack));
    return periods;
}

// The row: each text from its line rightwards, moved on past the one before where they would
// meet, and back where the last would leave the chart.
void placeRow(std::span<Marker> periods, const Sheet& sheet, const Mapping& m, int gap,
              int height) {
    std::vector<Slot> slots;
    for (const Marker& period : periods)
        slots.push_back({m.X(period.value), period.width, period.value});
    spread(slots, gap, 0, sheet.width);
    for (std::size_t k = 0; k < periods.size(); ++k) {
        periods[k].x = slots[k].start;
        periods[k].y = m.Y(sheet.Samax) - height;
    }
}

// The column: each text above its line, a curve's name level with its end, moved down below the
// one above where they would meet, and below the row where a text of the row reaches over it;
// none below the frame.
void placeColumn(std::span<Marker> levels, std::span<const Marker> periods, const Sheet& sheet,
                 const Mapping& m, int columnX, int columnWidth, int height) {
    const bool rowOverColumn = std::any_of(periods.begin(), periods.end(), [&](const Marker& p) {
        return p.x < columnX + columnWidth && columnX < p.x + p.width;
    });
    std::vector<Slot> slots;
    for (const Marker& level : levels)
        slots.push_back(
            {m.Y(level.value) - (level.line ? height : height / 2), height, -level.value});
    spread(slots, 0, m.Y(sheet.Samax) - (rowOverColumn ? 0 : height), m.ys2);
    for (std::size_t k = 0; k < levels.size(); ++k) {
        levels[k].x = columnX;
        levels[k].y = slots[k].start;
    }
}

// The design values' lines, across and upright, and their names where they were placed.
void drawMarkers(Canvas& canvas, const Sheet& sheet, const Mapping& m,
                 std::span<const Marker> levels, std::span<const Marker> periods) {
    canvas.setPenColor(kMarkerGreen);
    Rgb fontColor = kBlack;
    const auto label = [&](const Marker& marked) {
        if (marked.color != fontColor) {
            fontColor = marked.color;
            canvas.setFontColor(fontColor);
        }
        canvas.textOut(marked.x, marked.y, marked.text);
    };
    for (const Marker& level : levels) {
        if (level.line)
            line(canvas, m.xs1, m.Y(level.value), m.X(sheet.Tmax), m.Y(level.value));
        label(level);
    }
    for (const Marker& period : periods) {
        line(canvas, m.X(period.value), m.ys2, m.X(period.value), m.Y(sheet.Samax));
        label(period);
    }
    if (fontColor != kBlack)
        canvas.setFontColor(kBlack);
}

// The legend names the classes drawn below the site line, in the places the first of five
// would take: each entry a swatch and the class's name, set off from the
// entry before by a blank at least; the classes' letters alone where their names do not fit the
// width side by side.
void drawLegend(Canvas& canvas, const Sheet& sheet, const Mapping& m, std::span<const Trace> traces,
                int gap) {
    struct Entry {
        int swatch = 0; // length in pixels
        int y = 0;
    };
    std::vector<int> named;
    for (int i = kClassSA; i <= kClassSE; ++i)
        if (std::any_of(traces.begin(), traces.end(),
                        [i](const Trace& trace) { return trace.Kelas == i; }))
            named.push_back(i);
    std::array<Entry, kClassSE + 1> entries{};
    int legendWidth = 0;
    const auto entryX = [&](std::size_t k) {
        return m.xw1 + 0.025 * m.rwx + static_cast<double>(k) * 0.19 * m.rwx;
    };
    for (std::size_t k = 0; k < named.size(); ++k) {
        const int i = named[k];
        const double x1 = entryX(k);
        entries[i] = {m.X(x1 + 0.05 * m.rwx) - m.X(x1), legendY(m)};
        legendWidth +=
            entries[i].swatch + canvas.textWidth(siteClassLegend(i, sheet.language)) + gap;
    }
    const bool longLabels = legendWidth <= sheet.width;
    const auto legendLabel = [&](int i) {
        return longLabels ? siteClassLegend(i, sheet.language) : siteClass(i).legendShort;
    };
    std::vector<Slot> slots;
    for (std::size_t k = 0; k < named.size(); ++k) {
        const int i = named[k];
        slots.push_back(
            {m.X(entryX(k)), entries[i].swatch + canvas.textWidth(legendLabel(i)), 0.0});
    }
    spread(slots, gap, 0, sheet.width);
    for (std::size_t k = 0; k < named.size(); ++k) {
        const int i = named[k];
        const int x = slots[k].start;
        const int y = entries[i].y;
        canvas.setPenColor(classColour(i));
        canvas.setPenWidth(2);
        line(canvas, x, y, x + entries[i].swatch, y);
        canvas.setPenWidth(1);
        canvas.setPenColor(kBlack);
        canvas.textOut(x + entries[i].swatch, y - textHeight(canvas) / 2, legendLabel(i));
    }
}

// The key of the dashed curves, left above the frame, level with the title and above the names
// of the corner periods; only when a trace has its MCER curve.
void drawMcerKey(Canvas& canvas, const Mapping& m, std::span<const Trace> traces, int titleY) {
    if (std::none_of(traces.begin(), traces.end(),
                     [](const Trace& trace) { return !trace.mcer.empty(); }))
        return;
    const int keyY = titleY + textHeight(canvas) / 2;
    canvas.setPenColor(kBlack);
    canvas.setPenWidth(2);
    DashedLine(canvas).segment(
        m.xs1, keyY, m.xs1 + 2 * roundPixel(kDashLength + kDashGap) + roundPixel(kDashLength),
        keyY);
    canvas.setPenWidth(1);
    canvas.textOut(m.xs1 + 3 * roundPixel(kDashLength + kDashGap), titleY, kMcerKey);
}

// The curves, as separate segments; one with an end that is not finite is left out. A canvas
// that keeps fractions gets the points as they map, between pixels. Among several curves, SA's
// is drawn first and wider, so that it shows either side of a curve that runs on it or close to
// it (SBC's, drawn next).
void drawCurves(Canvas& canvas, const Mapping& m, std::span<const Trace> traces) {
    const bool exact = canvas.keepsFractions();
    for (const Trace& trace : traces) {
        canvas.setPenWidth(traces.size() > 1 && trace.Kelas == kClassSA ? kWideCurvePen : 2);
        canvas.setPenColor(classColour(trace.Kelas));
        for (std::size_t j = 0; j + 1 < trace.curve.size(); ++j) {
            const SpectrumPoint& a = trace.curve[j];
            const SpectrumPoint& b = trace.curve[j + 1];
            if (!finitePoint(a) || !finitePoint(b))
                continue;
            if (exact) {
                canvas.moveToExact(m.exactX(a.T), m.exactY(a.Sa));
                canvas.lineToExact(m.exactX(b.T), m.exactY(b.Sa));
            } else {
                line(canvas, m.X(a.T), m.Y(a.Sa), m.X(b.T), m.Y(b.Sa));
            }
        }
        DashedLine dashed(canvas, exact);
        for (std::size_t j = 0; j + 1 < trace.mcer.size(); ++j) {
            const SpectrumPoint& a = trace.mcer[j];
            const SpectrumPoint& b = trace.mcer[j + 1];
            if (!finitePoint(a) || !finitePoint(b))
                continue;
            if (exact)
                dashed.segment(m.exactX(a.T), m.exactY(a.Sa), m.exactX(b.T), m.exactY(b.Sa));
            else
                dashed.segment(m.X(a.T), m.Y(a.Sa), m.X(b.T), m.Y(b.Sa));
        }
        canvas.setPenWidth(1);
    }
}

// The chart: frame, title, site line, grids, design values, legend, then the curves. Each
// trace's design values are marked; `classColors` names them in their class's colour. The
// frame leaves the column of the names right of it its room on a narrow chart.
void drawChart(Canvas& canvas, const Sheet& sheet, std::span<const Trace> traces,
               bool classColors) {
    canvas.setFontBold(false);
    canvas.setFontSize(8);
    std::vector<Marker> levels = columnMarkers(canvas, sheet, traces, classColors);
    int columnWidth = 0;
    for (const Marker& level : levels)
        columnWidth = std::max(columnWidth, level.width);
    const int columnGap = canvas.textWidth("A");
    const Mapping m(sheet.width, sheet.height, sheet.Tmax, sheet.Samax,
                    columnGap + columnWidth + 1);

    drawFrame(canvas, m);
    const int titleY = drawTitle(canvas, sheet, m);
    const int periodTitleX = drawSiteLine(canvas, sheet, m);
    drawPeriodAxis(canvas, sheet, m, periodTitleX);
    drawAccelerationAxis(canvas, sheet, m);

    const int height = textHeight(canvas);
    const int gap = canvas.textWidth(" ");
    std::vector<Marker> periods = rowMarkers(canvas, sheet, traces, classColors);
    placeRow(periods, sheet, m, gap, height);
    placeColumn(levels, periods, sheet, m, m.X(sheet.Tmax) + columnGap, columnWidth, height);
    drawMarkers(canvas, sheet, m, levels, periods);

    drawLegend(canvas, sheet, m, traces, gap);
    drawCaption(canvas, sheet, m);
    drawMcerKey(canvas, m, traces, titleY);
    drawCurves(canvas, m, traces);
}

bool validScale(double Samax, double Tmax) {
    return std::isfinite(Samax) && Samax > 0.0 && std::isfinite(Tmax) && Tmax > 0.0;
}

} // namespace

void drawChartPass(Canvas& canvas, const ChartPass& pass) {
    if (!validScale(pass.Samax, pass.Tmax) || !isComputedClass(pass.Kelas))
        return;
    const Sheet sheet{pass.width, pass.height, pass.Tmax,        pass.TL,
                      pass.Samax, &pass.site,  pass.gridCaption, pass.language};
    const Trace trace{pass.Kelas, pass.values, pass.curve, pass.mcerCurve};
    drawChart(canvas, sheet, {&trace, 1}, false);
}

namespace {

// The caption that names the grid the values came from: a demonstration grid's notice whole
// (it names the grid, and for an installed one its digest), an installed grid's name and digest,
// the shipped national grid's name. None for entered values, which come from no grid.
std::string gridCaption(const SiteRequest& request) {
    if (request.entered)
        return {};
    if (request.grid.demonstration)
        return request.grid.name == kShippedGridName ? std::string(kDemonstrationGridNotice)
                                                     : gridNotice(request.grid);
    if (request.grid.name == kShippedGridName)
        return "Hazard grid: the national hazard map";
    return "Hazard " + dataSourceName(request.grid);
}

ChartPass classPass(int width, int height, const SiteRequest& texts, double Tmax, double TL,
                    int Kelas, const ClassSpectrum& spectrum) {
    ChartPass pass;
    pass.width = width;
    pass.height = height;
    pass.Tmax = Tmax;
    pass.TL = TL;
    pass.Samax = spectrum.Samax;
    pass.Kelas = Kelas;
    pass.values = spectrum.values;
    pass.curve = spectrum.curve.points();
    pass.site = siteLabel(texts);
    pass.gridCaption = gridCaption(texts);
    return pass;
}

} // namespace

bool runHasChart(const RunResult& run) {
    return std::any_of(run.classes.begin(), run.classes.end(), [&](const ClassResult& result) {
        return isComputedClass(result.Kelas) && validScale(result.spectrum.Samax, run.Tmax);
    });
}

void drawClassChart(Canvas& canvas, int width, int height, const SiteRequest& texts, double Tmax,
                    double TL, int Kelas, const ClassSpectrum& spectrum) {
    drawChartPass(canvas, classPass(width, height, texts, Tmax, TL, Kelas, spectrum));
}

void drawRunChart(Canvas& canvas, int width, int height, const SiteRequest& request,
                  const RunResult& run, ChartCurves curves) {
    const bool withMcer = curves == ChartCurves::DesignAndMcer;
    // The PDF report's chart takes the report's language, any other the chart's.
    const ReportLanguage language =
        request.print.reportChart ? request.print.language : request.print.chartLanguage;
    if (run.classes.size() == 1) {
        const ClassResult& result = run.classes.front();
        ChartPass pass = classPass(width, height, request, run.Tmax, result.hazard.TL, result.Kelas,
                                   result.spectrum);
        if (withMcer) {
            pass.mcerCurve = result.mcer.curve.points();
            pass.Samax = std::max(pass.Samax, result.mcer.Samax);
        }
        pass.language = language;
        drawChartPass(canvas, pass);
        return;
    }
    // One scale for all: the largest of the classes' rounded Samax.
    const std::string caption = gridCaption(request);
    const SiteLabel site = siteLabel(request);
    Sheet sheet{width, height, run.Tmax, 0.0, 0.0, &site, caption, language};
    std::vector<Trace> traces;
    for (const ClassResult& result : run.classes) {
        if (!isComputedClass(result.Kelas) || !validScale(result.spectrum.Samax, run.Tmax))
            continue;
        sheet.Samax = std::max(sheet.Samax, result.spectrum.Samax);
        sheet.TL = result.hazard.TL; // the site's, the same for every class
        Trace& trace = traces.emplace_back(
            Trace{result.Kelas, result.spectrum.values, result.spectrum.curve.points(), {}});
        if (withMcer) {
            trace.mcer = result.mcer.curve.points();
            sheet.Samax = std::max(sheet.Samax, result.mcer.Samax);
        }
    }
    if (traces.empty())
        return;
    drawChart(canvas, sheet, traces, true);
}

} // namespace kev
