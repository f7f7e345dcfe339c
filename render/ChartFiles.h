// The chart of a run as a file: a bitmap as the window holds it, or a drawing (SVG, PDF), all
// drawn by the chart's own code on a QtCanvas.
#pragma once

#include "results/CalculationRun.h"
#include "results/Chart.h"

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>

#include <functional>

class QPainter;

namespace kev {

inline constexpr QSize kDefaultChartSize(kDefaultChartWidth, kDefaultChartHeight);

// Drawings are laid out at the resolution of the window's bitmap.
inline constexpr int kDrawingDpi = 96;

// "KEV2021 <version>": the program that made a file, as its drawings name it.
QString programNameAndVersion();

// A drawing of `size` pixels as an SVG document with its title and description, `paint` drawing
// it on a painter whose units are the drawing's pixels.
QByteArray svgDocument(QSize size, const QString& title, const QString& description,
                       const std::function<void(QPainter&)>& paint);

// A drawing of `size` pixels as a PDF of one page of that size at kDrawingDpi, made by this
// program, with its title; `paint` draws it into the page's rectangle, which may be rounded.
QByteArray pdfDocument(QSize size, const QString& title,
                       const std::function<void(QPainter&, const QRectF&)>& paint);

// A white bitmap of `size` with the chart of `run` (none: blank), at a pixel ratio of 1, drawn as
// the window draws it; a null image when the size cannot be had. Every chart here shows the
// curves `curves` names.
QImage chartBitmap(QSize size, const SiteRequest& labels, const RunResult* run,
                   ChartCurves curves = ChartCurves::Design);

// `image` encoded as a file of `format`: "PNG", "JPG" or "BMP". False with the reason in `error`.
bool encodeBitmap(const QImage& image, const char* format, QByteArray& bytes, QString& error);

// The chart of `run` (none: blank) as an SVG drawing of `size` pixels.
QByteArray chartSvg(QSize size, const SiteRequest& labels, const RunResult* run,
                    ChartCurves curves = ChartCurves::Design);

// The chart of `run` as a one-page PDF, the page `size` pixels at 96 dots per inch.
QByteArray chartPdf(QSize size, const SiteRequest& labels, const RunResult& run,
                    ChartCurves curves = ChartCurves::Design);

// Draws the chart of `run` (none: nothing) into `place` of `painter`'s drawing, laid out as on a
// bitmap of `size` pixels and scaled to the place.
void drawChartInto(QPainter& painter, const QRectF& place, QSize size, const SiteRequest& labels,
                   const RunResult* run, ChartCurves curves = ChartCurves::Design);

} // namespace kev
