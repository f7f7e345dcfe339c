// A picture that fills its sheet, stretched without keeping its aspect ratio. The maps are large,
// so a picture is decoded only when its sheet is first shown, and only a copy scaled to what the
// screen can show is kept, until the picture is zoomed: then it is decoded whole, so that its
// legend and footnote can be read at any screen size. The mouse wheel, + and - zoom around the
// pointer (or the centre), a drag or the arrow keys move the zoomed view, a double click and 0
// show it whole again.
#pragma once

#include <QImage>
#include <QPointF>
#include <QString>
#include <QWidget>

namespace kev {

class LazyPicture : public QWidget {
    Q_OBJECT
public:
    LazyPicture(const QString& source, QWidget* parent = nullptr);

    // The decoded picture; null until the sheet has been shown (or when the source is missing).
    const QImage& picture() const { return picture_; }
    // 1 shows the picture whole; up to kMostZoom.
    double zoom() const { return zoom_; }
    // Zooms by `factor` keeping the picture's point under `at` (widget coordinates) where it is.
    void zoomBy(double factor, QPointF at);
    static constexpr double kMostZoom = 8.0;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The part of the picture shown, in the picture's own coordinates from 0 to 1.
    QRectF shownPart() const;
    // Moves the part shown by `step`, in the picture's coordinates from 0 to 1.
    void pan(QPointF step);
    void retranslate();

    QString source_;
    QImage picture_;
    QImage detailed_; // the picture whole, decoded when first zoomed
    bool decoded_ = false;
    double zoom_ = 1.0;
    QPointF centre_{0.5, 0.5}; // of the part shown
    QPointF dragFrom_;
};

} // namespace kev
