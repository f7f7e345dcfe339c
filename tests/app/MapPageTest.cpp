// The web map with its engine and a key for the map service: the embedded page and picking a
// point on it. Only local pages are shown; every request that would leave the machine is
// blocked, so no test needs the network.

#include "location/MapPage.h"
#include "ScriptedPrompts.h"
#include "TestGrid.h"
#include "WebEngineTesting.h"
#include "app/MapBrowser.h"
#include "app/MapSheet.h"
#include "app/TForm1.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTabWidget>

#include <memory>

using namespace kev;

class MapPageTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::EngineWindow> window;
    TForm1* form = nullptr;

    QWebEngineView* view() { return window->view(); }

    // Shows `html` in the browser and waits until it is loaded.
    bool show(const QString& html) {
        QSignalSpy loaded(view(), &QWebEngineView::loadFinished);
        form->WebBrowser1->loadHtml(html);
        return loaded.wait(10000);
    }

    // Runs `script` in the page's own world and waits for it.
    void runInPage(const QString& script) {
        bool done = false;
        view()->page()->runJavaScript(script, QWebEngineScript::MainWorld,
                                      [&done](const QVariant&) { done = true; });
        QTRY_VERIFY_WITH_TIMEOUT(done, 10000);
    }

    QVariant evaluate(const QString& script) { return test::evaluate(view(), script); }

    // Lets a read that would change the boxes finish, then checks that they did not change.
    void expectBoxesUnchanged(const QString& lat, const QString& lon) {
        runInPage("0"); // a round trip through the page orders after any pending read
        runInPage("0");
        QCOMPARE(form->EdLintang->text(), lat);
        QCOMPARE(form->EdBujur->text(), lon);
    }

private slots:
    void init() {
        window =
            std::make_unique<test::EngineWindow>("h\n1,Bogor,Kabupaten,106.8,-6.6\n", "test-key");
        form = window->form.get();
        QSignalSpy loaded(view(), &QWebEngineView::loadFinished);
        QCOMPARE(form->FormCreate(), 0);
        QVERIFY(loaded.wait(20000)); // the embedded page, its map script blocked
    }
    void cleanup() { window.reset(); }

    void theEmbeddedPageIsLoadedAtStartUp() {
        QCOMPARE(evaluate("document.getElementById('LatValue').type").toString(),
                 QString("hidden"));
        QCOMPARE(evaluate("document.getElementById('LngValue').value").toString(), QString());
        QCOMPARE(evaluate("typeof PutMarker").toString(), QString("function"));
        // Before any click both inputs are empty: a notification changes nothing.
        form->WebBrowser1CommandStateChange(-1);
        expectBoxesUnchanged("-6.1750", "106.8167");
    }

    void markersAreNumberedOneToTen() {
        // The map service's script is blocked here: a stand-in records what the page does.
        runInPage("window.google = {maps: {LatLng: function (a, b) { this.a = a; this.b = b; },"
                  "  Marker: function (o) { this.title = o.title;"
                  "    this.setIcon = function (i) { this.icon = i; };"
                  "    this.setMap = function (m) { this.map = m; }; }}};"
                  "for (var k = 0; k < 20; ++k) PutMarker('-6.1', '106.8', '');");
        const QStringList icons =
            evaluate("markersArray.map(function (m) { return m.icon.split('/').pop(); })")
                .toStringList();
        QCOMPARE(icons.size(), 20);
        QCOMPARE(icons[0], QString("1-lv.png"));
        QCOMPARE(icons[9], QString("10-lv.png"));
        QCOMPARE(icons[10], QString("1-lv.png"));
        QCOMPARE(icons[19], QString("10-lv.png"));
        QVERIFY(icons[0].startsWith("1-") &&
                evaluate("markersArray[0].title").toString() == QString(" (-6.1,106.8)"));
    }

    void pickingFillsTheBoxes() {
        runInPage("document.getElementById('LatValue').value = '-6.914744';"
                  "document.getElementById('LngValue').value = '107.60981';");
        // Other notifications never read.
        form->WebBrowser1CommandStateChange(1);
        form->WebBrowser1CommandStateChange(2);
        expectBoxesUnchanged("-6.1750", "106.8167");

        // The page's own notice after a click does.
        runInPage("console.log('kev:update-commands')");
        QTRY_COMPARE_WITH_TIMEOUT(form->EdLintang->text(), QString("-6.914744"), 10000);
        QCOMPARE(form->EdBujur->text(), QString("107.60981"));

        // A hand edit is overwritten by the next notification; the place list is not touched.
        form->EdBujur->setText("100");
        form->WebBrowser1CommandStateChange(-1);
        QTRY_COMPARE_WITH_TIMEOUT(form->EdBujur->text(), QString("107.60981"), 10000);
        QCOMPARE(form->CBLokasi->currentIndex(), -1);
        QVERIFY(form->Memo1->toPlainText().isEmpty());
    }

    void pagesOfOtherShapes() {
        // Ids in another letter case count; the last of several inputs wins.
        QVERIFY(show("<html><body><input id='latvalue' value='-1'><input id='LATVALUE' value='-2'>"
                     "<form><input type='text' id='lngVALUE' value='101'></form></body></html>"));
        form->WebBrowser1CommandStateChange(-1);
        QTRY_COMPARE_WITH_TIMEOUT(form->EdLintang->text(), QString("-2"), 10000);
        QCOMPARE(form->EdBujur->text(), QString("101"));

        // No inputs, an empty value, a text document: nothing changes.
        for (const char* html :
             {"<html><body><p>no inputs</p></body></html>",
              "<html><body><input id='LatValue' value='-3'><input id='LngValue'></body></html>"}) {
            QVERIFY(show(html));
            form->WebBrowser1CommandStateChange(-1);
            expectBoxesUnchanged("-2", "101");
        }
        QSignalSpy loaded(view(), &QWebEngineView::loadFinished);
        view()->setContent("<LatValue>-4</LatValue>", "application/xml");
        QVERIFY(loaded.wait(10000));
        form->WebBrowser1CommandStateChange(-1);
        expectBoxesUnchanged("-2", "101");
    }

    // The web view blocks the program for a third of a second: a window comes on screen and
    // answers input without it, and it is made when the map sheet is first shown, with what the
    // start-up loaded and navigated.
    void theViewWaitsForTheMapSheet() {
        TForm1 fresh(window->config, window->prompts);
        QCOMPARE(fresh.FormCreate(), 0);
        fresh.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fresh));
        QVERIFY(fresh.PageControl1->currentWidget() != fresh.MapSheet1);
        // FormShow's navigation has been made, and several turns of the event loop have passed.
        QTRY_VERIFY(!fresh.WebBrowser1->lastAddress().isEmpty());
        QTest::qWait(200);
        QVERIFY(fresh.WebBrowser1->findChild<QWebEngineView*>() == nullptr);

        fresh.PageControl1->setCurrentWidget(fresh.MapSheet1);
        auto* view = fresh.WebBrowser1->findChild<QWebEngineView*>();
        QVERIFY(view != nullptr);
        QTRY_COMPARE_WITH_TIMEOUT(view->url(), fresh.WebBrowser1->lastAddress(), 20000);
    }
};

int main(int argc, char** argv) {
    return test::runWebEngineTest<MapPageTest>(argc, argv);
}

#include "MapPageTest.moc"
