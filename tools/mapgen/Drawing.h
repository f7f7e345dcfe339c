// What the pictures share: the font, numbers with the Indonesian decimal comma, and text drawn
// into a box.
#pragma once

#include <QFont>
#include <QString>

#include <Qt>

class QPainter;
class QRectF;

namespace kev {

// The one family every picture uses; Debian ships it in fonts-dejavu-core.
inline constexpr const char* kPictureFontFamily = "DejaVu Sans";

// DejaVu Sans at a size in pixels, so that text takes the same room whatever the resolution the
// image claims.
QFont pictureFont(int pixels, bool bold = false);

// `value` with `decimals` decimals and a decimal comma: 0.25 gives "0,25".
QString decimalComma(double value, int decimals);

// Rich text (a small HTML subset: <sub>, <sup>, <b>, <i>) in `font`, laid out to the width of
// `box` and placed in it by `align` (horizontal and vertical flags).
void drawRichText(QPainter& painter, const QRectF& box, const QString& html, const QFont& font,
                  Qt::Alignment align);

} // namespace kev
