#include "Logos.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <numbers>

namespace kev {

namespace {

const QColor kNavy(0x14, 0x3c, 0x6e);
const QColor kSteel(0x5b, 0x86, 0xb8);
const QColor kOrange(0xf2, 0x8c, 0x28);
const QColor kRed(0xc8, 0x28, 0x28);

QImage transparentImage(QSize size) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

} // namespace

QImage renderLeftLogo() {
    QImage image = transparentImage(kLeftLogoSize);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    const QRectF disc(6, 6, kLeftLogoSize.width() - 12, kLeftLogoSize.height() - 12);
    const QPointF centre = disc.center();
    const double radius = disc.width() / 2;
    painter.setPen(QPen(kNavy, 8));
    painter.setBrush(QColor(0xf4, 0xf8, 0xfc));
    painter.drawEllipse(disc.adjusted(4, 4, -4, -4));

    // The grid, inside the disc only.
    QPainterPath inside;
    inside.addEllipse(centre, radius - 8, radius - 8);
    painter.save();
    painter.setClipPath(inside);
    painter.setPen(QPen(kSteel, 2));
    for (int i = -4; i <= 4; ++i) {
        const double at = i * radius / 4.5;
        painter.drawLine(QPointF(centre.x() + at, disc.top()),
                         QPointF(centre.x() + at, disc.bottom()));
        painter.drawLine(QPointF(disc.left(), centre.y() + at),
                         QPointF(disc.right(), centre.y() + at));
    }

    // A design spectrum: the rise, the plateau, the fall as 1/T.
    const double left = centre.x() - radius * 0.72;
    const double base = centre.y() + radius * 0.5;
    const double unit = radius * 1.05; // height of the plateau
    const double T0 = radius * 0.16, Ts = radius * 0.58;
    QPainterPath curve(QPointF(left, base - 0.4 * unit));
    curve.lineTo(left + T0, base - unit);
    curve.lineTo(left + Ts, base - unit);
    for (int i = 1; i <= 40; ++i) {
        const double x = Ts + i * radius * 0.04;
        curve.lineTo(left + x, base - unit * Ts / x);
    }
    QPainterPath area = curve;
    area.lineTo(area.currentPosition().x(), base);
    area.lineTo(left, base);
    area.closeSubpath();
    QColor fill = kOrange;
    fill.setAlpha(90);
    painter.fillPath(area, fill);
    painter.setPen(QPen(kOrange, 9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(curve);
    painter.setPen(QPen(kNavy, 5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(left, base), QPointF(centre.x() + radius * 0.9, base));
    painter.drawLine(QPointF(left, base), QPointF(left, centre.y() - radius * 0.8));
    painter.restore();
    painter.end();
    return image;
}

QImage renderRightLogo() {
    QImage image = transparentImage(kRightLogoSize);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const double w = kRightLogoSize.width();
    const double h = kRightLogoSize.height();

    // The epicentre's rings, flattened like ground seen at a slant, under the pin's tip.
    const QPointF epicentre(w / 2, h - 95);
    for (int ring = 3; ring >= 1; --ring) {
        QColor colour = kSteel;
        colour.setAlpha(60 + 50 * (3 - ring));
        painter.setPen(QPen(colour, 10));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(epicentre, ring * 78.0, ring * 25.0);
    }

    // The pin: a circle drawn out to a point at the epicentre.
    const QPointF head(w / 2, 215);
    const double radius = 170;
    // Each side touches the circle where the radius makes the angle beta with the way down.
    const double beta = std::acos(radius / (epicentre.y() - head.y())) * 180.0 / std::numbers::pi;
    QPainterPath pin(epicentre);
    pin.arcTo(QRectF(head.x() - radius, head.y() - radius, 2 * radius, 2 * radius), 270.0 - beta,
              -(360.0 - 2 * beta));
    pin.closeSubpath();

    QRadialGradient shade(head + QPointF(-60, -70), radius * 1.9);
    shade.setColorAt(0, kRed.lighter(135));
    shade.setColorAt(1, kRed.darker(125));
    painter.setPen(QPen(kRed.darker(160), 8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(shade);
    painter.drawPath(pin);

    // A seismogram trace across the pin's white eye.
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(head, radius * 0.58, radius * 0.58);
    QPainterPath trace(head + QPointF(-radius * 0.5, 0));
    const double amplitudes[] = {0, 10, -18, 40, -78, 70, -46, 28, -14, 6, 0};
    const int count = static_cast<int>(std::size(amplitudes));
    for (int i = 1; i < count; ++i)
        trace.lineTo(head + QPointF(-radius * 0.5 + i * radius / (count - 1), amplitudes[i]));
    painter.setPen(QPen(kNavy, 11, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(trace);
    painter.end();
    return image;
}

} // namespace kev
