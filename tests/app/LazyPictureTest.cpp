// The hazard maps' pictures can be zoomed so that their legend and footnote are read at any
// screen size: the wheel, + and - zoom around a point, the zoomed part is decoded from the whole
// picture, and 0 or a double click show it whole again. Runs offscreen.
#include "app/LazyPicture.h"
#include "TestGrid.h"

#include <QImage>
#include <QPainter>
#include <QTest>
#include <QWheelEvent>

using namespace kev;

namespace {

// Pixels of `image` darker than mid grey.
int darkPixels(const QImage& image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    int dark = 0;
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            dark += qGray(rgb.pixel(x, y)) < 128 ? 1 : 0;
    return dark;
}

} // namespace

class LazyPictureTest : public QObject {
    Q_OBJECT

private slots:
    // A white picture of 800 x 400 with a black mark of 8 x 4 px near its lower right corner, as
    // a legend is: shown in 200 x 100 it is 2 x 1 px; zoomed 4 times around it, 8 x 4 px again.
    void aZoomedPictureShowsItsSmallPrintWhole() {
        const test::TempDir dir;
        QImage picture(800, 400, QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter(&picture).fillRect(700, 380, 8, 4, Qt::black);
        const QString file = QString::fromStdString((dir / "map.png").string());
        QVERIFY(picture.save(file));

        LazyPicture shown(file);
        shown.setFixedSize(200, 100);
        shown.show();
        QVERIFY(QTest::qWaitForWindowExposed(&shown));
        QVERIFY(!shown.picture().isNull());
        QCOMPARE(shown.zoom(), 1.0);
        QVERIFY(darkPixels(shown.grab().toImage()) <= 4);

        // Around the mark's centre, (704, 382) of the picture: (176, 95.5) on the widget.
        shown.zoomBy(4.0, QPointF(176.0, 95.5));
        QCOMPARE(shown.zoom(), 4.0);
        const int zoomed = darkPixels(shown.grab().toImage());
        QVERIFY2(zoomed >= 24 && zoomed <= 48, qPrintable(QString::number(zoomed)));

        QTest::keyClick(&shown, Qt::Key_0);
        QCOMPARE(shown.zoom(), 1.0);
        QTest::keyClick(&shown, Qt::Key_Plus);
        QCOMPARE(shown.zoom(), 1.25);
        QTest::keyClick(&shown, Qt::Key_Minus);
        QTest::keyClick(&shown, Qt::Key_Minus);
        QCOMPARE(shown.zoom(), 1.0); // never below the whole picture
        QWheelEvent wheel(QPointF(100, 50), shown.mapToGlobal(QPointF(100, 50)), QPoint(),
                          QPoint(0, 240), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&shown, &wheel);
        QCOMPARE(shown.zoom(), 1.5625);
        QTest::mouseDClick(&shown, Qt::LeftButton);
        QCOMPARE(shown.zoom(), 1.0);
        for (int i = 0; i < 20; ++i)
            QTest::keyClick(&shown, Qt::Key_Plus);
        QCOMPARE(shown.zoom(), LazyPicture::kMostZoom);
    }
};

QTEST_MAIN(LazyPictureTest)
#include "LazyPictureTest.moc"
