/*
 * Draws two coefficient tables and a sketch of the design spectrum side by side into one image.
 * The cell values are computed at the same breakpoints that head the columns, so headings and
 * numbers stay in step. Each table reports where it ended, and that places the second one under
 * the first. The spectrum uses its own fixed sample values and a distorted period axis, and
 * everything drawn on it goes through one mapping from period and acceleration to pixels. Text
 * takes its colour from the painter's current pen, so the pen is set before text is drawn.
 */
#include "FormulaSheet.h"

#include "Drawing.h"

#include "seismic/SiteClass.h"
#include "seismic/SiteCoefficients.h"

#include <QPainter>
#include <QPainterPath>
#include <QRectF>

#include <cmath>

namespace kev {

namespace {

const QColor kInk(0x10, 0x10, 0x10);
const QColor kHeaderFill(0xe4, 0xec, 0xf4);
const QColor kCurve(0x1f, 0x4e, 0x9c);
const QColor kGuide(0x70, 0x70, 0x70);

// Plain-text marker shared by coefficientRows, which writes it, and cellHtml, which recognises it
// by an exact match. Changing it here keeps both in step, but the superscript form in cellHtml is
// spelled out separately.
const QString kSiteSpecific = QStringLiteral("SS(a)");

// The wording that differs between the two tables, as HTML for drawRichText.
struct TableText {
    QString titleHtml;
    QString parameterHtml; // the header over the six value columns
    QString symbolHtml;    // "S<sub>S</sub>"
};

TableText tableText(CoefficientTable table) {
    if (table == CoefficientTable::Fa)
        return {QStringLiteral("Tabel 6 &ndash; Koefisien situs, F<sub>a</sub>"),
                QStringLiteral("Parameter respons spektral percepatan gempa MCE<sub>R</sub> "
                               "terpetakan pada periode pendek, T = 0,2 detik, S<sub>S</sub>"),
                QStringLiteral("S<sub>S</sub>")};
    return {QStringLiteral("Tabel 7 &ndash; Koefisien situs, F<sub>v</sub>"),
            QStringLiteral("Parameter respons spektral percepatan gempa MCE<sub>R</sub> "
                           "terpetakan pada periode 1 detik, S<sub>1</sub>"),
            QStringLiteral("S<sub>1</sub>")};
}

// "S<sub>S</sub> &le; 0,25", "S<sub>S</sub> = 0,5", ..., "S<sub>S</sub> &ge; 1,5".
QString columnHeaderHtml(CoefficientTable table, std::size_t column) {
    // The first and last columns are open-ended, so they get "at most" and "at least" signs; index
    // 5 is the last of the six breakpoints.
    const double at = coefficientBreakpoints(table)[column];
    const QString relation = column == 0   ? QStringLiteral(" &le; ")
                             : column == 5 ? QStringLiteral(" &ge; ")
                                           : QStringLiteral(" = ");
    // Uses two decimals just where one would lose a digit. 0.25 gives 2.5, which is 0.5 away from
    // a whole number, so it is written "0,25"; 0.5 gives 5 and is written "0,5". The tolerance
    // absorbs binary rounding in the product.
    const int decimals = std::fabs(at * 10 - std::nearbyint(at * 10)) > 1e-9 ? 2 : 1;
    return tableText(table).symbolHtml + relation + decimalComma(at, decimals);
}

// Turns a plain cell into HTML. The marker gets its note reference as a superscript, and other
// text is escaped so that it can't be read as markup.
QString cellHtml(const QString& cell) {
    if (cell == kSiteSpecific)
        return QStringLiteral("SS<sup>(a)</sup>");
    return cell.toHtmlEscaped();
}

// One table with its title and note; returns the bottom of what it drew.
double drawTable(QPainter& painter, CoefficientTable table, double left, double top) {
    // The sizes are fitted to the sheet. The width is 170 + 6 * 160 = 1130, so a table at x = 30
    // ends at 1160, short of the spectrum at 1190. With six rows the height is 40 + 62 + 38 + 6 *
    // 34 + 34 = 378, note included, so two tables starting at 16 and 418 end at 796 on a sheet 820
    // high. A wider column or a taller row has to be checked against both limits.
    constexpr double kClassWidth = 170;
    constexpr double kValueWidth = 160;
    constexpr double kTitleHeight = 40;
    constexpr double kParameterHeight = 62;
    constexpr double kColumnHeight = 38;
    constexpr double kRowHeight = 34;
    const double width = kClassWidth + 6 * kValueWidth;
    const TableText text = tableText(table);

    // This pen also sets the colour of the texts below, because drawRichText reads it.
    painter.setPen(kInk);
    drawRichText(painter, QRectF(left, top, width, kTitleHeight), text.titleHtml,
                 pictureFont(22, true), Qt::AlignHCenter | Qt::AlignVCenter);

    const double headTop = top + kTitleHeight;
    const double bodyTop = headTop + kParameterHeight + kColumnHeight;
    const std::vector<CoefficientRow> rows = coefficientRows(table);
    const double bottom = bodyTop + kRowHeight * static_cast<double>(rows.size());

    // The fill comes before the heading texts and the rules, which would otherwise be painted
    // over.
    painter.fillRect(QRectF(left, headTop, width, bodyTop - headTop), kHeaderFill);
    const QFont font = pictureFont(19);
    drawRichText(painter, QRectF(left, headTop, kClassWidth, bodyTop - headTop),
                 QStringLiteral("Kelas situs"), font, Qt::AlignHCenter | Qt::AlignVCenter);
    drawRichText(painter,
                 QRectF(left + kClassWidth + 10, headTop, 6 * kValueWidth - 20, kParameterHeight),
                 text.parameterHtml, font, Qt::AlignHCenter | Qt::AlignVCenter);
    for (std::size_t column = 0; column < 6; ++column)
        drawRichText(painter,
                     QRectF(left + kClassWidth + static_cast<double>(column) * kValueWidth,
                            headTop + kParameterHeight, kValueWidth, kColumnHeight),
                     columnHeaderHtml(table, column), font, Qt::AlignHCenter | Qt::AlignVCenter);

    for (std::size_t r = 0; r < rows.size(); ++r) {
        const double y = bodyTop + static_cast<double>(r) * kRowHeight;
        drawRichText(painter, QRectF(left, y, kClassWidth, kRowHeight), rows[r].siteClass, font,
                     Qt::AlignHCenter | Qt::AlignVCenter);
        for (std::size_t column = 0; column < 6; ++column)
            drawRichText(painter,
                         QRectF(left + kClassWidth + static_cast<double>(column) * kValueWidth, y,
                                kValueWidth, kRowHeight),
                         cellHtml(rows[r].cells[column]), font,
                         Qt::AlignHCenter | Qt::AlignVCenter);
    }

    // The rules: outline, header separators, one line under every row.
    painter.save();
    // Without antialiasing the straight rules stay sharp instead of blurring over two pixel rows.
    // The save and restore around this block keep the setting from reaching later drawing.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(kInk, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(left, headTop, width, bottom - headTop));
    painter.drawLine(QPointF(left + kClassWidth, headTop), QPointF(left + kClassWidth, bottom));
    painter.drawLine(QPointF(left + kClassWidth, headTop + kParameterHeight),
                     QPointF(left + width, headTop + kParameterHeight));
    painter.drawLine(QPointF(left, bodyTop), QPointF(left + width, bodyTop));
    painter.setPen(QPen(kInk, 1));
    // These separators start below the parameter heading, since that heading spans all six value
    // columns. Column 0 is skipped because the thicker line beside the class column already stands
    // there.
    for (std::size_t column = 1; column < 6; ++column) {
        const double x = left + kClassWidth + static_cast<double>(column) * kValueWidth;
        painter.drawLine(QPointF(x, headTop + kParameterHeight), QPointF(x, bottom));
    }
    for (std::size_t r = 1; r < rows.size(); ++r) {
        const double y = bodyTop + static_cast<double>(r) * kRowHeight;
        painter.drawLine(QPointF(left, y), QPointF(left + width, y));
    }
    painter.restore();

    drawRichText(painter, QRectF(left, bottom + 6, width, 28),
                 QStringLiteral("<sup>(a)</sup> SS = Situs yang memerlukan investigasi geoteknik "
                                "spesifik dan analisis respons situs spesifik"),
                 pictureFont(16), Qt::AlignLeft | Qt::AlignTop);
    // The 34 pixels are the note's gap of 6 plus its height of 28, so the caller can place the
    // next item directly from this value.
    return bottom + 34;
}

// The spectrum's shape with illustrative values. The period axis is drawn out of scale, in four
// stretches of chosen widths (0..T0, T0..Ts, Ts..TL, TL..end), so that each branch can be seen.
class SpectrumSketch {
public:
    SpectrumSketch(const QRectF& plot) : plot_(plot) {}

