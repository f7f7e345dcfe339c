// What the tests of the web map share: the engine started offscreen with every request that would
// leave the machine blocked (and remembered), and scripts run in a page with their results.
#pragma once

#include "ScriptedPrompts.h"
#include "TestGrid.h"
#include "app/MapBrowser.h"
#include "app/TForm1.h"
#include "app/map/OfflineMapScheme.h"
#include "data/GridLoader.h"
#include "data/PlaceTable.h"

#include <QApplication>
#include <QStringList>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

#include <memory>
#include <string>
#include <string_view>

namespace kev::test {

// The engine's view of a browser, which the map module made.
inline QWebEngineView* engineView(MapBrowser& browser) {
    return qobject_cast<QWebEngineView*>(browser.view());
}

// Lets through only what the program serves itself; blocks the rest and remembers it.
class LocalOnly : public QWebEngineUrlRequestInterceptor {
public:
    void interceptRequest(QWebEngineUrlRequestInfo& info) override {
        const QString scheme = info.requestUrl().scheme();
        if (scheme != QLatin1String("data") && scheme != QLatin1String("about") &&
            scheme != QLatin1String("kevmap")) {
            info.block(true);
            blocked << info.requestUrl().toString();
        }
    }
    QStringList blocked;
};

inline LocalOnly& localOnly() {
    static LocalOnly instance;
    return instance;
}

// The script's value in the page's own world; invalid when it gave none within ten seconds (a
// value that comes later is dropped).
inline QVariant evaluate(QWebEngineView* view, const QString& script) {
    struct Answer {
        QVariant value;
        bool done = false;
    };
    auto answer = std::make_shared<Answer>();
    view->page()->runJavaScript(script, QWebEngineScript::MainWorld,
                                [answer](const QVariant& result) {
                                    answer->value = result;
                                    answer->done = true;
                                });
    if (!QTest::qWaitFor([&answer] { return answer->done; }, 10000))
        return {};
    return answer->value;
}

// A window with the web map's engine, made from a scratch folder that holds the grid cell of the
// default site and the place table `places`; its FormCreate is left to the test.
struct EngineWindow {
    EngineWindow(std::string_view places, std::string mapKey) {
        writeDefaultSiteGridFiles(dir.path());
        writeFile(dir / kPlaceFileName, places);
        config.dataDir = dir.path();
        std::string error;
        measureGridProof(dir.path(), config.gridProof, error);
        config.placeSum = loadPlaceTable(dir.path(), 0).sum;
        config.mapKey = std::move(mapKey);
        form = std::make_unique<TForm1>(config, prompts);
    }
    QWebEngineView* view() { return engineView(*form->WebBrowser1); }

    TempDir dir;
    StartupConfig config;
    ScriptedPrompts prompts;
    std::unique_ptr<TForm1> form;
};

// main() of a test of the web map.
template <typename Test> int runWebEngineTest(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Chromium's sandbox refuses to start as root, which CI runs as.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    registerOfflineMapScheme();
    QApplication application(argc, argv);
    QWebEngineProfile::defaultProfile()->setUrlRequestInterceptor(&localOnly());
    Test test;
    return QTest::qExec(&test, argc, argv);
}

} // namespace kev::test
