/*
 * Draws the two logos as images on transparent ground and writes the left one as SVG text as well.
 * The left logo's geometry is computed once per call by leftLogoShapes; the painter route (full
 * size and icon) and the SVG route both read it, so a changed measure reaches them together. The
 * stacking order, pen caps and colours are written out in each route and have to be changed in
 * both. The right logo is painted directly in its own pixel units and has no SVG form.
 */
#include "Logos.h"

#include "data/Format.h"

#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace kev {

namespace {

const QColor kNavy(0x14, 0x3c, 0x6e);
const QColor kSteel(0x5b, 0x86, 0xb8);
const QColor kOrange(0xf2, 0x8c, 0x28);
const QColor kRed(0xc8, 0x28, 0x28);

// The fill is needed because a new QImage holds uninitialised pixels; without it, whatever the
// drawing leaves uncovered would be noise.
QImage transparentImage(QSize size) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

// The left logo's shapes in the units of kLeftLogoSize: a ring around a pale disc, a grid and a
// design spectrum (the rise, the plateau, the fall as 1/T) over two axes, all clipped to the
// disc. The picture and the SVG icon are both drawn from these.
struct LeftLogoShapes {
    QPointF centre;
    double ringRadius = 0; // the ring's middle line
    double ringWidth = 8;
    double clipRadius = 0; // what lies inside the ring
    std::vector<QLineF> grid;
    double gridWidth = 2;
    QPolygonF curve; // the spectrum, stroked
    QPolygonF area;  // under the spectrum down to the axis, filled
    // On the scale of 0 to 255 that QColor takes; the SVG text gets it as the fraction 90 / 255 =
    // 0.353.
    int areaAlpha = 90;
    double curveWidth = 9;
    std::array<QLineF, 2> axes;
    double axisWidth = 5;
};

const QColor kDiscFill(0xf4, 0xf8, 0xfc);

// With a size of 225 the disc has its centre at 112.5 and a radius of 106.5. Everything else is a
// fraction of that radius, apart from the ring, whose offsets go with its width.
LeftLogoShapes leftLogoShapes() {
    LeftLogoShapes shapes;
    const QRectF disc(6, 6, kLeftLogoSize.width() - 12, kLeftLogoSize.height() - 12);
    const QPointF centre = disc.center();
    const double radius = disc.width() / 2;
    shapes.centre = centre;
    // A stroke lies half on each side of its line, so a ring 8 wide at radius - 4 ends exactly at
    // the disc's edge, and its inner edge at radius - 8 is the clip radius. A new ringWidth needs
    // both offsets changed.
    shapes.ringRadius = radius - 4;
    shapes.clipRadius = radius - 8;

    // Dividing by 4.5 keeps the outermost lines inside the clip: 4 * 106.5 / 4.5 = 94.7 from the
    // centre, against a clip radius of 98.5.
    for (int i = -4; i <= 4; ++i) {
        const double at = i * radius / 4.5;
        shapes.grid.emplace_back(QPointF(centre.x() + at, disc.top()),
                                 QPointF(centre.x() + at, disc.bottom()));
        shapes.grid.emplace_back(QPointF(disc.left(), centre.y() + at),
                                 QPointF(disc.right(), centre.y() + at));
    }

    // The spectrum's origin is at (left, base). Painter y grows downwards, so heights are
    // subtracted from base.
    const double left = centre.x() - radius * 0.72;
    const double base = centre.y() + radius * 0.5;
    const double unit = radius * 1.05; // height of the plateau
    const double T0 = radius * 0.16, Ts = radius * 0.58;
    // The curve starts at 0.4 of the plateau's height, as a design spectrum does at period zero,
    // and reaches the plateau at T0.
    shapes.curve << QPointF(left, base - 0.4 * unit) << QPointF(left + T0, base - unit)
                 << QPointF(left + Ts, base - unit);
    // At x = Ts the fall would equal unit, so it joins the plateau without a step. It runs on to x
    // = 232, well beyond the disc, and the clip cuts it off.
    for (int i = 1; i <= 40; ++i) {
        const double x = Ts + i * radius * 0.04;
        shapes.curve << QPointF(left + x, base - unit * Ts / x);
    }
    // Two corners on the axis turn the open curve into an outline; closing it adds the left side.
    shapes.area = shapes.curve;
    shapes.area << QPointF(shapes.curve.back().x(), base) << QPointF(left, base);

    shapes.axes = {QLineF(QPointF(left, base), QPointF(centre.x() + radius * 0.9, base)),
                   QLineF(QPointF(left, base), QPointF(left, centre.y() - radius * 0.8))};
    return shapes;
}

// Draws the left logo in kLeftLogoSize units. No line is drawn thinner than `minimumWidth` of
// those units, so that the small icons keep their ring, curve and axes.
void drawLeftLogo(QPainter& painter, double minimumWidth) {
    const LeftLogoShapes shapes = leftLogoShapes();
    const auto width = [&](double units) { return std::max(units, minimumWidth); };
    painter.setPen(QPen(kNavy, width(shapes.ringWidth)));
    painter.setBrush(kDiscFill);
    painter.drawEllipse(shapes.centre, shapes.ringRadius, shapes.ringRadius);

    QPainterPath inside;
    inside.addEllipse(shapes.centre, shapes.clipRadius, shapes.clipRadius);
    // The ring is painted before the clip is set, which would otherwise cut it away. Inside the
    // clip the order is grid, area, curve, axes, each over the last; restore then lifts the clip
    // for the caller.
    painter.save();
    painter.setClipPath(inside);
    painter.setPen(QPen(kSteel, shapes.gridWidth));
    for (const QLineF& line : shapes.grid)
        painter.drawLine(line);

    QPainterPath curve;
    curve.addPolygon(shapes.curve);
    QPainterPath area;
    area.addPolygon(shapes.area);
    area.closeSubpath();
    QColor fill = kOrange;
    fill.setAlpha(shapes.areaAlpha);
    painter.fillPath(area, fill);
    painter.setPen(
        QPen(kOrange, width(shapes.curveWidth), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(curve);
    painter.setPen(QPen(kNavy, width(shapes.axisWidth), Qt::SolidLine, Qt::RoundCap));
    for (const QLineF& axis : shapes.axes)
        painter.drawLine(axis);
    painter.restore();
}

// A coordinate for the SVG text: at most two decimals, without trailing zeros.
std::string svgNumber(double value) {
    std::string text = formatFixed(value, 0, 2);
    // Zeros are stripped only after a decimal point, so "112.50" becomes "112.5" and "6.00"
    // becomes "6", while a text such as "100" would stay whole. A tiny negative value ends as "-0"
    // and is returned as "0".
    if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.')
            text.pop_back();
    }
    return text == "-0" ? "0" : text;
}

// Gives "#rrggbb" without alpha, so opacity has to be written as an attribute of its own.
std::string svgColour(const QColor& colour) {
    return colour.name(QColor::HexRgb).toStdString();
}

std::string svgPoints(const QPolygonF& points, bool closed) {
    std::string d;
    for (const QPointF& point : points)
        d += (d.empty() ? "M" : " L") + svgNumber(point.x()) + ' ' + svgNumber(point.y());
    return closed ? d + " Z" : d;
}

// Each line is a subpath with its own move, so no stroke joins one to the next. The auto parameter
// takes both the grid's vector and the axes' array.
std::string svgLines(const auto& lines) {
    std::string d;
    for (const QLineF& line : lines)
        d += (d.empty() ? "M" : " M") + svgNumber(line.x1()) + ' ' + svgNumber(line.y1()) + " L" +
             svgNumber(line.x2()) + ' ' + svgNumber(line.y2());
    return d;
}

} // namespace

QImage renderLeftLogo() {
    QImage image = transparentImage(kLeftLogoSize);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    drawLeftLogo(painter, 0);
    painter.end();
    return image;
}

QImage renderLeftLogoIcon(int pixels) {
    QImage image = transparentImage(QSize(pixels, pixels));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // At 32 pixels the scale is 0.142 and the minimum width 7.03 units: the axes widen from 5 to
    // 7.03, while the ring (8) and the curve (9) keep their widths.
    const double scale = static_cast<double>(pixels) / kLeftLogoSize.width();
    painter.scale(scale, scale);
    // A line of the logo stays at least one pixel wide.
    drawLeftLogo(painter, 1.0 / scale);
    painter.end();
    return image;
}

std::string leftLogoSvg() {
    const LeftLogoShapes shapes = leftLogoShapes();
    // One number serves as width and height, which relies on kLeftLogoSize being square.
    const std::string size = std::to_string(kLeftLogoSize.width());
    const std::string cx = svgNumber(shapes.centre.x());
    const std::string cy = svgNumber(shapes.centre.y());
    std::string svg;
    svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    svg += "<!-- The KEV2021 logo: a design spectrum over a grid in a circle. Written by the "
           "icons option of kevmapgen (tools/mapgen) from the shapes of the window's logo. -->\n";
    svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + size + "\" height=\"" + size +
           "\" viewBox=\"0 0 " + size + ' ' + size + "\">\n";
    svg += "  <defs>\n    <clipPath id=\"inside\">\n      <circle cx=\"" + cx + "\" cy=\"" + cy +
           "\" r=\"" + svgNumber(shapes.clipRadius) + "\"/>\n    </clipPath>\n  </defs>\n";
    svg += "  <circle cx=\"" + cx + "\" cy=\"" + cy + "\" r=\"" + svgNumber(shapes.ringRadius) +
           "\" fill=\"" + svgColour(kDiscFill) + "\" stroke=\"" + svgColour(kNavy) +
           "\" stroke-width=\"" + svgNumber(shapes.ringWidth) + "\"/>\n";
    // SVG fills paths with black by default; the group's fill of none keeps the open curve from
    // being filled, and the area sets its own.
    svg += "  <g clip-path=\"url(#inside)\" fill=\"none\">\n";
    // The square cap matches QPen's default, which the painted grid uses.
    svg += "    <path d=\"" + svgLines(shapes.grid) + "\" stroke=\"" + svgColour(kSteel) +
           "\" stroke-width=\"" + svgNumber(shapes.gridWidth) + "\" stroke-linecap=\"square\"/>\n";
    svg += "    <path d=\"" + svgPoints(shapes.area, true) + "\" fill=\"" + svgColour(kOrange) +
           "\" fill-opacity=\"" + formatFixed(shapes.areaAlpha / 255.0, 0, 3) + "\"/>\n";
    svg += "    <path d=\"" + svgPoints(shapes.curve, false) + "\" stroke=\"" + svgColour(kOrange) +
           "\" stroke-width=\"" + svgNumber(shapes.curveWidth) +
           "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"/>\n";
    svg += "    <path d=\"" + svgLines(shapes.axes) + "\" stroke=\"" + svgColour(kNavy) +
           "\" stroke-width=\"" + svgNumber(shapes.axisWidth) + "\" stroke-linecap=\"round\"/>\n";
    svg += "  </g>\n</svg>\n";
    return svg;
}

QImage renderRightLogo() {
    QImage image = transparentImage(kRightLogoSize);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const double w = kRightLogoSize.width();
    const double h = kRightLogoSize.height();

    // The epicentre's rings, flattened like ground seen at a slant, under the pin's tip.
    const QPointF epicentre(w / 2, h - 95);
    // From the outside in, the rings get stronger: alpha 60, 110, then 160.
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
    // Qt counts angles counterclockwise from three o'clock, so 270 is straight down. Here beta =
    // acos(170 / 306) = 56.3 degrees: the arc starts at 213.7, lower left, and sweeps 247.5
    // degrees clockwise over the top to the lower right. arcTo first draws the line from the tip,
    // and closing the path draws the other side. The tip must stay farther from the head than
    // radius, or acos has no value.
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
    // Offsets in pixels, positive downwards. The largest, -78, stays within the eye's radius of
    // 98.6.
    const double amplitudes[] = {0, 10, -18, 40, -78, 70, -46, 28, -14, 6, 0};
    const int count = static_cast<int>(std::size(amplitudes));
    // Starts at 1 because the path already begins at the first point; the ten steps of 17 pixels
    // span from -85 to 85 about the head's centre.
    for (int i = 1; i < count; ++i)
        trace.lineTo(head + QPointF(-radius * 0.5 + i * radius / (count - 1), amplitudes[i]));
    painter.setPen(QPen(kNavy, 11, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(trace);
    painter.end();
    return image;
}

QImage panelLogo(const QImage& logo, QSize size) {
    // The right logo shrinks by 523 / 176 = 2.97 across but by 616 / 174 = 3.54 down, so it comes
    // out relatively wider than drawn.
    return logo.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace kev
