// The offline map on the "Lokasi" sheet, as a user without a key for the map service meets it:
// it opens with the window, a click on it fills the coordinate boxes and a double click also
// calculates, the search finds a place by its first letters, the hazard field switches on and
// off with its legend, and a place chosen in the list centres it. The engine runs offscreen and
// every request that would leave the machine is blocked, so no test needs the network.

#include "ScriptedPrompts.h"
#include "TestGrid.h"
#include "WebEngineTesting.h"
#include "app/MapBrowser.h"
#include "app/MapSheet.h"
#include "app/TForm1.h"
#include "app/WindowLanguage.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTabWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace kev;

class OfflineMapTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::EngineWindow> window;
    TForm1* form = nullptr;

    QWebEngineView* view() { return window->view(); }
    QVariant evaluate(const QString& script) { return test::evaluate(view(), script); }

    // The centre of the map and its zoom level.
    QList<double> view3() {
        QList<double> values;
        for (const QVariant& v :
             evaluate("var c = kevMap.map.getCenter(); [c.lat, c.lng, kevMap.map.getZoom()]")
                 .toList())
            values << v.toDouble();
        return values;
    }

    // The point is in the middle of the map, to the pixel.
    bool centredOn(double lat, double lon) {
        return evaluate(QString("var p = kevMap.map.latLngToContainerPoint([%1, %2]);"
                                "var s = kevMap.map.getSize();"
                                "Math.abs(p.x - s.x / 2) <= 1 && Math.abs(p.y - s.y / 2) <= 1")
                            .arg(lat, 0, 'g', 10)
                            .arg(lon, 0, 'g', 10))
            .toBool();
    }

    // The map's pixel of a point, in the view's coordinates.
    QPoint pixelOf(double lat, double lon) {
        const QVariantList p =
            evaluate(QString("var p = kevMap.map.latLngToContainerPoint([%1, %2]); [p.x, p.y]")
                         .arg(lat, 0, 'g', 10)
                         .arg(lon, 0, 'g', 10))
                .toList();
        return p.size() == 2 ? QPoint(qRound(p[0].toDouble()), qRound(p[1].toDouble())) : QPoint();
    }

    // Clicks the layers control's button or box of the layer with this title.
    void clickLayer(const QString& title) {
        QVERIFY(evaluate(QString("var found = false;"
                                 "document.querySelectorAll('.leaflet-control-layers label')"
                                 ".forEach(function (l) { if (l.textContent.trim() === '%1') {"
                                 "  l.querySelector('input').click(); found = true; } });"
                                 "found")
                             .arg(title))
                    .toBool());
    }

    // Chooses the hazard layer with this title in its list, as a user would.
    void chooseHazard(const QString& title) {
        QVERIFY(evaluate(QString("var list = document.getElementById('kev-hazard');"
                                 "var option = Array.from(list.options).find("
                                 "  function (o) { return o.textContent === '%1'; });"
                                 "if (option) { list.value = option.value;"
                                 "  list.dispatchEvent(new Event('change')); }"
                                 "option !== undefined")
                             .arg(title))
                    .toBool());
    }

    QString legendText() {
        return evaluate("var l = document.querySelector('.kev-legend');"
                        "l.classList.contains('kev-hidden') ? '' : l.textContent")
            .toString();
    }

    // The search box's items after typing `typed`.
    QStringList searchFor(const QString& typed) {
        return evaluate(QString("var input = document.getElementById('kev-search');"
                                "input.value = '%1';"
                                "input.dispatchEvent(new Event('input'));"
                                "Array.from(document.querySelectorAll('.kev-search li'))"
                                ".map(function (li) { return li.textContent; })")
                            .arg(typed))
            .toStringList();
    }

