/*
 * Builds the fonts and number text for the pictures and lays rich text into a box through a
 * temporary QTextDocument, whose measured height decides the vertical place.
 */
#include "Drawing.h"

#include "data/Format.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QRectF>
#include <QTextDocument>
#include <QTextOption>

namespace kev {

QFont pictureFont(int pixels, bool bold) {
    QFont font(QString::fromLatin1(kPictureFontFamily));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    font.setBold(bold);
    // Glyph outlines as they are, without the hinting a platform may add.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QString decimalComma(double value, int decimals) {
    return QString::fromStdString(formatDecimalComma(value, decimals));
}

void drawRichText(QPainter& painter, const QRectF& box, const QString& html, const QFont& font,
                  Qt::Alignment align) {
    QTextDocument document;
    document.setDocumentMargin(0);
    document.setDefaultFont(font);
    QTextOption option;
    option.setAlignment(align & Qt::AlignHorizontal_Mask);
    option.setWrapMode(QTextOption::WordWrap);
    document.setDefaultTextOption(option);
    document.setTextWidth(box.width());
    document.setHtml(html);

    // The height is known once the HTML is wrapped to the box's width. Nothing clips the result:
    // text taller than the box gets a negative shift when centred and spills over both edges
    // equally.
    const double height = document.size().height();
    double top = box.top();
    if (align & Qt::AlignVCenter)
        top += (box.height() - height) / 2;
    else if (align & Qt::AlignBottom)
        top += box.height() - height;

    painter.save();
    painter.translate(box.left(), top);
    QAbstractTextDocumentLayout::PaintContext context;
    // The layout takes its text colour from this palette, so callers choose the colour by setting
    // the painter's pen first.
    context.palette.setColor(QPalette::Text, painter.pen().color());
    document.documentLayout()->draw(&painter, context);
    painter.restore();
}

} // namespace kev
