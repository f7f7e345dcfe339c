// The chart image: a bitmap the size of its sheet, shown unscaled, with its popup menu.
#pragma once

#include "QtCanvas.h"

#include <QImage>
#include <QWidget>

class QMenu;
class QAction;

namespace kev {

class ChartImage : public QWidget {
    Q_OBJECT
public:
    explicit ChartImage(QWidget* parent = nullptr);

    const QImage& bitmap() const { return bitmap_; }
    // A new white bitmap of `size`, with a canvas of default pen and font settings.
    void resetBitmap(QSize size);
    // A canvas on the bitmap whose settings persist on it; repaint() afterwards.
    QtCanvas canvas() { return QtCanvas(bitmap_, state_); }

    QMenu* PopupMenu1 = nullptr;
    QAction* CopytoClipboard1 = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QImage bitmap_;
    CanvasState state_;
};

} // namespace kev
