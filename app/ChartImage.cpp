#include "ChartImage.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>

namespace kev {

ChartImage::ChartImage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ImgRsg"));
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    CopytoClipboard1 = PopupMenu1->addAction(QStringLiteral("Copy to Clipboard"));
    CopytoClipboard1->setObjectName(QStringLiteral("CopytoClipboard1"));
}

void ChartImage::resetBitmap(QSize size) {
    bitmap_ = QImage(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    bitmap_.fill(Qt::white);
    state_ = CanvasState{};
    update();
}

void ChartImage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    painter.drawImage(0, 0, bitmap_);
}

void ChartImage::contextMenuEvent(QContextMenuEvent* event) {
    PopupMenu1->popup(event->globalPos());
}

} // namespace kev
