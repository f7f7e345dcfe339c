// A place found with the offline map's search and chosen with the mouse: the window's boxes take
// the place's own point and name, as Enter does, and the click never reaches the map under the
// list (which would pick the map's point there, or run the calculation on a double click); the
// result stays listed until the map is clicked. The mouse events are real ones, sent to the
// view's focus proxy (a double click through the window) where the page draws the result.

#include "ScriptedPrompts.h"
#include "TestGrid.h"
#include "WebEngineTesting.h"
#include "app/MapBrowser.h"
#include "app/TForm1.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>

#include <memory>

using namespace kev;

class MapSearchClickTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::EngineWindow> window;
    TForm1* form = nullptr;

    QWebEngineView* view() { return window->view(); }
    QVariant evaluate(const QString& script) { return test::evaluate(view(), script); }

    // The centre of the element the selector finds, in the view's pixels; null if none is shown.
    QPoint centreOf(const QString& selector) {
        const QVariantList r =
            evaluate(QString("var e = document.querySelector(\"%1\");"
                             "var r = e ? e.getBoundingClientRect() : null;"
                             "r && r.width > 0 ? [r.left + r.width / 2, r.top + r.height / 2] : []")
                         .arg(selector))
                .toList();
        return r.size() == 2 ? QPoint(qRound(r[0].toDouble()), qRound(r[1].toDouble())) : QPoint();
    }

private slots:
    void init() {
        window = std::make_unique<test::EngineWindow>("id,namakota,kategori,bujur,lintang\n"
                                                      "1,Surabaya,Kota,112.75,-7.25\n"
                                                      "2,Bandung,Kota,107.61,-6.92\n"
                                                      "3,Bandung Barat,Kabupaten,107.4,-6.84\n",
                                                      "");
        form = window->form.get();
        QCOMPARE(form->FormCreate(), 0);
        QSignalSpy ready(form->WebBrowser1, &MapBrowser::offlineMapReady);
        form->show();
        form->showSheet(u"TabLokasi");
        QVERIFY(ready.wait(20000));
        QVERIFY(form->WebBrowser1->offlineMapShown());
        // Every click and double click the map itself receives is counted.
        evaluate("window.mapClicks = 0;"
                 "kevMap.map.on('click dblclick', function () { window.mapClicks += 1; })");
    }
    void cleanup() { window.reset(); }

    void aResultClickedTakesThePlacesPointAndName_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("result");
        QTest::addColumn<bool>("doubleClick");
        QTest::addColumn<QString>("lat");
        QTest::addColumn<QString>("lon");
        // The points are the place table's, above, to four decimals.
        QTest::newRow("Surabaya, click") << "Surabaya"
                                         << "Surabaya" << false << "-7.2500"
                                         << "112.7500";
        QTest::newRow("Bandung, click") << "band"
                                        << "Bandung" << false << "-6.9200"
                                        << "107.6100";
        QTest::newRow("Bandung Barat, double click") << "Bandung"
                                                     << "Bandung Barat (B)" << true << "-6.8400"
                                                     << "107.4000";
    }
    void aResultClickedTakesThePlacesPointAndName() {
        QFETCH(QString, typed);
        QFETCH(QString, result);
        QFETCH(bool, doubleClick);
        QFETCH(QString, lat);
        QFETCH(QString, lon);
        QWidget* target = view()->focusProxy();
        QVERIFY(target);

        // Into the search box, by the mouse and the keyboard.
        const QPoint box = centreOf("#kev-search");
        QVERIFY(!box.isNull());
        QTest::mouseClick(target, Qt::LeftButton, {}, box);
        QTRY_VERIFY_WITH_TIMEOUT(
            evaluate("document.activeElement === document.getElementById('kev-search')").toBool(),
            10000);
        QTest::keyClicks(target, typed);
        QTRY_COMPARE_WITH_TIMEOUT(evaluate("document.getElementById('kev-search').value"),
                                  QVariant(typed), 10000);

        // The result, where the page draws it, over the map.
        const int index = evaluate(QString("Array.from(document.querySelectorAll('.kev-search li'))"
                                           ".map(function (li) { return li.textContent; })"
                                           ".indexOf('%1')")
                                       .arg(result))
                              .toInt();
        QVERIFY2(index >= 0, qPrintable(result));
        const QPoint item = centreOf(QString(".kev-search li:nth-child(%1)").arg(index + 1));
        QVERIFY(!item.isNull());
        QVERIFY(evaluate(QString("document.elementFromPoint(%1, %2).textContent === '%3'")
                             .arg(item.x())
                             .arg(item.y())
                             .arg(result))
                    .toBool());
        // A double click goes through the window, whose events carry the click count.
        if (doubleClick)
            QTest::mouseDClick(form->windowHandle(), Qt::LeftButton, {}, view()->mapTo(form, item));
        else
            QTest::mouseClick(target, Qt::LeftButton, {}, item);

        QTRY_COMPARE_WITH_TIMEOUT(form->CBLokasi->currentText(), result, 10000);
        QCOMPARE(form->EdLintang->text().trimmed(), lat);
        QCOMPARE(form->EdBujur->text().trimmed(), lon);
        QCOMPARE(evaluate("document.getElementById('LatValue').value"), QVariant(lat));
        QCOMPARE(evaluate("document.getElementById('LngValue').value"), QVariant(lon));
        QCOMPARE(evaluate("document.getElementById('kev-search').value"), QVariant(result));
        // Let anything the click set off arrive: the map got nothing, nothing was calculated.
        QTest::qWait(300);
        QCOMPARE(evaluate("window.mapClicks").toInt(), 0);
        QCOMPARE(form->EdLintang->text().trimmed(), lat);
        QCOMPARE(form->EdBujur->text().trimmed(), lon);
        QVERIFY(form->Memo1->toPlainText().isEmpty());

        // The chosen result stays listed until the map is clicked, which picks the map's point.
        QVERIFY(evaluate("document.querySelectorAll('.kev-search li').length").toInt() > 0);
        QTest::mouseClick(target, Qt::LeftButton, {},
                          QPoint(view()->width() / 2, view()->height() * 3 / 4));
        QTRY_COMPARE_WITH_TIMEOUT(evaluate("window.mapClicks").toInt(), 1, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(form->EdLintang->text().trimmed() != lat, 10000);
        QCOMPARE(evaluate("document.querySelectorAll('.kev-search li').length").toInt(), 0);
        QVERIFY(form->CBLokasi->currentText().isEmpty());
    }
};

int main(int argc, char** argv) {
    return test::runWebEngineTest<MapSearchClickTest>(argc, argv);
}

#include "MapSearchClickTest.moc"