    // The sample values give Ts = 0.6 / 1.0 = 0.6 and T0 = 0.2 * 0.6 = 0.12. The top of the axis
    // is 1.2, so the plateau at 1.0 lies at five sixths of the plot's height, with room above it.
    static constexpr double kSds = 1.0;
    static constexpr double kSd1 = 0.6;
    static constexpr double kTs = kSd1 / kSds;
    static constexpr double kT0 = 0.2 * kTs;
    static constexpr double kTL = 4.0;
    static constexpr double kTEnd = 6.0;
    static constexpr double kSaTop = 1.2;

    // Finds the stretch that holds T and interpolates linearly inside it. For T = 1.0 the stretch
    // is 0.6 to 4.0, f = 0.4 / 3.4 = 0.118, and the share is 0.30 + 0.118 * 0.50 = 0.359 of the
    // plot's width. The last stretch also takes periods beyond the axis end and extends them in a
    // straight line. The two arrays go together: each period in kAt needs its share in kShare,
    // both ascending.
    double x(double T) const {
        static constexpr double kAt[] = {0.0, kT0, kTs, kTL, kTEnd};
        static constexpr double kShare[] = {0.0, 0.08, 0.30, 0.80, 1.0};
        for (int i = 0; i < 4; ++i)
            if (T <= kAt[i + 1] || i == 3) {
                const double f = (T - kAt[i]) / (kAt[i + 1] - kAt[i]);
                return plot_.left() + (kShare[i] + f * (kShare[i + 1] - kShare[i])) * plot_.width();
            }
        return plot_.right();
    }
    // Painter y grows downwards, so larger accelerations are subtracted from the plot's bottom.
    double y(double Sa) const { return plot_.bottom() - Sa / kSaTop * plot_.height(); }
    QPointF at(double T, double Sa) const { return {x(T), y(Sa)}; }

