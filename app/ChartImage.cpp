/*
 * Keeps one bitmap that callers draw the chart on through canvas(), and shows it with a popup
 * menu. resetBitmap has to come before the drawing, since it makes the pixels and clears the
 * canvas settings. Painting the widget then only copies the bitmap, so uncovering it does not draw
 * the chart again. A ratio given to setPixelRatio takes effect at the next resetBitmap.
 */
#include "app/ChartImage.h"

#include "app/SaveDialogs.h"

#include <QContextMenuEvent>
#include <QEvent>
#include <QMenu>
#include <QPainter>

#include <cmath>

namespace kev {

ChartImage::ChartImage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ImgRsg"));
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    CopytoClipboard1 = PopupMenu1->addAction(QString());
    CopytoClipboard1->setObjectName(QStringLiteral("CopytoClipboard1"));
    SavePdf1 = PopupMenu1->addAction(QString());
    SavePdf1->setObjectName(QStringLiteral("SavePdf1"));
    SaveSpectrum1 = PopupMenu1->addAction(QString());
    SaveSpectrum1->setObjectName(QStringLiteral("SaveSpectrum1"));
    retranslate();
}

void ChartImage::retranslate() {
    CopytoClipboard1->setText(tr("Salin ke papan klip"));
    SavePdf1->setText(savePdfCaption());
    SaveSpectrum1->setText(saveSpectrumCaption());
}

void ChartImage::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

qreal ChartImage::pixelRatio() const {
    return pixelRatio_ > 0 ? pixelRatio_ : devicePixelRatioF();
}

void ChartImage::resetBitmap(QSize size) {
    // An empty size becomes 1 x 1, so that there is still a bitmap to paint on.
    chartSize_ = size.expandedTo(QSize(1, 1));
    const qreal ratio = pixelRatio();
    // Rounded up so that the last logical pixel is covered whole: 101 wide at a ratio of 1.5 gives
    // 151.5, hence 152.
    const QSize pixels(static_cast<int>(std::ceil(chartSize_.width() * ratio)),
                       static_cast<int>(std::ceil(chartSize_.height() * ratio)));
    // The same size again: the pixels are whitened in place, unless a copy of the bitmap still
    // shares them.
    if (bitmap_.size() != pixels || bitmap_.devicePixelRatio() != ratio) {
        bitmap_ = QImage(pixels, QImage::Format_RGB32);
        bitmap_.setDevicePixelRatio(ratio);
    }
    bitmap_.fill(Qt::white);
    state_ = CanvasState{};
    update();
}

void ChartImage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The window colour shows wherever the widget is larger than the bitmap.
    painter.fillRect(rect(), palette().window());
    painter.drawImage(0, 0, bitmap_);
}

void ChartImage::contextMenuEvent(QContextMenuEvent* event) {
    PopupMenu1->popup(event->globalPos());
}

} // namespace kev
