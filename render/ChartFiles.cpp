/*
 * Turns a run's chart into a bitmap, an SVG or a PDF held in memory. The bitmap is drawn directly
 * on an image, while both documents go through drawChartInto, which fits the same pixel layout to
 * whatever rectangle the painter offers. The document builders know nothing of charts: they set up
 * the device and the painter and leave the drawing to a callback, so other drawings can use them
 * too.
 */
#include "render/ChartFiles.h"

#include "data/Version.h"
#include "render/QtCanvas.h"
#include "render/Utf8Text.h"
#include "results/Chart.h"
#include "results/SiteLabel.h"
#include "results/SpectrumFile.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

namespace kev {

QString programNameAndVersion() {
    return QString::fromLatin1(kProgramName) + u' ' + QString::fromLatin1(kVersion);
}

QImage chartBitmap(QSize size, const SiteRequest& labels, const RunResult* run,
                   ChartCurves curves) {
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull())
        return image;
    image.fill(Qt::white);
    // The canvas lives only inside this block, so it is gone before the image is returned.
    if (run) {
        CanvasState state;
        QtCanvas canvas(image, state);
        drawRunChart(canvas, size.width(), size.height(), labels, *run, curves);
    }
    return image;
}

bool encodeBitmap(const QImage& image, const char* format, QByteArray& bytes, QString& error) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (writer.write(image))
        return true;
    error = writer.errorString();
    return false;
}

void drawChartInto(QPainter& painter, const QRectF& place, QSize size, const SiteRequest& labels,
                   const RunResult* run, ChartCurves curves) {
    painter.save();
    // The background is filled before the transform because `place` is in the painter's own units.
    // Moving comes before scaling, so the offset is not scaled. A layout of 800 by 600 in a place
    // of 400 by 300 is drawn at 0.5 both ways; `size` must not have a zero side, as it divides.
    painter.fillRect(place, Qt::white);
    painter.translate(place.topLeft());
    painter.scale(place.width() / size.width(), place.height() / size.height());
    if (run) {
        CanvasState state;
        QtCanvas canvas(painter, state);
        drawRunChart(canvas, size.width(), size.height(), labels, *run, curves);
    }
    painter.restore();
}

QByteArray svgDocument(QSize size, const QString& title, const QString& description,
                       const std::function<void(QPainter&)>& paint) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    // The device, size and texts are set before the painter starts, since the generator does not
    // take them while it is being painted on.
    svg.setOutputDevice(&buffer);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setResolution(kDrawingDpi);
    svg.setTitle(title);
    svg.setDescription(description);
    QPainter painter(&svg);
    paint(painter);
    // Ending the painter makes the generator write the document into the buffer; `bytes` is
    // complete only after this.
    painter.end();
    return bytes;
}

QByteArray pdfDocument(QSize size, const QString& title,
                       const std::function<void(QPainter&, const QRectF&)>& paint) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    pdf.setResolution(kDrawingDpi);
    pdf.setCreator(programNameAndVersion());
    pdf.setTitle(title);
    // A point is 1/72 inch, so 800 by 600 pixels at 96 dpi become 600 by 450 points. ExactMatch
    // keeps that size from being replaced by a near standard one, and the empty margins let the
    // drawing cover the whole page.
    pdf.setPageLayout(QPageLayout(QPageSize(QSizeF(size) * 72.0 / kDrawingDpi, QPageSize::Point,
                                            QString(), QPageSize::ExactMatch),
                                  QPageLayout::Portrait, QMarginsF()));
    QPainter painter(&pdf);
    paint(painter, QRectF(0, 0, pdf.width(), pdf.height()));
    // The PDF is finished when painting ends, so this has to come before `bytes` is returned.
    painter.end();
    return bytes;
}

QByteArray chartSvg(QSize size, const SiteRequest& labels, const RunResult* run,
                    ChartCurves curves) {
    const std::string site = siteLabel(labels).line();
    QByteArray bytes = svgDocument(
        size, QString::fromLatin1(kDesignSpectrumTitle),
        programNameAndVersion() +
            (site.empty() ? QString() : QStringLiteral(": ") + fromUtf8(site)),
        [&](QPainter& painter) {
            drawChartInto(painter, QRectF(QPointF(0, 0), size), size, labels, run, curves);
        });
    // The generator names the chart's face alone; a viewer without it would take any face and
    // overprint the legend. Tahoma's metrics first, then the face the chart falls back to.
    const QByteArray family = "font-family=\"" + QtCanvas::font(8, false).family().toUtf8() + '"';
    // The match includes the attribute's quotes, so only an attribute naming exactly this family
    // is replaced, at every place it occurs.
    bytes.replace(family, QByteArrayLiteral("font-family=\"Tahoma, DejaVu Sans, sans-serif\""));
    return bytes;
}

QByteArray chartPdf(QSize size, const SiteRequest& labels, const RunResult& run,
                    ChartCurves curves) {
    // The page's size in points may be rounded: the chart is fitted to what the page has.
    return pdfDocument(size, QString::fromLatin1(kDesignSpectrumTitle),
                       [&](QPainter& painter, const QRectF& page) {
                           drawChartInto(painter, page, size, labels, &run, curves);
                       });
}

} // namespace kev
