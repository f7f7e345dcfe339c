// The chart's Qt parts: its bitmap at the screen's pixel ratio, and the fonts the chart and the
// report are set in. Runs offscreen.

#include "app/ChartImage.h"
#include "WorkedChart.h"
#include "render/Fonts.h"
#include "render/QtCanvas.h"
#include "results/Chart.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QTest>

#include <cmath>

using namespace kev;

class ChartImageTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { loadBundledFonts(); }

    // The worked example, 855 x 520 logical pixels, drawn on the bitmap at each ratio.
    void sharpAtThePixelRatio_data() {
        QTest::addColumn<qreal>("ratio");
        QTest::newRow("1") << 1.0;
        QTest::newRow("1.5") << 1.5;
        QTest::newRow("2") << 2.0;
    }
    void sharpAtThePixelRatio() {
        QFETCH(qreal, ratio);
        ChartImage image;
        image.setPixelRatio(ratio);
        image.resetBitmap({855, 520});
        QCOMPARE(image.chartSize(), QSize(855, 520));
        const QImage& bitmap = image.bitmap();
        QCOMPARE(bitmap.size(), QSize(static_cast<int>(std::ceil(855 * ratio)),
                                      static_cast<int>(std::ceil(520 * ratio))));
        QCOMPARE(bitmap.devicePixelRatio(), ratio);

        const test::WorkedChart worked;
        {
            QtCanvas canvas = image.canvas();
            drawChartPass(canvas, worked.pass);
        }
        const auto device = [&](double logical) { return static_cast<int>(logical * ratio); };
        // The curve's end at (X(1), Y(0.72)) = (199, 88) and the frame's corner at (770, 52)
        // fall where the ratio puts them.
        QCOMPARE(bitmap.pixel(device(198.5), device(88.5)), qRgb(255, 140, 0));
        QCOMPARE(bitmap.pixel(device(770.5), device(52.5)), qRgb(0, 0, 0));
        // Across the top of the frame, at 400: white, then the grey grid line over the frame,
        // then white again; no pixel of a shade between, as enlarging would blur it.
        int grey = 0;
        for (int y = device(49); y < device(56); ++y) {
            const QRgb pixel = bitmap.pixel(device(400), y);
            QVERIFY2(pixel == qRgb(255, 255, 255) || pixel == qRgb(192, 192, 192),
                     qPrintable(QString::number(pixel, 16)));
            grey += pixel != qRgb(255, 255, 255);
        }
        QVERIFY(grey >= std::floor(ratio) && grey <= std::ceil(ratio));
    }

    void chartFontIsTahomaWhereWineShipsIt() {
        if (!QFile::exists(QStringLiteral("/usr/share/wine/fonts/tahoma.ttf")))
            QSKIP("Wine's Tahoma is not installed (fonts-wine)");
        QCOMPARE(QFontInfo(QtCanvas::font(8, false)).family(), QStringLiteral("Tahoma"));
        QVERIFY(QFontDatabase::styles(QStringLiteral("Tahoma")).contains(QStringLiteral("Bold")));
        QVERIFY(QFontInfo(QtCanvas::font(12, true)).bold());
    }

    void courierNewIsLiberationMono() {
        if (!QFontDatabase::hasFamily(QStringLiteral("Liberation Mono")))
            QSKIP("Liberation Mono is not installed (fonts-liberation)");
        if (QFontDatabase::hasFamily(QStringLiteral("Courier New")))
            QSKIP("the system has Courier New itself");
        QVERIFY(QFont::substitutes(QStringLiteral("Courier New"))
                    .contains(QStringLiteral("Liberation Mono"), Qt::CaseInsensitive));
        QCOMPARE(QFontInfo(QFont(QStringLiteral("Courier New"))).family(),
                 QStringLiteral("Liberation Mono"));
    }
};

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ChartImageTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ChartImageTest.moc"
