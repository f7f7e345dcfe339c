#include "results/Chart.h"

#include "data/Format.h"
#include "seismic/SiteClass.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace kev {

namespace {

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kLocationBlue{0, 0, 255};
constexpr Rgb kGridGrey{192, 192, 192};
constexpr Rgb kMarkerGreen{192, 220, 192};

constexpr std::string_view kTitle = "Spektral Percepatan (g)";
constexpr std::string_view kPeriodAxisTitle = "T (detik)";
constexpr std::string_view kAccelerationAxisTitle = "SA (g)";
// Only its width is used: the acceleration labels are set off from the frame by 1.5 of it.
constexpr std::string_view kAccelerationLabelTemplate = "2.50";

// Each label begins with a blank, to stand off from its swatch.
constexpr std::array<std::string_view, 6> kLegendLabels = {
    "",
    " Batuan Keras (A)",
    " Batuan (BC)",
    " Tanah Keras (C)",
    " Tanah Sedang (D)",
    " Tanah Lunak (E)",
};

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

    Mapping(int width, int height, double Tmax, double Samax) {
        mgx = width / 10;
        mgy = height / 10;
        xs1 = mgx;
        ys1 = mgy;
        xs2 = width - mgx;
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
};

void line(Canvas& canvas, int x1, int y1, int x2, int y2) {
    canvas.moveTo(x1, y1);
    canvas.lineTo(x2, y2);
}

int textHeight(Canvas& canvas) {
    return canvas.textHeight("A");
}

} // namespace