private slots:
    void init() {
        window = std::make_unique<test::EngineWindow>("id,namakota,kategori,bujur,lintang\n"
                                                      "1,Sumatera Barat,Provinsi,100.3543,-0.9492\n"
                                                      "2,Padang,Kota,100.3543,-0.9492\n"
                                                      "3,Padang Sidempuan,Kota,99.2715,1.3795\n"
                                                      "4,Bogor,Kabupaten,106.8,-6.6\n"
                                                      "5,Belakangpadang,Kecamatan,103.8916,1.1496\n"
                                                      "6,Kemayoran,Kecamatan,106.85,-6.15\n",
                                                      "");
        form = window->form.get();
        QCOMPARE(form->FormCreate(), 0);
        test::localOnly().blocked.clear();
        QSignalSpy ready(form->WebBrowser1, &MapBrowser::offlineMapReady);
        form->show();
        form->showSheet(u"TabLokasi"); // the map is drawn when its sheet is shown
        QVERIFY(ready.wait(20000));    // FormShow opens the offline map
        QVERIFY(form->WebBrowser1->offlineMapShown());
    }
    void cleanup() {
        window.reset();
        setWindowLanguage(Language::Indonesian);
        QCoreApplication::processEvents();
    }

    // A picked point moves with the arrow keys on the map, 4 pixels a key (40 with Shift), and
    // the boxes follow it; Enter calculates it.
    void theArrowKeysMoveThePickedPoint() {
        QWindow* shown = form->windowHandle();
        QTest::mouseClick(shown, Qt::LeftButton, {}, view()->mapTo(form, pixelOf(-6.5, 107.2)));
        QTRY_VERIFY_WITH_TIMEOUT(!form->EdLintang->text().startsWith("-6.17"), 10000);
        const QPoint picked =
            pixelOf(form->EdLintang->text().toDouble(), form->EdBujur->text().toDouble());
        const auto press = [this](const char* key, bool shift) {
            evaluate(QString("kevMap.map.getContainer().dispatchEvent(new KeyboardEvent('keydown', "
                             "{key: '%1', shiftKey: %2, bubbles: true}))")
                         .arg(key, shift ? "true" : "false"));
        };
        press("ArrowRight", false);
        press("ArrowRight", false);
        press("ArrowDown", true);
        // 8 pixels east and 40 south, to the 11 m of the boxes' four decimals.
        const QPoint expected = picked + QPoint(8, 40);
        QTRY_VERIFY_WITH_TIMEOUT(
            (pixelOf(form->EdLintang->text().toDouble(), form->EdBujur->text().toDouble()) -
             expected)
                    .manhattanLength() <= 1,
            10000);
        QVERIFY(centredOn(-6.175, 106.8167)); // the map stays
        QVERIFY(form->Memo1->toPlainText().isEmpty());
        press("Enter", false);
        QTRY_VERIFY_WITH_TIMEOUT(!form->Memo1->toPlainText().isEmpty(), 10000);
    }

    // The page's own texts are the window's language: opened again where it stands when the
    // language changes.
    void theMapSpeaksTheWindowsLanguage() {
        const auto placeholder = [this] {
            return evaluate("document.getElementById('kev-search').placeholder").toString();
        };
        QCOMPARE(placeholder(), QString("Cari tempat\u2026"));
        QSignalSpy reopened(form->WebBrowser1, &MapBrowser::offlineMapReady);
        QVERIFY(setWindowLanguage(Language::English));
        QVERIFY(reopened.wait(20000));
        QTRY_COMPARE(placeholder(), QString("Search places\u2026"));
        QCOMPARE(evaluate("document.title").toString(), QString("Site Map"));
        QVERIFY(centredOn(-6.175, 106.8167));
    }

    void opensAtTheDefaultViewWithAllItNeedsFromTheProgram() {
        QCOMPARE(view()->url().scheme(), QString("kevmap"));
        QVERIFY(centredOn(-6.175, 106.8167));
        QCOMPARE(view3().value(2), 8.0);
        QCOMPARE(evaluate("kevMap.places.map(function (p) { return p.name; })").toStringList(),
                 QStringList({"Sumatera Barat (P)", "Padang", "Padang Sidempuan", "Bogor (B)",
                              "Belakangpadang (C)", "Kemayoran (C)"}));
        QCOMPARE(evaluate("kevMapData.hazard.layers.length").toInt(), 4);
        QCOMPARE(evaluate("document.getElementById('LatValue').type").toString(),
                 QString("hidden"));
        // The map's tiles are drawn.
        QVERIFY(
            evaluate("document.querySelectorAll('.leaflet-kevTiles-pane canvas').length").toInt() >
            0);
        // Nothing was asked of the network.
        QVERIFY2(test::localOnly().blocked.isEmpty(),
                 qPrintable(test::localOnly().blocked.join(' ')));
        // Before any click the inputs are empty: a notification changes nothing.
        form->WebBrowser1CommandStateChange(-1);
        evaluate("0");
        QCOMPARE(form->EdLintang->text(), QString("-6.1750"));
    }

    void aClickFillsTheBoxesAndADoubleClickAlsoCalculates() {
        // A click well off the default site: the boxes take the page's point, four decimals.
        QWindow* shown = form->windowHandle();
        const auto inWindow = [this](QPoint at) { return view()->mapTo(form, at); };
        QTest::mouseClick(shown, Qt::LeftButton, {}, inWindow(pixelOf(-6.5, 107.2)));
        QTRY_COMPARE_WITH_TIMEOUT(form->EdLintang->text(),
                                  evaluate("document.getElementById('LatValue').value").toString(),
                                  10000);
        QCOMPARE(form->EdBujur->text(),
                 evaluate("document.getElementById('LngValue').value").toString());
        QVERIFY(std::abs(form->EdLintang->text().toDouble() + 6.5) < 0.02);
        QVERIFY(std::abs(form->EdBujur->text().toDouble() - 107.2) < 0.02);
        QCOMPARE(form->EdBujur->text().section('.', 1).size(), 4);
        QVERIFY(form->Memo1->toPlainText().isEmpty()); // a click runs nothing

        // A double click inside the grid's one cell: its point, and the run on it.
        QTest::mouseDClick(shown, Qt::LeftButton, {}, inWindow(pixelOf(-6.15, 106.85)));
        QTRY_VERIFY_WITH_TIMEOUT(!form->Memo1->toPlainText().isEmpty(), 10000);
        QVERIFY(std::abs(form->EdLintang->text().toDouble() + 6.15) < 0.02);
        QCOMPARE(form->edPGA->text(), QString("0.4"));
        // The site is marked where it was computed.
        const auto marked = form->WebBrowser1->markedSite();
        QVERIFY(marked && marked->lat == form->EdLintang->text().toDouble());
        QTRY_VERIFY_WITH_TIMEOUT(
            evaluate(QString("var s = kevMap.site(); s !== null && s[0] === %1 && s[1] === %2")
                         .arg(form->EdLintang->text(), form->EdBujur->text()))
                .toBool(),
            10000);
    }

    void searchFindsAPlaceByTheFirstLettersOfItsName() {
        struct Case {
            QString typed;
            QStringList found;
        };
        const Case cases[] = {
            {"Padang", {"Padang", "Padang Sidempuan"}},
            {"padang s", {"Padang Sidempuan"}},
            {"bo", {"Bogor (B)"}},
            {"Jakarta", {"Tidak ada tempat dengan awal nama itu"}},
            {"", {}},
        };
        for (const Case& c : cases)
            QCOMPARE(searchFor(c.typed), c.found);

        // Enter takes the first: the map goes there, close enough to tell the places apart.
        searchFor("Padang");
        evaluate("document.getElementById('kev-search').dispatchEvent("
                 "new KeyboardEvent('keydown', {key: 'Enter'}))");
        QTRY_VERIFY_WITH_TIMEOUT(centredOn(-0.9492, 100.3543), 10000);
        QVERIFY(view3().value(2) >= 11);
        // The place found is picked: its name and its point go into the boxes.
        QTRY_COMPARE_WITH_TIMEOUT(form->CBLokasi->currentText(), QString("Padang"), 10000);
        QCOMPARE(form->CBLokasi->currentIndex(), 2);
        QCOMPARE(form->EdLintang->text(), QString(" -0.9492"));
        QCOMPARE(form->EdBujur->text(), QString("100.3543"));
    }

    // A result never carries another place's name: a place chosen in the list keeps its name
    // only while the boxes hold its point. A click or a double click on a place's mark names the
    // site after that place; a click anywhere else leaves the site without a name.
    void aSiteIsNamedOnlyByThePlaceWhosePointItIs() {
        QWindow* shown = form->windowHandle();
        const auto at = [this](double lat, double lon) {
            return view()->mapTo(form, pixelOf(lat, lon));
        };
        const auto reportLine = [this](const QString& head) {
            const QStringList lines = form->Memo1->toPlainText().split('\n');
            const auto line = std::find_if(lines.begin(), lines.end(),
                                           [&](const QString& l) { return l.startsWith(head); });
            return line == lines.end() ? QString() : *line;
        };
        const QString nameHead = "  Nama Kota           :";
        evaluate("kevMap.map.setView([-6.15, 106.85], 12, {animate: false})");

        // Bogor chosen in the list, then a click beside Kemayoran's mark: no name.
        form->CBLokasi->setCurrentIndex(4);
        emit form->CBLokasi->activated(4);
        QCOMPARE(form->CBLokasi->currentText(), QString("Bogor (B)"));
        evaluate("kevMap.map.setView([-6.15, 106.85], 12, {animate: false})");
        QTest::mouseClick(shown, Qt::LeftButton, {}, at(-6.16, 106.86));
        QTRY_VERIFY_WITH_TIMEOUT(std::abs(form->EdLintang->text().toDouble() + 6.16) < 0.001,
                                 10000);
        QVERIFY(std::abs(form->EdBujur->text().toDouble() - 106.86) < 0.001);
        QVERIFY(form->CBLokasi->currentText().isEmpty());

        // A double click on Kemayoran's mark: its name and point, and the run reports both.
        QTest::mouseDClick(shown, Qt::LeftButton, {}, at(-6.15, 106.85));
        QTRY_VERIFY_WITH_TIMEOUT(!form->Memo1->toPlainText().isEmpty(), 10000);
        QCOMPARE(form->CBLokasi->currentText(), QString("Kemayoran (C)"));
        QCOMPARE(reportLine(nameHead), nameHead + " Kemayoran (C)");
        QCOMPARE(reportLine("  Bujur"), QString("  Bujur   / Longitude : 106.8500 Degrees"));
        QCOMPARE(reportLine("  Lintang"), QString("  Lintang / Latitude  :  -6.1500 Degrees"));
        QCOMPARE(form->state().labels().placeText, std::string("Kemayoran (C)"));

        // A double click off every mark: the run names no place.
        const QString named = form->Memo1->toPlainText();
        QTest::mouseDClick(shown, Qt::LeftButton, {}, at(-6.13, 106.88));
        QTRY_VERIFY_WITH_TIMEOUT(form->Memo1->toPlainText() != named, 10000);
        QVERIFY(form->CBLokasi->currentText().isEmpty());
        QCOMPARE(reportLine(nameHead), nameHead + " ");
        QCOMPARE(reportLine("  Lintang"),
                 "  Lintang / Latitude  : " + form->EdLintang->text() + " Degrees");
        QVERIFY(std::abs(form->EdLintang->text().toDouble() + 6.13) < 0.001);
        QVERIFY(form->state().labels().placeText.empty());

        // A click on the mark of the place whose point the boxes already hold names it. (The
        // run has moved the map to its site.)
        evaluate("kevMap.map.setView([-6.15, 106.85], 12, {animate: false})");
        form->EdLintang->setText("-6.1500");
        form->EdBujur->setText("106.8500");
        QTest::mouseClick(shown, Qt::LeftButton, {}, at(-6.15, 106.85));
        QTRY_COMPARE_WITH_TIMEOUT(evaluate("document.getElementById('PlaceValue').value"),
                                  QVariant("6"), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(form->CBLokasi->currentText(), QString("Kemayoran (C)"), 10000);
    }

    void theHazardFieldSwitchesOnAndOffWithItsLegend() {
        QVERIFY(legendText().isEmpty());
        struct Step {
            QString choose;
            QString shown; // the hazard layer on the map afterwards, or none
        };
        const Step steps[] = {
            {"PGA (g)", "PGA"}, {"Ss (g)", "Ss"}, {"TL (detik)", "TL"}, {"tidak ada", ""}};
        for (const Step& step : steps) {
            chooseHazard(step.choose);
            QCOMPARE(evaluate("kevMap.hazardShown()").toString(), step.shown);
            const QString legend = legendText();
            if (step.shown.isEmpty()) {
                QVERIFY(legend.isEmpty());
                continue;
            }
            QVERIFY2(legend.startsWith(step.choose), qPrintable(legend));
            QVERIFY2(legend.contains("DEMONSTRATION"), qPrintable(legend));
        }

        // The field's colours are the grid's classes: the default site's cell holds PGA 0.4,
        // class "0,40 - 0,50"; the nodes around it hold 0, the first class.
        chooseHazard("PGA (g)");
        QVERIFY(legendText().contains("0,40 - 0,50"));
        const QString classAt =
            "(function (lat, lon) {"
            "  var field = kevMapData.hazard, layer = field.layers[0];"
            "  var row = Math.round((field.north - lat) / field.step);"
            "  var column = Math.round((lon - field.west) / field.step);"
            "  var index = layer.cells.charCodeAt(row * field.columns + column) - 65;"
            "  return layer.classes[index][1];"
            "})";
        QCOMPARE(evaluate(classAt + "(-6.2, 106.8)").toString(), QString("0,40 - 0,50"));
        QCOMPARE(evaluate(classAt + "(-6.5, 106.8)").toString(), QString("< 0,05"));
    }

    void aPlaceChosenInTheListCentresTheMap() {
        form->showSheet(u"TabResult");
        form->CBLokasi->setCurrentIndex(4);
        emit form->CBLokasi->activated(4);
        QCOMPARE(form->shownSheet(), QString("TabLokasi"));
        QTRY_VERIFY_WITH_TIMEOUT(centredOn(-6.6, 106.8), 10000);

        // Browse: the boxes' point, as typed.
        form->EdBujur->setText("100.5");
        form->EdLintang->setText("-1");
        form->btnBrowseClick();
        QTRY_VERIFY_WITH_TIMEOUT(centredOn(-1, 100.5), 10000);

        // Closer than the site's zoom, the map keeps its zoom.
        evaluate("kevMap.map.setZoom(12, {animate: false})");
        form->CBLokasi->setCurrentIndex(2);
        emit form->CBLokasi->activated(2);
        QTRY_VERIFY_WITH_TIMEOUT(centredOn(-0.9492, 100.3543), 10000);
        QCOMPARE(view3().value(2), 12.0);
    }

    void onlineTilesGiveWayToTheOfflineMapWhenTheNetworkDoesNotAnswer() {
        clickLayer("OpenStreetMap (online)");
        // The tiles are blocked here, as if the network did not answer.
        QTRY_VERIFY_WITH_TIMEOUT(evaluate("var m = document.querySelector('.kev-message');"
                                          "!m.classList.contains('kev-hidden') && m.textContent")
                                     .toString()
                                     .startsWith("OpenStreetMap tidak dapat dihubungi"),
                                 10000);
        QVERIFY(!test::localOnly().blocked.isEmpty());
        for (const QString& url : test::localOnly().blocked)
            QVERIFY2(url.startsWith("https://tile.openstreetmap.org/"), qPrintable(url));
        QVERIFY(
            evaluate("Array.from(document.querySelectorAll('.leaflet-control-layers-base input'))"
                     ".map(function (i) { return i.checked; }).join()")
                .toString() == QString("true,false"));
    }

    // Without a key the address bar shows the offline map's address and follows the map; "Go" on
    // it opens the map as it is, and Browse, after another page, brings the map back with its
    // zoom and hazard layer.
    void theAddressBarFollowsTheMapAndOpensItAsItWas() {
        QCOMPARE(form->edURL->text(),
                 QString("kevmap://map/offline/index.html?view=-6.175,106.8167,8"));
        evaluate("kevMap.map.setView([-6.5, 107.25], 10, {animate: false})");
        chooseHazard("PGA (g)");
        QTRY_COMPARE_WITH_TIMEOUT(
            form->edURL->text(),
            QString("kevmap://map/offline/index.html?view=-6.5,107.25,10&hazard=PGA"), 10000);

        QSignalSpy reopened(form->WebBrowser1, &MapBrowser::offlineMapReady);
        form->MapSheet1->btnURLClick();
        QVERIFY(reopened.wait(10000));
        QVERIFY(centredOn(-6.5, 107.25));
        QCOMPARE(view3().value(2), 10.0);
        QCOMPARE(evaluate("kevMap.hazardShown()").toString(), QString("PGA"));

        QSignalSpy loaded(view(), &QWebEngineView::loadFinished);
        form->edURL->setText("about:blank");
        form->MapSheet1->btnURLClick();
        QVERIFY(loaded.wait(10000));
        QVERIFY(!form->WebBrowser1->offlineMapShown());
        QSignalSpy ready(form->WebBrowser1, &MapBrowser::offlineMapReady);
        form->btnBrowseClick();
        QVERIFY(ready.wait(10000));
        QVERIFY(centredOn(-6.175, 106.8167));
        QCOMPARE(view3().value(2), 10.0);
        QCOMPARE(evaluate("kevMap.hazardShown()").toString(), QString("PGA"));
        QTRY_VERIFY_WITH_TIMEOUT(form->edURL->text().contains("hazard=PGA"), 10000);
    }
};

int main(int argc, char** argv) {
    return test::runWebEngineTest<OfflineMapTest>(argc, argv);
}

#include "OfflineMapTest.moc"
