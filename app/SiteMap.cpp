/*
 * Draws a small map centred on the site: sea, then land, coastlines, the site's mark, the edge
 * labels and last the frame. A box in degrees is worked out around the site, the coastline is cut
 * to it, and one linear mapping carries longitude and latitude to positions in `place`. Later
 * layers cover earlier ones, so the drawing order matters.
 */
#include "SiteMap.h"

#include "QtCanvas.h"
#include "data/Format.h"
#include "location/Coastline.h"
#include "location/Land.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kev {

namespace {

const QColor kSea(222, 235, 247);
const QColor kLand(240, 234, 214);
const QColor kCoast(90, 90, 90);
const QColor kSite(200, 0, 0);
const QColor kFrame(120, 120, 120);

// The coastline compiled in, read once.
const Coastline& coastline() {
    // The lambda runs on the first call only, and later calls return the same object. If the
    // resource cannot be opened or its text is not accepted, an empty coastline is kept for the
    // rest of the process.
    static const Coastline coast = [] {
        QFile file(QStringLiteral(":/render/coast/coastline.txt"));
        const QByteArray text = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        CoastlineReadResult read = parseCoastline(
            std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
        return read.ok ? std::move(read.coast) : Coastline{};
    }();
    return coast;
}

// The sign becomes a letter mark: -6.2 is formatted as 6.2 and takes `negative`, while zero takes
// `positive`.
QString degrees(double value, const char* positive, const char* negative) {
    return QString::fromStdString(formatFixed(std::fabs(value), 0, 1)) + QChar(0xB0) +
           QLatin1String(value < 0 ? negative : positive);
}

} // namespace

void drawSiteMap(QPainter& painter, const QRectF& place, double lon, double lat, bool english) {
    const double halfHeight = kSiteMapHalfHeight;
    // A degree of longitude is shorter than one of latitude by the cosine of the latitude, so the
    // box takes in more degrees across to keep shapes true: at 60 degrees the cosine is 0.5 and
    // the width doubles. The floor of 0.2, reached near 78.5 degrees, limits the widening to five
    // times and prevents a division by zero at the poles. `place` must have a height above zero.
    const double shrink = std::max(0.2, std::cos(lat * std::numbers::pi / 180.0));
    const double halfWidth = halfHeight * place.width() / place.height() / shrink;
    const GeoBox box{lon - halfWidth, lon + halfWidth, lat - halfHeight, lat + halfHeight};
    const LandShapes land = assembleLand(coastline(), box);
    // Latitude grows upwards but y grows downwards, hence north minus latitude. The box is
    // symmetric about the site, so both fractions are 0.5 there and the site lands in the middle
    // of `place`.
    const auto at = [&](const GeoPoint& p) {
        return QPointF(place.left() + (p.lon - box.west) / (box.east - box.west) * place.width(),
                       place.top() +
                           (box.north - p.lat) / (box.north - box.south) * place.height());
    };
    const auto pathOf = [&](const GeoPolyline& line, bool close) {
        QPainterPath path;
        for (std::size_t i = 0; i < line.size(); ++i)
            i == 0 ? path.moveTo(at(line[i])) : path.lineTo(at(line[i]));
        if (close)
            path.closeSubpath();
        return path;
    };

    painter.save();
    painter.setClipRect(place);
    painter.fillRect(place, kSea);
    // All rings go into one path because the odd-even rule counts crossings over the whole path;
    // filled one by one, a lake's ring would be painted as land.
    QPainterPath filled;
    filled.setFillRule(Qt::OddEvenFill); // lakes in islands stay water
    for (const GeoPolyline& ring : land.islands)
        filled.addPath(pathOf(ring, true));
    for (const GeoPolyline& ring : land.cutLand)
        filled.addPath(pathOf(ring, true));
    painter.fillPath(filled, kLand);
    painter.setPen(QPen(kCoast, 0.8));
    painter.setBrush(Qt::NoBrush);
    for (const GeoPolyline& ring : land.islands)
        painter.drawPath(pathOf(ring, true));
    // The `cutLand` rings are filled but not outlined; the coast belonging to them is drawn from
    // these open lines, which are not closed so that no false shore joins their ends.
    for (const GeoPolyline& line : land.cutCoast)
        painter.drawPath(pathOf(line, false));

    // The site: a red ring with a dot.
    const QPointF site = at({lon, lat});
    // For a place of 200 by 100 the ring's radius is 3.5 and the dot's 1.05. The ring is hollow
    // because the brush is still off from the coastlines.
    const qreal radius = std::min(place.width(), place.height()) * 0.035;
    painter.setPen(QPen(kSite, 1.6));
    painter.drawEllipse(site, radius, radius);
    painter.setBrush(kSite);
    painter.drawEllipse(site, radius * 0.3, radius * 0.3);

    // The box's edges in degrees, in the corners.
    const QFont font = QtCanvas::font(6, false);
    painter.setFont(font);
    painter.setPen(kFrame);
    const QFontMetricsF metrics(font, painter.device());
    const qreal pad = metrics.height() * 0.25;
    const char* eastMark = english ? " E" : " BT";
    const char* westMark = english ? " W" : " BB";
    const char* northMark = english ? " N" : " LU";
    const char* southMark = english ? " S" : " LS";
    const QString west = degrees(box.west, eastMark, westMark);
    const QString east = degrees(box.east, eastMark, westMark);
    const QString north = degrees(box.north, northMark, southMark);
    const QString south = degrees(box.south, northMark, southMark);
    // drawText takes the baseline at the left, so the top label moves down by the ascent, the
    // bottom ones up by the descent, and the right one left by its own width.
    painter.drawText(QPointF(place.left() + pad, place.top() + pad + metrics.ascent()), north);
    painter.drawText(QPointF(place.left() + pad, place.bottom() - pad - metrics.descent()),
                     south + QStringLiteral(", ") + west);
    painter.drawText(QPointF(place.right() - pad - metrics.horizontalAdvance(east),
                             place.bottom() - pad - metrics.descent()),
                     east);
    // Restoring first removes the clip, which would otherwise cut off the outer half of the
    // frame's line. It also brings back the caller's pen and brush, so both are set again for the
    // frame.
    painter.restore();
    painter.setPen(QPen(kFrame, 0.8));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(place);
}

} // namespace kev
