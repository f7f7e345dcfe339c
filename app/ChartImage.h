// The chart image: a bitmap the size of its sheet, shown at that size, with its popup menu:
// copying the chart, saving the PDF report and the spectrum.
#pragma once

#include "render/QtCanvas.h"

#include <QImage>
#include <QWidget>

class QMenu;
class QAction;

namespace kev {

// The chart is drawn at the size of the sheet in logical pixels, on a bitmap of device pixels:
// at a pixel ratio of 2 the bitmap is twice as wide and high, so that lines and texts are sharp.
class ChartImage : public QWidget {
    Q_OBJECT
public:
    explicit ChartImage(QWidget* parent = nullptr);

    // The bitmap in device pixels, its devicePixelRatio the pixel ratio it was made at: the
    // picture to copy and to save.
    const QImage& bitmap() const { return bitmap_; }
    // The size in logical pixels to draw the chart at: the size given to resetBitmap.
    QSize chartSize() const { return chartSize_; }
    // A new white bitmap for a chart of `size` logical pixels, at the pixel ratio, with a canvas
    // of default pen and font settings.
    void resetBitmap(QSize size);
    // A canvas on the bitmap, in logical pixels, whose settings persist on it; repaint()
    // afterwards.
    QtCanvas canvas() { return QtCanvas(bitmap_, state_); }

    // Device pixels to a logical pixel for the bitmaps to come: the ratio set, else the screen's
    // the widget is on.
    qreal pixelRatio() const;
    // Sets the ratio, 0 to follow the screen again.
    void setPixelRatio(qreal ratio) { pixelRatio_ = ratio; }

    QMenu* PopupMenu1 = nullptr;
    QAction* CopytoClipboard1 = nullptr;
    QAction* SavePdf1 = nullptr;
    QAction* SaveSpectrum1 = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // A new language: the menu's entries in it.
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

private:
    QImage bitmap_;
    QSize chartSize_;
    CanvasState state_;
    qreal pixelRatio_ = 0;
};

} // namespace kev
