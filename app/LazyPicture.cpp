/*
 * Draws one picture stretched over the widget and lets the mouse and keys zoom and move it. The
 * view is a zoom_ and a centre_ in picture coordinates from 0 to 1; shownPart() turns them into a
 * rectangle inside the picture, from which painting, zooming and panning start. The first show
 * decodes picture_, without which zoomBy() does nothing; the first zoom past 1 decodes detailed_,
 * from which the zoomed part is then drawn.
 */
#include "app/LazyPicture.h"

#include <QEvent>
#include <QImageReader>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace kev {

namespace {

// One step of the wheel or of + and -.
constexpr double kZoomStep = 1.25;
// A double click zooms a picture shown whole this far.
constexpr double kDoubleClickZoom = 4.0;
// An arrow key moves the part shown by this share of it.
constexpr double kPanShare = 0.1;

} // namespace

LazyPicture::LazyPicture(const QString& source, QWidget* parent)
    : QWidget(parent), source_(source) {
    setFocusPolicy(Qt::StrongFocus);
    retranslate();
}

void LazyPicture::retranslate() {
    setToolTip(tr("Roda tetikus atau + dan - memperbesar, seret atau tombol panah menggeser, klik "
                  "ganda atau 0 menampilkan seluruhnya"));
}

void LazyPicture::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void LazyPicture::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (decoded_)
        return;
    // Set before the reading, so a source that cannot be read is not tried again at each show;
    // picture_ then stays null.
    decoded_ = true;
    QImageReader reader(source_);
    // No sheet is larger than the screen: decode straight to at most its size.
    const QScreen* shown = screen();
    // The ratio turns logical pixels into device pixels: 1920 x 1080 at ratio 2 allows 3840 x
    // 2160.
    const QSize limit = shown ? shown->size() * shown->devicePixelRatio() : QSize(1920, 1080);
    const QSize full = reader.size();
    if (full.isValid() && (full.width() > limit.width() || full.height() > limit.height()))
        reader.setScaledSize(full.scaled(limit, Qt::KeepAspectRatio));
    picture_ = reader.read();
}

// The clamp keeps the part inside the picture wherever centre_ lies: at zoom 4 the side is 0.25,
// so a centre at 0.05 gives -0.075, raised to 0. At zoom 1 the range is 0 to 0, the whole picture.
QRectF LazyPicture::shownPart() const {
    const double side = 1.0 / zoom_;
    const double x = std::clamp(centre_.x() - side / 2, 0.0, 1.0 - side);
    const double y = std::clamp(centre_.y() - side / 2, 0.0, 1.0 - side);
    return {x, y, side, side};
}

void LazyPicture::zoomBy(double factor, QPointF at) {
    if (picture_.isNull() || width() <= 0 || height() <= 0)
        return;
    const QRectF before = shownPart();
    const QPointF share(at.x() / width(), at.y() / height());
    // The picture's point under `at`, kept there.
    const QPointF point(before.x() + share.x() * before.width(),
                        before.y() + share.y() * before.height());
    zoom_ = std::clamp(zoom_ * factor, 1.0, kMostZoom);
    const double side = 1.0 / zoom_;
    // Puts the point at the same share of the new part: from zoom 1 to 4 at share 0.25, 0.25 -
    // 0.0625 + 0.125 = 0.3125, so the part starts at 0.1875 and the point is again a quarter in.
    // Near an edge shownPart() clamps and the point may shift.
    centre_ =
        QPointF(point.x() - share.x() * side + side / 2, point.y() - share.y() * side + side / 2);
    if (zoom_ > 1.0 && detailed_.isNull())
        detailed_ = QImage(source_);
    update();
}

void LazyPicture::pan(QPointF step) {
    const QRectF part = shownPart();
    centre_ = part.center() + step;
    centre_ = shownPart().center(); // within the picture
    update();
}

void LazyPicture::paintEvent(QPaintEvent*) {
    if (picture_.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (zoom_ <= 1.0 || detailed_.isNull()) {
        painter.drawImage(rect(), picture_);
        return;
    }
    const QRectF part = shownPart();
    const QRectF source(part.x() * detailed_.width(), part.y() * detailed_.height(),
                        part.width() * detailed_.width(), part.height() * detailed_.height());
    painter.drawImage(QRectF(rect()), detailed_, source);
}

void LazyPicture::wheelEvent(QWheelEvent* event) {
    // A common wheel notch is 120 units; a finer device may send 60, half a step, which zooms by
    // about 1.12.
    const double steps = event->angleDelta().y() / 120.0;
    if (steps != 0.0)
        zoomBy(std::pow(kZoomStep, steps), event->position());
    event->accept();
}

void LazyPicture::mousePressEvent(QMouseEvent* event) {
    dragFrom_ = event->position();
    QWidget::mousePressEvent(event);
}

void LazyPicture::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton) || zoom_ <= 1.0 || width() <= 0 || height() <= 0)
        return;
    // Pixels are divided by the widget's size and the zoom: 80 to the right in a width of 800 at
    // zoom 4 move the part by -0.025.
    const QPointF moved = event->position() - dragFrom_;
    dragFrom_ = event->position();
    // The picture follows the pointer.
    pan(QPointF(-moved.x() / width() / zoom_, -moved.y() / height() / zoom_));
}

void LazyPicture::mouseDoubleClickEvent(QMouseEvent* event) {
    if (zoom_ > 1.0) {
        zoom_ = 1.0;
        centre_ = {0.5, 0.5};
        update();
    } else {
        zoomBy(kDoubleClickZoom, event->position());
    }
}

void LazyPicture::keyPressEvent(QKeyEvent* event) {
    const QPointF middle(width() / 2.0, height() / 2.0);
    const double share = kPanShare / zoom_;
    switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        zoomBy(kZoomStep, middle);
        break;
    case Qt::Key_Minus:
        zoomBy(1.0 / kZoomStep, middle);
        break;
    case Qt::Key_0:
        zoom_ = 1.0;
        centre_ = {0.5, 0.5};
        update();
        break;
    case Qt::Key_Left:
        pan({-share, 0.0});
        break;
    case Qt::Key_Right:
        pan({share, 0.0});
        break;
    case Qt::Key_Up:
        pan({0.0, -share});
        break;
    case Qt::Key_Down:
        pan({0.0, share});
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

} // namespace kev
