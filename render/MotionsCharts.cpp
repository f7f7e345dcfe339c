#include "render/MotionsCharts.h"

#include "render/ChartFiles.h"
#include "render/QtCanvas.h"
#include "render/Utf8Text.h"
#include "results/MatchHistoryChart.h"
#include "results/Words.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

namespace kev {

namespace {

void drawOn(Canvas& canvas, QSize size, const MotionsRun& motions, ReportLanguage language) {
    MotionsChartCurves curves;
    fillMotionsChart(motions, language, curves);
    drawMotionsChart(canvas, size.width(), size.height(), curves.chart);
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
    painter.save();
    painter.fillRect(place, Qt::white);
    painter.translate(place.topLeft());
    painter.scale(place.width() / size.width(), place.height() / size.height());
    CanvasState state;
    QtCanvas canvas(painter, state);
    drawOn(canvas, size, motions, language);
    painter.restore();
}

void drawMatchHistoriesInto(QPainter& painter, const QRectF& place, QSize size,
                            const MotionsRun& motions, ReportLanguage language) {
    const MatchHistories histories = matchHistories(motions, 0, 1, language);
    if (histories.empty())
        return;
    painter.save();
    painter.fillRect(place, Qt::white);
    painter.translate(place.topLeft());
    painter.scale(place.width() / size.width(), place.height() / size.height());
    CanvasState state;
    QtCanvas canvas(painter, state);
    drawMatchHistories(canvas, size.width(), size.height(), histories);
    painter.restore();
}

QByteArray motionsChartSvg(QSize size, const MotionsRun& motions, ReportLanguage language) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setResolution(kDrawingDpi);
    svg.setTitle(fromUtf8(motionWords(language).chartTitle));
    svg.setDescription(programNameAndVersion() + QStringLiteral(": ") +
                       fromUtf8(motions.request.suite));
    QPainter painter(&svg);
    drawMotionsChartInto(painter, QRectF(QPointF(0, 0), size), size, motions, language);
    painter.end();
    return bytes;
}

QByteArray motionsChartPdf(QSize size, const MotionsRun& motions, ReportLanguage language) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    pdf.setResolution(kDrawingDpi);
    pdf.setCreator(programNameAndVersion());
    pdf.setTitle(fromUtf8(motionWords(language).chartTitle));
    pdf.setPageLayout(QPageLayout(QPageSize(QSizeF(size) * 72.0 / kDrawingDpi, QPageSize::Point,
                                            QString(), QPageSize::ExactMatch),
                                  QPageLayout::Portrait, QMarginsF()));
    QPainter painter(&pdf);
    drawMotionsChartInto(painter, QRectF(0, 0, pdf.width(), pdf.height()), size, motions, language);
    painter.end();
    return bytes;
}

} // namespace kev
