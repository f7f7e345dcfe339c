/*
 * Renders one layer of the hazard grid as a complete map sheet: coloured field, graticule, coast,
 * frame, title, legend, north arrow, scale bar and source line. A MapFrame worked out from the
 * options fixes how degrees become pixels, and the field, graticule and coast share it so that
 * they line up. The field is written straight into the image's memory, and after that a QPainter
 * adds the rest on top. A layer points to its scale, which decides how the grid is sampled, how a
 * value becomes a colour class and what the legend shows.
 */
#include "HazardMap.h"

#include "Drawing.h"

#include "data/IntegritySums.h"
#include "results/Report.h"
#include "seismic/Interpolation.h"

#include <QPainter>
#include <QPolygonF>
#include <QRectF>

#include <algorithm>
#include <cmath>

namespace kev {

namespace {

std::vector<MapLayer> makeLayers() {
    // The vector gets its full size at once because the references below point into it; adding an
    // element later could move the storage and leave them dangling.
    std::vector<MapLayer> layers(6);

    MapLayer& pga = layers[0];
    pga.fileName = "peta-pga.png";
    pga.title = QStringLiteral("Peta PGA MCEg");
    pga.titleHtml = QStringLiteral("Peta PGA MCE<sub>G</sub>");
    pga.subtitleHtml = QStringLiteral(
        "Percepatan tanah puncak (PGA) di batuan dasar (S<sub>B</sub>) untuk gempa maksimum yang "
        "dipertimbangkan rata-rata geometrik (MCE<sub>G</sub>), 2% dalam 50 tahun");
    // The layer keeps the address of the scale, not a copy, so the scale has to outlive the
    // layers.
    pga.scale = &hazardScaleOf(SlotPGA);

    MapLayer& ss = layers[1];
    ss.fileName = "peta-ss.png";
    ss.title = QStringLiteral("Peta MCER Ss");
    ss.titleHtml = QStringLiteral("Peta MCE<sub>R</sub> S<sub>S</sub>");
    ss.subtitleHtml = QStringLiteral(
        "Parameter respons spektral percepatan gempa MCE<sub>R</sub> terpetakan di batuan dasar "
        "(S<sub>B</sub>) pada periode pendek, T = 0,2 detik (redaman 5%)");
    ss.scale = &hazardScaleOf(SlotSs);

    MapLayer& s1 = layers[2];
    s1.fileName = "peta-s1.png";
    s1.title = QStringLiteral("Peta MCER S1");
    s1.titleHtml = QStringLiteral("Peta MCE<sub>R</sub> S<sub>1</sub>");
    s1.subtitleHtml = QStringLiteral(
        "Parameter respons spektral percepatan gempa MCE<sub>R</sub> terpetakan di batuan dasar "
        "(S<sub>B</sub>) pada periode 1 detik (redaman 5%)");
    s1.scale = &hazardScaleOf(SlotS1);

    MapLayer& crs = layers[3];
    crs.fileName = "peta-crs.png";
    crs.title = QStringLiteral("Peta CRS");
    crs.titleHtml = QStringLiteral("Peta C<sub>RS</sub>");
    crs.subtitleHtml = QStringLiteral(
        "Koefisien risiko terpetakan pada periode respons spektral 0,2 detik, C<sub>RS</sub>");
    crs.scale = &hazardScaleOf(SlotCRs);

    MapLayer& cr1 = layers[4];
    cr1.fileName = "peta-cr1.png";
    cr1.title = QStringLiteral("Peta CR1");
    cr1.titleHtml = QStringLiteral("Peta C<sub>R1</sub>");
    cr1.subtitleHtml = QStringLiteral(
        "Koefisien risiko terpetakan pada periode respons spektral 1 detik, C<sub>R1</sub>");
    cr1.scale = &hazardScaleOf(SlotCR1);

    MapLayer& tl = layers[5];
    tl.fileName = "peta-tl.png";
    tl.title = QStringLiteral("Peta TL");
    tl.titleHtml = QStringLiteral("Peta T<sub>L</sub>");
    tl.subtitleHtml = QStringLiteral("Periode transisi panjang, T<sub>L</sub> (detik)");
    tl.scale = &hazardScaleOf(SlotTL);
    // The other layers leave this note empty, and drawLegend then draws none.
    tl.legendNoteHtml = QStringLiteral(
        "Nilai simpul grid. Perhitungan memakai T<sub>L</sub> paling kecil 6 detik.");
    return layers;
}

// Picks the field of an interpolated site that belongs to a grid slot. A slot not listed here
// falls through to TL.
double slotValue(const SiteHazard& site, int slot) {
    switch (slot) {
    case SlotPGA:
        return site.PGA;
    case SlotSs:
        return site.Ss;
    case SlotS1:
        return site.S1;
    case SlotCRs:
        return site.CRs;
    case SlotCR1:
        return site.CR1;
    default:
        return site.TL;
    }
}

// The value at (xx, yy), in tenths of a degree. The program accepts no site on the grid's east,
// south and north edges, so those are taken from just inside.
double sampleValue(const HazardGrid& grid, const MapLayer& layer, double xx, double yy) {
    // Such layers show a node's own value without blending neighbours. The position is rounded to
    // the nearest whole tenth, so 1067.4 reads node 1067, and is clamped to the grid so that an
    // edge or a point beyond it still names an existing node.
    if (layer.scale->sampling == HazardSampling::NearestNode) {
        const auto node = [](double at, int first, int last) {
            return static_cast<int>(std::clamp(std::llrint(at), static_cast<long long>(first),
                                               static_cast<long long>(last)));
        };
        return grid.at(node(xx, HazardGrid::kLonFirst, HazardGrid::kLonLast),
                       node(yy, HazardGrid::kLatFirst, HazardGrid::kLatLast), layer.scale->slot);
    }
    // The inset is a millionth of a tenth of a degree, about a centimetre on the ground, so it
    // doesn't visibly change the value. The west edge is clamped without an inset.
    constexpr double kInside = 1e-6;
    xx = std::clamp(xx, double{HazardGrid::kLonFirst}, HazardGrid::kLonLast - kInside);
    yy = std::clamp(yy, HazardGrid::kLatFirst + kInside, HazardGrid::kLatLast - kInside);
    // The first two coordinates are grid units, tenths of a degree, while the last argument is the
    // latitude in degrees. It is derived from the clamped yy, so both describe the same point.
    const auto site = interpolateSite(grid, xx, yy, yy / 10.0);
    // A point without an interpolation result is coloured like the value 0.
    return site ? slotValue(*site, layer.scale->slot) : 0.0;
}

// The layout, in pixels, whatever the resolution of the field.
constexpr int kMarginLeft = 190;
constexpr int kMarginRight = 190;
constexpr int kMarginTop = 270;
constexpr int kMarginBottom = 470;
// A narrow box leaves white space to the right of the field instead of making the sheet narrower.
constexpr int kMinimumWidth = 4600; // room for the legend, scale bar and north arrow
constexpr int kFrameLine = 4;
constexpr int kTick = 18;
constexpr int kLegendBoxWidth = 250;
constexpr int kLegendBoxHeight = 56;
// Converts kilometres to pixels for the scale bar. On this projection the ground length of a
// degree of longitude shrinks with the cosine of the latitude, so the bar is captioned as valid at
// the equator.
constexpr double kKmPerDegreeAtEquator = 111.32;

const QColor kInk(0x10, 0x10, 0x10);
const QColor kNoticeRed(0xc0, 0x00, 0x00);

// "96°BT", "6°LS", "0°", "4°LU".
QString degreeLabel(int degrees, bool longitude) {
    // The sign is dropped here because the letters after the number carry it. Latitude 0 gets no
    // letters, while longitude 0 counts as east.
    const QString number = QString::number(std::abs(degrees)) + QChar(0x00b0);
    if (longitude)
        return number + (degrees < 0 ? QStringLiteral("BB") : QStringLiteral("BT"));
    if (degrees == 0)
        return number;
    return number + (degrees < 0 ? QStringLiteral("LS") : QStringLiteral("LU"));
}

// Colours the field pixel by pixel, sampling the grid at each pixel's position. Both loops include
// their upper limit: the first and last pixels lie exactly on the box's edges, so the field is one
// pixel larger each way than width and height. The frame must fit inside the image, as no bounds
// are checked here.
void writeField(QImage& image, const HazardGrid& grid, const MapLayer& layer,
                const MapFrame& frame) {
    const double step = 10.0; // tenths of a degree in one degree
    for (int row = 0; row <= frame.height; ++row) {
        // Rows run from north to south. At 100 pixels per degree a row is 0.1 of a tenth, so row
        // 100 lies 10 tenths, one degree, below the north edge.
        const double yy = frame.box.latNorth - row * step / frame.pixelsPerDegree;
        // The cast to QRgb needs an image format of 32 bits per pixel, which renderHazardMap
        // provides with Format_RGB32.
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(frame.top + row)) + frame.left;
        for (int column = 0; column <= frame.width; ++column) {
            const double xx = frame.box.lonWest + column * step / frame.pixelsPerDegree;
            const double value = sampleValue(grid, layer, xx, yy);
            // The legend draws the same class list in the same order, so a colour on the map
            // always has its box there.
            line[column] =
                layer.scale->classes[static_cast<std::size_t>(classIndex(*layer.scale, value))]
                    .colour;
        }
    }
}

// Whole degrees between the box's edges, every `every` degrees.
std::vector<int> graticule(int firstTenths, int lastTenths, int every) {
    std::vector<int> degrees;
    // Rounding up finds the first whole degree inside the box, also south of the equator: 945
    // starts at 95 and -115 at -11. Lines fall on multiples of the interval counted from zero, not
    // from the box's edge, so with an interval of 2 the latitudes from -11 upwards begin at -10.
    for (int d = static_cast<int>(std::ceil(firstTenths / 10.0)); d * 10 <= lastTenths; ++d)
        if (d % every == 0)
            degrees.push_back(d);
    return degrees;
}

// Works in two passes: first the lines, clipped to the field, then the ticks and labels, which lie
// outside it and would be cut off by that clip.
void drawGraticule(QPainter& painter, const MapFrame& frame, int every) {
    const QRectF field(frame.left, frame.top, frame.width + 1, frame.height + 1);
    painter.save();
    painter.setClipRect(field);
    // The translucent black lets the class colours show through. The line is 2 pixels wide at 100
    // pixels per degree and never thinner than 1.
    painter.setPen(QPen(QColor(0, 0, 0, 80), std::max(1, frame.pixelsPerDegree / 50)));
    for (int lon : graticule(frame.box.lonWest, frame.box.lonEast, every)) {
        // The x of a point doesn't depend on its latitude, so the 0 is arbitrary; the same holds
        // for the longitude in the loop over latitudes.
        const double x = frame.toPainter(lon, 0).x();
        painter.drawLine(QPointF(x, field.top()), QPointF(x, field.bottom()));
    }
    for (int lat : graticule(frame.box.latSouth, frame.box.latNorth, every)) {
        const double y = frame.toPainter(0, lat).y();
        painter.drawLine(QPointF(field.left(), y), QPointF(field.right(), y));
    }
    painter.restore();

    // Ticks and labels outside the frame.
    painter.save();
    painter.setPen(QPen(kInk, 3));
    painter.setFont(pictureFont(36));
    // Starts the ticks beyond the frame line, with a gap of 2 pixels.
    const double outside = kFrameLine + 2;
    for (int lon : graticule(frame.box.lonWest, frame.box.lonEast, every)) {
        const double x = frame.toPainter(lon, 0).x();
        const double bottom = field.bottom() + outside;
        painter.drawLine(QPointF(x, bottom), QPointF(x, bottom + kTick));
        painter.drawLine(QPointF(x, field.top() - outside),
                         QPointF(x, field.top() - outside - kTick));
        // Ticks stand on all four sides, but the numbers appear just below and to the left of the
        // field.
        painter.drawText(QRectF(x - 150, bottom + kTick + 6, 300, 50),
                         Qt::AlignHCenter | Qt::AlignTop, degreeLabel(lon, true));
    }
    for (int lat : graticule(frame.box.latSouth, frame.box.latNorth, every)) {
        const double y = frame.toPainter(0, lat).y();
        const double left = field.left() - outside;
        painter.drawLine(QPointF(left, y), QPointF(left - kTick, y));
        painter.drawLine(QPointF(field.right() + outside, y),
                         QPointF(field.right() + outside + kTick, y));
        painter.drawText(QRectF(left - kTick - 170, y - 25, 160, 50),
                         Qt::AlignRight | Qt::AlignVCenter, degreeLabel(lat, false));
    }
    painter.restore();
}

void drawCoast(QPainter& painter, const MapFrame& frame, const Coastline& coast) {
    painter.save();
    // Coast lines may run beyond the box, and the clip keeps them out of the margins.
    painter.setClipRect(QRectF(frame.left, frame.top, frame.width + 1, frame.height + 1));
    QPen pen{QColor::fromRgb(kCoastColour)};
    // The width follows the resolution, 3 pixels at 100 pixels per degree, so the coast keeps its
    // weight relative to the map. Below about 33 it stays at 1 pixel.
    pen.setWidthF(std::max(1.0, 3.0 * frame.pixelsPerDegree / 100.0));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    QPolygonF polygon;
    for (const GeoPolyline& line : coast.lines) {
        polygon.clear();
        for (const GeoPoint& point : line)
            polygon << frame.toPainter(point.lon, point.lat);
        // A polyline is not closed automatically: an island looks closed when its data repeats the
        // first point at the end.
        painter.drawPolyline(polygon);
    }
    painter.restore();
}

// Draws the frame as four filled bars just outside the field, so no coloured pixel is covered.
// Whole-pixel rectangles keep the edges sharp, and the corners simply overlap.
void drawFrameLine(QPainter& painter, const MapFrame& frame) {
    const int x0 = frame.left - kFrameLine;
    const int y0 = frame.top - kFrameLine;
    const int w = frame.width + 1 + 2 * kFrameLine;
    const int h = frame.height + 1 + 2 * kFrameLine;
    painter.fillRect(x0, y0, w, kFrameLine, kInk);
    painter.fillRect(x0, y0 + h - kFrameLine, w, kFrameLine, kInk);
    painter.fillRect(x0, y0, kFrameLine, h, kInk);
    painter.fillRect(x0 + w - kFrameLine, y0, kFrameLine, h, kInk);
}

void drawTitle(QPainter& painter, const MapLayer& layer, const MapOptions& options, int width) {
    painter.setPen(kInk);
    drawRichText(painter, QRectF(kMarginLeft, 30, 2000, 100), layer.titleHtml,
                 pictureFont(80, true), Qt::AlignLeft | Qt::AlignTop);
    drawRichText(painter, QRectF(kMarginLeft, 140, 2500, 100), layer.subtitleHtml, pictureFont(36),
                 Qt::AlignLeft | Qt::AlignTop);
    if (!options.demonstration)
        return;

    // The notice, boxed in red at the top right.
    const QRectF box(width - kMarginRight - 2000, 24, 2000, 200);
    painter.save();
    painter.setPen(QPen(kNoticeRed, 6));
    painter.setBrush(QColor(0xff, 0xf2, 0xf2));
    painter.drawRect(box);
    // Sets the colour of the notice's text, since drawRichText takes it from the pen.
    painter.setPen(kNoticeRed);
    // The fixed wording carries its own markup, while the publisher's notice is plain text and is
    // escaped before the two are joined.
    drawRichText(painter, box.adjusted(30, 10, -30, -10),
                 QStringLiteral("<b>Digambar dari grid bahaya DEMONSTRASI, bukan dari peta "
                                "bahaya gempa nasional.<br>Tidak untuk perencanaan.</b><br>") +
                     QString::fromStdString(publisherNotice()).toHtmlEscaped(),
                 pictureFont(38), Qt::AlignLeft | Qt::AlignVCenter);
    painter.restore();
}

// Draws one box per class from left to right without gaps, each with its label centred below. The
// bar's length grows with the scale: eight classes take 8 * 250 = 2000 pixels.
void drawLegend(QPainter& painter, const MapLayer& layer, int left, int top) {
    painter.save();
    painter.setPen(kInk);
    QString caption = QStringLiteral("Keterangan");
    // A scale without a unit gets the bare caption instead of empty brackets.
    if (!layer.scale->unit.empty())
        caption +=
            QStringLiteral(" (") + QString::fromStdString(layer.scale->unit) + QStringLiteral(")");
    painter.setFont(pictureFont(40, true));
    painter.drawText(QRectF(left, top, 1500, 50), Qt::AlignLeft | Qt::AlignVCenter, caption);

    const int boxTop = top + 64;
    painter.setFont(pictureFont(32));
    for (std::size_t i = 0; i < layer.scale->classes.size(); ++i) {
        const int x = left + static_cast<int>(i) * kLegendBoxWidth;
        painter.fillRect(x, boxTop, kLegendBoxWidth, kLegendBoxHeight,
                         QColor::fromRgb(layer.scale->classes[i].colour));
        painter.drawText(QRectF(x, boxTop + kLegendBoxHeight + 8, kLegendBoxWidth, 44),
                         Qt::AlignHCenter | Qt::AlignTop,
                         QString::fromStdString(layer.scale->classes[i].label));
    }
    // The outline and the separators come after the fills, which would otherwise hide half of each
    // line.
    painter.setPen(QPen(kInk, 3));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(left, boxTop,
                            kLegendBoxWidth * static_cast<double>(layer.scale->classes.size()),
                            kLegendBoxHeight));
    for (std::size_t i = 1; i < layer.scale->classes.size(); ++i) {
        const double x = left + static_cast<double>(i) * kLegendBoxWidth;
        painter.drawLine(QPointF(x, boxTop), QPointF(x, boxTop + kLegendBoxHeight));
    }
    if (!layer.legendNoteHtml.isEmpty())
        drawRichText(painter, QRectF(left, boxTop + kLegendBoxHeight + 64, 3000, 50),
                     layer.legendNoteHtml, pictureFont(32), Qt::AlignLeft | Qt::AlignTop);
    painter.restore();
}

