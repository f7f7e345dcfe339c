#include "QtCanvas.h"

#include <QFontMetrics>
#include <QPainter>

namespace kev {

namespace {

QColor toQColor(Rgb color) {
    return QColor(color.red, color.green, color.blue);
}

QString toQString(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

QtCanvas::QtCanvas(QImage& image, CanvasState& state)
    : image_(image), state_(state), painter_(&image) {
    // Aliased, so that frame, grid and marker lines fall on exactly the pixels the mapping gives.
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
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

int QtCanvas::textWidth(std::string_view text) {
    return QFontMetrics(font(state_.fontPoints, state_.fontBold), &image_)
        .horizontalAdvance(toQString(text));
}

int QtCanvas::textHeight(std::string_view) {
    return QFontMetrics(font(state_.fontPoints, state_.fontBold), &image_).height();
}

void QtCanvas::textOut(int x, int y, std::string_view text) {
    const QString qtext = toQString(text);
    const QFont textFont = font(state_.fontPoints, state_.fontBold);
    const QFontMetrics metrics(textFont, &image_);
    // Texts stand on an opaque white box that covers what lies beneath.
    const QRect box(x, y, metrics.horizontalAdvance(qtext), metrics.height());
    painter_.fillRect(box, Qt::white);
    painter_.setFont(textFont);
    painter_.setPen(state_.fontColor);
    painter_.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, qtext);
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
        // out the bottom or right end instead, whichever way the line runs.
        if (from == position_)
            return;
        const int stepX = (x > from.x()) - (x < from.x());
        const int stepY = (y > from.y()) - (y < from.y());
        const QPoint last(x - stepX, y - stepY);
        painter_.fillRect(QRect(from, last).normalized(), state_.penColor);
        return;
    }
    painter_.setPen(QPen(state_.penColor, state_.penWidth, Qt::SolidLine, Qt::FlatCap));
    painter_.drawLine(from, position_);
}

} // namespace kev
