/*
 * Decodes its picture on the first show event, reduced to the screen's device pixels, and paints
 * it stretched over the whole widget.
 */
#include "app/LazyPicture.h"

#include <QImageReader>
#include <QPainter>
#include <QScreen>

namespace kev {

LazyPicture::LazyPicture(const QString& source, QWidget* parent)
    : QWidget(parent), source_(source) {}

void LazyPicture::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (decoded_)
        return;
    // Set before reading, so a failed decode is not tried again at each show.
    decoded_ = true;
    QImageReader reader(source_);
    // No sheet is larger than the screen: decode straight to at most its size.
    const QScreen* shown = screen();
    const QSize limit = shown ? shown->size() * shown->devicePixelRatio() : QSize(1920, 1080);
    const QSize full = reader.size();
    // Only shrinks: 8000 by 4000 under a limit of 1920 by 1080 becomes 1920 by 960.
    if (full.isValid() && (full.width() > limit.width() || full.height() > limit.height()))
        reader.setScaledSize(full.scaled(limit, Qt::KeepAspectRatio));
    picture_ = reader.read();
}

void LazyPicture::paintEvent(QPaintEvent*) {
    if (picture_.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), picture_);
}

} // namespace kev
