#include "render/QtCanvas.h"

#include "render/Utf8Text.h"

#include <QFontMetrics>
#include <QPainter>

namespace kev {

namespace {

QColor toQColor(Rgb color) {
    return QColor(color.red, color.green, color.blue);
}

// A bitmap's default resolution: 96 dots per inch, as the window's chart bitmap has.
QImage measuringBitmap() {
    return QImage(1, 1, QImage::Format_RGB32);
}

} // namespace

QtCanvas::QtCanvas(QImage& image, CanvasState& state)
    : image_(&image), state_(state), ownPainter_(std::in_place, &image), painter_(*ownPainter_) {
    // Aliased, so that frame, grid and marker lines fall on exactly the pixels the mapping gives.
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
}

QtCanvas::QtCanvas(QPainter& painter, CanvasState& state)
    : measure_(measuringBitmap()), state_(state), painter_(painter) {}

QtCanvas::~QtCanvas() {
    drawPending();
}

QFont QtCanvas::font(int points, bool bold) {
    QFont font(QStringLiteral("Tahoma"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(points);
    font.setBold(bold);
    return font;
}

void QtCanvas::setPenColor(Rgb color) {
    state_.penColor = toQColor(color);
}
void QtCanvas::setPenWidth(int width) {
    state_.penWidth = width;
}
void QtCanvas::setFontSize(int points) {
    state_.fontPoints = points;
}
void QtCanvas::setFontBold(bool bold) {
    state_.fontBold = bold;
}
void QtCanvas::setFontColor(Rgb color) {
    state_.fontColor = toQColor(color);
}

const QFontMetrics& QtCanvas::metrics() {
    if (!metrics_ || metricsPoints_ != state_.fontPoints || metricsBold_ != state_.fontBold) {
        metricsPoints_ = state_.fontPoints;
        metricsBold_ = state_.fontBold;
        font_ = font(metricsPoints_, metricsBold_);
        metrics_.emplace(font_, image_ ? image_ : &measure_);
    }
    return *metrics_;
}

int QtCanvas::textWidth(std::string_view text) {
    return metrics().horizontalAdvance(fromUtf8(text));
}

int QtCanvas::textHeight(std::string_view) {
    return metrics().height();
}

void QtCanvas::textOut(int x, int y, std::string_view text) {
    drawPending();
    const QString qtext = fromUtf8(text);
    const QFontMetrics& textMetrics = metrics();
    // Texts stand on an opaque white box that covers what lies beneath. Set at a pixel ratio
    // other than 1, or on a drawing, a text may come out a little wider than measured: it is not
    // cut off.
    const QRect box(x, y, textMetrics.horizontalAdvance(qtext), textMetrics.height());
    painter_.fillRect(box, Qt::white);
    painter_.setFont(font_);
    painter_.setPen(state_.fontColor);
    int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;
    if (!image_ || image_->devicePixelRatio() != 1.0)
        flags |= Qt::TextDontClip;
    painter_.drawText(box, flags, qtext);
}

void QtCanvas::moveTo(int x, int y) {
    position_ = QPoint(x, y);
}

void QtCanvas::lineTo(int x, int y) {
    const QPoint from = position_;
    position_ = QPoint(x, y);
    if (state_.penWidth <= 1 && (from.x() == x || from.y() == y)) {
        // A thin straight line covers its first pixel and stops one short of its end, in the
        // direction it is drawn, as lines on the bitmap canvas always did; QPainter would leave
        // out the bottom or right end instead, whichever way the line runs. A drawing gets the
        // same rectangle.
        if (from == position_)
            return;
        drawPending();
        const int stepX = (x > from.x()) - (x < from.x());
        const int stepY = (y > from.y()) - (y < from.y());
        const QPoint last(x - stepX, y - stepY);
        painter_.fillRect(QRect(from, last).normalized(), state_.penColor);
        return;
    }
    if (image_) {
        painter_.setPen(QPen(state_.penColor, state_.penWidth, Qt::SolidLine, Qt::FlatCap));
        painter_.drawLine(from, position_);
        return;
    }
    penLine(from, position_);
}

void QtCanvas::moveToExact(double x, double y) {
    exactPosition_ = QPointF(x, y);
}

void QtCanvas::lineToExact(double x, double y) {
    const QPointF from = exactPosition_;
    exactPosition_ = QPointF(x, y);
    penLine(from, exactPosition_);
}

void QtCanvas::penLine(QPointF from, QPointF to) {
    const QPen pen(state_.penColor, state_.penWidth, Qt::SolidLine, Qt::FlatCap);
    if (image_) {
        painter_.setPen(pen);
        painter_.drawLine(QLineF(from, to));
        return;
    }
    if (pending_.isEmpty() || pending_.constLast() != from || pendingPen_ != pen) {
        drawPending();
        pending_ << from;
        pendingPen_ = pen;
    }
    pending_ << to;
}

void QtCanvas::drawPending() {
    if (pending_.isEmpty())
        return;
    QPen pen = pendingPen_;
    pen.setJoinStyle(Qt::RoundJoin);
    painter_.setPen(pen);
    painter_.drawPolyline(pending_);
    pending_.clear();
}

} // namespace kev
