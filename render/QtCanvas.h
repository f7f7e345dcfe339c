// The chart's drawing surface for QPainter: on a bitmap, or on a drawing (SVG, PDF).
#pragma once

#include "results/Canvas.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPolygonF>

#include <optional>

namespace kev {

// Pen and font settings of a bitmap's canvas. They belong to the bitmap and persist from one
// drawing to the next; a new bitmap starts with these defaults.
struct CanvasState {
    QColor penColor = Qt::black;
    int penWidth = 1;
    int fontPoints = 8;
    bool fontBold = false;
    QColor fontColor = Qt::black;
};

// Positions, sizes and pen widths are logical pixels: on a bitmap whose devicePixelRatio is 2
// the chart covers twice as many pixels each way, its lines and texts drawn sharp at that size.
class QtCanvas : public Canvas {
public:
    // Paints on `image` for the canvas's lifetime.
    QtCanvas(QImage& image, CanvasState& state);
    // Paints with `painter`, active on a drawing whose units, at the painter's transform, are the
    // chart's pixels at 96 dots per inch. Texts are measured on a bitmap of that resolution, so
    // that the chart is laid out as on the screen, and segments that continue one another in one
    // pen are drawn as one line, as a curve is drawn on paper.
    QtCanvas(QPainter& painter, CanvasState& state);
    ~QtCanvas() override;

    void setPenColor(Rgb color) override;
    void setPenWidth(int width) override;
    void setFontSize(int points) override;
    void setFontBold(bool bold) override;
    void setFontColor(Rgb color) override;
    int textWidth(std::string_view text) override;
    int textHeight(std::string_view text) override;
    void textOut(int x, int y, std::string_view text) override;
    void moveTo(int x, int y) override;
    void lineTo(int x, int y) override;
    // On a drawing, points between pixels are kept as they are.
    bool keepsFractions() const override { return image_ == nullptr; }
    void moveToExact(double x, double y) override;
    void lineToExact(double x, double y) override;

    // The chart's font face where the machine has it, else the nearest sans-serif.
    static QFont font(int points, bool bold);

private:
    // The metrics of the state's font, made again only when its size or weight has changed.
    const QFontMetrics& metrics();
    // Draws the line gathered on a drawing.
    void drawPending();
    // A line in the state's pen from `from` to `to`: at once on a bitmap, on a drawing gathered
    // with the segments before it that it continues.
    void penLine(QPointF from, QPointF to);

    QImage* image_ = nullptr; // null on a drawing
    QImage measure_;          // on a drawing: the bitmap texts are measured on
    CanvasState& state_;
    std::optional<QPainter> ownPainter_;
    QPainter& painter_;
    QPoint position_;
    QPointF exactPosition_;
    QFont font_;
    std::optional<QFontMetrics> metrics_;
    int metricsPoints_ = 0;
    bool metricsBold_ = false;
    QPolygonF pending_; // on a drawing: the segments drawn last, in pendingPen_
    QPen pendingPen_;
};

} // namespace kev