// A bar of five alternating parts; its length is a round number of kilometres.
void drawScaleBar(QPainter& painter, const MapFrame& frame, int right, int top) {
    const double pixelsPerKm = frame.pixelsPerDegree / kKmPerDegreeAtEquator;
    int km = 2000;
    // Takes the shortest candidate that is at least 600 pixels long. At 100 pixels per degree a
    // kilometre is 0.898 pixels, so 500 km gives 449 and is passed over, and 1000 km gives 898 and
    // is chosen. If none is long enough, 2000 km stays.
    for (int candidate : {100, 200, 500, 1000})
        if (candidate * pixelsPerKm >= 600) {
            km = candidate;
            break;
        }
    const double length = km * pixelsPerKm;
    const double left = right - 90 - length; // room for "km" on the right
    const double barTop = top + 64;
    const double barHeight = 26;

    painter.save();
    painter.setPen(kInk);
    painter.setFont(pictureFont(40, true));
    painter.drawText(QRectF(left, top, length, 50), Qt::AlignHCenter | Qt::AlignVCenter,
                     QStringLiteral("Skala di ekuator"));
    painter.setPen(QPen(kInk, 3));
    for (int part = 0; part < 5; ++part) {
        const QRectF piece(left + part * length / 5, barTop, length / 5, barHeight);
        painter.setBrush(part % 2 == 0 ? kInk : QColor(Qt::white));
        painter.drawRect(piece);
    }
    painter.setFont(pictureFont(32));
    for (int part = 0; part <= 5; ++part) {
        const double x = left + part * length / 5;
        // Multiplying before dividing keeps the integer labels exact, since the possible lengths
        // are all multiples of 5: 1000 km gives 0, 200, 400 and so on up to 1000.
        painter.drawText(QRectF(x - 100, barTop + barHeight + 8, 200, 44),
                         Qt::AlignHCenter | Qt::AlignTop, QString::number(km * part / 5));
    }
    painter.drawText(QRectF(left + length + 20, barTop - 10, 80, barHeight + 20),
                     Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("km"));
    painter.restore();
}