    // The four branches meet at their borders, so the curve has no jumps: both sides give 1.0 at
    // T0 and at Ts, and 0.15 at TL (0.6 / 4 and 0.6 * 4 / 16). At T = 0 the value is 0.4 * kSds,
    // which is where the label "0,4 SDS" is placed.
    static double Sa(double T) {
        if (T < kT0)
            return kSds * (0.4 + 0.6 * T / kT0);
        if (T < kTs)
            return kSds;
        if (T <= kTL)
            return kSd1 / T;
        return kSd1 * kTL / (T * T);
    }

private:
    QRectF plot_;
};

void drawSpectrumShape(QPainter& painter, const QRectF& area) {
    using S = SpectrumSketch;
    painter.setPen(kInk);
    drawRichText(painter, QRectF(area.left(), area.top(), area.width(), 40),
                 QStringLiteral("Spektrum respons desain"), pictureFont(22, true),
                 Qt::AlignHCenter | Qt::AlignVCenter);

    // The left margin holds the level labels and the turned axis title. Of the 260 pixels taken
    // from the height, 70 are above the plot and 190 below it, enough for the formula block that
    // ends 180 pixels under the axis.
    const QRectF plot(area.left() + 120, area.top() + 70, area.width() - 160, area.height() - 260);
    const SpectrumSketch sketch(plot);
    const QFont font = pictureFont(18);

    // Guides to the corners and the levels.
    painter.save();
    painter.setPen(QPen(kGuide, 1.5, Qt::DashLine));
    // The guide at 1.0 shows how SD1 is read off: there Sa = SD1 / T equals SD1, so the vertical
    // guide meets the horizontal one for that level on the curve.
    for (double T : {S::kT0, S::kTs, 1.0, S::kTL})
        painter.drawLine(sketch.at(T, 0), sketch.at(T, S::Sa(T)));
    painter.drawLine(sketch.at(0, S::kSds), sketch.at(S::kT0, S::kSds));
    painter.drawLine(sketch.at(0, S::kSd1), sketch.at(1.0, S::kSd1));
    painter.restore();

    // The axes, with arrow heads.
    painter.save();
    painter.setPen(QPen(kInk, 2.5));
    // The line stops 20 pixels past the plot, inside the arrow head that covers 14 to 30, so its
    // blunt end doesn't show at the tip.
    painter.drawLine(QPointF(plot.left(), plot.bottom()),
                     QPointF(plot.right() + 20, plot.bottom()));
    painter.drawLine(QPointF(plot.left(), plot.bottom()), QPointF(plot.left(), plot.top() - 20));
    painter.setBrush(kInk);
    const QPointF xEnd(plot.right() + 30, plot.bottom());
    painter.drawPolygon(QPolygonF{xEnd, xEnd + QPointF(-16, -7), xEnd + QPointF(-16, 7)});
    const QPointF yEnd(plot.left(), plot.top() - 30);
    painter.drawPolygon(QPolygonF{yEnd, yEnd + QPointF(-7, 16), yEnd + QPointF(7, 16)});
    painter.restore();

    // The curve.
    QPainterPath path(sketch.at(0, S::Sa(0)));
    // The rising branch and the plateau are straight on the sketch too, because x is linear within
    // a stretch, so their end points are enough.
    path.lineTo(sketch.at(S::kT0, S::kSds));
    path.lineTo(sketch.at(S::kTs, S::kSds));
    // The two falling branches are curved and are drawn as 80 short chords each. Counting starts
    // at 1 because the branch's first point is already the end of the path. On the first of them T
    // grows by 3.4 / 80 = 0.0425 per step.
    constexpr int kSteps = 80;
    for (int i = 1; i <= kSteps; ++i) {
        const double T = S::kTs + (S::kTL - S::kTs) * i / kSteps;
        path.lineTo(sketch.at(T, S::Sa(T)));
    }
    for (int i = 1; i <= kSteps; ++i) {
        const double T = S::kTL + (S::kTEnd - S::kTL) * i / kSteps;
        path.lineTo(sketch.at(T, S::Sa(T)));
    }
    painter.save();
    painter.setPen(QPen(kCurve, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.restore();

    // Tick labels: periods under the axis, levels left of it.
    painter.setPen(kInk);
    const struct {
        double T;
        const char* html;
    } periods[] = {{S::kT0, "T<sub>0</sub>"},
                   {S::kTs, "T<sub>S</sub>"},
                   {1.0, "1,0"},
                   {S::kTL, "T<sub>L</sub>"}};
    for (const auto& p : periods)
        drawRichText(painter, QRectF(sketch.x(p.T) - 40, plot.bottom() + 8, 80, 30),
                     QString::fromLatin1(p.html), font, Qt::AlignHCenter | Qt::AlignTop);
    const struct {
        double Sa;
        const char* html;
    } levels[] = {{S::kSds, "S<sub>DS</sub>"},
                  {S::kSd1, "S<sub>D1</sub>"},
                  {0.4 * S::kSds, "0,4 S<sub>DS</sub>"}};
    // Each label's box is 30 high and starts 15 above its level, so the centred text lines up with
    // the guide or the curve's start.
    for (const auto& l : levels)
        drawRichText(painter, QRectF(plot.left() - 118, sketch.y(l.Sa) - 15, 108, 30),
                     QString::fromLatin1(l.html), font, Qt::AlignRight | Qt::AlignVCenter);

    // The branches' formulas beside them.
    const QFont formulaFont = pictureFont(19);
    // The formulas are anchored to points of the curve and raised above it, so they move along
    // when the sample values or the plot change.
    drawRichText(painter, QRectF(sketch.x(1.25), sketch.y(S::Sa(1.25)) - 70, 260, 30),
                 QStringLiteral("S<sub>a</sub> = S<sub>D1</sub>/T"), formulaFont,
                 Qt::AlignLeft | Qt::AlignVCenter);
    drawRichText(
        painter, QRectF(sketch.x(S::kTL) - 10, sketch.y(S::Sa(S::kTL)) - 72, 300, 30),
        QStringLiteral("S<sub>a</sub> = S<sub>D1</sub>&middot;T<sub>L</sub>/T<sup>2</sup>"),
        formulaFont, Qt::AlignLeft | Qt::AlignVCenter);

    // Axis titles.
    drawRichText(painter, QRectF(plot.left(), plot.bottom() + 44, plot.width(), 30),
                 QStringLiteral("Periode, T (detik)"), font, Qt::AlignHCenter | Qt::AlignTop);
    painter.save();
    // After the turn by -90 degrees the x axis points up the page. The box is as wide as the plot
    // is high and starts at minus half of that, which centres the title on the plot's middle, read
    // from bottom to top.
    painter.translate(area.left() + 12, plot.center().y());
    painter.rotate(-90);
    drawRichText(painter, QRectF(-plot.height() / 2, 0, plot.height(), 30),
                 QStringLiteral("Percepatan respons spektra, S<sub>a</sub> (g)"), font,
                 Qt::AlignHCenter | Qt::AlignTop);
    painter.restore();

    // How the corner values follow from the coefficients.
    drawRichText(painter, QRectF(area.left() + 20, plot.bottom() + 90, area.width() - 30, 90),
                 QStringLiteral("S<sub>MS</sub> = F<sub>a</sub>&middot;S<sub>S</sub>; "
                                "S<sub>M1</sub> = F<sub>v</sub>&middot;S<sub>1</sub>; "
                                "S<sub>DS</sub> = &#8532; S<sub>MS</sub>; "
                                "S<sub>D1</sub> = &#8532; S<sub>M1</sub><br>"
                                "T<sub>0</sub> = 0,2 S<sub>D1</sub>/S<sub>DS</sub>; "
                                "T<sub>S</sub> = S<sub>D1</sub>/S<sub>DS</sub>; "
                                "T &lt; T<sub>0</sub>: S<sub>a</sub> = S<sub>DS</sub>(0,4 + 0,6 "
                                "T/T<sub>0</sub>)"),
                 pictureFont(17), Qt::AlignLeft | Qt::AlignTop);
}

} // namespace

// The values ascend and serve both as column headings and as inputs to the coefficient functions,
// so a change here alters the cells as well.
std::array<double, 6> coefficientBreakpoints(CoefficientTable table) {
    if (table == CoefficientTable::Fa)
        return {0.25, 0.5, 0.75, 1.0, 1.25, 1.5};
    return {0.1, 0.2, 0.3, 0.4, 0.5, 0.6};
}

std::vector<CoefficientRow> coefficientRows(CoefficientTable table) {
    const std::array<double, 6> at = coefficientBreakpoints(table);
    std::vector<CoefficientRow> rows;
    // Relies on the site class constants being consecutive integers from SA to SF; the order of
    // the rows is the order of those numbers.
    for (int Kelas = kClassSA; Kelas <= kClassSF; ++Kelas) {
        CoefficientRow row;
        row.siteClass = QString::fromLatin1(siteClass(Kelas).standardCode);
        for (std::size_t column = 0; column < 6; ++column) {
            // SF has no tabulated value, so the coefficient functions are not called for it.
            if (Kelas == kClassSF) {
                row.cells[column] = kSiteSpecific;
                continue;
            }
            const double value = table == CoefficientTable::Fa ? Compute_Fa(Kelas, at[column])
                                                               : Compute_Fv(Kelas, at[column]);
            row.cells[column] = decimalComma(value, 1);
        }
        rows.push_back(row);
    }
    return rows;
}

QImage renderFormulaSheet() {
    QImage image(kFormulaSheetSize, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so the background has to be filled before anything is
    // drawn.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    const double bottom = drawTable(painter, CoefficientTable::Fa, 30, 16);
    drawTable(painter, CoefficientTable::Fv, 30, bottom + 24);
    // The area ends at 1190 + 690 = 1880, 20 pixels from the right edge of the sheet.
    drawSpectrumShape(painter, QRectF(1190, 16, 690, kFormulaSheetSize.height() - 32));
    // Painting is finished before the image is handed back, so no painter is still active on it.
    painter.end();
    return image;
}

} // namespace kev
