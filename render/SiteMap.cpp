#include "render/SiteMap.h"

#include "data/Format.h"
#include "location/Coastline.h"
#include "location/Land.h"
#include "render/QtCanvas.h"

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

// The land of the coastline compiled in, assembled once for the whole coast's box: a map takes
// the rings that reach into its own box.
const LandShapes& land() {
    // Built on first use and kept until the program ends, a failed read included: a file that does
    // not open gives an empty text, and a failed parse passes on an empty Coastline.
    static const LandShapes shapes = [] {
        QFile file(QStringLiteral(":/render/coast/coastline.txt"));
        const QByteArray text = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        const CoastlineReadResult read = parseCoastline(
            std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
        return assembleLand(read.ok ? read.coast : Coastline{}, kCoastBox);
    }();
    return shapes;
}

bool reaches(const GeoPolyline& line, const GeoBox& box) {
    for (const GeoPoint& p : line)
        if (p.lon >= box.west && p.lon <= box.east && p.lat >= box.south && p.lat <= box.north)
            return true;
    // A ring around the whole box (a large island's coast beyond it) reaches into it too.
    double west = 180, east = -180, south = 90, north = -90;
    for (const GeoPoint& p : line) {
        west = std::min(west, p.lon);
        east = std::max(east, p.lon);
        south = std::min(south, p.lat);
        north = std::max(north, p.lat);
    }
    // Overlapping extents are only a coarse test: a bent line can pass it without touching the
    // box. That costs a few path points, as the clip hides them.
    return !line.empty() && west <= box.east && east >= box.west && south <= box.north &&
           north >= box.south;
}

// The sign moves into the mark, which brings its own leading blank; zero takes the positive one.
QString degrees(double value, const char* positive, const char* negative) {
    return QString::fromStdString(formatFixed(std::fabs(value), 0, 1)) + QChar(0xB0) +
           QLatin1String(value < 0 ? negative : positive);
}

} // namespace

namespace {

// The map's box around the site, a lower width where the degrees of longitude are shorter, drawn
// into `place`.
struct MapView {
    QRectF place;
    GeoBox box;
    // A point closer than a third of a point to the last one kept adds nothing to the drawing
    // but bytes to the file.
    qreal least = 0.0;

    MapView(const QPainter& painter, const QRectF& place, double lon, double lat) : place(place) {
        const double halfHeight = kSiteMapHalfHeight;
        const double shrink = std::max(0.2, std::cos(lat * std::numbers::pi / 180.0));
        const double halfWidth = halfHeight * place.width() / place.height() / shrink;
        box = {lon - halfWidth, lon + halfWidth, lat - halfHeight, lat + halfHeight};
        least = painter.device()->logicalDpiX() / 72.0 / 3.0;
    }

    QPointF at(const GeoPoint& p) const {
        return QPointF(place.left() + (p.lon - box.west) / (box.east - box.west) * place.width(),
                       place.top() +
                           (box.north - p.lat) / (box.north - box.south) * place.height());
    }

    QPainterPath pathOf(const GeoPolyline& line, bool close) const {
        QPainterPath path;
        QPointF last;
        for (std::size_t i = 0; i < line.size(); ++i) {
            const QPointF point = at(line[i]);
            if (i == 0) {
                path.moveTo(point);
                last = point;
            } else if (std::abs(point.x() - last.x()) + std::abs(point.y() - last.y()) >= least ||
                       i + 1 == line.size()) {
                path.lineTo(point);
                last = point;
            }
        }
        if (close)
            path.closeSubpath();
        return path;
    }
};

// The sea, the land of the rings that reach into the box, and the coast over it.
void drawLandAndCoast(QPainter& painter, const MapView& view) {
    const LandShapes& shapes = land();
    painter.fillRect(view.place, kSea);
    QPainterPath filled;
    filled.setFillRule(Qt::OddEvenFill); // lakes in islands stay water
    QPainterPath coast;
    for (const GeoPolyline& ring : shapes.islands)
        if (reaches(ring, view.box)) {
            const QPainterPath path = view.pathOf(ring, true);
            filled.addPath(path);
            coast.addPath(path);
        }
    for (const GeoPolyline& ring : shapes.cutLand)
        if (reaches(ring, view.box))
            filled.addPath(view.pathOf(ring, true));
    for (const GeoPolyline& line : shapes.cutCoast)
        if (reaches(line, view.box))
            coast.addPath(view.pathOf(line, false));
    painter.fillPath(filled, kLand);
    painter.setPen(QPen(kCoast, 0.8));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(coast);
}

// The site: a red ring with a dot.
void drawSiteMark(QPainter& painter, const MapView& view, double lon, double lat) {
    const QPointF site = view.at({lon, lat});
    const qreal radius = std::min(view.place.width(), view.place.height()) * 0.035;
    painter.setPen(QPen(kSite, 1.6));
    painter.drawEllipse(site, radius, radius);
    painter.setBrush(kSite);
    painter.drawEllipse(site, radius * 0.3, radius * 0.3);
}

// The box's edges in degrees, in the corners.
void drawCornerDegrees(QPainter& painter, const MapView& view, bool english) {
    const QRectF& place = view.place;
    const GeoBox& box = view.box;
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
    painter.drawText(QPointF(place.left() + pad, place.top() + pad + metrics.ascent()), north);
    painter.drawText(QPointF(place.left() + pad, place.bottom() - pad - metrics.descent()),
                     south + QStringLiteral(", ") + west);
    painter.drawText(QPointF(place.right() - pad - metrics.horizontalAdvance(east),
                             place.bottom() - pad - metrics.descent()),
                     east);
}

} // namespace

void drawSiteMap(QPainter& painter, const QRectF& place, double lon, double lat, bool english) {
    const MapView view(painter, place, lon, lat);
    painter.save();
    painter.setClipRect(place);
    drawLandAndCoast(painter, view);
    drawSiteMark(painter, view, lon, lat);
    drawCornerDegrees(painter, view, english);
    painter.restore();
    painter.setPen(QPen(kFrame, 0.8));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(place);
}

} // namespace kev