// An arrow split along its length, dark on the left, light on the right, under a "U" (utara).
void drawNorthArrow(QPainter& painter, double centreX, double top) {
    const double height = 170;
    const double half = 45;
    const QPointF tip(centreX, top + 50);
    // The foot lies at 78% of the arrow's height, above the two outer corners, which notches the
    // base. Both halves share the edge from tip to foot, so they meet without a gap.
    const QPointF foot(centreX, top + 50 + height * 0.78);
    painter.save();
    painter.setPen(QPen(kInk, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(kInk);
    painter.drawPolygon(QPolygonF{tip, QPointF(centreX - half, top + 50 + height), foot});
    painter.setBrush(Qt::white);
    painter.drawPolygon(QPolygonF{tip, QPointF(centreX + half, top + 50 + height), foot});
    painter.setFont(pictureFont(44, true));
    painter.drawText(QRectF(centreX - 50, top - 6, 100, 54), Qt::AlignHCenter | Qt::AlignBottom,
                     QStringLiteral("U"));
    painter.restore();
}

// The text is drawn on a single line in a box 4400 wide. Starting at 190 it ends at 4590, just
// inside the minimum sheet width.
void drawSourceLine(QPainter& painter, const MapOptions& options, int top) {
    painter.save();
    painter.setPen(kInk);
    QString text = options.demonstration
                       ? QStringLiteral("Sumber nilai: grid bahaya DEMONSTRASI dari model "
                                        "sederhana (PGA-SS-S1.CSV, TL.CSV), bukan peta nasional. ")
                       : QStringLiteral("Sumber nilai: grid bahaya PGA-SS-S1.CSV dan TL.CSV. ");
    text += QStringLiteral("Garis pantai: Natural Earth (domain publik). Proyeksi geografis "
                           "(bujur dan lintang, WGS 84), grid 0,1 derajat.");
    painter.setFont(pictureFont(30));
    painter.drawText(QRectF(kMarginLeft, top, 4400, 44), Qt::AlignLeft | Qt::AlignVCenter, text);
    painter.restore();
}

} // namespace

const std::vector<MapLayer>& hazardMapLayers() {
    // Built on the first call and kept until the program ends, so references to the list or its
    // layers stay valid for callers.
    static const std::vector<MapLayer> layers = makeLayers();
    return layers;
}

// Takes tenths of a degree and returns the pixel where writeField samples that node. The division
// leaves no remainder because hazardMapFrame makes pixelsPerDegree a multiple of 10. A node
// outside the box gives a pixel outside the field.
QPoint MapFrame::nodePixel(int lon, int lat) const {
    return {left + (lon - box.lonWest) * pixelsPerDegree / 10,
            top + (box.latNorth - lat) * pixelsPerDegree / 10};
}

// Takes degrees, unlike nodePixel. The added half aims at the centre of a pixel: with the west
// edge at 940 and 100 pixels per degree, longitude 95 gives 190.5 + 100 = 290.5, the middle of
// pixel 290, which nodePixel returns for 950.
QPointF MapFrame::toPainter(double lon, double lat) const {
    return {left + 0.5 + (lon - box.lonWest / 10.0) * pixelsPerDegree,
            top + 0.5 + (box.latNorth / 10.0 - lat) * pixelsPerDegree};
}

MapFrame hazardMapFrame(const MapOptions& options) {
    MapFrame frame;
    frame.box = options.box;
    // Rounds down to a multiple of 10 so that a tenth of a degree is a whole number of pixels: 127
    // becomes 120. Anything below 10, zero and negative values included, becomes 10.
    frame.pixelsPerDegree = std::max(10, options.pixelsPerDegree / 10 * 10);
    frame.left = kMarginLeft;
    frame.top = kMarginTop;
    // Counts the steps between edge pixels, so the field itself has one pixel more. A box 460
    // tenths wide at 100 pixels per degree gives 4600.
    frame.width = (options.box.lonEast - options.box.lonWest) * frame.pixelsPerDegree / 10;
    frame.height = (options.box.latNorth - options.box.latSouth) * frame.pixelsPerDegree / 10;
    return frame;
}

QImage renderHazardMap(const HazardGrid& grid, const Coastline& coast, const MapLayer& layer,
                       const MapOptions& options) {
    const MapFrame frame = hazardMapFrame(options);
    const int width = std::max(frame.left + frame.width + 1 + kMarginRight, kMinimumWidth);
    const int height = frame.top + frame.height + 1 + kMarginBottom;
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    // Runs before the painter is opened, because it writes to the image's memory directly and the
    // overlays have to land on top of it.
    writeField(image, grid, layer, frame);

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const int spanDegrees = (frame.box.lonEast - frame.box.lonWest) / 10;
    // Boxes spanning 10 degrees of longitude or more get a line every 2 degrees, smaller ones
    // every degree. The span is cut to whole degrees, so 9.9 counts as 9.
    drawGraticule(painter, frame, spanDegrees >= 10 ? 2 : 1);
    // The coast follows the graticule so that its line stays unbroken where they cross.
    drawCoast(painter, frame, coast);
    drawFrameLine(painter, frame);
    drawTitle(painter, layer, options, width);

    const int below = frame.top + frame.height + 1 + kFrameLine;
    drawLegend(painter, layer, kMarginLeft, below + 110);
    drawNorthArrow(painter, width - kMarginRight - 90, below + 90);
    // The bar's right limit lies 110 pixels left of the arrow's centre. The arrow reaches 45
    // pixels to each side, so the two stay apart.
    drawScaleBar(painter, frame, width - kMarginRight - 200, below + 110);
    drawSourceLine(painter, options, height - 80);
    painter.end();
    return image;
}

} // namespace kev
