// The chart of the design response spectra, drawn on a Canvas: the frame, the period and
// acceleration grids, the lines of the design values, the legend of the classes drawn, the curve of
// one class or the curves of all, and the caption that names the grid.
#pragma once

#include "results/CalculationRun.h"
#include "results/Canvas.h"
#include "results/SiteLabel.h"
#include "seismic/DesignSpectrum.h"
#include "seismic/SiteClass.h"

#include <array>
#include <span>
#include <string>

namespace kev {

// The curve and legend colour of class Kelas, 1 (SA) to 5 (SE).
constexpr Rgb classColour(int Kelas) {
    const std::uint32_t rgb = siteClass(Kelas).colour;
    return {static_cast<int>(rgb >> 16), static_cast<int>((rgb >> 8) & 0xFF),
            static_cast<int>(rgb & 0xFF)};
}

// The chart's size in pixels on the window's chart sheet at the window's opening size: the size
// of the chart in the PDF report and of kevcalc's chart unless it is told another.
inline constexpr int kDefaultChartWidth = 855;
inline constexpr int kDefaultChartHeight = 520;

// One drawing pass: the chart of one site class over whatever the canvas already shows.
struct ChartPass {
    int width = 0; // the bitmap's size in pixels
    int height = 0;
    double Tmax = 0.0;   // s, the right end of the period axis
    double TL = 0.0;     // s
    double Samax = 0.0;  // g, the class's rounded Samax: the top of the acceleration axis
    int Kelas = 0;       // 1..5, the class whose curve is drawn
    DesignValues values; // its Sds, Sd1, T0 and Ts are marked on the chart
    std::span<const SpectrumPoint> curve;
    std::span<const SpectrumPoint> mcerCurve; // drawn dashed when not empty; Samax must cover it
    SiteLabel site;                           // the site line above the frame
    // The grid the values came from, and its notice while it is a demonstration grid: a line
    // below the legend; empty for none (entered values).
    std::string gridCaption;
    // The language of the title, the period axis, the site line and the legend: Indonesian but
    // for the chart of an English PDF report.
    ReportLanguage language = ReportLanguage::Indonesian;
};

// Draws one pass. Pen and font settings are taken over from the canvas where the chart sets none
// (the frame's pen width, the title's colour) and left as the pass ends them: pen width 1, font
// colour black. Draws nothing when Samax or Tmax is not a finite number greater than 0, or Kelas
// is not 1..5. Curve points and design values that are not finite are left out.
// Texts are measured on the canvas and kept from overprinting one another: the labels of the
// design values are moved apart where they would touch, the legend's entries spaced by the widths
// of their names, and a site line too long for its room shortened with "..." in the place name.
void drawChartPass(Canvas& canvas, const ChartPass& pass);

// The chart of one class's spectrum, with the place and coordinates as `texts` holds them.
void drawClassChart(Canvas& canvas, int width, int height, const SiteRequest& texts, double Tmax,
                    double TL, int Kelas, const ClassSpectrum& spectrum);

// Which curves of each class a chart shows.
enum class ChartCurves {
    Design,        // the design curves alone
    DesignAndMcer, // the design curves, and each class's MCER curve dashed in its colour
};

// Whether drawRunChart draws a curve for `run`: a spectrum with no value above 0 g (a site whose
// Ss or S1 is 0) has no scale, and its chart would be blank.
bool runHasChart(const RunResult& run);
inline constexpr const char* kNoChartMessage =
    "the spectrum has no value above 0 g, so there is no chart to draw";

// The chart of a completed run, on a fresh white canvas. A run of one class gives that class's
// chart, as drawClassChart draws it. A run of all classes gives one chart of all their curves:
// the acceleration axis reaches the largest of the classes' Samax, so that it holds for every
// curve, and each class's Sds, Sd1, T0 and Ts are named in the class's colour. Draws nothing for
// a run without classes. Call again with the same run to draw it at another size. With the MCER
// curves the acceleration axis reaches their Samax as well, and a key above the frame names them.
void drawRunChart(Canvas& canvas, int width, int height, const SiteRequest& request,
                  const RunResult& run, ChartCurves curves = ChartCurves::Design);

} // namespace kev
