/*
 * Draws the charts of a ground motions run, on a bitmap, into part of another painter's drawing,
 * or as an SVG or PDF document. The suite chart has one drawing routine that works on any canvas,
 * so all its outputs share a layout. The painter versions go through a common scaling helper, and
 * the documents are those versions wrapped by the builders of the run chart's files.
 */
#include "render/MotionsCharts.h"

#include "render/ChartFiles.h"
#include "render/QtCanvas.h"
#include "render/Utf8Text.h"
#include "results/MatchHistoryChart.h"
#include "results/Words.h"

#include <QPainter>

namespace kev {

namespace {

void drawOn(Canvas& canvas, QSize size, const MotionsRun& motions, ReportLanguage language) {
    MotionsChartCurves curves;
    fillMotionsChart(motions, language, curves);
    drawMotionsChart(canvas, size.width(), size.height(), curves.chart);
}

// Draws into `place` of the painter's drawing, laid out as on a white bitmap of `size` pixels
// and scaled to the place.
template <typename Draw>
void drawScaledInto(QPainter& painter, const QRectF& place, QSize size, Draw&& draw) {
    // The transform is undone at the end, so the caller can go on painting in its own units. The
    // two directions scale separately: a layout of 1000 by 500 in a place of 500 by 500 is halved
    // in width only, so a place of other proportions stretches the chart.
    painter.save();
    painter.fillRect(place, Qt::white);
    painter.translate(place.topLeft());
    painter.scale(place.width() / size.width(), place.height() / size.height());
    CanvasState state;
    QtCanvas canvas(painter, state);
    draw(canvas);
    painter.restore();
}

} // namespace

QImage motionsChartBitmap(QSize size, const MotionsRun& motions, ReportLanguage language) {
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull())
        return image;
    image.fill(Qt::white);
    CanvasState state;
    QtCanvas canvas(image, state);
    drawOn(canvas, size, motions, language);
    return image;
}

void drawMotionsChartInto(QPainter& painter, const QRectF& place, QSize size,
                          const MotionsRun& motions, ReportLanguage language) {
    drawScaledInto(painter, place, size,
                   [&](Canvas& canvas) { drawOn(canvas, size, motions, language); });
}

void drawMatchHistoriesInto(QPainter& painter, const QRectF& place, QSize size,
                            const MotionsRun& motions, ReportLanguage language) {
    const MatchHistories histories = matchHistories(motions, 0, 1, language);
    // Without histories the painter is left untouched, without even the white background, so
    // whatever lies in `place` stays visible.
    if (histories.empty())
        return;
    drawScaledInto(painter, place, size, [&](Canvas& canvas) {
        drawMatchHistories(canvas, size.width(), size.height(), histories);
    });
}

QByteArray motionsChartSvg(QSize size, const MotionsRun& motions, ReportLanguage language) {
    return svgDocument(
        size, fromUtf8(motionWords(language).chartTitle),
        programNameAndVersion() + QStringLiteral(": ") + fromUtf8(motions.request.suite),
        [&](QPainter& painter) {
            // The place equals the layout's size here, so the scale is 1.
            drawMotionsChartInto(painter, QRectF(QPointF(0, 0), size), size, motions, language);
        });
}

QByteArray motionsChartPdf(QSize size, const MotionsRun& motions, ReportLanguage language) {
    return pdfDocument(size, fromUtf8(motionWords(language).chartTitle),
                       [&](QPainter& painter, const QRectF& page) {
                           // The page may differ slightly from `size` through rounding, and the
                           // scaling takes up the difference.
                           drawMotionsChartInto(painter, page, size, motions, language);
                       });
}

} // namespace kev