void drawChartPass(Canvas& canvas, const ChartPass& pass) {
    if (!(std::isfinite(pass.Samax) && pass.Samax > 0.0))
        return;
    if (!(std::isfinite(pass.Tmax) && pass.Tmax > 0.0))
        return;
    if (pass.Kelas < kClassSA || pass.Kelas > kClassSE)
        return;

    const Mapping m(pass.width, pass.height, pass.Tmax, pass.Samax);

    // The frame; its pen width is whatever the canvas has (1 after an earlier pass).
    canvas.setPenColor(kBlack);
    canvas.moveTo(m.xs1, m.ys1);
    canvas.lineTo(m.xs2, m.ys1);
    canvas.lineTo(m.xs2, m.ys2);
    canvas.lineTo(m.xs1, m.ys2);
    canvas.lineTo(m.xs1, m.ys1);

    // The title keeps the font colour the canvas has.
    canvas.setFontBold(true);
    canvas.setFontSize(12);
    canvas.textOut((m.xs1 + m.xs2) / 2 - canvas.textWidth(kTitle) / 2,
                   m.ys1 - 2 * textHeight(canvas), kTitle);

    canvas.setFontBold(false);
    canvas.setFontSize(10);
    canvas.setFontColor(kLocationBlue);
    const std::string location =
        "Lokasi : " + pass.placeText + " (Long: " + pass.lonText + ", Lat: " + pass.latText + ")";
    canvas.textOut(m.xs1 + m.mgx / 10, m.ys2 + m.mgy / 2, location);
    canvas.setFontSize(8);
    canvas.setFontColor(kBlack);

    // Period grid, a line every second.
    canvas.setPenColor(kGridGrey);
    int lines = 0;
    for (double t = 0.0; t <= pass.Tmax + 0.001 && lines < kMaxGridLines; t += 1.0, ++lines) {
        line(canvas, m.X(t), m.ys2, m.X(t), m.Y(pass.Samax));
        canvas.textOut(m.X(t), m.ys2 + textHeight(canvas) / 2, formatFixed(t, t < 10.0 ? 1 : 2, 0));
    }

    canvas.setFontSize(10);
    canvas.textOut(m.xs2 - 2 * canvas.textWidth(kPeriodAxisTitle),
                   m.ys2 + (3 * textHeight(canvas)) / 2, kPeriodAxisTitle);
    canvas.setFontSize(8);

    // Acceleration grid, the scale in quarters.
    const double dy = pass.Samax / 4.0;
    lines = 0;
    for (double y = 0.0; y <= pass.Samax + 0.001 && lines < kMaxGridLines; y += dy, ++lines) {
        line(canvas, m.xs1, m.Y(y), m.X(pass.Tmax), m.Y(y));
        canvas.textOut(m.xs1 - (3 * canvas.textWidth(kAccelerationLabelTemplate)) / 2,
                       m.Y(y) - textHeight(canvas), formatFixed(y, 4, 2));
    }

    canvas.setFontSize(10);
    canvas.textOut(m.xs1 - 6 * canvas.textWidth("A"), (m.ys1 + m.ys2) / 2 - 4 * textHeight(canvas),
                   kAccelerationAxisTitle);
    canvas.setFontSize(8);

    // The design values: spectral accelerations across, corner periods upright. A value that is
    // not finite (a site with a zero Ss or S1) has no place on the chart.
    canvas.setPenColor(kMarkerGreen);
    const struct {
        double value;
        std::string_view name;
    } levels[] = {{pass.values.Sds, "Sds="}, {pass.values.Sd1, "Sd1="}};
    for (const auto& level : levels) {
        if (!std::isfinite(level.value))
            continue;
        line(canvas, m.xs1, m.Y(level.value), m.X(pass.Tmax), m.Y(level.value));
        canvas.textOut(m.X(pass.Tmax) + canvas.textWidth("A"),
                       m.Y(level.value) - textHeight(canvas),
                       std::string(level.name) + formatFixed(level.value, 4, 2));
    }
    const struct {
        double value;
        std::string_view name;
    } periods[] = {{pass.values.T0, "To="}, {pass.values.Ts, "Ts="}, {pass.TL, "TL="}};
    for (const auto& period : periods) {
        if (!std::isfinite(period.value))
            continue;
        line(canvas, m.X(period.value), m.ys2, m.X(period.value), m.Y(pass.Samax));
        canvas.textOut(m.X(period.value), m.Y(pass.Samax) - textHeight(canvas),
                       std::string(period.name) + formatFixed(period.value, 4, 2));
    }

    // The legend names all five classes, below the location line, whichever class is drawn.
    for (int i = kClassSA; i <= kClassSE; ++i) {
        const double x1 = m.xw1 + 0.025 * m.rwx + (i - 1) * 0.19 * m.rwx;
        const double x2 = x1 + 0.05 * m.rwx;
        const double y = m.yw1 - 0.15 * m.rwy;
        canvas.setPenColor(kSiteClassColors[i]);
        canvas.setPenWidth(2);
        line(canvas, m.X(x1), m.Y(y), m.X(x2), m.Y(y));
        canvas.setPenWidth(1);
        canvas.setPenColor(kBlack);
        canvas.textOut(m.X(x2), m.Y(y) - textHeight(canvas) / 2, kLegendLabels[i]);
    }

    // The curve, as separate segments; one with an end that is not finite is left out.
    canvas.setPenWidth(2);
    canvas.setPenColor(kSiteClassColors[pass.Kelas]);
    const auto finite = [](const SpectrumPoint& p) {
        return std::isfinite(p.T) && std::isfinite(p.Sa);
    };
    for (std::size_t j = 0; j + 1 < pass.curve.size(); ++j) {
        const SpectrumPoint& a = pass.curve[j];
        const SpectrumPoint& b = pass.curve[j + 1];
        if (!finite(a) || !finite(b))
            continue;
        line(canvas, m.X(a.T), m.Y(a.Sa), m.X(b.T), m.Y(b.Sa));
    }
    canvas.setPenWidth(1);
}

void drawClassChart(Canvas& canvas, int width, int height, const RunRequest& texts, double Tmax,
                    double TL, int Kelas, const ClassSpectrum& spectrum) {
    ChartPass pass;
    pass.width = width;
    pass.height = height;
    pass.Tmax = Tmax;
    pass.TL = TL;
    pass.Samax = spectrum.Samax;
    pass.Kelas = Kelas;
    pass.values = spectrum.values;
    pass.curve = spectrum.curve.points();
    pass.placeText = texts.placeText;
    pass.lonText = texts.lonText;
    pass.latText = texts.latText;
    drawChartPass(canvas, pass);
}

void drawRunChart(Canvas& canvas, int width, int height, const RunRequest& request,
                  const RunResult& run) {
    for (const ClassResult& result : run.classes)
        drawClassChart(canvas, width, height, request, run.Tmax, result.record.TL, result.Kelas,
                       result.spectrum);
}

} // namespace kev
